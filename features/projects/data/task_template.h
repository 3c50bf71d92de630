#pragma once
// Task templates: a named, reusable tree of tasks with time estimates, saved from chosen tasks of a project
// and imported into any project.
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "core/utils/record.h"

namespace tallowen {

class JsonValue;
class JsonObjectWriter;
class TemplateTask;

struct TemplateTaskFields {
    QString name;
    int totalMinutes = 0;  // the time estimate
    QList<TemplateTask> subTasks;

    bool operator==(const TemplateTaskFields&) const;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("name", name), visit("totalMinutes", totalMinutes), visit("subTasks", subTasks);
    }
};

// One task of a task template, with its sub-tasks to any depth. Its JSON form ("name", "total_minutes",
// "sub_tasks" only when there are any) is how the client writes task-template content.
class TemplateTask : public Record<TemplateTask, TemplateTaskFields> {
public:
    static constexpr const char* kTypeName = "TemplateTask";
    using Record::Record;

    // The tasks of the tree this task heads, itself included.
    int count() const;
    // The tree in depth-first pre-order, every task without sub-tasks.
    QList<TemplateTask> flattened() const;

    // Lenient: a missing name is empty; a number of minutes is rounded, a text must be a whole number
    // (else 0); sub-tasks that are not maps are left out.
    static TemplateTask fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

struct TaskTemplateSummaryFields {
    QString id;
    QString name;
    std::optional<QString> scope;  // "team" or "organization"
    bool canManage = false;        // the signed-in user may change, share and delete it
    std::optional<QDateTime> createdAt;

    bool operator==(const TaskTemplateSummaryFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("name", name), visit("scope", scope), visit("canManage", canManage);
        visit("createdAt", createdAt);
    }
};

// An entry of the task template list (GET /api/v1/task-templates).
class TaskTemplateSummary : public Record<TaskTemplateSummary, TaskTemplateSummaryFields> {
public:
    static constexpr const char* kTypeName = "TaskTemplateSummary";
    using Record::Record;

    // None for an entry without an id (absent or null). Ids and names in text form; the flag only when
    // exactly true; an instant that does not parse is none; a scope that is neither a text nor null fails.
    static std::optional<TaskTemplateSummary> fromJson(const JsonValue& json);
};

struct TaskTemplateContentFields {
    QString name;
    QList<TemplateTask> tasks;

    bool operator==(const TaskTemplateContentFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("name", name), visit("tasks", tasks);
    }
};

// One task template's name and task trees (GET /api/v1/task-templates/{id}).
class TaskTemplateContent : public Record<TaskTemplateContent, TaskTemplateContentFields> {
public:
    static constexpr const char* kTypeName = "TaskTemplateContent";
    using Record::Record;

    // A reply that is no map reads as the empty name and no tasks.
    static TaskTemplateContent fromJson(const JsonValue& json);
};

}  // namespace tallowen
