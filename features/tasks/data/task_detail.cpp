/*
 * Reads a task's details, its subtasks and its dependencies from JSON and writes them back under
 * the same keys. Each fromJson requires a map, fills a local fields struct and moves it into the
 * record at the end. The time estimate is stored as the service's pair of hours and minutes;
 * estimate() joins the pair into one duration and withEstimate() splits a duration back into it.
 */
#include "features/tasks/data/task_detail.h"

#include <algorithm>
#include <climits>

#include "core/json/record_json.h"

namespace tallowen {

// Adds the two stored parts, so the minutes may be 60 or more: 1 hour and 90 minutes give 150
// minutes.
std::chrono::minutes TaskDetail::estimate() const {
    return std::chrono::hours((*this)->totalHours) + std::chrono::minutes((*this)->totalMinutes);
}

// Leaves this record as it is and returns a changed copy. 135 minutes become 2 hours and 15
// minutes. The pair is normalised on the way: 1 hour and 90 minutes, taken through estimate() and
// back, become 2 hours and 30 minutes.
TaskDetail TaskDetail::withEstimate(std::chrono::minutes estimate) const {
    // Raising to zero comes before the split because % keeps the sign: -30 would otherwise leave
    // -30 in totalMinutes. As it is, -30 sets both parts to 0.
    const qint64 minutes = std::max<qint64>(estimate.count(), 0);  // an estimate is never negative
    return copyWith([&](TaskDetailFields& f) {
        // The division runs in 64 bits and is capped before the cast, so a huge estimate gives the
        // largest int instead of a wrapped number of hours.
        f.totalHours = int(std::min<qint64>(minutes / 60, INT_MAX));
        // The remainder lies between 0 and 59, so this cast loses nothing.
        f.totalMinutes = int(minutes % 60);
    });
}

TaskDetail TaskDetail::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    TaskDetailFields f;
    // The id, name and project id are required texts, unlike the optional ones that follow.
    f.id = json["id"].toString();
    f.name = json["name"].toString();
    f.projectId = json["project_id"].toString();
    f.taskKey = json["task_key"].toOptionalString();
    f.description = json["description"].toOptionalString();
    f.statusId = json["status_id"].toOptionalString();
    f.statusColor = json["status_color"].toOptionalString();
    f.priorityId = json["priority_id"].toOptionalString();
    f.phaseId = json["phase_id"].toOptionalString();
    f.parentTaskId = json["parent_task_id"].toOptionalString();
    f.startDate = json["start_date"].toOptionalDateTime();
    f.endDate = json["end_date"].toOptionalDateTime();
    f.createdAt = json["created_at"].toOptionalDateTime();
    f.updatedAt = json["updated_at"].toOptionalDateTime();
    f.reporter = json["reporter"].toOptionalString();
    // Plain texts here, while Subtask reads its "assignees" as a list of TaskMember: the same key
    // has two shapes.
    f.assignees = record_json::readTexts(json["assignees"]);
    f.labels = record_json::readList<TaskLabel>(json["labels"]);
    // The three counts and the ratio are stored as received; none is worked out from the others.
    f.subTasksCount = record_json::looseInt(json["sub_tasks_count"]);
    f.completedCount = record_json::looseInt(json["completed_count"]);
    f.totalTasksCount = record_json::looseInt(json["total_tasks_count"]);
    f.completeRatio = record_json::looseInt(json["complete_ratio"]);
    f.assigneeScopeReadonly = json["assignee_scope_readonly"].toBoolOr(false);
    // The one flag here that defaults to true: a task without "billable" counts as billable.
    f.billable = json["billable"].toBoolOr(true);
    f.totalHours = record_json::looseInt(json["total_hours"]);
    f.totalMinutes = record_json::looseInt(json["total_minutes"]);
    f.scheduleId = json["schedule_id"].toOptionalString();
    // Read as a double, so 0.5 keeps its fraction, where the counts above go through looseInt.
    f.storyPoints = record_json::looseDouble(json["story_points"]);
    f.epicId = json["epic_id"].toOptionalString();
    f.issueType = json["issue_type"].toOptionalString();
    f.releaseId = json["release_id"].toOptionalString();
    f.isBlocked = json["is_blocked"].toBoolOr(false);
    f.customColumnValues = record_json::readJsonMap(json["custom_column_values"]);
    return TaskDetail(std::move(f));
}

JsonObjectWriter TaskDetail::toJson() const {
    const TaskDetailFields& f = **this;
    JsonObjectWriter json;
    json.set("id", f.id)
        .set("name", f.name)
        .set("project_id", f.projectId)
        .setOptional("task_key", f.taskKey);
    json.setOptional("description", f.description).setOptional("status_id", f.statusId);
    json.setOptional("status_color", f.statusColor).setOptional("priority_id", f.priorityId);
    json.setOptional("phase_id", f.phaseId).setOptional("parent_task_id", f.parentTaskId);
    json.setOptional("start_date", f.startDate).setOptional("end_date", f.endDate);
    json.setOptional("created_at", f.createdAt).setOptional("updated_at", f.updatedAt);
    json.setOptional("reporter", f.reporter).set("assignees", f.assignees).set("labels", f.labels);
    json.set("sub_tasks_count", f.subTasksCount).set("completed_count", f.completedCount);
    json.set("total_tasks_count", f.totalTasksCount).set("complete_ratio", f.completeRatio);
    json.set("assignee_scope_readonly", f.assigneeScopeReadonly).set("billable", f.billable);
    // Writes the stored pair, not the sum from estimate(), so 1 hour and 90 minutes go out as they
    // came in.
    json.set("total_hours", f.totalHours).set("total_minutes", f.totalMinutes);
    json.setOptional("schedule_id", f.scheduleId).setOptional("story_points", f.storyPoints);
    json.setOptional("epic_id", f.epicId).setOptional("issue_type", f.issueType);
    json.setOptional("release_id", f.releaseId).set("is_blocked", f.isBlocked);
    json.set("custom_column_values", f.customColumnValues);
    return json;
}

Subtask Subtask::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    SubtaskFields f;
    f.id = json["id"].toString();
    f.name = json["name"].toString();
    // The status id stands under "status" here but under "status_id" in TaskDetail; toJson below
    // must use the same key as this line.
    f.statusId = json["status"].toOptionalString();
    f.statusName = json["status_name"].toOptionalString();
    f.statusColor = json["status_color"].toOptionalString();
    f.endDate = json["end_date"].toOptionalDateTime();
    f.assignees = record_json::readList<TaskMember>(json["assignees"]);
    return Subtask(std::move(f));
}

JsonObjectWriter Subtask::toJson() const {
    const SubtaskFields& f = **this;
    JsonObjectWriter json;
    json.set("id", f.id).set("name", f.name).setOptional("status", f.statusId);
    json.setOptional("status_name", f.statusName).setOptional("status_color", f.statusColor);
    json.setOptional("end_date", f.endDate).set("assignees", f.assignees);
    return json;
}

TaskDependency TaskDependency::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    TaskDependencyFields f;
    f.id = json["id"].toString();
    // A dependency without a task name is still read, with an empty name, whereas Subtask requires
    // its name.
    f.taskName = json["task_name"].toStringOr(QString());
    f.taskKey = json["task_key"].toOptionalString();
    return TaskDependency(std::move(f));
}

JsonObjectWriter TaskDependency::toJson() const {
    const TaskDependencyFields& f = **this;
    JsonObjectWriter json;
    json.set("id", f.id).set("task_name", f.taskName).setOptional("task_key", f.taskKey);
    return json;
}

}  // namespace tallowen
