#include "features/tasks/data/task_item.h"

#include <algorithm>

#include "core/json/record_json.h"

namespace tallowen {

using namespace record_json;

namespace {

// The members of "assignee_names": entries that are not maps, and the closing entry marked "end", are
// left out.
QList<TaskMember> readAssignees(const JsonValue& value) {
    QList<TaskMember> out;
    const JsonArrayRange items = value.itemsOrEmpty();
    out.reserve(qsizetype(items.size()));
    for (const JsonValue item : items) {
        if (!item.isObject()) continue;
        const JsonValue end = item["end"];
        if (end.isBool() && end.toBool()) continue;
        out.push_back(TaskMember::fromJson(item));
    }
    return out;
}

// A phase name, or none for an empty text or a value that is not a text.
std::optional<QString> readPhase(const JsonValue& value) {
    if (!value.isString() || value.toStringView().empty()) return std::nullopt;
    return value.toString();
}

}  // namespace

int TaskItem::depth() const {
    if (!(*this)->parentTaskId) return 0;
    return (*this)->parentIsSubtask ? 2 : 1;
}

int TaskItem::hiddenAssignees() const {
    const qsizetype hidden = (*this)->assigneeIds.size() - (*this)->assignees.size();
    return int(std::clamp<qsizetype>(hidden, 0, 999));
}

TaskItem TaskItem::fromJson(const JsonValue& json) {
    requireMap(json);
    TaskItemFields f;
    f.id = json["id"].toString();
    f.name = json["name"].toString();
    f.taskKey = json["task_key"].toOptionalString();
    f.statusId = json["originalStatusId"].toOptionalString();
    f.statusColor = json["statusColor"].toOptionalString();
    f.priorityId = json["originalPriorityId"].toOptionalString();
    f.priorityColor = json["priorityColor"].toOptionalString();
    f.parentTaskId = json["parent_task_id"].toOptionalString();
    f.parentIsSubtask = json["parent_is_subtask"].toBoolOr(false);
    f.endDate = json["dueDate"].toOptionalDateTime();
    f.startDate = json["startDate"].toOptionalDateTime();
    f.completedAt = json["completed_at"].toOptionalDateTime();
    f.progress = looseInt(json["progress"]);
    f.assigneeIds = readTexts(json["assignees"]);
    f.assignees = readAssignees(json["assignee_names"]);
    f.labels = readList<TaskLabel>(json["all_labels"]);
    f.subTasksCount = looseInt(json["sub_tasks_count"]);
    f.commentsCount = looseInt(json["comments_count"]);
    f.attachmentsCount = looseInt(json["attachments_count"]);
    f.hasDependencies = json["has_dependencies"].toBoolOr(false);
    f.isReadOnly = json["assignee_scope_readonly"].toBoolOr(false);
    f.description = json["description"].toStringOr(QString());
    f.phase = readPhase(json["phase"]);
    f.dueTime = json["due_time"].toOptionalString();
    const JsonValue tracking = json["timeTracking"];
    if (!tracking.isNullOrAbsent()) {
        requireMap(tracking);
        f.estimatedHours = tracking["estimated"].toDoubleOr(0);
        f.loggedHours = tracking["logged"].toDoubleOr(0);
    }
    f.createdAt = json["createdAt"].toOptionalDateTime();
    f.updatedAt = json["updatedAt"].toOptionalDateTime();
    f.reporter = json["reporter"].toOptionalString();
    f.storyPoints = looseDouble(json["story_points"]);
    f.isBlocked = json["is_blocked"].toBoolOr(false);
    f.issueType = json["issue_type"].toOptionalString();
    f.latestComment = json["latest_comment"].toOptionalString();
    f.latestCommentAuthor = json["latest_comment_author"].toOptionalString();
    f.latestCommentAt = json["latest_comment_at"].toOptionalDateTime();
    f.customValues = readJsonMap(json["custom_column_values"]);
    return TaskItem(std::move(f));
}

JsonObjectWriter TaskItem::toJson() const {
    const TaskItemFields& f = **this;
    JsonObjectWriter json;
    json.set("id", f.id).set("name", f.name).setOptional("task_key", f.taskKey);
    json.setOptional("originalStatusId", f.statusId).setOptional("statusColor", f.statusColor);
    json.setOptional("originalPriorityId", f.priorityId).setOptional("priorityColor", f.priorityColor);
    json.setOptional("parent_task_id", f.parentTaskId).set("parent_is_subtask", f.parentIsSubtask);
    json.setOptional("dueDate", f.endDate).setOptional("startDate", f.startDate);
    json.setOptional("completed_at", f.completedAt).set("progress", f.progress);
    json.set("assignees", f.assigneeIds).set("assignee_names", f.assignees).set("all_labels", f.labels);
    json.set("sub_tasks_count", f.subTasksCount).set("comments_count", f.commentsCount);
    json.set("attachments_count", f.attachmentsCount).set("has_dependencies", f.hasDependencies);
    json.set("assignee_scope_readonly", f.isReadOnly).set("description", f.description);
    json.setOptional("phase", f.phase).setOptional("due_time", f.dueTime);
    // The hours go back where the reader finds them.
    JsonObjectWriter tracking;
    tracking.set("estimated", f.estimatedHours).set("logged", f.loggedHours);
    json.setObject("timeTracking", std::move(tracking));
    json.setOptional("createdAt", f.createdAt).setOptional("updatedAt", f.updatedAt);
    json.setOptional("reporter", f.reporter).setOptional("story_points", f.storyPoints);
    json.set("is_blocked", f.isBlocked).setOptional("issue_type", f.issueType);
    json.setOptional("latest_comment", f.latestComment)
        .setOptional("latest_comment_author", f.latestCommentAuthor);
    json.setOptional("latest_comment_at", f.latestCommentAt).set("custom_column_values", f.customValues);
    return json;
}

TaskGroup TaskGroup::fromJson(const JsonValue& json) {
    requireMap(json);
    TaskGroupFields f;
    f.id = json["id"].toString();
    f.title = json["title"].toString();
    f.color = json["color"].toOptionalString();
    f.categoryId = json["category_id"].toOptionalString();
    f.tasks = readList<TaskItem>(json["tasks"]);
    return TaskGroup(std::move(f));
}

JsonObjectWriter TaskGroup::toJson() const {
    const TaskGroupFields& f = **this;
    JsonObjectWriter json;
    json.set("id", f.id).set("title", f.title).setOptional("color", f.color);
    json.setOptional("category_id", f.categoryId).set("tasks", f.tasks);
    return json;
}

}  // namespace tallowen
