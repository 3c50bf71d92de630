// The planner's live refresh over the stand-in's socket.io server, with a fake clock for the 300 ms pause:
// a burst of task events refreshes once, the rooms of the planner's projects are joined, and a reconnect
// refreshes while the first connection does not.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonObject>

#include "core/realtime/socket_providers.h"
#include "core/state/clock_provider.h"
#include "features/planner/application/planner_live_updates.h"
#include "features/planner/data/planner_api.h"
#include "tests/support/fake_clock.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

using namespace tallowen;
using namespace tallowen::test;

namespace {

// SetUp waits for the room of this project, so the signed-in user's planner has to join it; with
// an id outside that planner each test would stop there.
const QString kDemoProject = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");

// Two kinds of time meet in this fixture. Socket and HTTP traffic take real time and are awaited
// with waitUntil, while the refresh pause and the reconnection delays pass only when a test
// advances the clock. A refresh shows as a new build of the members, counted in builds.
class PlannerLiveStandinTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin = StandinClient::fromEnvironment();
        if (!standin) GTEST_SKIP() << "no stand-in";
        ASSERT_TRUE(standin->reset());
        Container::Options options = standinScope(*standin);
        options.overrides.push_back(socketUserIdProvider.overrideWithValue(QStringLiteral("user-ada")));
        options.overrides.push_back(clockProvider.overrideWithValue(&clock));
        options.overrides.push_back(realtimeClockProvider.overrideWithValue(&clock));
        options.overrides.push_back(plannerMembersProvider.overrideWith([builds = builds](Ref) -> QCoro::Task<QList<PlannerMember>> {
            ++*builds;
            co_return QList<PlannerMember>();
        }));
        container = std::make_unique<Container>(std::move(options));
        signInAs(*container, QStringLiteral("ada@demo.tallowen.test"));
        ASSERT_FALSE(HasFailure());
        keepSocket = container->listen(socketProvider, [](const auto*, const auto&) {});
        socket = container->read(socketProvider).value();
        ASSERT_TRUE(socket);
        ASSERT_TRUE(waitUntil([&] { return socket->isConnected(); }));
        members = container->listen(plannerMembersProvider, [](const auto*, const auto&) {});
        live = container->listen(plannerLiveUpdatesProvider, [](const auto*, const auto&) {});
        // An event sent to the room before the client is in it would be missed, so the fixture
        // waits for the join. The counter is zeroed after that, which leaves the start-up builds
        // out.
        ASSERT_TRUE(waitUntil([&] {
            settle();
            return inRoom();
        }));
        *builds = 0;
    }
    void TearDown() override {
        // gtest runs TearDown after a skip in SetUp too, so this must also work with subscriptions
        // and a container that were never set.
        live.cancel();
        members.cancel();
        keepSocket.cancel();
        container.reset();
    }
    void settle() {
        // Handling an event can leave work for the container and a flush can queue new events, so
        // the two take turns.
        for (int i = 0; i < 8; ++i) {
            QCoreApplication::processEvents();
            if (container) container->flush();
        }
    }
    bool inRoom() {
        const QJsonArray sockets = realtimeSockets(*standin);
        return !sockets.isEmpty() &&
               sockets[0].toObject()[QStringLiteral("rooms")].toArray().contains(QStringLiteral("project:") + kDemoProject);
    }
    // Sends `event` to the demo project's room and waits until the client has it.
    void announce(const char* event) {
        // The handler owns a share of the counter: a failed ASSERT returns before off, and a late
        // event must still find the counter alive.
        auto seen = std::make_shared<int>(0);
        const auto id = socket->on(QString::fromLatin1(event), [seen](const OrderedJson&) { ++*seen; });
        ASSERT_TRUE(realtimeControl(*standin, QStringLiteral("/__standin/realtime/emit"),
                                    R"({"event": ")" + QByteArray(event) + R"(", "payload": {}, "room": ")" +
                                        kDemoProject.toUtf8() + "\"}"));
        ASSERT_TRUE(waitUntil([&] { return *seen == 1; }));
        socket->off(id);
    }

    std::optional<StandinClient> standin;
    FakeClock clock;
    std::shared_ptr<int> builds = std::make_shared<int>(0);
    std::unique_ptr<Container> container;
    Subscription keepSocket;
    Subscription members;
    Subscription live;
    SocketPtr socket;
};

}  // namespace

TEST_F(PlannerLiveStandinTest, TenTaskEventsIn300MsRefreshThePlannerOnce) {
    const char* events[] = {"8", "13", "14", "15", "58", "7", "6", "9", "25", "22"};
    for (const char* event : events) {
        announce(event);
        clock.advance(30);
    }
    // The events fall at 0 to 270 ms and the loop ends at 300. With 269 more the clock shows 569,
    // which is 299 ms after the last event.
    clock.advance(269);
    settle();
    EXPECT_EQ(*builds, 0);
    clock.advance(1);
    settle();
    EXPECT_TRUE(waitUntil([&] {
        settle();
        return *builds == 1;
    }));
    clock.advance(1000);
    settle();
    EXPECT_EQ(*builds, 1);
}

TEST_F(PlannerLiveStandinTest, AReconnectRefreshes) {
    ASSERT_TRUE(realtimeControl(*standin, QStringLiteral("/__standin/sockets/disconnect"), "{}"));
    ASSERT_TRUE(waitUntil([&] { return !socket->isConnected(); }));
    // Each round moves the fake clock by 2 s to use up the retry delay, then gives the real
    // connection up to 250 ms. After 40 rounds, or 80 s of fake time, the ASSERT below reports the
    // failure.
    for (int i = 0; i < 40 && !socket->isConnected(); ++i) {
        clock.advance(2000);  // the reconnection delays run on the fake clock
        waitUntil([&] { return socket->isConnected(); }, 250);
    }
    ASSERT_TRUE(socket->isConnected());
    clock.advance(300);
    EXPECT_TRUE(waitUntil([&] {
        settle();
        return *builds == 1;
    }));
}
