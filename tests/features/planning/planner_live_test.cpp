// The planner's live refresh without a socket, on a fake clock: task writes and a return from hiding
// refresh the planner values once, 300 ms after the last trigger; the rooms follow the first 100 projects.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "core/network/network_providers.h"
#include "core/state/app_lifecycle.h"
#include "core/state/clock_provider.h"
#include "core/storage/preferences.h"
#include "core/storage/storage_providers.h"
#include "features/planner/application/planner_live_updates.h"
#include "features/planner/data/planner_api.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

// The fixture listens to the members and to the live value; a refresh makes the members build
// again, and builds counts that. Real time plays no part: a test fires a signal, settles, advances
// the clock and settles again.
class PlannerLiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        Container::Options options = test::scriptedScope(transport);
        options.overrides.push_back(clockProvider.overrideWithValue(&clock));
        options.overrides.push_back(plannerMembersProvider.overrideWith([builds = builds](Ref) -> QCoro::Task<QList<PlannerMember>> {
            ++*builds;
            co_return QList<PlannerMember>();
        }));
        // The list is shared with the test and read at build time, so a test can fill it and then
        // invalidate the provider.
        options.overrides.push_back(plannerProjectsProvider.overrideWith([projects = projects](Ref) -> QCoro::Task<QList<TimelineProject>> {
            co_return *projects;
        }));
        container = std::make_unique<Container>(std::move(options));
        members = container->listen(plannerMembersProvider, [](const auto*, const auto&) {});
        live = container->listen(plannerLiveUpdatesProvider, [](const auto*, const auto&) {});
        // Lets the first builds finish before the counter is zeroed, so tests count refreshes
        // only.
        settle();
        *builds = 0;
    }
    void TearDown() override {
        live.cancel();
        members.cancel();
        container.reset();
    }
    void settle() {
        for (int i = 0; i < 6; ++i) {
            QCoreApplication::processEvents();
            container->flush();
        }
    }

    test::FakeClock clock;
    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::shared_ptr<int> builds = std::make_shared<int>(0);
    std::shared_ptr<QList<TimelineProject>> projects = std::make_shared<QList<TimelineProject>>();
    std::unique_ptr<Container> container;
    Subscription members;
    Subscription live;
};

TEST_F(PlannerLiveTest, TenTaskWritesIn300MsRefreshOnce) {
    for (int i = 0; i < 10; ++i) {
        container->notifier(taskWritesSignalProvider).fire();
        // Settling before the clock moves starts the pause at the time of the write. The last
        // write comes at 270 ms, so its refresh is due at 570; seen only after the advance, it
        // would be due at 600.
        settle();
        clock.advance(30);
    }
    clock.advance(269);  // 299 ms after the last write
    settle();
    EXPECT_EQ(*builds, 0);
    clock.advance(1);
    settle();
    EXPECT_EQ(*builds, 1);
    // A second refresh left over from one of the earlier writes would show within this second.
    clock.advance(1000);
    settle();
    EXPECT_EQ(*builds, 1);
}

TEST_F(PlannerLiveTest, OnlyAReturnFromHidingRefreshes) {
    container->notifier(appResumedProvider).fire();  // focus came back; the window was never hidden
    settle();
    clock.advance(300);
    settle();
    EXPECT_EQ(*builds, 0);

    // Hiding sets a flag that the next return uses up, so this pair gives one refresh and the bare
    // return after it none.
    container->notifier(appHiddenProvider).fire();
    settle();
    container->notifier(appResumedProvider).fire();
    settle();
    clock.advance(300);
    settle();
    EXPECT_EQ(*builds, 1);

    container->notifier(appResumedProvider).fire();  // the flag was cleared
    settle();
    clock.advance(300);
    settle();
    EXPECT_EQ(*builds, 1);
}

TEST_F(PlannerLiveTest, APendingRefreshDiesWithTheValue) {
    container->notifier(taskWritesSignalProvider).fire();
    settle();
    // Only the live value goes; the members keep their listener, so a timer that outlived it would
    // still raise the counter.
    live.cancel();
    settle();
    clock.advance(300);
    settle();
    EXPECT_EQ(*builds, 0);
}

TEST_F(PlannerLiveTest, RoomsFollowTheFirstHundredProjectsInTextOrder) {
    // Ids go in from 150 down to 1, so the order found below can't come from the input. Sorted as
    // text, 10 and 100 come before 2.
    for (int i = 150; i >= 1; --i) {
        TimelineProject p;
        p.id = QString::number(i);
        *projects << p;
    }
    *projects << projects->front();  // a duplicate
    container->invalidate(plannerProjectsProvider);
    Subscription ids = container->listen(plannerProjectIdsProvider, [](const auto*, const auto&) {});
    settle();
    QStringList joined = container->read(plannerProjectIdsProvider).split(u',');
    ASSERT_EQ(joined.size(), 100);
    EXPECT_EQ(joined.first(), QStringLiteral("1"));
    EXPECT_EQ(joined[1], QStringLiteral("10"));
    EXPECT_EQ(joined[2], QStringLiteral("100"));
    // The repeated id is 150, which is 58th in text order and so inside the first hundred: kept
    // twice, it would show here. removeDuplicates changes the list, so it comes last.
    EXPECT_EQ(joined.removeDuplicates(), 0);
}

TEST(PlannerDefaultEstimateTest, TwoHoursUntilSetThenKeptAcrossRestarts) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.ini"));
    const auto scopeOver = [](std::shared_ptr<Preferences> preferences) {
        Container::Options options = test::scriptedScope(std::make_shared<test::FakeTransport>());
        options.overrides.push_back(sharedPreferencesProvider.overrideWithValue(std::move(preferences)));
        return std::make_unique<Container>(std::move(options));
    };
    auto first = scopeOver(Preferences::openFile(path));
    EXPECT_EQ(first->read(plannerDefaultEstimateProvider), 2.0);
    // The write is awaited before the container goes, and the second one opens the file anew, so
    // its 4.0 can only come from disk.
    test::waitFor(first->notifier(plannerDefaultEstimateProvider).set(4));
    EXPECT_EQ(first->read(plannerDefaultEstimateProvider), 4.0);
    first.reset();

    auto second = scopeOver(Preferences::openFile(path));
    EXPECT_EQ(second->read(plannerDefaultEstimateProvider), 4.0);
}

}  // namespace
}  // namespace tallowen
