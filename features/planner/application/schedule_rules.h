#pragma once
// The rules of the team schedule: its window of days, which members it shows, which tasks sit in which
// day of which member, how full a day and a member are, how tall a row is, and what the chip drags
// (a move, an edge, the estimate) turn into. Pure values, no display.
#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QLocale>
#include <QString>
#include <optional>
#include <utility>

#include "features/planner/data/planner_records.h"

namespace tallowen {

enum class ScheduleZoom { days, weeks, months };

struct ScheduleZoomSpec {
    int days;         // days in the window
    int columnWidth;  // px of one day column
    int rowHeight;    // px of a row (the least one in the days zoom)
};
ScheduleZoomSpec scheduleZoomSpec(ScheduleZoom zoom);

// The width of a chip in the days zoom and the day it stands for (the column less 4 px on each side).
inline constexpr int kScheduleChipWidth = 142;
inline constexpr int kScheduleDayWidth = 150;

// The Monday of the week holding `day`.
QDate scheduleWeekStart(QDate day);
// Where "Today" starts the view: the week of `today`; in the days view the coming week when `today` is a day
// the view leaves out (a weekend day with weekends hidden and not a working day), not a week already over.
QDate scheduleTodayStart(QDate today, ScheduleZoom zoom, bool showWeekends, const QSet<int>& workingDays);
// The first day moved by n whole windows of the zoom.
QDate scheduleShift(QDate start, ScheduleZoom zoom, int n);
// The days of the window that get a column: every day when weekends show, Monday to Friday, and any
// working day.
QList<QDate> scheduleVisibleDays(QDate start, ScheduleZoom zoom, bool showWeekends, const QSet<int>& workingDays);
// The texts sorted and joined with ","; empty for none.
QString scheduleJoined(const QSet<QString>& items);
// Splits a joined text back into its items; empty for an empty text.
QSet<QString> scheduleSplit(const QString& joined);

// What the page's filters hold.
struct ScheduleSelections {
    QSet<QString> members;
    QSet<QString> projects;
    QSet<QString> statuses;
    QSet<QString> priorities;
    QSet<QString> clients;
    QSet<QString> roles;
    QSet<QString> levels;

    // True when a status, priority or client is chosen: the projects then come from a lookup.
    bool projectFilters() const { return !statuses.isEmpty() || !priorities.isEmpty() || !clients.isEmpty(); }
    bool operator==(const ScheduleSelections&) const = default;
};

// The planner query of the window: the looked-up project set when given, else the project selection.
PlannerQuery scheduleQuery(QDate start, ScheduleZoom zoom, const ScheduleSelections& selections,
                           const std::optional<QSet<QString>>& projectSet);

// The members that pass the member, role and project filters, in their order. `roles` maps a member id to
// its job title; `projectSet` is the lookup's result (used only while project filters are on).
QList<PlannerMember> scheduleMembersShown(const QList<PlannerMember>& members, const ScheduleSelections& selections,
                                          const QHash<QString, QString>& roles,
                                          const std::optional<QSet<QString>>& projectSet);

// The height of a chip of h hours: 28 px up to one hour, 24 px per further hour, at most 292 px.
double scheduleChipHeight(double hours);
// Minutes kept between 30 and 1440.
double scheduleClampMinutes(double minutes);
// A whole number to the nearest, halves away from zero.
int scheduleRound(double value);
// The days an edge moves for a horizontal drag of `distance` px (150 px a day).
int scheduleEdgeDays(double distance);
// The estimate steps (30 min each) of a vertical drag of `distance` px (12 px a step).
int scheduleEstimateSteps(double distance);
// The live estimate after `steps` from `estimate` minutes, kept between 30 and 1440 minutes. It never
// moves against the drag: where the limits would pull it the other way (an estimate above a day dragged
// down, one under half an hour dragged up), it stays at the estimate, so nothing is sent.
double scheduleLiveEstimate(double estimate, int steps);
// New dates for an edge moved by startDays / endDays; none when the task lacks a date or the start
// would come after the end.
std::optional<std::pair<QString, QString>> scheduleResized(const PlannerTask& task, int startDays, int endDays);

// A chip dropped from (source member, source day) onto (target member, target day).
struct ScheduleMovePlan {
    int dayShift = 0;
    std::optional<std::pair<QString, QString>> dates;   // new (start, end)
    std::optional<std::pair<QString, QString>> member;  // (from, to)
};
// Days are counted as calendar days (through UTC midnights), so a change of the clock in between does
// not change the count.
ScheduleMovePlan scheduleMovePlan(const PlannerTask& task, QDate sourceDay, const QString& sourceMember,
                                  QDate targetDay, const QString& targetMember);

// The hours per day of the settings text, in the interface language's marks (`parseLocaleNumber`); none
// for no number, 0 or less, or above 24.
std::optional<double> scheduleHoursInput(const QString& text, const QLocale& locale);

// Load of a day or of a member.
enum class ScheduleTone { none, available, near, over };
// booked / capacity in percent; 101 for bookings without capacity, 0 for neither.
double scheduleLoadPercent(double booked, double capacity);
// The colour of a cell: none when nothing is booked, else by the percent.
ScheduleTone scheduleCellTone(double booked, double capacity);
// "available" below 80 %, "near" to 100 % inclusive, "over" above.
QString scheduleLevelKey(double booked, double capacity);

// The capacity of a member on a day: the record's hours, else the hours per day on a working day, else 0.
double scheduleCapacityOn(const PlannerCapacity& capacity, const QString& memberId, QDate day,
                          const PlannerSettings& settings);

// The tasks of the window indexed by member and visible day, built once per change of the data, so
// that painting a cell and computing levels and heights never scan the whole task list.
class ScheduleIndex {
public:
    ScheduleIndex() = default;
    ScheduleIndex(const QList<PlannerTask>& tasks, const QList<QDate>& visibleDays, const PlannerSettings& settings);

    const QList<PlannerTask>& tasks() const { return m_tasks; }
    const QList<QDate>& days() const { return m_days; }
    // Visible day `dayIndex` as "yyyy-MM-dd".
    const QString& dayText(int dayIndex) const { return m_dayTexts.at(dayIndex); }
    // The indexes (into tasks()) of the tasks of a member on visible day `dayIndex`, in list order.
    QList<int> tasksOn(const QString& memberId, int dayIndex) const;
    // The hours of task `taskIndex` on visible day `dayIndex`.
    double hoursOn(int taskIndex, int dayIndex) const;
    double bookedOn(const QString& memberId, int dayIndex) const;
    // The capacity of a member on visible day `dayIndex` (as scheduleCapacityOn).
    double capacityOn(const PlannerCapacity& capacity, const QString& memberId, int dayIndex) const;
    // "available", "near" or "over" over the visible days.
    QString level(const QString& memberId, const PlannerCapacity& capacity) const;
    int rowHeight(const QString& memberId, ScheduleZoom zoom) const;

private:
    QList<PlannerTask> m_tasks;
    QList<QDate> m_days;
    QList<QString> m_dayTexts;
    PlannerSettings m_settings;
    // member id -> booked hours per visible day.
    QHash<QString, QList<double>> m_booked;
    // member id -> per visible day, the task indexes.
    QHash<QString, QList<QList<int>>> m_byMember;
};

// The same as one call, for a single member.
QString scheduleLevel(const QString& memberId, const QList<QDate>& visibleDays, const QList<PlannerTask>& tasks,
                      const PlannerCapacity& capacity, const PlannerSettings& settings);
int scheduleRowHeightFor(const QString& memberId, ScheduleZoom zoom, const QList<QDate>& visibleDays,
                         const QList<PlannerTask>& tasks, const PlannerSettings& settings);

}  // namespace tallowen
