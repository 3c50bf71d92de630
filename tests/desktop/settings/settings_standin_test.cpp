// The settings pages against the stand-in: choosing German on the language page re-texts the window at
// once, the seeded digest schedule reads as the service holds it, and a member's photo shows on the profile.
#include <gtest/gtest.h>


#include "core/state/state.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_image_cache.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_switch.h"
#include "desktop/app/tallowen_desktop_app.h"
#include "desktop/navigation/desk_router_view.h"
#include "core/utils/async.h"
#include "desktop/pages/settings/desk_crop_dialog.h"
#include "desktop/pages/settings/desk_set_account_pages.h"
#include "desktop/pages/settings/desk_set_profile_page.h"
#include "desktop/pages/settings/desk_set_notifications_page.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/focus_marks.h"

namespace tallowen {
namespace {

using render::ScreenSession;

class SettingsStandinTest : public render::StandinScreenTest {
protected:
    std::unique_ptr<ScreenSession> start(const QString& user, const QString& location = {}) {
        return startScreen({.location = location, .user = user, .size = QSize(1280, 800)});
    }
};

TEST_F(SettingsStandinTest, ChoosingGermanRetextsTheWindowAtOnce) {
    auto session = start(QStringLiteral("owner"), QStringLiteral("/settings/language-and-region"));
    auto* page = qobject_cast<DeskSetLanguagePage*>(session->app()->routerView()->screen());
    ASSERT_NE(page, nullptr);
    const auto en = lookupAppLocalizations(QLocale(QLocale::English));
    const auto de = lookupAppLocalizations(QLocale(QLocale::German));
    const QStringList english = {en->deskLanguageRegion(), en->appLanguage(), en->timeZone(), en->languageEmailsNote(),
                                 en->deskSapLanguageDesc(), en->profile(), en->deskNotifications()};

    page->chooseLanguage(1);
    session->settle();
    EXPECT_EQ(session->app()->localization()->locale().language(), QLocale::German);
    QStringList shown;
    for (const TlLabel* label : session->app()->findChildren<TlLabel*>()) {
        if (label->isVisible()) shown << label->text();
    }
    EXPECT_TRUE(shown.contains(de->deskLanguageRegion()));
    for (const QString& text : english) EXPECT_FALSE(shown.contains(text)) << text.toStdString();
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("settings-language-switched-de.png"))));
}

TEST_F(SettingsStandinTest, TheSeededDigestTimesReadAsTimesOfDay) {
    auto session = start(QStringLiteral("owner"), QStringLiteral("/settings/notifications"));
    session->settle();
    auto* page = qobject_cast<DeskSetNotificationsPage*>(session->app()->routerView()->screen());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->digests());
    EXPECT_EQ((*page->digests())->dailyTime, "09:30");
    EXPECT_EQ((*page->digests())->weeklyStartTime, "07:30");
    EXPECT_FALSE((*page->digests())->weeklyEndEnabled);

    // An edit and a save hand the rows their values: the same switches (one holding the focus keeps it).
    const QList<TlSwitchRow*> switches = page->findChildren<TlSwitchRow*>();
    ASSERT_EQ(switches.size(), 7);  // four general switches, three digests
    EXPECT_FALSE(switches.last()->value());
    page->editDigests(page->digests()->copyWith([](auto& f) { f.weeklyEndEnabled = true; }));
    EXPECT_TRUE(switches.last()->value());
    page->saveDigests();
    session->settle();
    EXPECT_FALSE(page->isSavingDigests());
    EXPECT_TRUE((*page->digests())->weeklyEndEnabled);
    EXPECT_EQ((*page->digests())->dailyTime, "09:30");
    EXPECT_EQ(page->findChildren<TlSwitchRow*>(), switches);
    EXPECT_TRUE(switches.last()->value());
}

// A member's photo is fetched through the window's picture cache, and a settled screen shows it.
TEST_F(SettingsStandinTest, TheProfilePhotoShowsOnceSettled) {
    auto session = start(QStringLiteral("pia@photo.tallowen.test"), QStringLiteral("/settings/profile"));
    auto* page = qobject_cast<DeskSetProfilePage*>(session->app()->routerView()->screen());
    ASSERT_NE(page, nullptr);
    TlAvatar* avatar = nullptr;
    for (TlAvatar* candidate : page->findChildren<TlAvatar*>()) {
        if (candidate->name() == u"Pia Sandberg") avatar = candidate;
    }
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(TlImageCache::of(avatar), session->app()->images());
    EXPECT_FALSE(avatar->picture().isNull());
    EXPECT_EQ(session->app()->images()->loadingCount(), 0);
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("settings-profile-photo.png"))));
}

// The crop dialog over the profile page, as a person sees it after picking a landscape photo.
TEST_F(SettingsStandinTest, TheCropDialogShowsTheRoundPreview) {
    auto session = start(QStringLiteral("owner"), QStringLiteral("/settings/profile"));
    auto* page = qobject_cast<DeskSetProfilePage*>(session->app()->routerView()->screen());
    ASSERT_NE(page, nullptr);
    QImage photo(1800, 1200, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, qRgb(x * 255 / 1800, 120, y * 255 / 1200));
    }
    bool closed = false;
    runFor(page, showAvatarCropDialog(page, photo), [&closed](const std::optional<QByteArray>&) { closed = true; });
    session->settle();
    auto* dialog = session->app()->window()->findChild<CropDialog*>();
    ASSERT_NE(dialog, nullptr);
    dialog->setZoom(1.5);
    session->settle();
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("settings-crop-dialog.png"))));
    dialog->use();
    session->settle();
    EXPECT_TRUE(closed);
}


// The pages of the settings, team, time, finance and reports areas, walked by Tab alone: every stop on the page shows a
// focus mark and has a name for assistive technology.
TEST_F(SettingsStandinTest, EveryPageIsWalkedByTabWithMarksAndNames) {
    const char* const locations[] = {"/settings/profile",         "/settings/notifications", "/settings/appearance",
                                     "/settings/password",        "/settings/language-and-region",
                                     "/settings/mobile-app",      "/settings/help",          "/settings/account-deletion",
                                     "/settings/team-members",    "/home/my-team",           "/home/log-time",
                                     "/projects/time-entries",    "/projects/files",
                                     "/finance/overview",         "/reporting/time-sheet-overview"};
    auto session = start(QStringLiteral("owner"));
    session->window()->activateWindow();
    QApplication::setActiveWindow(session->window());
    for (const char* location : locations) {
        SCOPED_TRACE(location);
        session->go(QString::fromLatin1(location));
        session->settle();
        QWidget* window = session->window();
        QWidget* screen = session->app()->routerView()->screen();
        ASSERT_NE(screen, nullptr);
        screen->setFocus(Qt::OtherFocusReason);
        const test::TabWalk walk = test::walkTabStops(window, screen, 120);
        EXPECT_GT(walk.stops, 0);
        EXPECT_TRUE(walk.unmarked.isEmpty()) << walk.unmarked.join(QStringLiteral(", ")).toStdString();
        QStringList unnamed;
        QSet<QWidget*> seen;
        screen->setFocus(Qt::OtherFocusReason);
        for (int i = 0; i < 120; ++i) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Tab);
            QWidget* w = QApplication::focusWidget();
            if (!w || seen.contains(w)) break;
            seen.insert(w);
            if (!screen->isAncestorOf(w) || !w->isVisible()) continue;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            if (!a || a->text(QAccessible::Name).trimmed().isEmpty())
                unnamed << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('/') + w->objectName();
        }
        EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QStringLiteral(", ")).toStdString();
    }
}

}  // namespace
}  // namespace tallowen
