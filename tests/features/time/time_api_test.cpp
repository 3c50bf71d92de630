// TimeApi's REST calls over a scripted transport: one golden request per operation and how replies are
// read. (The timer commands travel over the realtime channel: time_standin_test.cpp.)
#include "features/time/data/time_api.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/utils/errors.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using namespace std::chrono;
using test::FakeReply;

// Reads the real TimeApi from a container whose HTTP transport is scripted, so the checks cover
// the path from a method call to the bytes sent, and from a reply back to values.
class TimeApiTest : public ::testing::Test {
protected:
    // The transport is a member initialised before this body runs, so the scope can already take
    // it. The token reply is needed by the calls that write.
    TimeApiTest() {
        container = std::make_unique<Container>(test::scriptedScope(transport));
        api = container->read(timeApiProvider);
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
    }
    // The status is 200 in each case; whether the operation succeeded is told by the done field in
    // the body.
    void reply(const QByteArray& method, const QString& path, const QByteArray& body) {
        transport->on(method, path, FakeReply::json(200, body));
    }

    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::unique_ptr<Container> container;
    std::shared_ptr<TimeApi> api;
};

TEST_F(TimeApiTest, EveryOperationSendsItsGoldenRequest) {
    // 07:08:09.250 UTC given as a local time of another zone: sent as its UTC instant.
    const QDateTime start = QDateTime(QDate(2024, 5, 6), QTime(9, 8, 9, 250), Qt::OffsetFromUTC, 7200);
    using Call = std::function<QCoro::Task<>()>;
    // The rows pin the edge cases of the encoding. Durations are cut to whole seconds, not
    // rounded: 59900 ms is sent as 59 and 90700 ms as 90. Descriptions are trimmed, and a blank or
    // absent one is sent as an empty string. Ids are percent-encoded, so t/1 stays one path
    // segment as t%2F1.
    const struct {
        const char* name;
        Call call;
        QByteArray method;
        // Path and query in their encoded form, compared with the sent URL character by character.
        QString path;
        // Stays empty for the requests that carry no body.
        QByteArray body;
    } table[] = {
        {"runningTimers",
         [&] { return test::discard(api->runningTimers()); },
         "GET",
         "/api/v1/task-time-log/running-timers",
         {}},
        {"forTask",
         [&] { return test::discard(api->forTask("t/1")); },
         "GET",
         "/api/v1/task-time-log/task/t%2F1",
         {}},
        {"add", [&] { return api->add("t1", "p1", milliseconds(59900), start, QString("  Review  ")); },
         "POST", "/api/v1/task-time-log",
         R"({"id":"t1","project_id":"p1","formatted_start":"2024-05-06T07:08:09.250Z","seconds_spent":59,"description":"Review"})"},
        {"add, no description", [&] { return api->add("t1", "p1", minutes(2), start, std::nullopt); }, "POST",
         "/api/v1/task-time-log",
         R"({"id":"t1","project_id":"p1","formatted_start":"2024-05-06T07:08:09.250Z","seconds_spent":120,"description":""})"},
        {"update", [&] { return api->update("l 1", "t1", "p1", milliseconds(90700), start, QString("   ")); },
         "PUT", "/api/v1/task-time-log/l%201",
         R"({"id":"t1","project_id":"p1","formatted_start":"2024-05-06T07:08:09.250Z","seconds_spent":90,"description":""})"},
        {"remove",
         [&] { return api->remove("l1", "t 1"); },
         "DELETE",
         "/api/v1/task-time-log/l1?task=t%201",
         {}},
        {"myWeek",
         [&] { return test::discard(api->myWeek()); },
         "GET",
         "/api/v1/task-time-log/my-weekly-breakdown",
         {}},
        {"mySummary",
         [&] { return test::discard(api->mySummary()); },
         "GET",
         "/api/v1/task-time-log/my-summary",
         {}},
        {"recentLogs",
         [&] { return test::discard(api->recentLogs()); },
         "GET",
         "/api/v1/task-time-log/recent-logs?limit=100",
         {}},
        {"myTasksInProject",
         [&] { return test::discard(api->myTasksInProject("p1", "  sync ")); },
         "GET",
         "/api/v1/task-time-log/my-tasks-in-project?project_id=p1&search=sync",
         {}},
        {"myTasksInProject, blank",
         [&] { return test::discard(api->myTasksInProject("p1", "   ")); },
         "GET",
         "/api/v1/task-time-log/my-tasks-in-project?project_id=p1",
         {}},
    };
    // The lambdas capture api and start by reference, so they have to run here, while both are in
    // scope.
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // The reply is registered without the query, which is checked in the sent URL instead. The
        // empty object is used for the operations that read a list as well, and they must accept
        // it without throwing.
        reply(row.method, row.path.section(u'?', 0, 0), R"({"done": true, "body": {}})");
        // Without this, a call that sent nothing could pass on the request of the row before.
        transport->clearRequests();
        EXPECT_NO_THROW(test::waitFor(row.call()));
        ASSERT_FALSE(transport->requests().isEmpty());
        // The last request is the one of interest, because a write may fetch its token first.
        const HttpRequest& sent = transport->requests().last();
        EXPECT_EQ(sent.method, row.method);
        EXPECT_EQ(sent.url.toString(QUrl::FullyEncoded), QStringLiteral("https://service.test") + row.path);
        // A request with no body and one with an empty body count as equal here.
        EXPECT_EQ(sent.body.value_or(QByteArray()), row.body);
    }
}

TEST_F(TimeApiTest, RepliesAreRead) {
    // The sub-task total arrives as a string and is still read as the number 300.
    reply("GET", "/api/v1/task-time-log/task/t1", R"({"done": true, "body": {"logs": [
        {"id": "l1", "created_at": "2026-01-15T09:00:00Z", "time_spent": 60}], "subtasks_total_time_spent": "300"}})");
    const TaskTimeLogs logs = test::waitFor(api->forTask("t1"));
    EXPECT_EQ(logs.logs.size(), 1);
    EXPECT_EQ(logs.subtaskSeconds, 300);

    reply("GET", "/api/v1/task-time-log/my-weekly-breakdown", R"({"done": true, "body": [
        {"day": "2026-01-12", "billable": "3600", "non_billable": null}, {"day": "Monday", "billable": 5},
        {"day": "2026-01-14T00:00:00.000Z", "billable": 1, "non_billable": 2}, {"billable": 9}]})");
    // Numbers may come as strings, and null counts as 0. A row whose day cannot be read (Monday)
    // or is absent is left out, while a full timestamp is reduced to its date, so two of the four
    // rows remain.
    EXPECT_EQ(test::waitFor(api->myWeek()),
              (QList<WeekDayTime>{{QDate(2026, 1, 12), 3600, 0}, {QDate(2026, 1, 14), 1, 2}}));

    reply("GET", "/api/v1/task-time-log/my-tasks-in-project", R"({"done": true, "body": [
        {"id": 42, "name": null, "task_no": "7", "due_date": "2026-02-01T10:00:00Z"},
        {"id": "t2", "name": "Plan", "due_date": 20260201}, {"id": "t3", "name": 5, "due_date": "soon"}]})");
    const QList<LoggableTask> tasks = test::waitFor(api->myTasksInProject("p1", ""));
    // Here a bad field does not cost the row: the number 42 becomes the text 42, a null name
    // becomes empty, a missing task number becomes 0, and a due date that is a number or the word
    // soon becomes no date.
    EXPECT_EQ(tasks, (QList<LoggableTask>{{"42", "", 7, QDate(2026, 2, 1)},
                                          {"t2", "Plan", 0, std::nullopt},
                                          {"t3", "5", 0, std::nullopt}}));

    reply("GET", "/api/v1/task-time-log/my-summary", R"({"done": true, "body": {"today_total": 60}})");
    EXPECT_EQ(test::waitFor(api->mySummary())->todayTotal, 60);

    // A refusal fails also where nothing is read.
    reply("DELETE", "/api/v1/task-time-log/l1", R"({"done": false, "message": "Not yours"})");
    // The HTTP status is still 200, so the exception comes from done being false.
    EXPECT_THROW(test::waitFor(api->remove("l1", "t1")), RequestException);
    // A required field missing fails the whole reply.
    reply("GET", "/api/v1/task-time-log/running-timers", R"({"done": true, "body": [{"task_id": "t1"}]})");
    // The entry has a task id but no start time. Unlike the weekly rows above, it is not skipped,
    // since a timer without a start has no elapsed time to show.
    EXPECT_THROW(test::waitFor(api->runningTimers()), JsonError);
}

}  // namespace
}  // namespace tallowen
