// The fake clock's promises (order, re-entrancy, cancellation) and the real clock's timers.
#include "core/utils/clock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/fake_clock.h"
#include "tests/support/wait_scale.h"

namespace tallowen {
namespace {

using test::FakeClock;

TEST(FakeClock, FiresDueTimersInTimeOrderWithTiesInCreationOrder) {
    FakeClock clock;
    std::vector<std::string> fired;
    // The handle is kept in a variable on purpose, since destroying a handle cancels its timer.
    // The timers are created out of time order, so firing in creation order would fail the check.
    auto late = clock.singleShot(300, [&] { fired.push_back("late"); });
    auto tieA = clock.singleShot(100, [&] { fired.push_back("tieA"); });
    auto early = clock.singleShot(50, [&] { fired.push_back("early"); });
    auto tieB = clock.singleShot(100, [&] { fired.push_back("tieB"); });
    auto beyond = clock.singleShot(301, [&] { fired.push_back("beyond"); });

    // The end of the window is inclusive: the timer due at 300 fires, the one due at 301 stays
    // active.
    clock.advance(300);
    EXPECT_EQ(fired, (std::vector<std::string>{"early", "tieA", "tieB", "late"}));
    EXPECT_TRUE(beyond.isActive());
    EXPECT_FALSE(late.isActive());
    clock.advance(1);
    EXPECT_EQ(fired.back(), "beyond");
}

TEST(FakeClock, CallbackSeesTheTimeItWasDueAndTimeMovesTogether) {
    FakeClock clock;
    const QDateTime start = clock.now();
    // A value no real reading can have, so a callback that did not run is told apart from one that
    // ran at time 0.
    qint64 seenElapsed = -1;
    QDateTime seenNow;
    auto timer = clock.singleShot(250, [&] {
        seenElapsed = clock.elapsedMs();
        seenNow = clock.now();
    });
    // One large step, yet the callback must see 250 and not 1000: the clock halts at each due time
    // before it goes on to the end.
    clock.advance(1000);
    EXPECT_EQ(seenElapsed, 250);
    EXPECT_EQ(seenNow, start.addMSecs(250));
    EXPECT_EQ(clock.elapsedMs(), 1000);
    EXPECT_EQ(clock.now(), start.addMSecs(1000));
    EXPECT_EQ(clock.now().timeSpec(), Qt::UTC);
}

TEST(FakeClock, TimerScheduledByACallbackInsideTheWindowFiresInTheSameAdvance) {
    FakeClock clock;
    std::vector<qint64> firedAt;
    // Declared outside the callbacks. A handle local to a callback would be destroyed on return
    // and would take the new timer with it.
    TimerHandle second;
    TimerHandle third;
    auto first = clock.singleShot(100, [&] {
        firedAt.push_back(clock.elapsedMs());
        second = clock.singleShot(100, [&] {
            firedAt.push_back(clock.elapsedMs());
            third = clock.singleShot(0, [&] { firedAt.push_back(clock.elapsedMs()); });
        });
    });
    // The first callback runs at 100 and schedules the second for 200, which in turn schedules a
    // zero delay, also due at 200. All three lie within the window ending at 250.
    clock.advance(250);
    EXPECT_EQ(firedAt, (std::vector<qint64>{100, 200, 200}));

    // Scheduled past the window: waits for the next advance.
    TimerHandle later;
    // Fires at 250 + 10 = 260 and schedules its timer for 360. The next advance ends at 300, so
    // that timer is still waiting.
    auto outer = clock.singleShot(10, [&] { later = clock.singleShot(100, [&] { firedAt.push_back(-1); }); });
    clock.advance(50);
    EXPECT_EQ(firedAt.size(), 3u);
    EXPECT_TRUE(later.isActive());
}

TEST(FakeClock, RepeatingTimerFiresOncePerPeriodUntilCancelled) {
    FakeClock clock;
    std::vector<qint64> ticks;
    auto timer = clock.repeating(300, [&] { ticks.push_back(clock.elapsedMs()); });
    clock.advance(1000);
    EXPECT_EQ(ticks, (std::vector<qint64>{300, 600, 900}));
    // Reaches 1199, one millisecond before the fourth period. The partial period left by the
    // previous advance is carried over, not restarted.
    clock.advance(199);
    EXPECT_EQ(ticks.size(), 3u);
    clock.advance(1);
    EXPECT_EQ(ticks.back(), 1200);
    timer.cancel();
    clock.advance(5000);
    EXPECT_EQ(ticks.size(), 4u);
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

// Each callback adds its own weight, so the sum tells which ones ran: 100 means the reassigned
// timer alone, while 1 or 1000 more would point to a cancelled one.
TEST(FakeClock, CancelledTimersNeverFireWhetherByHandleCallOrHandleDestruction) {
    FakeClock clock;
    int fired = 0;
    auto cancelled = clock.singleShot(10, [&] { ++fired; });
    cancelled.cancel();
    {
        auto dropped = clock.singleShot(10, [&] { ++fired; });
    }
    auto reassigned = clock.singleShot(10, [&] { ++fired; });
    // Assigning to a handle cancels the timer it held before, so the first callback must not add
    // its 1.
    reassigned = clock.singleShot(20, [&] { fired += 100; });

    // A timer cancelled by an earlier callback in the same advance does not run either.
    TimerHandle victim = clock.singleShot(40, [&] { fired += 1000; });
    // Due at 30, before the victim at 40 but within the same advance, so the clock may not work
    // from a list of due timers settled at the start.
    auto killer = clock.singleShot(30, [&] { victim.cancel(); });

    clock.advance(100);
    EXPECT_EQ(fired, 100);
}

TEST(FakeClock, CallbacksMayCancelOrDestroyTheirOwnTimer) {
    FakeClock clock;
    int ticks = 0;
    TimerHandle repeating;
    // The handle is declared first and assigned afterwards so that the callback can refer to it.
    // Cancelling from inside means the timer is removed while its own callback is still running.
    repeating = clock.repeating(10, [&] {
        if (++ticks == 3) repeating.cancel();
    });
    auto holder = std::make_unique<TimerHandle>();
    *holder = clock.singleShot(5, [&] { holder.reset(); });
    clock.advance(100);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST(FakeClock, SetNowMovesTheWallClockOnly) {
    FakeClock clock;
    int fired = 0;
    auto timer = clock.singleShot(1000, [&] { ++fired; });
    const QDateTime jump = QDateTime(QDate(2030, 5, 1), QTime(12, 0), Qt::UTC);
    clock.setNow(jump);
    EXPECT_EQ(clock.now(), jump);
    EXPECT_EQ(clock.elapsedMs(), 0);
    EXPECT_EQ(fired, 0);
    // Due times follow the elapsed time, so the jump of the wall clock neither fires nor postpones
    // the timer. The wall clock then goes on from the place it was set to.
    clock.advance(1000);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(clock.now(), jump.addMSecs(1000));
}

TEST(FakeClock, RejectsNestedAdvanceAndTimersThatNeverSettle) {
    FakeClock clock;
    bool threw = false;
    auto nested = clock.singleShot(1, [&] {
        // The error is caught inside the callback, so it does not travel out through the outer
        // advance that is running it.
        try {
            clock.advance(1);
        } catch (const std::logic_error&) {
            threw = true;
        }
    });
    clock.advance(5);
    EXPECT_TRUE(threw);

    TimerHandle again;
    // Schedules itself again with no delay, so there is a further due timer at the same instant
    // after each firing. Without a limit in the clock, advance(0) would loop forever. The function
    // refers to itself by reference and must outlive its timers.
    std::function<void()> respawn = [&] { again = clock.singleShot(0, respawn); };
    again = clock.singleShot(0, respawn);
    EXPECT_THROW(clock.advance(0), std::runtime_error);
    again.cancel();
}

// ---- The real clock ------------------------------------------------------------------------------

// Runs the event loop until `done` or a generous time-out.
bool spinUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    // The limit is scaled by the test support, so the value given by the caller is a base and not
    // a fixed wait.
    QDeadlineTimer deadline(test::scaledMs(timeoutMs));
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    // Asks the condition once more instead of reporting the expired deadline, so success on the
    // very last pass still counts.
    return done();
}

TEST(SystemClock, FiresOneShotsAndRepeatsAndHonoursCancellation) {
    SystemClock clock;
    const qint64 before = clock.elapsedMs();
    int oneShot = 0;
    int cancelledRuns = 0;
    int repeats = 0;
    auto shot = clock.singleShot(5, [&] { ++oneShot; });
    auto cancelled = clock.singleShot(1, [&] { ++cancelledRuns; });
    cancelled.cancel();
    TimerHandle repeating;
    repeating = clock.repeating(2, [&] {
        if (++repeats == 3) repeating.cancel();  // deletes the QTimer inside its own signal
    });

    ASSERT_TRUE(spinUntil([&] { return oneShot == 1 && repeats == 3; }));
    // A one-shot handle turns inactive by firing, without a call to cancel.
    EXPECT_FALSE(shot.isActive());
    EXPECT_FALSE(repeating.isActive());
    EXPECT_EQ(cancelledRuns, 0);
    EXPECT_GE(clock.elapsedMs() - before, 5);
    EXPECT_EQ(clock.now().timeSpec(), Qt::UTC);

    // Nothing fires after cancellation even when the loop runs on.
    bool marker = false;
    // A plain Qt timer, independent of the clock under test, keeps the loop running for 20 ms.
    // That is room for about ten periods of the 2 ms timer, so one still alive would raise repeats
    // above 3.
    QTimer::singleShot(20, [&] { marker = true; });
    ASSERT_TRUE(spinUntil([&] { return marker; }));
    EXPECT_EQ(repeats, 3);
}

}  // namespace
}  // namespace tallowen
