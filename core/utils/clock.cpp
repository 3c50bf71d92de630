#include "core/utils/clock.h"

#include <QObject>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <limits>
#include <utility>

#include "core/utils/errors.h"

namespace tallowen {

TimerHandle& TimerHandle::operator=(TimerHandle&& other) noexcept {
    if (this != &other) {
        cancel();
        m_impl = std::move(other.m_impl);
    }
    return *this;
}

void TimerHandle::cancel() noexcept {
    // Detach first: the implementation may run code that assigns to this handle again.
    if (auto impl = std::move(m_impl)) impl->cancel();
}

// ---- Delay -------------------------------------------------------------------------------------

Delay::Delay(Clock& clock, qint64 ms, const QObject* owner)
    : m_clock(&clock), m_ms(ms), m_hasOwner(owner != nullptr), m_owner(owner) {}

Delay::Delay(Delay&& other) noexcept
    : m_clock(other.m_clock), m_ms(other.m_ms), m_hasOwner(other.m_hasOwner), m_owner(other.m_owner) {
    Q_ASSERT(!other.m_waiting);
}

Delay::~Delay() {
    // Only reached while still waiting if the coroutine frame is destroyed without resuming.
    QObject::disconnect(m_ownerGone);
}

bool Delay::await_ready() const noexcept {
    // An owner that is already gone cancels without suspending.
    return m_hasOwner && m_owner.isNull();
}

void Delay::await_suspend(std::coroutine_handle<> waiting) {
    m_waiting = waiting;
    if (m_hasOwner) {
        m_ownerGone = QObject::connect(m_owner.data(), &QObject::destroyed, [this] { finish(true); });
    }
    m_timer = m_clock->singleShot(m_ms, [this] { finish(false); });
}

void Delay::await_resume() const {
    if (m_cancelled || (m_hasOwner && m_owner.isNull())) throw CancelledException();
}

void Delay::finish(bool cancelled) {
    if (!m_waiting) return;
    m_cancelled = cancelled;
    QObject::disconnect(m_ownerGone);
    m_timer.cancel();
    // Resuming may finish the coroutine and destroy this object: nothing may follow.
    std::exchange(m_waiting, {}).resume();
}

// ---- SystemClock -------------------------------------------------------------------------------

namespace {

class QtTimer final : public TimerHandle::Impl {
public:
    QtTimer(qint64 ms, bool repeating, std::function<void()> callback) : m_timer(std::make_unique<QTimer>()) {
        // QTimer counts in int milliseconds; longer waits are clamped (about 24 days).
        const qint64 clamped = std::clamp<qint64>(ms, 0, std::numeric_limits<int>::max());
        m_timer->setSingleShot(!repeating);
        m_timer->setInterval(std::chrono::milliseconds(clamped));
        // Qt keeps the slot object alive while it runs, so the callback may cancel its own timer
        // (which deletes the QTimer) safely.
        QObject::connect(m_timer.get(), &QTimer::timeout, [callback = std::move(callback)] { callback(); });
        m_timer->start();
    }

    void cancel() override { m_timer.reset(); }
    bool isActive() const override { return m_timer && m_timer->isActive(); }

private:
    std::unique_ptr<QTimer> m_timer;
};

}  // namespace

SystemClock::SystemClock() {
    m_elapsed.start();
}

QDateTime SystemClock::now() const {
    return QDateTime::currentDateTimeUtc();
}

qint64 SystemClock::elapsedMs() const {
    return m_elapsed.elapsed();
}

TimerHandle SystemClock::singleShot(qint64 ms, std::function<void()> callback) {
    return TimerHandle(std::make_unique<QtTimer>(ms, false, std::move(callback)));
}

TimerHandle SystemClock::repeating(qint64 periodMs, std::function<void()> callback) {
    return TimerHandle(std::make_unique<QtTimer>(std::max<qint64>(periodMs, 1), true, std::move(callback)));
}

Clock& Clock::system() {
    static SystemClock clock;
    return clock;
}

}  // namespace tallowen
