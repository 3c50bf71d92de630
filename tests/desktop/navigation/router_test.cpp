// The router and its view: redirects on navigation and on sign-in changes, the nested shell slot, page keys
// and the history the frame records.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "core/state/state.h"
#include "desktop/navigation/desk_history.h"
#include "desktop/navigation/desk_route_page.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/navigation/desk_router_view.h"
#include "desktop/navigation/desk_routes.h"
#include "desktop/navigation/open_tallowen_link.h"
#include "desktop/shell/desk_shell.h"
#include "features/auth/application/auth_controller.h"
#include "features/links/application/pending_link.h"
#include "tests/desktop/navigation/desk_users.h"

namespace tallowen {
namespace {

using namespace test;

// The signed-in user as the test puts it.
class ScriptedAuth : public AuthController {
public:
    explicit ScriptedAuth(std::optional<AuthUser> user) : user_(std::move(user)) {}
    QCoro::Task<std::optional<AuthUser>> build() override { co_return user_; }
    void put(std::optional<AuthUser> user) { setData(std::move(user)); }

private:
    std::optional<AuthUser> user_;
};

// A screen that names its location; the portal-project kind takes new locations in place.
class Screen : public QLabel, public DeskRouteAware {
public:
    explicit Screen(const DeskRouteMatch& m) : QLabel(m.location) { ++built; }
    void setRoute(const DeskRouteMatch& m) override {
        setText(m.location);
        ++routed;
    }
    static inline int built = 0;
    static inline int routed = 0;
};

QWidget* screen(const DeskRouteMatch& m, Container&) {
    return new Screen(m);
}

QWidget* plainScreen(const DeskRouteMatch& m, Container&) {
    ++Screen::built;
    return new QLabel(m.location);
}

DeskRouteTable testTable() {
    DeskRouteTable t;
    t.outside = {DeskRoute{"/splash", DeskPageKind::plain, plainScreen}, DeskRoute{"/login", DeskPageKind::plain, plainScreen}};
    t.shell = {DeskRoute{"/home/overview", DeskPageKind::page, plainScreen},
               DeskRoute{"/home/inbox", DeskPageKind::page, plainScreen},
               DeskRoute{"/client-portal/projects/:id", DeskPageKind::pageWithoutKey, screen},
               DeskRoute{"/t/:taskId", DeskPageKind::plain, plainScreen, true},
               DeskRoute{"/projects/:projectId", DeskPageKind::plain, plainScreen}};
    t.frame = [](Container& c) -> DeskShellFrame* { return new DeskShell(c); };
    t.notFound = plainScreen;
    return t;
}

class RouterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::built = 0;
        Container::Options options;
        options.overrides.push_back(authControllerProvider.overrideWith(
            [this] { return std::make_unique<ScriptedAuth>(startUser); }));
        options.overrides.push_back(deskRouteTableProvider.overrideWithValue(testTable()));
        container = std::make_unique<Container>(std::move(options));
        router = container->read(deskRouterProvider);
        view = std::make_unique<DeskRouterView>(*container, router);
        view->resize(800, 600);
        view->show();
        settle();
        container->notifier(splashIntroDoneProvider).finish();
        settle();
    }
    void TearDown() override {
        view.reset();
        router.reset();
        container.reset();
    }
    void settle() {
        for (int i = 0; i < 5; ++i) {
            container->flush();
            QCoreApplication::processEvents();
        }
    }
    ScriptedAuth& auth() { return static_cast<ScriptedAuth&>(container->notifier(authControllerProvider)); }
    QString shown() const {
        auto* label = qobject_cast<QLabel*>(view->screen());
        return label ? label->text() : QString();
    }

    std::optional<AuthUser> startUser = ownerUser();
    std::unique_ptr<Container> container;
    std::shared_ptr<DeskRouter> router;
    std::unique_ptr<DeskRouterView> view;
};

TEST_F(RouterTest, StartsAtTheUsersFirstAreaInsideTheFrame) {
    router->start();
    settle();
    EXPECT_EQ(router->location(), "/home/overview");
    EXPECT_EQ(shown(), "/home/overview");
    ASSERT_NE(view->frame(), nullptr);
    EXPECT_EQ(static_cast<DeskShell*>(view->frame())->path(), "/home/overview");
}

TEST_F(RouterTest, FrameIsKeptAndHistoryRecordedAcrossShellLocations) {
    router->start();
    settle();
    DeskShellFrame* frame = view->frame();
    router->go(QStringLiteral("/inbox"));  // an alias
    settle();
    EXPECT_EQ(router->location(), "/home/inbox");
    EXPECT_EQ(view->frame(), frame);
    EXPECT_EQ(shown(), "/home/inbox");
    router->go(QStringLiteral("/home/inbox"));  // the same location again: nothing new
    settle();
    EXPECT_EQ(container->read(deskHistoryProvider)->entries(), QStringList({"/home/overview", "/home/inbox"}));
}

TEST_F(RouterTest, LeaveGuardHoldsEveryWayOutUntilThePersonAgrees) {
    router->go(QStringLiteral("/home/overview"));
    settle();
    router->go(QStringLiteral("/home/inbox"));
    settle();
    auto page = std::make_unique<QObject>();
    std::function<void()> held;
    int asked = 0;
    router->setLeaveGuard(page.get(), [&](std::function<void()> proceed) {
        ++asked;
        held = std::move(proceed);
        return false;
    });

    // A link or the rail: held, the page stays.
    router->go(QStringLiteral("/home/overview"));
    settle();
    EXPECT_EQ(router->location(), "/home/inbox");
    EXPECT_EQ(asked, 1);
    // Declining is not calling: nothing moves. A team switch or history step goes through leave().
    bool switched = false;
    router->leave([&] { switched = true; });
    EXPECT_FALSE(switched);
    EXPECT_EQ(asked, 2);
    // Agreeing runs the held way out and drops the guard, so it does not ask again.
    held();
    EXPECT_TRUE(switched);
    EXPECT_FALSE(router->hasLeaveGuard());
    router->go(QStringLiteral("/home/overview"));
    settle();
    EXPECT_EQ(router->location(), "/home/overview");
    EXPECT_EQ(asked, 2);

    // A guard that lets go answers at once, and a gone owner holds nothing.
    router->setLeaveGuard(page.get(), [](std::function<void()>) { return true; });
    router->go(QStringLiteral("/home/inbox"));
    settle();
    EXPECT_EQ(router->location(), "/home/inbox");
    router->setLeaveGuard(page.get(), [](std::function<void()>) { return false; });
    page.reset();
    router->go(QStringLiteral("/home/overview"));
    settle();
    EXPECT_EQ(router->location(), "/home/overview");
}

TEST_F(RouterTest, PageKeysDecideWhenAScreenIsBuiltAnew) {
    router->go(QStringLiteral("/client-portal/projects/p1"));
    settle();
    QWidget* first = view->screen();
    const int built = Screen::built;
    router->go(QStringLiteral("/client-portal/projects/p2"));
    settle();
    EXPECT_EQ(view->screen(), first);  // kept, told the new location
    EXPECT_EQ(Screen::built, built);
    EXPECT_EQ(shown(), "/client-portal/projects/p2");
    // The location shown, followed again, is handed to the kept screen again.
    const int routed = Screen::routed;
    router->go(QStringLiteral("/client-portal/projects/p2"));
    settle();
    EXPECT_EQ(view->screen(), first);
    EXPECT_EQ(Screen::built, built);
    EXPECT_EQ(Screen::routed, routed + 1);

    router->go(QStringLiteral("/t/1?comment=2"));
    settle();
    QWidget* link = view->screen();
    router->go(QStringLiteral("/t/1?comment=3"));
    settle();
    EXPECT_NE(view->screen(), link);  // a link page per location
    EXPECT_EQ(shown(), "/t/1?comment=3");

    router->go(QStringLiteral("/projects/p1?tab=list"));
    settle();
    QWidget* project = view->screen();
    router->go(QStringLiteral("/projects/p1?tab=board"));
    settle();
    EXPECT_NE(view->screen(), project);  // not route-aware: built again with the new query
    EXPECT_EQ(shown(), "/projects/p1?tab=board");
}

TEST_F(RouterTest, SignOutAndInMoveTheCurrentLocation) {
    router->start();
    settle();
    auth().put(std::nullopt);
    settle();
    EXPECT_EQ(router->location(), "/login");
    EXPECT_EQ(view->frame(), nullptr);
    EXPECT_GE(router->refreshCount(), 1);

    // A link asked for while signed out is held and the user sent to sign in.
    router->go(QStringLiteral("/t/9f3e?comment=77"));
    settle();
    EXPECT_EQ(router->location(), "/login");
    EXPECT_EQ(container->read(pendingLinkProvider), "/t/9f3e?comment=77");

    // Signed in, the frame opens the held link (and lets it go).
    auth().put(guestUser());
    settle();
    EXPECT_EQ(router->location(), "/t/9f3e?comment=77");
    EXPECT_EQ(container->read(pendingLinkProvider), std::nullopt);
    ASSERT_NE(view->frame(), nullptr);
}

TEST_F(RouterTest, UnknownLocationsShowInsideTheFrame) {
    router->go(QStringLiteral("/home/nowhere"));
    settle();
    EXPECT_EQ(router->location(), "/home/nowhere");
    EXPECT_NE(view->frame(), nullptr);
    EXPECT_EQ(shown(), "/home/nowhere");
}

TEST_F(RouterTest, OpenLinkGoesToTheLinkLocationAndRefusesUnsafeIds) {
    router->start();
    settle();
    const auto open = [&](const QString& text) {
        const std::optional<TallowenLink> link = TallowenLink::parse(text);
        ASSERT_TRUE(link) << text.toStdString();
        openTallowenLink(view.get(), *container, *link);
        settle();
    };
    open(QStringLiteral("tallowen://t/9f3e?comment=7%207"));
    EXPECT_EQ(router->location(), "/t/9f3e?comment=7%207");
    open(QStringLiteral("tallowen://projects/p1?tab=board"));
    EXPECT_EQ(router->location(), "/projects/p1?tab=board");
    // Ids that would change the location's path are refused; the location stays.
    open(QStringLiteral("tallowen://t/..%2F..%2Fsettings"));
    open(QStringLiteral("tallowen://c/a%3Fb"));
    open(QStringLiteral("tallowen://projects/..%2Fadmin-center"));
    EXPECT_EQ(router->location(), "/projects/p1?tab=board");

    // Signed out, a comment link waits for the sign-in.
    auth().put(std::nullopt);
    settle();
    open(QStringLiteral("tallowen://c/55"));
    EXPECT_EQ(router->location(), "/login");
    EXPECT_EQ(container->read(pendingLinkProvider), "/c/55");
}

}  // namespace
}  // namespace tallowen
