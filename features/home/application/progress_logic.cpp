/*
 * Places tasks on local calendar days and sums them up for the progress cards. The functions keep
 * no state. weekRequestRange and withinWeek build the same week through weekStartOf and weekDays,
 * so the wider range asked for can be cut back to exactly those seven days, and countWork makes
 * the counts that progressVerdict reads.
 */
#include "features/home/application/progress_logic.h"

#include <algorithm>

#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// Local midnight of a calendar day; a day whose midnight falls into a daylight-saving gap starts at the
// first moment it has.
QDateTime startOf(QDate date) {
    return date.startOfDay(Qt::LocalTime);
}

}  // namespace

QDateTime dayOf(const QDateTime& instant) {
    return startOf(instant.toLocalTime().date());
}

QDateTime weekStartOf(const QDateTime& instant) {
    const QDate day = instant.toLocalTime().date();
    // Qt numbers Monday 1 to Sunday 7, so the remainder makes Sunday 0: a Wednesday (3) goes back
    // three days, a Sunday stays where it is.
    return startOf(day.addDays(-(day.dayOfWeek() % 7)));
}

QList<QDateTime> weekDays(const QDateTime& start) {
    const QDate first = start.toLocalTime().date();
    QList<QDateTime> days;
    // Steps by calendar day and not by 24 hours, since a day with a clock change can last 23 or
    // 25.
    for (int offset = 0; offset < 7; ++offset) days.push_back(startOf(first.addDays(offset)));
    return days;
}

QList<WorkItem> dueOn(const QList<WorkItem>& items, const QDateTime& day) {
    const QDate wanted = day.toLocalTime().date();
    QList<WorkItem> due;
    for (const WorkItem& item : items) {
        // Without the validity check an item with no due moment would match an invalid `day`, as
        // two null dates are equal.
        if (item.due.isValid() && item.due.toLocalTime().date() == wanted) due.push_back(item);
    }
    return due;
}

WorkCount countWork(const QList<WorkItem>& items) {
    WorkCount count;
    for (const WorkItem& item : items) {
        switch (item.category) {
            case WorkState::done: ++count.done; break;
            case WorkState::doing: ++count.doing; break;
            case WorkState::todo: ++count.todo; break;
        }
    }
    return count;
}

QPair<QDateTime, QDateTime> weekRequestRange(const QDateTime& now) {
    const QList<QDateTime> days = weekDays(weekStartOf(now));
    return {days.first().addSecs(-24 * 3600), days.last().addSecs(24 * 3600)};
}

QList<WorkItem> withinWeek(const QList<WorkItem>& items, const QDateTime& now) {
    const QList<QDateTime> days = weekDays(weekStartOf(now));
    const QDate first = days.first().date();
    const QDate last = days.last().date();
    QList<WorkItem> week;
    for (const WorkItem& item : items) {
        // An invalid due moment gives a null date, which sorts before every real date, so the item
        // drops out here.
        const QDate day = item.due.toLocalTime().date();
        if (day >= first && day <= last) week.push_back(item);
    }
    return week;
}

QList<WorkItem> upNext(const QList<WorkItem>& items) {
    QList<WorkItem> open;
    for (const WorkItem& item : items) {
        if (item.category != WorkState::done) open.push_back(item);
    }
    std::stable_sort(open.begin(), open.end(), [](const WorkItem& a, const WorkItem& b) {
        const bool aDoing = a.category == WorkState::doing;
        const bool bDoing = b.category == WorkState::doing;
        if (aDoing != bDoing) return aDoing;
        if (a.due != b.due) return a.due < b.due;
        return a.name < b.name;
    });
    return open;
}

QString progressVerdict(const AppLocalizations& l10n, const WorkCount& counts, bool todayMode) {
    const int open = counts.todo + counts.doing;
    const int total = open + counts.done;
    if (open == 0) return todayMode ? l10n.progressAllDoneToday() : l10n.progressAllDoneWeek();
    // Doubling avoids a rounded division: 2 done of 4 gives 4 >= 4 and counts as halfway, 1 done
    // of 3 gives 2 < 3 and does not.
    if (2 * counts.done >= total) return l10n.progressHalfway(open);
    return todayMode ? l10n.progressToGoToday(open) : l10n.progressToGoWeek(open);
}

}  // namespace tallowen
