#pragma once
// The rules of the team workload table: its columns (single working days or four weeks), one entry per
// assignee of a planned task, capacity and utilisation per member, load levels, the dates a dropped task
// gets, and the hours text of the planner's add-task dialog. Pure functions over the planner records.
#include <QDate>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>
#include <optional>
#include <utility>

#include "features/planner/data/planner_records.h"

namespace tallowen {

enum class WorkloadGroup { members, projects };
enum class WorkloadRange { day, week, month };

struct WorkloadColumn {
    QList<QDate> dates;
    QString label;
    bool operator==(const WorkloadColumn&) const = default;
};

// One assignee of one planned task on the task's day.
struct WorkloadEntry {
    QString day;  // "yyyy-MM-dd"
    double hours = 0;
    QString memberId;
    PlannerTask task;
    bool operator==(const WorkloadEntry&) const = default;
};

enum class WorkloadLevel { available, near, over };

// "yyyy-MM-dd".
QString workloadYmd(const QDate& date);
// The Monday of the date's week.
QDate workloadMonday(const QDate& date);
// The anchor a range starts from today: today itself for a day, else its Monday.
QDate workloadAnchorFor(WorkloadRange range, const QDate& today);
// The anchor one step (a day, 7 days, 28 days) before (-1) or after (+1).
QDate workloadShift(WorkloadRange range, const QDate& anchor, int direction);
// Day and week: the first 1 or 5 working days on or after the anchor, looking 60 days ahead at most.
// Month: the four weeks from the anchor, each holding its working days (maybe none).
QList<WorkloadColumn> workloadColumns(WorkloadRange range, const QDate& anchor, const QSet<int>& workingDays,
                                      const QLocale& locale);

// Minutes as hours rounded to one decimal; the default estimate for a task without minutes.
double workloadEntryHours(double totalMinutes, double defaultEstimate);
// One entry per assignee of each task on each of its days among `dates`, in task order. A task with a start
// and an end is booked as the schedule books it: on the working days of its span, its hours spread evenly
// over them (plannerHoursOn), so both views give a person's day the same hours. A task with one date only
// (or whose span holds no working day) takes all its hours on its start, else its end. A task without an
// estimate counts `defaultEstimate` hours. With `passingProjects`, tasks of other projects are left out.
QList<WorkloadEntry> workloadEntries(const QList<PlannerTask>& tasks, const std::optional<QSet<QString>>& passingProjects,
                                     double defaultEstimate, const QList<QDate>& dates, const QSet<int>& workingDays);

// Below 80 available, up to 100 near, above over.
WorkloadLevel workloadLevel(double percent);
QString workloadLevelKey(WorkloadLevel level);
// A cell's load against its capacity: none without capacity (projects); hours on a day without capacity
// count as over-allocated (101).
std::optional<double> workloadLoadPercent(double booked, std::optional<double> capacity);

// The values of one build of the table, with the entries indexed by row and day once, so that every cell
// is read in time proportional to its own entries.
class WorkloadTable {
public:
    WorkloadTable(WorkloadGroup group, QList<QDate> allDates, QList<WorkloadEntry> entries, PlannerSettings settings,
                  std::optional<PlannerCapacity> capacity);

    const QList<WorkloadEntry>& entries() const { return m_entries; }
    // The member's hours on the date: the capacity record when there is one (0 included), else the working
    // week's hours per day on working days.
    double capacityOf(const QString& memberId, const QDate& date) const;
    double capacityOf(const QString& memberId, const QList<QDate>& dates) const;
    // The row's entries on the dates, in entry order.
    QList<WorkloadEntry> entriesFor(const QString& rowId, const QList<QDate>& dates) const;
    static double sum(const QList<WorkloadEntry>& entries);
    // Booked hours over the whole span against the member's capacity, in percent; planned hours without
    // any capacity count as over-allocated (101), no hours and no capacity as 0.
    double utilPercent(const QString& memberId) const;

private:
    QString keyOf(const WorkloadEntry& entry) const;
    WorkloadGroup m_group;
    QList<QDate> m_allDates;
    QList<WorkloadEntry> m_entries;
    PlannerSettings m_settings;
    std::optional<PlannerCapacity> m_capacity;
    // row key + '_' + day -> entry indexes, ascending
    QHash<QString, QList<int>> m_index;
};

// The dates a task dropped on `day` gets: both ends moved by the days between the entry's day and the drop
// day, so that a task over several days keeps its length; a task with one date gets the drop day for both.
std::optional<std::pair<QString, QString>> workloadDropDates(const PlannerTask& task, const QString& entryDay,
                                                            const QDate& day);

// The add-task dialog's hours text, typed in the interface language's marks (`parseLocaleNumber`), as
// minutes rounded half away from zero; unreadable as 0.
int plannerMinutesOf(const QString& hoursText, const QLocale& locale);

}  // namespace tallowen
