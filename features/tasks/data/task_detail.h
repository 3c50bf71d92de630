#pragma once
// The task panel's records: one task in full, its sub-task rows and its dependencies.
#include <QDateTime>
#include <QList>
#include <QString>
#include <chrono>
#include <optional>

#include "core/json/json_map.h"
#include "core/utils/record.h"
#include "features/tasks/data/task_options.h"

namespace tallowen {

struct TaskDetailFields {
    QString id;
    QString name;
    QString projectId;
    std::optional<QString> taskKey;
    std::optional<QString> description;  // HTML
    std::optional<QString> statusId;
    std::optional<QString> statusColor;
    std::optional<QString> priorityId;
    std::optional<QString> phaseId;
    std::optional<QString> parentTaskId;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QString> reporter;
    QList<QString> assignees;  // team-member ids only
    QList<TaskLabel> labels;
    int subTasksCount = 0;
    int completedCount = 0;
    int totalTasksCount = 0;
    int completeRatio = 0;  // progress in per cent
    bool assigneeScopeReadonly = false;
    bool billable = true;
    int totalHours = 0;                 // whole hours of the estimate
    int totalMinutes = 0;               // minutes of the estimate beyond the whole hours
    std::optional<QString> scheduleId;  // the recurring schedule, when the task repeats
    std::optional<double> storyPoints;
    std::optional<QString> epicId;
    std::optional<QString> issueType;
    std::optional<QString> releaseId;
    bool isBlocked = false;
    JsonMap customColumnValues;  // by custom column key

    bool operator==(const TaskDetailFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("name", name), visit("projectId", projectId), visit("taskKey", taskKey);
        visit("description", description), visit("statusId", statusId), visit("statusColor", statusColor);
        visit("priorityId", priorityId), visit("phaseId", phaseId), visit("parentTaskId", parentTaskId);
        visit("startDate", startDate), visit("endDate", endDate), visit("createdAt", createdAt);
        visit("updatedAt", updatedAt), visit("reporter", reporter), visit("assignees", assignees);
        visit("labels", labels), visit("subTasksCount", subTasksCount),
            visit("completedCount", completedCount);
        visit("totalTasksCount", totalTasksCount), visit("completeRatio", completeRatio);
        visit("assigneeScopeReadonly", assigneeScopeReadonly), visit("billable", billable);
        visit("totalHours", totalHours), visit("totalMinutes", totalMinutes), visit("scheduleId", scheduleId);
        visit("storyPoints", storyPoints), visit("epicId", epicId), visit("issueType", issueType);
        visit("releaseId", releaseId), visit("isBlocked", isBlocked),
            visit("customColumnValues", customColumnValues);
    }
};

// One task in full, as the task panel shows and edits it. Given by
// GET /api/v1/tasks/info?task_id=&project_id= (the body's "task"); snake case throughout.
class TaskDetail : public Record<TaskDetail, TaskDetailFields> {
public:
    static constexpr const char* kTypeName = "TaskDetail";
    using Record::Record;

    // The estimate: totalHours hours and totalMinutes minutes.
    std::chrono::minutes estimate() const;
    // A copy with the estimate stored as its whole hours and the remaining minutes (0 to 59).
    TaskDetail withEstimate(std::chrono::minutes estimate) const;

    static TaskDetail fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

struct SubtaskFields {
    QString id;
    QString name;
    std::optional<QString> statusId;
    std::optional<QString> statusName;
    std::optional<QString> statusColor;
    std::optional<QDateTime> endDate;
    QList<TaskMember> assignees;

    bool operator==(const SubtaskFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("name", name), visit("statusId", statusId), visit("statusName", statusName);
        visit("statusColor", statusColor), visit("endDate", endDate), visit("assignees", assignees);
    }
};

// One row of the task panel's sub-task section. Given by GET /api/v1/sub-tasks/{taskId}.
class Subtask : public Record<Subtask, SubtaskFields> {
public:
    static constexpr const char* kTypeName = "Subtask";
    using Record::Record;

    static Subtask fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

struct TaskDependencyFields {
    QString id;  // the dependency entry's id, used to remove it
    QString taskName;
    std::optional<QString> taskKey;

    bool operator==(const TaskDependencyFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("taskName", taskName), visit("taskKey", taskKey);
    }
};

// One task that the panel's task depends on. Given by GET /api/v1/task-dependencies/{taskId}.
class TaskDependency : public Record<TaskDependency, TaskDependencyFields> {
public:
    static constexpr const char* kTypeName = "TaskDependency";
    using Record::Record;

    static TaskDependency fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

}  // namespace tallowen
