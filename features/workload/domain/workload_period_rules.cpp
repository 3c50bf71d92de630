/*
 * Computes everything the workload tab shows from plain values: functions take a period, members,
 * rows or a task and return new values, with no state shared between calls. A period's start and
 * end() feed workloadCapacity(), whose hours turn logged time into a percentage and that into a
 * level. The filter and the statistics both go through projectWlFigures(), so they agree on who is
 * over or under. For the calendar, workloadTaskSpan() clips a task to the period and
 * workloadTaskDays() lists the days of that span.
 */
#include "features/workload/domain/workload_period_rules.h"

#include <algorithm>
#include <cmath>

#include "core/utils/date_texts.h"
#include "core/utils/field_numbers.h"

namespace tallowen {

QDate ProjectWlPeriod::end() const {
    switch (range) {
    case ProjectWlRange::week:
        // Relies on `start` being a Monday, as projectWlSetRange() sets it and week shifts keep
        // it.
        return start.addDays(6);
    case ProjectWlRange::month:
        // One day before the next month's 1st, which handles month lengths and leap years: for
        // February 2024 it is 1 March less a day, 29 February.
        return QDate(start.year(), start.month(), 1).addMonths(1).addDays(-1);
    case ProjectWlRange::custom:
        return customEnd;
    }
    return start;
}

// dayOfWeek() runs from 1 for Monday to 7 for Sunday. Thursday 6 June 2024 moves by 1 - 4 = -3 to
// 3 June, Sunday 9 June by -6 to the same day.
QDate projectWlMonday(QDate day) { return day.addDays(1 - day.dayOfWeek()); }

ProjectWlPeriod projectWlSetRange(const ProjectWlPeriod& current, ProjectWlRange range, QDate today) {
    ProjectWlPeriod next = current;
    // Anything but a month, a custom range included, becomes a week. The start comes from `today`
    // and not from the period shown before.
    next.range = range == ProjectWlRange::month ? ProjectWlRange::month : ProjectWlRange::week;
    next.start = next.range == ProjectWlRange::month ? QDate(today.year(), today.month(), 1) : projectWlMonday(today);
    return next;
}

ProjectWlPeriod projectWlShift(const ProjectWlPeriod& period, int step) {
    ProjectWlPeriod next = period;
    switch (period.range) {
    case ProjectWlRange::week:
        next.start = period.start.addDays(7 * step);
        break;
    case ProjectWlRange::month:
        // Going to the 1st before adding months avoids clamping: 31 January plus one month would
        // land on the last day of February.
        next.start = QDate(period.start.year(), period.start.month(), 1).addMonths(step);
        break;
    case ProjectWlRange::custom: {
        // The + 1 counts both ends, so shifted ranges meet without gap or overlap. 3 to 12 June
        // spans 10 days; the next range is 13 to 22 June, the previous one 24 May to 2 June.
        const qint64 span = period.start.daysTo(period.customEnd) + 1;
        next.start = period.start.addDays(span * step);
        next.customEnd = period.customEnd.addDays(span * step);
        break;
    }
    }
    return next;
}

WorkloadQuery projectWlQuery(const QString& projectId, const ProjectWlPeriod& period) {
    const QString format = QStringLiteral("yyyy-MM-dd");
    return WorkloadQuery{projectId, period.start.toString(format), period.end().toString(format)};
}

QString projectWlRangeLabel(const ProjectWlPeriod& period, const QLocale& locale) {
    if (period.range == ProjectWlRange::month) return formatDateSkeleton(period.start, "yMMMM", locale);
    return formatDateSkeleton(period.start, "MMMd", locale) + QStringLiteral(" \u2013 ") +
           formatDateSkeleton(period.end(), "yMMMd", locale);
}

double projectWlPercent(double logged, double capacity) {
    if (capacity != 0) return logged / capacity * 100;
    // Avoids dividing by zero. The 101 has to stay above 100, or projectWlLevel() would not report
    // such a member as over.
    return logged > 0 ? 101 : 0;
}

ProjectWlLevel projectWlLevel(double percent) {
    // Exactly 50 and exactly 100 are on track. The unrounded percent is judged, so 100.4 is over
    // although its rounded figure is 100.
    if (percent > 100) return ProjectWlLevel::over;
    if (percent < 50) return ProjectWlLevel::under;
    return ProjectWlLevel::onTrack;
}

int projectWlRoundedPercent(double percent) { return saturatedRoundInt(percent); }

ProjectWlFigures projectWlFigures(const WorkloadMember& member, const ProjectWlPeriod& period) {
    ProjectWlFigures figures;
    figures.capacity = workloadCapacity(member, period.start, period.end());
    figures.logged = member.loggedHours;
    figures.percent = projectWlPercent(figures.logged, figures.capacity);
    return figures;
}

QList<WorkloadMember> projectWlShown(const QList<WorkloadMember>& members, const ProjectWlPeriod& period,
                                    const QSet<QString>& memberFilter, const QSet<QString>& levelFilter) {
    QList<WorkloadMember> shown;
    for (const WorkloadMember& member : members) {
        // Both filters must let a member through. The id is tested first, and the figures are
        // worked out only when a level filter is set.
        if (!memberFilter.isEmpty() && !memberFilter.contains(member.id)) continue;
        if (!levelFilter.isEmpty()) {
            const ProjectWlLevel level = projectWlLevel(projectWlFigures(member, period).percent);
            // Only these two names are understood; a set holding nothing but other names keeps no
            // member.
            const bool matches = (levelFilter.contains(QStringLiteral("over")) && level == ProjectWlLevel::over) ||
                                 (levelFilter.contains(QStringLiteral("under")) && level == ProjectWlLevel::under);
            if (!matches) continue;
        }
        shown.push_back(member);
    }
    return shown;
}

ProjectWlStats projectWlStats(const QList<WorkloadMember>& shown, const ProjectWlPeriod& period) {
    ProjectWlStats stats;
    double percents = 0;
    for (const WorkloadMember& member : shown) {
        const ProjectWlFigures figures = projectWlFigures(member, period);
        stats.logged += figures.logged;
        // The average is the mean of the members' percentages, not total hours against total
        // capacity. Members at 20 of 40 and 10 of 10 hours average (50 + 100) / 2 = 75, while the
        // totals would give 60. Rounding happens once, at the end.
        percents += figures.percent;
        const ProjectWlLevel level = projectWlLevel(figures.percent);
        if (level == ProjectWlLevel::over) ++stats.over;
        if (level == ProjectWlLevel::under) ++stats.under;
    }
    // An empty list keeps the average at 0 instead of dividing by zero.
    if (!shown.isEmpty()) stats.averagePercent = projectWlRoundedPercent(percents / double(shown.size()));
    return stats;
}

QList<ProjectWlChartRow> projectWlChartSorted(QList<ProjectWlChartRow> rows, ProjectWlChartSort sort) {
    // The sorts are stable, so rows that compare equal keep the order they came in. Names ascend
    // without regard to case; hours and percentages put the largest first.
    switch (sort) {
    case ProjectWlChartSort::name:
        std::stable_sort(rows.begin(), rows.end(), [](const ProjectWlChartRow& a, const ProjectWlChartRow& b) {
            return a.name.toLower() < b.name.toLower();
        });
        break;
    case ProjectWlChartSort::workload:
        std::stable_sort(rows.begin(), rows.end(),
                         [](const ProjectWlChartRow& a, const ProjectWlChartRow& b) { return a.logged > b.logged; });
        break;
    case ProjectWlChartSort::utilization:
        std::stable_sort(rows.begin(), rows.end(),
                         [](const ProjectWlChartRow& a, const ProjectWlChartRow& b) { return a.percent > b.percent; });
        break;
    }
    return rows;
}

double projectWlChartMax(ProjectWlChartKind kind, const QList<ProjectWlChartRow>& rows) {
    if (kind == ProjectWlChartKind::utilization) return 120;
    // Starting at 1 keeps the axis from collapsing when no row has hours: the top is then 1.1.
    // With 40 as the largest value it is about 44, leaving a tenth of room above.
    double largest = 1;
    for (const ProjectWlChartRow& row : rows) largest = std::max({largest, row.capacity, row.logged});
    return largest * 1.1;
}

namespace {

// The day of a "yyyy-MM-dd..." text (the date part of a date or an instant); invalid when it does not read
// or the day does not exist. Read by hand: a year's calendar reads hundreds of thousands of them.
QDate dayOf(const std::optional<QString>& text) {
    // The length check must come first, since the fixed positions up to index 9 are read below.
    // Text after the tenth character, such as a time, is ignored, and no time zone is applied.
    if (!text || text->size() < 10) return {};
    const QStringView head = QStringView(*text).left(10);
    const auto number = [head](qsizetype from, qsizetype count, int& out) {
        out = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            const char16_t c = head[i].unicode();
            // Accepts ASCII digits only, so a sign or a space makes the whole date invalid. The
            // value grows digit by digit: 2, 20, 202, 2024.
            if (c < u'0' || c > u'9') return false;
            out = out * 10 + int(c - u'0');
        }
        return true;
    };
    int year = 0, month = 0, day = 0;
    if (head[4] != u'-' || head[7] != u'-' || !number(0, 4, year) || !number(5, 2, month) || !number(8, 2, day))
        return {};
    // QDate is invalid for a day that does not exist, such as 30 February, so callers treat it
    // like a missing date.
    return QDate(year, month, day);
}

}  // namespace

std::optional<std::pair<QDate, QDate>> workloadTaskSpan(const WorkloadTask& task, QDate first, QDate last) {
    const QDate start = dayOf(task.start);
    const QDate end = dayOf(task.end);
    // A lone date stands for both ends and gives a task of one day; with neither, `from` is
    // invalid and there is no span.
    const QDate from = start.isValid() ? start : end;
    const QDate to = end.isValid() ? end : start;
    // An invalid `first` has to be caught here: it sorts before valid dates, so std::max() would
    // drop it and leave the start unclipped.
    if (!from.isValid() || to < from || !first.isValid() || !last.isValid()) return std::nullopt;
    // The later start and the earlier end: a task from 1 to 5 June in a period from 3 to 9 June
    // leaves 3 to 5 June. A task wholly outside gets its stop before its begin.
    const QDate begin = std::max(from, first);
    const QDate stop = std::min(to, last);
    if (stop < begin) return std::nullopt;
    return std::pair{begin, stop};
}

QList<QDate> workloadTaskDays(const WorkloadTask& task, QDate first, QDate last) {
    QList<QDate> days;
    const auto span = workloadTaskSpan(task, first, last);
    if (!span) return days;
    for (QDate day = span->first; day <= span->second; day = day.addDays(1)) days.push_back(day);
    return days;
}

QList<QDate> projectWlCalendarWeeks(QDate first, QDate last) {
    QList<QDate> weeks;
    // An invalid `first` would give a Monday that stays invalid and sorts before `last`, and the
    // loop would not end.
    if (!first.isValid() || !last.isValid()) return weeks;
    // The first row may begin before the period. June 2024 starts on a Saturday, so its rows are
    // 27 May and 3, 10, 17 and 24 June; 1 July is past the end.
    for (QDate monday = projectWlMonday(first); monday <= last; monday = monday.addDays(7)) weeks.push_back(monday);
    return weeks;
}

}  // namespace tallowen
