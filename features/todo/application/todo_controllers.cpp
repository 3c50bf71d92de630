/*
 * Keeps two to-do lists in step with the service: a rename, flip or removal shows its expected
 * result first, then sends the request, and a refusal reloads the list or rolls it back. Adding
 * waits instead, since a new row appears only with a reload. In the whole list, flips of one to-do
 * take turns in a queue per id; the period list sends renames and flips through one shared
 * optimistic path. Cancellation passes straight through without a rollback.
 */
#include "features/todo/application/todo_controllers.h"

#include <QHash>
#include <algorithm>

#include "core/state/clock_provider.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/errors.h"
#include "features/todo/data/todo_api.h"

namespace tallowen {

namespace {

QList<Todo> todosShown(const AsyncValue<QList<Todo>>& state) {
    return state.hasValue() ? state.value() : QList<Todo>();
}

QList<Todo> todosReplaced(QList<Todo> list, const Todo& changed) {
    for (Todo& todo : list) {
        if (todo->id == changed->id) todo = changed;
    }
    return list;
}

QList<Todo> todosWithDone(QList<Todo> list, const QString& id, bool done) {
    for (Todo& todo : list) {
        if (todo->id == id) todo = todo.copyWith([&](TodoFields& f) { f.done = done; });
    }
    return list;
}

}  // namespace

QList<Todo> todosOpenFirst(QList<Todo> todos) {
    // Stable, so both halves keep their order: open A, done B, open C becomes A, C, B.
    std::stable_partition(todos.begin(), todos.end(), [](const Todo& t) { return !t->done; });
    return todos;
}

const AsyncNotifierProvider<TodoController> todosProvider(ProviderOptions{.autoDispose = false, .name = "todosProvider"});

QCoro::Task<QList<Todo>> TodoController::build() {
    const auto api = ref().watch(todoApiProvider);
    QList<Todo> todos = co_await api->list();
    co_return todosOpenFirst(std::move(todos));
}

QCoro::Task<> TodoController::add(QString name) {
    if (name.trimmed().isEmpty()) co_return;
    auto edit = this->edit();
    const auto api = container().read(todoApiProvider);
    co_await api->create(name);
    // The to-do exists: the list loads again when next needed instead of failing the add.
    std::optional<QList<Todo>> todos =
        co_await readAfterWrite("todo", api->list(), QStringLiteral("reload after add failed"));
    if (todos) {
        edit.setData(todosOpenFirst(std::move(*todos)));
    } else {
        container().invalidate(todosProvider);
    }
}

QCoro::Task<> TodoController::toggle(Todo todo) {
    auto edit = this->edit();
    const QList<Todo> shown = todosShown(edit.state());
    const QString id = todo->id;
    const auto current = std::find_if(shown.begin(), shown.end(), [&](const Todo& t) { return t->id == id; });
    // The flag on screen wins over the caller's copy, which may be older: with the row shown done
    // and the passed copy still open, the flip goes to open. The copy decides only when the row is
    // not listed.
    const bool done = !(current != shown.end() ? (*current)->done : todo->done);
    edit.setData(todosWithDone(shown, id, done));
    const auto api = container().read(todoApiProvider);

    // A catch handler may not contain co_await, so the error is carried out of it and the reload
    // runs below.
    std::exception_ptr failure;
    {
        // A copy rather than a reference into the hash, which a toggle of another id may rehash
        // during the await.
        SerialQueue queue = queues_[id];  // shares the queue of this id
        auto turn = co_await queue.turn();
        try {
            co_await api->setDone(id, done);
        } catch (const CancelledException&) {
            throw;
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // After a success the row stays in its place; it moves behind the open ones only when add or
    // build sorts a loaded list.
    if (!failure) co_return;

    try {
        QList<Todo> loaded = co_await api->list();
        QHash<QString, qsizetype> place;
        // Read after the await, so the order is the one on screen now. Ids not shown get the
        // position past the end: screen B, A and loaded A, N, B give keys 1, 2, 0, hence B, A, N.
        const QList<Todo> onScreen = todosShown(edit.state());
        for (qsizetype i = 0; i < onScreen.size(); ++i) place.insert(onScreen[i]->id, i);
        const qsizetype last = onScreen.size();
        std::stable_sort(loaded.begin(), loaded.end(), [&](const Todo& a, const Todo& b) {
            return place.value(a->id, last) < place.value(b->id, last);
        });
        edit.setData(std::move(loaded));
    } catch (const CancelledException&) {
        throw;
    } catch (...) {
        // Without a fresh list only this flip is undone; other changes made meanwhile stay.
        edit.setData(todosWithDone(todosShown(edit.state()), id, !done));
    }
    std::rethrow_exception(failure);
}

const AsyncNotifierProviderFamily<TodoPeriodController, TodoPeriod> todoPeriodProvider(
    ProviderOptions{.autoDispose = true, .name = "todoPeriodProvider"});

QCoro::Task<QList<Todo>> TodoPeriodController::build() {
    const auto api = ref().watch(todoApiProvider);
    const auto [start, end] = todoRangeAround(period_, ref().watch(clockProvider)->now());
    co_return co_await api->listBetween(start, end);
}

// Takes the time anew, so a reload on a later day can cover another range than build did.
QCoro::Task<QList<Todo>> TodoPeriodController::load() {
    const auto api = container().read(todoApiProvider);
    const auto [start, end] = todoRangeAround(period_, container().read(clockProvider)->now());
    co_return co_await api->listBetween(start, end);
}

QCoro::Task<> TodoPeriodController::optimistic(Todo changed, std::function<QCoro::Task<>()> request) {
    auto edit = this->edit();
    const AsyncValue<QList<Todo>> before = edit.state();
    edit.setData(todosReplaced(todosShown(before), changed));
    try {
        co_await request();
    } catch (const CancelledException&) {
        throw;
    } catch (...) {
        edit.setState(before);  // dropped, and the list reloads, when another change came meanwhile
        throw;
    }
    // Kept apart from the request's try block: once the service has taken the change, a failed
    // reload must neither roll it back nor reach the caller.
    try {
        QList<Todo> todos = co_await load();
        edit.setData(std::move(todos));
    } catch (const CancelledException&) {
        throw;
    } catch (...) {
        // The optimistic list stays.
    }
}

QCoro::Task<> TodoPeriodController::add(QString name) {
    if (name.trimmed().isEmpty()) co_return;
    auto edit = this->edit();
    const auto api = container().read(todoApiProvider);
    co_await api->create(name);
    // Made once the service took it: a failed reload keeps the shown list rather than failing the add.
    std::optional<QList<Todo>> todos = co_await readAfterWrite("todo", load(), QStringLiteral("reload after add failed"));
    if (todos) edit.setData(std::move(*todos));
}

QCoro::Task<> TodoPeriodController::rename(Todo todo, QString name) {
    const QString trimmed = name.trimmed();
    Todo changed = todo.copyWith([&](TodoFields& f) { f.name = trimmed; });
    const auto api = container().read(todoApiProvider);
    // The captures are used after the first await and live in the function object, not in the
    // coroutine's frame; optimistic takes that object by value and so keeps it alive until the
    // request ends.
    std::function<QCoro::Task<>()> request = [api, todo, trimmed]() -> QCoro::Task<> {
        // Passes on the to-do as the service lists it now, or the caller's copy when the id is not
        // listed. A failure of this lookup fails the rename and rolls it back too.
        const QList<Todo> all = co_await api->list();
        const auto it = std::find_if(all.begin(), all.end(), [&](const Todo& t) { return t->id == todo->id; });
        const Todo sent = it != all.end() ? *it : todo;
        co_await api->rename(sent, trimmed);
    };
    co_await optimistic(std::move(changed), std::move(request));
}

QCoro::Task<> TodoPeriodController::toggle(Todo todo) {
    const bool done = !todo->done;
    const QDateTime now = container().read(clockProvider)->now();
    Todo changed = todo.copyWith([&](TodoFields& f) {
        f.done = done;
        if (done) f.updatedAt = now;
    });
    const auto api = container().read(todoApiProvider);
    const QString id = todo->id;
    std::function<QCoro::Task<>()> request = [api, id, done]() -> QCoro::Task<> {
        if (done) {
            co_await api->markDone(id);
        } else {
            co_await api->setDone(id, false);
        }
    };
    co_await optimistic(std::move(changed), std::move(request));
}

QCoro::Task<> TodoPeriodController::remove(Todo todo) {
    auto edit = this->edit();
    const AsyncValue<QList<Todo>> before = edit.state();
    // Removing from this list leaves the one inside the saved state whole, which the rollback
    // needs.
    QList<Todo> rest = todosShown(before);
    rest.removeIf([&](const Todo& t) { return t->id == todo->id; });
    edit.setData(std::move(rest));
    const auto api = container().read(todoApiProvider);
    try {
        co_await api->remove(todo->id);
    } catch (const CancelledException&) {
        throw;
    } catch (...) {
        edit.setState(before);
        throw;
    }
}

}  // namespace tallowen
