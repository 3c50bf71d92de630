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
// (`catch (const CancelledException&) { throw; }`), because its owner may be gone.
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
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

template <typename T>
QCoro::Task<> discardValue(QCoro::Task<T> task) {
    co_await std::move(task);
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

}  // namespace tallowen
