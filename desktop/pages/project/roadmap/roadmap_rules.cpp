/*
 * Turns the roadmap's tasks and phases into plain values to draw or send: groups first, then a
 * flat list of lines with pixel tops, then bar positions, then arrows and their cut points. Lines
 * refer to groups and tasks by index, so they must be read with the very groups they were made
 * from. The link check and the reorder functions work on ids alone and on their own copies of the
 * lists. Nothing is kept between calls.
 */
#include "desktop/pages/project/roadmap/roadmap_rules.h"

#include <algorithm>

namespace tallowen {

std::optional<QDate> roadmapDay(const std::optional<QString>& text) {
    // Only the first ten characters count, so "2024-03-05T10:00:00" gives 5 March. A shorter text
    // or an impossible day such as "2024-02-30" gives none, so callers never get an invalid QDate.
    if (!text || text->size() < 10) return std::nullopt;
    const QDate day = QDate::fromString(text->left(10), Qt::ISODate);
    if (!day.isValid()) return std::nullopt;
    return day;
}

namespace {

bool roadmapInPhase(const RoadmapTask& task, const QString& phaseId) {
    return std::any_of(task.phases.cbegin(), task.phases.cend(), [&](const RoadmapPhaseTag& p) { return p.id == phaseId; });
}

}  // namespace

QList<RoadmapPhase> roadmapOrdered(const QList<RoadmapPhase>& phases, const QList<RoadmapTask>& tasks,
                                   bool chronological) {
    if (!chronological) return phases;
    QList<std::pair<QString, RoadmapPhase>> dated;
    QList<RoadmapPhase> undated;
    for (const RoadmapPhase& phase : phases) {
        std::optional<QString> start = phase.start;
        // A phase's own start wins even when one of its tasks starts earlier; the tasks are
        // searched only when it has none.
        if (!start) {
            for (const RoadmapTask& t : tasks) {
                // The dates are compared as text, which matches calendar order because ISO dates
                // put the year first.
                if (t.start && roadmapInPhase(t, phase.id) && (!start || *t.start < *start)) start = t.start;
            }
        }
        if (start) dated.append({*start, phase});
        else undated.append(phase);
    }
    // The sort must be stable: two phases with the same start keep the order they came in.
    std::stable_sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<RoadmapPhase> out;
    for (const auto& [start, phase] : dated) out.append(phase);
    out.append(undated);
    return out;
}

QList<RoadmapGroupView> roadmapGroups(RoadmapGroup grouping, const QList<RoadmapTask>& tasks,
                                      const QList<RoadmapPhase>& phases) {
    QList<RoadmapGroupView> groups;
    if (grouping == RoadmapGroup::phase) {
        // A task tagged with two phases is added to both groups, so one id can stand on several
        // rows, and later steps must deduplicate by id. A phase without tasks still gets its
        // group.
        for (const RoadmapPhase& phase : phases) {
            RoadmapGroupView g{phase.id, phase.name, phase.color, false, phase, {}};
            for (const RoadmapTask& t : tasks) {
                if (roadmapInPhase(t, phase.id)) g.tasks.append(t);
            }
            groups.append(g);
        }
        RoadmapGroupView none{QString(), QString(), std::nullopt, true, std::nullopt, {}};
        for (const RoadmapTask& t : tasks) {
            if (t.phases.isEmpty()) none.tasks.append(t);
        }
        // This group appears only when it has tasks, unlike an empty phase.
        if (!none.tasks.isEmpty()) groups.append(none);
        return groups;
    }
    QList<RoadmapTask> ordered = tasks;
    if (grouping == RoadmapGroup::priority) {
        // Groups are created as their names first turn up, so sorting the tasks by falling
        // priority also sorts the groups. Being stable, it keeps the incoming order within one
        // priority.
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const RoadmapTask& a, const RoadmapTask& b) { return a.priorityValue > b.priorityValue; });
    }
    // Maps a name to an index rather than a pointer, because `groups` may move its elements as it
    // grows.
    QHash<QString, qsizetype> at;
    for (const RoadmapTask& t : ordered) {
        const bool byStatus = grouping == RoadmapGroup::status;
        const QString name = (byStatus ? t.statusName : t.priorityName).value_or(QString());
        auto it = at.constFind(name);
        if (it == at.constEnd()) {
            it = at.insert(name, groups.size());
            // Tasks without a name share the group with the empty key. The group's colour is that
            // of its first task.
            groups.append({name, name, byStatus ? t.statusColor : t.priorityColor, false, std::nullopt, {}});
        }
        groups[*it].tasks.append(t);
    }
    return groups;
}

std::pair<QDate, QDate> roadmapSpan(DeskTimeZoom zoom, const QDate& today, const QList<RoadmapTask>& tasks,
                                    const QList<RoadmapPhase>& phases) {
    QDate first = today.addDays(-deskZoomDaysBefore(zoom));
    QDate last = today.addDays(deskZoomDaysAfter(zoom));
    const auto widen = [&](const std::optional<QString>& s, const std::optional<QString>& e) {
        // With `first` on 1 March, a start on 20 February moves it to 6 February. A later start on
        // 10 February then already lies inside and adds no margin of its own, so the result
        // depends on the order of the tasks and phases.
        if (const auto d = roadmapDay(s); d && *d < first) first = d->addDays(-14);
        if (const auto d = roadmapDay(e); d && *d > last) last = d->addDays(14);
    };
    for (const RoadmapTask& t : tasks) widen(t.start, t.end);
    for (const RoadmapPhase& p : phases) widen(p.start, p.end);
    return deskTimeReach(first, last, today);
}

std::pair<std::optional<QString>, std::optional<QString>> roadmapGroupSpan(const RoadmapGroupView& group) {
    // A phase with only one of its dates falls through to its tasks, and that single date is not
    // used.
    if (group.phase && group.phase->start && group.phase->end) return {group.phase->start, group.phase->end};
    std::optional<QString> start;
    std::optional<QString> end;
    for (const RoadmapTask& t : group.tasks) {
        if (t.start && (!start || *t.start < *start)) start = t.start;
        if (t.end && (!end || *t.end > *end)) end = t.end;
    }
    return {start, end};
}

QString roadmapRowKey(const QString& groupKey, const QString& taskId) {
    // With the group in the key, a task listed under two phases can be expanded in one and
    // collapsed in the other.
    return groupKey + u'/' + taskId;
}

QList<RoadmapLine> roadmapLines(const QList<RoadmapGroupView>& groups, const QSet<QString>& expanded) {
    QList<RoadmapLine> lines;
    int top = 0;
    for (int g = 0; g < groups.size(); ++g) {
        // Tops run on without gaps: a header at 0, its first task at 40, that task's one expanded
        // sub-task at 76, the next line at 106.
        lines.append({RoadmapLineKind::header, g, -1, -1, top, kRoadmapHeaderHeight});
        top += kRoadmapHeaderHeight;
        const RoadmapGroupView& group = groups.at(g);
        for (int t = 0; t < group.tasks.size(); ++t) {
            lines.append({RoadmapLineKind::task, g, t, -1, top, kRoadmapTaskHeight});
            top += kRoadmapTaskHeight;
            const RoadmapTask& task = group.tasks.at(t);
            if (!expanded.contains(roadmapRowKey(group.key, task.id))) continue;
            for (int s = 0; s < task.subtasks.size(); ++s) {
                lines.append({RoadmapLineKind::subtask, g, t, s, top, kRoadmapSubtaskHeight});
                top += kRoadmapSubtaskHeight;
            }
        }
    }
    return lines;
}

QList<RoadmapPosition> roadmapPositions(const QList<RoadmapGroupView>& groups, const QList<RoadmapLine>& lines,
                                        const QDate& origin, qreal dayWidth) {
    QList<RoadmapPosition> out;
    QSet<QString> seen;
    for (const RoadmapLine& line : lines) {
        if (line.kind != RoadmapLineKind::task) continue;
        const RoadmapTask& task = groups.at(line.group).tasks.at(line.task);
        if (seen.contains(task.id)) continue;
        const auto start = roadmapDay(task.start);
        const auto end = roadmapDay(task.end);
        if (!start || !end) continue;
        seen.insert(task.id);
        // With 20 px a day and an origin of 1 March, a task from 3 to 5 March runs from 40 to 100.
        // The added day width makes the end day inclusive, so a one-day task is one day wide.
        out.append({task.id, line.top + line.height / 2.0, qreal(origin.daysTo(*start)) * dayWidth,
                    qreal(origin.daysTo(*end)) * dayWidth + dayWidth});
    }
    return out;
}

RoadmapLinks roadmapLinks(const QList<RoadmapTask>& tasks, const QList<RoadmapPosition>& positions) {
    QHash<QString, RoadmapPosition> at;
    for (const RoadmapPosition& p : positions) at.insert(p.taskId, p);
    RoadmapLinks out;
    for (const RoadmapTask& task : tasks) {
        const auto t = at.constFind(task.id);
        if (t == at.constEnd()) continue;
        for (const QString& b : task.blockedBy) {
            if (b == task.id) continue;
            const auto from = at.constFind(b);
            // A blocker without a bar, for example one lacking a date, gets no arrow.
            if (from == at.constEnd()) continue;
            out.arrows.append({from->right, from->centre, t->left, t->centre});
            const auto link = task.blockedLinks.constFind(b);
            if (link == task.blockedLinks.constEnd()) continue;
            // The midpoint between the two ends lies on both shapes of roadmapArrowRoute: on the
            // upright of the single elbow, or on the level stretch of the detour. Changing the
            // route means checking this point too.
            out.cuts.append({QPointF((from->right + t->left) / 2, (from->centre + t->centre) / 2), b, *link, task.id});
        }
    }
    return out;
}

QList<QPointF> roadmapArrowRoute(const RoadmapArrow& a) {
    // From 100 to 116 both sides are 108, which still gives the single elbow. At 115 the target is
    // too close, and the line goes out to 108 and back to 107.
    if (a.fromX + 8 <= a.toX - 8) {
        const qreal m = (a.fromX + a.toX) / 2;
        return {{a.fromX, a.fromY}, {m, a.fromY}, {m, a.toY}, {a.toX - 5, a.toY}};
    }
    const qreal h = (a.fromY + a.toY) / 2;
    return {{a.fromX, a.fromY}, {a.fromX + 8, a.fromY}, {a.fromX + 8, h}, {a.toX - 8, h}, {a.toX - 8, a.toY},
            {a.toX - 5, a.toY}};
}

namespace {
bool roadmapReachesFrom(const QHash<QString, QList<QString>>& blockers, const QString& a, const QString& b,
                        QSet<QString>& visited) {
    if (a == b) return true;
    // The shared set ends the recursion when the stored dependencies already form a ring, and
    // keeps a task reached by two paths from being searched twice.
    if (visited.contains(a)) return false;
    visited.insert(a);
    const QList<QString> next = blockers.value(a);
    return std::any_of(next.cbegin(), next.cend(), [&](const QString& n) { return roadmapReachesFrom(blockers, n, b, visited); });
}
}  // namespace

bool roadmapReaches(const QHash<QString, QList<QString>>& blockers, const QString& a, const QString& b) {
    QSet<QString> visited;
    return roadmapReachesFrom(blockers, a, b, visited);
}

RoadmapLinkCheck roadmapCheckLink(const QList<RoadmapTask>& tasks, const QString& source, const QString& target) {
    QHash<QString, QList<QString>> blockers;
    for (const RoadmapTask& t : tasks) blockers.insert(t.id, t.blockedBy);
    // If the target already waits for the source, the new link would close a ring. Example: A
    // waits for B, and "B waits for A" is refused because A reaches B. Source and target being the
    // same task counts as circular too.
    if (roadmapReaches(blockers, target, source)) return RoadmapLinkCheck::circular;
    if (blockers.value(source).contains(target)) return RoadmapLinkCheck::exists;
    return RoadmapLinkCheck::send;
}

std::optional<QString> roadmapLinkTarget(const QList<RoadmapPosition>& positions, const QString& source, qreal y) {
    for (const RoadmapPosition& p : positions) {
        // Task centres lie at least 36 px apart, so with a strict 18 at most one row can match. A
        // point exactly halfway between two adjacent rows matches neither.
        if (p.taskId != source && std::abs(p.centre - y) < 18) return p.taskId;
    }
    return std::nullopt;
}

namespace {

// Every row numbered from 0 across the groups, each task once: `moved` at its place in `movedGroup`,
// every other task at its first row.
QList<ReorderUpdate> roadmapEntries(const QList<QList<QString>>& lists, const QString& moved, int movedGroup) {
    QList<ReorderUpdate> out;
    QSet<QString> sent;
    int order = 0;
    for (int g = 0; g < lists.size(); ++g) {
        for (const QString& id : lists.at(g)) {
            // Without this, a copy of the moved task in an earlier group would come first and take
            // the order number, and its new place would be lost.
            if (id == moved && g != movedGroup) continue;
            if (sent.contains(id)) continue;
            sent.insert(id);
            out.append({order++, id});
        }
    }
    return out;
}

}  // namespace

std::optional<RoadmapReorder> roadmapDropTask(const QList<QList<QString>>& groupTaskIds,
                                              const std::function<std::optional<QString>(int)>& groupIdOf,
                                              bool byPhase, const QString& dragged, int sourceGroup,
                                              int targetGroup, const std::optional<QString>& targetTask) {
    if (sourceGroup < 0 || sourceGroup >= groupTaskIds.size() || targetGroup < 0 || targetGroup >= groupTaskIds.size())
        return std::nullopt;
    QList<QList<QString>> lists = groupTaskIds;
    // The old index is taken before the removal, since it is compared with the new one below.
    const qsizetype oldIndex = lists[sourceGroup].indexOf(dragged);
    if (oldIndex < 0) return std::nullopt;
    lists[sourceGroup].removeAt(oldIndex);
    QList<QString>& target = lists[targetGroup];
    // A task already in the target group (listed under two phases) moves within it instead.
    if (targetGroup != sourceGroup) target.removeAll(dragged);
    // The place is looked up after the removal: dragging A onto C in [A, B, C] searches [B, C],
    // finds 1 and gives [B, A, C]. Dragging A onto B finds 0, its old index, so nothing is sent.
    qsizetype newIndex = targetTask ? target.indexOf(*targetTask) : -1;
    if (newIndex < 0) newIndex = target.size();
    target.insert(newIndex, dragged);
    if (targetGroup == sourceGroup && newIndex == oldIndex) return std::nullopt;
    RoadmapReorder out;
    if (targetGroup != sourceGroup) {
        const std::optional<QString> to = groupIdOf(targetGroup);
        // Under phases a target without an id is allowed and the move carries none; under the
        // other groupings it is refused.
        if (!byPhase && !to) return std::nullopt;
        out.move = GroupMove{groupIdOf(sourceGroup), to};
    }
    out.updates = roadmapEntries(lists, dragged, targetGroup);
    return out;
}

std::optional<RoadmapReorder> roadmapMoveTask(const QList<QList<QString>>& groupTaskIds, int group, int index, int step) {
    if (group < 0 || group >= groupTaskIds.size()) return std::nullopt;
    QList<QList<QString>> lists = groupTaskIds;
    QList<QString>& list = lists[group];
    const int to = index + step;
    // Both indexes are checked before `at` and `move`, which need valid ones. The last task with a
    // step of +1 gives none.
    if (index < 0 || index >= list.size() || to < 0 || to >= list.size()) return std::nullopt;
    const QString id = list.at(index);
    list.move(index, to);
    return RoadmapReorder{roadmapEntries(lists, id, group), std::nullopt};
}

std::optional<QList<QString>> roadmapMovePhase(const QList<RoadmapPhase>& phases, const QString& phaseId, int step) {
    QList<QString> ids;
    for (const RoadmapPhase& p : phases) ids.append(p.id);
    const qsizetype at = ids.indexOf(phaseId);
    if (at < 0) return std::nullopt;
    const qsizetype to = at + step;
    // The first phase cannot go up nor the last one down. Otherwise the answer is the whole list
    // of ids in its new order, not just the pair that changed places.
    if (to < 0 || to >= ids.size()) return std::nullopt;
    ids.move(at, to);
    return ids;
}

}  // namespace tallowen
