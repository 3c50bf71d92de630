/*
 * Works out which days and projects the timeline shows, in free functions that keep no state.
 * Project dates arrive as texts and go through timelineParse() both for the window and for the
 * date filter, so the two agree on a project's days. Today's date is passed in by the caller and
 * not read from a clock.
 */
#include "desktop/widgets/time_chart/timeline_rules.h"

#include <QDateTime>
#include <QHash>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace tallowen {

std::optional<QDate> timelineParse(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    const QString t = text->trimmed();
    // Ten characters mark a plain day. An impossible one such as 2024-02-30 gives none and is not
    // tried as a date-time.
    if (t.size() == 10) {
        const QDate day = QDate::fromString(t, Qt::ISODate);
        if (day.isValid()) return day;
        return std::nullopt;
    }
    const QDateTime at = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!at.isValid()) return std::nullopt;
    // A plain date-time is a local one and keeps its calendar day; one with an offset counts in UTC.
    if (at.timeSpec() == Qt::LocalTime) return at.date();
    // The day can differ from the written one: 2024-03-01T00:30:00+02:00 is 22:30 UTC on 29
    // February.
    return at.toUTC().date();
}

QString timelineDayText(const QDate& day) {
    return QStringLiteral("%1-%2-%3")
        .arg(day.year(), 4, 10, QLatin1Char('0'))
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.day(), 2, 10, QLatin1Char('0'));
}

QDate timelineUnitStart(const QDate& day, DeskTimeZoom zoom) {
    switch (zoom) {
        case DeskTimeZoom::days: return day;
        // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so a Wednesday goes back two days.
        case DeskTimeZoom::weeks: return day.addDays(-(day.dayOfWeek() - 1));
        case DeskTimeZoom::months: return QDate(day.year(), day.month(), 1);
        // The integer division drops the place within the quarter: August gives 7 / 3 * 3 + 1 = 7,
        // July.
        case DeskTimeZoom::quarters: return QDate(day.year(), (day.month() - 1) / 3 * 3 + 1, 1);
        case DeskTimeZoom::years: return QDate(day.year(), 1, 1);
    }
    return day;
}

QDate timelineUnitEnd(const QDate& day, DeskTimeZoom zoom) {
    switch (zoom) {
        case DeskTimeZoom::days: return day;
        case DeskTimeZoom::weeks: return day.addDays(7 - day.dayOfWeek());
        // Stepping back from the next month's first day spares a table of month lengths and covers
        // leap years.
        case DeskTimeZoom::months: return QDate(day.year(), day.month(), 1).addMonths(1).addDays(-1);
        case DeskTimeZoom::quarters: return QDate(day.year(), (day.month() - 1) / 3 * 3 + 1, 1).addMonths(3).addDays(-1);
        case DeskTimeZoom::years: return QDate(day.year(), 12, 31);
    }
    return day;
}

TimelineWindow timelineWindow(const QList<TimelineProject>& projects, DeskTimeZoom zoom, const QDate& today,
                              const std::optional<std::pair<QDate, QDate>>& range) {
    if (range) return {timelineUnitStart(range->first, zoom), timelineUnitEnd(range->second, zoom)};
    TimelineWindow window{today.addDays(-deskZoomDaysBefore(zoom)), today.addDays(deskZoomDaysAfter(zoom))};
    for (const TimelineProject& p : projects) {
        // Compares with the window as widened so far, so the list order counts. From 1 March, a
        // start on 20 February moves it to 6 February, and one on 10 February then changes
        // nothing; in the other order the window opens on 27 January.
        if (const auto start = timelineParse(p.start); start && *start < window.first) window.first = start->addDays(-14);
        if (const auto end = timelineParse(p.end); end && *end > window.last) window.last = end->addDays(14);
    }
    // Comes last so that it limits the widened window as well.
    std::tie(window.first, window.last) = deskTimeReach(window.first, window.last, today);
    return window;
}

QDate timelineSpanEnd(const QDate& day) {
    // Month + 2 with the day of the month kept; a day past the month's end runs on into the next one.
    int year = day.year();
    int month = day.month() + 2;
    if (month > 12) {
        month -= 12;
        ++year;
    }
    // Counts on from the first, because the same day may not exist in the target month: 31
    // December 2022 becomes 1 February + 30 days = 3 March, less one day 2 March. An ordinary 15
    // January ends on 14 March.
    const QDate first(year, month, 1);
    return first.addDays(day.day() - 1).addDays(-1);
}

QDate timelineDayAt(const QDate& origin, qreal x, qreal dayWidth) {
    if (dayWidth <= 0) return origin;
    // Rounding switches to the next day at half a day's width: with 20 px a day, x = 29 gives day
    // 1 and x = 30 day 2.
    return origin.addDays(qint64(std::round(x / dayWidth)));
}

bool timelineInDates(const TimelineProject& project, const std::optional<std::pair<QDate, QDate>>& range) {
    if (!range) return true;
    const auto start = timelineParse(project.start);
    const auto end = timelineParse(project.end);
    if (!start || !end) return false;
    // Touching is enough: a project that ends on the range's first day still passes.
    return !(*end < range->first) && !(*start > range->second);
}

namespace {
bool timelinePasses(const QSet<QString>& selection, const std::optional<QString>& value) {
    // Nothing selected means no filter. Once something is selected, a project without that value
    // drops out.
    if (selection.isEmpty()) return true;
    return value && selection.contains(*value);
}
}  // namespace

QList<TimelineProject> timelineFiltered(const QList<TimelineProject>& projects, const TimelineSelections& s,
                                        const std::optional<std::pair<QDate, QDate>>& range) {
    QList<TimelineProject> out;
    for (const TimelineProject& p : projects) {
        // Within one set any match will do, but a project must pass all the sets and the dates.
        if (!timelinePasses(s.projects, p.id) || !timelinePasses(s.statuses, p.statusId) ||
            !timelinePasses(s.priorities, p.priorityId) || !timelinePasses(s.categories, p.categoryId) ||
            !timelinePasses(s.clients, p.clientId) || !timelineInDates(p, range))
            continue;
        out.append(p);
    }
    return out;
}

QList<TimelineOption> timelineOptions(
    const QList<TimelineProject>& projects,
    const std::function<std::pair<std::optional<QString>, std::optional<QString>>(const TimelineProject&)>& pick) {
    QList<TimelineOption> out;
    // Maps an id to its index in the result, which stays right because options are only appended.
    QHash<QString, qsizetype> at;
    for (const TimelineProject& p : projects) {
        const auto [id, label] = pick(p);
        if (!id || !label) continue;
        const auto it = at.constFind(*id);
        if (it != at.constEnd()) {
            out[*it].label = *label;
        } else {
            at.insert(*id, out.size());
            out.append({*id, *label});
        }
    }
    return out;
}

int timelineTodayOffset(qint64 days, qreal dayWidth, int maximum) {
    const qreal x = qreal(days) * dayWidth - 160;
    // std::clamp needs its lower bound not above the upper one, hence the max() for a negative
    // maximum. 30 days at 24 px give 720 - 160 = 560; 5 days give -40 and so 0.
    return int(std::clamp<qreal>(x, 0, std::max(0, maximum)));
}

}  // namespace tallowen
