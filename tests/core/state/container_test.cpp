// Plain values: lazy builds, dependency cascades, merged notifications, disposal, overrides, errors.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/state/state.h"
#include "tests/core/state/gate.h"

namespace tallowen {
namespace {

using test::settle;

// Drives a Container through small providers and checks what builds, listeners and dispose
// callbacks do. Changes come from a notifier's set or from invalidate; flush then carries out the
// rebuilds, notifications and disposals that are due, so many expectations stand right after it. A
// read brings a stale value up to date by itself. Several tests hold a subscription they never
// look at again: without it, an automatically disposed provider would go at a flush and take its
// state with it.
struct Counters {
    int a = 0, b = 0, c = 0;
};

// With the source at 1 the chain gives 2 and then 3; with the source at 4 it gives 8 and then 9.
// The values set in between, 2 and 3, reach no build, which is why the listener gets the single
// pair (3, 9).
TEST(StateContainer, BuildsLazilyAndCascadesInvalidationThroughDependantsOnce) {
    Counters builds;
    StateProvider<int> source([](Ref) { return 1; });
    Provider<int> doubled([&](Ref ref) { ++builds.b; return ref.watch(source) * 2; });
    Provider<int> plusOne([&](Ref ref) { ++builds.c; return ref.watch(doubled) + 1; });

    Container container;
    EXPECT_FALSE(container.exists(doubled));
    std::vector<std::pair<int, int>> seen;
    // The previous value comes as a pointer because there may be none; -1 would record that case.
    // The first build is not reported here, or seen would hold a second entry.
    auto sub = container.listen(plusOne, [&](const int* prev, const int& next) { seen.emplace_back(prev ? *prev : -1, next); });
    EXPECT_EQ(container.read(plusOne), 3);
    EXPECT_EQ(builds.b, 1);
    EXPECT_EQ(builds.c, 1);

    // Three changes in one turn: each dependant rebuilds once, the listener hears once.
    container.notifier(source).set(2);
    container.notifier(source).set(3);
    container.notifier(source).set(4);
    container.flush();
    EXPECT_EQ(builds.b, 2);
    EXPECT_EQ(builds.c, 2);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::make_pair(3, 9));
}

// Going from 2 to 4 forces isEven to be built again, but it yields true as before. Its dependant
// is therefore left alone: two parity builds, one label build.
TEST(StateContainer, UnchangedValueStopsTheCascade) {
    int parityBuilds = 0, labelBuilds = 0;
    StateProvider<int> number([](Ref) { return 2; });
    Provider<bool> isEven([&](Ref ref) { ++parityBuilds; return ref.watch(number) % 2 == 0; });
    Provider<QString> label([&](Ref ref) { ++labelBuilds; return ref.watch(isEven) ? QStringLiteral("even") : QStringLiteral("odd"); });
    Container container;
    auto sub = container.listen(label, [](const QString*, const QString&) {});
    container.read(label);
    container.notifier(number).set(4);  // still even
    container.flush();
    EXPECT_EQ(parityBuilds, 2);
    EXPECT_EQ(labelBuilds, 1);
}

// After set(5) no flush runs, so the read itself has to rebuild b to 15 and then c to 115.
// Returning the cached 111 would be the failure this test catches.
TEST(StateContainer, ReadOfAStaleChainIsFreshWithoutAFlush) {
    StateProvider<int> a([](Ref) { return 1; });
    Provider<int> b([&](Ref ref) { return ref.watch(a) + 10; });
    Provider<int> c([&](Ref ref) { return ref.watch(b) + 100; });
    Container container;
    auto sub = container.listen(c, [](const int*, const int&) {});
    EXPECT_EQ(container.read(c), 111);
    container.notifier(a).set(5);
    EXPECT_EQ(container.read(c), 115);  // pulled through the chain at once
}

TEST(StateContainer, AutoDisposeKeepAliveAndOnDispose) {
    int disposed = 0;
    Provider<int> value([&](Ref ref) { ref.onDispose([&] { ++disposed; }); return 7; });
    // Shares the counter with value, but is first built after the check for one disposal, so that
    // count covers value alone. The counter is declared before the container because this callback
    // can still run when the container is destroyed.
    Provider<int> kept([&](Ref ref) { ref.onDispose([&] { ++disposed; }); return 8; }, ProviderOptions{.autoDispose = false});
    Container container;

    {
        auto sub = container.listen(value, [](const int*, const int&) {});
        container.flush();
        EXPECT_TRUE(container.exists(value));
    }
    container.flush();
    EXPECT_FALSE(container.exists(value));
    EXPECT_EQ(disposed, 1);

    container.read(kept);
    container.flush();
    EXPECT_TRUE(container.exists(kept));

    // A keep-alive link holds an automatically disposed value until it is closed.
    std::optional<KeepAliveLink> link;
    // The build hands its link out through the captured optional, so the test can close it later.
    // Nothing listens to this provider; a bare read would let the next flush dispose it.
    Provider<int> linked([&](Ref ref) { link.emplace(ref.keepAlive()); return 1; });
    container.read(linked);
    container.flush();
    EXPECT_TRUE(container.exists(linked));
    link->close();
    container.flush();
    EXPECT_FALSE(container.exists(linked));
}

// Nothing subscribes to base directly; it is held by derived's watch. Dropping the one
// subscription must release the whole chain in a single flush, down to a container of size 0.
TEST(StateContainer, DependencyIsDisposedWhenItsLastDependantGoes) {
    Provider<int> base([](Ref) { return 1; });
    Provider<int> derived([&](Ref ref) { return ref.watch(base) + 1; });
    Container container;
    {
        auto sub = container.listen(derived, [](const int*, const int&) {});
        container.read(derived);
        container.flush();
        EXPECT_TRUE(container.exists(base));
    }
    container.flush();
    EXPECT_FALSE(container.exists(derived));
    EXPECT_FALSE(container.exists(base));
    EXPECT_EQ(container.size(), 0u);
}

// The endpoint has no override of its own. It changes because its watch of baseUrl is resolved in
// the container that builds it, so the same provider objects give different values in the two
// containers.
TEST(StateContainer, OverridesReplaceTheRecipeInOneContainerOnly) {
    Provider<QString> baseUrl([](Ref) { return QStringLiteral("https://service"); });
    Provider<QString> endpoint([&](Ref ref) { return ref.watch(baseUrl) + QStringLiteral("/api/v1/"); });
    StateProvider<bool> offline([](Ref) { return false; });

    Container plain;
    Container overridden({.overrides = {baseUrl.overrideWithValue(QStringLiteral("http://127.0.0.1:1")),
                                        offline.overrideWithValue(true)}});
    EXPECT_EQ(plain.read(endpoint), QStringLiteral("https://service/api/v1/"));
    EXPECT_EQ(overridden.read(endpoint), QStringLiteral("http://127.0.0.1:1/api/v1/"));
    EXPECT_FALSE(plain.read(offline));
    EXPECT_TRUE(overridden.read(offline));
}

TEST(StateContainer, ErrorInABuildIsRethrownToReadersAndRecoversAfterInvalidation) {
    bool fail = true;
    Provider<int> flaky([&](Ref) -> int {
        if (fail) throw std::runtime_error("boom");
        return 3;
    });
    // Has no error handling: the exception from the watch leaves this build too, so readers of the
    // dependant get the same type of error.
    Provider<int> dependant([&](Ref ref) { return ref.watch(flaky) * 2; });
    Container container;
    auto sub = container.listen(dependant, [](const int*, const int&) {}, false);
    EXPECT_THROW(container.read(flaky), std::runtime_error);
    EXPECT_THROW(container.read(dependant), std::runtime_error);

    // The container cannot see this plain variable change, so the invalidation is needed to run
    // the recipe again. The dependant is not invalidated by name; it recovers through its watch
    // and gives 3 * 2 = 6.
    fail = false;
    container.invalidate(flaky);
    container.flush();
    EXPECT_EQ(container.read(dependant), 6);
}

// Relies on listeners being called in the order they were added: the first must run before the
// second to cancel it in the same round. The second subscription is declared empty beforehand so
// the first lambda can capture it.
TEST(StateContainer, ListenerNeverRunsAfterItsSubscriptionIsDropped) {
    StateProvider<int> value([](Ref) { return 0; });
    Container container;
    int firstCalls = 0, secondCalls = 0;
    Subscription second;
    auto first = container.listen(value, [&](const int*, const int&) {
        ++firstCalls;
        second.cancel();  // drops the other listener in the middle of the round
    });
    second = container.listen(value, [&](const int*, const int&) { ++secondCalls; });
    container.notifier(value).set(1);
    container.flush();
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
}

// The listener hears 1, 2 and 3, setting the next value itself until the bound of 3 ends the
// chain. Each call invalidates other before reading it, so there are three builds on top of the
// initial one; the check is for at least four, leaving room for further rebuilds.
TEST(StateContainer, ReentrantInvalidationDuringANotificationIsHandledOnTheNextPass) {
    int builds = 0;
    StateProvider<int> trigger([](Ref) { return 0; });
    Provider<int> other([&](Ref) { return ++builds; });
    Container container;
    auto otherSub = container.listen(other, [](const int*, const int&) {});
    container.read(other);
    std::vector<int> seenOther;
    auto sub = container.listen(trigger, [&](const int*, const int& next) {
        container.invalidate(other);
        if (next < 3) container.notifier(trigger).set(next + 1);  // re-entrant change of the value itself
        seenOther.push_back(container.read(other));
    });
    container.notifier(trigger).set(1);
    settle(container);
    EXPECT_EQ(container.read(trigger), 3);
    EXPECT_EQ(seenOther.size(), 3u);
    EXPECT_GE(builds, 4);
}

// There is no flush before the last expectation, so the call must happen inside listen. No change
// has taken place yet, hence the null previous value.
TEST(StateContainer, FireImmediatelyDeliversTheCurrentValue) {
    StateProvider<int> value([](Ref) { return 5; });
    Container container;
    std::vector<int> seen;
    auto sub = container.listen(value, [&](const int* prev, const int& next) {
        EXPECT_EQ(prev, nullptr);
        seen.push_back(next);
    }, true);
    EXPECT_EQ(seen, std::vector<int>{5});
}

TEST(StateContainer, StaleRefThrowsCancelledAndReportsUnmounted) {
    std::optional<Ref> kept;
    StateProvider<int> input([](Ref) { return 1; });
    Provider<int> value([&](Ref ref) { kept = ref; return ref.watch(input); });
    Container container;
    auto sub = container.listen(value, [](const int*, const int&) {});
    container.read(value);
    // Copies the Ref of this build, since another build would overwrite kept. The invalidation
    // alone must unmount it, before any flush or rebuild.
    Ref first = *kept;
    EXPECT_TRUE(first.mounted());
    container.invalidate(value);
    EXPECT_FALSE(first.mounted());
    EXPECT_THROW(first.watch(input), CancelledException);
}

class RecordingObserver : public ContainerObserver {
public:
    std::vector<std::string> events;
    void didAddProvider(const ProviderBase& p, bool isAsync) override {
        events.push_back(std::string("add ") + p.name() + (isAsync ? " async" : " plain"));
    }
    void didDisposeProvider(const ProviderBase& p, bool) override { events.push_back(std::string("dispose ") + p.name()); }
};

TEST(StateContainer, ObserverSeesAdditionWithKindAndDisposal) {
    RecordingObserver observer;
    Provider<int> service([](Ref) { return 1; }, {.name = "service"});
    FutureProvider<int> loaded([](Ref) -> QCoro::Task<int> { co_return 2; }, {.name = "loaded"});
    {
        // The container gets a bare pointer to the observer, which is declared outside the block
        // so that it outlives the container. The events are compared inside the block, so both
        // disposals must come from the flush and not from the container's destruction.
        Container container({.observers = {&observer}});
        container.read(service);
        container.read(loaded);
        container.flush();
        EXPECT_EQ(observer.events, (std::vector<std::string>{"add service plain", "add loaded async",
                                                             "dispose service", "dispose loaded"}));
    }
}

// Automatic disposal is off for both, so the callbacks can run only when the container goes. The
// order is not simply the reverse of registration: top registers its callback before its watch
// builds base, and still goes first.
TEST(StateContainer, DestructionDisposesDependantsBeforeTheirDependencies) {
    std::vector<std::string> order;
    Provider<int> base([&](Ref ref) { ref.onDispose([&] { order.push_back("base"); }); return 1; }, {.autoDispose = false});
    Provider<int> top([&](Ref ref) {
        ref.onDispose([&] { order.push_back("top"); });
        return ref.watch(base);
    }, {.autoDispose = false});
    {
        Container container;
        container.read(top);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"top", "base"}));
}

}  // namespace
}  // namespace tallowen
