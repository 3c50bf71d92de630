/*
 * Fetches a project's insight figures and converts the service's loosely typed JSON into plain
 * structs. Each public call builds a path, awaits apiCall and hands the envelope's body to a
 * reader; the readers do no network work and depend on nothing but the JSON given to them. Every
 * task list, including the one inside the deadline summary, goes through readTask, so a change
 * there reaches all of them. The late, early, overlogged and overdue lists also share one request
 * method and differ in a single path word.
 */
#include "features/insights/data/insights_api.h"

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/loose_json.h"
#include "features/projects/data/planning_json.h"

namespace tallowen {

using record_json::looseInt;

namespace {

// Ends in a slash because callers append the next segment directly.
const QString kBase = QStringLiteral("/api/v1/project-insights/");

// For query strings, where the flag must be text; memberTasks sends it as a JSON boolean instead.
QString archivedText(bool archived) {
    return archived ? QStringLiteral("true") : QStringLiteral("false");
}

HttpQuery archivedQuery(bool archived) {
    return HttpQuery{{QStringLiteral("archived"), archivedText(archived)}};
}

// A value kept in its text form when it is neither absent nor null.
std::optional<QString> optionalTextForm(const JsonValue& value) {
    // Checked first because idText returns a plain QString, which could not tell a missing value
    // from a present one.
    if (value.isNullOrAbsent()) return std::nullopt;
    return planning_json::idText(value);
}

// Used for printing only: an absent text and a text that reads "null" look the same in the output.
QString nullText(const std::optional<QString>& text) {
    return text.value_or(QStringLiteral("null"));
}

QList<InsightTask> readTasks(const std::vector<JsonValue>& items) {
    return mapEach(items, [](const JsonValue& item) { return InsightsApi::readTask(item); });
}

// Where a map is expected, anything else reads as an empty map.
JsonValue mapOrEmpty(const JsonValue& value) {
    return value.isObject() ? value : emptyJsonObject();
}

}  // namespace

ProjectOverview ProjectOverview::fromJson(const JsonValue& input) {
    // A body that is not an object, such as a list, gives zero counts and absent texts instead of
    // a failed read.
    const JsonValue json = mapOrEmpty(input);
    ProjectOverview o;
    o.totalTasksCount = looseInt(json["total_tasks_count"]);
    o.completedTasksCount = looseInt(json["completed_tasks_count"]);
    o.pendingTasksCount = looseInt(json["pending_tasks_count"]);
    o.todoTasksCount = looseInt(json["todo_tasks_count"]);
    o.overdueCount = looseInt(json["overdue_count"]);
    o.lastWeekCount = looseInt(json["last_week_count"]);
    o.timeSpentSum = looseInt(json["time_spent_sum"]);
    // The two texts use the strict reader, unlike optionalTextForm, which also accepts values that
    // are not text.
    o.totalLoggedHoursString = planning_json::optionalText(json["total_logged_hours_string"]);
    o.totalEstimatedHoursString = planning_json::optionalText(json["total_estimated_hours_string"]);
    return o;
}

// Writes the same nine keys that fromJson reads, so a renamed or added key has to be changed in
// both.
JsonObjectWriter ProjectOverview::toJson() const {
    JsonObjectWriter json;
    json.set("total_tasks_count", totalTasksCount)
        .set("completed_tasks_count", completedTasksCount)
        .set("pending_tasks_count", pendingTasksCount)
        .set("todo_tasks_count", todoTasksCount)
        .set("overdue_count", overdueCount)
        .set("last_week_count", lastWeekCount)
        .set("time_spent_sum", timeSpentSum)
        .setOptional("total_logged_hours_string", totalLoggedHoursString)
        .setOptional("total_estimated_hours_string", totalEstimatedHoursString);
    return json;
}

QString ProjectOverview::toString() const {
    // The two texts are filled in by one arg call with two arguments, which replaces %8 and %9 in
    // a single pass. With separate calls, a logged-hours text containing "%9" would have that part
    // replaced by the estimate.
    return QStringLiteral("ProjectOverview(totalTasksCount: %1, completedTasksCount: %2, pendingTasksCount: %3, "
                          "todoTasksCount: %4, overdueCount: %5, lastWeekCount: %6, timeSpentSum: %7, "
                          "totalLoggedHoursString: %8, totalEstimatedHoursString: %9)")
        .arg(totalTasksCount)
        .arg(completedTasksCount)
        .arg(pendingTasksCount)
        .arg(todoTasksCount)
        .arg(overdueCount)
        .arg(lastWeekCount)
        .arg(timeSpentSum)
        .arg(nullText(totalLoggedHoursString), nullText(totalEstimatedHoursString));
}

InsightTask InsightsApi::readTask(const JsonValue& json) {
    InsightTask t;
    t.allocation = optionalTextForm(json["total_minutes"]);
    t.completedAt = LooseDate::read(json["completed_at"]);
    // Absent stays apart from zero: looseInt alone would turn a null into 0, and a task without a
    // figure would look like one that is 0 days overdue.
    const JsonValue days = json["days_overdue"];
    if (!days.isNullOrAbsent()) t.daysOverdue = looseInt(days);
    t.endDate = LooseDate::read(json["end_date"]);
    t.id = planning_json::idText(json["id"]);
    t.name = planning_json::nameText(json["name"]);
    t.overloggedTime = optionalTextForm(json["overlogged_time_string"]);
    // The second key is tried only when the first is absent or null. An empty text under the first
    // key counts as present and is kept.
    if (!t.overloggedTime) t.overloggedTime = optionalTextForm(json["overlogged_time"]);
    t.statusColor = planning_json::optionalText(json["status_color"]);
    t.statusName = planning_json::optionalText(json["status_name"]);
    // Same order of preference: "status_name" wins, and "status" is read only when it gave
    // nothing.
    if (!t.statusName) t.statusName = planning_json::optionalText(json["status"]);
    t.updatedAt = LooseDate::read(json["updated_at"]);
    return t;
}

BreakdownItem InsightsApi::readBreakdownItem(const JsonValue& json, bool priority) {
    BreakdownItem item;
    item.name = planning_json::idText(json["name"]);
    item.color = planning_json::optionalText(json["color"]);
    // The two breakdowns carry their count in different places. A status item with "y": 4 counts
    // 4, and a priority item with "data": [7] counts 7.
    if (!priority) {
        item.count = looseInt(json["y"]);
    } else {
        const JsonValue data = json["data"];
        // Only the first element counts. The size is checked because an empty array has no first
        // element to dereference; then, as with a missing "data", the count stays 0.
        if (data.isArray() && data.size() > 0) item.count = looseInt(*data.items().begin());
    }
    return item;
}

MemberLoad InsightsApi::readMemberLoad(const JsonValue& json) {
    MemberLoad m;
    m.id = planning_json::idText(json["id"]);
    m.name = planning_json::nameText(json["name"]);
    m.contribution = looseInt(json["contribution"]);
    m.done = looseInt(json["done_task_count"]);
    m.overdue = looseInt(json["overdue_task_count"]);
    m.pending = looseInt(json["pending_task_count"]);
    m.tasks = looseInt(json["task_count"]);
    return m;
}

InsightMemberStats InsightsApi::readMemberStats(const JsonValue& input) {
    const JsonValue body = mapOrEmpty(input);
    // Designated initializers must follow the order in which the struct declares its members, so
    // reordering those fields breaks this line.
    return InsightMemberStats{.members = looseInt(body["total_members_count"]),
                              .overdueMembers = looseInt(body["overdue_members"]),
                              .unassigned = looseInt(body["unassigned_members"])};
}

DeadlineSummary InsightsApi::readDeadline(const JsonValue& input) {
    const JsonValue body = mapOrEmpty(input);
    DeadlineSummary d;
    // loggedHours is not optional, so a missing value becomes an empty text here.
    d.loggedHours = optionalTextForm(body["deadline_logged_hours_string"]).value_or(QString());
    d.tasks = readTasks(asJsonList(body["tasks"]));
    // The service's own figure, not the length of the list above; the two need not agree.
    d.tasksCount = looseInt(body["deadline_tasks_count"]);
    return d;
}

// The ids are by-value parameters, here and in the other calls, so that they live in the
// coroutine's frame. This path has no word between the base and the project id, unlike the other
// insights paths.
QCoro::Task<ProjectOverview> InsightsApi::overview(QString projectId, bool archived) const {
    const HttpResponse reply =
        co_await apiCall(client_, "GET", kBase + encodePathSegment(projectId), archivedQuery(archived));
    co_return ProjectOverview::fromJson(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<QList<BreakdownItem>> InsightsApi::byStatus(QString projectId, bool archived) const {
    const HttpResponse reply = co_await apiCall(
        client_, "GET", kBase + QStringLiteral("status-overview/") + encodePathSegment(projectId), archivedQuery(archived));
    // false makes readBreakdownItem take the count from "y"; byPriority passes true to take it
    // from "data".
    co_return mapEach(ApiEnvelope::bodyList(reply), [](const JsonValue& item) { return readBreakdownItem(item, false); });
}

QCoro::Task<QList<BreakdownItem>> InsightsApi::byPriority(QString projectId, bool archived) const {
    const HttpResponse reply =
        co_await apiCall(client_, "GET", kBase + QStringLiteral("priority-overview/") + encodePathSegment(projectId),
                         archivedQuery(archived));
    co_return mapEach(ApiEnvelope::bodyList(reply), [](const JsonValue& item) { return readBreakdownItem(item, true); });
}

QCoro::Task<QList<InsightTask>> InsightsApi::lastUpdatedTasks(QString projectId, bool archived) const {
    // The limit is fixed, so at most 20 tasks are asked for whatever the project's size.
    HttpQuery query{{QStringLiteral("limit"), QStringLiteral("20")}, {QStringLiteral("archived"), archivedText(archived)}};
    const HttpResponse reply = co_await apiCall(
        client_, "GET", kBase + QStringLiteral("last-updated/") + encodePathSegment(projectId), std::move(query));
    // The list sits under "tasks" in an object here, whereas the other task list calls get a bare
    // list as the body.
    co_return readTasks(asJsonList(ApiEnvelope::bodyMap(reply)["tasks"]));
}

QCoro::Task<DeadlineSummary> InsightsApi::deadline(QString projectId, bool archived) const {
    const HttpResponse reply = co_await apiCall(
        client_, "GET", kBase + QStringLiteral("deadline/") + encodePathSegment(projectId), archivedQuery(archived));
    co_return readDeadline(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<InsightMemberStats> InsightsApi::memberStats(QString projectId, bool archived) const {
    const HttpResponse reply = co_await apiCall(
        client_, "GET", kBase + QStringLiteral("members/stats/") + encodePathSegment(projectId), archivedQuery(archived));
    co_return readMemberStats(ApiEnvelope::bodyMap(reply));
}

// The one call outside kBase: its path belongs to the projects routes.
QCoro::Task<QList<MemberLoad>> InsightsApi::tasksByMembers(QString projectId, bool archived) const {
    const HttpResponse reply =
        co_await apiCall(client_, "GET", QStringLiteral("/api/v1/projects/overview-members/") + encodePathSegment(projectId),
                         archivedQuery(archived));
    co_return mapEach(ApiEnvelope::bodyList(reply), [](const JsonValue& item) { return readMemberLoad(item); });
}

QCoro::Task<QList<InsightTask>> InsightsApi::memberTasks(QString projectId, QString memberId, bool archived) const {
    JsonObjectWriter body;
    // The ids travel in the JSON body, not in the path, so they are not percent-encoded.
    body.set("member_id", memberId).set("project_id", projectId).set("archived", archived);
    // A query sent as a POST: it changes no task, so it reloads no list.
    RequestOptions options;
    options.readOnly = true;
    const HttpResponse reply =
        co_await apiCall(client_, "POST", kBase + QStringLiteral("members/tasks"), {}, body.toBytes(), options);
    co_return readTasks(ApiEnvelope::bodyList(reply));
}

// The word goes into the path as it is, without encoding, and only its pointer is kept in the
// coroutine's frame, so callers pass string literals. For example, "late-tasks" with project "p1"
// requests /api/v1/project-insights/late-tasks/p1.
QCoro::Task<QList<InsightTask>> InsightsApi::taskList(const char* word, QString projectId, bool archived) const {
    const HttpResponse reply =
        co_await apiCall(client_, "GET", kBase + QLatin1String(word) + QLatin1Char('/') + encodePathSegment(projectId),
                         archivedQuery(archived));
    co_return readTasks(ApiEnvelope::bodyList(reply));
}

// Not a coroutine itself: it returns taskList's task directly. Moving the id is fine because
// taskList takes it by value and so owns it for the whole request. The three methods below work
// the same way.
QCoro::Task<QList<InsightTask>> InsightsApi::completedLate(QString projectId, bool archived) const {
    return taskList("late-tasks", std::move(projectId), archived);
}

QCoro::Task<QList<InsightTask>> InsightsApi::completedEarly(QString projectId, bool archived) const {
    return taskList("early-tasks", std::move(projectId), archived);
}

QCoro::Task<QList<InsightTask>> InsightsApi::overloggedTasks(QString projectId, bool archived) const {
    return taskList("overlogged-tasks", std::move(projectId), archived);
}

QCoro::Task<QList<InsightTask>> InsightsApi::overdueTasks(QString projectId, bool archived) const {
    return taskList("overdue-tasks", std::move(projectId), archived);
}

}  // namespace tallowen
