#include "features/time/application/running_timers.h"

#include <memory>

#include "core/state/app_lifecycle.h"
#include "core/state/clock_provider.h"
#include "core/utils/clock.h"
#include "core/utils/errors.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/application/session_life.h"
#include "features/teams/application/teams_controller.h"
#include "features/time/application/task_time.h"
#include "features/time/data/time_api.h"

namespace tallowen {

namespace {

// The signed-in user's id alone, so that a refreshed user record with the same id rebuilds nothing.
const Provider<std::optional<QString>> timerUserIdProvider(
    [](Ref ref) { return carriedUserId(ref.watch(authControllerProvider)); },
    ProviderOptions{.name = "timerUserIdProvider"});

}  // namespace

const AsyncNotifierProvider<RunningTimersController> runningTimersProvider(
    ProviderOptions{.autoDispose = false, .name = "runningTimersProvider"});

QCoro::Task<QList<RunningTimer>> RunningTimersController::build() {
    const Ref ref = this->ref();
    const std::optional<QString> userId = ref.watch(timerUserIdProvider);
    ref.watch(activeTeamIdProvider);
    if (!userId) co_return QList<RunningTimer>();
    ref.listen(appResumedProvider, [ref](const int*, const int&) { ref.invalidateSelf(); });
    const auto api = ref.watch(timeApiProvider);
    co_return co_await api->runningTimers();
}

std::optional<RunningTimer> RunningTimersController::timerFor(const QString& taskId) const {
    if (const QList<RunningTimer>* timers = state().valueOrNull()) {
        for (const RunningTimer& timer : *timers) {
            if (timer->taskId == taskId) return timer;
        }
    }
    return std::nullopt;
}

QCoro::Task<> RunningTimersController::start(RunningTimer timer) {
    auto edit = this->edit();
    if (!edit.state().hasValue() || edit.state().isLoading()) {
        // The timers to stop first are those the service has: a start while the list loads or reloads (say,
        // once the signed-in user is known) waits for it, or a timer running elsewhere would stay running
        // beside the new one.
        try {
            co_await future();
        } catch (const CancelledException&) {
            throw;
        } catch (...) {
            // Nothing known to stop: the start goes ahead as before.
        }
    }
    const AsyncValue<QList<RunningTimer>> saved = edit.state();
    QList<RunningTimer> others;
    if (const QList<RunningTimer>* loaded = saved.valueOrNull()) {
        for (const RunningTimer& each : *loaded) {
            if (each->taskId != timer->taskId) others.push_back(each);
        }
    }
    Clock* clock = container().read(clockProvider);
    const auto api = container().read(timeApiProvider);
    edit.setData({timer.startedAt(clock->now().toLocalTime())});

    bool stoppedAny = false;
    std::exception_ptr failure;
    try {
        for (const RunningTimer& other : others) {
            co_await api->stop(other->taskId, other->parentTaskId);
            stoppedAny = true;
        }
        const QDateTime started = co_await api->start(timer->taskId, timer->parentTaskId);
        edit.setData({timer.startedAt(started)});
    } catch (const CancelledException&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Timers stopped on the service stay stopped: the list from before would show them running.
        if (stoppedAny) {
            container().invalidate(runningTimersProvider);
        } else {
            edit.setState(saved);
        }
    }
    if (!others.isEmpty()) container().invalidateFamily(&taskTimeProvider);
    // The timers stopped first logged their time.
    if (stoppedAny) refreshLoggedTime(container());
    if (failure) std::rethrow_exception(failure);
}

QCoro::Task<> RunningTimersController::stop(QString taskId) {
    auto edit = this->edit();
    const std::optional<RunningTimer> timer = timerFor(taskId);
    const AsyncValue<QList<RunningTimer>> saved = edit.state();
    QList<RunningTimer> rest;
    if (const QList<RunningTimer>* loaded = saved.valueOrNull()) {
        for (const RunningTimer& each : *loaded) {
            if (each->taskId != taskId) rest.push_back(each);
        }
    }
    const auto api = container().read(timeApiProvider);
    // Named before the await: GCC mishandles a conditional's temporary inside a co_await expression.
    std::optional<QString> parentTaskId;
    if (timer) parentTaskId = (*timer)->parentTaskId;
    edit.setData(rest);
    try {
        co_await api->stop(taskId, std::move(parentTaskId));
    } catch (const CancelledException&) {
        throw;
    } catch (...) {
        edit.setState(saved);
        throw;
    }
    container().invalidateFamily(&taskTimeProvider);
    refreshLoggedTime(container());
}

}  // namespace tallowen
