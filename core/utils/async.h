#pragma once
// Coroutines (QCoro::Task<T>) are the one asynchronous style. Every coroutine has an owner (a
// controller or another QObject) that may be destroyed while the coroutine waits; the helpers here
// make sure the coroutine then unwinds with CancelledException instead of touching a dead owner.
//
//   QCoro::Task<> ProjectController::reload() {
//       OwnerGuard guard(this);
//       const auto page = co_await guard(m_api.page(m_query));   // throws if `this` died meanwhile
//       m_rows = page.rows;                                       // safe: `this` is alive
//       co_await m_clock.delay(600, this);                        // cancelled when `this` dies
//   }
//
// A handler that catches errors of a guarded await must let CancelledException pass first
// (`catch (const CancelledException&) { throw; }`), because its owner may be gone. The same holds for
// every catch-all: a cancellation is not an error to handle, it unwinds.
//
// A page (any QObject) runs a controller call with `runFor`: the callbacks run only while the page lives,
// and a cancellation calls neither:
//
//   runFor(this, container.notifier(titleProvider).rename(title),
//          [this] { close(); },
//          [this](const AppException& error) { showError(error); });
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/utils/errors.h"

namespace tallowen {

namespace detail {

template <typename T>
QCoro::Task<T> guarded(QPointer<const QObject> owner, QCoro::Task<T> task) {
    if constexpr (std::is_void_v<T>) {
        try {
            co_await std::move(task);
        } catch (...) {
            if (owner.isNull()) throw CancelledException();
            throw;
        }
        if (owner.isNull()) throw CancelledException();
    } else {
        std::optional<T> value;
        try {
            value.emplace(co_await std::move(task));
        } catch (...) {
            if (owner.isNull()) throw CancelledException();
            throw;
        }
        if (owner.isNull()) throw CancelledException();
        co_return std::move(*value);
    }
}

QCoro::Task<> runLogged(std::string area, QCoro::Task<> task, QString context);
// The debug line "[area] context: error" (or "[area] error").
void logFailure(const std::string& area, const QString& context, const std::exception_ptr& error);

template <typename T>
QCoro::Task<> discardValue(QCoro::Task<T> task) {
    co_await std::move(task);
}

// Ends `work` for `owner`: `failed` hears of a failure as an AppException (null: logged under "ui").
void finishFor(QPointer<const QObject> owner, std::exception_ptr error,
               const std::function<void(const AppException&)>& failed);

template <typename T>
struct DoneOf {
    using Type = std::function<void(T)>;
};
template <>
struct DoneOf<void> {
    using Type = std::function<void()>;
};
template <typename T>
using DoneFor = typename DoneOf<T>::Type;

template <typename T>
QCoro::Task<> runFor(QPointer<const QObject> owner, QCoro::Task<T> work, DoneFor<T> done,
                     std::function<void(const AppException&)> failed) {
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        try {
            co_await std::move(work);
        } catch (...) {
            error = std::current_exception();
        }
        if (!error && !owner.isNull() && done) done();
    } else {
        std::optional<T> value;
        try {
            value.emplace(co_await std::move(work));
        } catch (...) {
            error = std::current_exception();
        }
        if (!error && !owner.isNull() && done) done(std::move(*value));
    }
    if (error) finishFor(owner, error, failed);
}

}  // namespace detail

// Watches one owner. Wrapping an awaited task, `co_await guard(task)`, gives the task's result while
// the owner lives and throws CancelledException once it is gone, whatever the task ended with.
class OwnerGuard {
public:
    explicit OwnerGuard(const QObject* owner) : m_owner(owner) {}

    bool alive() const { return !m_owner.isNull(); }
    // Throws CancelledException when the owner is gone.
    void check() const {
        if (!alive()) throw CancelledException();
    }

    template <typename T>
    QCoro::Task<T> operator()(QCoro::Task<T> task) const {
        return detail::guarded<T>(m_owner, std::move(task));
    }

private:
    QPointer<const QObject> m_owner;
};

// One-off form of OwnerGuard: `co_await guard(this, task)`.
template <typename T>
QCoro::Task<T> guard(const QObject* owner, QCoro::Task<T> task) {
    return detail::guarded<T>(QPointer<const QObject>(owner), std::move(task));
}

// Starts nobody-waits work ("fire and forget"). A failure becomes the debug line
// "[area] context: error" ("[area] error" without a context); a cancellation is dropped silently.
void launch(std::string_view area, QCoro::Task<> task, const QString& context = {});

template <typename T>
void launch(std::string_view area, QCoro::Task<T> task, const QString& context = {}) {
    launch(area, detail::discardValue<T>(std::move(task)), context);
}

// What follows a write that has landed: reading again what it changed. The write is done whatever the read
// gives, so a failed read is a failed refresh, never a failed write (a second press would repeat the write:
// a second task, comment or file). The failure becomes the debug line "[area] context: error" and the values
// the read would have set keep what they show (a reloaded provider keeps its data beside the error); a
// cancellation passes. `refreshAfterWrite` answers whether the refresh succeeded; `readAfterWrite` gives what
// was read, none after a failure.
QCoro::Task<bool> refreshAfterWrite(std::string area, QCoro::Task<> refresh, QString context);

template <typename T>
QCoro::Task<std::optional<T>> readAfterWrite(std::string area, QCoro::Task<T> read, QString context) {
    std::optional<T> value;
    std::exception_ptr failure;
    try {
        value.emplace(co_await std::move(read));
    } catch (const CancelledException&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) detail::logFailure(area, context, failure);
    co_return value;
}

// `work`, then `then` with its result when it succeeds, whoever started it and whether or not they still
// live: what a write changed is refreshed and its notice shown even when the dialog or page that asked
// closed meanwhile (runFor's callbacks run only while their owner lives). Its result, or its failure,
// passes through unchanged.
QCoro::Task<> followedBy(QCoro::Task<> work, std::function<void()> then);

template <typename T>
QCoro::Task<T> followedBy(QCoro::Task<T> work, std::type_identity_t<std::function<void(const T&)>> then) {
    T value = co_await std::move(work);
    if (then) then(value);
    co_return value;
}

// Runs `work` (a controller call, usually) for `owner` (a page, a dialog, any QObject). When the work ends
// while the owner lives, `done` gets its result (nothing for a Task<void>) or `failed` its error as an
// AppException; after the owner is gone neither runs. A cancellation calls neither. Without `failed`, a
// failure is logged. The work itself goes on when the owner goes; a request that must not outlive the
// owner is built over `client->ownedBy(owner)` (core/network/http_client.h).
template <typename T, typename Done>
void runFor(const QObject* owner, QCoro::Task<T> work, Done&& done,
            std::function<void(const AppException&)> failed = {}) {
    auto running = detail::runFor<T>(QPointer<const QObject>(owner), std::move(work),
                                     detail::DoneFor<T>(std::forward<Done>(done)), std::move(failed));
    Q_UNUSED(running);
}

}  // namespace tallowen
