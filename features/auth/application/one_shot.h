#pragma once
// A result that arrives once, from whichever source is first (an answer, a cancel, a time-out), and one
// coroutine that awaits it. The waiting coroutine resumes on a later turn of the event loop, never inside
// the call that completed it.
#include <QCoreApplication>
#include <QMetaObject>
#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

namespace tallowen {

template <class T>
class OneShot : public std::enable_shared_from_this<OneShot<T>> {
public:
    static std::shared_ptr<OneShot> create() { return std::shared_ptr<OneShot>(new OneShot); }

    // Takes the first value only; false when a value was there already.
    bool complete(T value) {
        if (value_) return false;
        value_.emplace(std::move(value));
        if (waiter_) {
            std::weak_ptr<OneShot> weak = this->weak_from_this();
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [weak] {
                    auto self = weak.lock();
                    if (!self) return;
                    if (auto handle = std::exchange(self->waiter_, {})) handle.resume();
                },
                Qt::QueuedConnection);
        }
        return true;
    }
    bool done() const { return value_.has_value(); }

    struct Awaiter {
        std::shared_ptr<OneShot> shot;
        bool await_ready() const noexcept { return shot->value_.has_value(); }
        void await_suspend(std::coroutine_handle<> handle) { shot->waiter_ = handle; }
        T await_resume() { return *shot->value_; }
        // A frame destroyed while waiting is never resumed.
        ~Awaiter() {
            if (shot) shot->waiter_ = {};
        }
    };
    Awaiter wait() { return Awaiter{this->shared_from_this()}; }

private:
    OneShot() = default;
    std::optional<T> value_;
    std::coroutine_handle<> waiter_;
};

}  // namespace tallowen
