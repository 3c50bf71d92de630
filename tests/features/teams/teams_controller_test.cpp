// The team list, the switch to another team and the invitations, over a scripted service whose active
// team changes when a team is activated.
#include <gtest/gtest.h>

#include "core/utils/errors.h"
#include "features/teams/data/teams_api.h"
#include "tests/features/teams/teams_fixture.h"

namespace tallowen {
namespace {

using test::FakeReply;

// A loaded value that belongs to the active team; gives the number of its builds.
int boundBuilds = 0;
// The value is the number of its own build, so a test can tell a fresh load from a kept one: 1
// after the first load, 2 once a reset has made it load again.
const FutureProvider<int> teamBoundProvider([](Ref) -> QCoro::Task<int> { co_return ++boundBuilds; },
                                            ProviderOptions{true, "teamBoundProvider"});
// A plain value: never reset by a switch.
const Provider<int> plainProvider([](Ref) { return 1; }, ProviderOptions{true, "plainProvider"});

// The tests drive the controllers through `container` and steer the service with the flags below.
// The handlers read those flags when a request arrives, so a test can change the service's answer
// between two requests.
class TeamsControllerTest : public test::TeamsFixture {
protected:
    // The base constructor has already built the container on this transport, and the flags are
    // initialised before this body runs. The handlers must be in place before a test first reads a
    // provider that sends a request.
    TeamsControllerTest() {
        // The counter is global and outlives a single test, while the tests expect the first build
        // to be number 1.
        boundBuilds = 0;
        // The service: two teams and an invitation to a third; activation moves the active team, and the
        // session check names it.
        transport->on("GET", "/api/v1/teams", [this](const HttpRequest&) { return FakeReply::json(200, teamsReply()); });
        transport->on("PUT", "/api/v1/teams/activate", [this](const HttpRequest& request) {
            // A refusal has status 200 and `done` false, so the caller can learn of it only from
            // the reply's content. Returning here leaves the active team unchanged.
            if (refuseActivation) return FakeReply::json(200, R"({"done": false, "message": "Not a member"})");
            activeOnService = JsonDocument::parse(*request.body).root()["id"].toString();
            return FakeReply::json(200, R"({"done": true, "body": null})");
        });
        transport->on("GET", "/secure/verify", [this](const HttpRequest&) {
            // The activation has its own handler, so with this flag set a switch still takes
            // effect on the service and fails only afterwards.
            if (verifyDown) return FakeReply::fail(HttpFailure::Kind::ConnectionError);
            return FakeReply::json(200, test::verifyReply(activeOnService));
        });
        transport->on("GET", "/api/v1/teams/invites", [this](const HttpRequest&) {
            QByteArrayList invites;
            if (!joined) invites << R"({"id": "i1", "team_id": "t3", "team_member_id": "tm3", "team_name": "Third"})";
            // This invitation has no team name, and `teamsReply` never lists "t9", so accepting it
            // succeeds while a switch to that team finds no target.
            if (!acceptedOther) invites << R"({"id": "i2", "team_id": "t9", "team_member_id": "tm9"})";
            return FakeReply::json(200, R"({"done": true, "body": [)" + invites.join(',') + "]}");
        });
        transport->on("PUT", "/api/v1/teams", [this](const HttpRequest& request) {
            const QString member = JsonDocument::parse(*request.body).root()["team_member_id"].toString();
            // Answered before the flags below are touched, so a failed acceptance leaves both
            // invitations open.
            if (member == "tm0") return FakeReply::json(500, R"({"done": false, "message": "boom"})");
            // Both flags only go from false to true: accepting one invitation never reopens the
            // other.
            joined = joined || member == "tm3";
            acceptedOther = acceptedOther || member == "tm9";
            return FakeReply::json(200, R"({"done": true, "body": {}})");
        });
    }

    // Built anew for each request from `activeOnService`, so at most one team is active. After an
    // activation of "t2" the reply marks "t1" false and "t2" true.
    QByteArray teamsReply() const {
        QByteArray list = R"({"id": "t1", "name": "One", "active": )" + flag(activeOnService == "t1") +
                          R"(}, {"id": "t2", "name": "Two", "owner": true, "active": )" +
                          flag(activeOnService == "t2") + "}";
        if (joined) list += R"(, {"id": "t3", "name": "Third", "active": )" + flag(activeOnService == "t3") + "}";
        return R"({"done": true, "body": [)" + list + "]}";
    }
    static QByteArray flag(bool value) { return value ? "true" : "false"; }

    // Listens to the teams, a team-bound value and a plain one; waits for the list.
    void watchEverything() {
        teamsSub = container->listen(teamsProvider, [](const auto*, const auto&) {});
        boundSub = container->listen(teamBoundProvider, [](const auto*, const auto&) {});
        plainSub = container->listen(plainProvider, [](const auto*, const auto&) {});
        // The list is the slowest part to arrive because it needs a request; the extra turns after
        // it let the team-bound value finish too, so the build counts are stable when a test
        // starts.
        settleUntil([&] { return container->read(teamsProvider).hasData(); });
        settle();
    }

    // Gives every active team, not just the first, so a list that wrongly showed two active teams
    // would fail the comparisons. Without a value the result is empty.
    QStringList activeIds() {
        QStringList ids;
        const AsyncValue<QList<Team>> teams = container->read(teamsProvider);
        if (teams.hasValue()) {
            for (const Team& t : teams.value()) {
                if (t->active) ids << t->id;
            }
        }
        return ids;
    }

    QString activeOnService = QStringLiteral("t1");
    bool refuseActivation = false;
    bool verifyDown = false;
    bool joined = false;
    bool acceptedOther = false;
    // Members of this class are destroyed before those of the base, so the subscriptions end while
    // the container still exists.
    Subscription teamsSub, boundSub, plainSub;
};

TEST_F(TeamsControllerTest, ActiveTeamIdFollowsTheSignedInUser) {
    settleUntil([&] { return container->read(authControllerProvider).hasData(); });
    EXPECT_EQ(container->read(activeTeamIdProvider), QString("t1"));
    // Replaces the user in the running controller without a rebuild; the team id is derived from
    // the user and must become empty with it.
    container->notifier(authControllerProvider).setData(std::nullopt);
    EXPECT_EQ(container->read(activeTeamIdProvider), std::nullopt);
}

TEST_F(TeamsControllerTest, SwitchActivatesRefreshesAndResetsTeamData) {
    watchEverything();
    const QList<Team> before = container->read(teamsProvider).value();
    ASSERT_EQ(before.size(), 2);
    ASSERT_EQ(boundBuilds, 1);
    ASSERT_TRUE(reset.isTracked(teamBoundProvider));
    // The fixture names the teams and the signed-in user as kept, so the reset must not track the
    // list that the switch itself is changing.
    ASSERT_FALSE(reset.isTracked(teamsProvider));
    // Drops the requests of the first load, so the counts below belong to the switch alone.
    transport->clearRequests();

    // A QCoro task starts at once and runs to its first suspension. Holding it without waiting
    // lets the next check see the list before any reply has been handled.
    auto running = container->notifier(teamsProvider).switchTo(before[1]);
    // At once: the target is shown active, the old team no longer.
    EXPECT_EQ(activeIds(), QStringList{"t2"});
    test::waitFor(std::move(running));
    settle();

    // Activation first, then the session check.
    QStringList order;
    for (const HttpRequest& r : transport->requests()) {
        // The token request is left out because only the order of the team and session calls
        // matters here.
        if (r.pathOnly() != "/csrf-token") order << QString::fromLatin1(r.method) + ' ' + r.pathOnly();
    }
    // Fatal, because the next line indexes the list.
    ASSERT_GE(order.size(), 2);
    EXPECT_EQ(order[0], "PUT /api/v1/teams/activate");
    EXPECT_EQ(order.indexOf("GET /secure/verify"), 1);
    EXPECT_EQ(transport->requestsTo("PUT", "/api/v1/teams/activate")[0].body, QByteArray(R"({"id":"t2"})"));

    EXPECT_EQ(container->read(activeTeamIdProvider), QString("t2"));
    // The list reloaded through the changed team id and shows the service's view.
    EXPECT_EQ(transport->count("GET", "/api/v1/teams"), 1);
    EXPECT_EQ(activeIds(), QStringList{"t2"});
    // The team-bound value was invalidated and loaded again; the kept user was not rebuilt, only refreshed.
    EXPECT_EQ(boundBuilds, 2);
    // The value equals its build number, so 2 shows that the second build's result was also
    // published.
    EXPECT_EQ(container->read(teamBoundProvider).value(), 2);
    EXPECT_EQ(*authBuilds, 1);
    EXPECT_EQ(container->read(plainProvider), 1);
}

TEST_F(TeamsControllerTest, SwitchingToTheActiveTeamDoesNothing) {
    watchEverything();
    const AsyncValue<QList<Team>> before = container->read(teamsProvider);
    transport->clearRequests();
    test::waitFor(container->notifier(teamsProvider).switchTo(before.value()[0]));
    settle();
    // Counts requests of all kinds, the token request included, so nothing at all may be sent.
    EXPECT_TRUE(transport->requests().isEmpty());
    EXPECT_TRUE(container->read(teamsProvider) == before);
}

TEST_F(TeamsControllerTest, RefusedActivationPutsTheListBackAndTouchesNothingElse) {
    watchEverything();
    const AsyncValue<QList<Team>> before = container->read(teamsProvider);
    refuseActivation = true;
    transport->clearRequests();
    // A try block rather than EXPECT_THROW, because the message is checked too: the service's own
    // text has to reach the caller.
    try {
        test::waitFor(container->notifier(teamsProvider).switchTo(before.value()[1]));
        ADD_FAILURE() << "switched";
    } catch (const RequestException& e) {
        EXPECT_EQ(e.message(), "Not a member");
    }
    // Compared before the event loop runs again: the old list must be back by the time the caller
    // sees the exception.
    EXPECT_TRUE(container->read(teamsProvider) == before);
    // Gives a stray reload time to show up; without these turns the zero counts below would prove
    // little.
    settle();
    EXPECT_EQ(transport->count("GET", "/secure/verify"), 0);
    EXPECT_EQ(transport->count("GET", "/api/v1/teams"), 0);
    EXPECT_EQ(container->read(activeTeamIdProvider), QString("t1"));
    EXPECT_EQ(activeIds(), QStringList{"t1"});
    EXPECT_EQ(*authBuilds, 1);
    EXPECT_EQ(boundBuilds, 1);
}

TEST_F(TeamsControllerTest, ARefusedSwitchThatANewerReloadOvertookKeepsTheNewerList) {
    watchEverything();
    const Team two = container->read(teamsProvider).value()[1];
    refuseActivation = true;
    // The reply is kept back until `release`, which leaves room for a reload between the
    // optimistic list and the refusal.
    transport->hold("PUT", "/api/v1/teams/activate");
    QCoro::Task<> running = container->notifier(teamsProvider).switchTo(two);
    settleUntil([&] { return transport->count("PUT", "/api/v1/teams/activate") == 1; });

    joined = true;  // meanwhile the list reloads and brings a third team
    container->invalidate(teamsProvider);
    // The size is part of the condition because the list already held data: the optimistic version
    // has two teams, the reloaded one three.
    settleUntil([&] { return container->read(teamsProvider).hasData() && container->read(teamsProvider).value().size() == 3; });

    transport->release("PUT", "/api/v1/teams/activate");
    EXPECT_THROW(test::waitFor(std::move(running)), RequestException);
    settle();
    EXPECT_EQ(container->read(teamsProvider).value().size(), 3) << "the older snapshot was not put back";
    EXPECT_EQ(activeIds(), QStringList{"t1"});
}

TEST_F(TeamsControllerTest, FailedSessionCheckAfterActivationReloadsInsteadOfRestoring) {
    watchEverything();
    const Team two = container->read(teamsProvider).value()[1];
    verifyDown = true;
    // The user's next session check (the reload) finds the new team.
    *authUser = test::userInTeam(QStringLiteral("t2"));
    transport->clearRequests();

    EXPECT_THROW(test::waitFor(container->notifier(teamsProvider).switchTo(two)), NetworkException);
    settle();
    EXPECT_EQ(activeOnService, "t2");
    // Not put back to the old team: the user and the teams were reloaded from the service.
    EXPECT_EQ(*authBuilds, 2);
    EXPECT_EQ(container->read(activeTeamIdProvider), QString("t2"));
    // At least one, since the exact number of reloads is not what matters here.
    EXPECT_GE(transport->count("GET", "/api/v1/teams"), 1);
    EXPECT_EQ(activeIds(), QStringList{"t2"});
    // The old team's values went too.
    EXPECT_EQ(boundBuilds, 2);
}

TEST_F(TeamsControllerTest, SwitchWithoutALoadedListPublishesAnEmptyListThenReloads) {
    // Nobody watched the teams: the controller holds no data yet.
    auto& controller = container->notifier(teamsProvider);
    // Made by hand with only an id and a name, since there is no loaded list to take a team from.
    auto running = controller.switchTo(Team({.id = "t2", .name = "Two"}));
    EXPECT_TRUE(container->read(teamsProvider).hasValue());
    EXPECT_TRUE(container->read(teamsProvider).value().isEmpty());
    test::waitFor(std::move(running));
    // Data alone is not enough to wait for, because the empty list published above is a value too;
    // an active team can only come from the service.
    settleUntil([&] { return container->read(teamsProvider).hasData() && !activeIds().isEmpty(); });
    EXPECT_EQ(activeIds(), QStringList{"t2"});
}

TEST_F(TeamsControllerTest, SwitchToIdFindsTheTeamOrFailsWithoutARequest) {
    watchEverything();
    transport->clearRequests();
    // "t7" is not in the loaded list, so the call fails locally.
    EXPECT_THROW(test::waitFor(container->notifier(teamsProvider).switchToId("t7")), ForbiddenException);
    EXPECT_TRUE(transport->requests().isEmpty());
    test::waitFor(container->notifier(teamsProvider).switchToId("t2"));
    EXPECT_EQ(activeOnService, "t2");
}

TEST_F(TeamsControllerTest, AcceptDropsTheInvitationAndReloadsTheTeams) {
    watchEverything();
    auto invitesSub = container->listen(teamInvitesProvider, [](const auto*, const auto&) {});
    settleUntil([&] { return container->read(teamInvitesProvider).hasData(); });
    const QList<TeamInvite> invites = container->read(teamInvitesProvider).value();
    ASSERT_EQ(invites.size(), 2);
    EXPECT_EQ(invites[1]->teamName, "");  // no "team_name"

    // A refused acceptance leaves the list as it was.
    const TeamInvite refused = invites[0].copyWith([](TeamInviteFields& f) { f.teamMemberId = "tm0"; });
    EXPECT_THROW(test::waitFor(container->notifier(teamInvitesProvider).accept(refused)), AppException);
    EXPECT_EQ(container->read(teamInvitesProvider).value(), invites);

    test::waitFor(container->notifier(teamInvitesProvider).accept(invites[0]));
    // No turns are run in between: the invitation must be gone from the list when `accept`
    // completes.
    EXPECT_EQ(container->read(teamInvitesProvider).value(), QList<TeamInvite>{invites[1]});
    // The last request is taken because the refused acceptance above sent one to the same path.
    EXPECT_EQ(transport->requestsTo("PUT", "/api/v1/teams").last().body, QByteArray(R"({"team_member_id":"tm3"})"));
    settleUntil([&] { return container->read(teamsProvider).hasData() && container->read(teamsProvider).value().size() == 3; });
}

TEST_F(TeamsControllerTest, JoinSwitchesToTheNewTeamOnceTheListHasIt) {
    watchEverything();
    auto invitesSub = container->listen(teamInvitesProvider, [](const auto*, const auto&) {});
    settleUntil([&] { return container->read(teamInvitesProvider).hasData(); });
    const QList<TeamInvite> invites = container->read(teamInvitesProvider).value();
    // The service lists "t3" only after the acceptance, so the switch can find its target only in
    // a list loaded after that.
    test::waitFor(container->notifier(teamInvitesProvider).join(invites[0]));
    EXPECT_EQ(activeOnService, "t3");
    settle();
    EXPECT_EQ(container->read(activeTeamIdProvider), QString("t3"));

    // A team the reloaded list does not hold: accepted and gone, but no switch.
    EXPECT_THROW(test::waitFor(container->notifier(teamInvitesProvider).join(invites[1])), ForbiddenException);
    settle();
    EXPECT_TRUE(acceptedOther);
    EXPECT_TRUE(container->read(teamInvitesProvider).value().isEmpty());
    EXPECT_EQ(activeOnService, "t3");
}

}  // namespace
}  // namespace tallowen
