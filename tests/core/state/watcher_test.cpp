// StateWatcher: a screen's rebuild runs once per turn and stops with its owner.
#include <gtest/gtest.h>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "tests/core/state/gate.h"

namespace tallowen {
namespace {

TEST(StateWatcher, RebuildsOncePerTurnAndLetsGoOfValuesNoLongerWatched) {
    StateProvider<bool> showDetail([](Ref) { return true; });
    StateProvider<int> title([](Ref) { return 1; });
    StateProvider<int> detail([](Ref) { return 10; });
    Container container;
    QObject owner;
    int rebuilds = 0;
    std::vector<int> shown;
    StateWatcher* watcher = nullptr;
    watcher = new StateWatcher(container, &owner, [&] {
        ++rebuilds;
        int value = watcher->watch(title);
        if (watcher->watch(showDetail)) value += watcher->watch(detail);
        shown.push_back(value);
    });
    watcher->rebuild();
    EXPECT_EQ(shown.back(), 11);

    container.notifier(title).set(2);
    container.notifier(detail).set(20);
    test::settle(container);
    EXPECT_EQ(rebuilds, 2);
    EXPECT_EQ(shown.back(), 22);

    container.notifier(showDetail).set(false);
    test::settle(container);
    EXPECT_EQ(shown.back(), 2);
    EXPECT_FALSE(container.exists(detail));  // nobody watches it any more: disposed

    const int before = rebuilds;
    delete watcher;  // the owner's watcher goes: no rebuild after
    container.notifier(title).set(3);
    test::settle(container);
    EXPECT_EQ(rebuilds, before);
}

}  // namespace
}  // namespace tallowen
