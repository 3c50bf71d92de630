/*
 * Turns planner tasks, settings and capacity into the values the workload table shows. An anchor
 * day gives the columns, workloadEntries books the tasks as one entry per assignee and day, and
 * WorkloadTable indexes those entries so that cells and utilisation can be read from them. Entries
 * and look-ups meet through day texts, so an entry is found when its `day` has the exact form
 * workloadYmd writes. Dropping a task and reading typed hours are separate helpers that need no
 * table.
 */
#include "features/planner/application/workload_rules.h"

#include <algorithm>
#include <cmath>

#include "core/utils/date_texts.h"
#include "core/utils/field_numbers.h"

namespace tallowen {

namespace {

// Ends the column search when no weekday is a working day. One working day a week is still enough
// for five columns, since the fifth comes within 35 days.
constexpr int kLookAhead = 60;

QDate workloadDayAfter(const QDate& date, int days) {
    return date.addDays(days);
}

std::optional<QDate> workloadParse(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    const QDate d = QDate::fromString(*text, Qt::ISODate);
    if (!d.isValid()) return std::nullopt;
    return d;
}

}  // namespace

QString workloadYmd(const QDate& date) {
    // Written by hand: the table formats a date for every cell and capacity look-up.
    int y = 0, m = 0, d = 0;
    date.getDate(&y, &m, &d);
    // An invalid date or a year that does not fit four digits goes to Qt, as the digit arithmetic
    // below covers years 1 to 9999.
    if (!date.isValid() || y < 1 || y > 9999) return date.toString(QStringLiteral("yyyy-MM-dd"));
    // Filling with dashes first leaves positions 4 and 7 as the separators.
    QString out(10, u'-');
    QChar* c = out.data();
    c[0] = QChar(u'0' + y / 1000);
    c[1] = QChar(u'0' + y / 100 % 10);
    c[2] = QChar(u'0' + y / 10 % 10);
    c[3] = QChar(u'0' + y % 10);
    c[5] = QChar(u'0' + m / 10);
    c[6] = QChar(u'0' + m % 10);
    c[8] = QChar(u'0' + d / 10);
    c[9] = QChar(u'0' + d % 10);
    return out;
}

QDate workloadMonday(const QDate& date) {
    // Qt counts Monday as 1 and Sunday as 7, so a Wednesday moves back 2 days and a Sunday 6, to
    // the Monday before it.
    return date.addDays(1 - date.dayOfWeek());
}

QDate workloadAnchorFor(WorkloadRange range, const QDate& today) {
    return range == WorkloadRange::day ? today : workloadMonday(today);
}

QDate workloadShift(WorkloadRange range, const QDate& anchor, int direction) {
    // The month step equals the four weeks of its columns, so neighbouring months neither overlap
    // nor leave a gap, and a Monday anchor stays a Monday.
    const int step = range == WorkloadRange::day ? 1 : range == WorkloadRange::week ? 7 : 28;
    return workloadDayAfter(anchor, direction * step);
}

QList<WorkloadColumn> workloadColumns(WorkloadRange range, const QDate& anchor, const QSet<int>& workingDays,
                                      const QLocale& locale) {
    QList<WorkloadColumn> columns;
    if (range == WorkloadRange::month) {
        for (int i = 0; i < 4; ++i) {
            const QDate first = workloadDayAfter(anchor, 7 * i);
            WorkloadColumn column;
            for (int d = 0; d < 7; ++d) {
                const QDate day = workloadDayAfter(first, d);
                if (workingDays.contains(day.dayOfWeek())) column.dates.append(day);
            }
            // A week without working days keeps its column and is labelled with its first day at
            // both ends. Otherwise the label runs from the first to the last working day, such as
            // Monday to Friday.
            const QDate from = column.dates.isEmpty() ? first : column.dates.first();
            const QDate to = column.dates.isEmpty() ? first : column.dates.last();
            column.label = formatDateSkeleton(from, "MMMd", locale) + QStringLiteral(" – ") +
                           formatDateSkeleton(to, "MMMd", locale);
            columns.append(column);
        }
        return columns;
    }
    const int wanted = range == WorkloadRange::day ? 1 : 5;
    QDate day = anchor;
    // `looked` counts calendar days, skipped ones included. With Monday to Friday as working days,
    // a Wednesday anchor gives Wednesday, Thursday, Friday, Monday and Tuesday after looking at
    // seven days.
    for (int looked = 0; looked < kLookAhead && columns.size() < wanted; ++looked, day = workloadDayAfter(day, 1)) {
        if (!workingDays.contains(day.dayOfWeek())) continue;
        columns.append({{day}, locale.toString(day, QStringLiteral("ddd d"))});
    }
    return columns;
}

double workloadEntryHours(double totalMinutes, double defaultEstimate) {
    // Dividing by 6 gives tenths of an hour to round: 100 minutes are 16.67 tenths, so 17, so 1.7
    // hours. The default estimate is returned unrounded.
    if (totalMinutes > 0) return std::round(totalMinutes / 6.0) / 10.0;
    return defaultEstimate;
}

QList<WorkloadEntry> workloadEntries(const QList<PlannerTask>& tasks, const std::optional<QSet<QString>>& passingProjects,
                                     double defaultEstimate, const QList<QDate>& dates, const QSet<int>& workingDays) {
    QList<QString> dayTexts;
    dayTexts.reserve(dates.size());
    for (const QDate& d : dates) dayTexts.append(workloadYmd(d));
    QList<WorkloadEntry> entries;
    entries.reserve(tasks.size());
    for (const PlannerTask& task : tasks) {
        // No set means no filter, while an empty set leaves out all tasks.
        if (passingProjects && !passingProjects->contains(task.projectId)) continue;
        const std::optional<QDate> start = workloadParse(task.start);
        const std::optional<QDate> end = workloadParse(task.end);
        bool spanWorks = false;  // whether the span holds a working day (a week of it tells)
        if (start && end && *start <= *end) {
            // Seven days in a row contain every weekday, so looking further could not change the
            // answer however long the span is.
            for (QDate d = *start; d <= *end && start->daysTo(d) < 7 && !spanWorks; d = d.addDays(1))
                spanWorks = workingDays.contains(d.dayOfWeek());
        }
        if (spanWorks) {
            PlannerTask estimated = task;
            // The default goes into a copy, in minutes because plannerHoursOn divides by 60. The
            // entries below still carry the task as it was loaded.
            if (estimated.totalMinutes <= 0) estimated.totalMinutes = defaultEstimate * 60;
            for (qsizetype i = 0; i < dates.size(); ++i) {
                const QDate& d = dates.at(i);
                // plannerHoursOn does not check that the day lies in the span, so this must. The
                // share is taken over the whole span: 10 hours from Monday to Friday give 2 a day,
                // even when `dates` shows just two of them.
                if (d < *start || d > *end || !workingDays.contains(d.dayOfWeek())) continue;
                const double hours = plannerHoursOn(estimated, d, workingDays);
                for (const QString& member : task.assigneeIds) entries.append({dayTexts.at(i), hours, member, task});
            }
            continue;
        }
        // Also reached with both dates set, when they are reversed, unreadable or span no working
        // day. `dates` is not consulted here, so an entry may lie outside the table's days, where
        // entriesFor does not pick it up.
        const std::optional<QString> day = task.start ? task.start : task.end;
        if (!day) continue;
        const double hours = workloadEntryHours(task.totalMinutes, defaultEstimate);
        for (const QString& member : task.assigneeIds) entries.append({*day, hours, member, task});
    }
    return entries;
}

WorkloadLevel workloadLevel(double percent) {
    if (percent < 80) return WorkloadLevel::available;
    if (percent <= 100) return WorkloadLevel::near;
    return WorkloadLevel::over;
}

QString workloadLevelKey(WorkloadLevel level) {
    switch (level) {
        case WorkloadLevel::available: return QStringLiteral("available");
        case WorkloadLevel::near: return QStringLiteral("near");
        case WorkloadLevel::over: return QStringLiteral("over");
    }
    return {};
}

std::optional<double> workloadLoadPercent(double booked, std::optional<double> capacity) {
    if (!capacity) return std::nullopt;
    // Avoids dividing by zero; 101 is just past the 100 that workloadLevel still calls near.
    if (*capacity == 0) return 101.0;
    return booked / *capacity * 100.0;
}

WorkloadTable::WorkloadTable(WorkloadGroup group, QList<QDate> allDates, QList<WorkloadEntry> entries,
                             PlannerSettings settings, std::optional<PlannerCapacity> capacity)
    : m_group(group),
      m_allDates(std::move(allDates)),
      m_entries(std::move(entries)),
      m_settings(std::move(settings)),
      m_capacity(std::move(capacity)) {
    m_index.reserve(m_entries.size());
    for (int i = 0; i < m_entries.size(); ++i) {
        const WorkloadEntry& e = m_entries.at(i);
        // Going through the entries in order keeps the index list of a key ascending.
        m_index[keyOf(e) + u'_' + e.day].append(i);
    }
}

QString WorkloadTable::keyOf(const WorkloadEntry& entry) const {
    return m_group == WorkloadGroup::members ? entry.memberId : entry.task.projectId;
}

double WorkloadTable::capacityOf(const QString& memberId, const QDate& date) const {
    if (m_capacity) {
        // The record's hours are taken as they are, without looking at its holiday and time-off
        // flags.
        if (const auto day = m_capacity->find(memberId, workloadYmd(date))) return day->hours;
    }
    return m_settings.workingDays.contains(date.dayOfWeek()) ? m_settings.hoursPerDay : 0.0;
}

double WorkloadTable::capacityOf(const QString& memberId, const QList<QDate>& dates) const {
    double total = 0;
    for (const QDate& d : dates) total += capacityOf(memberId, d);
    return total;
}

QList<WorkloadEntry> WorkloadTable::entriesFor(const QString& rowId, const QList<QDate>& dates) const {
    QList<int> picked;
    QString key = rowId + u'_';
    const qsizetype stem = key.size();
    for (const QDate& d : dates) {
        key.truncate(stem);
        key += workloadYmd(d);
        const auto it = m_index.constFind(key);
        if (it != m_index.constEnd()) picked.append(*it);
    }
    // The indexes were gathered day by day, so sorting restores entry order: entry 0 on Tuesday
    // and entry 1 on Monday are picked as 1, 0. A date listed twice would pick its entries twice,
    // hence the unique step.
    std::sort(picked.begin(), picked.end());
    picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
    QList<WorkloadEntry> out;
    out.reserve(picked.size());
    for (int i : picked) out.append(m_entries.at(i));
    return out;
}

double WorkloadTable::sum(const QList<WorkloadEntry>& entries) {
    double total = 0;
    for (const WorkloadEntry& e : entries) total += e.hours;
    return total;
}

double WorkloadTable::utilPercent(const QString& memberId) const {
    const double capacity = capacityOf(memberId, m_allDates);
    // The member id serves as the row id here, which matches the index keys when the table is
    // grouped by members.
    const double booked = sum(entriesFor(memberId, m_allDates));
    if (capacity == 0) return booked > 0 ? 101.0 : 0.0;
    return booked / capacity * 100.0;
}

std::optional<std::pair<QString, QString>> workloadDropDates(const PlannerTask& task, const QString& entryDay,
                                                            const QDate& day) {
    const QString target = workloadYmd(day);
    const auto start = workloadParse(task.start);
    const auto end = workloadParse(task.end);
    const auto from = QDate::fromString(entryDay, Qt::ISODate);
    if (!start || !end || !from.isValid()) return std::pair(target, target);
    // The shift is measured from the entry that was dragged, not from the task's start. A task
    // from the 10th to the 13th, dragged by its entry on the 12th to the 14th, moves by 2 to the
    // 12th to 15th.
    const qint64 shift = from.daysTo(day);
    const auto newStart = plannerShiftDay(*task.start, int(shift));
    const auto newEnd = plannerShiftDay(*task.end, int(shift));
    // An end that leaves the years 1 to 9999 gives no dates at all, rather than a task moved at
    // one end.
    if (!newStart || !newEnd) return std::nullopt;
    return std::pair(*newStart, *newEnd);
}

int plannerMinutesOf(const QString& hoursText, const QLocale& locale) {
    const std::optional<double> read = parseLocaleNumber(hoursText, locale);
    if (!read) return 0;
    const double hours = *read;
    const double minutes = std::round(hours * 60.0);
    // Checked before the cast, because converting a double too large for an int is undefined. 1.5
    // hours give 90 minutes, and a negative number stays negative.
    if (minutes > 1e9 || minutes < -1e9) return 0;
    return int(minutes);
}

}  // namespace tallowen
