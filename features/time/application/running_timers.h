#pragma once
// The signed-in user's running timers, started and stopped with the list changed at once, and the
// one-second clock from which running timers on screen compute their elapsed time. At most one timer runs
// at a time: starting one first stops every other.
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "core/state/state.h"
#include "features/time/data/time_records.h"

namespace tallowen {

class RunningTimersController : public AsyncNotifier<QList<RunningTimer>> {
public:
    // Empty without a signed-in user (nothing is asked); reloads when the user's id or the active team
    // changes, and whenever the application comes back to the foreground.
    QCoro::Task<QList<RunningTimer>> build() override;

    // The first loaded timer of the task; none while nothing is loaded.
    std::optional<RunningTimer> timerFor(const QString& taskId) const;
    // Starts `timer` (built by the caller from the task it shows; while the list still loads, once it has
    // loaded): the list shows only it at once, every
    // other running timer is stopped on the service one after the other, then the timer is started and
    // takes the service's start instant. When a step fails the list from before is put back, unless a
    // timer was already stopped: then the list is loaded again from the service, which knows which timers
    // still run. Every task's time logs reload when another timer was running. The error reaches the caller.
    QCoro::Task<> start(RunningTimer timer);
    // Stops the task's timer: gone from the list at once, back when the service refuses; on success every
    // task's time logs reload.
    QCoro::Task<> stop(QString taskId);
};

// Kept for the life of the scope; not a family.
extern const AsyncNotifierProvider<RunningTimersController> runningTimersProvider;
TALLOWEN_EXTERN_ASYNC_NOTIFIER(runningTimersProvider);

}  // namespace tallowen
