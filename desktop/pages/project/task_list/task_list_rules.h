#pragma once
// The rules of the project task list that need no widget: where a dragged row lands, one-step moves,
// which tasks an action applies to, when the table shows its empty view, and the sprints of the backlog.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "features/sprints/data/sprints_api.h"
#include "features/tasks/data/task_item.h"
#include "features/tasks/data/task_query.h"

namespace tallowen {

// The place of a dragged sub-task among its siblings (the rows of the section, with the dragged one),
// landing before `before` (none: the end of the section); none where it may not land. A sub-task lands
// only before one of its siblings or right after the last of them.
std::optional<int> subtaskDropIndex(const TaskItem& dragged, const QList<TaskItem>& rows, const TaskItem* before);

// The index in the group's tasks (the dragged one left out) where a dragged top-level task lands before
// `before`, one of the section's shown rows (none: the end); none when nothing moves (dropped inside its own
// block). Before a sub-task, at any depth, it lands right after that sub-task's top-level task and its block.
std::optional<int> topLevelDropIndex(const TaskItem& dragged, const QList<TaskItem>& groupTasks,
                                     const QList<TaskItem>& rows, const TaskItem* before);

// The new index of a one-step move, or none when it would leave the list.
std::optional<int> nudgeIndex(int index, int step, int count);

// The ids an action applies to: the row alone when it is not selected, else the whole selection. The
// selection comes in the order of `shownIds`, then the hidden ones in text order.
QStringList taskTargets(const std::optional<QString>& rowId, const QSet<QString>& selection, const QStringList& shownIds);
// How many of `ids` the table does not show.
int hiddenCount(const QStringList& ids, const QSet<QString>& shownIds);

// The table shows its empty view: every group is empty and the query filters or groups by something
// other than status.
bool showsEmptyView(const QList<TaskGroup>& groups, const TaskQuery& query);

// The sprint a group stands for: the one whose id is the group's.
std::optional<Sprint> sprintOfGroup(const QString& groupId, const QList<Sprint>& sprints);
// The backlog's groups: every group but those of completed sprints, in order.
QList<TaskGroup> backlogGroups(const QList<TaskGroup>& groups, const QList<Sprint>& sprints);

}  // namespace tallowen
