#pragma once
// Pure functions over a project's grouped task list, with which every optimistic edit of the list is
// computed before it is sent. None changes its arguments: each returns new lists, rebuilt groups copy
// everything but their rows, and rows that are not edited are carried over as the same records. Unknown
// ids never fail; they give the input back (or nothing).
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "core/json/json_map.h"
#include "features/tasks/data/task_item.h"
#include "features/tasks/data/task_options.h"

namespace tallowen {

// One row's place in its group, as sent after a drag (the realtime reorder).
struct SortOrderEntry {
    int sortOrder = 0;  // position in the group, from 0
    QString taskId;

    bool operator==(const SortOrderEntry&) const = default;
};

// The id of the first group holding a row with that id.
std::optional<QString> groupIdOf(const QList<TaskGroup>& groups, const QString& taskId);

// The row moved to `index` of the target group (within one group too): the index is clamped to the rows
// left after taking the row out. The row itself is not changed. Unknown row or group: `groups` itself.
QList<TaskGroup> placeTask(const QList<TaskGroup>& groups, const QString& taskId,
                           const QString& targetGroupId, int index);

// The row taken out of its group and `replacement` put first in the target group. `groups` itself when the
// row is in no group, already in the target, or the target does not exist.
QList<TaskGroup> moveTaskTo(const QList<TaskGroup>& groups, const QString& taskId,
                            const QString& targetGroupId, const TaskItem& replacement);

// Every row of the first group with that id and its position; empty for an unknown group.
QList<SortOrderEntry> orderOf(const QList<TaskGroup>& groups, const QString& groupId);

// Every row with that id, in every group, replaced by edit(row).
QList<TaskGroup> updateTaskIn(const QList<TaskGroup>& groups, const QString& taskId,
                              const std::function<TaskItem(const TaskItem&)>& edit);

// Every row with that id left out; groups left empty stay.
QList<TaskGroup> removeTaskFrom(const QList<TaskGroup>& groups, const QString& taskId);

// The keys a list of rows sorts by, made once per list: each row's due date as milliseconds and its name
// folded for a comparison without regard to case. A sort then compares numbers and code units instead of
// converting dates and folding names at every comparison (50,000 rows sort within a frame).
class TaskSortKeys {
public:
    explicit TaskSortKeys(QList<TaskItem> rows);

    // The rows by due date (rows without one first), then by name without regard to case; rows that tie
    // keep their order. Descending reverses both keys, ties still keep their order.
    QList<TaskItem> byDueDate(bool descending = false) const;

private:
    struct Key {
        qint64 due;  // milliseconds since the epoch; the smallest value for none
        int row;     // in rows_ and names_
    };
    QList<TaskItem> rows_;
    std::vector<Key> keys_;
    std::vector<QString> names_;  // case-folded
};

// A copy of the values with the key set (a new key goes last), or removed when the value is null.
JsonMap withCustomValue(const JsonMap& values, const QString& key, const QVariant& value);

// Whether the first status with that id is done; false when no status has it.
bool isDoneStatus(const QList<StatusOption>& statuses, const QString& statusId);
// The names statuses are shown by, in the list's order: a status whose name another status of the list
// also has (in any letter case) takes its category after it, "To do (Doing)", so that the two can be told
// apart; every other status keeps its name.
QStringList distinctStatusNames(const QList<StatusOption>& statuses);
// The groups with the titles of distinctStatusNames for status groups (a group whose id is a status of the
// list); other groups keep theirs.
QList<TaskGroup> withDistinctStatusTitles(QList<TaskGroup> groups, const QList<StatusOption>& statuses);

// A row is done when the service gave it a completion time or its status is in the done category (a move
// to a done column counts before the service answers). A done row is never overdue.
bool isDoneRow(const TaskItem& row, const QList<StatusOption>& statuses);

// The status a tick on a task's check box switches to: from a done status to the first "to do" status
// (or else the first that is not done); from any other status to the first done one. None when nothing
// qualifies.
std::optional<StatusOption> toggleDoneTarget(const QList<StatusOption>& statuses,
                                             const std::optional<QString>& currentStatusId);

}  // namespace tallowen
