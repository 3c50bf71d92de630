#pragma once
// The arithmetic of the team timeline, kept apart from its widgets: calendar days read from the
// service's texts, the units of each zoom, the window of days a chart covers, the filters of the page
// and the quick two-month span of a project without dates.
#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

#include "core/widgets/desk_time_scale.h"
#include "features/planner/data/planner_records.h"

namespace tallowen {

// A calendar day of a "yyyy-MM-dd" text or an ISO date-time (an offset or "Z" taken as that instant in
// UTC); none for an absent or unreadable text.
std::optional<QDate> timelineParse(const std::optional<QString>& text);
// "yyyy-MM-dd" with a four-digit year.
QString timelineDayText(const QDate& day);

// The first and the last day of the zoom unit holding `day` (Monday to Sunday at weeks).
QDate timelineUnitStart(const QDate& day, DeskTimeZoom zoom);
QDate timelineUnitEnd(const QDate& day, DeskTimeZoom zoom);

struct TimelineWindow {
    QDate first;
    QDate last;
    int days() const { return int(first.daysTo(last)) + 1; }
};
// Without a range: the zoom's days around today, widened to 14 days before a project's start or after
// its end (at most kDeskTimeReachYears from today), project by project in list order. With a range: the
// zoom units that hold it, nothing else.
TimelineWindow timelineWindow(const QList<TimelineProject>& projects, DeskTimeZoom zoom, const QDate& today,
                              const std::optional<std::pair<QDate, QDate>>& range);

// The last day of the quick span a click on an undated row gives: two months on, one day back. The
// day of the month overflows into the next month (31 December gives 2 March), as the service's
// calendar counts it.
QDate timelineSpanEnd(const QDate& day);
// The day under `x` on a row whose x = 0 is `origin`: whole days rounded, halves away from zero.
QDate timelineDayAt(const QDate& origin, qreal x, qreal dayWidth);

// Whether a project overlaps the range (both ends inclusive); with no range every project does, with
// one a project needs both dates.
bool timelineInDates(const TimelineProject& project, const std::optional<std::pair<QDate, QDate>>& range);

struct TimelineSelections {
    QSet<QString> projects;
    QSet<QString> statuses;
    QSet<QString> priorities;
    QSet<QString> categories;
    QSet<QString> clients;
};
// The projects the chart shows, in the service's order.
QList<TimelineProject> timelineFiltered(const QList<TimelineProject>& projects, const TimelineSelections& selections,
                                        const std::optional<std::pair<QDate, QDate>>& range);

struct TimelineOption {
    QString id;
    QString label;
    bool operator==(const TimelineOption&) const = default;
};
// One option per id that comes with a label: at the place of its first project, with its last label.
QList<TimelineOption> timelineOptions(
    const QList<TimelineProject>& projects,
    const std::function<std::pair<std::optional<QString>, std::optional<QString>>(const TimelineProject&)>& pick);

// The x of today's scroll: `days` from the window's start × day width − 160, within 0 … `maximum`.
int timelineTodayOffset(qint64 days, qreal dayWidth, int maximum);

}  // namespace tallowen
