#pragma once
// The rows of a task list and the groups that hold them.
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "core/json/json_map.h"
#include "core/utils/record.h"
#include "features/tasks/data/task_options.h"

namespace tallowen {

struct TaskItemFields {
    // Texts of the row's own, then repeated texts (four bytes each), moments, lists, numbers and flags: a
    // long list holds many rows, and this order leaves no padding between the fields.
    CompactText id;
    CompactText name;
    OptionalCompactText taskKey;
    CompactText description;
    OptionalCompactText latestComment;
    OptionalInternedText statusId;
    OptionalInternedText statusColor;
    OptionalInternedText priorityId;
    OptionalInternedText priorityColor;
    OptionalInternedText parentTaskId;  // none for a top-level task
    OptionalInternedText phase;         // the phase's name
    OptionalInternedText dueTime;
    OptionalInternedText reporter;
    OptionalInternedText issueType;
    OptionalInternedText latestCommentAuthor;
    OptionalDateTime endDate;
    OptionalDateTime startDate;
    OptionalDateTime completedAt;
    OptionalDateTime createdAt;
    OptionalDateTime updatedAt;
    OptionalDateTime latestCommentAt;
    SharedList<QString> assigneeIds;   // team-member ids
    SharedList<TaskMember> assignees;  // as far as the reply lists them
    SharedList<TaskLabel> labels;
    JsonMap customValues;  // by custom column key
    double estimatedHours = 0;
    double loggedHours = 0;
    OptionalDouble storyPoints;
    int progress = 0;  // per cent; 100 and above is complete
    int subTasksCount = 0;
    int commentsCount = 0;
    int attachmentsCount = 0;
    bool parentIsSubtask = false;
    bool hasDependencies = false;
    bool isReadOnly = false;  // the signed-in user may see but not change the task
    bool isBlocked = false;

    bool operator==(const TaskItemFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("name", name), visit("taskKey", taskKey), visit("statusId", statusId);
        visit("statusColor", statusColor), visit("priorityId", priorityId),
            visit("priorityColor", priorityColor);
        visit("parentTaskId", parentTaskId), visit("parentIsSubtask", parentIsSubtask),
            visit("endDate", endDate);
        visit("startDate", startDate), visit("completedAt", completedAt), visit("progress", progress);
        visit("assigneeIds", assigneeIds), visit("assignees", assignees), visit("labels", labels);
        visit("subTasksCount", subTasksCount), visit("commentsCount", commentsCount);
        visit("attachmentsCount", attachmentsCount), visit("hasDependencies", hasDependencies);
        visit("isReadOnly", isReadOnly), visit("description", description), visit("phase", phase);
        visit("dueTime", dueTime), visit("estimatedHours", estimatedHours), visit("loggedHours", loggedHours);
        visit("createdAt", createdAt), visit("updatedAt", updatedAt), visit("reporter", reporter);
        visit("storyPoints", storyPoints), visit("isBlocked", isBlocked), visit("issueType", issueType);
        visit("latestComment", latestComment), visit("latestCommentAuthor", latestCommentAuthor);
        visit("latestCommentAt", latestCommentAt), visit("customValues", customValues);
    }
};

// One row of a task list or one card of a board. Given by GET /api/v1/tasks/list/v3/{projectId}: the
// "tasks" of each group, or "allTasks" for the sub-task rows of a row. The reply mixes camel and snake case.
class TaskItem : public Record<TaskItem, TaskItemFields> {
public:
    static constexpr const char* kTypeName = "TaskItem";
    using Record::Record;

    // 0 for a top-level task, 1 for its sub-task, 2 for a sub-task of a sub-task (the deepest there is).
    int depth() const;
    bool canHaveSubtasks() const { return depth() < 2; }
    // Assignees beyond the listed members: ids minus members, clamped to 0 ... 999.
    int hiddenAssignees() const;

    static TaskItem fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

struct TaskGroupFields {
    QString id;  // the status, priority or phase the group stands for
    QString title;
    std::optional<QString> color;
    std::optional<QString> categoryId;  // the status category of a status group
    QList<TaskItem> tasks;              // in the service's order

    bool operator==(const TaskGroupFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("title", title), visit("color", color), visit("categoryId", categoryId);
        visit("tasks", tasks);
    }
};

// One group of a task list: a status, priority or phase column. Given by
// GET /api/v1/tasks/list/v3/{projectId} ("groups").
class TaskGroup : public Record<TaskGroup, TaskGroupFields> {
public:
    static constexpr const char* kTypeName = "TaskGroup";
    using Record::Record;

    static TaskGroup fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

}  // namespace tallowen
