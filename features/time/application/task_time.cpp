/*
 * Keeps one task's time logs in step with the service and serves the personal time values. Adding
 * and editing send the write first; `reload` then fetches the logs and `syncLists` invalidates the
 * project's task list and the home list. Removing works the other way round: the log leaves the
 * loaded list before the request, and the saved state returns if the service refuses. The
 * providers at the end each pass on the answer of a single TimeApi call.
 */
#include "features/time/application/task_time.h"

#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/quick_add.h"
#include "features/tasks/application/task_list_controller.h"
#include "features/home/application/home_providers.h"
#include "features/time/data/time_api.h"

namespace tallowen {

const AsyncNotifierProviderFamily<TaskTimeController, TaskKey> taskTimeProvider(
    ProviderOptions{.name = "taskTimeProvider"});

QCoro::Task<TaskTimeLogs> TaskTimeController::build() {
    // `this->` is needed because the local `ref` already hides the method inside its own
    // initializer.
    const Ref ref = this->ref();
    const TaskKey key = key_;
    // Registered before the first suspension, so an announcement that comes while the logs are
    // still loading counts too.
    listenForProjectUpdates(ref, key.projectId, [ref] { ref.invalidateSelf(); });
    const auto api = ref.watch(timeApiProvider);
    co_return co_await api->forTask(key.taskId);
}

void TaskTimeController::syncLists() {
    Container& scope = container();
    scope.invalidate(*taskListProvider(key_.projectId));
    // The home target can be null; then only the task list is invalidated.
    if (const ProviderBase* homeTasks = scope.read(homeTasksTargetProvider)) scope.invalidate(*homeTasks);
}

QCoro::Task<> TaskTimeController::reload() {
    // The qualified name is needed because this class's own `edit` hides the base's. Taken before
    // the request, so that a reload begun meanwhile can win over the result below.
    auto edit = AsyncNotifier::edit();
    const auto api = container().read(timeApiProvider);
    TaskTimeLogs logs = co_await api->forTask(key_.taskId);
    // A reload that began meanwhile brings the same service's answer; dropping this one is harmless.
    edit.setData(std::move(logs));
    // An exception from the fetch skips this line, which is why `add` and `edit` call it
    // themselves after a failed reload.
    syncLists();
}

QCoro::Task<> TaskTimeController::add(std::optional<QString> description, std::chrono::microseconds duration,
                                      QDateTime start) {
    const auto hold = AsyncNotifier::edit();
    const auto api = container().read(timeApiProvider);
    // A refusal throws here, before the shown logs are touched, so there is nothing to roll back.
    co_await api->add(key_.taskId, key_.projectId, duration, start, description);
    // The time is logged from here on: a failed reload is a failed refresh (saving again would log it twice).
    const bool reloaded =
        co_await refreshAfterWrite("time", reload(), QStringLiteral("reloading the task's time after logging"));
    if (!reloaded) syncLists();
}

QCoro::Task<> TaskTimeController::edit(TimeLog log, std::optional<QString> description,
                                       std::chrono::microseconds duration, QDateTime start) {
    const auto hold = AsyncNotifier::edit();
    const auto api = container().read(timeApiProvider);
    // Description, duration and start travel together: a caller changing one must pass the others
    // as they are, and a missing description is sent as an empty text.
    co_await api->update(log->id, key_.taskId, key_.projectId, duration, start, description);
    const bool reloaded =
        co_await refreshAfterWrite("time", reload(), QStringLiteral("reloading the task's time after an edit"));
    if (!reloaded) syncLists();
}

QCoro::Task<> TaskTimeController::remove(TimeLog log) {
    auto edit = AsyncNotifier::edit();
    // Serves twice: `loaded` reads from it, and the failure path restores it, so it must stay
    // unchanged until the request ends.
    const AsyncValue<TaskTimeLogs> saved = edit.state();
    const TaskTimeLogs* loaded = saved.valueOrNull();
    if (!loaded) co_return;
    // The sub-tasks' seconds are carried over, since deleting one of the task's own logs does not
    // alter them.
    TaskTimeLogs without{{}, loaded->subtaskSeconds};
    for (const TimeLog& each : loaded->logs) {
        if (each->id != log->id) without.logs.push_back(each);
    }
    const auto api = container().read(timeApiProvider);
    edit.setData(std::move(without));
    try {
        co_await api->remove(log->id, key_.taskId);
    } catch (const CancelledException&) {
        // Cancellation is passed on without restoring the list; other exceptions put the saved
        // state back first.
        throw;
    } catch (...) {
        edit.setState(saved);
        throw;
    }
    syncLists();
}

// Adds up in 64 bits, and an empty list gives 0: logs of 1800 and 900 seconds make 2700.
std::chrono::seconds totalLogged(const TaskTimeLogs& logs) {
    qint64 seconds = 0;
    for (const TimeLog& log : logs.logs) seconds += log->timeSpent;
    return std::chrono::seconds(seconds);
}

void refreshLoggedTime(Container& container) {
    container.invalidate(myTimeSummaryProvider);
    container.invalidate(myWeekProvider);
    container.invalidate(recentTimeLogsProvider);
    container.invalidateFamily(&focusTimeProvider);
}

const FutureProvider<MyTimeSummary> myTimeSummaryProvider(
    [](Ref ref) -> QCoro::Task<MyTimeSummary> {
        const auto api = ref.watch(timeApiProvider);
        co_return co_await api->mySummary();
    },
    ProviderOptions{.name = "myTimeSummaryProvider"});

const FutureProvider<QList<WeekDayTime>> myWeekProvider(
    [](Ref ref) -> QCoro::Task<QList<WeekDayTime>> {
        const auto api = ref.watch(timeApiProvider);
        co_return co_await api->myWeek();
    },
    ProviderOptions{.name = "myWeekProvider"});

const FutureProvider<QList<RecentTimeLog>> recentTimeLogsProvider(
    [](Ref ref) -> QCoro::Task<QList<RecentTimeLog>> {
        const auto api = ref.watch(timeApiProvider);
        co_return co_await api->recentLogs();
    },
    ProviderOptions{.name = "recentTimeLogsProvider"});

// The search text is part of the key as typed, so "plan" and "plan " are two values, although
// TimeApi trims both to the same search.
const FutureProviderFamily<QList<LoggableTask>, LoggableTasksKey> loggableTasksProvider(
    [](Ref ref, LoggableTasksKey key) -> QCoro::Task<QList<LoggableTask>> {
        const auto api = ref.watch(timeApiProvider);
        co_return co_await api->myTasksInProject(key.projectId, key.search);
    },
    ProviderOptions{.name = "loggableTasksProvider"});

}  // namespace tallowen
