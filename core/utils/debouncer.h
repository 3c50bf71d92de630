#pragma once
#include <functional>

#include "core/utils/clock.h"

namespace tallowen {

// Runs an action once after a quiet period: every call restarts the period, and only the action of
// the latest call runs. Used for the 300 ms search, 600 ms list-refresh and 800 ms autosave pauses.
// Destroying the debouncer drops a pending action.
class Debouncer {
public:
    Debouncer(Clock& clock, qint64 quietMs);

    // (Re)starts the quiet period; `action` replaces any action still waiting.
    void call(std::function<void()> action);
    // Drops the waiting action, if any.
    void cancel();
    bool isPending() const { return m_timer.isActive(); }
    qint64 quietMs() const { return m_quietMs; }

private:
    void fire();

    Clock& m_clock;
    qint64 m_quietMs;
    std::function<void()> m_action;
    TimerHandle m_timer;
};

// The periodic tick of running timers and the menu-bar clock: on start it reports the current
// time at once, then again every period (one second by default) until stopped or destroyed.
class Ticker {
public:
    using Callback = std::function<void(const QDateTime& now)>;

    explicit Ticker(Clock& clock, qint64 periodMs = 1000);

    // Starts (or restarts) ticking with `onTick`; the first call happens before start returns.
    void start(Callback onTick);
    void stop();
    bool isRunning() const { return m_timer.isActive(); }

private:
    void tick();

    Clock& m_clock;
    qint64 m_periodMs;
    Callback m_onTick;
    TimerHandle m_timer;
};

}  // namespace tallowen
