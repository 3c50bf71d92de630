/*
 * Fetches the members of a project's workload for a date range and reads their JSON into
 * WorkloadMember values. The provider family subscribes to the project's updates and calls
 * members(), which drops entries without an id before reading the rest. While a member is read,
 * its flat list of task and time-log entries is folded into one WorkloadTask per task.
 * workloadCapacity() later works on the parsed working days and hours alone, without another
 * request.
 */
#include "features/workload/data/project_workload_api.h"

#include <QHash>

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "features/projects/data/planning_json.h"
#include "features/tasks/application/project_updates.h"

namespace tallowen {

namespace {

// Must stay in this order: index n - 1 is the day QDate::dayOfWeek() calls n.
constexpr const char* kWeekdays[] = {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};

QSet<int> workingDaysOf(const JsonValue& value) {
    QSet<int> days;
    if (value.isObject()) {
        for (int n = 1; n <= 7; ++n) {
            if (planning_json::flag(value[kWeekdays[n - 1]])) days.insert(n);
        }
    }
    // A value that is no map, or a map with no day set, counts as Monday to Friday, so the result
    // is never empty. With only "monday" and "sunday" set it is {1, 7}.
    if (days.isEmpty()) days = {1, 2, 3, 4, 5};
    return days;
}

bool isEntryType(const JsonValue& entry, const char* type) {
    const JsonValue value = entry["entry_type"];
    return value.isString() && value.toString() == QLatin1String(type);
}

QList<WorkloadTask> tasksOf(const JsonValue& value) {
    // QHash has no defined order, so the ids are also listed as they first appear. Entries A task,
    // B time_log 2, A time_log 1.5, A time_log 0.5 give A with 2 hours, then B with 2 hours.
    QList<QString> order;
    QHash<QString, std::vector<JsonValue>> groups;
    for (const JsonValue& entry : planning_json::list(value)) {
        const QString id = planning_json::idText(entry["task_id"]);
        // Has to be asked before groups[id], which creates the missing group.
        if (!groups.contains(id)) order.push_back(id);
        groups[id].push_back(entry);
    }
    QList<WorkloadTask> tasks;
    for (const QString& id : order) {
        const std::vector<JsonValue>& entries = groups[id];
        // The first "task" entry supplies the name, dates and status; a task known only from its
        // time logs takes them from its first entry. A group holds at least one entry, so front()
        // is valid.
        const JsonValue* describing = &entries.front();
        for (const JsonValue& entry : entries) {
            if (isEntryType(entry, "task")) {
                describing = &entry;
                break;
            }
        }
        WorkloadTask task{.id = id,
                          .name = planning_json::nameText((*describing)["task_name"]),
                          .start = planning_json::dayPrefix((*describing)["start_date"]),
                          .end = planning_json::dayPrefix((*describing)["end_date"]),
                          .statusName = planning_json::optionalText((*describing)["status_name"]),
                          .statusColor = planning_json::optionalText((*describing)["status_color"]),
                          .loggedHours = 0};
        for (const JsonValue& entry : entries) {
            // Only time logs add hours, so hours on other kinds of entry are left out.
            if (isEntryType(entry, "time_log"))
                task.loggedHours += planning_json::number(entry["logged_hours"]);
        }
        tasks.push_back(std::move(task));
    }
    return tasks;
}

}  // namespace

WorkloadMember WorkloadMember::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    WorkloadMember member;
    const JsonValue projectMemberId = json["project_member_id"];
    member.id =
        planning_json::idText(projectMemberId.isNullOrAbsent() ? json["team_member_id"] : projectMemberId);
    member.name = planning_json::nameText(json["name"]);
    member.avatarUrl = planning_json::optionalText(json["avatar_url"]);
    member.email = planning_json::nonEmptyText(json["email"]);
    member.isPending = planning_json::flag(json["pending_invitation"]);
    member.isActive = planning_json::flagDefaultTrue(json["active"]);
    member.hoursPerDay = planning_json::number(json["org_working_hours"], 8);
    const JsonValue logs = json["logs_date_union"];
    // Null or absent logs leave the total at 0, while any other value that is not a map is an
    // error. The total arrives in seconds, unlike the tasks' hours: 7200 becomes 2.
    if (!logs.isNullOrAbsent()) {
        if (!logs.isObject()) logs.failExpected("a map or null");
        member.loggedHours = planning_json::number(logs["total_time_spent_seconds"]) / 3600;
    }
    member.hasAnyAssignment = planning_json::flagDefaultTrue(json["has_any_assignment"]);
    member.tasks = tasksOf(json["tasks"]);
    member.workingDays = workingDaysOf(json["org_working_days"]);
    return member;
}

double workloadCapacity(const WorkloadMember& member, QDate from, QDate to) {
    // An invalid QDate sorts before valid ones and stays invalid in addDays(), so an invalid
    // `from` would keep the loop below running forever.
    if (!from.isValid() || !to.isValid()) return 0;
    int days = 0;
    // Both ends count: Monday to Sunday with five working days of 8 hours gives 40.
    for (QDate day = from; day <= to; day = day.addDays(1)) {
        if (member.workingDays.contains(day.dayOfWeek())) ++days;
    }
    return days * member.hoursPerDay;
}

// The query is taken by value so that the coroutine owns it across the await.
QCoro::Task<QList<WorkloadMember>> ProjectWorkloadApi::members(WorkloadQuery query) const {
    HttpQuery params{{QStringLiteral("start_date"), query.firstDay}, {QStringLiteral("end_date"), query.lastDay}};
    const HttpResponse reply = co_await apiCall(
        client_, "GET", QStringLiteral("/api/v1/workload-gannt/workload-members/") + encodePathSegment(query.projectId),
        std::move(params));
    std::vector<JsonValue> members;
    for (const JsonValue& member : ApiEnvelope::bodyList(reply)) {
        // Either id is enough, as WorkloadMember::fromJson() falls back from the first to the
        // second. An entry with neither could not be told apart from others and is skipped without
        // an error.
        if (!member["project_member_id"].isNullOrAbsent() || !member["team_member_id"].isNullOrAbsent()) {
            members.push_back(member);
        }
    }
    co_return readEach<WorkloadMember>(members);
}

const Provider<std::shared_ptr<ProjectWorkloadApi>> projectWorkloadApiProvider(
    [](Ref ref) { return std::make_shared<ProjectWorkloadApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "projectWorkloadApiProvider"});

const FutureProviderFamily<QList<WorkloadMember>, WorkloadQuery> projectWorkloadProvider(
    [](Ref ref, WorkloadQuery query) -> QCoro::Task<QList<WorkloadMember>> {
        // Set up before the request is awaited, so listening already covers the time of the load.
        // The callback holds its own copy of `ref`, and invalidating makes the family entry for
        // this query load again.
        listenForProjectUpdates(ref, query.projectId, [ref] { ref.invalidateSelf(); });
        const auto api = ref.watch(projectWorkloadApiProvider);
        co_return co_await api->members(query);
    },
    ProviderOptions{.name = "projectWorkloadProvider"});

}  // namespace tallowen
