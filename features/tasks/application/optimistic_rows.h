#pragma once
// The optimistic edit of the row controllers (the task list, the sub-task rows): the new rows are shown at
// once, the write is sent, and a failed write takes back only its own change.
//
// When nothing else changed the rows meanwhile, the state held before the edit is put back exactly. When
// another edit changed them meanwhile (two edits overlapping), putting that state back would also erase
// the later edit, which may well have succeeded: then only this edit is taken back through its `undo`, or,
// when an edit cannot be taken back on its own (a move, a drag), the rows are loaded again. When the rows
// were reloaded while the write ran, nothing is written back: the new state is the service's truth. The
// method holds its controller through an edit (docs/architecture.md, "Lifetimes across suspension"). The
// error always reaches the caller.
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
    // Puts `next`, runs `write`, and on failure takes the edit back as above and rethrows. A cancelled write
    // (the scope is going) puts nothing back.
    QCoro::Task<> optimistic(T next, Write write, Undo undo) {
        auto edit = this->edit();
        const Ref build = this->ref();
        const AsyncValue<T> held = edit.state();
        edit.setData(std::move(next));
        std::exception_ptr failure;
        try {
            co_await write();
        } catch (const CancelledException&) {
            throw;
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) co_return;
        if (build.mounted()) takeBack(edit, build, held, undo);  // else a reload owns the state now
        std::rethrow_exception(failure);
    }

private:
    void takeBack(typename AsyncNotifier<T>::Edit& edit, const Ref& build, const AsyncValue<T>& held,
                  const Undo& undo) {
        // Nothing else wrote since this edit: exactly the state it held. Something else did, and this edit
        // cannot be taken back alone: the write is dropped and the rows reload.
        if (edit.current() || !undo) {
            edit.setState(held);
            return;
        }
        const T* current = edit.state().valueOrNull();
        std::optional<T> back = current ? undo(*current) : std::nullopt;
        if (back) {
            edit.setData(std::move(*back));
        } else {
            build.invalidateSelf();
        }
    }
};

}  // namespace tallowen
