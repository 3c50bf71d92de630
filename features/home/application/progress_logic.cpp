#include "features/home/application/progress_logic.h"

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
    return startOf(day.addDays(-(day.dayOfWeek() % 7)));
}

QList<QDateTime> weekDays(const QDateTime& start) {
    const QDate first = start.toLocalTime().date();
    QList<QDateTime> days;
    for (int offset = 0; offset < 7; ++offset) days.push_back(startOf(first.addDays(offset)));
    return days;
}

QList<WorkItem> dueOn(const QList<WorkItem>& items, const QDateTime& day) {
    const QDate wanted = day.toLocalTime().date();
    QList<WorkItem> due;
    for (const WorkItem& item : items) {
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

}  // namespace tallowen
