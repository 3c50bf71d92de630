#pragma once
// The member's own Home task list, shared by the Home cards and the live updates, with its optimistic
// status changes; the desktop my-tasks card's list; and pinning.
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <utility>

#include "core/state/state.h"
#include "features/home/data/home_api.h"
#include "features/home/data/home_task.h"
#include "features/tasks/data/task_options.h"

namespace tallowen {

// Every change of a task's status goes through here. Each operation changes the list at once and sends the
// change over the realtime channel; a failure puts back the list as the operation found it, unless another
// change or a reload came meanwhile (then the list reloads instead), and rethrows.
class HomeTasksController : public AsyncNotifier<QList<HomeTask>> {
public:
    QCoro::Task<QList<HomeTask>> build() override;

    // Takes the task off the list and gives it the first done status of its project; fails with
    // RequestException "NO_DONE_STATUS" when the project has none (nothing is sent then).
    QCoro::Task<> complete(HomeTask task);
    // The undo of `complete`: puts the task back where it stood and gives it back the status it carries;
    // fails at once with RequestException "NO_STATUS" when it carries none.
    QCoro::Task<> reopen(HomeTask task);
    // A done status takes the task off the list (and reloads it after success); any other status is shown
    // in place on every row of the task.
    QCoro::Task<> setStatus(HomeTask task, StatusOption option);

    // Where a task stood when it was taken off (for the undo); kept for the controller's life.
    bool remembers(const QString& taskId) const { return takenOff_.contains(taskId); }

private:
    void takeOff(Edit& edit, const HomeTask& task);
    QCoro::Task<> sendStatus(const HomeTask& task, QString statusId);

    QHash<QString, std::pair<qsizetype, HomeTask>> takenOff_;
};

// Kept once created; reloads on a team switch.
extern const AsyncNotifierProvider<HomeTasksController> homeTasksProvider;
TALLOWEN_EXTERN_ASYNC_NOTIFIER(homeTasksProvider);

// Reloads the progress and statistics figures that follow the member's task statuses.
void refreshHomeProgress(Container& container);

// The desktop my-tasks card's list for its query; disposed when nothing watches it.
extern const FutureProvider<HomeTaskPage> prioritiesProvider;
TALLOWEN_EXTERN_FUTURE(prioritiesProvider);

// Pins and unpins tasks; the card's list and the Home task list reload after a change.
class HomePins {
public:
    explicit HomePins(Ref ref) : ref_(std::move(ref)) {}
    // Errors (PinLimitException among them) pass to the caller; nothing reloads then.
    QCoro::Task<> setPinned(QString taskId, bool pinned) const;

private:
    Ref ref_;
};

extern const Provider<std::shared_ptr<HomePins>> homePinsProvider;
TALLOWEN_EXTERN_PROVIDER(homePinsProvider);

}  // namespace tallowen
