// Debouncer and ticker on the fake clock.
#include "core/utils/debouncer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/support/fake_clock.h"

namespace tallowen {
namespace {

using test::FakeClock;

TEST(Debouncer, RunsOnlyTheLatestActionOnceAfterTheQuietPeriod) {
    FakeClock clock;
    Debouncer debouncer(clock, 300);
    std::vector<int> runs;
    debouncer.call([&] { runs.push_back(1); });
    clock.advance(200);
    debouncer.call([&] { runs.push_back(2); });  // restarts the quiet period
    // The second call came at 200 and moved the due time from 300 to 500. This stops at 499, past
    // the first due time, so an action that had not been replaced would have run by now.
    clock.advance(299);
    EXPECT_TRUE(runs.empty());
    EXPECT_TRUE(debouncer.isPending());
    clock.advance(1);
    EXPECT_EQ(runs, std::vector<int>{2});
    EXPECT_FALSE(debouncer.isPending());
    clock.advance(10'000);
    EXPECT_EQ(runs.size(), 1u);
}

TEST(Debouncer, CancelAndDestructionDropThePendingAction) {
    FakeClock clock;
    int runs = 0;
    Debouncer debouncer(clock, 600);
    debouncer.call([&] { ++runs; });
    debouncer.cancel();
    EXPECT_FALSE(debouncer.isPending());
    {
        // Destroyed at the end of the block with its action still pending; that action must not
        // run afterwards.
        Debouncer shortLived(clock, 600);
        shortLived.call([&] { ++runs; });
    }
    clock.advance(1000);
    EXPECT_EQ(runs, 0);
    // The timers have to be gone from the clock and not merely run to no effect.
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST(Debouncer, ActionMayCallAgainOrDestroyTheDebouncer) {
    FakeClock clock;
    std::vector<qint64> runsAt;
    Debouncer debouncer(clock, 800);
    debouncer.call([&] {
        runsAt.push_back(clock.elapsedMs());
        // Calls the debouncer from within its own action. The new quiet period starts at 800, so
        // the second run comes at 1600, inside the same advance of 2000.
        debouncer.call([&] { runsAt.push_back(clock.elapsedMs()); });
    });
    clock.advance(2000);
    EXPECT_EQ(runsAt, (std::vector<qint64>{800, 1600}));

    auto owned = std::make_unique<Debouncer>(clock, 300);
    // The action destroys the debouncer that is running it, so nothing of the debouncer may be
    // touched once the action returns.
    owned->call([&] { owned.reset(); });
    clock.advance(300);
    EXPECT_EQ(owned, nullptr);
}

TEST(Ticker, ReportsNowAtOnceThenEverySecondUntilStopped) {
    FakeClock clock;
    const QDateTime start = clock.now();
    Ticker ticker(clock);
    std::vector<QDateTime> ticks;
    ticker.start([&](const QDateTime& now) { ticks.push_back(now); });
    // Checked before the clock moves: the first report comes from within start itself.
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0], start);
    // Two and a half periods: ticks at 1000 and 2000 ms join the one at the start, and the
    // remaining 500 ms bring none.
    clock.advance(2500);
    EXPECT_EQ(ticks, (std::vector<QDateTime>{start, start.addSecs(1), start.addSecs(2)}));
    ticker.stop();
    EXPECT_FALSE(ticker.isRunning());
    clock.advance(5000);
    EXPECT_EQ(ticks.size(), 3u);
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST(Ticker, CallbackMayStopItsTicker) {
    FakeClock clock;
    Ticker ticker(clock, 1000);
    int ticks = 0;
    ticker.start([&](const QDateTime&) {
        // The first tick is the immediate one, so the second comes after 1000 ms and stops the
        // ticker from inside its own callback. Left running, the ten seconds would give eleven
        // ticks.
        if (++ticks == 2) ticker.stop();
    });
    clock.advance(10'000);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(ticker.isRunning());
}

}  // namespace
}  // namespace tallowen
