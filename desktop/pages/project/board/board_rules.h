#pragma once
// The rules of the project board that need no widget: which columns may move and what a column move
// sends, where a dragged card lands over a column's laid-out cards, and what dropping it does.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "features/tasks/data/task_item.h"
#include "features/tasks/data/task_query.h"

namespace tallowen {

// Whether the column at `from` may move to `to`: columns must be movable and `to` inside the row; under
// phase grouping neither column may be the one of the tasks without a phase ("Unmapped"), so no column
// passes over it.
bool boardCanMove(const QList<TaskGroup>& groups, int from, int to, bool columnsMovable, bool phaseGrouping);

// What moving a column sends: a status order, a phase order, or nothing.
struct BoardColumnMove {
    enum class Kind { none, status, phase };
    Kind kind = Kind::none;
    QStringList order;  // the ids the move works on, in list order
    QString id;         // the moved column
    int target = 0;     // its new index in `order`
    bool operator==(const BoardColumnMove&) const = default;
};
// The column `id` moved to `target` of the row of `groups` (the index of the column it lands on). Under
// phase grouping the order leaves "Unmapped" out and the move is none when the moved column or the
// column it lands on is "Unmapped".
BoardColumnMove boardColumnMove(const QList<TaskGroup>& groups, const QString& id, int target, TaskGrouping grouping);

// One laid-out card of a column: its top and height in the coordinates the pointer is given in; none for
// a card that has no place on screen (not laid out).
struct BoardCardBox {
    qreal top = 0;
    qreal height = 0;
};
// The index among the column's cards (the dragged one already left out) where a card dropped at `y`
// lands: the first card whose vertical middle lies below the pointer; cards without a box are passed over
// but counted; the end of the column when none qualifies.
int boardIndexAt(const QList<std::optional<BoardCardBox>>& cards, qreal y);

// What a card dropped at `index` of the group `groupId` does.
struct BoardDrop {
    enum class Kind { nothing, reorder, move };
    Kind kind = Kind::nothing;
    int index = 0;
    bool operator==(const BoardDrop&) const = default;
};
// Nothing when cards may not move, or when the card is dropped at its own place (counted among its
// group's tasks without it), or, without manual order, in its own group. With manual order the card is
// placed at the index (after a change of group); otherwise only its group changes.
BoardDrop boardDrop(const QList<TaskGroup>& groups, const QString& taskId, const QString& groupId, int index,
                    bool cardsMovable, bool mayReorder);

// The group that holds the task and the task's index in it; none when no group does.
std::optional<std::pair<int, int>> boardTaskPlace(const QList<TaskGroup>& groups, const QString& taskId);

// The board's web link of a task: the web application's address (its trailing slashes left out), then
// "/tallowen/projects/", the project id, "?tab=board&task=" and the task id.
QString boardTaskLink(QString webAppUrl, const QString& projectId, const QString& taskId);

}  // namespace tallowen
