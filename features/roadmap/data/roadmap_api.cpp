/*
 * Reads a project's roadmap from the server into records and sends changes to it. A read starts at
 * a family provider, which takes the api from roadmapApiProvider and awaits its GET; the rows of
 * the reply then pass through withIds() and become records in fromJson(). A write builds a JSON
 * body and returns the task of apiWrite() for the caller to await. Writes do not touch the list
 * providers, so a list that is already loaded does not change by itself after one.
 */
#include "features/roadmap/data/roadmap_api.h"

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "features/projects/data/planning_json.h"

namespace tallowen {

namespace {

// T is named by the caller and Read is deduced. The rows keep the order of the JSON, and
// duplicates stay.
template <class T, class Read>
QList<T> readRows(const JsonValue& value, Read&& read) {
    QList<T> out;
    for (const JsonValue& item : planning_json::list(value)) out.push_back(read(item));
    return out;
}

}  // namespace

// The text is sent as group_by. The switch has no default, so a compiler can warn when a new group
// lacks a case; the last return covers a value outside the enum.
QString wireText(RoadmapGroup group) {
    switch (group) {
        case RoadmapGroup::phase:
            return QStringLiteral("phase");
        case RoadmapGroup::status:
            return QStringLiteral("status");
        case RoadmapGroup::priority:
            return QStringLiteral("priority");
    }
    return QStringLiteral("phase");
}

// Three phases a, b, c give (a, 3), (b, 2), (c, 1): the first gets the highest index and the last
// gets 1, not 0. The numbers depend on the length of the list, so a partial list would reuse
// indexes that belong to phases left out of it. An empty list gives an empty result.
QList<std::pair<QString, int>> phaseSortIndexes(const QList<QString>& phaseIds) {
    QList<std::pair<QString, int>> out;
    const int n = int(phaseIds.size());
    for (int i = 0; i < n; ++i) out.push_back({phaseIds[i], n - i});
    return out;
}

RoadmapPhase RoadmapPhase::fromJson(const JsonValue& json) {
    // Checked before any field is read, so that a row which is not an object is not read as a
    // phase with blank fields.
    record_json::requireMap(json);
    // Designated initialisers must follow the order in which the struct declares its fields; a
    // field added there has to take the same place here.
    return RoadmapPhase{.color = planning_json::optionalText(json["color_code"]),
                        .doing = planning_json::count(json["doing_count"]),
                        .done = planning_json::count(json["done_count"]),
                        .end = planning_json::dayPrefix(json["end_date"]),
                        .id = planning_json::idText(json["id"]),
                        .name = planning_json::nameText(json["name"]),
                        .start = planning_json::dayPrefix(json["start_date"]),
                        .todo = planning_json::count(json["todo_count"]),
                        .total = planning_json::count(json["total_tasks"])};
}

RoadmapTask RoadmapTask::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    RoadmapTask task;
    // An assignee's id comes from team_member_id, so it is to be compared with team member ids.
    task.assignees = readRows<AssigneeRef>(json["assignees"], [](const JsonValue& a) {
        return AssigneeRef{.avatarUrl = planning_json::optionalText(a["avatar_url"]),
                           .id = planning_json::idText(a["team_member_id"]),
                           .name = planning_json::nameText(a["assignee_name"])};
    });
    // Two rows for task t1 with the ids d1 and d2 give blockedBy = t1, t1 and blockedLinks = t1 ->
    // d2, since inserting into a QMap replaces the earlier value.
    for (const JsonValue& dependency : planning_json::list(json["dependencies"])) {
        const JsonValue related = dependency["related_task_id"];
        // A dependency that names no task is skipped whole, its own id included.
        if (related.isNullOrAbsent()) continue;
        task.blockedBy.push_back(planning_json::idText(related));
        const JsonValue id = dependency["id"];
        // Without an id the task still counts as blocking but gets no link, so a lookup in
        // blockedLinks can miss an id that blockedBy holds.
        if (!id.isNullOrAbsent())
            task.blockedLinks.insert(planning_json::idText(related), planning_json::idText(id));
    }
    task.end = planning_json::dayPrefix(json["end_date"]);
    task.id = planning_json::idText(json["id"]);
    task.isDone = planning_json::flag(json["done"]);
    task.name = planning_json::nameText(json["name"]);
    task.phases = readRows<RoadmapPhaseTag>(json["phases"], [](const JsonValue& p) {
        return RoadmapPhaseTag{.color = planning_json::optionalText(p["phase_color"]),
                               .id = planning_json::idText(p["phase_id"]),
                               .name = planning_json::nameText(p["phase_name"])};
    });
    task.priorityColor = planning_json::optionalText(json["priority_color"]);
    task.priorityName = planning_json::optionalText(json["priority_name"]);
    task.priorityValue = planning_json::count(json["priority_value"]);
    task.start = planning_json::dayPrefix(json["start_date"]);
    task.statusColor = planning_json::optionalText(json["status_color"]);
    task.statusName = planning_json::optionalText(json["status_name"]);
    task.subtasks = readRows<RoadmapSubtask>(json["subtasks"], [](const JsonValue& s) {
        return RoadmapSubtask{.end = planning_json::dayPrefix(s["end_date"]),
                              .id = planning_json::idText(s["id"]),
                              .isDone = planning_json::flag(s["done"]),
                              .name = planning_json::nameText(s["name"]),
                              .start = planning_json::dayPrefix(s["start_date"])};
    });
    return task;
}

// The project id is taken by value so that the coroutine keeps its own copy while it waits for the
// reply.
QCoro::Task<QList<RoadmapPhase>> RoadmapApi::phases(QString projectId) const {
    HttpQuery query{{QStringLiteral("project_id"), projectId}};
    const HttpResponse reply =
        co_await apiCall(client_, "GET", QStringLiteral("/api/v1/roadmap/project-phases"), std::move(query));
    co_return readEach<RoadmapPhase>(planning_json::withIds(ApiEnvelope::bodyList(reply)));
}

// The grouping is only a parameter of the request; the result is one flat list of tasks in the
// order of the reply.
QCoro::Task<QList<RoadmapTask>> RoadmapApi::tasks(QString projectId, RoadmapGroup group) const {
    HttpQuery query{{QStringLiteral("project_id"), projectId}, {QStringLiteral("group_by"), wireText(group)}};
    const HttpResponse reply =
        co_await apiCall(client_, "GET", QStringLiteral("/api/v1/roadmap/roadmap-tasks"), std::move(query));
    co_return readEach<RoadmapTask>(planning_json::withIds(ApiEnvelope::bodyList(reply)));
}

QCoro::Task<> RoadmapApi::createPhase(QString projectId, QString name, QString color, std::optional<QString> start,
                                      std::optional<QString> end) const {
    JsonObjectWriter body;
    body.set("project_id", projectId).set("name", name).set("color_code", color);
    // Either date may be missing. No NoneAs is given here, so the writer's default decides how a
    // missing date is sent, unlike the colour in updatePhase().
    body.setOptional("start_date", start).setOptional("end_date", end);
    return apiWrite(client_, "POST", QStringLiteral("/api/v1/roadmap/create-phase"), HttpQuery(), body.toBytes());
}

QCoro::Task<> RoadmapApi::updatePhase(QString projectId, QString phaseId, QString name,
                                      std::optional<QString> color) const {
    JsonObjectWriter body;
    body.set("phase_id", phaseId).set("project_id", projectId).set("name", name);
    // Omitted leaves the key out of the body altogether, and that absence is what keeps the
    // present colour.
    body.setOptional("color_code", color, NoneAs::Omitted);
    return apiWrite(client_, "PUT", QStringLiteral("/api/v1/roadmap/update-phase"), HttpQuery(), body.toBytes());
}

// Uses the same endpoint as updatePhase(), but sends only the dates, without name or colour. Both
// days are required, so this call cannot clear one.
QCoro::Task<> RoadmapApi::setPhaseDates(QString projectId, QString phaseId, QString start, QString end) const {
    JsonObjectWriter body;
    body.set("phase_id", phaseId).set("project_id", projectId).set("start_date", start).set("end_date", end);
    return apiWrite(client_, "PUT", QStringLiteral("/api/v1/roadmap/update-phase"), HttpQuery(), body.toBytes());
}

QCoro::Task<> RoadmapApi::reorderPhases(QString projectId, QList<QString> phaseIds) const {
    JsonObjectWriter body;
    body.set("project_id", projectId);
    // For the order a, b the array is {phase_id: a, sort_index: 2}, {phase_id: b, sort_index: 1}.
    body.setArray("phase_orders", phaseSortIndexes(phaseIds), [](const std::pair<QString, int>& order) {
        return OrderedJson{{"phase_id", jsonOf(order.first)}, {"sort_index", order.second}};
    });
    return apiWrite(client_, "POST", QStringLiteral("/api/v1/roadmap/reorder-phases"), HttpQuery(), body.toBytes());
}

QCoro::Task<> RoadmapApi::createTask(QString projectId, QString name, std::optional<QString> phaseId,
                                     std::optional<QString> start, std::optional<QString> end) const {
    JsonObjectWriter body;
    // A task may be created without a phase; phaseId is then none.
    body.set("project_id", projectId).set("name", name).setOptional("phase_id", phaseId);
    body.setOptional("start_date", start).setOptional("end_date", end);
    return apiWrite(client_, "POST", QStringLiteral("/api/v1/roadmap/create-task"), HttpQuery(), body.toBytes());
}

// The task id alone identifies the task, so no project id is sent. Unlike the dates of a phase,
// these go out as a POST.
QCoro::Task<> RoadmapApi::setTaskDates(QString taskId, QString start, QString end) const {
    JsonObjectWriter body;
    body.set("task_id", taskId).set("start_date", start).set("end_date", end);
    return apiWrite(client_, "POST", QStringLiteral("/api/v1/roadmap/update-task-dates"), HttpQuery(),
                    body.toBytes());
}

// Watching the client means that a new client leads to a new api, and the lists below, which watch
// the api, are then loaded again.
const Provider<std::shared_ptr<RoadmapApi>> roadmapApiProvider(
    [](Ref ref) { return std::make_shared<RoadmapApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "roadmapApiProvider"});

const FutureProviderFamily<QList<RoadmapPhase>, QString> roadmapPhasesProvider(
    [](Ref ref, QString projectId) -> QCoro::Task<QList<RoadmapPhase>> {
        // The local shared pointer keeps the api alive while its member coroutine is suspended.
        const auto api = ref.watch(roadmapApiProvider);
        co_return co_await api->phases(projectId);
    },
    ProviderOptions{.name = "roadmapPhasesProvider"});

// Each pair of project and group has its own entry, so switching a project from phase to status
// asks for another list and does not regroup the one already loaded.
const FutureProviderFamily<QList<RoadmapTask>, RoadmapTasksKey> roadmapTasksProvider(
    [](Ref ref, RoadmapTasksKey key) -> QCoro::Task<QList<RoadmapTask>> {
        const auto api = ref.watch(roadmapApiProvider);
        co_return co_await api->tasks(key.projectId, key.group);
    },
    ProviderOptions{.name = "roadmapTasksProvider"});

}  // namespace tallowen
