#pragma once
// The optimistic edit of the row controllers (the task list, the sub-task rows): the new rows are shown at
// once, the write is sent, and a failed write takes back only its own change.
//
// When nothing else changed the rows meanwhile, the state held before the edit is put back exactly. When
// another edit changed them meanwhile (two edits overlapping), putting that state back would also erase
// the later edit, which may well have succeeded: then only this edit is taken back through its `undo`, or,
// when an edit cannot be taken back on its own (a move, a drag), the rows are loaded again. When the rows
// were reloaded or the controller went away while the write ran, nothing is written back: the new state is
// the service's truth. The error always reaches the caller.
#include <QCoroTask>
#include <functional>
#include <optional>

#include "core/state/state.h"

namespace tallowen {

template <class T>
class OptimisticRows : public AsyncNotifier<T> {
public:
    // Rows of the current state with this edit taken back; none when that cannot be done on its own.
    using Undo = std::function<std::optional<T>(const T& current)>;
    using Write = std::function<QCoro::Task<>()>;

protected:
    // Puts `next`, runs `write`, and on failure takes the edit back as above and rethrows.
    QCoro::Task<> optimistic(T next, Write write, Undo undo) {
        const AsyncValue<T> held = this->state();
        const Ref ref = this->ref();
        const quint64 mine = ++changes_;
        this->setData(std::move(next));
        std::exception_ptr failure;
        try {
            co_await write();
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) co_return;
        // A superseded build (a reload, a disposal) owns the state now; `this` may be gone.
        if (ref.mounted()) takeBack(ref, held, mine, undo);
        std::rethrow_exception(failure);
    }

    // Puts a state that this controller computed, as a change of its own (used by synchronous edits).
    void putData(T next) {
        ++changes_;
        this->setData(std::move(next));
    }

private:
    void takeBack(const Ref& ref, const AsyncValue<T>& held, quint64 mine, const Undo& undo) {
        if (changes_ == mine) {
            ++changes_;
            this->setState(held);
            return;
        }
        const T* current = this->state().valueOrNull();
        std::optional<T> back = current && undo ? undo(*current) : std::nullopt;
        if (!back) {
            ref.invalidateSelf();
            return;
        }
        ++changes_;
        this->setData(std::move(*back));
    }

    // Counts the changes this controller put, to tell whether another came after an edit's own.
    quint64 changes_ = 0;
};

}  // namespace tallowen
