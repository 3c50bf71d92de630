#pragma once
// The roadmap's arithmetic, apart from its widgets: groups by phase, status or priority, the time span,
// the rows and where each task's bar lies, the dependency arrows and their routes, the cycle check of a
// new link, and the orders a moved task or phase sends.
#include <QDate>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

#include "core/widgets/desk_time_scale.h"
#include "features/roadmap/data/roadmap_api.h"
#include "features/tasks/data/task_socket.h"

namespace tallowen {

// The calendar day of a roadmap date text ("yyyy-MM-dd"); none when absent or unreadable.
std::optional<QDate> roadmapDay(const std::optional<QString>& text);

// The phases in the order of the groups: the service's, or with `chronological` those with a start
// (their own, else their tasks' earliest) by that start, then the others in the service's order.
QList<RoadmapPhase> roadmapOrdered(const QList<RoadmapPhase>& phases, const QList<RoadmapTask>& tasks,
                                   bool chronological);

struct RoadmapGroupView {
    QString key;   // the phase id, the status or priority name; "" for the group without a phase
    QString name;  // "" shows as "—"
    std::optional<QString> color;  // the colour code
    bool unmapped = false;         // the "No phase" group (drawn in the faint text colour)
    std::optional<RoadmapPhase> phase;
    QList<RoadmapTask> tasks;
};
// `phases` in group order (see roadmapOrdered).
QList<RoadmapGroupView> roadmapGroups(RoadmapGroup grouping, const QList<RoadmapTask>& tasks,
                                      const QList<RoadmapPhase>& phases);

// The first and the last day of the time area: the zoom's days around today, widened to 14 days past
// each task's and then each phase's dates, in the service's order, at most kDeskTimeReachYears from today.
std::pair<QDate, QDate> roadmapSpan(DeskTimeZoom zoom, const QDate& today, const QList<RoadmapTask>& tasks,
                                    const QList<RoadmapPhase>& phases);

// The dates of a group's header bar: a phase's own pair, else its tasks' earliest start and latest end.
std::pair<std::optional<QString>, std::optional<QString>> roadmapGroupSpan(const RoadmapGroupView& group);

enum class RoadmapLineKind { header, task, subtask };
struct RoadmapLine {
    RoadmapLineKind kind = RoadmapLineKind::header;
    int group = 0;
    int task = -1;     // index in the group's tasks
    int subtask = -1;  // index in the task's sub-tasks
    int top = 0;
    int height = 40;
};
inline constexpr int kRoadmapHeaderHeight = 40;
inline constexpr int kRoadmapTaskHeight = 36;
inline constexpr int kRoadmapSubtaskHeight = 30;
// The expanded key of a task row: group key, "/", task id.
QString roadmapRowKey(const QString& groupKey, const QString& taskId);
QList<RoadmapLine> roadmapLines(const QList<RoadmapGroupView>& groups, const QSet<QString>& expanded);

struct RoadmapPosition {
    QString taskId;
    qreal centre = 0;
    qreal left = 0;
    qreal right = 0;
    bool operator==(const RoadmapPosition&) const = default;
};
// The first row of every task with both dates, in row order. x = days from `origin` × `dayWidth`;
// `right` is the x of the day after the end.
QList<RoadmapPosition> roadmapPositions(const QList<RoadmapGroupView>& groups, const QList<RoadmapLine>& lines,
                                        const QDate& origin, qreal dayWidth);

struct RoadmapArrow {
    qreal fromX = 0, fromY = 0, toX = 0, toY = 0;
    bool operator==(const RoadmapArrow&) const = default;
};
struct RoadmapCut {
    QPointF at;
    QString blocker;
    QString link;
    QString task;
};
struct RoadmapLinks {
    QList<RoadmapArrow> arrows;
    QList<RoadmapCut> cuts;
};
// One arrow per dependency whose both ends have a row, from the blocker's end to the waiting task's start;
// a cut point for those whose dependency id is known.
RoadmapLinks roadmapLinks(const QList<RoadmapTask>& tasks, const QList<RoadmapPosition>& positions);
// The polyline of an arrow, ending 5 px before the target (the head covers the rest): one elbow at the
// middle when the target starts at least 16 px right of the source's end, else out 8 px, along the
// middle between the rows and in from 8 px before the target.
QList<QPointF> roadmapArrowRoute(const RoadmapArrow& arrow);
// Whether `a` waits for `b`, directly or through other tasks (a task reaches itself).
bool roadmapReaches(const QHash<QString, QList<QString>>& blockers, const QString& a, const QString& b);

enum class RoadmapLinkCheck { send, circular, exists };
// What a new link "source waits for target" does.
RoadmapLinkCheck roadmapCheckLink(const QList<RoadmapTask>& tasks, const QString& source, const QString& target);
// The row a link drag ends on: the first other task whose row centre lies within 18 px of `y`.
std::optional<QString> roadmapLinkTarget(const QList<RoadmapPosition>& positions, const QString& source, qreal y);

// A reorder to send: the sort orders of every row, and the group move when the task changes group.
struct RoadmapReorder {
    QList<ReorderUpdate> updates;
    std::optional<GroupMove> move;
};
// A task dropped from the row in group `sourceGroup` onto group `targetGroup` above `targetTask` (none:
// last in the group). `groupIdOf` gives the id a group is sent as (none: no such group on the service).
// None when nothing changes or the target cannot be sent. A task listed in several groups leaves the
// group of the row that was dragged and is sent once, at its new place.
std::optional<RoadmapReorder> roadmapDropTask(const QList<QList<QString>>& groupTaskIds,
                                              const std::function<std::optional<QString>(int)>& groupIdOf,
                                              bool byPhase, const QString& dragged, int sourceGroup,
                                              int targetGroup, const std::optional<QString>& targetTask);
// A task moved one place up (-1) or down (+1) in its group; none outside the group.
std::optional<RoadmapReorder> roadmapMoveTask(const QList<QList<QString>>& groupTaskIds, int group, int index, int step);
// The phase ids after moving `phaseId` one place; none when it cannot move.
std::optional<QList<QString>> roadmapMovePhase(const QList<RoadmapPhase>& phases, const QString& phaseId, int step);

}  // namespace tallowen
