#pragma once
// How one project's task list and board are grouped, sorted, searched and filtered.
#include <QList>
#include <QString>
#include <optional>
#include <utility>

#include "core/utils/ordered_set.h"
#include "core/utils/record.h"

namespace tallowen {

// What the groups of a task list are.
enum class TaskGrouping { status, priority, phase };

// The order of rows inside a group; manual is the order the team dragged them into.
enum class TaskSort { manual, name, dueDate, startDate, priority, status, created, updated, completed };

// "status", "priority", "phase": the list request's "group" and the realtime reorder's group key.
QString toWire(TaskGrouping grouping);
// The field the service sorts by ("end_date" for dueDate); none for manual.
std::optional<QString> sortField(TaskSort sort);
QString fieldText(TaskGrouping grouping);
QString fieldText(TaskSort sort);

struct TaskQueryFields {
    TaskGrouping grouping = TaskGrouping::status;
    TaskSort sort = TaskSort::manual;
    bool isDescending = false;
    QString search;
    TextSet statusIds;
    TextSet memberIds;
    TextSet labelIds;
    TextSet priorityIds;
    bool isArchived = false;  // archived tasks instead of active ones
    std::optional<QString> epicId;
    TextSet quickFilters;  // keys of the quick filters that are on ("mine", "bugs", "blocked", ...)

    bool operator==(const TaskQueryFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("grouping", grouping), visit("sort", sort), visit("isDescending", isDescending);
        visit("search", search), visit("statusIds", statusIds), visit("memberIds", memberIds);
        visit("labelIds", labelIds), visit("priorityIds", priorityIds), visit("isArchived", isArchived);
        visit("epicId", epicId), visit("quickFilters", quickFilters);
    }
};

// The view state of one project's task list: kept in memory only, so a project opened again starts from
// the default query. The sets keep the order of choice, but queries with the same choices are equal.
class TaskQuery : public Record<TaskQuery, TaskQueryFields> {
public:
    static constexpr const char* kTypeName = "TaskQuery";
    using Record::Record;

    // Active filters shown on the filter button: one per non-empty id set, one for archived (0 to 5).
    int filterCount() const;

    // The same grouping, search, epic and quick filters; manual order, ascending, active tasks, no id sets.
    TaskQuery clearFilters() const;

    // The list request's query parameters, in the order the service gets them (without "include_empty"
    // or "parent_task", which each request adds). Id sets are joined with single blanks.
    QList<std::pair<QString, QString>> listParameters() const;
};

}  // namespace tallowen
