/*
 * Sends a time entry to the service, then invalidates what depends on logged time, in that order
 * so the reload can include it.
 */
#include "features/time/application/my_time_entry.h"

#include "features/time/application/running_timers.h"
#include "features/time/application/task_time.h"
#include "features/time/data/time_api.h"

namespace tallowen {

QCoro::Task<> MyTimeEntry::log(QString taskId, QString projectId, std::chrono::microseconds duration,
                               QDateTime start, std::optional<QString> description) const {
    // The coroutine keeps its own Ref, so nothing after the await reads this object.
    const Ref ref = ref_;
    const auto api = ref.read(timeApiProvider);
    co_await api->add(taskId, projectId, duration, start, description);
    // Reached only if add succeeds; its exception goes to the caller.
    refreshLoggedTime(ref.container());
    ref.invalidate(runningTimersProvider);
}

const Provider<std::shared_ptr<MyTimeEntry>> myTimeEntryProvider(
    [](Ref ref) { return std::make_shared<MyTimeEntry>(ref); },
    ProviderOptions{.autoDispose = false, .name = "myTimeEntryProvider"});

}  // namespace tallowen
