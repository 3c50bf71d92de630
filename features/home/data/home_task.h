#pragma once
// The task rows of the Home and my-work reads, the counters those replies carry beside them, and the
// category flags of a task's status.
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "core/utils/record.h"
#include "features/tasks/data/task_options.h"

namespace tallowen {

class JsonValue;
class JsonObjectWriter;

struct HomeStatusCategoryFields {
    bool isTodo = false;
    bool isDoing = false;
    bool isDone = false;

    bool operator==(const HomeStatusCategoryFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("isTodo", isTodo), visit("isDoing", isDoing), visit("isDone", isDone);
    }
};

// The category of a task's status: "is_todo", "is_doing", "is_done", each false when missing or null.
class HomeStatusCategory : public Record<HomeStatusCategory, HomeStatusCategoryFields> {
public:
    static constexpr const char* kTypeName = "HomeStatusCategory";
    using Record::Record;

    // All three false: the one value shared by readers and by rows built locally.
    static const HomeStatusCategory& none();

    static HomeStatusCategory fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

struct HomeTaskFields {
    QString id;
    QString name;
    QString projectId;
    QString projectName;
    std::optional<QString> projectColor;  // a hex colour
    std::optional<QString> taskKey;
    std::optional<QString> parentTaskId;
    std::optional<QString> parentTaskName;
    std::optional<QString> statusId;
    QString status;  // the status name
    std::optional<QString> statusColor;
    HomeStatusCategory statusCategory = HomeStatusCategory::none();
    std::optional<QDateTime> endDate;
    std::optional<QString> priorityName;
    std::optional<QString> priorityColor;
    qint64 subTasksCount = 0;
    bool isOverdue = false;
    QList<StatusOption> projectStatuses;
    QList<TaskMember> assignees;
    bool isPinned = false;

    bool operator==(const HomeTaskFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("name", name), visit("projectId", projectId), visit("projectName", projectName);
        visit("projectColor", projectColor), visit("taskKey", taskKey), visit("parentTaskId", parentTaskId);
        visit("parentTaskName", parentTaskName), visit("statusId", statusId), visit("status", status);
        visit("statusColor", statusColor), visit("statusCategory", statusCategory), visit("endDate", endDate);
        visit("priorityName", priorityName), visit("priorityColor", priorityColor);
        visit("subTasksCount", subTasksCount), visit("isOverdue", isOverdue);
        visit("projectStatuses", projectStatuses), visit("assignees", assignees), visit("isPinned", isPinned);
    }
};

// A task of the Home and my-work lists, with what a row needs to show and change its status. Given by
// GET /api/v1/home/tasks, /api/v1/home/unassigned-tasks and the other Home task lists.
class HomeTask : public Record<HomeTask, HomeTaskFields> {
public:
    static constexpr const char* kTypeName = "HomeTask";
    using Record::Record;

    // "id", "name" and "project_id" must be texts; the optional texts text or null; the flags booleans or
    // null; "end_date" an ISO-8601 text or null; the lists lists of maps or null. Anything else fails.
    static HomeTask fromJson(const JsonValue& json);
    // Every key, in the reading order, null where a field is none.
    JsonObjectWriter toJson() const;
};

struct HomeTaskCountsFields {
    qint64 total = 0;
    qint64 today = 0;
    qint64 upcoming = 0;
    qint64 overdue = 0;
    qint64 noDueDate = 0;
    qint64 inProgress = 0;

    bool operator==(const HomeTaskCountsFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("total", total), visit("today", today), visit("upcoming", upcoming), visit("overdue", overdue);
        visit("noDueDate", noDueDate), visit("inProgress", inProgress);
    }
};

// The counters beside "tasks" in the body of GET /api/v1/home/tasks; each lenient, 0 when missing.
class HomeTaskCounts : public Record<HomeTaskCounts, HomeTaskCountsFields> {
public:
    static constexpr const char* kTypeName = "HomeTaskCounts";
    using Record::Record;

    static HomeTaskCounts fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

}  // namespace tallowen
