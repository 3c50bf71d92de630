#pragma once
#include <QDateTime>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QPointer>
#include <coroutine>
#include <functional>
#include <memory>

class QObject;

namespace tallowen {

class Clock;

// Owns one scheduled timer. Destroying the handle (or assigning over it) cancels the timer, so a
// timer never outlives the object that holds its handle. Move-only.
class [[nodiscard]] TimerHandle {
public:
    // What a clock implementation provides behind a handle.
    class Impl {
    public:
        virtual ~Impl() = default;
        virtual void cancel() = 0;
        virtual bool isActive() const = 0;
    };

    TimerHandle() noexcept = default;
    explicit TimerHandle(std::unique_ptr<Impl> impl) noexcept : m_impl(std::move(impl)) {}
    TimerHandle(TimerHandle&& other) noexcept = default;
    TimerHandle& operator=(TimerHandle&& other) noexcept;
    TimerHandle(const TimerHandle&) = delete;
    TimerHandle& operator=(const TimerHandle&) = delete;
    ~TimerHandle() { cancel(); }

    // Stops the timer; its callback will not run again. Safe to call from inside that callback.
    void cancel() noexcept;
    // True while the timer can still fire (a one-shot that fired is no longer active).
    bool isActive() const { return m_impl && m_impl->isActive(); }

private:
    std::unique_ptr<Impl> m_impl;
};

// Awaitable pause of a coroutine: `co_await clock.delay(300, this);`.
// Resumes normally when the time has passed. When an owner is given and it is destroyed first,
// the coroutine resumes at once (from the owner's destruction) with CancelledException, and the
// timer is dropped; a coroutine never continues normally after its owner is gone. An owner that
// is already gone when the delay is awaited cancels without suspending.
class [[nodiscard]] Delay {
public:
    Delay(Clock& clock, qint64 ms, const QObject* owner);
    // Movable only until awaited (the coroutine machinery may move it into place).
    Delay(Delay&& other) noexcept;
    Delay(const Delay&) = delete;
    Delay& operator=(const Delay&) = delete;
    Delay& operator=(Delay&&) = delete;
    ~Delay();

    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> waiting);
    void await_resume() const;

private:
    void finish(bool cancelled);

    Clock* m_clock;
    qint64 m_ms;
    bool m_hasOwner;
    QPointer<const QObject> m_owner;
    TimerHandle m_timer;
    QMetaObject::Connection m_ownerGone;
    std::coroutine_handle<> m_waiting;
    bool m_cancelled = false;
};

// The one source of time. Code takes a Clock& (or reads it from the state container) instead of
// asking the system, so tests drive time with a fake and never sleep.
// Timers fire on the thread that owns the clock's event loop (the interface thread); callbacks
// must not throw.
class Clock {
public:
    virtual ~Clock() = default;

    // The current instant, in UTC.
    virtual QDateTime now() const = 0;
    // A monotonic millisecond counter: unaffected by changes of the wall clock; only differences
    // between two readings mean anything.
    virtual qint64 elapsedMs() const = 0;

    // Runs the callback once, `ms` from now (negative counts as 0).
    virtual TimerHandle singleShot(qint64 ms, std::function<void()> callback) = 0;
    // Runs the callback every `periodMs` (at least 1 ms) until cancelled.
    virtual TimerHandle repeating(qint64 periodMs, std::function<void()> callback) = 0;

    // See Delay. `owner` may be null for a delay that only ends with time.
    Delay delay(qint64 ms, const QObject* owner = nullptr) { return Delay(*this, ms, owner); }

    // The process's real clock, for the composition root only; tests build their own clocks.
    static Clock& system();
};

// The real clock: QDateTime::currentDateTimeUtc, QElapsedTimer and one QTimer per timer.
class SystemClock final : public Clock {
public:
    SystemClock();

    QDateTime now() const override;
    qint64 elapsedMs() const override;
    TimerHandle singleShot(qint64 ms, std::function<void()> callback) override;
    TimerHandle repeating(qint64 periodMs, std::function<void()> callback) override;

private:
    QElapsedTimer m_elapsed;
};

}  // namespace tallowen
