/*
 * Works out, from plain lists and ids, where a dragged or nudged task lands and which tasks and
 * groups the list deals with. Nothing here changes its input or keeps state. The drop functions
 * return an index among the siblings without the dragged task, the place to insert it after
 * removal, or none where the drop does nothing. Rows and tasks are matched by id, so separately
 * loaded copies of a task count as the same.
 */
#include "desktop/pages/project/task_list/task_list_rules.h"

#include <algorithm>

namespace tallowen {

namespace {

// The first match wins; -1 means the id is not there, and callers turn it into none or the end.
int indexOfId(const QList<TaskItem>& rows, const QString& id) {
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i)->id == id) return i;
    return -1;
}

}  // namespace

std::optional<int> subtaskDropIndex(const TaskItem& dragged, const QList<TaskItem>& rows, const TaskItem* before) {
    const std::optional<QString> parent = dragged->parentTaskId;
    QList<TaskItem> siblings;
    for (const TaskItem& row : rows)
        if (row->parentTaskId == parent && row->id != dragged->id) siblings.append(row);
    // A row dragged in from another section has no place here, even if its parent matches.
    if (indexOfId(rows, dragged->id) < 0) return std::nullopt;
    if (before && (*before)->parentTaskId == parent) {
        // The dragged row is not among the siblings, so dropping it before itself gives -1 and
        // thus none.
        const int at = indexOfId(siblings, (*before)->id);
        return at >= 0 ? std::optional<int>(at) : std::nullopt;
    }
    // The dragged row counts for `last`. With rows P, a, b, Q and a dragged before Q, `last` is 2,
    // row 3 is Q, and the answer is 1: after b, the one sibling left.
    int last = -1;
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i)->parentTaskId == parent) last = i;
    const bool atEnd = last + 1 >= rows.size();
    if ((atEnd && !before) || (!atEnd && before && rows.at(last + 1)->id == (*before)->id))
        return int(siblings.size());
    return std::nullopt;
}

std::optional<int> topLevelDropIndex(const TaskItem& dragged, const QList<TaskItem>& groupTasks,
                                     const QList<TaskItem>& rows, const TaskItem* before) {
    QList<TaskItem> siblings;
    for (const TaskItem& task : groupTasks)
        if (task->id != dragged->id) siblings.append(task);
    // No row to land before means the end of the group.
    if (!before) return int(siblings.size());
    if (!(*before)->parentTaskId) {
        const int at = indexOfId(siblings, (*before)->id);
        return at >= 0 ? at : int(siblings.size());
    }
    // Walk up to the top-level task whose block holds the row (a sub-task of a sub-task is two levels down).
    QString ancestor = *(*before)->parentTaskId;
    // The limit of four steps ends the walk even if the parent links form a loop.
    for (int guard = 0; guard < 4; ++guard) {
        const int at = indexOfId(rows, ancestor);
        if (at < 0 || !rows.at(at)->parentTaskId) break;
        ancestor = *rows.at(at)->parentTaskId;
    }
    // The row lies in the dragged task's own block, so nothing moves.
    if (ancestor == dragged->id) return std::nullopt;
    const int at = indexOfId(siblings, ancestor);
    // For tasks A, B, C with C dropped before a sub-task of A, A is at 0 and C lands at 1.
    return at >= 0 ? at + 1 : int(siblings.size());
}

// A negative index, as for an id not found, gives none. With three items, index 2 and step 1 give
// 3, which is out.
std::optional<int> nudgeIndex(int index, int step, int count) {
    if (index < 0) return std::nullopt;
    const int next = index + step;
    if (next < 0 || next >= count) return std::nullopt;
    return next;
}

QStringList taskTargets(const std::optional<QString>& rowId, const QSet<QString>& selection, const QStringList& shownIds) {
    // Without a row id the selection applies.
    if (rowId && !selection.contains(*rowId)) return {*rowId};
    // Linear in the rows: a selection of ten thousand rows is asked about each of them.
    QStringList ids;
    QSet<QString> taken;
    for (const QString& id : shownIds) {
        // An id shown twice, as in two groups, is taken once.
        if (!selection.contains(id) || taken.contains(id)) continue;
        taken.insert(id);
        ids.append(id);
    }
    QStringList hidden;
    for (const QString& id : selection)
        if (!taken.contains(id)) hidden.append(id);
    // A QSet has no fixed order; sorting makes the result repeatable.
    std::sort(hidden.begin(), hidden.end());
    return ids + hidden;
}

int hiddenCount(const QStringList& ids, const QSet<QString>& shownIds) {
    return int(std::count_if(ids.begin(), ids.end(), [&](const QString& id) { return !shownIds.contains(id); }));
}

// Without a filter and grouped by status, empty groups stay on screen.
bool showsEmptyView(const QList<TaskGroup>& groups, const TaskQuery& query) {
    for (const TaskGroup& group : groups)
        if (!group->tasks.isEmpty()) return false;
    const bool filtered = !query->search.isEmpty() || query.filterCount() > 0;
    return filtered || query->grouping != TaskGrouping::status;
}

std::optional<Sprint> sprintOfGroup(const QString& groupId, const QList<Sprint>& sprints) {
    for (const Sprint& sprint : sprints)
        if (sprint.id == groupId) return sprint;
    return std::nullopt;
}

QList<TaskGroup> backlogGroups(const QList<TaskGroup>& groups, const QList<Sprint>& sprints) {
    QList<TaskGroup> out;
    // A group with no matching sprint is kept.
    for (const TaskGroup& group : groups) {
        const std::optional<Sprint> sprint = sprintOfGroup(group->id, sprints);
        if (!sprint || sprint->status != SprintStatus::completed) out.append(group);
    }
    return out;
}

}  // namespace tallowen
