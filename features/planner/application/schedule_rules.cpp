/*
 * Computes what the team schedule shows and what its drags mean, without holding any state outside
 * ScheduleIndex. The zoom fixes the window, from which come the visible columns and the data
 * query; the index then places the fetched tasks on members and days, and cell loads, levels and
 * row heights are read from it. Drag distances become whole days or estimate steps, and those
 * become new dates, minutes or a move plan. Days are handled as year-month-day texts, whose text
 * order is also their date order.
 */
#include "features/planner/application/schedule_rules.h"

#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
#include <cmath>

#include "core/utils/field_numbers.h"

namespace tallowen {

namespace {

QString scheduleDayText(QDate day) {
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// A QSet has no fixed order, so sorting makes equal selections give equal texts and queries.
TextSet scheduleSorted(const QSet<QString>& items) {
    QList<QString> list(items.begin(), items.end());
    std::sort(list.begin(), list.end());
    return TextSet::from(list);
}

}  // namespace

// Each window is a whole number of weeks (7, 21 or 70 days), so shifting a Monday start by windows
// lands on a Monday again.
ScheduleZoomSpec scheduleZoomSpec(ScheduleZoom zoom) {
    switch (zoom) {
        case ScheduleZoom::days: return {7, 150, 112};
        case ScheduleZoom::weeks: return {21, 56, 52};
        case ScheduleZoom::months: return {70, 26, 44};
    }
    return {7, 150, 112};
}

QDate scheduleWeekStart(QDate day) {
    // dayOfWeek runs from 1 for Monday to 7 for Sunday: a Wednesday (3) goes back 2 days, a Sunday
    // 6.
    return day.addDays(-(day.dayOfWeek() - 1));
}

QDate scheduleTodayStart(QDate today, ScheduleZoom zoom, bool showWeekends, const QSet<int>& workingDays) {
    const QDate start = scheduleWeekStart(today);
    const bool hidden = !showWeekends && today.dayOfWeek() > 5 && !workingDays.contains(today.dayOfWeek());
    return zoom == ScheduleZoom::days && hidden ? start.addDays(7) : start;
}

QDate scheduleShift(QDate start, ScheduleZoom zoom, int n) {
    // The factor is widened before multiplying, so a large n does not overflow an int. In the
    // weeks zoom, n = -2 moves the start back 42 days.
    return start.addDays(qint64(n) * scheduleZoomSpec(zoom).days);
}

QList<QDate> scheduleVisibleDays(QDate start, ScheduleZoom zoom, bool showWeekends, const QSet<int>& workingDays) {
    QList<QDate> out;
    const int n = scheduleZoomSpec(zoom).days;
    for (int i = 0; i < n; ++i) {
        const QDate day = start.addDays(i);
        const int weekday = day.dayOfWeek();
        // With weekends hidden and Saturday a working day, a 7-day window keeps six columns, so a
        // column's position is not its distance in days from the start.
        if (showWeekends || weekday <= 5 || workingDays.contains(weekday)) out.append(day);
    }
    return out;
}

QString scheduleJoined(const QSet<QString>& items) {
    return scheduleSorted(items).toList().join(u',');
}

QSet<QString> scheduleSplit(const QString& joined) {
    QSet<QString> out;
    // Splitting an empty text would yield one empty item instead of an empty set.
    if (joined.isEmpty()) return out;
    for (const QString& part : joined.split(u',')) out.insert(part);
    return out;
}

PlannerQuery scheduleQuery(QDate start, ScheduleZoom zoom, const ScheduleSelections& selections,
                           const std::optional<QSet<QString>>& projectSet) {
    PlannerQuery query;
    query.firstDay = scheduleDayText(start);
    // The last day is inclusive, hence the minus one: a Monday start in the days zoom ends on
    // Sunday. Hidden weekends do not narrow the query.
    query.lastDay = scheduleDayText(start.addDays(scheduleZoomSpec(zoom).days - 1));
    // A given lookup set replaces the selection even when it is empty.
    query.projectIds = scheduleSorted(projectSet ? *projectSet : selections.projects);
    query.memberIds = scheduleSorted(selections.members);
    return query;
}

QList<PlannerMember> scheduleMembersShown(const QList<PlannerMember>& members, const ScheduleSelections& selections,
                                          const QHash<QString, QString>& roles,
                                          const std::optional<QSet<QString>>& projectSet) {
    QList<PlannerMember> out;
    const auto anyIn = [](const PlannerMember& m, const QSet<QString>& ids) {
        return std::any_of(m.projects.begin(), m.projects.end(),
                           [&ids](const PlannerMemberProject& p) { return ids.contains(p.id); });
    };
    // The filters are combined: a member must pass each one that is set, and an empty selection
    // lets everyone through.
    for (const PlannerMember& m : members) {
        if (!selections.members.isEmpty() && !selections.members.contains(m.id)) continue;
        if (!selections.roles.isEmpty()) {
            const auto role = roles.constFind(m.id);
            // A member with no known role is left out as soon as a role is chosen.
            if (role == roles.constEnd() || !selections.roles.contains(*role)) continue;
        }
        // While a project filter is on but the lookup has no result, the empty fallback set
        // matches nobody. The project selection is checked separately, so two different projects
        // of one member may satisfy the two tests.
        if (selections.projectFilters() && !anyIn(m, projectSet.value_or(QSet<QString>()))) continue;
        if (!selections.projects.isEmpty() && !anyIn(m, selections.projects)) continue;
        out.append(m);
    }
    return out;
}

double scheduleChipHeight(double hours) {
    // Three hours give 2 * 24 + 28 = 76 px; half an hour is clamped to 0 further hours and gives
    // 28.
    return std::clamp(hours - 1, 0.0, 11.0) * 24 + 28;
}

double scheduleClampMinutes(double minutes) {
    return std::clamp(minutes, 30.0, 1440.0);
}

int scheduleRound(double value) {
    return int(std::lround(value));
}

int scheduleEdgeDays(double distance) {
    // The edge jumps at half a column: 74 px is still 0 days, 75 px is 1 and -75 px is -1.
    return scheduleRound(distance / kScheduleDayWidth);
}

int scheduleEstimateSteps(double distance) {
    return scheduleRound(distance / 12);
}

double scheduleLiveEstimate(double estimate, int steps) {
    const double live = scheduleClampMinutes(estimate + steps * 30.0);
    // An estimate of 1500 dragged up one step clamps to 1440, below where it began, so 1500 is
    // kept. From 60, three steps down give -30, which clamps to 30 and is accepted.
    if ((steps > 0 && live < estimate) || (steps < 0 && live > estimate)) return estimate;
    return live;
}

std::optional<std::pair<QString, QString>> scheduleResized(const PlannerTask& task, int startDays, int endDays) {
    if (!task.start || !task.end) return std::nullopt;
    // An edge that did not move keeps its text untouched; a shift that yields no day makes the
    // whole result none.
    const std::optional<QString> start = startDays ? plannerShiftDay(*task.start, startDays) : task.start;
    const std::optional<QString> end = endDays ? plannerShiftDay(*task.end, endDays) : task.end;
    if (!start || !end || *start > *end) return std::nullopt;
    return std::pair(*start, *end);
}

ScheduleMovePlan scheduleMovePlan(const PlannerTask& task, QDate sourceDay, const QString& sourceMember,
                                  QDate targetDay, const QString& targetMember) {
    ScheduleMovePlan plan;
    const QDateTime from(sourceDay, QTime(0, 0), QTimeZone::utc());
    const QDateTime to(targetDay, QTime(0, 0), QTimeZone::utc());
    // Every UTC day has 86400 seconds, so Friday to Monday divides to exactly 3. Both task dates
    // move by this shift, which keeps the task's length even when the chip was picked up on a
    // middle day.
    plan.dayShift = int(from.secsTo(to) / 86400);
    if (plan.dayShift != 0 && task.start && task.end) {
        const auto start = plannerShiftDay(*task.start, plan.dayShift);
        const auto end = plannerShiftDay(*task.end, plan.dayShift);
        if (start && end) plan.dates = std::pair(*start, *end);
    }
    if (targetMember != sourceMember) plan.member = std::pair(sourceMember, targetMember);
    return plan;
}

std::optional<double> scheduleHoursInput(const QString& text, const QLocale& locale) {
    const std::optional<double> value = parseLocaleNumber(text, locale);
    if (!value || *value <= 0 || *value > 24) return std::nullopt;
    return value;
}

double scheduleLoadPercent(double booked, double capacity) {
    if (capacity != 0) return booked / capacity * 100;
    // 101 is just past the limit of 100, so bookings without capacity rank as over.
    return booked > 0 ? 101 : 0;
}

ScheduleTone scheduleCellTone(double booked, double capacity) {
    // Tested before the percent, because an empty cell would otherwise come out as available.
    // Above zero, 8 of 10 hours is 80 % and already near.
    if (booked == 0) return ScheduleTone::none;
    const double percent = scheduleLoadPercent(booked, capacity);
    if (percent > 100) return ScheduleTone::over;
    if (percent >= 80) return ScheduleTone::near;
    return ScheduleTone::available;
}

QString scheduleLevelKey(double booked, double capacity) {
    const double percent = scheduleLoadPercent(booked, capacity);
    if (percent < 80) return QStringLiteral("available");
    if (percent <= 100) return QStringLiteral("near");
    return QStringLiteral("over");
}

double scheduleCapacityOn(const PlannerCapacity& capacity, const QString& memberId, QDate day,
                          const PlannerSettings& settings) {
    // A record wins even when its hours are 0, so a day off on a working day is not replaced by
    // the default.
    if (const auto record = capacity.find(memberId, scheduleDayText(day))) return record->hours;
    return settings.workingDays.contains(day.dayOfWeek()) ? settings.hoursPerDay : 0;
}

// The visible days must be in ascending order, since the day texts made from them are searched by
// bisection. Texts, days and the per-member lists all share the same day index.
ScheduleIndex::ScheduleIndex(const QList<PlannerTask>& tasks, const QList<QDate>& visibleDays,
                             const PlannerSettings& settings)
    : m_tasks(tasks), m_days(visibleDays), m_settings(settings) {
    m_dayTexts.reserve(m_days.size());
    for (const QDate& d : m_days) m_dayTexts.append(scheduleDayText(d));
    if (m_days.isEmpty()) return;
    const QList<QString>& dayTexts = m_dayTexts;
    for (int t = 0; t < m_tasks.size(); ++t) {
        const PlannerTask& task = m_tasks.at(t);
        if (!task.start || !task.end || task.assigneeIds.isEmpty()) continue;
        // The visible days within the task's dates: the day texts are sorted, so two binary searches.
        const auto first = std::lower_bound(dayTexts.begin(), dayTexts.end(), *task.start);
        const auto last = std::upper_bound(dayTexts.begin(), dayTexts.end(), *task.end);
        // The range is half-open: a task from the Saturday before the window to its Tuesday covers
        // indexes 0 and 1. Comparing with < also ends the loop at once when the task's end
        // precedes its start.
        for (auto it = first; it < last; ++it) {
            const int d = int(it - dayTexts.begin());
            // A visible day that is not a working day gets neither tasks nor booked hours.
            if (!m_settings.workingDays.contains(m_days.at(d).dayOfWeek())) continue;
            const double hours = plannerHoursOn(task, m_days.at(d), m_settings.workingDays);
            // Each assignee is booked the full hours, not a share: a day of 3 hours with two
            // assignees adds 3 to both.
            for (const QString& member : task.assigneeIds) {
                QList<QList<int>>& days = m_byMember[member];
                // The list is sized to all visible days on first use, so every day index is valid
                // for any member present in the map.
                if (days.isEmpty()) days.resize(m_days.size());
                days[d].append(t);
                QList<double>& booked = m_booked[member];
                if (booked.isEmpty()) booked.resize(m_days.size());
                booked[d] += hours;
            }
        }
    }
}

QList<int> ScheduleIndex::tasksOn(const QString& memberId, int dayIndex) const {
    const auto it = m_byMember.constFind(memberId);
    if (it == m_byMember.constEnd() || dayIndex < 0 || dayIndex >= it->size()) return {};
    return it->at(dayIndex);
}

// Both indexes must be in range here, unlike in tasksOn and bookedOn, which answer an unknown
// member or a day out of range with nothing.
double ScheduleIndex::hoursOn(int taskIndex, int dayIndex) const {
    return plannerHoursOn(m_tasks.at(taskIndex), m_days.at(dayIndex), m_settings.workingDays);
}

double ScheduleIndex::bookedOn(const QString& memberId, int dayIndex) const {
    const auto it = m_booked.constFind(memberId);
    if (it == m_booked.constEnd() || dayIndex < 0 || dayIndex >= it->size()) return 0;
    return it->at(dayIndex);
}

double ScheduleIndex::capacityOn(const PlannerCapacity& capacity, const QString& memberId, int dayIndex) const {
    // With no records at all, the lookup key need not be built for each cell.
    if (!capacity.days.isEmpty()) {
        const auto it = capacity.days.constFind(PlannerCapacity::keyOf(memberId, m_dayTexts.at(dayIndex)));
        if (it != capacity.days.constEnd()) return it->hours;
    }
    return m_settings.workingDays.contains(m_days.at(dayIndex).dayOfWeek()) ? m_settings.hoursPerDay : 0;
}

QString ScheduleIndex::level(const QString& memberId, const PlannerCapacity& capacity) const {
    double booked = 0;
    double available = 0;
    for (int d = 0; d < m_days.size(); ++d) {
        available += capacityOn(capacity, memberId, d);
        booked += bookedOn(memberId, d);
    }
    // The sums are compared, not single days: 10 hours on one day against five days of 8 is 25 %,
    // so the member is available although that day is over.
    return scheduleLevelKey(booked, available);
}

int ScheduleIndex::rowHeight(const QString& memberId, ScheduleZoom zoom) const {
    const ScheduleZoomSpec spec = scheduleZoomSpec(zoom);
    if (zoom != ScheduleZoom::days) return spec.rowHeight;
    double height = spec.rowHeight;
    for (int d = 0; d < m_days.size(); ++d) {
        const QList<int> on = tasksOn(memberId, d);
        if (on.isEmpty()) continue;
        double h = 28;
        // Only the first two chips count in full, and further ones share a 22 px allowance. Three
        // tasks whose first two take 2 and 1 hours need 28 + 55 + 31 + 22 = 136 px, more than the
        // minimum of 112; the tallest day sets the row.
        for (int i = 0; i < std::min<qsizetype>(2, on.size()); ++i) h += scheduleChipHeight(hoursOn(on.at(i), d)) + 3;
        if (on.size() > 2) h += 22;
        height = std::max(height, h);
    }
    return int(std::ceil(height));
}

QString scheduleLevel(const QString& memberId, const QList<QDate>& visibleDays, const QList<PlannerTask>& tasks,
                      const PlannerCapacity& capacity, const PlannerSettings& settings) {
    // Builds a whole index for one answer; for several members, one shared ScheduleIndex avoids
    // repeating that work.
    return ScheduleIndex(tasks, visibleDays, settings).level(memberId, capacity);
}

int scheduleRowHeightFor(const QString& memberId, ScheduleZoom zoom, const QList<QDate>& visibleDays,
                         const QList<PlannerTask>& tasks, const PlannerSettings& settings) {
    return ScheduleIndex(tasks, visibleDays, settings).rowHeight(memberId, zoom);
}

}  // namespace tallowen
