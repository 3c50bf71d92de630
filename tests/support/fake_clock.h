#pragma once
#include <QDateTime>
#include <functional>
#include <memory>
#include <vector>

#include "core/utils/clock.h"

namespace tallowen::test {

// A clock that moves only when the test says so. advance(ms) runs every timer that falls due in
// the window, in time order (equal times in the order the timers were created; a repeating timer
// keeps its place). A timer that a callback schedules inside the window runs in the same advance;
// a repeating timer runs once per period; a cancelled timer never runs.
class FakeClock final : public Clock {
public:
    // Monday 6 January 2025, 09:00 UTC.
    static QDateTime defaultStart();

    explicit FakeClock(QDateTime start = defaultStart());
    ~FakeClock() override;

    QDateTime now() const override { return m_now; }
    qint64 elapsedMs() const override { return m_elapsed; }
    TimerHandle singleShot(qint64 ms, std::function<void()> callback) override;
    TimerHandle repeating(qint64 periodMs, std::function<void()> callback) override;

    // Moves both the wall clock and the monotonic counter forward, firing due timers on the way.
    // Must not be called from a timer callback.
    void advance(qint64 ms);
    // Sets the wall clock only (a change of the system time); timers and elapsedMs do not move.
    void setNow(const QDateTime& now);
    // Timers that can still fire.
    int activeTimerCount() const;

    struct Entry;

private:
    TimerHandle schedule(qint64 ms, qint64 periodMs, std::function<void()> callback);
    void moveTo(qint64 elapsed);

    QDateTime m_now;
    qint64 m_elapsed = 0;
    quint64 m_nextSequence = 0;
    bool m_advancing = false;
    std::vector<std::shared_ptr<Entry>> m_entries;
};

}  // namespace tallowen::test
