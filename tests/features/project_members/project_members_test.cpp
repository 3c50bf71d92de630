// Project members: the records, the golden requests of ProjectMembersApi, and the members controller's
// reload after a change, over a scripted service.
#include "features/project_members/application/project_members_controller.h"

#include <gtest/gtest.h>

#include "core/json/json_error.h"
#include "core/utils/errors.h"
#include "features/project_members/data/project_members_api.h"
#include "features/tasks/application/project_updates.h"
#include "tests/features/projects/projects_fixture.h"
#include "tests/features/tasks/json_cases.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Gives nullopt for a row without a usable id and lets JsonError through for a wrongly typed
// strict field, so the tests can tell a skipped row from a failed read.
std::optional<ProjectMemberRow> readRow(const char* json) {
    const JsonDocument doc = JsonDocument::parse(QByteArray(json));
    return ProjectMemberRow::fromJson(doc.root());
}

// The two ids are required, the other fields may be missing. A missing name becomes an empty
// string, while the rest stay null and are still written out as null keys, which is why the
// written form is longer than the input.
TEST(ProjectMember, StrictIdsAndNullableRest) {
    const JsonDocument doc = JsonDocument::parse(QByteArray(R"({"id": "pm-1", "team_member_id": "tm-1"})"));
    const ProjectMember bare = ProjectMember::fromJson(doc.root());
    EXPECT_EQ(bare, ProjectMember({.id = "pm-1", .teamMemberId = "tm-1"}));
    EXPECT_EQ(test::written(bare),
              R"({"id":"pm-1","team_member_id":"tm-1","name":"","user_id":null,"email":null,"avatar_url":null,)"
              R"("job_title":null})");
    EXPECT_EQ(test::roundTrip(bare), bare);
    EXPECT_NE(bare, bare.copyWith([](ProjectMemberFields& f) { f.userId = "u1"; }));
    EXPECT_EQ(bare.toString(), "ProjectMember(id: pm-1, teamMemberId: tm-1, name: , userId: null, email: null, "
                               "avatarUrl: null, jobTitle: null)");
    // One document for each way to fail: an id of the wrong type, a missing team member id, and a
    // nullable field that is present with the wrong type. Nullable does not mean lenient here.
    for (const char* bad : {R"({"id": 5, "team_member_id": "tm"})", R"({"id": "pm"})",
                            R"({"id": "pm", "team_member_id": "tm", "email": 3})"}) {
        SCOPED_TRACE(bad);
        // Parsed outside the EXPECT_THROW, so the expected error can come from fromJson alone and
        // not from malformed test input.
        const JsonDocument badDoc = JsonDocument::parse(QByteArray(bad));
        EXPECT_THROW(ProjectMember::fromJson(badDoc.root()), JsonError);
    }
}

TEST(ProjectMemberRow, LenientWhereTheTableIs) {
    // The flags react to real booleans: active 0 still counts as active, and pending "true" as
    // text is not pending. The team member id falls back to the row id, numbers are accepted as
    // text for id and name, and access_level wins over access unless it is null. Counts may be
    // text or fractions: "12" reads as 12 and 4.6 rounds to 5.
    const struct {
        const char* json;
        std::function<bool(const ProjectMemberRow&)> check;
    } table[] = {
        {R"({"id": "r"})", [](const auto& r) { return r->isActive && !r->isPending && r->access.isEmpty(); }},
        {R"({"id": "r", "active": false})", [](const auto& r) { return !r->isActive; }},
        {R"({"id": "r", "active": 0})", [](const auto& r) { return r->isActive; }},
        {R"({"id": "r", "pending_invitation": "true"})", [](const auto& r) { return !r->isPending; }},
        {R"({"id": "r", "pending_invitation": true})", [](const auto& r) { return r->isPending; }},
        {R"({"id": "r"})", [](const auto& r) { return r->teamMemberId == "r"; }},
        {R"({"id": 5, "name": 7})", [](const auto& r) { return r->id == "5" && r->name == "7"; }},
        {R"({"id": "r", "access_level": null, "access": "GUEST"})", [](const auto& r) { return r->access == "GUEST"; }},
        {R"({"id": "r", "access_level": "ADMIN", "access": "GUEST"})", [](const auto& r) { return r->access == "ADMIN"; }},
        {R"({"id": "r", "all_tasks_count": "12", "completed_tasks_count": 4.6})",
         [](const auto& r) { return r->total == 12 && r->done == 5; }},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.json);
        const std::optional<ProjectMemberRow> read = readRow(row.json);
        // The optional is dereferenced next, so a row that was skipped ends the test here.
        ASSERT_TRUE(read.has_value());
        EXPECT_TRUE(row.check(*read)) << read->toString().toStdString();
    }
    // Without an id there is no row, and a team member id does not stand in for it; the fallback
    // works in the other direction. A wrongly typed job title still throws, so the leniency has
    // limits.
    EXPECT_EQ(readRow(R"({"name": "No id"})"), std::nullopt);
    EXPECT_EQ(readRow(R"({"id": null, "team_member_id": "tm"})"), std::nullopt);
    EXPECT_THROW(readRow(R"({"id": "r", "job_title": 3})"), JsonError);
}

// The scripted service keeps its own member list, which an accepted add extends and the list route
// reports. A test can thus compare what the service holds with what the controller shows, and
// listDown separates the two by failing the reload.
class ProjectMembersTest : public test::ProjectsFixture {
protected:
    ProjectMembersTest() {
        // The handler runs for each request and reads the members at that moment, so a reload
        // after an add contains the new person. "tm-1" becomes a row with id "pm-tm-1" and name
        // "Person tm-1".
        transport->on("GET", "/api/v1/project-members/p1", [this](const HttpRequest&) {
            if (listDown) return FakeReply::fail(HttpFailure::Kind::ConnectionError);
            QByteArrayList rows;
            for (const QString& id : members) {
                rows << QByteArray(R"({"id": "pm-)") + id.toUtf8() + R"(", "team_member_id": ")" + id.toUtf8() +
                            R"(", "name": "Person )" + id.toUtf8() + R"("})";
            }
            return FakeReply::json(200, R"({"done": true, "body": [)" + rows.join(',') + "]}");
        });
        transport->on("POST", "/api/v1/project-members", [this](const HttpRequest& request) {
            const QString id = JsonDocument::parse(*request.body).root()["team_member_id"].toString();
            // The refusal arrives with HTTP status 200 and done set to false, so the client has to
            // read the envelope to notice it. The id is not stored.
            if (id == "taken") return FakeReply::json(200, R"({"done": false, "message": "Already a member"})");
            members << id;
            return FakeReply::json(200, test::kDone);
        });
        // An invitation does not extend the member list, so its effect can be seen in the reload
        // requests and not in the ids shown.
        transport->on("POST", "/api/v1/project-members/invite", FakeReply::json(200, test::kDone));
        transport->on("GET", "/api/v1/team-members/all", FakeReply::json(200, R"({"done": true, "body": []})"));
    }

    // Gives an empty list when the provider has no value. A list blanked by a failed reload would
    // therefore differ from the expected ids.
    QStringList shownIds() {
        QStringList ids;
        const auto state = scope().read(projectMemberListProvider("p1"));
        if (state.hasValue()) {
            for (const ProjectMember& m : state.value()) ids << m->teamMemberId;
        }
        return ids;
    }
    // Call this before counting anything. It lets the first load finish, then clears the counter
    // and the recorded requests, so the later numbers belong to the change under test.
    void watchList() {
        listSub = scope().listen(projectMemberListProvider("p1"), [this](const auto*, const auto& next) {
            // A reload that passed through a loading state would raise this counter; the tests
            // expect it to stay at 0.
            if (next.isLoading()) ++loadingStates;
        });
        // Without this listener the pickers' list would not be in use when a member changes. Its
        // reload is seen as a request to the team-members route.
        pickerSub = scope().listen(projectMembersProvider("p1"), [](const auto*, const auto&) {});
        settleUntil([&] { return scope().read(projectMemberListProvider("p1")).hasData(); });
        settle();
        loadingStates = 0;
        transport->clearRequests();
    }
    ProjectMembersController& controller() { return scope().notifier(projectMemberListProvider("p1")); }

    QStringList members{"tm-1"};
    bool listDown = false;
    int loadingStates = 0;
    // As members of the derived class, the subscriptions are destroyed before the base fixture's
    // members.
    Subscription listSub, pickerSub;
};

// Each call is compared with the exact method, URL and body it must send. A changed key order in a
// body fails as well, because the bodies are compared as text.
TEST_F(ProjectMembersTest, EveryOperationSendsItsGoldenRequest) {
    const auto api = scope().read(projectMembersApiProvider);
    // Routes are scripted without their query, which the page requests then add. The project id "p
    // 1" contains a space to show that it is encoded in the path.
    transport->on("GET", "/api/v1/projects/members/p%201", FakeReply::json(200, R"({"done": true, "body": {}})"));
    transport->on("DELETE", "/api/v1/project-members/pm-1", FakeReply::json(200, test::kDone));
    // The calls are stored as functions and run inside the loop, so each request goes out after
    // the record has been cleared. A null body means that the request must have none.
    const struct {
        const char* name;
        std::function<QCoro::Task<>()> call;
        QByteArray method;
        QString path;
        const char* body;
    } table[] = {
        {"page",
         [=]() -> QCoro::Task<> {
             // Built apart: GCC 12 mishandles a braced initializer inside a co_await expression.
             const ProjectMemberPageQuery query({.projectId = "p 1", .search = "  ann lee "});
             co_await api->page(query);
         },
         "GET", "/api/v1/projects/members/p%201?index=1&size=20&field=name&order=ascend&search=ann%20lee", nullptr},
        {"page, empty search, descending",
         [=]() -> QCoro::Task<> {
             // Everything differs from the first case's defaults: page 3 goes out as index=3 and
             // the order as descend. An empty search is still sent, as a bare "search=".
             const ProjectMemberPageQuery query(
                 {.field = "email", .isAscending = false, .page = 3, .projectId = "p 1", .size = 50});
             co_await api->page(query);
         },
         "GET", "/api/v1/projects/members/p%201?index=3&size=50&field=email&order=descend&search=", nullptr},
        {"list", [=]() -> QCoro::Task<> { co_await api->list("p1"); }, "GET", "/api/v1/project-members/p1", nullptr},
        {"add", [=] { return api->add("p1", "tm-2"); }, "POST", "/api/v1/project-members?current_project_id=p1",
         R"({"project_id":"p1","team_member_id":"tm-2"})"},
        {"remove", [=] { return api->remove("p1", "pm-1"); }, "DELETE",
         "/api/v1/project-members/pm-1?current_project_id=p1", nullptr},
        {"invite", [=] { return api->invite("p1", " ann@x.test "); }, "POST", "/api/v1/project-members/invite",
         R"({"project_id":"p1","email":"ann@x.test"})"},
        {"invite a guest", [=] { return api->inviteGuest("p1", " eve@x.test "); }, "POST",
         "/api/v1/project-members/invite",
         R"({"project_id":"p1","email":"eve@x.test","role_name":"Member","is_admin":false,"access_level":"GUEST"})"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        transport->clearRequests();
        EXPECT_NO_THROW(test::waitFor(row.call()));
        // Guards last(), which needs at least one recorded request.
        ASSERT_FALSE(transport->requests().isEmpty());
        const HttpRequest& sent = transport->requests().last();
        EXPECT_EQ(sent.method, row.method);
        // Fully encoded output keeps %20 visible; a decoded form could hide a wrongly escaped path
        // or search.
        EXPECT_EQ(sent.url.toString(QUrl::FullyEncoded), "https://service.test" + row.path);
        EXPECT_EQ(sent.body.value_or("(none)").toStdString(), row.body ? row.body : "(none)");
    }
}

// Of the three entries one has an id, one has none and one is a bare number, so a single row
// remains. The total is the service's own figure, sent as text, and stays 31 whatever number of
// rows was kept.
TEST_F(ProjectMembersTest, PagesReadTheirRowsAndTotal) {
    const auto api = scope().read(projectMembersApiProvider);
    transport->on("GET", "/api/v1/projects/members/p1",
                  FakeReply::json(200, R"({"done": true, "body": {"data": [{"id": "a", "name": "Ann"}, {"name": "x"},
                      7], "total": "31"}})"));
    const ProjectMemberPage page = test::waitFor(api->page(ProjectMemberPageQuery({.projectId = "p1"})));
    ASSERT_EQ(page->rows.size(), 1);
    EXPECT_EQ(page->rows[0]->name, "Ann");
    EXPECT_EQ(page->total, 31);
    // A body that is a list where an object is expected gives an empty page and no error.
    transport->on("GET", "/api/v1/projects/members/p2", FakeReply::json(200, R"({"done": true, "body": []})"));
    EXPECT_EQ(test::waitFor(api->page(ProjectMemberPageQuery({.projectId = "p2"}))), ProjectMemberPage());
    // Equal queries share one page value.
    EXPECT_EQ(projectMembersPageProvider(ProjectMemberPageQuery({.projectId = "p1"})),
              projectMembersPageProvider(ProjectMemberPageQuery({.projectId = "p1"})));
}

// The new member must be visible as soon as the awaited add returns, which means the controller
// waits for its reload. The pickers' reload is counted after a settle.
TEST_F(ProjectMembersTest, AChangeReloadsWithoutBlankingAndRefreshesThePickers) {
    watchList();
    EXPECT_EQ(shownIds(), QStringList({"tm-1"}));
    test::waitFor(controller().add("tm-2"));
    EXPECT_EQ(shownIds(), QStringList({"tm-1", "tm-2"}));
    settle();
    // No loading state was seen, so the old list stayed on screen until the new one replaced it.
    EXPECT_EQ(loadingStates, 0);
    EXPECT_EQ(transport->count("GET", "/api/v1/project-members/p1"), 1);
    EXPECT_EQ(transport->count("GET", "/api/v1/team-members/all"), 1);  // the pickers' list loads again

    // Cleared so that the invitation's own reloads count from 0 again.
    transport->clearRequests();
    test::waitFor(controller().invite(" ann@x.test "));
    settle();
    EXPECT_EQ(transport->count("GET", "/api/v1/project-members/p1"), 1);
    EXPECT_EQ(transport->count("GET", "/api/v1/team-members/all"), 1);
}

// Two different failures: a change the service refuses must throw and leave the list alone, while
// a change that succeeded but could not be reloaded must not throw.
TEST_F(ProjectMembersTest, FailuresLeaveTheListAsItWas) {
    watchList();
    EXPECT_THROW(test::waitFor(controller().add("taken")), RequestException);
    EXPECT_EQ(shownIds(), QStringList({"tm-1"}));
    // A refused change does not ask for the list again.
    EXPECT_EQ(transport->count("GET", "/api/v1/project-members/p1"), 0);

    // The change is made but its reload fails: the change is done (adding again would add twice) and the
    // old list stays until a refresh brings the new one.
    listDown = true;
    // The service has stored tm-3 by now, and only the GET that follows fails with a connection
    // error.
    EXPECT_NO_THROW(test::waitFor(controller().add("tm-3")));
    EXPECT_EQ(shownIds(), QStringList({"tm-1"}));
    // The requests are not cleared between the two adds, so this 0 covers both: neither led to a
    // reload of the pickers' list by this point.
    EXPECT_EQ(transport->count("GET", "/api/v1/team-members/all"), 0);
}

}  // namespace
}  // namespace tallowen
