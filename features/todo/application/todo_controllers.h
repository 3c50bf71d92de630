#pragma once
// The two holders of to-do lists: the member's whole list (open first), kept while the application runs,
// and the list of one period around today for the to-do page. Neither knows the other.
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>

#include "core/state/state.h"
#include "core/storage/serial_queue.h"
#include "features/todo/data/todo.h"

namespace tallowen {

// Open to-dos in their order, then done ones in theirs.
QList<Todo> todosOpenFirst(QList<Todo> todos);

class TodoController : public AsyncNotifier<QList<Todo>> {
public:
    QCoro::Task<QList<Todo>> build() override;

    // Creates a to-do (nothing for a blank name), then shows the list loaded again. Completes once the
    // service has created it: a failed reload afterwards only lets the list load again later.
    QCoro::Task<> add(QString name);
    // Flips the to-do at once; the change reaches the service after every earlier change of the same to-do.
    // A refused change reloads the list (keeping the order on screen, or, when that fails too, undoing
    // only this flip) and fails with the service's error.
    QCoro::Task<> toggle(Todo todo);

private:
    QHash<QString, SerialQueue> queues_;
};

// Not disposed automatically; discarding it loads the list again.
extern const AsyncNotifierProvider<TodoController> todosProvider;
TALLOWEN_EXTERN_ASYNC_NOTIFIER(todosProvider);

class TodoPeriodController : public AsyncNotifier<QList<Todo>> {
public:
    explicit TodoPeriodController(TodoPeriod period) : period_(period) {}

    QCoro::Task<QList<Todo>> build() override;

    // Creates a to-do (nothing for a blank name) and loads the period again; no row shows before that.
    QCoro::Task<> add(QString name);
    // The three writes below change the list at once and put it back when the service refuses; a write
    // that another change overtook meanwhile puts nothing back and lets the list load again instead.
    QCoro::Task<> rename(Todo todo, QString name);
    // Done: finished now (counted in today); open again: its update time stays.
    QCoro::Task<> toggle(Todo todo);
    QCoro::Task<> remove(Todo todo);

    TodoPeriod period() const { return period_; }

private:
    QCoro::Task<QList<Todo>> load();
    QCoro::Task<> optimistic(Todo changed, std::function<QCoro::Task<>()> request);

    TodoPeriod period_;
};

// One per period; dropped when nothing watches it.
extern const AsyncNotifierProviderFamily<TodoPeriodController, TodoPeriod> todoPeriodProvider;
TALLOWEN_EXTERN_ASYNC_NOTIFIER_FAMILY(todoPeriodProvider);

}  // namespace tallowen
