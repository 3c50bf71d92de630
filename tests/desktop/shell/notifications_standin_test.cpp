// The notifications panel over the stand-in's seeded notifications, rendered for review in both themes
// and in German and Albanian (the mark-all link whole in each); the toolbar's bell opens it.
#include <gtest/gtest.h>

#include <QTest>

#include "core/widgets/tl_overlay.h"
#include "desktop/app/tallowen_desktop_app.h"
#include "desktop/navigation/desk_router_view.h"
#include "desktop/shell/desk_notifications_panel.h"
#include "desktop/shell/desk_shell.h"
#include "desktop/shell/desk_toolbar.h"
#include "tests/render/standin_screen_test.h"

namespace tallowen {
namespace {

using render::ScreenSession;

class NotificationsStandinTest : public render::StandinScreenTest {
protected:
    std::unique_ptr<ScreenSession> startAs(const QString& user, const QString& theme, const QString& locale) {
        return startScreen({.user = user, .theme = theme, .locale = locale, .size = QSize(1280, 800)});
    }
};

TEST_F(NotificationsStandinTest, ThePanelShowsTheSeededNotifications) {
    const struct {
        const char* user;
        const char* theme;
        const char* locale;
    } cases[] = {{"owner", "light", "en"}, {"owner", "dark", "de"}, {"member", "dark", "sq"}};
    for (const auto& c : cases) {
        auto session = startAs(c.user, c.theme, c.locale);
        session->go(QStringLiteral("/home/overview"));
        auto* shell = static_cast<DeskShell*>(session->app()->routerView()->frame());
        ASSERT_NE(shell, nullptr);
        showDeskNotifications(shell, session->container());
        session->settle();
        auto* panel = session->window()->findChild<DeskNotificationsPanel*>();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->bodyState(), "list") << c.user;
        EXPECT_EQ(panel->cards().size(), 6) << c.user;
        EXPECT_EQ(panel->inviteCards().size(), QString(c.user) == "owner" ? 1 : 0) << c.user;
        // "Mark all as read" is never cut: short of room it takes a second line.
        DeskTextLink* markAll = panel->markAllLink();
        ASSERT_TRUE(markAll->isVisible());
        EXPECT_GE(markAll->height(), markAll->heightForWidth(markAll->width())) << c.locale;
        EXPECT_GE(markAll->width(), markAll->minimumSizeHint().width()) << c.locale;
        EXPECT_TRUE(session->render().save(
            screenFile(QStringLiteral("shell-notifications-%1-%2-%3.png").arg(c.user, c.theme, c.locale))));
    }
}

}  // namespace
}  // namespace tallowen
