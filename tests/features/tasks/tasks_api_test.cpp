// TasksApi through the main HTTP client over a scripted transport: one golden request per operation, and
// how each reply is read.
#include "features/tasks/data/tasks_api.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/network/network_providers.h"
#include "core/utils/errors.h"
#include "tests/features/tasks/json_cases.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Drives TasksApi from a container whose HTTP client ends in a scripted transport: a test
// registers a reply for a method and path, waits for an operation, then looks at the recorded
// request or at the value that was read. One large table fixes method, address and body of the
// requests; the other tests fix how replies become values or exceptions and which entries are left
// out. A reply has to be registered before the operation that needs it.
const QByteArray kDone = R"({"done": true, "body": {}})";

// transport is declared first, so it exists when the constructor builds the container on it, and
// it is destroyed last, after api and container have gone.
class TasksApiTest : public ::testing::Test {
protected:
    TasksApiTest() {
        container = std::make_unique<Container>(test::scriptedScope(transport));
        api = container->read(tasksApiProvider);
        // Registered in the fixture, so that an operation which fetches a token first needs no
        // extra script in its test.
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
    }

    // The request the operation sent (the token fetch aside).
    const HttpRequest& lastRequest() {
        // The result is a reference into this list, so it has to be read before the list is
        // cleared or grows with the next operation.
        const QList<HttpRequest>& all = transport->requests();
        EXPECT_FALSE(all.isEmpty());
        return all.last();
    }

    // Takes the path without its query. The HTTP status stays 200 unless given, so the refusals in
    // these tests show in the body's done flag. A test may register the same path again, and the
    // newer reply then serves the next request, as the scale checks need.
    void reply(const QByteArray& method, const QString& path, const QByteArray& body, int status = 200) {
        transport->on(method, path, FakeReply::json(status, body));
    }

    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::unique_ptr<Container> container;
    std::shared_ptr<TasksApi> api;
};

// Brings operations with different results to the one Task<> type of the table. Taking the task by
// value keeps it in the coroutine frame until it ends, and a failure still comes out of co_await.
template <class T>
QCoro::Task<> discard(QCoro::Task<T> task) {
    co_await std::move(task);
}

// A change in a key, the key order, the escaping or the trimming fails its row. include_empty
// follows the query: true for the plain status grouping, false for the filtered query and for
// phases, and absent when sub-task rows are asked for.
TEST_F(TasksApiTest, EveryOperationSendsItsGoldenRequest) {
    using Call = std::function<QCoro::Task<>(const TasksApi&)>;
    // Some values change on the way out: the search text loses its outer spaces and is sent as
    // plan, and the status ids keep the order s2, s1, joined by a space that is escaped as %20.
    const TaskQuery filtered = TaskQuery().copyWith([](TaskQueryFields& f) {
        f.grouping = TaskGrouping::priority;
        f.sort = TaskSort::name;
        f.isDescending = true;
        f.search = "  plan ";
        f.statusIds = {"s2", "s1"};
    });
    const QStringList rows{"t1", "t2"};
    const struct {
        const char* name;
        Call call;
        QByteArray method;
        QString path;      // as sent, with the query
        const char* body;  // nullptr: no body
    } table[] = {
        // Task lists and single tasks.
        {"list", [](const TasksApi& a) { return discard(a.list("p1", TaskQuery())); }, "GET",
         "/api/v1/tasks/list/v3/p1?group=status&include_empty=true", nullptr},
        {"list, filtered", [&](const TasksApi& a) { return discard(a.list("p 1/x", filtered)); }, "GET",
         "/api/v1/tasks/list/v3/p%201%2Fx?group=priority&field=name&order=desc&search=plan&statuses=s2%20s1"
         "&include_empty=false",
         nullptr},
        {"list, by phase",
         [](const TasksApi& a) {
             // No filter is set here; grouping by phase is enough to turn include_empty to false.
             return discard(
                 a.list("p1", TaskQuery().copyWith([](auto& f) { f.grouping = TaskGrouping::phase; })));
         },
         "GET", "/api/v1/tasks/list/v3/p1?group=phase&include_empty=false", nullptr},
        {"subtaskRows", [](const TasksApi& a) { return discard(a.subtaskRows("p1", "t9", TaskQuery())); },
         "GET", "/api/v1/tasks/list/v3/p1?group=status&parent_task=t9", nullptr},
        {"search", [](const TasksApi& a) { return discard(a.search("p1", "pl an", "t1")); }, "GET",
         "/api/v1/tasks/search?projectId=p1&taskId=t1&searchQuery=pl%20an", nullptr},
        {"detail", [](const TasksApi& a) { return discard(a.detail("t1", "p1")); }, "GET",
         "/api/v1/tasks/info?task_id=t1&project_id=p1", nullptr},
        {"deleteTask", [](const TasksApi& a) { return a.deleteTask("t/1"); }, "DELETE", "/api/v1/tasks/t%2F1",
         nullptr},
        {"subtasks", [](const TasksApi& a) { return discard(a.subtasks("t1")); }, "GET",
         "/api/v1/sub-tasks/t1", nullptr},
        {"subscribers", [](const TasksApi& a) { return discard(a.subscribers("t1")); }, "GET",
         "/api/v1/tasks/subscribers/t1", nullptr},
        {"activity", [](const TasksApi& a) { return discard(a.activity("t1")); }, "GET",
         "/api/v1/activity-logs/t1", nullptr},
        {"duplicate",
         [](const TasksApi& a) {
             // The options keep the order given, subtasks before dates, and a false one is sent
             // rather than dropped.
             return a.duplicate("t1", "p1", {{"subtasks", true}, {"dates", false}});
         },
         "POST", "/api/v1/task-duplicate/duplicate",
         R"({"task_id":"t1","project_id":"p1","options":{"subtasks":true,"dates":false}})"},
        // Sub-tasks, conversions and dependencies.
        {"moveSubtask", [](const TasksApi& a) { return a.moveSubtask("p1", "t1", "t0"); }, "POST",
         "/api/v1/tasks/move-subtask", R"({"id":"t1","project_id":"p1","parent_task_id":"t0"})"},
        {"convertToTask", [](const TasksApi& a) { return a.convertToTask("p1", "t1"); }, "POST",
         "/api/v1/tasks/convert", R"({"id":"t1","project_id":"p1"})"},
        {"convertToSubtask",
         [](const TasksApi& a) { return a.convertToSubtask("p1", "t1", "t0", std::nullopt); }, "POST",
         "/api/v1/tasks/convert-to-subtask",
         R"({"id":"t1","project_id":"p1","parent_task_id":"t0","group_by":"status","to_group_id":null})"},
        {"convertToSubtask, to a group",
         [](const TasksApi& a) { return a.convertToSubtask("p1", "t1", "t0", "g2"); }, "POST",
         "/api/v1/tasks/convert-to-subtask",
         R"({"id":"t1","project_id":"p1","parent_task_id":"t0","group_by":"status","to_group_id":"g2"})"},
        {"dependencies", [](const TasksApi& a) { return discard(a.dependencies("t1")); }, "GET",
         "/api/v1/task-dependencies/t1", nullptr},
        {"addDependency", [](const TasksApi& a) { return a.addDependency("t1", "t2"); }, "POST",
         "/api/v1/task-dependencies",
         R"({"task_id":"t1","related_task_id":"t2","dependency_type":"blocked_by"})"},
        {"removeDependency", [](const TasksApi& a) { return a.removeDependency("d1"); }, "DELETE",
         "/api/v1/task-dependencies/d1", nullptr},
        // Bulk edits.
        {"bulkStartDate", [&](const TasksApi& a) { return a.bulkStartDate("p1", rows, QDate(987, 3, 4)); },
         "PUT", "/api/v1/tasks/bulk/start-date?project=p1",
         R"({"tasks":["t1","t2"],"start_date":"0987-03-04"})"},
        {"bulkDueDate", [&](const TasksApi& a) { return a.bulkDueDate("p1", rows, std::nullopt); }, "PUT",
         "/api/v1/tasks/bulk/due-date?project=p1", R"({"tasks":["t1","t2"],"end_date":null})"},
        {"bulkLabels",
         [&](const TasksApi& a) {
             // Label ids are wrapped one by one, l1 becoming {"id":"l1"}, while the task ids stay
             // plain strings.
             return a.bulkLabels("p1", rows, {"l1", "l2"});
         },
         "PUT", "/api/v1/tasks/bulk/label?project=p1",
         R"({"tasks":["t1","t2"],"labels":[{"id":"l1"},{"id":"l2"}]})"},
        {"bulkMembers", [&](const TasksApi& a) { return a.bulkMembers("p1", rows, {"m1"}); }, "PUT",
         "/api/v1/tasks/bulk/members?project=p1",
         R"({"tasks":["t1","t2"],"project_id":"p1","members":[{"id":"m1"}]})"},
        {"bulkDelete", [&](const TasksApi& a) { return a.bulkDelete("p1", rows); }, "PUT",
         "/api/v1/tasks/bulk/delete?project=p1", R"({"tasks":["t1","t2"]})"},
        {"bulkArchive", [&](const TasksApi& a) { return a.bulkArchive("p1", rows, false); }, "PUT",
         "/api/v1/tasks/bulk/archive?type=archive&project=p1", R"({"tasks":["t1","t2"],"project_id":"p1"})"},
        {"bulkArchive, unarchive", [&](const TasksApi& a) { return a.bulkArchive("p1", rows, true); }, "PUT",
         "/api/v1/tasks/bulk/archive?type=unarchive&project=p1",
         R"({"tasks":["t1","t2"],"project_id":"p1"})"},
        {"bulkAssignToMe", [&](const TasksApi& a) { return a.bulkAssignToMe("p1", rows); }, "PUT",
         "/api/v1/tasks/bulk/assign-me?project=p1", R"({"tasks":["t1","t2"],"project_id":"p1"})"},
        {"bulkPhase", [&](const TasksApi& a) { return a.bulkPhase("p1", rows, "ph1"); }, "PUT",
         "/api/v1/tasks/bulk/phase?project=p1", R"({"tasks":["t1","t2"],"phase_id":"ph1"})"},
        {"bulkPriority", [&](const TasksApi& a) { return a.bulkPriority("p1", rows, "pr1"); }, "PUT",
         "/api/v1/tasks/bulk/priority?project=p1", R"({"tasks":["t1","t2"],"priority_id":"pr1"})"},
        {"bulkStatus", [&](const TasksApi& a) { return a.bulkStatus("p1", rows, "st1"); }, "PUT",
         "/api/v1/tasks/bulk/status?project=p1", R"({"tasks":["t1","t2"],"status_id":"st1"})"},
        // A project's options.
        {"labels", [](const TasksApi& a) { return discard(a.labels("p1")); }, "GET",
         "/api/v1/labels?project=p1", nullptr},
        {"teamMembers", [](const TasksApi& a) { return discard(a.teamMembers("p1")); }, "GET",
         "/api/v1/team-members/all?project=p1", nullptr},
        {"phases", [](const TasksApi& a) { return discard(a.phases("p1")); }, "GET",
         "/api/v1/task-phases?id=p1", nullptr},
        {"priorities", [](const TasksApi& a) { return discard(a.priorities()); }, "GET",
         "/api/v1/task-priorities", nullptr},
        {"statuses", [](const TasksApi& a) { return discard(a.statuses("p1")); }, "GET",
         "/api/v1/statuses?project=p1", nullptr},
        {"statusCategories", [](const TasksApi& a) { return discard(a.statusCategories()); }, "GET",
         "/api/v1/statuses/categories", nullptr},
        // A project's statuses and phases.
        {"createStatus", [](const TasksApi& a) { return a.createStatus("c1", "  Review ", "p1"); }, "POST",
         "/api/v1/statuses?current_project_id=p1",
         R"({"name":"Review","category_id":"c1","project_id":"p1"})"},
        {"updateStatus", [](const TasksApi& a) { return a.updateStatus("c1", " QA ", "p1", "st1"); }, "PUT",
         "/api/v1/statuses/st1?current_project_id=p1",
         R"({"name":"QA","category_id":"c1","project_id":"p1"})"},
        {"deleteStatus", [](const TasksApi& a) { return a.deleteStatus(std::nullopt, "p1", "st1"); },
         "DELETE", "/api/v1/statuses/st1?project=p1&replace=null&current_project_id=p1", nullptr},
        {"deleteStatus, replaced", [](const TasksApi& a) { return a.deleteStatus("st2", "p1", "st1"); },
         "DELETE", "/api/v1/statuses/st1?project=p1&replace=st2&current_project_id=p1", nullptr},
        {"reorderStatuses",
         [](const TasksApi& a) {
             return a.reorderStatuses("p1", {"st2", "st1"});
         },
         "PUT", "/api/v1/statuses/order?current_project_id=p1", R"({"status_order":["st2","st1"]})"},
        {"createPhase", [](const TasksApi& a) { return a.createPhase("p1", " Build "); }, "POST",
         "/api/v1/task-phases?id=p1&current_project_id=p1", R"({"name":" Build "})"},
        {"renamePhase", [](const TasksApi& a) { return a.renamePhase("p1", "ph1", "Ship"); }, "PUT",
         "/api/v1/task-phases/ph1?id=p1&current_project_id=p1", R"({"name":"Ship"})"},
        {"setPhaseColor", [](const TasksApi& a) { return a.setPhaseColor("p1", "ph1", "#0ea5e9"); }, "PUT",
         "/api/v1/task-phases/change-color/ph1?id=p1&current_project_id=p1", R"({"color_code":"#0ea5e9"})"},
        {"deletePhase", [](const TasksApi& a) { return a.deletePhase("p1", "ph1"); }, "DELETE",
         "/api/v1/task-phases/ph1?id=p1&current_project_id=p1", nullptr},
        {"reorderPhases",
         [](const TasksApi& a) {
             // The ids are listed as they stand after the move: taking ph2 from index 1 to index 0
             // of ph1, ph2 gives ph2, ph1.
             return a.reorderPhases("p1", {"ph2", "ph1"}, 1, 0);
         },
         "PUT", "/api/v1/task-phases/update-sort-order?id=p1&current_project_id=p1",
         R"({"from_index":1,"to_index":0,"phases":[{"id":"ph2"},{"id":"ph1"}],"project_id":"p1"})"},
        // Estimation and flags of one task.
        {"setStoryPointScale",
         [](const TasksApi& a) {
             // Whole numbers keep a decimal part in the body: 1 goes out as 1.0, and so do the
             // story points further down, 5 as 5.0.
             return discard(a.setStoryPointScale("p1", {1, 2, 3.5}));
         },
         "PUT", "/api/v1/story-points/scale", R"({"project_id":"p1","scale":[1.0,2.0,3.5]})"},
        {"setStoryPoints", [](const TasksApi& a) { return a.setStoryPoints("p1", "t1", 5); }, "PUT",
         "/api/v1/story-points/tasks/t1", R"({"project_id":"p1","story_points":5.0})"},
        {"setStoryPoints, cleared",
         [](const TasksApi& a) { return a.setStoryPoints("p1", "t1", std::nullopt); }, "PUT",
         "/api/v1/story-points/tasks/t1", R"({"project_id":"p1","story_points":null})"},
        {"setRelease", [](const TasksApi& a) { return a.setRelease("p1", "t1", "r1"); }, "PUT",
         "/api/v1/project-releases/assign/t1", R"({"project_id":"p1","release_id":"r1"})"},
        {"setRelease, cleared", [](const TasksApi& a) { return a.setRelease("p1", "t1", std::nullopt); },
         "PUT", "/api/v1/project-releases/assign/t1", R"({"project_id":"p1","release_id":null})"},
        {"setBlocked", [](const TasksApi& a) { return a.setBlocked("p1", "t1", true); }, "PUT",
         "/api/v1/issue-flags/blocked/t1", R"({"project_id":"p1","is_blocked":true})"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // Replies are registered without the query, so the path is cut at the question mark.
        // Escapes stay in it: the project p 1/x is registered as p%201%2Fx.
        const QString pathOnly = row.path.section(u'?', 0, 0);
        // One body serves the whole table. detail needs a task with an id or it would throw, and
        // the operations that look for something else accept the same body without an error.
        reply(row.method, pathOnly,
              R"({"done": true, "body": {"task": {"id": "t1", "name": "N", "project_id": "p1"}}})");
        // Drops what earlier rows sent, so a row that sent nothing cannot be compared with its
        // predecessor's request.
        transport->clearRequests();
        EXPECT_NO_THROW(test::waitFor(row.call(*api)));
        const HttpRequest& sent = lastRequest();
        EXPECT_EQ(sent.method, row.method);
        // FullyEncoded keeps the escapes as sent; the default form of QUrl::toString would show
        // %20 as a space and no longer match the table.
        EXPECT_EQ(sent.url.toString(QUrl::FullyEncoded), QStringLiteral("https://service.test") + row.path);
        if (row.body) {
            EXPECT_EQ(sent.body, QByteArray(row.body));
            EXPECT_EQ(sent.header("content-type"), QByteArray("application/json"));
        } else {
            // nullopt means that the request had no body at all, which is not the same as an empty
            // one.
            EXPECT_EQ(sent.body, std::nullopt);
        }
    }
}

TEST_F(TasksApiTest, ListReadsTheGroupsOfTheReply) {
    reply("GET", "/api/v1/tasks/list/v3/p1", test::fixture("tasks/list_reply.json"));
    const QList<TaskGroup> groups = test::waitFor(api->list("p1", TaskQuery()));
    ASSERT_EQ(groups.size(), 2);  // the entry that is not a map is left out
    EXPECT_EQ(groups[0]->id, "st-todo");
    EXPECT_EQ(groups[0]->categoryId, "cat-todo");
    ASSERT_EQ(groups[0]->tasks.size(), 2);
    const TaskItem& first = groups[0]->tasks[0];
    EXPECT_EQ(first->progress, 10);
    EXPECT_EQ(first->assignees.size(), 1);
    // This value and the 0.5 below are exact in binary floating point, so plain equality works
    // without a tolerance.
    EXPECT_EQ(first->estimatedHours, 2.0);
    EXPECT_EQ(first->loggedHours, 0.5);
    // The expected end date is midnight in local time, which this QDateTime constructor uses when
    // no time zone is given.
    EXPECT_EQ(groups[0]->tasks[1]->endDate, QDateTime(QDate(2026, 2, 1), QTime(0, 0)));
    EXPECT_TRUE(groups[1]->tasks.isEmpty());
}

TEST_F(TasksApiTest, ReplyShapesAndFailures) {
    // A malformed instant anywhere fails the whole list.
    reply("GET", "/api/v1/tasks/list/v3/bad",
          R"({"done": true, "body": {"groups": [{"id": "g", "title": "G", "tasks": [
              {"id": "t1", "name": "A"}, {"id": "t2", "name": "B", "startDate": "01/02/2026"}]}]}})");
    try {
        test::waitFor(api->list("bad", TaskQuery()));
        ADD_FAILURE() << "read";
    } catch (const JsonError& e) {
        // Indexes count from zero, so the second task of the first group is tasks[1]. The path
        // names the one bad field, and the well-formed task t1 is lost along with it.
        EXPECT_EQ(e.path(), "body.groups[0].tasks[1].startDate");
    }

    // A refused envelope fails with its message and code.
    reply("GET", "/api/v1/labels",
          R"({"done": false, "message": " No access ", "body": {"error_code": "NO_ACCESS"}})");
    try {
        test::waitFor(api->labels("p1"));
        ADD_FAILURE() << "read";
    } catch (const RequestException& e) {
        // The spaces around the message are trimmed, and the code comes from error_code inside the
        // body. The HTTP status is 200 here, so done being false is what makes this a refusal.
        EXPECT_EQ(e.message(), "No access");
        EXPECT_EQ(e.code(), "NO_ACCESS");
    }
    // Also where nothing is read from the reply.
    reply("DELETE", "/api/v1/tasks/t1", R"({"done": false})");
    // The reply holds neither a message nor a body; done being false is enough for the exception.
    EXPECT_THROW(test::waitFor(api->deleteTask("t1")), RequestException);

    // A body of the wrong shape reads as empty.
    reply("GET", "/api/v1/tasks/list/v3/odd", R"({"done": true, "body": {"groups": {"id": "g"}}})");
    // groups is a single map where a list belongs, and that gives an empty result. The date above
    // is different: it sits in a well-formed entry and fails the read.
    EXPECT_TRUE(test::waitFor(api->list("odd", TaskQuery())).isEmpty());
    reply("GET", "/api/v1/statuses", R"({"done": true, "body": "nothing"})");
    EXPECT_TRUE(test::waitFor(api->statuses("p1")).isEmpty());

    // A detail reply without a task is "not found".
    for (const char* body : {R"({"done": true, "body": {}})", R"({"done": true, "body": {"task": "t1"}})",
                             R"({"done": true, "body": {"task": {"id": null, "name": "N"}}})"}) {
        // The bodies cover no task, a task that is text and a task whose id is null. They share
        // one path, so the trace prints the body to tell the rounds apart.
        SCOPED_TRACE(body);
        reply("GET", "/api/v1/tasks/info", body);
        EXPECT_THROW(test::waitFor(api->detail("t1", "p1")), NotFoundException);
    }
}

TEST_F(TasksApiTest, ListsLeaveOutPendingMembersAndClosingEntries) {
    reply("GET", "/api/v1/team-members/all", R"({"done": true, "body": [
        {"id": "m1", "name": "Ada", "is_pending": false}, {"id": "m2", "name": "Ben", "is_pending": true},
        {"id": "m3", "name": "Carla"}]})");
    const QList<TaskMember> members = test::waitFor(api->teamMembers("p1"));
    // is_pending has to be true to remove a member: m2 goes, while m3 lacks the key and stays,
    // which leaves two of three.
    ASSERT_EQ(members.size(), 2);
    // The member id is read from id here, while the subscriber entries below carry it as
    // team_member_id.
    EXPECT_EQ(members[0]->teamMemberId, "m1");
    EXPECT_EQ(members[1]->teamMemberId, "m3");

    reply("GET", "/api/v1/tasks/subscribers/t1", R"({"done": true, "body": {"data": [
        {"team_member_id": "m1", "name": "Ada"}, {"end": true, "name": "more"}, 7]}})");
    const QList<TaskMember> subscribers = test::waitFor(api->subscribers("t1"));
    // This list sits one level deeper, under data. The entry with end set and the number 7 are
    // dropped, so one of three remains.
    ASSERT_EQ(subscribers.size(), 1);
    EXPECT_EQ(subscribers[0]->name, "Ada");
}

TEST_F(TasksApiTest, SmallResultsBuiltFromTheirReplies) {
    reply("GET", "/api/v1/tasks/search", R"({"done": true, "body": [
        {"value": "t1", "label": "Plan", "task_key": "TLW-1"}, {"value": 42}]})");
    // A number is accepted as an id and turned into text, 42 becoming "42", and an absent label or
    // task_key leaves its field at the default. TaskSocket::create is stricter and fails on a
    // numeric id.
    EXPECT_EQ(
        test::waitFor(api->search("p1", "pl", "t0")),
        QList<TaskRef>({TaskRef({.id = "t1", .name = "Plan", .taskKey = "TLW-1"}), TaskRef({.id = "42"})}));

    reply("GET", "/api/v1/statuses/categories", R"({"done": true, "body": [
        {"id": "c1", "name": "Done", "color_code": "#22c55e"}, {"id": 2}]})");
    EXPECT_EQ(test::waitFor(api->statusCategories()),
              QList<StatusCategory>({StatusCategory({.id = "c1", .name = "Done", .colorCode = "#22c55e"}),
                                     StatusCategory({.id = "2"})}));

    // The scale the service stored, or the one sent when the reply leaves it out.
    reply("PUT", "/api/v1/story-points/scale", R"({"done": true, "body": {"story_point_scale": [1, 2, 5]}})");
    // The reply ends in 5 where 3 was sent, so the result can only have come from the reply.
    EXPECT_EQ(test::waitFor(api->setStoryPointScale("p1", {1, 2, 3})), QList<double>({1, 2, 5}));
    reply("PUT", "/api/v1/story-points/scale", kDone);
    // kDone has an empty body, so the scale passed as the argument comes back, with 3 at the end
    // again.
    EXPECT_EQ(test::waitFor(api->setStoryPointScale("p1", {1, 2, 3})), QList<double>({1, 2, 3}));

    reply("GET", "/api/v1/activity-logs/t1",
          R"({"done": true, "body": {"name": "Ada", "logs": [{"log_type": "create"}]}})");
    const TaskActivity activity = test::waitFor(api->activity("t1"));
    EXPECT_EQ(activity->name, "Ada");
    ASSERT_EQ(activity->logs.size(), 1);
    // The entry has nothing but a log_type, which is enough to read it; the text create gives the
    // matching kind.
    EXPECT_EQ(activity->logs[0].kind(), ActivityKind::create);
}

// Covers callers that start an operation on a short-lived TasksApi: the returned task must itself
// hold what it needs and not reach back into the api once it has suspended.
TEST_F(TasksApiTest, AnOperationOutlivesTheApiThatStartedIt) {
    reply("GET", "/api/v1/task-priorities",
          R"({"done": true, "body": [{"id": "pr1", "name": "Low", "value": 0}]})");
    // The unique_ptr is a temporary and is destroyed at the end of this statement, before the task
    // is awaited. A coroutine that used a member of the api after that would read freed memory.
    auto task =
        std::make_unique<TasksApi>(container->read(dioProvider))->priorities();  // the api is gone at once
    // QCoro tasks can be moved but not copied, so the task has to be handed over with std::move.
    const QList<PriorityOption> priorities = test::waitFor(std::move(task));
    ASSERT_EQ(priorities.size(), 1);
    EXPECT_EQ(priorities[0]->name, "Low");
}

}  // namespace
}  // namespace tallowen
