// Insights: how each figure is read (lenient counts, text fallbacks, wrong kinds) and the requests each
// call sends.
#include "features/insights/data/insights_api.h"

#include <gtest/gtest.h>

#include <QSet>
#include <climits>
#include <functional>

#include "core/json/json_error.h"
#include "core/json/json_writer.h"
#include "core/network/network_providers.h"
#include "features/insights/application/insights_providers.h"
#include "tests/features/projects/projects_fixture.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Returned by value. Callers keep it in a named local while they read from root(), so the parsed
// data outlives the reading.
JsonDocument insightsDoc(const char* json) {
    return JsonDocument::parse(QByteArray(json));
}

TEST(InsightsReaders, TaskRows) {
    // Each row checks only the fields it is about. Ids are read leniently: 7 becomes "7", and a
    // missing id becomes the text "null". The primary key wins over its fallback unless it is null
    // or missing: "status_name" before "status", "overlogged_time_string" before
    // "overlogged_time". Numbers become text where the field is text, so 90 minutes read as "90",
    // and the text "3" becomes the count 3.
    const struct {
        const char* json;
        std::function<bool(const InsightTask&)> check;
    } table[] = {
        {R"({"id": 7})", [](const InsightTask& t) { return t.id == "7" && t.name.isEmpty() && !t.statusName; }},
        {R"({"name": "x"})", [](const InsightTask& t) { return t.id == "null" && t.name == "x"; }},
        {R"({"id": "a", "status_name": null, "status": "Doing"})", [](const InsightTask& t) { return t.statusName == "Doing"; }},
        {R"({"id": "a", "status_name": "Done", "status": "Doing"})", [](const InsightTask& t) { return t.statusName == "Done"; }},
        {R"({"id": "a", "overlogged_time_string": null, "overlogged_time": 45})",
         [](const InsightTask& t) { return t.overloggedTime == "45"; }},
        {R"({"id": "a", "overlogged_time_string": "2h", "overlogged_time": 45})",
         [](const InsightTask& t) { return t.overloggedTime == "2h"; }},
        {R"({"id": "a", "total_minutes": 90, "days_overdue": "3"})",
         [](const InsightTask& t) { return t.allocation == "90" && t.daysOverdue == 3; }},
        // Past the range of an int: kept at its end, not wrapped round to a negative count.
        {R"({"id": "a", "days_overdue": 4294967296})", [](const InsightTask& t) { return t.daysOverdue == INT_MAX; }},
        {R"({"id": "a", "days_overdue": -1e300})", [](const InsightTask& t) { return t.daysOverdue == INT_MIN; }},
        {R"({"id": "a", "days_overdue": null, "total_minutes": null})",
         [](const InsightTask& t) { return !t.daysOverdue && !t.allocation && !t.overloggedTime; }},
        {R"({"id": "a", "end_date": "2025-03-07T10:00:00Z", "completed_at": "soon", "updated_at": 5})",
         [](const InsightTask& t) {
             // Compared in UTC, so the result does not depend on the time zone of the machine. A
             // date that does not parse, or one given as a number, is left unset and does not fail
             // the row.
             return t.endDate && t.endDate->toUTC() == QDateTime(QDate(2025, 3, 7), QTime(10, 0), Qt::UTC) &&
                    !t.completedAt && !t.updatedAt;
         }},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.json);
        const JsonDocument doc = insightsDoc(row.json);
        EXPECT_TRUE(row.check(InsightsApi::readTask(doc.root())));
    }
    // Colour and status are strict, unlike ids, counts and dates: a value of the wrong kind
    // throws. In the last case "status_name" is missing, so the fallback is read and its number is
    // refused as well.
    for (const char* bad : {R"({"id": "a", "status_color": 3})", R"({"id": "a", "status_name": true})",
                            R"({"id": "a", "status": 4})"}) {
        SCOPED_TRACE(bad);
        const JsonDocument doc = insightsDoc(bad);
        EXPECT_THROW(InsightsApi::readTask(doc.root()), JsonError);
    }
}

TEST(InsightsReaders, OverviewCountsAndTexts) {
    const JsonDocument bare = insightsDoc(R"({"total_logged_hours_string": "5h"})");
    const ProjectOverview empty = ProjectOverview::fromJson(bare.root());
    // A missing count is zero, while a missing text stays unset, so the two kinds of gap remain
    // distinct.
    EXPECT_EQ(empty.overdueCount, 0);
    EXPECT_EQ(empty.totalLoggedHoursString, "5h");
    EXPECT_EQ(empty.totalEstimatedHoursString, std::nullopt);
    const JsonDocument doc = insightsDoc(R"({"overdue_count": "7", "todo_tasks_count": 2.5, "time_spent_sum": "x"})");
    // Text that holds a number is counted, a fraction is rounded (2.5 gives 3), and text that is
    // no number gives 0 instead of failing.
    const ProjectOverview read = ProjectOverview::fromJson(doc.root());
    EXPECT_EQ(read.overdueCount, 7);
    EXPECT_EQ(read.todoTasksCount, 3);
    EXPECT_EQ(read.timeSpentSum, 0);
    // What is written is what was read, not what was sent: the rounded 3 and the 0 appear, and
    // unset texts are written as null. The string comparison also fixes the order of the keys.
    EXPECT_EQ(toJsonBytes(read.toJson().json()),
              R"({"total_tasks_count":0,"completed_tasks_count":0,"pending_tasks_count":0,"todo_tasks_count":3,)"
              R"("overdue_count":7,"last_week_count":0,"time_spent_sum":0,"total_logged_hours_string":null,)"
              R"("total_estimated_hours_string":null})");
    EXPECT_EQ(read.toString(),
              "ProjectOverview(totalTasksCount: 0, completedTasksCount: 0, pendingTasksCount: 0, todoTasksCount: 3, "
              "overdueCount: 7, lastWeekCount: 0, timeSpentSum: 0, totalLoggedHoursString: null, "
              "totalEstimatedHoursString: null)");
    // Two separate reads of one document must hash alike, as equal values have to when they serve
    // as hash keys.
    EXPECT_EQ(qHash(read), qHash(ProjectOverview::fromJson(doc.root())));
    const JsonDocument bad = insightsDoc(R"({"total_estimated_hours_string": 4})");
    // The leniency stops at the counts; a number where a text belongs still throws.
    EXPECT_THROW(ProjectOverview::fromJson(bad.root()), JsonError);
    // A body that is not a map reads as all zero.
    const JsonDocument list = insightsDoc("[1, 2]");
    EXPECT_EQ(ProjectOverview::fromJson(list.root()), ProjectOverview{});
}

TEST(InsightsReaders, BreakdownsMembersAndDeadline) {
    // The flag picks where the count comes from. Without it the count is "y", which may be text.
    // With it the count is the first entry of "data", so [3, 5] gives 3, while an empty list, or
    // text in place of a list, gives 0. A missing name becomes the text "null", and a numeric one
    // its digits.
    const struct {
        const char* json;
        bool priority;
        BreakdownItem want;
    } items[] = {
        {R"({"name": "Doing", "color": "#3b82f6", "y": "4"})", false, {"#3b82f6", 4, "Doing"}},
        {R"({"name": 3, "y": 2})", false, {std::nullopt, 2, "3"}},
        {R"({"color": null})", false, {std::nullopt, 0, "null"}},
        {R"({"name": "high", "data": [3, 5]})", true, {std::nullopt, 3, "high"}},
        {R"({"name": "high", "data": "3"})", true, {std::nullopt, 0, "high"}},
        {R"({"name": "high", "data": []})", true, {std::nullopt, 0, "high"}},
    };
    for (const auto& row : items) {
        SCOPED_TRACE(row.json);
        const JsonDocument doc = insightsDoc(row.json);
        EXPECT_EQ(InsightsApi::readBreakdownItem(doc.root(), row.priority), row.want);
    }
    // A bad colour fails the item, even though a missing or null colour is merely left unset.
    const JsonDocument badColor = insightsDoc(R"({"name": "x", "color": 5})");
    EXPECT_THROW(InsightsApi::readBreakdownItem(badColor.root(), false), JsonError);

    const JsonDocument member = insightsDoc(
        R"({"id": 12, "name": null, "task_count": "4", "done_task_count": 3, "contribution": 33.4})");
    const MemberLoad load = InsightsApi::readMemberLoad(member.root());
    // A null name gives empty text here, unlike the "null" of a breakdown item. The contribution
    // of 33.4 is rounded to 33, and the id 12 becomes text.
    EXPECT_EQ(load, (MemberLoad{.contribution = 33, .done = 3, .id = "12", .name = "", .tasks = 4}));

    const JsonDocument deadline = insightsDoc(
        R"({"deadline_logged_hours_string": null, "deadline_tasks_count": "2", "tasks": {"data": [{"id": "t1"}, 4]}})");
    // The tasks are taken from the "data" list inside "tasks". The entry 4 is not an object and is
    // skipped without failing the summary, so one task remains. Null logged hours give empty text,
    // not an unset value.
    const DeadlineSummary summary = InsightsApi::readDeadline(deadline.root());
    EXPECT_EQ(summary.loggedHours, "");
    EXPECT_EQ(summary.tasksCount, 2);
    ASSERT_EQ(summary.tasks.size(), 1);
    EXPECT_EQ(summary.tasks[0].id, "t1");
}

// Providers are looked up by their argument, and callers build a new scope or key each time.
// Unless equal arguments give equal providers, two readers of the same figures would not share one
// result.
TEST(InsightsReaders, KeysCompareByValue) {
    EXPECT_EQ((InsightsScope{false, "p1"}), (InsightsScope{false, "p1"}));
    EXPECT_NE((InsightsScope{false, "p1"}), (InsightsScope{true, "p1"}));
    EXPECT_EQ(insOverviewProvider(InsightsScope{false, "p1"}), insOverviewProvider(InsightsScope{false, "p1"}));
    const MemberTasksKey a{"m1", {true, "p1"}};
    EXPECT_EQ(qHash(a), qHash(MemberTasksKey{"m1", {true, "p1"}}));
    // The member is the same and only the flag inside the scope differs; that must be enough to
    // keep the two results apart.
    EXPECT_NE(insMemberTasksProvider(a), insMemberTasksProvider(MemberTasksKey{"m1", {false, "p1"}}));
}

// Adds nothing of its own; scope() and the transport come from the shared projects fixture.
class InsightsApiTest : public test::ProjectsFixture {};

TEST_F(InsightsApiTest, EveryCallSendsItsGoldenRequest) {
    const auto api = scope().read(insightsApiProvider);
    const QByteArray emptyList = R"({"done": true, "body": []})";
    const QByteArray emptyMap = R"({"done": true, "body": {}})";
    const QString base = QStringLiteral("/api/v1/project-insights/");
    // These addresses answer with a list as body, and those of the next loop with a map, so each
    // call gets a body of the kind it reads. The empty word in the next loop stands for the
    // overview itself, which has no word in its path. Replies are registered without the query;
    // that part is checked against row.path further down.
    for (const char* word : {"status-overview/", "priority-overview/", "late-tasks/", "early-tasks/", "overlogged-tasks/",
                             "overdue-tasks/"})
        transport->on("GET", base + QLatin1String(word) + "p%201", FakeReply::json(200, emptyList));
    for (const char* word : {"", "last-updated/", "deadline/", "members/stats/"})
        transport->on("GET", base + QLatin1String(word) + "p%201", FakeReply::json(200, emptyMap));
    transport->on("GET", "/api/v1/projects/overview-members/p%201", FakeReply::json(200, emptyList));
    transport->on("POST", base + "members/tasks", FakeReply::json(200, emptyList));
    // The space shows where the id is encoded: it is p%201 in the paths but stays "p 1" in the
    // JSON body of the member tasks request.
    const QString p = QStringLiteral("p 1");
    // A null body means that the request must carry none. The lambdas are coroutines and use their
    // captures through the closure, so the closure has to outlive the task; here it sits in the
    // table until waitFor is done. No row passes a limit, so the limit=20 in the last-updated path
    // is supplied by the call itself.
    const struct {
        const char* name;
        std::function<QCoro::Task<>()> call;
        QByteArray method;
        QString path;
        const char* body;
    } table[] = {
        {"overview", [=]() -> QCoro::Task<> { co_await api->overview(p, false); }, "GET",
         "/api/v1/project-insights/p%201?archived=false", nullptr},
        {"status", [=]() -> QCoro::Task<> { co_await api->byStatus(p, true); }, "GET",
         "/api/v1/project-insights/status-overview/p%201?archived=true", nullptr},
        {"priority", [=]() -> QCoro::Task<> { co_await api->byPriority(p, false); }, "GET",
         "/api/v1/project-insights/priority-overview/p%201?archived=false", nullptr},
        {"last updated", [=]() -> QCoro::Task<> { co_await api->lastUpdatedTasks(p, true); }, "GET",
         "/api/v1/project-insights/last-updated/p%201?limit=20&archived=true", nullptr},
        {"deadline", [=]() -> QCoro::Task<> { co_await api->deadline(p, false); }, "GET",
         "/api/v1/project-insights/deadline/p%201?archived=false", nullptr},
        {"member stats", [=]() -> QCoro::Task<> { co_await api->memberStats(p, false); }, "GET",
         "/api/v1/project-insights/members/stats/p%201?archived=false", nullptr},
        {"members", [=]() -> QCoro::Task<> { co_await api->tasksByMembers(p, true); }, "GET",
         "/api/v1/projects/overview-members/p%201?archived=true", nullptr},
        {"member tasks", [=]() -> QCoro::Task<> { co_await api->memberTasks(p, QStringLiteral("m1"), true); }, "POST",
         "/api/v1/project-insights/members/tasks", R"({"member_id":"m1","project_id":"p 1","archived":true})"},
        {"late", [=]() -> QCoro::Task<> { co_await api->completedLate(p, false); }, "GET",
         "/api/v1/project-insights/late-tasks/p%201?archived=false", nullptr},
        {"early", [=]() -> QCoro::Task<> { co_await api->completedEarly(p, false); }, "GET",
         "/api/v1/project-insights/early-tasks/p%201?archived=false", nullptr},
        {"overlogged", [=]() -> QCoro::Task<> { co_await api->overloggedTasks(p, false); }, "GET",
         "/api/v1/project-insights/overlogged-tasks/p%201?archived=false", nullptr},
        {"overdue", [=]() -> QCoro::Task<> { co_await api->overdueTasks(p, true); }, "GET",
         "/api/v1/project-insights/overdue-tasks/p%201?archived=true", nullptr},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // Forgets the requests of earlier rows, so that last() can only be one sent by this row.
        transport->clearRequests();
        const int taskWrites = scope().read(taskWritesSignalProvider);
        EXPECT_NO_THROW(test::waitFor(row.call()));
        EXPECT_EQ(scope().read(taskWritesSignalProvider), taskWrites);  // a read, also when sent as a POST
        // last() needs a non-empty list, so the row stops here when nothing was sent.
        ASSERT_FALSE(transport->requests().isEmpty());
        const HttpRequest& sent = transport->requests().last();
        EXPECT_EQ(sent.method, row.method);
        // The default formatting of QUrl would show %20 as a space again, so the fully encoded
        // form is asked for.
        EXPECT_EQ(sent.url.toString(QUrl::FullyEncoded), "https://service.test" + row.path);
        // Both sides fall back to "(none)", which keeps a request without a body apart from one
        // with an empty body and avoids building a string from a null pointer.
        EXPECT_EQ(sent.body.value_or("(none)").toStdString(), row.body ? row.body : "(none)");
    }
}

TEST_F(InsightsApiTest, ListsReadDataWrappersAndFailWholeOnABadColour) {
    const auto api = scope().read(insightsApiProvider);
    // The list is wrapped twice, as "data" inside "tasks". The entry "x" is not an object and is
    // dropped, leaving one task.
    transport->on("GET", "/api/v1/project-insights/last-updated/p1",
                  FakeReply::json(200, R"({"done": true, "body": {"tasks": {"data": [{"id": "t1", "name": "A"}, "x"]}}})"));
    const QList<InsightTask> last = test::waitFor(api->lastUpdatedTasks(QStringLiteral("p1"), false));
    ASSERT_EQ(last.size(), 1);
    EXPECT_EQ(last[0].name, "A");
    // The first entry is valid and only the second has a number for its colour. The whole call
    // must fail: an entry with a bad field is not dropped the way an entry that is no object is.
    transport->on("GET", "/api/v1/project-insights/status-overview/p1",
                  FakeReply::json(200, R"({"done": true, "body": [{"name": "A", "color": "#fff", "y": 1},
                      {"name": "B", "color": 7, "y": 2}]})"));
    // Accepts any exception, so this pins that the call fails, not the type of error that reaches
    // the caller.
    EXPECT_ANY_THROW(test::waitFor(api->byStatus(QStringLiteral("p1"), false)));
}

}  // namespace
}  // namespace tallowen
