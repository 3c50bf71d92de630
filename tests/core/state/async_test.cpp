// Loaded values: AsyncValue states, previous data kept, superseded builds, awaiting other values.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QCoroTimer>

#include <stdexcept>

#include "core/state/state.h"
#include "tests/core/state/gate.h"
#include "tests/support/async_wait.h"

namespace tallowen {
namespace {

using test::Gate;
using test::settle;

// Checks how asynchronous values move between loading, data and error in a container, with gates
// that hold a build open until the test lets it finish. Opening a gate only allows a build to go
// on, so the tests settle the container before they look at the result. An invalidation starts a
// new build while the previous value stays readable, and a superseded or disposed build must leave
// no trace. The closing tests await values through the container's future, also across its
// destruction.
TEST(AsyncState, LoadingThenDataThenRefreshingKeepsThePreviousValue) {
    Gate* gate = new Gate;
    int version = 0;
    FutureProvider<int> loaded([&](Ref) -> QCoro::Task<int> {
        // Taken before the wait, so a later build cannot change it: the first build yields 10 and
        // the second 20.
        const int mine = ++version;
        // The pointer is captured by reference, so a build waits on whichever gate is current when
        // it reaches this line.
        co_await gate->wait();
        co_return mine * 10;
    });
    Container container;
    std::vector<AsyncValue<int>> seen;
    auto sub = container.listen(loaded, [&](const AsyncValue<int>*, const AsyncValue<int>& next) { seen.push_back(next); });
    EXPECT_TRUE(container.read(loaded).isLoading());
    EXPECT_FALSE(container.read(loaded).hasValue());

    gate->open();
    settle(container);
    ASSERT_TRUE(container.read(loaded).hasData());
    EXPECT_EQ(container.read(loaded).value(), 10);

    // The build that waited on this gate has finished, so it can go. The new gate has to be in
    // place before the invalidation starts the next build.
    delete gate;
    gate = new Gate;
    container.invalidate(loaded);
    settle(container);
    const AsyncValue<int> refreshing = container.read(loaded);
    EXPECT_TRUE(refreshing.isLoading());
    EXPECT_TRUE(refreshing.isRefreshing());
    EXPECT_EQ(refreshing.value(), 10);

    gate->open();
    settle(container);
    EXPECT_EQ(container.read(loaded).value(), 20);
    // Only a lower bound is checked, since the listener may also be told of the loading states in
    // between.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.back().value(), 20);
    delete gate;
}

TEST(AsyncState, ErrorKeepsThePreviousValue) {
    bool fail = false;
    FutureProvider<int> loaded([&](Ref) -> QCoro::Task<int> {
        // Thrown inside a coroutine, the exception is stored in its task and surfaces as the
        // value's error state.
        if (fail) throw std::runtime_error("offline");
        co_return 1;
    });
    Container container;
    auto sub = container.listen(loaded, [](const AsyncValue<int>*, const AsyncValue<int>&) {});
    settle(container);
    EXPECT_EQ(container.read(loaded).value(), 1);
    fail = true;
    container.invalidate(loaded);
    settle(container);
    const AsyncValue<int> state = container.read(loaded);
    // Error and value are held together: the failure is reported while the earlier 1 can still be
    // shown.
    EXPECT_TRUE(state.hasError());
    EXPECT_TRUE(state.hasValue());
    EXPECT_EQ(state.value(), 1);
    EXPECT_THROW(std::rethrow_exception(state.error()), std::runtime_error);
}

TEST(AsyncState, ASupersededBuildNeverWritesIntoTheNewState) {
    // Declared before the container, so both gates outlive the builds it holds.
    Gate first, second;
    int calls = 0;
    FutureProvider<QString> loaded([&](Ref) -> QCoro::Task<QString> {
        // The call number picks the gate, which lets the test finish the two builds in the
        // opposite order to their start.
        if (++calls == 1) {
            co_await first.wait();
            co_return QStringLiteral("old");
        }
        co_await second.wait();
        co_return QStringLiteral("new");
    });
    Container container;
    auto sub = container.listen(loaded, [](const AsyncValue<QString>*, const AsyncValue<QString>&) {});
    // Makes sure the first build has started, so the invalidation supersedes a running build.
    container.read(loaded);
    container.invalidate(loaded);
    settle(container);
    EXPECT_EQ(calls, 2);

    second.open();  // the newer build finishes first
    settle(container);
    EXPECT_EQ(container.read(loaded).value(), QStringLiteral("new"));
    first.open();  // the superseded build finishes late: ignored
    settle(container);
    EXPECT_EQ(container.read(loaded).value(), QStringLiteral("new"));
    EXPECT_FALSE(container.read(loaded).isLoading());
}

TEST(AsyncState, ADisposedValueIgnoresItsLateResult) {
    Gate gate;
    FutureProvider<int> loaded([&](Ref) -> QCoro::Task<int> {
        co_await gate.wait();
        co_return 1;
    });
    Container container;
    {
        // The subscription is the value's only listener and ends with this block, which lets the
        // container dispose of the value.
        auto sub = container.listen(loaded, [](const AsyncValue<int>*, const AsyncValue<int>&) {});
        container.read(loaded);
    }
    settle(container);
    EXPECT_FALSE(container.exists(loaded));
    gate.open();
    settle(container);
    // The late result must not bring the disposed value back.
    EXPECT_FALSE(container.exists(loaded));
}

TEST(AsyncState, WatchFutureChainsValuesAndPropagatesErrors) {
    Gate gate;
    bool fail = false;
    FutureProvider<int> user([&](Ref) -> QCoro::Task<int> {
        co_await gate.wait();
        if (fail) throw std::runtime_error("no session");
        co_return 42;
    });
    FutureProvider<QString> greeting([&](Ref ref) -> QCoro::Task<QString> {
        // Awaits the other value and also depends on it, so invalidating `user` runs this build
        // again. An error in `user` is thrown here and becomes this value's error.
        const int id = co_await ref.watchFuture(user);
        co_return QStringLiteral("user %1").arg(id);
    });
    Container container;
    auto sub = container.listen(greeting, [](const AsyncValue<QString>*, const AsyncValue<QString>&) {});
    EXPECT_TRUE(container.read(greeting).isLoading());
    gate.open();
    settle(container);
    EXPECT_EQ(container.read(greeting).value(), QStringLiteral("user 42"));

    fail = true;
    // Only `user` is invalidated. The gate is already open, so its new build goes straight on to
    // the throw.
    container.invalidate(user);
    settle(container);
    EXPECT_TRUE(container.read(greeting).hasError());
    EXPECT_EQ(container.read(greeting).value(), QStringLiteral("user 42"));  // kept over the failure
}

class CounterController : public AsyncNotifier<int> {
public:
    QCoro::Task<int> build() override { co_return 1; }
    // The gate is taken by reference and used after a suspension, so the caller has to keep it
    // alive until the task ends. A value must already be loaded, as the edit starts from it.
    QCoro::Task<void> increment(Gate& gate, bool fail) {
        // Copies the whole state and not just the number, so a rollback restores its loading or
        // error status too.
        const AsyncValue<int> before = state();
        setData(before.value() + 1);  // optimistic
        co_await gate.wait();
        if (fail) {
            // Has to come before the throw, which ends the coroutine.
            setState(before);  // put back exactly what we had
            throw std::runtime_error("refused");
        }
    }
};

TEST(AsyncState, AsyncNotifierOptimisticEditRollsBackOnFailure) {
    AsyncNotifierProvider<CounterController> counter;
    Container container;
    auto sub = container.listen(counter, [](const AsyncValue<int>*, const AsyncValue<int>&) {});
    settle(container);
    ASSERT_EQ(container.read(counter).value(), 1);

    Gate gate;
    bool threw = false;
    auto task = container.notifier(counter).increment(gate, true).then([] {}, [&](const std::exception&) { threw = true; });
    // The coroutine runs up to its first wait within the call, so the edit shows before the gate
    // opens.
    EXPECT_EQ(container.read(counter).value(), 2);
    gate.open();
    settle(container);
    EXPECT_TRUE(threw);
    EXPECT_EQ(container.read(counter).value(), 1);
}

TEST(AsyncState, FutureOfTheContainerAwaitsData) {
    Gate gate;
    FutureProvider<int> loaded([&](Ref) -> QCoro::Task<int> {
        co_await gate.wait();
        co_return 9;
    });
    Container container;
    std::optional<int> got;
    // The value has no listener here; the pending future alone has to keep it from being disposed.
    auto task = container.future(loaded).then([&](int v) { got = v; });
    settle(container);
    EXPECT_TRUE(container.exists(loaded));  // an awaited value is not disposed
    gate.open();
    settle(container);
    EXPECT_EQ(got, 9);
}

TEST(AsyncState, FutureAwaitedWhileTheContainerGoesEndsCancelled) {
    Gate gate;
    FutureProvider<int> loaded([&](Ref) -> QCoro::Task<int> {
        co_await gate.wait();
        co_return 9;
    });
    bool cancelled = false;
    // Declared outside the block so that the task outlives the container whose value it awaits.
    std::optional<QCoro::Task<void>> task;
    {
        Container container;
        task.emplace(container.future(loaded).then([](int) {}, [&](const std::exception& e) {
            // The cast gives null for another exception type, so the flag is set only by a
            // cancellation.
            cancelled = dynamic_cast<const CancelledException*>(&e) != nullptr;
        }));
        settle(container);
    }
    // The cancellation is delivered with the container already gone, so the event loop is run
    // directly.
    QCoreApplication::processEvents();
    EXPECT_TRUE(cancelled);
    gate.open();
    QCoreApplication::processEvents();
}

TEST(AsyncState, FutureAwaitedAgainAfterAnInvalidation) {
    int builds = 0;
    FutureProvider<int> loaded([&](Ref) -> QCoro::Task<int> {
        // A real suspension, so each build finishes in a later turn of the event loop and not
        // within the call.
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        co_return ++builds;
    }, ProviderOptions{false, "loaded"});
    Container container;
    const std::optional<int> first = test::waitFor(container.future(loaded));
    container.invalidate(loaded);
    // Must wait for the new build and yield 2, although the earlier 1 is still held as the
    // previous value.
    const std::optional<int> second = test::waitFor(container.future(loaded));
    settle(container);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(container.read(loaded).value(), 2);
}

}  // namespace
}  // namespace tallowen
