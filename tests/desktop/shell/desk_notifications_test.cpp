// The notifications panel over a scripted service: what it lists in each view, the client-activity filter,
// opening (with a team switch), marking, deleting with the restore on failure, and the invitation card.
#include <QTest>

#include "core/widgets/tl_check.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_overlay.h"
#include "desktop/shell/desk_notifications_panel.h"
#include "features/inbox/application/notifications_controller.h"
#include "tests/desktop/shell/desk_notifications_fixture.h"

namespace tallowen {
namespace {

// Drives the notifications panel inside the fixture's shell, with replies scripted per HTTP method
// and path on a fake transport. A test calls start(), then openPanel(), and acts on the panel, a
// card or a provider; replies an action needs are scripted before that action. Results are read
// from the cards, the router's location and the transport's request log. The work is asynchronous,
// so settle() or settleUntil() usually stands between an action and its checks.
class NotificationsPanelTest : public test::NotificationsFrameTest {
protected:
    // Waits for the body state "list", not just for the panel, so that cards can be read straight
    // after it returns. Invitation cards are a separate wait in the tests that need them.
    DeskNotificationsPanel* openPanel() {
        showDeskNotifications(shell(), *container);
        settleUntil([&] { return panel() && panel()->bodyState() == "list"; });
        return panel();
    }
    DeskNotificationsPanel* panel() { return root->findChild<DeskNotificationsPanel*>(); }
    // Searches only the cards now listed, so an id hidden by the filter or by the other view gives
    // null. Callers dereference the result and must ask for an id that is on show.
    DeskNotificationCard* card(const QString& id) {
        for (DeskNotificationCard* c : panel()->cards())
            if (c->notification()->id == id) return c;
        return nullptr;
    }
    // Keeps the panel's order, so comparing with a list checks the order as well as the content.
    QStringList shownIds() {
        QStringList ids;
        for (DeskNotificationCard* c : panel()->cards()) ids << c->notification()->id;
        return ids;
    }
    // A route that is still closing already counts as closed, so a test need not wait until the
    // panel is destroyed.
    bool closed() {
        TlOverlayRoute* route = TlOverlayRoute::of(panel());
        return !panel() || !route || route->isClosing();
    }
};

// The portal address wins over the project id and loses "/tallowen", while "/tallowen/projects/9"
// is passed over for the target and gives "/projects/p1". A task or a release without a project
// has no route.
TEST(DeskNotificationRoute, PortalAddressesLoseTheirPrefixOthersFollowTheTarget) {
    const struct {
        AppNotificationFields fields;
        std::optional<QString> route;
    } cases[] = {
        {{.id = "a", .projectId = "p1", .url = "/tallowen/client-portal/requests/1"}, "/client-portal/requests/1"},
        {{.id = "a", .projectId = "p1", .url = "/tallowen/projects/9"}, "/projects/p1"},
        {{.id = "a", .projectId = "p1", .taskId = "k1", .commentId = "c1"}, "/projects/p1/tasks/k1?comment=c1"},
        {{.id = "a", .taskId = "k1"}, std::nullopt},
        {{.id = "a", .releaseId = "r1"}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(deskNotificationRoute(AppNotification(c.fields)), c.route);
}

TEST_F(NotificationsPanelTest, UnreadViewListsInvitationsThenNotificationsAndFiltersClientActivity) {
    start();
    DeskNotificationsPanel* p = openPanel();
    settleUntil([&] { return p->inviteCards().size() == 1; });
    EXPECT_EQ(shownIds(), (QStringList{"n1", "n2", "n3", "n4", "n5"}));
    // The count covers notifications only: five are listed beside one invitation, and the title
    // says 5.
    EXPECT_EQ(p->title()->text(), "Unread (5)");
    EXPECT_TRUE(p->markAllLink()->isVisible());
    ASSERT_NE(p->clientActivityBox(), nullptr);
    EXPECT_TRUE(p->clientActivityBox()->isVisibleTo(p)) << "an owner sees the client-activity row";

    EXPECT_TRUE(card("n1")->clickable());
    EXPECT_TRUE(card("n2")->clickable()) << "a client portal address";
    EXPECT_FALSE(card("n3")->clickable()) << "a task without a project leads nowhere";
    EXPECT_FALSE(card("n5")->teamLine()->isVisibleTo(card("n5"))) << "no team line on a release";
    EXPECT_TRUE(card("n1")->teamLine()->isVisibleTo(card("n1")));
    EXPECT_TRUE(card("n1")->markReadLink()->isVisibleTo(card("n1")));

    // Only n2, the one with a client portal address, passes the filter, and the title's count
    // drops from 5 to 1 with it.
    p->setClientActivity(true);
    settle();
    EXPECT_EQ(shownIds(), QStringList{"n2"});
    EXPECT_EQ(p->title()->text(), "Unread (1)");
    EXPECT_TRUE(p->markAllLink()->isVisible()) << "marking all still covers the whole list";
}

TEST_F(NotificationsPanelTest, MembersHaveNoClientFilterAndTheReadViewOffersNoMarking) {
    start(test::memberUser());
    DeskNotificationsPanel* p = openPanel();
    EXPECT_FALSE(p->clientActivityBox()->isVisibleTo(p));

    container->notifier(inboxFilterProvider).set(InboxFilter::read);
    // Waits until r1 is listed, because card("r1") below would be null before that.
    settleUntil([&] { return shownIds() == QStringList{"r1"}; });
    EXPECT_EQ(p->title()->text(), "Read (1)");
    EXPECT_FALSE(p->markAllLink()->isVisible());
    EXPECT_TRUE(p->inviteCards().isEmpty());
    EXPECT_FALSE(card("r1")->markReadLink()->isVisibleTo(card("r1")));
    container->notifier(inboxFilterProvider).set(InboxFilter::unread);
    settle();
}

TEST_F(NotificationsPanelTest, OpeningMarksReadClosesAndGoes) {
    start();
    transport->on("PUT", "/api/v1/notifications/n1", test::FakeReply::json(200, R"({"done": true, "body": null})"));
    DeskNotificationsPanel* p = openPanel();
    // n1 has a project, a task and a comment, so the location checked below carries all three.
    p->open(card("n1")->notification());
    settle();
    EXPECT_EQ(transport->count("PUT", "/api/v1/notifications/n1"), 1);
    EXPECT_EQ(router().location(), "/projects/p1/tasks/k1?comment=c1");
    EXPECT_TRUE(closed());
}

TEST_F(NotificationsPanelTest, AnotherTeamsNotificationSwitchesFirstAndStaysOnFailure) {
    start();
    // The refusal comes with status 200 and "done": false, so the panel has to judge the body, not
    // the status.
    transport->on("PUT", "/api/v1/teams/activate",
                  test::FakeReply::json(200, R"({"done": false, "message": "Not a member"})"));
    transport->on("PUT", "/api/v1/notifications/n4", test::FakeReply::json(200, R"({"done": true, "body": null})"));
    DeskNotificationsPanel* p = openPanel();
    const QString before = router().location();
    p->open(card("n4")->notification());
    settleUntil([&] { return transport->count("PUT", "/api/v1/teams/activate") == 1; });
    // The request is counted before its reply need have been handled; the extra settling gives a
    // wrong navigation time to show.
    settle(30);
    EXPECT_EQ(router().location(), before) << "a refused switch opens nothing";
    EXPECT_FALSE(closed());

    transport->on("PUT", "/api/v1/teams/activate", test::FakeReply::json(200, R"({"done": true, "body": {}})"));
    // After the granted switch the session check reports team t2, the team of the notification
    // being opened.
    transport->on("GET", "/secure/verify", test::FakeReply::json(200,
        R"({"authenticated": true, "user": {"id": "u1", "email": "a@x.test", "name": "A", "team_id": "t2"}})"));
    p->open(AppNotification({.id = "n4", .teamId = "t2", .projectId = "p2"}));
    settleUntil([&] { return router().location() == "/projects/p2"; });
    const QList<HttpRequest> activations = transport->requestsTo("PUT", "/api/v1/teams/activate");
    // The log also holds the refused attempt, so the last request is the one to check.
    EXPECT_EQ(activations.last().body, QByteArray(R"({"id":"t2"})"));
}

TEST_F(NotificationsPanelTest, AFailedDeleteBringsTheCardBack) {
    start();
    transport->on("DELETE", "/api/v1/notifications/n3", test::FakeReply::json(500, R"({"done": false, "message": "No"})"));
    // Holding the reply opens a gap between the request and its failure, in which the card must
    // already be gone.
    transport->hold("DELETE", "/api/v1/notifications/n3");
    DeskNotificationsPanel* p = openPanel();
    p->remove(card("n3")->notification());
    settle();
    EXPECT_EQ(shownIds(), (QStringList{"n1", "n2", "n4", "n5"}));
    transport->release("DELETE", "/api/v1/notifications/n3");
    settleUntil([&] { return shownIds().size() == 5; });
    // n3 must return to its old third place, not to the end of the list.
    EXPECT_EQ(shownIds(), (QStringList{"n1", "n2", "n3", "n4", "n5"}));
    EXPECT_FALSE(closed());
}

TEST_F(NotificationsPanelTest, AcceptingAnInvitationJoinsItsTeamAndRefreshesTheCount) {
    start();
    DeskNotificationsPanel* p = openPanel();
    settleUntil([&] { return p->inviteCards().size() == 1; });
    // Starting and opening may already have asked for the count, so the refresh shows only as a
    // rise above this number.
    const int countsBefore = transport->count("GET", "/api/v1/notifications/unread-count");
    p->inviteCards().first()->accept();
    // Checked without settling: accept() has to mark the card busy before it returns.
    EXPECT_TRUE(p->inviteCards().first()->busy());
    settleUntil([&] { return p->inviteCards().isEmpty(); });
    EXPECT_EQ(transport->requestsTo("PUT", "/api/v1/teams").first().body, QByteArray(R"({"team_member_id":"tm3"})"));
    settleUntil([&] { return transport->count("GET", "/api/v1/notifications/unread-count") > countsBefore; });
}

}  // namespace
}  // namespace tallowen
