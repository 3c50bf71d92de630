/*
 * Keeps simulated time as two values, a wall clock and a millisecond counter, and runs timers
 * against the counter alone. Each timer is an entry shared by the clock and the handle given to
 * the caller, so cancelling only marks the entry and the clock drops it later. Time passes in
 * advance, which repeatedly picks the earliest due entry, moves both values to its due time and
 * runs its callback.
 */
#include "tests/support/fake_clock.h"

#include <algorithm>
#include <stdexcept>

namespace tallowen::test {

struct FakeClock::Entry {
    quint64 sequence = 0;
    qint64 due = 0;
    qint64 period = 0;  // 0: one-shot
    std::function<void()> callback;
    bool active = true;
};

namespace {

class FakeTimer final : public TimerHandle::Impl {
public:
    explicit FakeTimer(std::shared_ptr<FakeClock::Entry> entry) : m_entry(std::move(entry)) {}

    // Clearing the callback also releases what it captured. The clock's list is not touched, so
    // cancelling is possible from inside a callback.
    void cancel() override {
        m_entry->active = false;
        m_entry->callback = nullptr;
    }
    bool isActive() const override { return m_entry->active; }

private:
    std::shared_ptr<FakeClock::Entry> m_entry;
};

// Callbacks that keep scheduling timers for the same instant would hang the test: fail it instead.
constexpr int kMaxFiresPerInstant = 10'000;

}  // namespace

QDateTime FakeClock::defaultStart() {
    return QDateTime(QDate(2025, 1, 6), QTime(9, 0), Qt::UTC);
}

FakeClock::FakeClock(QDateTime start) : m_now(start.toUTC()) {}

// Handles may outlive the clock: they share the entries, and from here on they report inactive.
FakeClock::~FakeClock() {
    for (const auto& entry : m_entries) {
        entry->active = false;
        entry->callback = nullptr;
    }
}

TimerHandle FakeClock::singleShot(qint64 ms, std::function<void()> callback) {
    return schedule(std::max<qint64>(ms, 0), 0, std::move(callback));
}

TimerHandle FakeClock::repeating(qint64 periodMs, std::function<void()> callback) {
    // A period of at least 1 ms keeps a repeating timer from being due at one instant forever, and
    // 0 would mark it as one-shot.
    const qint64 period = std::max<qint64>(periodMs, 1);
    return schedule(period, period, std::move(callback));
}

TimerHandle FakeClock::schedule(qint64 ms, qint64 periodMs, std::function<void()> callback) {
    auto entry = std::make_shared<Entry>();
    entry->sequence = m_nextSequence++;
    entry->due = m_elapsed + ms;
    entry->period = periodMs;
    entry->callback = std::move(callback);
    m_entries.push_back(entry);
    return TimerHandle(std::make_unique<FakeTimer>(std::move(entry)));
}

void FakeClock::advance(qint64 ms) {
    if (ms < 0) throw std::invalid_argument("FakeClock::advance: negative time");
    if (m_advancing) throw std::logic_error("FakeClock::advance called from a timer callback");
    m_advancing = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_advancing};

    const qint64 target = m_elapsed + ms;
    qint64 instant = -1;
    // Counts the callbacks already run at the current instant; a new due time starts it at 0
    // again.
    for (int firedAtInstant = 0;; ++firedAtInstant) {
        std::erase_if(m_entries, [](const auto& entry) { return !entry->active; });
        // Looked up afresh each time: callbacks add and cancel timers.
        std::shared_ptr<Entry> next;
        for (const auto& entry : m_entries) {
            if (entry->due > target) continue;
            if (!next || entry->due < next->due ||
                (entry->due == next->due && entry->sequence < next->sequence)) {
                next = entry;
            }
        }
        if (!next) break;
        if (next->due != instant) {
            instant = next->due;
            firedAtInstant = 0;
        } else if (firedAtInstant > kMaxFiresPerInstant) {
            throw std::runtime_error("FakeClock::advance: timers keep firing at the same instant");
        }
        moveTo(next->due);
        // A copy: the callback may cancel its own timer, which drops the stored callback.
        auto callback = next->callback;
        // Re-armed or retired before the callback runs, so a one-shot already reads as inactive
        // inside its own callback. With a period of 100, advance(250) from 0 fires at 100 and 200,
        // leaves due at 300 and ends at 250.
        if (next->period > 0) {
            next->due += next->period;
        } else {
            next->active = false;
            next->callback = nullptr;
        }
        callback();
    }
    moveTo(target);
}

void FakeClock::moveTo(qint64 elapsed) {
    // Adds the difference instead of computing from the start time, so a wall clock changed by
    // setNow keeps its offset.
    m_now = m_now.addMSecs(elapsed - m_elapsed);
    m_elapsed = elapsed;
}

void FakeClock::setNow(const QDateTime& now) {
    m_now = now.toUTC();
}

int FakeClock::activeTimerCount() const {
    // Cancelled entries stay in the list until the next advance, so the list's size would count
    // too many.
    return int(
        std::count_if(m_entries.begin(), m_entries.end(), [](const auto& entry) { return entry->active; }));
}

}  // namespace tallowen::test
