/*
 * Works out from the task groups and plain numbers what a column move or a card drop amounts to;
 * nothing is written here. An outcome that changes nothing comes back as a default value, so a
 * caller tests `kind` or the optional before it acts. A drop index counts a column's cards without
 * the dragged one, both where it is measured and where it is judged.
 */
#include "desktop/pages/project/board/board_rules.h"

#include <QUrl>

#include "features/tasks/application/task_list_controller.h"

namespace tallowen {

bool boardCanMove(const QList<TaskGroup>& groups, int from, int to, bool columnsMovable, bool phaseGrouping) {
    if (!columnsMovable) return false;
    if (to < 0 || to >= groups.size() || from < 0 || from >= groups.size()) return false;
    if (!phaseGrouping) return true;
    return groups.at(from)->id != kUnmappedGroup && groups.at(to)->id != kUnmappedGroup;
}

BoardColumnMove boardColumnMove(const QList<TaskGroup>& groups, const QString& id, int target, TaskGrouping grouping) {
    BoardColumnMove move;
    if (groups.isEmpty()) return move;
    if (grouping != TaskGrouping::phase) {
        for (const TaskGroup& g : groups) move.order.append(g->id);
        if (!move.order.contains(id)) return {};
        move.kind = BoardColumnMove::Kind::status;
        move.id = id;
        move.target = qBound(0, target, int(groups.size()) - 1);
        return move;
    }
    const QString& landing = groups.at(qBound(0, target, int(groups.size()) - 1))->id;
    if (id == kUnmappedGroup || landing == kUnmappedGroup) return {};
    for (const TaskGroup& g : groups)
        if (g->id != kUnmappedGroup) move.order.append(g->id);
    if (!move.order.contains(id)) return {};
    move.kind = BoardColumnMove::Kind::phase;
    move.id = id;
    // Unmapped is out of the order, so the index is looked up again: with A, Unmapped, B, moving A
    // to 2 lands on B, which is 1 in the order A, B.
    move.target = int(move.order.indexOf(landing));
    return move;
}

int boardIndexAt(const QList<std::optional<BoardCardBox>>& cards, qreal y) {
    for (int p = 0; p < cards.size(); ++p) {
        const std::optional<BoardCardBox>& box = cards.at(p);
        if (!box) continue;
        // With cards at 0 and 108, each 100 high, a y of 120 is past the first middle (50) but
        // above the second (158), which gives 1.
        if (y < box->top + box->height / 2) return p;
    }
    return int(cards.size());
}

std::optional<std::pair<int, int>> boardTaskPlace(const QList<TaskGroup>& groups, const QString& taskId) {
    for (int g = 0; g < groups.size(); ++g) {
        const QList<TaskItem>& tasks = groups.at(g)->tasks;
        for (int i = 0; i < tasks.size(); ++i)
            if (tasks.at(i)->id == taskId) return std::pair<int, int>{g, i};
    }
    return std::nullopt;
}

BoardDrop boardDrop(const QList<TaskGroup>& groups, const QString& taskId, const QString& groupId, int index,
                    bool cardsMovable, bool mayReorder) {
    if (!cardsMovable) return {};
    const std::optional<std::pair<int, int>> place = boardTaskPlace(groups, taskId);
    if (!place) return {};
    const bool sameGroup = groups.at(place->first)->id == groupId;
    if (mayReorder) {
        // The index counts the group's tasks without the dragged one.
        int count = 0;
        for (const TaskGroup& g : groups)
            if (g->id == groupId) count = int(g->tasks.size()) - (sameGroup ? 1 : 0);
        // In a group of three with the dragged task at 1, the count is 2: index 5 becomes 2, while
        // index 1 is the task's own place.
        const int at = qBound(0, index, qMax(0, count));
        if (sameGroup && at == place->second) return {};
        return {BoardDrop::Kind::reorder, at};
    }
    if (sameGroup) return {};
    return {BoardDrop::Kind::move, 0};
}

QString boardTaskLink(QString webAppUrl, const QString& projectId, const QString& taskId) {
    while (webAppUrl.endsWith(u'/')) webAppUrl.chop(1);
    // Percent-encoding keeps a slash, `&` or `#` inside an id from being read as part of the
    // link's structure.
    return webAppUrl + QStringLiteral("/tallowen/projects/") + QString::fromLatin1(QUrl::toPercentEncoding(projectId)) +
           QStringLiteral("?tab=board&task=") + QString::fromLatin1(QUrl::toPercentEncoding(taskId));
}

}  // namespace tallowen
