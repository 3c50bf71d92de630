/*
 * Turns the client's task operations into REST requests, one request a call, and the replies into
 * typed records. Reads go out through apiCall; ApiEnvelope unwraps the body, and its entries are
 * then read one by one. Writes go through apiWrite and give back no value; the exception is the
 * story-point scale, which is written with apiCall because its reply is read. The bulk edits add
 * their own fields to a common body and share one helper for the path and the project query. The
 * two task row lists are parsed on a worker thread. The methods share only client_ and keep
 * nothing between calls, so this code needs no order among them.
 */
#include "features/tasks/data/tasks_api.h"

#include <functional>

#include <type_traits>
#include <vector>

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "core/utils/errors.h"
#include "core/utils/worker_thread.h"

namespace tallowen {

namespace {

// Ids that become part of a path below go through here first. Ids in a query or a body are handed
// over unencoded, so do not pass them through this as well.
QString segment(const QString& id) {
    return encodePathSegment(id);
}


// A search result names the task "value" and "label".
TaskRef taskRefOf(const JsonValue& entry) {
    // The label is looked at before it is turned into text, so a result without one gets an empty
    // name. For example {"value": "t1", "label": null, "task_key": "AB-3"} gives id "t1", name ""
    // and key "AB-3".
    const JsonValue label = entry["label"];
    return TaskRef({.id = record_json::textFormOf(entry["value"]),
                    .name = label.isNullOrAbsent() ? QString() : record_json::textFormOf(label),
                    .taskKey = entry["task_key"].toOptionalString()});
}

// A missing name and a missing colour end differently: the name becomes an empty string, while the
// colour stays an optional, so a caller can still tell that none was given.
StatusCategory statusCategoryOf(const JsonValue& entry) {
    const JsonValue name = entry["name"];
    return StatusCategory({.id = record_json::textFormOf(entry["id"]),
                           .name = name.isNullOrAbsent() ? QString() : record_json::textFormOf(name),
                           .colorCode = entry["color_code"].toOptionalString()});
}

// Entries of a member list, without those flagged true under `flag`.
QList<TaskMember> membersWithout(const std::vector<JsonValue>& items, std::string_view flag) {
    // The kept entries stay in the order of the reply, and a list whose entries are all flagged
    // gives an empty result, not an error.
    QList<TaskMember> out;
    for (const JsonValue& item : items) {
        const JsonValue marked = item[flag];
        // Only a JSON true drops the entry. With flag "is_pending", {"is_pending": true} is left
        // out, while false, null, a missing key, the text "true" and the number 1 all keep the
        // member. The type is tested first so that toBool is asked only of a real boolean.
        if (marked.isBool() && marked.toBool()) continue;
        out.push_back(TaskMember::fromJson(item));
    }
    return out;
}

// Wraps each id in a map of its own: ["a", "b"] becomes [{"id": "a"}, {"id": "b"}]. Order and
// duplicates are kept, and no ids give an empty array. It serves labels, members and phases; the
// selected tasks of a bulk edit and the status order go out as plain id lists instead.
OrderedJson idMaps(const QStringList& ids) {
    OrderedJson list = OrderedJson::array();
    // object() fixes the type of the entry, so nlohmann does not have to work out from the nested
    // braces whether an object or an array is meant.
    for (const QString& id : ids) list.push_back(OrderedJson::object({{"id", jsonOf(id)}}));
    return list;
}

// The phase writes carry the same project id under two keys. Reading the phases sends only "id",
// so this query is not used there.
HttpQuery projectQuery(const QString& projectId) {
    return {{QStringLiteral("id"), projectId}, {QStringLiteral("current_project_id"), projectId}};
}

// The body of a bulk edit: the selected rows first, then what the operation adds.
JsonObjectWriter bulkBody(const QStringList& taskIds) {
    // Whether an empty selection is worth a request is left to the caller; nothing here or in bulk
    // holds one back.
    JsonObjectWriter body;
    body.set("tasks", taskIds);
    return body;
}

// PUT /api/v1/tasks/bulk/{operation}: the extra query, then "project".
QCoro::Task<> bulk(std::shared_ptr<HttpClient> client, const char* operation, const QString& projectId,
                   const JsonObjectWriter& body, HttpQuery extraQuery = {}) {
    // extraQuery is this function's own copy, so adding to it does not touch the caller's list.
    // The project goes last: archiving in project p1 gives type=archive, then project=p1.
    extraQuery.push_back({QStringLiteral("project"), projectId});
    // The body is turned into bytes during this call. That matters because callers pass a
    // temporary writer that dies at the end of their return statement: if this became a coroutine,
    // the reference to it would dangle after the first suspension. The operation is appended to
    // the path as it is, so it has to be a fixed word that needs no encoding, such as "due-date".
    return apiWrite(std::move(client), "PUT", QStringLiteral("/api/v1/tasks/bulk/") + QLatin1String(operation),
                 std::move(extraQuery), body.toBytes());
}

}  // namespace

const Provider<std::shared_ptr<TasksApi>> tasksApiProvider(
    [](Ref ref) { return std::make_shared<TasksApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "tasksApiProvider"});

// Task lists and single tasks.

QCoro::Task<QList<TaskGroup>> TasksApi::list(QString projectId, TaskQuery query) const {
    HttpQuery params = query.listParameters();
    // Groups without tasks are asked for only when grouping by status. With any other grouping the
    // key is still sent, with the text "false".
    params.push_back({QStringLiteral("include_empty"), query->grouping == TaskGrouping::status
                                                           ? QStringLiteral("true")
                                                           : QStringLiteral("false")});
    const HttpResponse reply = co_await apiCall(
        client_, "GET", QStringLiteral("/api/v1/tasks/list/v3/") + segment(projectId), std::move(params));
    // A list of thousands of rows takes a while to read: the interface thread only waits for it. The worker
    // lets go of its share of the reply before it ends, so that the reply goes on this thread (a parsed
    // document leaves its storage to the thread that lets go of it last).
    // Named before the await: GCC 12 destroys a std::function made from a lambda inside the co_await twice.
    std::function<QList<TaskGroup>()> read = [reply]() mutable {
        const HttpResponse kept = std::move(reply);
        const SharedTextScope shared;
        return readEach<TaskGroup>(asJsonList(ApiEnvelope::bodyMap(kept)["groups"]));
    };
    co_return co_await onWorkerThread<QList<TaskGroup>>(std::move(read));
}

// Uses the same address as the grouped list, but narrows it with "parent_task" and reads the flat
// "allTasks" instead of "groups". No "include_empty" is sent, as no groups are read from this
// reply.
QCoro::Task<QList<TaskItem>> TasksApi::subtaskRows(QString projectId, QString parentTaskId,
                                                   TaskQuery query) const {
    HttpQuery params = query.listParameters();
    params.push_back({QStringLiteral("parent_task"), parentTaskId});
    const HttpResponse reply = co_await apiCall(
        client_, "GET", QStringLiteral("/api/v1/tasks/list/v3/") + segment(projectId), std::move(params));
    std::function<QList<TaskItem>()> read = [reply]() mutable {  // named before the await, as above
        const HttpResponse kept = std::move(reply);
        const SharedTextScope shared;
        return readEach<TaskItem>(asJsonList(ApiEnvelope::bodyMap(kept)["allTasks"]));
    };
    co_return co_await onWorkerThread<QList<TaskItem>>(std::move(read));
}

QCoro::Task<QList<TaskRef>> TasksApi::search(QString projectId, QString searchQuery, QString taskId) const {
    // These three keys are in camel case.
    const HttpQuery query = {{QStringLiteral("projectId"), projectId},
                             {QStringLiteral("taskId"), taskId},
                             {QStringLiteral("searchQuery"), searchQuery}};
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/tasks/search"), query);
    co_return mapEach(ApiEnvelope::bodyList(reply), taskRefOf);
}

QCoro::Task<TaskDetail> TasksApi::detail(QString taskId, QString projectId) const {
    const HttpQuery query = {{QStringLiteral("task_id"), taskId}, {QStringLiteral("project_id"), projectId}};
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/tasks/info"), query);
    const JsonValue task = ApiEnvelope::bodyMap(reply)["task"];
    // A reply can succeed and still hold no task. Anything that is not an object, or an object
    // whose id is missing or null, ends in NotFoundException, so TaskDetail::fromJson is only
    // given an object with an id. As this is a coroutine, the caller meets the exception when it
    // awaits the task.
    if (!task.isObject() || task["id"].isNullOrAbsent()) throw NotFoundException();
    co_return TaskDetail::fromJson(task);
}

// Like the other plain writes, this is no coroutine: it builds the request and hands on the task
// that apiWrite returns. The parameters and locals here are gone once it returns, so later work
// must not refer to them.
QCoro::Task<> TasksApi::deleteTask(QString taskId) const {
    return apiWrite(client_, "DELETE", QStringLiteral("/api/v1/tasks/") + segment(taskId));
}

QCoro::Task<QList<Subtask>> TasksApi::subtasks(QString taskId) const {
    const HttpResponse reply =
        co_await apiCall(client_, "GET", QStringLiteral("/api/v1/sub-tasks/") + segment(taskId));
    co_return readEach<Subtask>(ApiEnvelope::bodyList(reply));
}

QCoro::Task<QList<TaskMember>> TasksApi::subscribers(QString taskId) const {
    const HttpResponse reply =
        co_await apiCall(client_, "GET", QStringLiteral("/api/v1/tasks/subscribers/") + segment(taskId));
    // Subscribers flagged true under "end" are left out of the list, so its length can be smaller
    // than the number of entries in the reply.
    co_return membersWithout(ApiEnvelope::bodyList(reply), "end");
}

QCoro::Task<TaskActivity> TasksApi::activity(QString taskId) const {
    const HttpResponse reply =
        co_await apiCall(client_, "GET", QStringLiteral("/api/v1/activity-logs/") + segment(taskId));
    co_return TaskActivity::fromJson(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<> TasksApi::duplicate(QString taskId, QString projectId,
                                  QList<std::pair<QString, bool>> options) const {
    JsonObjectWriter copied;
    // An option that is off is still sent, as false, and not left out: ("labels", true) and
    // ("comments", false) become {"labels": true, "comments": false} under "options".
    for (const auto& [name, on] : options) copied.set(name.toStdString(), on);
    JsonObjectWriter body;
    body.set("task_id", taskId).set("project_id", projectId).setObject("options", std::move(copied));
    // The options were moved into the body above, so copied must not be read or extended from here
    // on.
    return apiWrite(client_, "POST", QStringLiteral("/api/v1/task-duplicate/duplicate"), {}, body.toBytes());
}

// Sub-tasks, conversions and dependencies.

QCoro::Task<> TasksApi::moveSubtask(QString projectId, QString taskId, QString parentTaskId) const {
    JsonObjectWriter body;
    // The task being moved goes under "id", and its new parent under "parent_task_id". Both are
    // plain strings, so swapping the two arguments compiles and moves the wrong task.
    body.set("id", taskId).set("project_id", projectId).set("parent_task_id", parentTaskId);
    return apiWrite(client_, "POST", QStringLiteral("/api/v1/tasks/move-subtask"), {}, body.toBytes());
}

QCoro::Task<> TasksApi::convertToTask(QString projectId, QString taskId) const {
    JsonObjectWriter body;
    body.set("id", taskId).set("project_id", projectId);
    return apiWrite(client_, "POST", QStringLiteral("/api/v1/tasks/convert"), {}, body.toBytes());
}

QCoro::Task<> TasksApi::convertToSubtask(QString projectId, QString taskId, QString parentTaskId,
                                         std::optional<QString> toGroupId) const {
    JsonObjectWriter body;
    body.set("id", taskId).set("project_id", projectId).set("parent_task_id", parentTaskId);
    // The grouping is fixed to "status" here, whatever grouping the caller has on screen. An id
    // passed as toGroupId is therefore sent as that of a status group, and a priority or phase id
    // does not belong in it.
    body.set("group_by", "status").setOptional("to_group_id", toGroupId);
    return apiWrite(client_, "POST", QStringLiteral("/api/v1/tasks/convert-to-subtask"), {}, body.toBytes());
}

QCoro::Task<QList<TaskDependency>> TasksApi::dependencies(QString taskId) const {
    const HttpResponse reply =
        co_await apiCall(client_, "GET", QStringLiteral("/api/v1/task-dependencies/") + segment(taskId));
    co_return readEach<TaskDependency>(ApiEnvelope::bodyList(reply));
}

QCoro::Task<> TasksApi::addDependency(QString taskId, QString relatedTaskId) const {
    JsonObjectWriter body;
    // The direction matters: the first task is the one that waits. addDependency("a", "b") states
    // that a is blocked by b; to say the reverse, swap the arguments, as the type is fixed.
    body.set("task_id", taskId).set("related_task_id", relatedTaskId).set("dependency_type", "blocked_by");
    return apiWrite(client_, "POST", QStringLiteral("/api/v1/task-dependencies"), {}, body.toBytes());
}

// Takes the id of the dependency itself, not that of either task it joins.
QCoro::Task<> TasksApi::removeDependency(QString dependencyId) const {
    return apiWrite(client_, "DELETE", QStringLiteral("/api/v1/task-dependencies/") + segment(dependencyId));
}

// Bulk edits.

QCoro::Task<> TasksApi::bulkStartDate(QString projectId, QStringList taskIds,
                                      std::optional<QDate> date) const {
    return bulk(client_, "start-date", projectId, bulkBody(taskIds).setOptional("start_date", date));
}

QCoro::Task<> TasksApi::bulkDueDate(QString projectId, QStringList taskIds, std::optional<QDate> date) const {
    // The operation is called "due-date" in the path, but the body key is "end_date". The start
    // date uses the same word in both places apart from the dash, so do not derive one from the
    // other.
    return bulk(client_, "due-date", projectId, bulkBody(taskIds).setOptional("end_date", date));
}

QCoro::Task<> TasksApi::bulkLabels(QString projectId, QStringList taskIds, QStringList labelIds) const {
    // One body holds both list forms: "tasks" as plain ids and "labels" as id maps.
    return bulk(client_, "label", projectId, bulkBody(taskIds).set("labels", idMaps(labelIds)));
}

QCoro::Task<> TasksApi::bulkMembers(QString projectId, QStringList taskIds, QStringList teamMemberIds) const {
    // Members, archive and assign-me repeat the project id in the body, in addition to the
    // "project" that bulk puts in the query. The other bulk edits send it in the query only.
    return bulk(client_, "members", projectId,
                bulkBody(taskIds).set("project_id", projectId).set("members", idMaps(teamMemberIds)));
}

QCoro::Task<> TasksApi::bulkDelete(QString projectId, QStringList taskIds) const {
    return bulk(client_, "delete", projectId, bulkBody(taskIds));
}

// Both directions share one path and differ only in the query's "type". With unarchive true it is
// "unarchive", otherwise "archive"; the body is the same either way.
QCoro::Task<> TasksApi::bulkArchive(QString projectId, QStringList taskIds, bool unarchive) const {
    return bulk(
        client_, "archive", projectId, bulkBody(taskIds).set("project_id", projectId),
        {{QStringLiteral("type"), unarchive ? QStringLiteral("unarchive") : QStringLiteral("archive")}});
}

QCoro::Task<> TasksApi::bulkAssignToMe(QString projectId, QStringList taskIds) const {
    return bulk(client_, "assign-me", projectId, bulkBody(taskIds).set("project_id", projectId));
}

// The phase id is a plain string here, so this call has no value for "no phase", unlike the
// single-task edit over the socket, which takes an optional.
QCoro::Task<> TasksApi::bulkPhase(QString projectId, QStringList taskIds, QString phaseId) const {
    return bulk(client_, "phase", projectId, bulkBody(taskIds).set("phase_id", phaseId));
}

QCoro::Task<> TasksApi::bulkPriority(QString projectId, QStringList taskIds, QString priorityId) const {
    return bulk(client_, "priority", projectId, bulkBody(taskIds).set("priority_id", priorityId));
}

QCoro::Task<> TasksApi::bulkStatus(QString projectId, QStringList taskIds, QString statusId) const {
    return bulk(client_, "status", projectId, bulkBody(taskIds).set("status_id", statusId));
}

// A project's options.

QCoro::Task<QList<TaskLabel>> TasksApi::labels(QString projectId) const {
    // The project goes under "project" for labels, members and statuses, but under "id" for
    // phases. The key has to be checked for each address and not copied from a neighbour.
    const HttpQuery query = {{QStringLiteral("project"), projectId}};
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/labels"), query);
    co_return readEach<TaskLabel>(ApiEnvelope::bodyList(reply));
}

QCoro::Task<QList<TaskMember>> TasksApi::teamMembers(QString projectId) const {
    const HttpQuery query = {{QStringLiteral("project"), projectId}};
    const HttpResponse reply =
        co_await apiCall(client_, "GET", QStringLiteral("/api/v1/team-members/all"), query);
    // Members flagged true under "is_pending" are left out, so callers do not have to filter them
    // again.
    co_return membersWithout(ApiEnvelope::bodyList(reply), "is_pending");
}

QCoro::Task<QList<PhaseOption>> TasksApi::phases(QString projectId) const {
    const HttpQuery query = {{QStringLiteral("id"), projectId}};
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/task-phases"), query);
    co_return readEach<PhaseOption>(ApiEnvelope::bodyList(reply));
}

// Takes no project: priorities, like the status categories, are asked for without naming one.
QCoro::Task<QList<PriorityOption>> TasksApi::priorities() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/task-priorities"));
    co_return readEach<PriorityOption>(ApiEnvelope::bodyList(reply));
}

QCoro::Task<QList<StatusOption>> TasksApi::statuses(QString projectId) const {
    const HttpQuery query = {{QStringLiteral("project"), projectId}};
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/statuses"), query);
    co_return readEach<StatusOption>(ApiEnvelope::bodyList(reply));
}

QCoro::Task<QList<StatusCategory>> TasksApi::statusCategories() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/statuses/categories"));
    co_return mapEach(ApiEnvelope::bodyList(reply), statusCategoryOf);
}

// A project's statuses and phases.

QCoro::Task<> TasksApi::createStatus(QString categoryId, QString name, QString projectId) const {
    JsonObjectWriter body;
    // The name is trimmed on its way out, so "  Doing " is sent as "Doing", and a name of spaces
    // only is sent empty. A caller that wants to refuse empty names has to check the trimmed text
    // before calling.
    body.set("name", name.trimmed()).set("category_id", categoryId).set("project_id", projectId);
    return apiWrite(client_, "POST", QStringLiteral("/api/v1/statuses"),
                 {{QStringLiteral("current_project_id"), projectId}}, body.toBytes());
}

QCoro::Task<> TasksApi::updateStatus(QString categoryId, QString name, QString projectId,
                                     QString statusId) const {
    JsonObjectWriter body;
    // Name and category always go out together. To change only one of them, the caller has to pass
    // the current value of the other.
    body.set("name", name.trimmed()).set("category_id", categoryId).set("project_id", projectId);
    return apiWrite(client_, "PUT", QStringLiteral("/api/v1/statuses/") + segment(statusId),
                 {{QStringLiteral("current_project_id"), projectId}}, body.toBytes());
}

QCoro::Task<> TasksApi::deleteStatus(std::optional<QString> replacementId, QString projectId,
                                     QString statusId) const {
    // A query value is text, so a missing replacement is spelled out as the word "null"; the
    // "replace" key is there in both cases. The project id is sent twice, under "project" and
    // "current_project_id".
    return apiWrite(client_, "DELETE", QStringLiteral("/api/v1/statuses/") + segment(statusId),
                 {{QStringLiteral("project"), projectId},
                  {QStringLiteral("replace"), replacementId.value_or(QStringLiteral("null"))},
                  {QStringLiteral("current_project_id"), projectId}});
}

QCoro::Task<> TasksApi::reorderStatuses(QString projectId, QStringList statusIds) const {
    JsonObjectWriter body;
    // The order is carried by the positions in the list alone, so the caller passes the ids
    // already arranged as they should end up.
    body.set("status_order", statusIds);
    return apiWrite(client_, "PUT", QStringLiteral("/api/v1/statuses/order"),
                 {{QStringLiteral("current_project_id"), projectId}}, body.toBytes());
}

QCoro::Task<> TasksApi::createPhase(QString projectId, QString name) const {
    JsonObjectWriter body;
    // Phase names are sent as given, here and when renaming; unlike status names they are not
    // trimmed, so any trimming is up to the caller.
    body.set("name", name);
    return apiWrite(client_, "POST", QStringLiteral("/api/v1/task-phases"), projectQuery(projectId),
                 body.toBytes());
}

QCoro::Task<> TasksApi::renamePhase(QString projectId, QString phaseId, QString name) const {
    JsonObjectWriter body;
    body.set("name", name);
    return apiWrite(client_, "PUT", QStringLiteral("/api/v1/task-phases/") + segment(phaseId),
                 projectQuery(projectId), body.toBytes());
}

QCoro::Task<> TasksApi::setPhaseColor(QString projectId, QString phaseId, QString colorCode) const {
    JsonObjectWriter body;
    body.set("color_code", colorCode);
    return apiWrite(client_, "PUT", QStringLiteral("/api/v1/task-phases/change-color/") + segment(phaseId),
                 projectQuery(projectId), body.toBytes());
}

QCoro::Task<> TasksApi::deletePhase(QString projectId, QString phaseId) const {
    return apiWrite(client_, "DELETE", QStringLiteral("/api/v1/task-phases/") + segment(phaseId),
                 projectQuery(projectId));
}

QCoro::Task<> TasksApi::reorderPhases(QString projectId, QStringList phaseIds, int fromIndex,
                                      int toIndex) const {
    JsonObjectWriter body;
    // The indexes and the list are passed on independently: nothing here moves an entry from
    // fromIndex to toIndex or checks that the two agree with phaseIds. The caller has to hand over
    // a list and indexes that fit together.
    body.set("from_index", fromIndex).set("to_index", toIndex).set("phases", idMaps(phaseIds));
    body.set("project_id", projectId);
    return apiWrite(client_, "PUT", QStringLiteral("/api/v1/task-phases/update-sort-order"),
                 projectQuery(projectId), body.toBytes());
}

// The task table's columns.

QCoro::Task<QList<TaskColumnSetting>> TasksApi::columns(QString projectId) const {
    const HttpResponse reply =
        co_await apiCall(client_, "GET", QStringLiteral("/api/v1/tasks/list/columns/") + segment(projectId));
    co_return readEach<TaskColumnSetting>(ApiEnvelope::bodyList(reply));
}

QCoro::Task<> TasksApi::setColumn(QString projectId, TaskColumn column, bool visible) const {
    JsonObjectWriter body;
    // Visibility travels under the name "pinned": true shows the column and false hides it. One
    // call changes one column.
    body.set("key", taskColumnKey(column)).set("pinned", visible);
    return apiWrite(client_, "PUT", QStringLiteral("/api/v1/tasks/list/columns/") + segment(projectId), {},
                    body.toBytes());
}

QCoro::Task<QList<CustomColumn>> TasksApi::customColumns(QString projectId) const {
    const HttpResponse reply = co_await apiCall(
        client_, "GET", QStringLiteral("/api/v1/custom-columns/project/") + segment(projectId) + QStringLiteral("/columns"));
    co_return readEach<CustomColumn>(ApiEnvelope::bodyList(reply));
}

QCoro::Task<> TasksApi::createCustomColumn(QString projectId, CustomColumnForm form, QString key) const {
    JsonObjectWriter body;
    body.set("project_id", projectId).set("name", form.name.trimmed()).set("key", key);
    // A new column starts visible and 120 wide, whatever the form holds. This is not the 150 that
    // an update falls back on, so the two numbers should not be merged.
    body.set("field_type", toWire(form.type)).set("width", 120).set("is_visible", true);
    body.set("configuration", customColumnConfiguration(form));
    return apiWrite(client_, "POST", QStringLiteral("/api/v1/custom-columns"), {}, body.toBytes());
}

// Width and visibility come from the existing column, while name, type and configuration come from
// the form. Neither the key nor the project is sent, so this call does not change them.
QCoro::Task<> TasksApi::updateCustomColumn(CustomColumn column, CustomColumnForm form) const {
    // A width the service never gave (0) goes out as the table's usual 150.
    const int width = column->width > 0 ? column->width : 150;
    JsonObjectWriter body;
    // With the fallback above, a stored width of 200 goes out as 200, and 0 or a negative one as
    // 150.
    body.set("name", form.name.trimmed()).set("field_type", toWire(form.type)).set("width", width);
    // Visibility is sent back as the column had it, so that the edit carries the current state
    // along with the form's values. A column object that is out of date would send an out-of-date
    // state.
    body.set("is_visible", column->isVisible).set("configuration", customColumnConfiguration(form));
    return apiWrite(client_, "PUT", QStringLiteral("/api/v1/custom-columns/") + segment(column->id), {},
                    body.toBytes());
}

QCoro::Task<> TasksApi::deleteCustomColumn(QString columnId) const {
    return apiWrite(client_, "DELETE", QStringLiteral("/api/v1/custom-columns/") + segment(columnId));
}

// Estimation and flags of one task.

QCoro::Task<QList<double>> TasksApi::setStoryPointScale(QString projectId, QList<double> scale) const {
    // The scale is sent in the order given, without sorting or removing duplicates.
    OrderedJson numbers = OrderedJson::array();
    for (const double point : scale) numbers.push_back(point);
    JsonObjectWriter body;
    body.set("project_id", projectId).set("scale", std::move(numbers));
    const HttpResponse reply =
        co_await apiCall(client_, "PUT", QStringLiteral("/api/v1/story-points/scale"), {}, body.toBytes());
    const JsonValue stored = ApiEnvelope::bodyMap(reply)["story_point_scale"];
    // When the reply holds no list, the scale just sent is taken as the result. When it does hold
    // one, that list wins, even if it is empty or differs from what was asked, so callers should
    // show the returned scale and not their own.
    if (!stored.isArray()) co_return scale;
    QList<double> out;
    for (const JsonValue point : stored.items()) out.push_back(point.toDouble());
    co_return out;
}

QCoro::Task<> TasksApi::setStoryPoints(QString projectId, QString taskId,
                                       std::optional<double> points) const {
    JsonObjectWriter body;
    // No points and zero points are different calls: an optional holding 0.0 is a value and is
    // written as one. Do not turn 0 into an empty optional on the way here.
    body.set("project_id", projectId).setOptional("story_points", points);
    return apiWrite(client_, "PUT", QStringLiteral("/api/v1/story-points/tasks/") + segment(taskId), {},
                 body.toBytes());
}

// The task is named in the path, and the release only in the body, as an optional. This address
// belongs to the releases, so the id in the path is not a release id.
QCoro::Task<> TasksApi::setRelease(QString projectId, QString taskId,
                                   std::optional<QString> releaseId) const {
    JsonObjectWriter body;
    body.set("project_id", projectId).setOptional("release_id", releaseId);
    return apiWrite(client_, "PUT", QStringLiteral("/api/v1/project-releases/assign/") + segment(taskId), {},
                 body.toBytes());
}

QCoro::Task<> TasksApi::setBlocked(QString projectId, QString taskId, bool isBlocked) const {
    JsonObjectWriter body;
    body.set("project_id", projectId).set("is_blocked", isBlocked);
    return apiWrite(client_, "PUT", QStringLiteral("/api/v1/issue-flags/blocked/") + segment(taskId), {},
                 body.toBytes());
}

QCoro::Task<RecurringSchedule> TasksApi::recurringSchedule(QString scheduleId) const {
    const HttpResponse reply =
        co_await apiCall(client_, "GET", QStringLiteral("/api/v1/task-recurring/") + segment(scheduleId));
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    // An empty map is no schedule at all: the default one.
    if (body.size() == 0) co_return RecurringSchedule();
    // Reached only with at least one entry in the body. The caller gets a schedule in both cases
    // and cannot tell from the return alone whether the service had one stored.
    co_return RecurringSchedule::fromJson(body);
}

// The path names the schedule, and the body is built by the schedule itself, which is given the id
// of the task it belongs to. Both ids are needed, and they are not interchangeable.
QCoro::Task<> TasksApi::saveRecurringSchedule(QString scheduleId, QString taskId,
                                              RecurringSchedule schedule) const {
    return apiWrite(client_, "PUT", QStringLiteral("/api/v1/task-recurring/") + segment(scheduleId), {},
                    schedule.toBody(taskId).toBytes());
}

}  // namespace tallowen
