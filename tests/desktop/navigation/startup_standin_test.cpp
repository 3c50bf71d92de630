// Start-up against the stand-in: signed out it shows the sign-in place; a signed-in member lands on the first
// area and a place that has no screen yet shows the coming-soon page (rendered to PNG).
#include <gtest/gtest.h>


#include "core/state/state.h"
#include "core/storage/storage_providers.h"
#include "desktop/app/tallowen_desktop_app.h"
#include "desktop/navigation/desk_nav.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/navigation/desk_screen_map.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_state_views.h"
#include "desktop/navigation/desk_router_view.h"
#include "desktop/navigation/open_tallowen_link.h"
#include "desktop/pages/coming_soon_page.h"
#include "features/auth/application/auth_controller.h"
#include "l10n/localization_scope.h"
#include "tests/render/standin_screen_test.h"

namespace tallowen {
namespace {

using render::ScreenSession;

class StartupTest : public render::StandinScreenTest {
protected:
    std::unique_ptr<ScreenSession> start(const QString& user, const QString& locale = QStringLiteral("en")) {
        return startScreen({.user = user, .locale = locale, .size = QSize(1280, 800)});
    }
};

TEST_F(StartupTest, SignedOutShowsTheSignInPlace) {
    auto session = start(QStringLiteral("none"));
    EXPECT_EQ(session->router().location(), "/login");
    EXPECT_EQ(session->app()->routerView()->frame(), nullptr);
}

// Every place a member sees is built; an owner still meets places coming soon: the first place of the
// navigation that has no screen yet (neither in the map of built screens nor a route of its own).
TEST_F(StartupTest, SignedInOwnerMeetsComingSoonOfAPlaceNotBuilt) {
    auto session = start(QStringLiteral("owner"));
    const DeskArea* area = nullptr;
    const DeskPage* place = nullptr;
    ComingSoonPage* page = nullptr;
    for (const DeskArea& each : deskAreas()) {
        if (each.access != DeskAccess::everyone && each.access != DeskAccess::ownerOrAdmin) continue;
        for (const DeskPage& candidate : each.pages()) {
            if (candidate.access != DeskAccess::everyone && candidate.access != DeskAccess::ownerOrAdmin) continue;
            if (deskBuiltScreens().contains(each.location(candidate))) continue;
            session->go(each.location(candidate));
            page = qobject_cast<ComingSoonPage*>(session->app()->routerView()->screen());
            if (!page) continue;  // a route of its own builds it
            area = &each;
            place = each.page(candidate.id);  // into the constant tables: `pages()` is a copy
            break;
        }
        if (place) break;
    }
    if (!place) GTEST_SKIP() << "every place has its screen";
    EXPECT_EQ(page->area().id, area->id);
    EXPECT_EQ(page->page().id, place->id);
    const QImage image = session->render();
    EXPECT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(screenFile(QStringLiteral("coming-soon-owner-light-en.png"))));
}

TEST_F(StartupTest, SignedInMemberLandsOnTheOverview) {
    auto session = start(QStringLiteral("member"));
    EXPECT_EQ(session->router().location(), "/home/overview");
    ASSERT_NE(session->app()->routerView()->frame(), nullptr);

    session->go(QStringLiteral("/home/my-tasks"));

    // A link from outside with an id that may not go into a location: an error notice, and the page stays.
    const auto link = TallowenLink::parse(QStringLiteral("tallowen://t/..%2F..%2Fsecure%2Flogout"));
    ASSERT_TRUE(link);
    openTallowenLink(session->app(), session->container(), *link);
    session->settle();
    EXPECT_EQ(session->router().location(), "/home/my-tasks");
    ASSERT_TRUE(session->app()->notices()->hasNotice());
    EXPECT_EQ(session->app()->notices()->noticeKind(), TlNoticeKind::error);
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("link-refused-notice.png"))));

    // A place of an area the member may not see goes to the first area instead.
    session->go(QStringLiteral("/finance/overview"));
    EXPECT_EQ(session->router().location(), "/home/overview");
}

// A location no route knows is the kit's "Not found" view with the way to the person's first area: Home for a
// member, Projects for a guest, who has no Home.
TEST_F(StartupTest, AnUnknownPlaceOffersThePersonsFirstArea) {
    const struct {
        const char* user;
        const char* label;
        const char* first;
    } cases[] = {{"member", "Go to Home", "/home"}, {"guest", "Go to Projects", "/projects"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        auto session = start(QString::fromLatin1(c.user));
        session->go(QStringLiteral("/nowhere/at-all"));
        auto* view = session->app()->routerView()->findChild<TlErrorState*>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->face(), ErrorFace::notFound);
        ASSERT_NE(view->wayOnButton(), nullptr);
        EXPECT_FALSE(view->wayOnButton()->isHidden());
        EXPECT_EQ(view->wayOnButton()->text(), QString::fromLatin1(c.label));
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("not-found-%1.png").arg(QString::fromLatin1(c.user)))));
        view->wayOnButton()->click();
        session->settle();
        EXPECT_TRUE(session->router().location().startsWith(QString::fromLatin1(c.first))) << session->router().location().toStdString();
    }
}

TEST_F(StartupTest, LanguageAndThemeFollowThePreferencesLive) {
    auto session = start(QStringLiteral("lead"), QStringLiteral("de"));
    session->go(QStringLiteral("/team-lead-reports/export"));
    ASSERT_NE(qobject_cast<ComingSoonPage*>(session->app()->routerView()->screen()), nullptr);
    EXPECT_EQ(session->app()->localization()->locale().language(), QLocale::German);
    session->container().notifier(localeProvider).set(QLocale(QStringLiteral("sq")));
    session->container().notifier(themeModeProvider).set(ThemeMode::dark);
    session->settle();
    EXPECT_EQ(session->app()->localization()->locale().language(), QLocale::Albanian);
    EXPECT_EQ(session->router().location(), "/team-lead-reports/export");  // the page stays
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("coming-soon-lead-dark-sq.png"))));
}

}  // namespace
}  // namespace tallowen
