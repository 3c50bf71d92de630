// Teams, the team switch and member administration over real HTTP against the stand-in's demo teams,
// with the real sign-in controller.
#include <gtest/gtest.h>

#include <QCoroTimer>
#include <QElapsedTimer>
#include <chrono>

#include "core/network/cookie_jar.h"
#include "core/network/network_providers.h"
#include "core/state/team_data_reset.h"
#include "core/storage/response_cache.h"
#include "core/storage/session_store.h"
#include "core/storage/storage_providers.h"
#include "core/utils/errors.h"
#include "features/auth/application/auth_controller.h"
#include "features/teams/application/my_team.h"
#include "features/teams/application/teams_controller.h"
#include "features/teams/data/team_members_api.h"
#include "features/teams/data/teams_api.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_secret_store.h"
#include "tests/support/standin_client.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

// A real pause rather than an empty turn, since the replies come over HTTP and need time to
// arrive.
QCoro::Task<> tick() {
    co_await QCoro::sleepFor(std::chrono::milliseconds(5));
}

// Each test starts signed in with the teams and the member page loaded. A switch is then checked
// on both sides: in the providers, and in the list of requests that the service recorded.
class TeamsStandinTest : public ::testing::Test {
protected:
    // The work is done here and not in a constructor because the skip and the ASSERT macros return
    // from a void function; after a skip or a fatal failure here, the test body does not run.
    void SetUp() override {
        standin = test::StandinClient::fromEnvironment();
        if (!standin) GTEST_SKIP() << "needs the stand-in fixture (TALLOWEN_STANDIN_STATE)";
        // The tests change memberships, roles and the active team on the service, so each one
        // starts from the demo data again.
        ASSERT_TRUE(standin->reset());
        // The user and the team list take part in the switch itself and are therefore kept when
        // the other team data is reset.
        reset.keep({&authControllerProvider, &teamsProvider});
        Container::Options options = test::standinScope(*standin);
        options.overrides.push_back(teamDataResetProvider.overrideWithValue(&reset));
        options.observers = {&reset};
        container = std::make_unique<Container>(std::move(options));
        // Signing in comes before the first listen, so the lists are loaded for this user.
        test::signInAs(*container, QStringLiteral("ada@demo.tallowen.test"));
        teamsSub = container->listen(teamsProvider, [](const auto*, const auto&) {});
        pageSub = container->listen(myTeamPageProvider, [](const auto*, const auto&) {});
        settleUntil([&] { return loaded(teamsProvider) && loaded(myTeamPageProvider); });
    }

    template <class P>
    bool loaded(const P& provider) {
        const auto value = container->read(provider);
        return value.hasData();
    }
    template <class Pred>
    void settleUntil(Pred done) {
        // The condition is tried once more after the loop, so one that became true just at the
        // limit still counts. The ASSERT leaves only this helper; the calling test goes on after a
        // timeout.
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < test::scaledMs(2000)) test::waitFor(tick());
        ASSERT_TRUE(done());
    }
    // Reads the value unchecked, so the list must be loaded; conditions passed to `settleUntil`
    // test `loaded` first for this reason. Without an active team the name is empty.
    QString activeTeamName() {
        const AsyncValue<QList<Team>> teams = container->read(teamsProvider);
        for (const Team& t : teams.value()) {
            if (t->active) return t->name;
        }
        return {};
    }
    Team teamNamed(const QString& name) {
        const AsyncValue<QList<Team>> teams = container->read(teamsProvider);
        for (const Team& t : teams.value()) {
            if (t->name == name) return t;
        }
        // Marks the test as failed but does not stop it; the caller goes on with an empty team.
        ADD_FAILURE() << "no team " << name.toStdString();
        return Team();
    }
    // Finds only members on the loaded page. In a polled condition, a single round without the
    // name already fails the test, even if a later round finds it.
    TeamMemberRow memberNamed(const QString& name) {
        const AsyncValue<MemberPage> page = container->read(myTeamPageProvider);
        for (const TeamMemberRow& r : page.value()->rows) {
            if (r->name == name) return r;
        }
        ADD_FAILURE() << "no member " << name.toStdString();
        return TeamMemberRow();
    }

    std::optional<test::StandinClient> standin;
    // Declared before the container, which holds a pointer to it as override and observer. Members
    // are destroyed in reverse order, so the subscriptions go first, then the container, then
    // this.
    TeamDataReset reset;
    std::unique_ptr<Container> container;
    Subscription teamsSub, pageSub;
};

TEST_F(TeamsStandinTest, SwitchMovesEverythingToTheOtherTeam) {
    ASSERT_EQ(container->read(teamsProvider).value().size(), 2);
    EXPECT_EQ(activeTeamName(), "Demo Team");
    // The two teams differ in size, 5 members against 2, so the total tells whose page is loaded.
    EXPECT_EQ(container->read(myTeamPageProvider).value()->total, 5);
    ASSERT_TRUE(standin->clearRequests());

    test::waitFor(container->notifier(teamsProvider).switchTo(teamNamed("Research Guild")));
    // Waiting for data alone could end at once with the old team's page; the total of 2 can only
    // come from the new one.
    settleUntil([&] { return loaded(myTeamPageProvider) && container->read(myTeamPageProvider).value()->total == 2; });
    EXPECT_EQ(activeTeamName(), "Research Guild");
    EXPECT_EQ(container->read(activeTeamIdProvider), teamNamed("Research Guild")->id);

    QStringList order;
    for (const auto& r : standin->requests()) {
        if (r.path != "/csrf-token") order << QString::fromLatin1(r.method + ' ' + r.path);
    }
    // Fatal, because the entries are indexed below.
    ASSERT_GE(order.size(), 3);
    EXPECT_EQ(order[0], "PUT /api/v1/teams/activate");
    EXPECT_EQ(order[1], "GET /secure/verify");
    // Only its presence is checked: the member page reloads some time after the session check, at
    // no fixed place among the other reloads.
    EXPECT_TRUE(order.contains("GET /api/v1/team-members"));

    // Joining the pending invitation switches once more.
    const QList<TeamInvite> invites = test::waitFor(container->read(teamsApiProvider)->invites());
    ASSERT_EQ(invites.size(), 1);
    test::waitFor(container->notifier(teamInvitesProvider).join(invites[0]));
    settleUntil([&] { return loaded(teamsProvider) && activeTeamName() == "Open Source Crew"; });
    // The two teams from the start and the one just joined.
    EXPECT_EQ(container->read(teamsProvider).value().size(), 3);
}

TEST_F(TeamsStandinTest, RefusedSwitchAndFailedSessionCheck) {
    // A team the user does not belong to: refused, and the list is as it was.
    const AsyncValue<QList<Team>> before = container->read(teamsProvider);
    // The id is unknown to the service, so the refusal comes from there and not from a local
    // lookup.
    EXPECT_THROW(test::waitFor(container->notifier(teamsProvider).switchTo(Team({.id = "no-such-team", .name = "X"}))),
                 RequestException);
    EXPECT_TRUE(container->read(teamsProvider) == before);

    // The service accepts the activation but the session check fails: no way back to the old team.
    test::StandinFault fault;
    // The fault matches only the session check, so the activation before it still goes through.
    fault.method = "GET";
    fault.path = "/secure/verify";
    fault.status = 500;
    // Without the fault in place the switch would simply succeed, so the test stops here if it was
    // not accepted.
    ASSERT_FALSE(standin->addFault(fault).isEmpty());
    EXPECT_THROW(test::waitFor(container->notifier(teamsProvider).switchTo(teamNamed("Research Guild"))),
                 ServerException);
    settleUntil([&] { return loaded(teamsProvider) && activeTeamName() == "Research Guild"; });
    // The user has to follow as well: the team id is compared with the id in the reloaded list,
    // which ties the two together.
    settleUntil([&] { return container->read(activeTeamIdProvider) == teamNamed("Research Guild")->id; });
    settleUntil([&] { return loaded(myTeamPageProvider) && container->read(myTeamPageProvider).value()->total == 2; });
}

TEST_F(TeamsStandinTest, MemberAdministration) {
    auto actions = container->read(myTeamActionsProvider);
    const TeamMemberRow dritan = memberNamed("Dritan Hoxha");
    ASSERT_TRUE(dritan->active);
    ASSERT_TRUE(standin->clearRequests());
    test::waitFor(actions->toggleActive(dritan));
    settleUntil([&] { return loaded(myTeamPageProvider) && !memberNamed("Dritan Hoxha")->active; });
    const auto toggles = standin->requests("/api/v1/team-members/deactivate/:id", "GET");
    ASSERT_EQ(toggles.size(), 1);
    // The query carries the state before the change: the member was active, `active=true` is sent,
    // and he ends up inactive.
    EXPECT_TRUE(toggles[0].query.startsWith("active=true&email="));

    // Bulk: the owner's role is not one that can be set, so the change stops at Ada; Carla is untouched.
    const QList<NamedItem> departments = test::waitFor(container->read(teamMembersApiProvider)->departments());
    ASSERT_EQ(departments.size(), 3);
    const QString design = departments[1]->id;
    // The order matters: the member before Ada shows what was already done when the change
    // stopped, the one after her what was never tried.
    const QList<TeamMemberRow> rows{memberNamed("Dritan Hoxha"), memberNamed("Ada Lindqvist"), memberNamed("Carla Mendes")};
    try {
        test::waitFor(actions->bulkSetOrganization(rows, true, design));
        ADD_FAILURE() << "no failure";
    } catch (const BulkMemberFailure& failure) {
        EXPECT_EQ(failure.memberName(), "Ada Lindqvist");
        EXPECT_EQ(failure.text(), "Could not update Ada Lindqvist: Unknown role Owner");
    }
    const auto api = container->read(teamMembersApiProvider);
    // There is no rollback: Dritan keeps the new department although the bulk change as a whole
    // failed.
    EXPECT_EQ(test::waitFor(api->detail(rows[0]->id))->departmentId, design);
    EXPECT_NE(test::waitFor(api->detail(rows[2]->id))->departmentId, design);

    // The edit form: a new manager and job title.
    const TeamMemberDetail carla = test::waitFor(api->detail(rows[2]->id));
    test::waitFor(actions->save(carla, carla->departmentId, QString("Principal engineer"), carla->name, carla->practiceId,
                                TeamRole::teamLead, rows[1]->id));
    // Read again from the service, so the checks see what was stored and not what was sent.
    const TeamMemberDetail saved = test::waitFor(api->detail(rows[2]->id));
    EXPECT_EQ(saved->jobTitle, QString("Principal engineer"));
    EXPECT_EQ(saved->reportsToMemberId, rows[1]->id);
    EXPECT_EQ(saved->roleName, QString("Team Lead"));
}

}  // namespace
}  // namespace tallowen
