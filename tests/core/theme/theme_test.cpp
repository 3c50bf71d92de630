#include <gtest/gtest.h>

#include <QVariant>
#include <QWidget>

#include "core/theme/tl_desktop_appearance.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_label.h"

namespace tallowen {
namespace {

TEST(TlThemeMode, KeysRoundTripAndUnknownMeansSystem) {
    for (TlThemeMode m : {TlThemeMode::system, TlThemeMode::light, TlThemeMode::dark})
        EXPECT_EQ(tlThemeModeFromKey(tlThemeModeKey(m)), m);
    EXPECT_EQ(tlThemeModeKey(TlThemeMode::dark), QStringLiteral("dark"));
    EXPECT_EQ(tlThemeModeFromKey(QString()), TlThemeMode::system);
    EXPECT_EQ(tlThemeModeFromKey(QStringLiteral("Dark")), TlThemeMode::system);
}

class Probe : public QWidget {
public:
    int themeEvents = 0;

protected:
    bool event(QEvent* e) override {
        if (e->type() == TlThemeChangeEvent::eventType()) ++themeEvents;
        return QWidget::event(e);
    }
};

TEST(TlTheme, ModePicksTheBrightnessAndSystemFollowsTheDesktop) {
    QWidget root;
    auto* theme = new TlTheme(&root);
    theme->setReduceMotion(true);
    EXPECT_FALSE(theme->isDark());
    EXPECT_EQ(theme->colors(), TlColors::light());

    theme->setSystemDark(true);  // mode is system
    EXPECT_TRUE(theme->isDark());
    EXPECT_EQ(theme->colors(), TlColors::dark());

    theme->setMode(TlThemeMode::light);
    EXPECT_FALSE(theme->isDark());
    theme->setMode(TlThemeMode::dark);
    theme->setSystemDark(false);
    EXPECT_TRUE(theme->isDark());  // the brightness, not the desktop setting
    EXPECT_TRUE(theme->scheme().dark);
    EXPECT_EQ(theme->text().bodyMedium.color, TlColors::dark().text);
}

// A widget that remakes its children when it hears of a change of theme (a list built with the palette's
// colours) deletes widgets the broadcast has still to reach: they are passed over, the new ones stay.
class Remaker : public QWidget {
public:
    explicit Remaker(QWidget* parent) : QWidget(parent) { remake(); }
    QWidget* child = nullptr;

protected:
    bool event(QEvent* e) override {
        if (e->type() == TlThemeChangeEvent::eventType()) remake();
        return QWidget::event(e);
    }

private:
    void remake() {
        delete child;
        child = new Probe;
        child->setParent(this);
    }
};

TEST(TlTheme, AWidgetThatRemakesItsChildrenOnTheChangeIsSafe) {
    QWidget root;
    auto* theme = new TlTheme(&root);
    theme->setReduceMotion(true);
    auto* remaker = new Remaker(&root);
    auto* after = new Probe;
    after->setParent(&root);
    theme->setMode(TlThemeMode::dark);
    theme->setMode(TlThemeMode::light);
    ASSERT_NE(remaker->child, nullptr);
    EXPECT_EQ(after->themeEvents, 2);
}

// The screens' roles, the texts' smallest first, then the figures': each is its own style (no two alike), none is
// smaller than the one before in its run, and a role that leads (a title or a figure) is never lighter than the
// text it stands over.
constexpr TlTextStyle TlTextTheme::* kScreenRoles[] = {
    &TlTextTheme::micro,       &TlTextTheme::microStrong,  &TlTextTheme::overline,     &TlTextTheme::caption,
    &TlTextTheme::captionEmphasis, &TlTextTheme::captionStrong, &TlTextTheme::body,    &TlTextTheme::bodyEmphasis,
    &TlTextTheme::bodyStrong,  &TlTextTheme::lead,         &TlTextTheme::leadEmphasis, &TlTextTheme::heading,
    &TlTextTheme::section,     &TlTextTheme::title,        &TlTextTheme::headline,     &TlTextTheme::figureSmall,
    &TlTextTheme::figure,      &TlTextTheme::figureLarge,  &TlTextTheme::display};

TEST(TlTextTheme, ScreenRolesRiseInSizeAndAreDistinct) {
    for (const TlColors& colors : {TlColors::light(), TlColors::dark()}) {
        const TlTextTheme text = TlTextTheme::from(colors);
        qreal previous = 0;
        for (size_t i = 0; i < std::size(kScreenRoles); ++i) {
            const TlTextStyle& role = text.*kScreenRoles[i];
            SCOPED_TRACE(i);
            if (kScreenRoles[i] == &TlTextTheme::figureSmall) previous = 0;  // the figures' run
            EXPECT_GE(role.size, previous);
            previous = role.size;
            EXPECT_GT(role.height, 1.0);  // a set line height: stacked labels of one role line up
            EXPECT_EQ(role.color, colors.text);
            for (size_t j = 0; j < i; ++j) EXPECT_FALSE(role == text.*kScreenRoles[j]) << j;
        }
        EXPECT_GE(text.title.weight, text.section.weight);
        EXPECT_GE(text.headline.weight, text.title.weight);
        EXPECT_TRUE(text.figure.tabular);
        EXPECT_TRUE(text.display.tabular);
        EXPECT_FALSE(text.headline.tabular);
    }
}

TEST(TlTextTheme, RolesOutsideAWidgetAreTheThemesWithoutAColour) {
    const TlTextTheme themed = TlTextTheme::from(TlColors::dark());
    for (TlTextStyle TlTextTheme::*role : kScreenRoles) {
        const TlTextStyle& bare = tlTextRoles().*role;
        EXPECT_FALSE(bare.color.isValid());
        EXPECT_EQ(bare.withColor((themed.*role).color), themed.*role);
    }

    // A label on a role takes the role's size from its theme and the colour role's colour of that theme.
    QWidget root;
    auto* theme = new TlTheme(&root);
    theme->setReduceMotion(true);
    theme->setMode(TlThemeMode::dark);
    auto* label = new TlLabel(QStringLiteral("Due 3 May"), &root);
    label->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
    EXPECT_EQ(label->resolvedStyle(), tlTextRoles().caption.withColor(TlColors::dark().text3));
    theme->setMode(TlThemeMode::light);
    EXPECT_EQ(label->resolvedStyle().color, TlColors::light().text3);
}

TEST(TlTheme, WidgetsFindTheNearestThemeAndAreToldOfChanges) {
    QWidget root;
    auto* theme = new TlTheme(&root);
    theme->setReduceMotion(true);
    auto* child = new Probe;
    child->setParent(&root);
    auto* dialog = new Probe;
    dialog->setParent(&root, Qt::Dialog);  // a separate window below the root
    EXPECT_EQ(&TlTheme::of(child), theme);
    EXPECT_EQ(&TlTheme::of(dialog), theme);

    QWidget inner;
    auto* nested = new TlTheme(&inner);
    inner.setParent(&root);
    EXPECT_EQ(&TlTheme::of(&inner), nested);

    theme->setMode(TlThemeMode::dark);
    EXPECT_GE(child->themeEvents, 1);
    EXPECT_GE(dialog->themeEvents, 1);
    EXPECT_EQ(root.palette().color(QPalette::Window), TlColors::dark().background);
    inner.setParent(nullptr);
}

TEST(TlTheme, UnthemedWidgetsGetALightFallback) {
    QWidget loose;
    EXPECT_EQ(TlTheme::find(&loose), nullptr);
    EXPECT_FALSE(TlTheme::of(&loose).isDark());
    EXPECT_EQ(TlTheme::of(&loose).colors(), TlColors::light());
}

TEST(TlTheme, ChangeBlendsThroughTheLerpUnlessMotionIsReduced) {
    QWidget root;
    auto* theme = new TlTheme(&root);
    root.show();
    theme->setMode(TlThemeMode::dark);
    // The blend runs over 200 ms: right after the change the palette is still light.
    EXPECT_TRUE(theme->isDark());
    EXPECT_EQ(theme->colors(), TlColors::light());
    theme->setReduceMotion(true);
    theme->setMode(TlThemeMode::light);
    EXPECT_EQ(theme->colors(), TlColors::light());
}

TEST(TlDesktopAppearance, ReadsThePortalValues) {
    using S = TlDesktopAppearance::Scheme;
    EXPECT_EQ(TlDesktopAppearance::schemeFromPortal(QVariant(1u)), S::dark);
    EXPECT_EQ(TlDesktopAppearance::schemeFromPortal(QVariant(2u)), S::light);
    EXPECT_EQ(TlDesktopAppearance::schemeFromPortal(QVariant(0u)), S::noPreference);
    EXPECT_EQ(TlDesktopAppearance::schemeFromPortal(QVariant(QStringLiteral("dark"))), S::noPreference);
    EXPECT_EQ(TlDesktopAppearance::schemeFromPortal(QVariant()), S::noPreference);

    const QString gnome = QStringLiteral("org.gnome.desktop.interface");
    const QString kde = QStringLiteral("org.kde.kdeglobals.KDE");
    EXPECT_EQ(TlDesktopAppearance::reduceMotionFromPortal(gnome, QStringLiteral("enable-animations"),
                                                          QVariant(false)),
              std::optional<bool>(true));
    EXPECT_EQ(TlDesktopAppearance::reduceMotionFromPortal(gnome, QStringLiteral("enable-animations"),
                                                          QVariant(true)),
              std::optional<bool>(false));
    EXPECT_EQ(TlDesktopAppearance::reduceMotionFromPortal(kde, QStringLiteral("AnimationDurationFactor"),
                                                          QVariant(0.0)),
              std::optional<bool>(true));
    EXPECT_EQ(
        TlDesktopAppearance::reduceMotionFromPortal(gnome, QStringLiteral("font-name"), QVariant(false)),
        std::nullopt);
}

TEST(TlDesktopAppearance, ThemeFollowsIt) {
    QWidget root;
    auto* theme = new TlTheme(&root);
    TlDesktopAppearance desktop;  // no portal here: the application palette decides
    theme->follow(&desktop);
    EXPECT_EQ(theme->systemDark(), desktop.prefersDark());
    EXPECT_EQ(theme->reduceMotion(), desktop.reduceMotion());
}

}  // namespace
}  // namespace tallowen
