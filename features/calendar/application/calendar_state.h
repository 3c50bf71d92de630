#pragma once
// The personal calendar's model: which period it shows and how it is filtered (CalendarState, changed only
// through CalendarController), the tasks due in the period and the filtered list the page draws.
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

#include "core/state/state.h"
#include "features/calendar/data/calendar_task.h"

namespace tallowen {

enum class CalendarView { week, month, year };
enum class CalendarStatus { todo, doing, done };

// Done when completed, else doing when in progress, else to do.
CalendarStatus calendarStatusOf(const CalendarTask& task);
// "todo", "doing", "done": the keys of the status filter.
QString calendarStatusKey(CalendarStatus status);

// The first and the last calendar day of a period, both included.
struct CalendarRange {
    QDate first;
    QDate last;
    bool operator==(const CalendarRange&) const = default;
    int days() const { return int(first.daysTo(last)) + 1; }
};

class CalendarState {
public:
    CalendarState() = default;
    explicit CalendarState(QDateTime cursor) : cursor_(std::move(cursor)) {}

    const QDateTime& cursor() const { return cursor_; }
    CalendarView view() const { return view_; }
    bool assignedByMe() const { return assignedByMe_; }
    const QSet<CalendarStatus>& statuses() const { return statuses_; }
    const QSet<QString>& clientIds() const { return clientIds_; }
    const QSet<QString>& projectIds() const { return projectIds_; }

    CalendarState withCursor(QDateTime cursor) const;
    CalendarState withView(CalendarView view) const;
    CalendarState withAssignedByMe(bool assignedByMe) const;
    CalendarState withStatuses(QSet<CalendarStatus> statuses) const;
    CalendarState withClientIds(QSet<QString> ids) const;
    CalendarState withProjectIds(QSet<QString> ids) const;

    // Week: Monday to Sunday around the cursor; month: the whole weeks (Monday first) that hold the cursor's
    // month; year: 1 January to 31 December.
    CalendarRange range() const;
    // The members of the three filter sets; `assignedByMe` does not count.
    int filterCount() const;
    // The cursor `delta` periods away: whole weeks keeping the time of day, or the 1st of the month (at
    // midnight) `delta` months or years away.
    CalendarState stepped(int delta) const;

    bool operator==(const CalendarState&) const = default;

private:
    QDateTime cursor_;
    CalendarView view_ = CalendarView::month;
    bool assignedByMe_ = false;
    QSet<CalendarStatus> statuses_;
    QSet<QString> clientIds_;
    QSet<QString> projectIds_;
};

size_t qHash(const CalendarState& state, size_t seed = 0);

// The tasks of `tasks`, in order, that pass the state's status, client and project filters.
QList<CalendarTask> calendarVisibleTasks(const QList<CalendarTask>& tasks, const CalendarState& state);

// The tasks, in order, due on the local calendar day `day` (a UTC due moment counts on its local day).
QList<CalendarTask> calendarTasksOn(const QList<CalendarTask>& tasks, QDate day);
// The tasks by the local day they are due; tasks without a due moment are on no day.
QHash<QDate, QList<CalendarTask>> calendarTasksByDay(const QList<CalendarTask>& tasks);

// What a month cell shows of a day's time-off entries (first) and tasks (after them) when its inner height
// is `innerHeight`: everything when it fits, else as many as leave room for the "+n more" button, which
// lists everything not shown.
struct CalendarCellFit {
    int capacity = 0;
    int timeOff = 0;  // shown time-off chips, the first of the day's entries
    int tasks = 0;    // shown task chips, the first of the day's tasks
    int more = 0;     // chips behind the more button (0: no button)
};
CalendarCellFit calendarCellFit(int innerHeight, int timeOffCount, int taskCount);

class CalendarController : public Notifier<CalendarState> {
public:
    CalendarState build() override;

    CalendarState step(int delta);
    CalendarState today();
    CalendarState setView(CalendarView view);
    CalendarState openMonth(QDate firstDay);
    CalendarState setAssignedByMe(bool assignedByMe);
    CalendarState clearFilters();
    CalendarState update(const std::function<CalendarState(const CalendarState&)>& change);
};

// Disposed when nothing watches it: every visit of the calendar starts at today's month without filters.
extern const NotifierProvider<CalendarController> calendarStateProvider;
TALLOWEN_EXTERN_NOTIFIER(calendarStateProvider);
// The range alone, so that what depends on it ignores filter changes.
extern const Provider<CalendarRange> calendarRangeProvider;
TALLOWEN_EXTERN_PROVIDER(calendarRangeProvider);
// The tasks due in the range, as assigned to the member or by the member; refetched only when the range,
// the direction or the time zone changes.
extern const FutureProvider<QList<CalendarTask>> calendarTasksProvider;
TALLOWEN_EXTERN_FUTURE(calendarTasksProvider);
// The loaded tasks through the filters; loading and errors pass through.
extern const Provider<AsyncValue<QList<CalendarTask>>> visibleCalendarTasksProvider;
TALLOWEN_EXTERN_PROVIDER(visibleCalendarTasksProvider);

}  // namespace tallowen
