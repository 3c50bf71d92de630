// The preview as a client against the stand-in: the first user and the menus of two organizations, the
// tabs walked by the arrow keys with each tab rendered, a project opened and what a new pick resets, a
// location naming a project, and a dark portal drawn dark inside the light window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QScrollArea>
#include <QTest>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_tab_bar.h"
#include "desktop/app/tallowen_desktop_app.h"
#include "desktop/navigation/desk_router_view.h"
#include "desktop/pages/client_portal/preview/client_dashboard.h"
#include "desktop/pages/client_portal/preview/preview_page.h"
#include "desktop/pages/client_portal/preview/preview_tabs.h"
#include "tests/render/standin_screen_test.h"

namespace tallowen {
namespace {

using Tab = DeskCpPreviewTab;

// Holds one session at a time. A page pointer is tied to the session it was taken from, so it must
// not be used after the next open(), which destroys that session.
class CpPreviewStandin : public render::StandinScreenTest {
protected:
    DeskCpPreviewPage* open(const QString& location, const QString& theme = "light", const QString& locale = "en") {
        // The old session has to go first: a bare assignment would build the new one while the old
        // one still lives, and the two would exist side by side.
        session.reset();
        session = startScreen({.location = location, .theme = theme, .locale = locale});
        // The cast gives null when the location led to another kind of screen. The expectation
        // records that without stopping, so callers need their own ASSERT_NE before using the
        // page.
        auto* page = qobject_cast<DeskCpPreviewPage*>(session->app()->routerView()->screen());
        EXPECT_NE(page, nullptr) << location.toStdString();
        if (page) EXPECT_TRUE(settled(page));
        return page;
    }
    // The page shows its frame with the tab's content (no placeholder, nothing loading).
    bool settled(DeskCpPreviewPage* page) {
        // Frame and body are read afresh on each call of the predicate, because changing tabs or
        // opening a project puts another widget there and a pointer taken before the wait could be
        // stale.
        return settleFor(*session, [page] {
            QWidget* body = page->frame() ? page->frame()->body() : nullptr;
            if (page->form() != u"content" || !body) return false;
            // A project's detail has a form of its own, so the page's form alone does not show
            // that the detail is ready. For a body of another type the page's form is enough.
            auto* detail = qobject_cast<DeskCpPreviewProjectDetail*>(body);
            return !detail || detail->form() == u"content";
        }, 10000);
    }
    // Keeps the menu's order, so first() on the result is the menu's top choice.
    static QStringList labels(const DeskMenuChip* chip) {
        QStringList out;
        for (const DeskChoice& c : chip->children()) out.append(c.label);
        return out;
    }
    static QStringList texts(const QWidget* root) {
        QStringList out;
        for (const TlLabel* l : root->findChildren<TlLabel*>()) out.append(l->text());
        return out;
    }
    // As a member of the derived fixture it is destroyed before the members of the base fixture.
    std::unique_ptr<render::ScreenSession> session;
};

TEST_F(CpPreviewStandin, TheFirstUserWithTheMenusOfTwoOrganizationsAndTheTabsByArrows) {
    // Two themes by two locales make 4 sessions, and five tabs in each make 20 images. A failed
    // ASSERT ends the whole test, so the remaining combinations are then not run.
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        for (const QString& locale : {QStringLiteral("en"), QStringLiteral("de")}) {
            DeskCpPreviewPage* page = open("/client-portal/preview", theme, locale);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->tab(), Tab::dashboard);
            // The part after the separator is left out of the comparison, so it may differ between
            // the languages.
            EXPECT_TRUE(page->userMenu()->text().startsWith(QStringLiteral("Maya Lind · "))) << page->userMenu()->text().toStdString();
            // Also guards the next line, where first() needs a list that is not empty.
            ASSERT_GE(page->clientMenu()->children().size(), 2);
            EXPECT_EQ(labels(page->clientMenu()).first(), page->clientMenu()->text());
            // Only the users of the current organization are offered (Maya, Tom and the invited Sam).
            EXPECT_EQ(labels(page->userMenu()).size(), 3);

            TlTabBar* tabs = page->frame()->tabBar();
            ASSERT_TRUE(tabs->accent().has_value());
            const QString names[] = {"dashboard", "projects", "discussions", "approvals", "change-requests"};
            TlTabButton* focused = tabs->buttons().at(0);
            focused->setFocus(Qt::TabFocusReason);
            // Pass 0 presses nothing and checks the starting tab. Passes 1 to 4 send Right to the
            // button of the tab before, then move on to the button at i, so four presses end on
            // change-requests.
            for (int i = 0; i < 5; ++i) {
                if (i > 0) {
                    QTest::keyClick(focused, Qt::Key_Right);
                    focused = tabs->buttons().at(i);
                }
                // The cast ties the order of the buttons to the order of the enumerators. The
                // names array has to follow the same order, or the images get the wrong file
                // names.
                ASSERT_EQ(page->tab(), Tab(i)) << i;
                ASSERT_TRUE(settled(page));
                EXPECT_TRUE(session->render().save(
                    screenFile(QStringLiteral("cp-preview-%1-%2-%3.png").arg(names[i], theme, locale))));
            }
            // Left goes back.
            QTest::keyClick(focused, Qt::Key_Left);
            EXPECT_EQ(page->tab(), Tab::approvals);
        }
    }
}

TEST_F(CpPreviewStandin, TabAfterTheDashboardTabReachesNoScrollAreaUnmarked) {
    DeskCpPreviewPage* page = open("/client-portal/preview");
    ASSERT_NE(page, nullptr);
    // focusWidget() answers for the active window, so the window is made active before the focus
    // is set. activateWindow() is a request to the window system, while setActiveWindow() changes
    // Qt's own state at once.
    session->window()->activateWindow();
    QApplication::setActiveWindow(session->window());
    TlTabButton* dashboard = page->frame()->tabBar()->buttons().at(0);
    dashboard->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), dashboard);
    // The dashboard's boxes and the preview's own scroll area take no Tab stop of their own.
    for (int i = 0; i < 6; ++i) {
        QWidget* at = QApplication::focusWidget();
        ASSERT_NE(at, nullptr) << i;
        QTest::keyClick(at, Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        ASSERT_NE(next, nullptr) << i;
        EXPECT_EQ(qobject_cast<QScrollArea*>(next), nullptr) << i << " " << next->metaObject()->className();
        if (!page->isAncestorOf(next)) break;
    }
}

TEST_F(CpPreviewStandin, AnOpenProjectAndItsTabCloseOnANewPick) {
    DeskCpPreviewPage* page = open("/client-portal/preview");
    ASSERT_NE(page, nullptr);
    // Kept as a string, since it is compared again after open() has replaced the page.
    const QString first = page->previewedId();
    page->selectTab(Tab::projects);
    ASSERT_TRUE(settled(page));
    QList<QAbstractButton*> cards;
    // A button without an accessible name is not taken for a project card.
    for (QAbstractButton* b : page->frame()->body()->findChildren<QAbstractButton*>())
        if (!b->accessibleName().isEmpty()) cards.append(b);
    ASSERT_FALSE(cards.isEmpty());
    QTest::keyClick(cards.first(), Qt::Key_Return);
    // The id is awaited before settled(), which would otherwise pass at once on the project list
    // that is still showing.
    ASSERT_TRUE(settleFor(*session, [page] { return page->openProjectId().has_value(); }, 5000));
    ASSERT_TRUE(settled(page));
    const QString project = *page->openProjectId();
    EXPECT_NE(qobject_cast<DeskCpPreviewProjectDetail*>(page->frame()->body()), nullptr);
    EXPECT_TRUE(session->render().save(screenFile("cp-preview-project-light-en.png")));

    // The other organization: its first user, the dashboard, no project.
    const QList<DeskChoice> organizations = page->clientMenu()->children();
    const auto other = std::find_if(organizations.begin(), organizations.end(), [](const DeskChoice& c) { return !c.selected; });
    ASSERT_NE(other, organizations.end());
    const QString otherName = other->label;
    // Calls the choice's handler directly, without opening the menu.
    other->onTap();
    ASSERT_TRUE(settled(page));
    EXPECT_EQ(page->tab(), Tab::dashboard);
    EXPECT_EQ(page->openProjectId(), std::nullopt);
    EXPECT_NE(page->previewedId(), first);
    EXPECT_EQ(page->clientMenu()->text(), otherName);
    // That user keeps no layout of their own: the default one, with the unpaid tile.
    auto* dashboard = qobject_cast<DeskCpPreviewDashboard*>(page->frame()->body());
    ASSERT_NE(dashboard, nullptr);
    // Four tiles and four larger boxes. Without an unpaid amount there would be three tiles and so
    // 7 boxes.
    EXPECT_EQ(dashboard->boxes().size(), 8);
    EXPECT_TRUE(session->render().save(screenFile("cp-preview-default-layout-light-en.png")));

    // Coming back with the project named in the location opens it for a user who sees it.
    page = open("/client-portal/preview?project=" + project);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->tab(), Tab::projects);
    EXPECT_EQ(page->openProjectId(), project);
    EXPECT_EQ(page->previewedId(), first);
    EXPECT_NE(qobject_cast<DeskCpPreviewProjectDetail*>(page->frame()->body()), nullptr);
    EXPECT_TRUE(session->render().save(screenFile("cp-preview-location-project-light-de.png")));
}

TEST_F(CpPreviewStandin, ADarkPortalIsDrawnDarkInTheLightWindowWithItsLogo) {
    // Sent before the session starts, so that the page's first load already meets the dark portal.
    ASSERT_EQ(standin->send("POST", "/__standin/portal/preview/dark-portal", "{}").status, 200);
    // Started directly because open() has no parameter for the window size.
    session = startScreen({.location = "/client-portal/preview", .locale = "de", .size = {1900, 1000}});
    auto* page = qobject_cast<DeskCpPreviewPage*>(session->app()->routerView()->screen());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(settled(page));
    // Waited for separately, as settled() does not look at the theme.
    ASSERT_TRUE(settleFor(*session, [page] { return page->frame()->theme()->isDark(); }, 5000));
    // TlTheme::of() answers per widget: the page and its side panels stay light, and the dark
    // theme begins at the frame.
    EXPECT_FALSE(TlTheme::of(page).isDark());
    EXPECT_FALSE(TlTheme::of(page->sidePanels()).isDark());
    EXPECT_TRUE(TlTheme::of(page->frame()->body()).isDark());
    EXPECT_EQ(page->frame()->tabBar()->accent(), QColor(0x13, 0xA8, 0xA8));
    session->settle();  // the logo arrives
    EXPECT_TRUE(session->render().save(screenFile("cp-preview-dark-portal-light-de.png")));
}

}  // namespace
}  // namespace tallowen
