// The team switch's reset: loaded values are invalidated, kept values and plain values are not.
#include "core/state/team_data_reset.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "core/state/state.h"

namespace tallowen {
namespace {

void settle(Container& container) {
    for (int i = 0; i < 8; ++i) {
        QCoreApplication::processEvents();
        container.flush();
    }
}

TEST(TeamDataReset, InvalidatesLoadedValuesButNotKeptOrPlainOnes) {
    int userBuilds = 0, projectBuilds = 0, clientBuilds = 0, memberBuilds = 0;
    const FutureProvider<int> user([&](Ref) -> QCoro::Task<int> { co_return ++userBuilds; },
                                   ProviderOptions{false, "user"});
    const FutureProvider<int> projects([&](Ref) -> QCoro::Task<int> { co_return ++projectBuilds; });
    // A service: plain at first, even though it reads a loaded value.
    const Provider<int> client([&](Ref ref) {
        ++clientBuilds;
        const AsyncValue<int> loaded = ref.watch(projects);
        return loaded.hasValue() ? loaded.value() : 0;
    });
    const FutureProviderFamily<int, int> member([&](Ref, int id) -> QCoro::Task<int> {
        ++memberBuilds;
        co_return id;
    });

    TeamDataReset reset;
    reset.keep({&user});
    Container::Options options;
    options.observers = {&reset};
    Container container(std::move(options));

    auto watchUser = container.listen(user, [](const AsyncValue<int>*, const AsyncValue<int>&) {});
    auto watchClient = container.listen(client, [](const int*, const int&) {});
    auto first = member(1);
    auto second = member(2);
    auto watchFirst = container.listen(first, [](const AsyncValue<int>*, const AsyncValue<int>&) {});
    auto watchSecond = container.listen(second, [](const AsyncValue<int>*, const AsyncValue<int>&) {});
    settle(container);
    EXPECT_TRUE(reset.isKept(user));
    EXPECT_FALSE(reset.isTracked(user));
    EXPECT_FALSE(reset.isTracked(client));
    EXPECT_TRUE(reset.isTracked(projects));
    EXPECT_TRUE(reset.isTracked(*first));
    EXPECT_EQ(reset.trackedCount(), 3u);

    // One member goes away before the switch: it leaves the set and is not touched.
    watchSecond.cancel();
    settle(container);
    EXPECT_FALSE(container.exists(*second));
    EXPECT_EQ(reset.trackedCount(), 2u);

    reset.invalidateAll(container);
    settle(container);
    EXPECT_EQ(userBuilds, 1);
    EXPECT_EQ(container.read(user).value(), 1);
    EXPECT_EQ(projectBuilds, 2);
    EXPECT_EQ(memberBuilds, 3);  // 1 and 2 once, 1 again
    EXPECT_EQ(container.read(first).value(), 1);
    EXPECT_GE(clientBuilds, 1);

    // Created again later, a value is tracked again.
    auto again = container.listen(second, [](const AsyncValue<int>*, const AsyncValue<int>&) {});
    EXPECT_TRUE(reset.isTracked(*second));
}

}  // namespace
}  // namespace tallowen
