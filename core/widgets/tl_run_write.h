#pragma once
// How a screen starts a write and says when it failed: `runFor` (core/utils/async.h) with the failure shown
// as an error notice through the window's messenger. The controller has already put back what the write
// changed.
//
//   runWrite(this, m_container.notifier(projectUpdatesProvider(id)).togglePin(update));
//   runWrite(this, controller.add(name), [this] { m_field->clear(); });
//   runWrite(this, controller.save(values), [this] { close(); }, [this] { setBusy(false); });
//   runBusyWrite(this, api->saveNotes(id, text), [this](bool busy) { setSaving(busy); }, [this] { saved(); });
#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <utility>

#include "core/utils/async.h"
#include "core/widgets/tl_notice.h"

namespace tallowen {

namespace detail {
void showWriteError(const QPointer<const QWidget>& owner, const AppException& error);
}  // namespace detail

// Runs `work` for `owner`: `done` gets its result while the owner lives; a failure shows as an error notice
// while the owner lives; a cancellation says nothing.
template <typename T, typename Done>
void runWrite(const QWidget* owner, QCoro::Task<T> work, Done&& done) {
    runFor(owner, std::move(work), std::forward<Done>(done),
           [guard = QPointer<const QWidget>(owner)](const AppException& error) { detail::showWriteError(guard, error); });
}

// The same, and after the notice of a failure `afterFailure` puts the owner's own state back (a busy mark,
// a disabled field), while the owner lives.
template <typename T, typename Done, typename AfterFailure>
void runWrite(const QWidget* owner, QCoro::Task<T> work, Done&& done, AfterFailure&& afterFailure) {
    runFor(owner, std::move(work), std::forward<Done>(done),
           [guard = QPointer<const QWidget>(owner),
            after = std::forward<AfterFailure>(afterFailure)](const AppException& error) mutable {
               detail::showWriteError(guard, error);
               if (guard) after();
           });
}

template <typename T>
void runWrite(const QWidget* owner, QCoro::Task<T> work) {
    if constexpr (std::is_void_v<T>) runWrite(owner, std::move(work), [] {});
    else runWrite(owner, std::move(work), [](T) {});
}

// A write that the owner shows as running: `setBusy(true)` at once; once it went through `done` (which
// says so), after a failure the error notice; then `setBusy(false)` either way and, after a failure,
// `afterFailure`; all while the owner lives.
void runBusyWrite(const QWidget* owner, QCoro::Task<> work, std::function<void(bool)> setBusy, std::function<void()> done,
                  std::function<void()> afterFailure = {});

}  // namespace tallowen
