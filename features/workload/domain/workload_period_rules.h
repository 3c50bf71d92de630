#pragma once
// The rules of a project's workload tab that need no screen: the period and its moves, each member's
// utilisation and load level, the filters and statistics over the shown members, the chart's order and
// scale, and the days a task counts on in the calendar. All day arithmetic is on QDate, so a clock
// change never shortens a day.
#include <QDate>
#include <optional>
#include <utility>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>

#include "features/workload/data/project_workload_api.h"

namespace tallowen {

enum class ProjectWlRange { week, month, custom };
enum class ProjectWlView { table, chart, calendar };
enum class ProjectWlLevel { over, onTrack, under };

// The chosen period: its kind, its first day and, for a custom range, its last day.
struct ProjectWlPeriod {
    ProjectWlRange range = ProjectWlRange::week;
    QDate start;
    QDate customEnd;

    // The last day: Sunday of the week, the month's last day, or the custom end.
    QDate end() const;
    bool operator==(const ProjectWlPeriod&) const = default;
};

// The Monday of the week that holds `day`.
QDate projectWlMonday(QDate day);
// The period a week or month choice (or Today) gives on `today`: the current week from its Monday, or the
// current month from its 1st. A custom range is never chosen this way; `current` keeps its custom end.
ProjectWlPeriod projectWlSetRange(const ProjectWlPeriod& current, ProjectWlRange range, QDate today);
// Previous (-1) or next (+1): a week moves seven days, a month to the 1st of the neighbouring month, a
// custom range by its own length in calendar days (both ends).
ProjectWlPeriod projectWlShift(const ProjectWlPeriod& period, int step);
// The query of the period: both days written "yyyy-MM-dd".
WorkloadQuery projectWlQuery(const QString& projectId, const ProjectWlPeriod& period);
// "June 2024" for a month; "Jun 3 – Jun 9, 2024" for a week or a custom range.
QString projectWlRangeLabel(const ProjectWlPeriod& period, const QLocale& locale);

// Logged hours against capacity, in percent, not clamped. Without capacity: 0 when nothing is logged,
// else 101 (over-allocated: time logged where none could be planned).
double projectWlPercent(double logged, double capacity);
ProjectWlLevel projectWlLevel(double percent);
// The percent rounded half away from zero (the shown figure).
int projectWlRoundedPercent(double percent);

// One member's figures over a period.
struct ProjectWlFigures {
    double capacity = 0;
    double logged = 0;
    double percent = 0;
};
ProjectWlFigures projectWlFigures(const WorkloadMember& member, const ProjectWlPeriod& period);

// The members the filters keep, in list order: an empty set does not filter; a level set keeps a member
// matching any of its levels ("over", "under").
QList<WorkloadMember> projectWlShown(const QList<WorkloadMember>& members, const ProjectWlPeriod& period,
                                    const QSet<QString>& memberFilter, const QSet<QString>& levelFilter);

struct ProjectWlStats {
    double logged = 0;
    int averagePercent = 0;
    int over = 0;
    int under = 0;
};
ProjectWlStats projectWlStats(const QList<WorkloadMember>& shown, const ProjectWlPeriod& period);

// The chart.
enum class ProjectWlChartKind { utilization, comparison };
enum class ProjectWlChartSort { name, workload, utilization };
struct ProjectWlChartRow {
    double capacity = 0;
    double logged = 0;
    QString name;
    double percent = 0;
};
QList<ProjectWlChartRow> projectWlChartSorted(QList<ProjectWlChartRow> rows, ProjectWlChartSort sort);
// The top of the value axis: 120 (percent), or 1.1 times the largest hours (at least 1).
double projectWlChartMax(ProjectWlChartKind kind, const QList<ProjectWlChartRow>& rows);

// The days a task counts on in the period from `first` to `last`: those from its start to its end (a
// lone start or end is one day) that lie in the period. No days when neither date reads or the end lies
// before the start.
QList<QDate> workloadTaskDays(const WorkloadTask& task, QDate first, QDate last);
// The same days as a range: the first and the last (none when there are none).
std::optional<std::pair<QDate, QDate>> workloadTaskSpan(const WorkloadTask& task, QDate first, QDate last);
// The first day of each week row of the calendar of a period (Mondays).
QList<QDate> projectWlCalendarWeeks(QDate first, QDate last);

}  // namespace tallowen
