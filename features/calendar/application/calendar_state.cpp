/*
 * Holds what the calendar shows (a moment, a view and the filters) as a value that is copied
 * rather than changed, and derives from it the days to load and the tasks to display. The
 * controller replaces the state, the range follows from the state and the request from the range.
 * The status, client and project filters then run locally on the loaded tasks.
 */
#include "features/calendar/application/calendar_state.h"

#include <algorithm>

#include "core/state/clock_provider.h"
#include "core/utils/clock.h"
#include "features/home/application/home_providers.h"
#include "features/home/data/home_api.h"

namespace tallowen {

// Completion wins: a task flagged both completed and doing counts as done.
CalendarStatus calendarStatusOf(const CalendarTask& task) {
    if (task->isCompleted) return CalendarStatus::done;
    if (task->isDoing) return CalendarStatus::doing;
    return CalendarStatus::todo;
}

QString calendarStatusKey(CalendarStatus status) {
    switch (status) {
        case CalendarStatus::todo: return QStringLiteral("todo");
        case CalendarStatus::doing: return QStringLiteral("doing");
        case CalendarStatus::done: return QStringLiteral("done");
    }
    return QStringLiteral("todo");
}

// Like the other with functions, changes one field of a copy, so calls can be chained and the
// original stays as it was.
CalendarState CalendarState::withCursor(QDateTime cursor) const {
    CalendarState next = *this;
    next.cursor_ = std::move(cursor);
    return next;
}

CalendarState CalendarState::withView(CalendarView view) const {
    CalendarState next = *this;
    next.view_ = view;
    return next;
}

CalendarState CalendarState::withAssignedByMe(bool assignedByMe) const {
    CalendarState next = *this;
    next.assignedByMe_ = assignedByMe;
    return next;
}

CalendarState CalendarState::withStatuses(QSet<CalendarStatus> statuses) const {
    CalendarState next = *this;
    next.statuses_ = std::move(statuses);
    return next;
}

CalendarState CalendarState::withClientIds(QSet<QString> ids) const {
    CalendarState next = *this;
    next.clientIds_ = std::move(ids);
    return next;
}

CalendarState CalendarState::withProjectIds(QSet<QString> ids) const {
    CalendarState next = *this;
    next.projectIds_ = std::move(ids);
    return next;
}

CalendarRange CalendarState::range() const {
    const QDate day = cursor_.toLocalTime().date();
    switch (view_) {
        case CalendarView::week: {
            // dayOfWeek runs from 1 (Monday) to 7 (Sunday): Wednesday 15 May 2024 moves back 2
            // days to Monday the 13th, and the range ends on Sunday the 19th.
            const QDate first = day.addDays(1 - day.dayOfWeek());
            return {first, first.addDays(6)};
        }
        case CalendarView::month: {
            const QDate start(day.year(), day.month(), 1);
            const QDate end(day.year(), day.month(), day.daysInMonth());
            const QDate first = start.addDays(1 - start.dayOfWeek());
            // Widens the month to whole weeks: May 2024 gives Monday 29 April to Sunday 2 June.
            return {first, end.addDays(1 - end.dayOfWeek()).addDays(6)};
        }
        case CalendarView::year:
            return {QDate(day.year(), 1, 1), QDate(day.year(), 12, 31)};
    }
    return {day, day};
}

int CalendarState::filterCount() const {
    // assignedByMe is not counted, just as clearFilters leaves it alone; two statuses and one
    // client give 3.
    return int(statuses_.size() + clientIds_.size() + projectIds_.size());
}

CalendarState CalendarState::stepped(int delta) const {
    const QDateTime local = cursor_.toLocalTime();
    const QDate day = local.date();
    switch (view_) {
        case CalendarView::week:
            // Calendar days, not hours: the time of day stays across a change of daylight saving.
            return withCursor(QDateTime(day.addDays(qint64(delta) * 7), local.time(), Qt::LocalTime));
        case CalendarView::month:
            // Steps from the first of the month, since addMonths would cut 31 January to the end
            // of February and a step back would not return to the 31st.
            return withCursor(QDateTime(QDate(day.year(), day.month(), 1).addMonths(delta), QTime(0, 0), Qt::LocalTime));
        case CalendarView::year:
            // The first exists in every month; keeping the day would turn 29 February 2024 plus
            // one year into an invalid date.
            return withCursor(QDateTime(QDate(day.year() + delta, day.month(), 1), QTime(0, 0), Qt::LocalTime));
    }
    return *this;
}

size_t qHash(const CalendarState& state, size_t seed) {
    // Sums, so that equal sets hash alike whatever their order.
    size_t statuses = 0;
    // Each status adds its own bit, so different sets of statuses give different sums.
    for (CalendarStatus s : state.statuses()) statuses += size_t(1) << int(s);
    size_t clients = 0;
    for (const QString& id : state.clientIds()) clients += qHash(id);
    size_t projects = 0;
    for (const QString& id : state.projectIds()) projects += qHash(id);
    return qHashMulti(seed, state.cursor(), int(state.view()), state.assignedByMe(), statuses, clients, projects);
}

QList<CalendarTask> calendarVisibleTasks(const QList<CalendarTask>& tasks, const CalendarState& state) {
    QList<CalendarTask> out;
    for (const CalendarTask& task : tasks) {
        // An empty set filters nothing. A task must pass all three filters, and matching one entry
        // is enough within each; once clients are chosen, a task without a client is dropped.
        if (!state.statuses().isEmpty() && !state.statuses().contains(calendarStatusOf(task))) continue;
        if (!state.clientIds().isEmpty() && (!task->clientId || !state.clientIds().contains(*task->clientId))) continue;
        if (!state.projectIds().isEmpty() && !state.projectIds().contains(task->projectId)) continue;
        out.append(task);
    }
    return out;
}

QList<CalendarTask> calendarTasksOn(const QList<CalendarTask>& tasks, QDate day) {
    QList<CalendarTask> out;
    for (const CalendarTask& task : tasks) {
        // The local day decides, so one moment can fall on different days in different time zones.
        // Tasks without an end date are on no day.
        if (task->endDate && task->endDate->toLocalTime().date() == day) out.append(task);
    }
    return out;
}

QHash<QDate, QList<CalendarTask>> calendarTasksByDay(const QList<CalendarTask>& tasks) {
    // One pass over the tasks. Each conversion to local time asks the C library for the zone again (a file
    // check per call), and a busy month holds thousands of tasks due at a few moments: each moment is
    // converted once.
    QHash<QDate, QList<CalendarTask>> days;
    QHash<qint64, QDate> dayOfMoment;
    for (const CalendarTask& task : tasks) {
        if (!task->endDate) continue;
        // An invalid date goes under the null day and stays out of the cache, whose key needs a
        // real moment.
        if (!task->endDate->isValid()) {
            days[QDate()].append(task);
            continue;
        }
        const qint64 moment = task->endDate->toMSecsSinceEpoch();
        auto known = dayOfMoment.constFind(moment);
        if (known == dayOfMoment.constEnd()) known = dayOfMoment.insert(moment, task->endDate->toLocalTime().date());
        days[*known].append(task);
    }
    return days;
}

CalendarCellFit calendarCellFit(int innerHeight, int timeOffCount, int taskCount) {
    CalendarCellFit fit;
    // One entry for each full 25 above the first 28: a height of 128 gives 4, and 77 gives 1.
    fit.capacity = std::clamp((innerHeight - 28) / 25, 0, 99);
    if (innerHeight < 28) fit.capacity = 0;  // integer division rounds towards zero
    const int total = timeOffCount + taskCount;
    // When not everything fits, one place is given up for the count of the rest. With capacity 4,
    // 2 time-off entries and 5 tasks, shown is 3: both time-off entries, 1 task, and more is 4.
    const int shown = total <= fit.capacity ? total : std::max(fit.capacity - 1, 0);
    fit.timeOff = std::min(timeOffCount, shown);
    fit.tasks = shown - fit.timeOff;
    fit.more = total - shown;
    return fit;
}

CalendarState CalendarController::build() {
    // Read, not watched, so that a change of the clock provider does not rebuild the state and
    // lose the cursor, view and filters.
    return CalendarState(ref().read(clockProvider)->now());
}

CalendarState CalendarController::step(int delta) {
    setState(state().stepped(delta));
    return state();
}

CalendarState CalendarController::today() {
    setState(state().withCursor(container().read(clockProvider)->now()));
    return state();
}

CalendarState CalendarController::setView(CalendarView view) {
    setState(state().withView(view));
    return state();
}

CalendarState CalendarController::openMonth(QDate firstDay) {
    // Both changes go into one setState, so watchers never see the new cursor combined with the
    // old view.
    setState(state().withCursor(QDateTime(firstDay, QTime(0, 0), Qt::LocalTime)).withView(CalendarView::month));
    return state();
}

CalendarState CalendarController::setAssignedByMe(bool assignedByMe) {
    setState(state().withAssignedByMe(assignedByMe));
    return state();
}

CalendarState CalendarController::clearFilters() {
    setState(state().withStatuses({}).withClientIds({}).withProjectIds({}));
    return state();
}

CalendarState CalendarController::update(const std::function<CalendarState(const CalendarState&)>& change) {
    setState(change(state()));
    return state();
}

const NotifierProvider<CalendarController> calendarStateProvider(ProviderOptions{.name = "calendarStateProvider"});

const Provider<CalendarRange> calendarRangeProvider([](Ref ref) { return ref.watch(calendarStateProvider).range(); },
                                                    ProviderOptions{.name = "calendarRangeProvider"});

namespace {

const Provider<bool> calendarAssignedByMeProvider(
    [](Ref ref) { return ref.watch(calendarStateProvider).assignedByMe(); },
    ProviderOptions{.name = "calendarAssignedByMeProvider"});

}  // namespace

const FutureProvider<QList<CalendarTask>> calendarTasksProvider(
    [](Ref ref) -> QCoro::Task<QList<CalendarTask>> {
        // Depending on the range instead of the whole state keeps the status, client and project
        // filters out of the request's inputs; two cursors in the same week give the same range.
        const CalendarRange range = ref.watch(calendarRangeProvider);
        const bool assignedByMe = ref.watch(calendarAssignedByMeProvider);
        const QString timeZone = ref.watch(homeTimeZoneProvider);
        const auto api = ref.watch(homeApiProvider);
        co_return co_await api->calendarTasks(range.first, range.last, assignedByMe, timeZone);
    },
    ProviderOptions{.name = "calendarTasksProvider"});

const Provider<AsyncValue<QList<CalendarTask>>> visibleCalendarTasksProvider(
    [](Ref ref) -> AsyncValue<QList<CalendarTask>> {
        const CalendarState state = ref.watch(calendarStateProvider);
        const AsyncValue<QList<CalendarTask>> loaded = ref.watch(calendarTasksProvider);
        if (!loaded.hasData()) {
            // Without any value there is nothing to filter, so the loading or error state passes
            // through as it is.
            if (!loaded.hasValue()) return loaded;
            const auto previous = AsyncValue<QList<CalendarTask>>::data(calendarVisibleTasks(loaded.value(), state));
            // A reload or failure that still carries earlier tasks stays loading or failed, but
            // those tasks are filtered again, so a changed filter shows at once.
            return (loaded.hasError() ? AsyncValue<QList<CalendarTask>>::error(loaded.error())
                                      : AsyncValue<QList<CalendarTask>>::loading())
                .withPreviousValue(previous);
        }
        return AsyncValue<QList<CalendarTask>>::data(calendarVisibleTasks(loaded.value(), state));
    },
    ProviderOptions{.name = "visibleCalendarTasksProvider"});

}  // namespace tallowen
