// The planning API classes through the main HTTP client over a scripted transport: the requests they
// send (method, path with query, body bytes), the replies they read, and how their failures come out.
#include <gtest/gtest.h>

#include <functional>

#include "core/json/json_error.h"
#include "core/network/network_providers.h"
#include "core/storage/response_cache.h"
#include "core/utils/errors.h"
#include "features/imports/data/imports_api.h"
#include "features/files/data/team_files_api.h"
#include "features/github/data/github_api.h"
#include "features/planner/data/planner_api.h"
#include "features/projects/data/project_delivery_api.h"
#include "features/projects/data/project_epics_api.h"
#include "features/projects/data/software_issues_api.h"
#include "features/projects/data/software_reports.h"
#include "features/recurring/data/recurring_tasks_api.h"
#include "features/releases/data/releases_api.h"
#include "features/roadmap/data/roadmap_api.h"
#include "features/sprints/data/sprints_api.h"
#include "tests/features/projects/projects_fixture.h"
#include "tests/support/fake_blob_storage.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Rows of the request tables hold calls without a result, so this adapts those that return one.
// The task comes by value: the coroutine then owns it until the await is over.
template <class T>
QCoro::Task<> dropResult(QCoro::Task<T> task) {
    co_await std::move(task);
}

// One row of a request table: a call and the request it must end in. The call is stored and not
// yet made, because expectSent has to script the reply first.
struct Sent {
    const char* name;
    std::function<QCoro::Task<>()> call;
    QByteArray method;
    QString path;      // with the query
    const char* body;  // nullptr: no body
};

// Requests go through the app's HTTP client to a scripted transport, which answers by method and
// path and records what was sent. The tests script a reply, wait for one API call, then look at
// its result or at the recorded request.
class PlanningApiTest : public test::ProjectsFixture {
protected:
    // For each row it scripts the reply, forgets earlier requests, makes the call and compares the
    // last request, so a call that sends several is judged by its final one.
    void expectSent(const QList<Sent>& table, const QByteArray& reply = test::kDone) {
        for (const Sent& row : table) {
            SCOPED_TRACE(row.name);
            // Replies are scripted by path alone, so the query is cut off here:
            // /api/v1/task-phases?id=p1 is scripted as /api/v1/task-phases. The full path is
            // compared below.
            transport->on(row.method, row.path.section(u'?', 0, 0), FakeReply::json(200, reply));
            transport->clearRequests();
            EXPECT_NO_THROW(test::waitFor(row.call()));
            ASSERT_FALSE(transport->requests().isEmpty());
            const HttpRequest& sent = transport->requests().last();
            EXPECT_EQ(sent.method, row.method);
            EXPECT_EQ(sent.url.toString(QUrl::FullyEncoded), QStringLiteral("https://service.test") + row.path);
            // The marker keeps a request without a body apart from one with an empty body. Bodies
            // are compared as bytes, so the order of JSON keys counts.
            EXPECT_EQ(sent.body.value_or("(none)").toStdString(), std::string(row.body ? row.body : "(none)"));
        }
    }
    // Scripting the same method and path again takes the place of the earlier reply; the tests use
    // this to go through several answers.
    void reply(const QByteArray& method, const QString& path, const QByteArray& body, int status = 200,
               HttpHeaders headers = {}) {
        transport->on(method, path, FakeReply::json(status, body, std::move(headers)));
    }
    template <class P>
    auto api(const P& provider) {
        return scope().read(provider);
    }
};

TEST_F(PlanningApiTest, WritesSendTheirBodies) {
    const auto sprints = api(sprintsApiProvider);
    const auto issues = api(softwareIssuesApiProvider);
    const auto epics = api(projectEpicsApiProvider);
    const auto roadmap = api(roadmapApiProvider);
    const auto planner = api(plannerApiProvider);
    const auto confidence = api(deliveryConfidenceApiProvider);
    const auto reports = api(softwareReportsApiProvider);
    const auto imports = api(importsApiProvider);
    // Phase and parent are both set, so the type has to decide: a subtask sends its parent and a
    // null phase, a story its phase and a null parent. The name is trimmed, and a description of
    // spaces becomes null.
    NewIssue subtask{.name = QStringLiteral(" Sub "), .description = QStringLiteral("  "), .issueType = QStringLiteral("subtask"),
                     .assigneeId = std::nullopt, .epicId = std::nullopt, .storyPoints = 2.5,
                     .phaseId = QStringLiteral("ph"), .statusId = std::nullopt, .parentTaskId = QStringLiteral("t1")};
    NewIssue story = subtask;
    story.issueType = QStringLiteral("story");
    PlannerSettings week;
    // The days are out of order here, yet 5, 1, 3 goes out as monday, wednesday, friday: the names
    // follow the week and not the input.
    week.workingDays = {5, 1, 3};
    week.hoursPerDay = 7.5;
    const CustomReportDefinition definition{.filter = CustomReportFilter::bugs, .group = CustomReportGroup::status,
                                            .metric = CustomReportMetric::points, .source = CustomReportSource::items};
    // The lambdas copy the API objects and drafts they use. Some rules are easy to miss: a sprint
    // completed without a target names the backlog, and phases a, b, c get sort indexes 3, 2, 1,
    // so the first has the highest. A phase without a colour leaves the key out, while a sprint
    // sends null for what is not set.
    expectSent({
        {"sprint complete to the backlog", [=] { return dropResult(sprints->complete("p1", "s1", std::nullopt)); }, "POST",
         "/api/v1/task-phases/s1/complete?id=p1", R"({"destination_phase_id":"backlog"})"},
        {"sprint complete to a sprint", [=] { return dropResult(sprints->complete("p1", "s1", QStringLiteral("s2"))); },
         "POST", "/api/v1/task-phases/s1/complete?id=p1", R"({"destination_phase_id":"s2"})"},
        {"sprint rename", [=] { return sprints->update("p1", "s1", std::nullopt, std::nullopt, "S", std::nullopt); },
         "PUT", "/api/v1/task-phases/s1?id=p1", R"({"name":"S","start_date":null,"end_date":null,"sprint_goal":null})"},
        {"sprint create", [=] { return sprints->create("p1", "S"); }, "POST", "/api/v1/task-phases?id=p1",
         R"({"name":"S","start_date":null,"end_date":null,"sprint_goal":null})"},
        {"sprint start", [=] { return sprints->start("p1", "s1"); }, "POST", "/api/v1/task-phases/s1/start?id=p1", nullptr},
        {"sub-task issue", [=] { return dropResult(issues->create("p1", subtask)); }, "POST", "/api/v1/software-issues",
         R"({"project_id":"p1","name":"Sub","description":null,"issue_type":"subtask","assignee_id":null,"epic_id":null,)"
         R"("story_points":2.5,"phase_id":null,"status_id":null,"parent_task_id":"t1"})"},
        {"story issue", [=] { return dropResult(issues->create("p1", story)); }, "POST", "/api/v1/software-issues",
         R"({"project_id":"p1","name":"Sub","description":null,"issue_type":"story","assignee_id":null,"epic_id":null,)"
         R"("story_points":2.5,"phase_id":"ph","status_id":null,"parent_task_id":null})"},
        {"epic create", [=] {
             // A new epic does not start archived: the draft says true and the body false. Its
             // name and blank description are treated as for an issue.
             return epics->create("p1", EpicDraft{.name = QStringLiteral(" Billing "), .description = QStringLiteral("   "),
                                                  .colorCode = QStringLiteral("#1677ff"), .ownerId = std::nullopt, .isArchived = true});
         }, "POST", "/api/v1/project-epics",
         R"({"project_id":"p1","name":"Billing","description":null,"color_code":"#1677ff","owner_id":null,"is_archived":false})"},
        {"phase with colour", [=] { return roadmap->updatePhase("p1", "ph", "A", QStringLiteral("#fff")); }, "PUT",
         "/api/v1/roadmap/update-phase", R"({"phase_id":"ph","project_id":"p1","name":"A","color_code":"#fff"})"},
        {"phase without colour", [=] { return roadmap->updatePhase("p1", "ph", "A", std::nullopt); }, "PUT",
         "/api/v1/roadmap/update-phase", R"({"phase_id":"ph","project_id":"p1","name":"A"})"},
        {"phase order", [=] { return roadmap->reorderPhases("p1", {"a", "b", "c"}); }, "POST", "/api/v1/roadmap/reorder-phases",
         R"({"project_id":"p1","phase_orders":[{"phase_id":"a","sort_index":3},{"phase_id":"b","sort_index":2},)"
         R"({"phase_id":"c","sort_index":1}]})"},
        {"planner week", [=] { return planner->saveSettings(week); }, "PUT", "/api/v1/schedule-gannt-v2/settings",
         R"({"workingDays":["monday","wednesday","friday"],"workingHours":7.5})"},
        {"no level", [=] { return confidence->update("p1", DeliveryConfidence{}); }, "PATCH",
         "/api/v1/projects/delivery-confidence/p1", R"({"status":null,"note":null})"},
        {"custom report", [=] {
             return dropResult(reports->createCustomReport("p1", definition, "R", CustomReportVisibility::privateReport,
                                                           CustomReportVisual::donut));
         }, "POST", "/api/v1/software-reports/custom",
         R"({"source":"items","metric":"points","group_by":"status","filter":"bugs","name":"R","visualization":"donut",)"
         R"("visibility":"private","project_id":"p1"})"},
        {"import source", [=] {
             // Only the set parts of the source are sent. The four empty ones are left out and
             // don't go as null.
             return imports->setSource("j1", ImportSourceRef{.workspaceId = std::nullopt, .projectId = std::nullopt,
                                                             .projectKey = std::nullopt, .projectName = std::nullopt,
                                                             .boardId = QStringLiteral("b1"), .boardName = QStringLiteral("B")});
         }, "POST", "/api/v1/imports/j1/source", R"({"boardId":"b1","boardName":"B"})"},
        {"import fields", [=] {
             // The row is required, so it goes out with include true although its own flag is
             // false.
             return imports->saveFields("j1", {ImportFieldMapping{.source = "S", .target = "key", .isRequired = true, .include = false}});
         }, "POST", "/api/v1/imports/j1/fields",
         R"({"fields":[{"source_field":"S","target_field":"key","required":true,"include":true}]})"},
        {"csv ingest", [=] {
             // A person with no target goes out as unresolved and with include false, and the
             // missing email and target are sent as null.
             return imports->ingest("j1", "a,b", {CsvColumnMapping{"A", "key"}}, {}, {CsvPerson{"Bo", std::nullopt, true}});
         }, "POST", "/api/v1/imports/j1/ingest",
         R"({"csvText":"a,b","sourceReference":{"provider":"csv"},"fields":[{"source_field":"A","target_field":"key",)"
         R"("include":true}],"users":[{"source_user_id":"Bo","source_email":null,"target_user_id":null,)"
         R"("resolution":"unresolved","include":false}]})"},
    },
               R"({"done": true, "body": {"id": "x1"}})");
}

TEST_F(PlanningApiTest, ReadsSendTheirQueries) {
    const auto reports = api(softwareReportsApiProvider);
    const auto recurring = api(recurringTasksApiProvider);
    const auto planner = api(plannerApiProvider);
    const auto roadmap = api(roadmapApiProvider);
    // Empty project and member lists add no parameters, so only the two dates appear in the query.
    const PlannerQuery week{.firstDay = "2025-03-03", .lastDay = "2025-03-09", .projectIds = {}, .memberIds = {}};
    // An absent sprint id leaves the parameter out. The recurring query is built from its
    // defaults: page 1, 20 entries, ascending.
    expectSent(
        {
            {"sprint report, picked by the service", [=] { return dropResult(reports->sprint("p1", std::nullopt)); }, "GET",
             "/api/v1/software-reports/sprint?project_id=p1", nullptr},
            {"sprint report, an empty id", [=] { return dropResult(reports->sprint("p1", QString(""))); }, "GET",
             "/api/v1/software-reports/sprint?project_id=p1&sprint_id=", nullptr},
            {"recurring, first page", [=] { return dropResult(recurring->page(RecurringQuery())); }, "GET",
             "/api/v1/task-recurring?index=1&size=20&order=asc", nullptr},
            {"planner tasks", [=] { return dropResult(planner->tasks(week)); }, "GET",
             "/api/v1/schedule-gannt-v2/tasks?startDate=2025-03-03&endDate=2025-03-09", nullptr},
            {"roadmap by priority", [=] { return dropResult(roadmap->tasks("p1", RoadmapGroup::priority)); }, "GET",
             "/api/v1/roadmap/roadmap-tasks?project_id=p1&group_by=priority", nullptr},
        },
        R"({"done": true, "body": []})");
}

TEST_F(PlanningApiTest, DeletingACustomReportFailsWhenTheServiceRefuses) {
    const auto reports = api(softwareReportsApiProvider);
    // The status is 200 here, so only the done flag tells of the refusal. The call has to read it
    // and pass on the message.
    reply("DELETE", "/api/v1/software-reports/custom/r1", R"({"done": false, "message": "Not yours"})");
    try {
        test::waitFor(reports->deleteCustomReport("p1", "r1"));
        // Without this line a call that returned normally would skip the catch and pass.
        ADD_FAILURE() << "a refusal counted as success";
    } catch (const RequestException& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Not yours"));
    }
    reply("DELETE", "/api/v1/software-reports/custom/r1", test::kDone);
    EXPECT_NO_THROW(test::waitFor(reports->deleteCustomReport("p1", "r1")));
}

TEST_F(PlanningApiTest, IssueKeysAndSprintCompletions) {
    const auto issues = api(softwareIssuesApiProvider);
    // One pair has to spell out its type, because braces alone give the loop nothing to deduce
    // from. The last two replies are successes without a usable key: the call returns no value and
    // does not throw.
    for (const auto& [body, key] : {std::pair<QByteArray, std::optional<QString>>{R"({"done": true, "body": {"task_key": "TLW-9"}})", QStringLiteral("TLW-9")},
                                    {R"({"done": true, "body": {"task_key": ""}})", std::nullopt},
                                    {R"({"done": true, "body": {}})", std::nullopt}}) {
        reply("POST", "/api/v1/software-issues", body);
        EXPECT_EQ(test::waitFor(issues->create("p1", NewIssue{.name = "x"})), key);
    }
}

TEST_F(PlanningApiTest, EntriesWithoutAnIdAreLeftOutAndCreatesMustNameWhatTheyMade) {
    // Lists drop an entry without an id and keep the rest: of these four, only 1 and e3 stay. A
    // create is stricter, as the import and release calls further down show: it throws when the
    // reply does not identify the new thing.
    reply("GET", "/api/v1/project-epics", R"({"done": true, "body": [{"id": 1}, {"name": "no id"}, {"id": null}, {"id": "e3"}]})");
    const QList<ProjectEpic> epics = test::waitFor(api(projectEpicsApiProvider)->list("p1"));
    ASSERT_EQ(epics.size(), 2);
    EXPECT_EQ(epics[1].id, QStringLiteral("e3"));
    // A member may be known by either of two ids. The first entry has both null and is dropped,
    // the second has only id 4 and stays.
    reply("GET", "/api/v1/schedule-gannt-v2/members", R"({"done": true, "body": [{"team_member_id": null, "id": null}, {"id": 4}]})");
    EXPECT_EQ(test::waitFor(api(plannerApiProvider)->members()).size(), 1);

    const auto imports = api(importsApiProvider);
    reply("POST", "/api/v1/imports", R"({"done": true, "body": {}})");
    EXPECT_THROW(test::waitFor(imports->createCsvJob()), JsonError);
    // A numeric id is accepted and comes out as text, 31 as "31".
    reply("POST", "/api/v1/imports", R"({"done": true, "body": {"id": 31}})");
    EXPECT_EQ(test::waitFor(imports->createCsvJob()), QStringLiteral("31"));
    // A name alone isn't enough: the release reply has one but lacks the id, so create throws.
    reply("POST", "/api/v1/project-releases", R"({"done": true, "body": {"name": "v1.0.0"}})");
    EXPECT_THROW(test::waitFor(api(releasesApiProvider)->create("p1", "v1.0.0", std::nullopt, std::nullopt)), JsonError);
    reply("POST", "/api/v1/imports", R"({"done": true, "body": {"id": ""}})");
    EXPECT_THROW(test::waitFor(imports->createCsvJob()), JsonError);

    // Lists whose entries lack their id keep none of them as an id "null".
    reply("GET", "/api/v1/github/projects/p1/repositories", R"({"done": true, "body": {
        "available": [{"full_name": "a/none"}, {"id": "r2", "full_name": "a/two"}],
        "statuses": [{"id": null, "name": "Open"}, {"id": "s2", "name": "Done"}]}})");
    const GithubProjectRepos repos = test::waitFor(api(githubApiProvider)->projectRepositories("p1"));
    ASSERT_EQ(repos.available.size(), 1);
    EXPECT_EQ(repos.available[0].id, QStringLiteral("r2"));
    ASSERT_EQ(repos.statuses.size(), 1);
    EXPECT_EQ(repos.statuses[0].id, QStringLiteral("s2"));
    reply("GET", "/api/v1/github/tasks/t1/development", R"({"done": true, "body": {
        "repositories": [{"full_name": "a/none"}, {"repository_id": 7, "full_name": "a/seven"}]}})");
    const GithubTaskDevelopment development = test::waitFor(api(githubApiProvider)->taskDevelopment("t1"));
    ASSERT_EQ(development.repositories.size(), 1);
    EXPECT_EQ(development.repositories[0].repositoryId, QStringLiteral("7"));
    // Jira projects are known by their key, which becomes the item's id; the entry without one is
    // dropped.
    reply("POST", "/api/v1/imports/j1/auth/jira/validate", R"({"done": true, "body": {
        "projects": [{"name": "No key"}, {"key": "OPS", "name": "Ops"}]}})");
    const QList<ImportSourceItem> jira = test::waitFor(imports->jiraProjects("j1", "acme", "a@b.c", "t"));
    ASSERT_EQ(jira.size(), 1);
    EXPECT_EQ(jira[0].id, QStringLiteral("OPS"));
}

// A presign reply that names no file sends no bytes and confirms nothing.
TEST_F(PlanningApiTest, ATeamFileUploadWithoutAFileIdSendsNothing) {
    const auto storage = std::make_shared<test::FakeBlobStorage>();
    // Built by hand and not read from a provider, so uploads land in the fake storage while the
    // requests still use the scripted transport.
    const TeamFilesApi files(scope().read(dioProvider), storage);
    const auto presign = [&](const QByteArray& body) {
        reply("POST", "/api/v1/projects/p1/files/presign", R"({"done": true, "body": )" + body + "}");
    };
    // Confirming is scripted to succeed from the start, so the count of zero below means no
    // request was made.
    reply("POST", "/api/v1/projects/p1/files/confirm", test::kDone);
    const PickedFile file{.path = "/picked/a.txt", .knownLength = 1, .bytes = QByteArray("x")};
    // Each reply has an upload address, so the file id is the only thing missing and sending the
    // bytes would have been possible.
    for (const QByteArray& body : {QByteArray(R"({"upload_url": "https://storage.test/a"})"),
                                  QByteArray(R"({"file_id": null, "upload_url": "https://storage.test/a"})"),
                                  QByteArray(R"({"file_id": "", "upload_url": "https://storage.test/a"})")}) {
        SCOPED_TRACE(body.toStdString());
        presign(body);
        EXPECT_THROW(test::waitFor(files.upload("p1", file, {})), JsonError);
    }
    EXPECT_TRUE(storage->puts.isEmpty());
    EXPECT_EQ(transport->count("POST", "/api/v1/projects/p1/files/confirm"), 0);
    presign(R"({"file_id": "f1", "upload_url": "https://storage.test/a"})");
    test::waitFor(files.upload("p1", file, {}));
    EXPECT_EQ(storage->puts.size(), 1);
    const QList<HttpRequest> confirms = transport->requestsTo("POST", "/api/v1/projects/p1/files/confirm");
    ASSERT_EQ(confirms.size(), 1);
    EXPECT_EQ(*confirms[0].body, QByteArray(R"({"file_id":"f1"})"));
}

TEST_F(PlanningApiTest, BranchCreationFailuresMapToTheirReason) {
    const auto github = api(githubApiProvider);
    const QString path = QStringLiteral("/api/v1/github/tasks/t1/branches");
    // Three statuses have a reason of their own; the others in the table, a server error and a
    // 422, fall under generic.
    const QList<std::pair<int, GithubBranchFailure>> cases{{409, GithubBranchFailure::exists},
                                                          {404, GithubBranchFailure::baseMissing},
                                                          {403, GithubBranchFailure::permission},
                                                          {500, GithubBranchFailure::generic},
                                                          {422, GithubBranchFailure::generic}};
    for (const auto& [status, failure] : cases) {
        SCOPED_TRACE(status);
        reply("POST", path, R"({"done": false, "message": "no"})", status);
        try {
            test::waitFor(github->createBranch("t1", "main", "feature/x", "r1"));
            ADD_FAILURE() << "created";
        } catch (const GithubBranchException& error) {
            EXPECT_EQ(error.failure(), failure);
        }
    }
    reply("POST", path, R"({"done": false, "message": "no"})");  // a refusal with a good status
    EXPECT_THROW(test::waitFor(github->createBranch("t1", "main", "x", "r1")), GithubBranchException);
    transport->on("POST", path, FakeReply::fail(HttpFailure::Kind::ConnectionError));
    try {
        test::waitFor(github->createBranch("t1", "main", "x", "r1"));
    } catch (const GithubBranchException& error) {
        EXPECT_EQ(error.failure(), GithubBranchFailure::generic);
    }
    // The reply gives an address but no name, so the name is the one that was asked for.
    reply("POST", path, R"({"done": true, "body": {"html_url": "https://github.com/x"}})");
    const GithubCreatedBranch created = test::waitFor(github->createBranch("t1", "main", "feature/x", "r1"));
    EXPECT_EQ(created.name, QStringLiteral("feature/x"));
    EXPECT_EQ(created.url, QStringLiteral("https://github.com/x"));
}

TEST_F(PlanningApiTest, AddressesForTheBrowserMustBeWebPages) {
    const auto github = api(githubApiProvider);
    // The reply is a success, so only the check of the address itself can refuse it. Each of the
    // three calls in this test returns a link for the browser, and each must reject a scheme like
    // file, javascript or asana.
    reply("GET", "/api/v1/github/install-url", R"({"done": true, "body": {"url": "file:///etc/passwd"}})");
    EXPECT_THROW(test::waitFor(github->installUrl("p1")), RequestException);
    reply("GET", "/api/v1/github/install-url", R"({"done": true, "body": {"url": "https://github.com/apps/t"}})");
    EXPECT_EQ(test::waitFor(github->installUrl("p1")), QUrl("https://github.com/apps/t"));

    const auto exports = api(taskExportApiProvider);
    // The delimiter x is needed because the text has a bracket followed by a quote, which would
    // end a plain raw string.
    reply("GET", "/api/v1/projects/p1/task-exports/j1/download", R"x({"done": true, "body": {"url": "javascript:alert(1)"}})x");
    EXPECT_THROW(test::waitFor(exports->downloadUrl("p1", "j1")), RequestException);
    const auto imports = api(importsApiProvider);
    reply("POST", "/api/v1/imports/j1/auth/asana/start", R"({"done": true, "body": {"authUrl": "asana://consent"}})");
    EXPECT_THROW(test::waitFor(imports->asanaAuthUrl("j1")), RequestException);
}

TEST_F(PlanningApiTest, ExportsAreReadFromTheRawReply) {
    const auto exports = api(taskExportApiProvider);
    // The planner refreshes when this signal fires, and an export is a POST like many a task
    // write, so its value is kept to compare at the end.
    const int taskWrites = scope().read(taskWritesSignalProvider);
    reply("POST", "/api/v1/projects/p1/task-exports", "Key,Name\r\nTLW-1,Plan\r\n", 200,
          {{"Content-Type", "text/csv"}, {"Content-Disposition", R"(attachment; filename="../TLW tasks.csv")"}});
    // The last flag is the one for tasks, as the body below shows: it is the only true one, and
    // only include_tasks is true.
    const ExportResult file = test::waitFor(exports->create("p1", false, false, true));
    // The folder part of the name is dropped, ../TLW tasks.csv becoming TLW tasks.csv, so the
    // result holds no path.
    EXPECT_EQ(file.fileName, QStringLiteral("TLW tasks.csv"));
    EXPECT_EQ(file.bytes, QByteArray("Key,Name\r\nTLW-1,Plan\r\n"));
    EXPECT_EQ(transport->requests().last().body, QByteArray(R"({"include_tasks":true,"include_comments":false,"include_files":false})"));

    // Here status and content type both change, and the result holds a job to follow in place of a
    // file.
    reply("POST", "/api/v1/projects/p1/task-exports", R"({"done": true, "body": {"job": {"id": "j9", "status": "Processing"}}})", 202,
          {{"Content-Type", "application/json"}});
    const ExportResult queued = test::waitFor(exports->create("p1", true, true, true));
    ASSERT_TRUE(queued.job);
    EXPECT_EQ(queued.job->id, QStringLiteral("j9"));
    EXPECT_EQ(scope().read(taskWritesSignalProvider), taskWrites);  // an export changes no task
}

TEST_F(PlanningApiTest, ImportRepliesNeverReachTheResponseCache) {
    HttpRequest poll;
    poll.method = "GET";
    for (const char* path : {"/api/v1/imports/j1", "/api/v1/imports/j1/progress"}) {
        poll.path = QString::fromLatin1(path);
        EXPECT_FALSE(ResponseCache::isCacheable(poll)) << path;
    }
    // The counter-case: a rule that refused every GET would pass the checks above.
    poll.path = QStringLiteral("/api/v1/project-releases");
    EXPECT_TRUE(ResponseCache::isCacheable(poll));

    const auto imports = api(importsApiProvider);
    // This reply carries an access token, so keeping it in the cache would store the token as
    // well.
    reply("GET", "/api/v1/imports/j1",
          R"({"done": true, "body": {"source_reference": {"auth": {"asana": {"access_token": "secret",
              "workspaces": [{"id": "w", "name": null}], "projects": [{"id": "p", "name": "P", "workspaceId": "w"}]}}}}})");
    const auto connection = test::waitFor(imports->asanaConnection("j1"));
    ASSERT_TRUE(connection);
    EXPECT_EQ(connection->token, QStringLiteral("secret"));
    // The workspace has a null name, so its id w is used in its place.
    EXPECT_EQ(connection->workspaces[0].name, QStringLiteral("w"));
    EXPECT_EQ(connection->projects[0].workspaceId, QStringLiteral("w"));
    EXPECT_TRUE(transport->requests().last().options.noCache);
    EXPECT_TRUE(transport->requests().last().url.query().startsWith(QStringLiteral("ts=")));

    // A null token counts as not connected: the call gives no value and does not throw.
    reply("GET", "/api/v1/imports/j1", R"({"done": true, "body": {"source_reference": {"auth": {"asana": {"access_token": null}}}}})");
    EXPECT_FALSE(test::waitFor(imports->asanaConnection("j1")));
    // A reply without a status reads as an empty one, so a poll is not ended by an exception.
    reply("GET", "/api/v1/imports/j1/progress", R"({"done": true, "body": {}})");
    EXPECT_EQ(test::waitFor(imports->progress("j1")).status, QString());
}

TEST_F(PlanningApiTest, AutomaticFieldMappingsAndTheirUse) {
    const auto imports = api(importsApiProvider);
    // Where the reply has no include, the app works it out: dueDate is recommended and on, dueTime
    // is neither recommended nor required and off, x is required and on. An include in the reply
    // wins, so key stays off although it is a recommended field.
    reply("POST", "/api/v1/imports/j1/fields/auto", R"({"done": true, "body": [
        {"source_field": "Due", "target_field": "dueDate"}, {"source_field": "Time", "target_field": "dueTime", "required": false},
        {"source_field": "Id", "target_field": "x", "required": true}, {"source_field": "N", "target_field": "key", "include": false}]})");
    const QList<ImportFieldMapping> fields = test::waitFor(imports->autoFields("j1"));
    ASSERT_EQ(fields.size(), 4);
    EXPECT_TRUE(fields[0].include);
    EXPECT_FALSE(fields[1].include);
    EXPECT_TRUE(fields[2].include);
    EXPECT_FALSE(fields[3].include);

    reply("POST", "/api/v1/imports/j1/hierarchy/auto", R"({"done": false})");  // not unwrapped
    // Forgets the request for the automatic fields, so the counts below cover autoMap alone.
    transport->clearRequests();
    // With no field mappings there is nothing to save, so no fields request is sent, but the
    // hierarchy call is still made.
    test::waitFor(imports->autoMap("j1", QList<ImportFieldMapping>()));
    EXPECT_EQ(transport->requestsTo("POST", "/api/v1/imports/j1/hierarchy/auto").size(), 1);
    EXPECT_TRUE(transport->requestsTo("POST", "/api/v1/imports/j1/fields").isEmpty());
}

}  // namespace
}  // namespace tallowen
