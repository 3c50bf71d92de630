// Lifetimes across suspension: controllers held by their running methods, writes that land only while
// current, the two-step teardown of the container, and stale Refs.
#include <gtest/gtest.h>

#include <QString>
#include <coroutine>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/state/state.h"
#include "core/utils/errors.h"
#include "tests/core/state/gate.h"
#include "tests/support/async_wait.h"

namespace tallowen {
namespace {

using test::Gate;
using test::settle;

using Listener = std::function<void(const AsyncValue<QString>*, const AsyncValue<QString>&)>;
const Listener ignore = [](const AsyncValue<QString>*, const AsyncValue<QString>&) {};

// A controller written as the architecture says: the new state at once, the write, the old state back on
// failure, through the method's edit.
class TitleController : public AsyncNotifier<QString> {
public:
    explicit TitleController(int* builds = nullptr) : builds_(builds) {}
    QCoro::Task<QString> build() override {
        if (builds_) ++*builds_;
        co_return builds_ && *builds_ > 1 ? QStringLiteral("reloaded") : QStringLiteral("old");
    }

    QCoro::Task<> rename(QString title, Gate& answer, bool refused) {
        auto edit = this->edit();
        const AsyncValue<QString> before = edit.state();
        edit.setData(std::move(title));
        co_await answer.wait();
        if (refused) {
            edit.setState(before);
            throw RequestException(QStringLiteral("refused"));
        }
    }

    // Waits, then writes what it computes from the state it sees then.
    QCoro::Task<bool> appendLater(QString suffix, Gate& answer) {
        auto edit = this->edit();
        co_await answer.wait();
        const QString now = edit.state().value();
        co_return edit.setData(now + suffix);
    }

    // Waits, then reads the plain state (the controller may be gone by then).
    QCoro::Task<QString> readLater(Gate& answer) {
        const auto edit = this->edit();
        co_await answer.wait();
        co_return state().value();
    }

private:
    int* builds_;
};

TEST(ControllerLifetime, APageThatClosesDuringARefusedWriteLeavesNothingDangling) {
    const AsyncNotifierProvider<TitleController> titleProvider;  // disposed automatically
    Container container;
    auto page = container.listen(titleProvider, ignore);
    settle(container);

    Gate answer;
    QCoro::Task<> write = container.notifier(titleProvider).rename(QStringLiteral("new"), answer, true);
    EXPECT_EQ(container.read(titleProvider).value(), QStringLiteral("new"));
    page.cancel();  // the page closes while the write runs
    settle(container);
    EXPECT_TRUE(container.exists(titleProvider)) << "a running method keeps its controller";

    answer.open();  // the service refuses
    EXPECT_THROW(test::waitFor(std::move(write)), RequestException);
    settle(container);
    EXPECT_FALSE(container.exists(titleProvider)) << "disposed once the method ended";
}

TEST(ControllerLifetime, ARollBackLandsOnlyWhileNothingNewerCameBetween) {
    enum class Between { nothing, reload, otherWrite };
    struct Case {
        const char* name;
        Between between;
        QString shown;   // after the refused write
        int builds;      // builds of the value by then
    };
    const Case cases[] = {
        {"nothing between: put back", Between::nothing, QStringLiteral("old"), 1},
        {"a reload between: the reload stays", Between::reload, QStringLiteral("reloaded"), 2},
        {"another write between: reloaded instead of a mix", Between::otherWrite, QStringLiteral("reloaded"), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int builds = 0;
        const AsyncNotifierProvider<TitleController> titleProvider(
            [&builds] { return std::make_unique<TitleController>(&builds); });
        Container container;
        auto page = container.listen(titleProvider, ignore);
        settle(container);

        Gate answer;
        QCoro::Task<> write = container.notifier(titleProvider).rename(QStringLiteral("new"), answer, true);
        if (c.between == Between::reload) container.invalidate(titleProvider);
        if (c.between == Between::otherWrite) container.notifier(titleProvider).setData(QStringLiteral("other"));
        settle(container);

        answer.open();
        EXPECT_THROW(test::waitFor(std::move(write)), RequestException);
        settle(container);
        EXPECT_EQ(container.read(titleProvider).value(), c.shown);
        EXPECT_EQ(builds, c.builds);
    }
}

TEST(ControllerLifetime, AWriteFromTheStateSeenAfterTheSuspensionLandsUnlessTheBuildChanged) {
    const AsyncNotifierProvider<TitleController> titleProvider;
    Container container;
    auto page = container.listen(titleProvider, ignore);
    settle(container);

    Gate first;
    QCoro::Task<bool> append = container.notifier(titleProvider).appendLater(QStringLiteral("+a"), first);
    container.notifier(titleProvider).setData(QStringLiteral("mid"));  // another write meanwhile
    first.open();
    EXPECT_TRUE(test::waitFor(std::move(append)));
    EXPECT_EQ(container.read(titleProvider).value(), QStringLiteral("mid+a"));

    Gate second;
    append = container.notifier(titleProvider).appendLater(QStringLiteral("+b"), second);
    container.invalidate(titleProvider);  // a newer build
    settle(container);
    second.open();
    EXPECT_FALSE(test::waitFor(std::move(append)));
    EXPECT_EQ(container.read(titleProvider).value(), QStringLiteral("old"));
}

TEST(ControllerLifetime, AMethodThatOutlivesItsContainerEndsCancelled) {
    const AsyncNotifierProvider<TitleController> titleProvider(ProviderOptions{.autoDispose = false});
    auto container = std::make_unique<Container>();
    settle(*container);
    Gate answer;
    QCoro::Task<QString> read = container->notifier(titleProvider).readLater(answer);
    Gate other;
    QCoro::Task<> write = container->notifier(titleProvider).rename(QStringLiteral("new"), other, true);

    container.reset();  // quits while both wait
    answer.open();
    other.open();
    EXPECT_THROW(test::waitFor(std::move(read)), CancelledException);
    EXPECT_THROW(test::waitFor(std::move(write)), CancelledException);
}

// Resumes its waiting coroutine at once, inside the call that wakes it: as an aborted reply does.
struct Wakeup {
    std::coroutine_handle<> waiting;
    void wake() {
        if (auto handle = std::exchange(waiting, {})) handle.resume();
    }
    struct Awaiter {
        Wakeup* wakeup;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) { wakeup->waiting = handle; }
        void await_resume() const noexcept {}
    };
};

QCoro::Task<> touchAfter(Wakeup& wakeup, Container& scope, const StateProvider<int>& counter, std::string& out) {
    Wakeup::Awaiter awaiter{&wakeup};
    co_await awaiter;
    try {
        scope.notifier(counter).set(2);
        out = "wrote";
    } catch (const CancelledException&) {
        out = "cancelled";
    }
    try {
        scope.invalidate(counter);
    } catch (const CancelledException&) {
        out += ", cancelled";
    }
}

TEST(ControllerLifetime, TeardownDisposesEverythingBeforeItFreesAnything) {
    // A dispose callback resumes work at once (as a closing client aborts its requests); that work finds
    // the scope going and every access cancelled, not freed memory.
    Wakeup closed;
    const Provider<int> client([&](Ref ref) {
        ref.onDispose([&] { closed.wake(); });
        return 1;
    }, {.autoDispose = false});
    const StateProvider<int> counter([](Ref) { return 0; }, {.autoDispose = false});
    auto container = std::make_unique<Container>();
    container->read(counter);
    container->read(client);

    std::string outcome;
    QCoro::Task<> resumed = touchAfter(closed, *container, counter, outcome);
    container.reset();
    EXPECT_EQ(outcome, "cancelled, cancelled");
}

TEST(ControllerLifetime, AStaleRefReachesNothing) {
    std::optional<Ref> kept;
    const StateProvider<int> input([](Ref) { return 1; });
    const Provider<int> value([&](Ref ref) {
        kept = ref;
        return ref.watch(input);
    });
    auto container = std::make_unique<Container>();
    auto sub = container->listen(value, [](const int*, const int&) {});
    Ref first = *kept;
    container->invalidate(value);
    EXPECT_THROW(first.read(input), CancelledException);
    EXPECT_THROW(first.invalidate(input), CancelledException);
    EXPECT_THROW(first.container(), CancelledException);

    Ref current = *kept;
    sub.cancel();
    container.reset();  // the Ref outlives its container
    EXPECT_FALSE(current.mounted());
    EXPECT_THROW(current.read(input), CancelledException);
}

}  // namespace
}  // namespace tallowen
