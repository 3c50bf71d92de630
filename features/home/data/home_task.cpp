/*
 * Reads task rows, status flags and counters from the service's JSON and writes them back under
 * the same keys. Each reader first requires a map, then fills a plain fields struct and wraps it
 * in its record type; the writers reach those fields through the record's * and -> operators.
 * Strictness differs by field: counters pass through a lenient converter, while a list of the
 * wrong type fails the whole row.
 */
#include "features/home/data/home_task.h"

#include "core/json/record_json.h"
#include "core/network/loose_json.h"

namespace tallowen {

namespace {

// Absent or null give 0; anything else goes through the lenient converter.
qint64 countOf(const JsonValue& value) {
    return value.isNullOrAbsent() ? 0 : LooseInt::read(value);
}

// A list of maps, or null: anything else fails the reading.
template <class R>
QList<R> listOfMaps(const JsonValue& value) {
    if (value.isNullOrAbsent()) return {};
    if (!value.isArray()) value.failExpected("a list or null");
    return record_json::readList<R>(value);
}

}  // namespace

// The value is built on the first call, so it is ready whenever the default of
// HomeTaskFields::statusCategory asks for it, even during static initialisation of another source
// file.
const HomeStatusCategory& HomeStatusCategory::none() {
    static const HomeStatusCategory value{HomeStatusCategoryFields{}};
    return value;
}

HomeStatusCategory HomeStatusCategory::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    const HomeStatusCategoryFields f{
        .isTodo = json["is_todo"].toBoolOr(false),
        .isDoing = json["is_doing"].toBoolOr(false),
        .isDone = json["is_done"].toBoolOr(false),
    };
    // Rows without a set flag get the shared value instead of a record of their own: {"is_todo":
    // null, "is_done": false} ends here, as does an empty map.
    if (f == *none()) return none();
    return HomeStatusCategory(f);
}

JsonObjectWriter HomeStatusCategory::toJson() const {
    JsonObjectWriter json;
    json.set("is_todo", (*this)->isTodo).set("is_doing", (*this)->isDoing).set("is_done", (*this)->isDone);
    return json;
}

HomeTask HomeTask::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    HomeTaskFields f;
    f.id = json["id"].toString();
    f.name = json["name"].toString();
    // Project, status and priority texts, which tend to repeat from row to row, go through the
    // shared readers; the task's own texts and its parent's go through the plain ones.
    f.projectId = record_json::sharedText(json["project_id"]);
    f.projectName = record_json::sharedTextOr(json["project_name"], QString());
    f.projectColor = record_json::sharedOptionalText(json["project_color"]);
    f.taskKey = json["task_key"].toOptionalString();
    f.parentTaskId = json["parent_task_id"].toOptionalString();
    f.parentTaskName = json["parent_task_name"].toOptionalString();
    f.statusId = record_json::sharedOptionalText(json["status_id"]);
    f.status = record_json::sharedTextOr(json["status"], QString());
    f.statusColor = record_json::sharedOptionalText(json["status_color"]);
    const JsonValue category = json["status_category"];
    // Absent and null have to be caught here, since the category reader accepts nothing but a map.
    // The field then keeps its default, none().
    if (!category.isNullOrAbsent()) f.statusCategory = HomeStatusCategory::fromJson(category);
    f.endDate = json["end_date"].toOptionalDateTime();
    f.priorityName = record_json::sharedOptionalText(json["priority_name"]);
    f.priorityColor = record_json::sharedOptionalText(json["priority_color"]);
    f.subTasksCount = countOf(json["sub_tasks_count"]);
    f.isOverdue = json["is_overdue"].toBoolOr(false);
    f.projectStatuses = listOfMaps<StatusOption>(json["project_statuses"]);
    f.assignees = listOfMaps<TaskMember>(json["assignees"]);
    f.isPinned = json["is_pinned"].toBoolOr(false);
    return HomeTask(std::move(f));
}

JsonObjectWriter HomeTask::toJson() const {
    // The first * gives the HomeTask, the second the fields held by its record.
    const HomeTaskFields& f = **this;
    JsonObjectWriter json;
    json.set("id", f.id).set("name", f.name).set("project_id", f.projectId).set("project_name", f.projectName);
    json.setOptional("project_color", f.projectColor).setOptional("task_key", f.taskKey);
    json.setOptional("parent_task_id", f.parentTaskId).setOptional("parent_task_name", f.parentTaskName);
    json.setOptional("status_id", f.statusId).set("status", f.status).setOptional("status_color", f.statusColor);
    // The category is written even when the reply had none, so such a row comes out with a map of
    // three false flags, not null.
    json.set("status_category", f.statusCategory).setOptional("end_date", f.endDate);
    json.setOptional("priority_name", f.priorityName).setOptional("priority_color", f.priorityColor);
    json.set("sub_tasks_count", f.subTasksCount).set("is_overdue", f.isOverdue);
    json.set("project_statuses", f.projectStatuses).set("assignees", f.assignees).set("is_pinned", f.isPinned);
    return json;
}

HomeTaskCounts HomeTaskCounts::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    // The counters are read independently and total is not summed from the others: {"total": 7}
    // gives 7 and five zeros, and toJson then writes all six.
    return HomeTaskCounts(HomeTaskCountsFields{
        .total = countOf(json["total"]),
        .today = countOf(json["today"]),
        .upcoming = countOf(json["upcoming"]),
        .overdue = countOf(json["overdue"]),
        .noDueDate = countOf(json["no_due_date"]),
        .inProgress = countOf(json["in_progress"]),
    });
}

JsonObjectWriter HomeTaskCounts::toJson() const {
    const HomeTaskCountsFields& f = **this;
    JsonObjectWriter json;
    json.set("total", f.total).set("today", f.today).set("upcoming", f.upcoming).set("overdue", f.overdue);
    json.set("no_due_date", f.noDueDate).set("in_progress", f.inProgress);
    return json;
}

}  // namespace tallowen
