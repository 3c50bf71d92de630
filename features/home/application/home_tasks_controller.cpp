/*
 * Shows a task's status change in the list before the service has confirmed it, and undoes it on
 * failure. An operation opens an edit, keeps the state it found as rollback, changes the list,
 * then waits for sendStatus. On success the progress figures are refreshed; on failure the
 * rollback is offered to the edit and the error goes on to the caller. takenOff_ links complete()
 * and a done setStatus() with a later reopen(), which needs the old position. Pinning has no such
 * early change: it waits, then reloads the lists.
 */
#include "features/home/application/home_tasks_controller.h"

#include "core/utils/errors.h"
#include "features/home/application/home_providers.h"
#include "features/home/application/priorities_query.h"
#include "features/tasks/data/task_socket.h"
#include "features/teams/application/teams_controller.h"

namespace tallowen {

const AsyncNotifierProvider<HomeTasksController> homeTasksProvider(
    ProviderOptions{.autoDispose = false, .name = "homeTasksProvider"});

QCoro::Task<QList<HomeTask>> HomeTasksController::build() {
    const Ref ref = this->ref();
    ref.watch(activeTeamIdProvider);
    const auto api = ref.watch(homeApiProvider);
    const QString timeZone = ref.read(homeTimeZoneProvider);
    const HomeTaskPage page = co_await api->myTasks(timeZone);
    co_return page.tasks;
}

// Shared by complete() and the done case of setStatus(). The position and the row are stored
// before the removal, as the index is lost afterwards: taking B from A, B, C stores 1 and B.
void HomeTasksController::takeOff(Edit& edit, const HomeTask& task) {
    const AsyncValue<QList<HomeTask>>& state = edit.state();
    QList<HomeTask> list = state.hasValue() ? state.value() : QList<HomeTask>{};
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i]->id == task->id) {
            takenOff_.insert(task->id, {i, list[i]});
            break;
        }
    }
    // Removes every row with this id, although only the first one's position is remembered. A task
    // that is not in the list leaves takenOff_ untouched.
    list.removeIf([&](const HomeTask& each) { return each->id == task->id; });
    edit.setData(std::move(list));
}

// The ids are copied into locals before the wait. Without an active team an empty team id is sent.
QCoro::Task<> HomeTasksController::sendStatus(const HomeTask& task, QString statusId) {
    Container& scope = container();
    const auto socket = scope.read(taskSocketProvider);
    const QString teamId = scope.read(activeTeamIdProvider).value_or(QString());
    const std::optional<QString> parent = task->parentTaskId;
    const QString taskId = task->id;
    co_await socket->setStatus(taskId, statusId, parent, teamId);
}

// The task is taken by value so that it lives in the coroutine's frame through both waits,
// whatever happens to the row it came from.
QCoro::Task<> HomeTasksController::complete(HomeTask task) {
    auto edit = this->edit();
    // Must be read before takeOff, or the state put back after a failure would already lack the
    // task.
    const AsyncValue<QList<HomeTask>> rollback = edit.state();
    takeOff(edit, task);
    try {
        const auto api = container().read(homeApiProvider);
        const QList<StatusOption> statuses = co_await api->projectStatuses(task->projectId);
        const auto done = std::find_if(statuses.begin(), statuses.end(),
                                       [](const StatusOption& each) { return each.isDone(); });
        // Thrown inside the try, so that the catch below puts the task back as it does for a
        // failed request.
        if (done == statuses.end()) throw RequestException(std::nullopt, QStringLiteral("NO_DONE_STATUS"));
        co_await sendStatus(task, (*done)->id);
        refreshHomeProgress(container());
    } catch (const CancelledException&) {
        throw;
    } catch (...) {
        // The task was not completed after all, so there is nothing to undo, and remembers() must
        // answer no again.
        takenOff_.remove(task->id);
        // Dropped, and the list reloads, when another change or a reload came meanwhile.
        edit.setState(rollback);
        throw;
    }
}

QCoro::Task<> HomeTasksController::reopen(HomeTask task) {
    // Checked before anything is changed, so this failure needs no rollback.
    if (!task->statusId) throw RequestException(std::nullopt, QStringLiteral("NO_STATUS"));
    auto edit = this->edit();
    // take() removes the record as it reads it, so one completion can be undone at its old
    // position once.
    const std::optional<std::pair<qsizetype, HomeTask>> record =
        takenOff_.contains(task->id) ? std::optional(takenOff_.take(task->id)) : std::nullopt;
    const AsyncValue<QList<HomeTask>> rollback = edit.state();
    if (record) {
        QList<HomeTask> list = rollback.hasValue() ? rollback.value() : QList<HomeTask>{};
        // A reload may have brought the task back in the meantime; inserting it again would show
        // it twice.
        const bool present =
            std::any_of(list.begin(), list.end(), [&](const HomeTask& each) { return each->id == task->id; });
        if (!present) {
            // The list may have become shorter since the task left. With a remembered index of 4
            // and two rows left, the task goes in at 2, the end; without the clamp the insertion
            // would be out of range.
            list.insert(std::clamp<qsizetype>(record->first, 0, list.size()), record->second);
            edit.setData(std::move(list));
        }
    }
    try {
        co_await sendStatus(task, *task->statusId);
        Container& scope = container();
        refreshHomeProgress(scope);
        // The row put back is the remembered copy, so the list is read again to replace it with
        // the service's.
        scope.invalidate(homeTasksProvider);
    } catch (const CancelledException&) {
        throw;
    } catch (...) {
        edit.setState(rollback);
        throw;
    }
}

QCoro::Task<> HomeTasksController::setStatus(HomeTask task, StatusOption option) {
    auto edit = this->edit();
    const AsyncValue<QList<HomeTask>> rollback = edit.state();
    const bool done = option.isDone();
    if (done) {
        takeOff(edit, task);
    } else {
        QList<HomeTask> list = rollback.hasValue() ? rollback.value() : QList<HomeTask>{};
        // The list shares its storage with rollback until this loop's writable access detaches it,
        // so the rows kept for the rollback do not change.
        for (HomeTask& each : list) {
            if (each->id != task->id) continue;
            // The id, name and colour change together, so a row never shows the new name in the
            // old colour.
            each = each.copyWith([&](HomeTaskFields& f) {
                f.statusId = option->id;
                f.status = option->name;
                f.statusColor = option->colorCode;
            });
        }
        edit.setData(std::move(list));
    }
    try {
        co_await sendStatus(task, option->id);
        Container& scope = container();
        refreshHomeProgress(scope);
        // After another status the row already shows the result in place, so only a task that left
        // the list calls for a reload.
        if (done) scope.invalidate(homeTasksProvider);
    } catch (const CancelledException&) {
        throw;
    } catch (...) {
        takenOff_.remove(task->id);
        edit.setState(rollback);
        throw;
    }
}

// Called by the operations above only after sendStatus has returned; earlier, the figures could be
// read again before the change had reached the service.
void refreshHomeProgress(Container& container) {
    // The week's tasks join this list, after today's completion, when they land.
    container.invalidate(todayProgressProvider);
    container.invalidate(taskStatsProvider);
    container.invalidate(myProgressProvider);
    container.invalidate(weekTasksProvider);
}

const FutureProvider<HomeTaskPage> prioritiesProvider(
    [](Ref ref) -> QCoro::Task<HomeTaskPage> {
        // Watches the whole query, unlike the counters: here the tab is part of the request, so
        // changing it must reload.
        const PrioritiesQuery query = ref.watch(prioritiesQueryProvider);
        const QString timeZone = ref.watch(homeTimeZoneProvider);
        const auto api = ref.watch(homeApiProvider);
        co_return co_await api->priorities(query.assignedByMe, homeTabWire(query.tab), timeZone);
    },
    ProviderOptions{.name = "prioritiesProvider"});

QCoro::Task<> HomePins::setPinned(QString taskId, bool pinned) const {
    // The Ref is copied into the coroutine's frame, so the reloads after the wait do not depend on
    // this object still being there.
    const Ref ref = ref_;
    const auto api = ref.read(homeApiProvider);
    co_await api->setPinned(taskId, pinned);
    ref.invalidate(prioritiesProvider);
    ref.invalidate(homeTasksProvider);
}

const Provider<std::shared_ptr<HomePins>> homePinsProvider(
    [](Ref ref) { return std::make_shared<HomePins>(ref); },
    ProviderOptions{.autoDispose = false, .name = "homePinsProvider"});

}  // namespace tallowen
