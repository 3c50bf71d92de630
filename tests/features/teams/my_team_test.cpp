// The member page's query and values, and MyTeamActions: what each change sends, what it reloads, and how
// a change over several members stops at the first failure.
#include <gtest/gtest.h>

#include "core/utils/errors.h"
#include "features/teams/application/my_team.h"
#include "features/teams/data/team_members_api.h"
#include "tests/features/teams/teams_fixture.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Drives the member page's providers and MyTeamActions against scripted replies and judges them by
// the requests recorded. The fixture's constructor scripts the replies; watchPage() then loads the
// page and one detail and empties the log, so what follows is counted from zero. writes() shows
// the changes in the order sent, and the GET counts show the reloads. A save goes through name,
// member data and manager and reloads only when all its steps succeed, while a failed bulk change
// or activity toggle still reloads the page.
const QByteArray kDone = R"({"done": true, "body": {}})";

// The list holds m1 to m3, while m4 has only a detail, for the cases with a role that TeamRole
// does not know.
class MyTeamTest : public test::TeamsFixture {
protected:
    MyTeamTest() {
        transport->on("GET", "/api/v1/team-members", FakeReply::json(200, R"({"done": true, "body": {
            "data": [{"id": "m1", "name": "Ada", "role_name": "Team Lead"}, {"id": "m2", "name": "Ben"},
                     {"id": "m3", "name": "Carla", "role_name": "Team Lead"}], "total": 3}})"));
        for (const char* id : {"m1", "m2", "m3", "m4"}) {
            // The reply is made when the request comes, so a test can change failingDetail between
            // calls. The captured id points to a string literal, which outlives the handler.
            transport->on("GET", QStringLiteral("/api/v1/team-members/") + id, [this, id](const HttpRequest&) {
                if (failingDetail == id) return FakeReply::json(500, R"({"done": false, "message": "down"})");
                return FakeReply::json(200, QByteArray(R"({"done": true, "body": {"id": ")") + id +
                                                R"(", "name": "N", "email": "", "job_title": "Dev", "role_name": ")" +
                                                roleOf(id) + R"(", "department_id": "d0", "practice_id": "p0"}})");
            });
            transport->on("PUT", QStringLiteral("/api/v1/team-members/") + id, FakeReply::json(200, kDone));
            transport->on("PUT", QStringLiteral("/api/v1/team-members/") + id + "/name", FakeReply::json(200, kDone));
        }
        for (const char* path : {"/api/v1/team-management/assign-manager",
                                 "/api/v1/team-management/remove-manager-assignment"}) {
            transport->on("POST", path, FakeReply::json(200, kDone));
        }
        actions = container->read(myTeamActionsProvider);
    }

    QByteArray roleOf(const char* id) const { return QByteArray(id) == "m4" ? "Owner" : "Member"; }

    // Watches the page and the detail of m1 so that invalidations show as new requests.
    void watchPage() {
        // The callbacks do nothing; what counts is that the subscriptions are held, so that the
        // page and the detail stay in use.
        pageSub = container->listen(myTeamPageProvider, [](const auto*, const auto&) {});
        detailSub = container->listen(memberDetailProvider("m1"), [](const auto*, const auto&) {});
        // Both first loads must be complete before the log is cleared, or a late one would be
        // counted as a reload.
        settleUntil([&] { return container->read(myTeamPageProvider).hasData() &&
                                 container->read(memberDetailProvider("m1")).hasData(); });
        transport->clearRequests();
    }
    int pageLoads() const { return transport->count("GET", "/api/v1/team-members"); }
    // Gives one "METHOD path body" line for each change, in sending order, without the token
    // request. Toggling a member's activity is a GET, so it does not appear here and has to be
    // counted by its path.
    QStringList writes() const {
        QStringList out;
        for (const HttpRequest& r : transport->requests()) {
            if (r.method != "GET" && r.pathOnly() != "/csrf-token") {
                out << QString::fromLatin1(r.method) + ' ' + r.pathOnly() + ' ' + QString::fromUtf8(r.body.value_or(""));
            }
        }
        return out;
    }

    // While it is empty it matches no id, and each detail loads normally.
    QString failingDetail;
    std::shared_ptr<MyTeamActions> actions;
    // Being members of the derived class, these are destroyed before the base fixture's container.
    Subscription pageSub, detailSub;
};

// A new search or page size goes back to page 1, since the old page number belongs to another
// division of the results; setPage keeps the other two values. So page 3 becomes 1 on the search
// "ada", and page 2 becomes 1 on size 50.
TEST_F(MyTeamTest, QueryChangesKeepOrResetThePage) {
    auto& query = container->notifier(myTeamQueryProvider);
    EXPECT_EQ(container->read(myTeamQueryProvider), MyTeamQuery({.page = 1, .search = "", .size = 10}));
    EXPECT_EQ(query.setPage(3), MyTeamQuery({.page = 3, .search = "", .size = 10}));
    EXPECT_EQ(query.setSearch("ada"), MyTeamQuery({.page = 1, .search = "ada", .size = 10}));
    query.setPage(2);
    EXPECT_EQ(query.setSize(50), MyTeamQuery({.page = 1, .search = "ada", .size = 50}));
    EXPECT_EQ(query.setPage(4), MyTeamQuery({.page = 4, .search = "ada", .size = 50}));
}

TEST_F(MyTeamTest, PageFollowsTheQueryAndLeadsAreFiltered) {
    watchPage();
    container->notifier(myTeamQueryProvider).setSearch("  be ");
    settleUntil([&] { return pageLoads() == 1; });
    // The whole query is compared: the page goes out as index, and "  be " loses its spaces.
    EXPECT_EQ(transport->requestsTo("GET", "/api/v1/team-members")[0].url.query(), "index=1&size=10&field=name&order=ascend&search=be");

    auto leadsSub = container->listen(teamLeadsProvider, [](const auto*, const auto&) {});
    settleUntil([&] { return container->read(teamLeadsProvider).hasData(); });
    // The scripted list is the same whatever the query asks, so the leads must be picked after
    // loading: Ada and Carla stay, Ben has no role and drops out.
    const QList<TeamMemberRow> leads = container->read(teamLeadsProvider).value();
    ASSERT_EQ(leads.size(), 2);
    EXPECT_EQ(leads[0]->id, "m1");
    EXPECT_EQ(leads[1]->id, "m3");
}

TEST_F(MyTeamTest, SaveSendsOnlyWhatChanged) {
    const TeamMemberDetail detail({.id = "m1", .name = "Ada", .email = "ada@x.test", .jobTitle = "Dev",
                                   .roleName = "Member", .departmentId = "d0", .practiceId = "p0",
                                   .reportsToMemberId = "m3"});
    // Each call compares with the same unchanged detail, not with the result of the call before,
    // and the cleared log leaves just its own requests in writes().
    const auto save = [&](std::optional<QString> department, std::optional<QString> jobTitle, QString name,
                          std::optional<QString> practice, std::optional<TeamRole> role,
                          std::optional<QString> manager) {
        transport->clearRequests();
        test::waitFor(actions->save(detail, department, jobTitle, name, practice, role, manager));
        return writes();
    };
    watchPage();

    // Nothing changed (a blank name keeps the old one): nothing sent, member and page still reloaded.
    EXPECT_EQ(save("d0", "Dev", "  ", "p0", TeamRole::member, "m3"), QStringList());
    settleUntil([&] { return pageLoads() == 1 && transport->count("GET", "/api/v1/team-members/m1") == 1; });

    // The role goes out only when it changed.
    EXPECT_EQ(save("d1", "Dev", "Ada", "p0", TeamRole::member, "m3"),
              QStringList{R"(PUT /api/v1/team-members/m1 {"emails":["ada@x.test"],"job_title":"Dev","department_id":"d1"})"});
    // An emptied department is sent as null, while an unchanged one is left out of the body, as in
    // the rename case below.
    EXPECT_EQ(save(std::nullopt, "Dev", "Ada", "p0", TeamRole::member, "m3"),
              QStringList{R"(PUT /api/v1/team-members/m1 {"emails":["ada@x.test"],"job_title":"Dev","department_id":null})"});
    // Without a role (one that is none of ours) the role stays as it is.
    EXPECT_EQ(save("d1", "Boss", "Ada", "p0", std::nullopt, "m3"),
              QStringList{R"(PUT /api/v1/team-members/m1 {"emails":["ada@x.test"],"job_title":"Boss","department_id":"d1"})"});
    // Three steps in a fixed order: the trimmed name, then the member data, then the manager. The
    // blank job title becomes null, and no manager, where the detail has m3, means removing the
    // assignment.
    EXPECT_EQ(save("d0", " ", " Ada L. ", "p0", TeamRole::admin, std::nullopt),
              (QStringList{R"(PUT /api/v1/team-members/m1/name {"name":"Ada L."})",
                           R"(PUT /api/v1/team-members/m1 {"emails":["ada@x.test"],"job_title":null,"role_name":"Admin","is_admin":true})",
                           R"(POST /api/v1/team-management/remove-manager-assignment {"teamMemberId":"m1"})"}));
    // Only the manager differs, so the member data is not sent at all.
    EXPECT_EQ(save("d0", "Dev", "Ada", "p0", TeamRole::member, "m2"),
              QStringList{R"(POST /api/v1/team-management/assign-manager {"teamMemberId":"m1","managerId":"m2"})"});
}

TEST_F(MyTeamTest, SaveReadsTheRoleInAnyLetterCase) {
    const TeamMemberDetail admin({.id = "m1", .name = "Ada", .email = "ada@x.test", .jobTitle = "Dev",
                                  .roleName = "admin", .departmentId = "d0"});
    watchPage();
    // A rename of a lower-case administrator sends the name only: no demotion.
    test::waitFor(actions->save(admin, "d0", "Dev", "Ada B", std::nullopt, TeamRole::admin, std::nullopt));
    EXPECT_EQ(writes(), QStringList{R"(PUT /api/v1/team-members/m1/name {"name":"Ada B"})"});
    transport->clearRequests();
    // A real change from administrator to member must send both the new role name and is_admin
    // false.
    test::waitFor(actions->save(admin, "d0", "Dev", "Ada", std::nullopt, TeamRole::member, std::nullopt));
    EXPECT_EQ(writes(), QStringList{R"(PUT /api/v1/team-members/m1 {"emails":["ada@x.test"],"job_title":"Dev","role_name":"Member","is_admin":false})"});
    // The match ignores letter case but not the name itself: an unknown role or none gives no
    // value, which save() takes as leaving the role alone.
    EXPECT_EQ(teamRoleMatching(QString("TEAM LEAD")), TeamRole::teamLead);
    EXPECT_EQ(teamRoleMatching(QString("Owner")), std::nullopt);
    EXPECT_EQ(teamRoleMatching(std::nullopt), std::nullopt);
}

TEST_F(MyTeamTest, FailedSaveStopsAtItsStepAndReloadsNothing) {
    watchPage();
    // Replaces the constructor's reply for this path. The HTTP status is 200, so the failure must
    // be read from "done" in the body.
    transport->on("PUT", "/api/v1/team-members/m1", FakeReply::json(200, R"({"done": false, "message": "No"})"));
    const TeamMemberDetail detail({.id = "m1", .name = "Ada", .email = "ada@x.test", .roleName = "Member"});
    // Asks for three changes: the name goes through, the department fails, and the manager is
    // never reached.
    EXPECT_THROW(test::waitFor(actions->save(detail, "d1", std::nullopt, "Ada B", std::nullopt, TeamRole::member, "m3")),
                 RequestException);
    // Gives a wrongly started request or reload time to show up before the zero counts are
    // checked.
    settle();
    EXPECT_EQ(transport->count("PUT", "/api/v1/team-members/m1/name"), 1);  // the rename stays applied
    EXPECT_EQ(transport->count("POST", "/api/v1/team-management/assign-manager"), 0);
    EXPECT_EQ(pageLoads(), 0);
    EXPECT_EQ(transport->count("GET", "/api/v1/team-members/m1"), 0);
}

TEST_F(MyTeamTest, BulkChangeStopsAtTheFailingMemberAndReloadsThePage) {
    watchPage();
    // Ben's name is empty, so the failure has to name him by his e-mail address.
    const QList<TeamMemberRow> rows{TeamMemberRow({.id = "m1", .name = "Ada", .email = "ada@x.test"}),
                                    TeamMemberRow({.id = "m2", .name = "", .email = "ben@x.test"}),
                                    TeamMemberRow({.id = "m3", .name = "Carla", .email = "carla@x.test"})};
    failingDetail = "m2";
    try {
        // The flag picks the field to set: true the department, false the practice. The other one
        // is carried over from the member's detail, so p0 goes out again next to d9.
        test::waitFor(actions->bulkSetOrganization(rows, true, QString("d9")));
        ADD_FAILURE() << "no failure";
    } catch (const BulkMemberFailure& failure) {
        EXPECT_EQ(failure.memberName(), "ben@x.test");
        EXPECT_EQ(failure.text(), "Could not update ben@x.test: ServerException(down)");
        EXPECT_EQ(failure.error()->kind(), AppException::Kind::Server);
    }
    // The first changed (the detail's empty e-mail replaced by the row's), the third untouched.
    EXPECT_EQ(writes(), QStringList{R"(PUT /api/v1/team-members/m1 {"emails":["ada@x.test"],"job_title":"Dev","role_name":"Member","is_admin":false,"department_id":"d9","practice_id":"p0"})"});
    // The run ends at m2, so not even the detail of m3 is read.
    EXPECT_EQ(transport->count("GET", "/api/v1/team-members/m3"), 0);
    settleUntil([&] { return pageLoads() == 1; });

    // Practices; a role that is not one of ours cannot be changed in bulk.
    failingDetail.clear();
    transport->clearRequests();
    // The order matters: m3 is changed first, Dora's role Owner stops the run, and m1 after her
    // must stay untouched.
    const QList<TeamMemberRow> owner{rows[2], TeamMemberRow({.id = "m4", .name = "Dora"}), rows[0]};
    try {
        test::waitFor(actions->bulkSetOrganization(owner, false, std::nullopt));
        ADD_FAILURE() << "no failure";
    } catch (const BulkMemberFailure& failure) {
        EXPECT_EQ(failure.text(), "Could not update Dora: Unknown role Owner");
    }
    // One line only: m3 loses its practice, sent as null, and keeps d0. Nothing is sent for Dora,
    // because her role is checked before the write.
    EXPECT_EQ(writes(), QStringList{R"(PUT /api/v1/team-members/m3 {"emails":["carla@x.test"],"job_title":"Dev","role_name":"Member","is_admin":false,"department_id":"d0","practice_id":null})"});
    settleUntil([&] { return pageLoads() == 1; });
}

TEST_F(MyTeamTest, RowActionsReloadThePage) {
    watchPage();
    const TeamMemberRow lead({.id = "m1", .name = "Ada", .email = "ada@x.test", .roleName = "Team Lead"});
    const TeamMemberRow owner({.id = "m4", .name = "Dora", .email = "dora@x.test", .roleName = "Owner"});
    const TeamMemberRow admin({.id = "m2", .name = "Ben", .email = "ben@x.test", .roleName = "admin"});
    transport->on("PUT", "/api/v1/team-members/m4", FakeReply::json(200, kDone));
    test::waitFor(actions->setJobTitle(lead, QString("Architect")));
    // A role that is not exactly one of ours is not sent, so the member keeps it.
    test::waitFor(actions->setJobTitle(owner, std::nullopt));
    // "admin" is not spelled exactly "Admin", so the role is left out here, whereas save()
    // compares roles without regard to case.
    test::waitFor(actions->setJobTitle(admin, QString("Ops")));
    EXPECT_EQ(writes(), (QStringList{
        R"(PUT /api/v1/team-members/m1 {"emails":["ada@x.test"],"job_title":"Architect","role_name":"Team Lead","is_admin":false})",
        R"(PUT /api/v1/team-members/m4 {"emails":["dora@x.test"],"job_title":null})",
        R"(PUT /api/v1/team-members/m2 {"emails":["ben@x.test"],"job_title":"Ops"})"}));
    // Three changes were made and their reloads may overlap, so the number is left open.
    settleUntil([&] { return pageLoads() >= 1; });
    // Lets the remaining reloads finish, so that none of them falls into the counts after the next
    // clearRequests().
    settle();

    transport->on("GET", "/api/v1/team-members/deactivate/m1", FakeReply::json(200, R"({"done": false, "message": "No"})"));
    transport->clearRequests();
    EXPECT_THROW(test::waitFor(actions->toggleActive(lead)), RequestException);
    // The service may have flipped the state anyway: the page loads again, the request is not repeated.
    settleUntil([&] { return pageLoads() == 1; });
    // The call flips a state, so a repeat would undo a flip that had already happened; one request
    // is the limit even after a failure.
    EXPECT_EQ(transport->count("GET", "/api/v1/team-members/deactivate/m1"), 1);
    transport->clearRequests();
    transport->on("GET", "/api/v1/team-members/deactivate/m1", FakeReply::json(200, kDone));
    test::waitFor(actions->toggleActive(lead));
    settleUntil([&] { return pageLoads() == 1; });
}

}  // namespace
}  // namespace tallowen
