// A project's room and the live refresh over the stand-in's socket.io server, with a fake clock for the
// 600 ms pause.
#include <gtest/gtest.h>

#include "core/realtime/socket_providers.h"
#include "features/tasks/application/project_updates.h"
#include "tests/support/fake_clock.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

using namespace tallowen;
using namespace tallowen::test;

namespace {

const QString kRoomProject = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");  // the demo project

// What the followers saw: builds and change actions.
struct Seen {
    // The providers below are file-level constants whose lambdas cannot capture a fixture, so they
    // count in globals that SetUp clears before each test.
    int builds = 0;
    int changes = 0;
};
Seen seenA, seenB, seenTask;

// Two values that follow the demo project, and one that follows the comments of one task.
const FutureProvider<int> followerA([](Ref ref) -> QCoro::Task<int> {
    // The listener is registered inside the build, so the rebuild that invalidateSelf() causes
    // registers it anew. One change therefore takes `builds` from 1 to 2.
    listenForProjectUpdates(ref, kRoomProject, [ref] {
        ++seenA.changes;
        ref.invalidateSelf();
    });
    co_return ++seenA.builds;
});
const FutureProvider<int> followerB([](Ref ref) -> QCoro::Task<int> {
    // Counts the change without invalidating itself, so `builds` stays put on announcements and
    // can reveal an unwanted rebuild.
    listenForProjectUpdates(ref, kRoomProject, [] { ++seenB.changes; });
    co_return ++seenB.builds;
});
const FutureProvider<int> commentsOfT1([](Ref ref) -> QCoro::Task<int> {
    listenForTaskUpdates(ref, kRoomProject, QStringLiteral("t1"), SocketEvent::taskCommentsUpdated,
                         [] { ++seenTask.changes; });
    co_return ++seenTask.builds;
});

class ProjectUpdatesStandinTest : public ::testing::Test {
protected:
    void SetUp() override {
        seenA = seenB = seenTask = Seen();
        standin = StandinClient::fromEnvironment();
        if (!standin) GTEST_SKIP() << "no stand-in";
        ASSERT_TRUE(standin->reset());
        Container::Options options = standinScope(*standin);
        options.overrides.push_back(socketUserIdProvider.overrideWithValue(QStringLiteral("user-ada")));
        options.overrides.push_back(realtimeClockProvider.overrideWithValue(&clock));
        container = std::make_unique<Container>(std::move(options));
        signInAs(*container, QStringLiteral("ada@demo.tallowen.test"));
        ASSERT_FALSE(HasFailure());
        // Held for the whole test so that the socket does not depend on followers coming and
        // going.
        keepSocket = container->listen(socketProvider, [](const auto*, const auto&) {});
        socket = container->read(socketProvider).value();
        ASSERT_TRUE(socket);
        ASSERT_TRUE(waitUntil([&] { return socket->isConnected(); }));
    }
    // GoogleTest also calls this after a skipped or failed SetUp, when the container may still be
    // null.
    void TearDown() override {
        keepSocket.cancel();
        container.reset();
    }

    void settle() {
        for (int i = 0; i < 8; ++i) {
            QCoreApplication::processEvents();
            container->flush();
        }
    }
    // Looks only at the first socket the server reports, which suffices while the test has a
    // single client; no sockets counts as not in the room.
    bool inRoom() {
        const QJsonArray sockets = realtimeSockets(*standin);
        return !sockets.isEmpty() && sockets[0].toObject()[QStringLiteral("rooms")].toArray().contains(
                                         QStringLiteral("project:") + kRoomProject);
    }
    // Compares whole payloads byte for byte, so key order and spacing matter. The count is
    // cumulative: a second join makes it 2.
    int roomMessages(const char* type) {
        int n = 0;
        for (const QByteArray& sent : sentPayloads(*standin, QStringLiteral("21"))) {
            if (sent == QByteArray(R"({"type":")") + type + R"(","id":")" + kRoomProject.toUtf8() + "\"}") ++n;
        }
        return n;
    }
    // Sends `event` with `payload` to the room and waits until the client has it.
    void announce(const char* event, const QByteArray& payload = "{}") {
        // Shared with the listener, so the counter stays valid even if an assertion below returns
        // before off() is reached.
        auto seen = std::make_shared<int>(0);
        const auto id = socket->on(QString::fromLatin1(event), [seen](const OrderedJson&) { ++*seen; });
        ASSERT_TRUE(realtimeControl(*standin, QStringLiteral("/__standin/realtime/emit"),
                                    R"({"event": ")" + QByteArray(event) + R"(", "payload": )" + payload +
                                        R"(, "room": ")" + kRoomProject.toUtf8() + "\"}"));
        // The clock is moved by hand, so the event must have arrived before the caller advances
        // it; otherwise the pause would start too late.
        ASSERT_TRUE(waitUntil([&] { return *seen == 1; }));
        socket->off(id);
    }

    std::optional<StandinClient> standin;
    // Declared before the container, which holds its address, so it is destroyed after it.
    FakeClock clock;
    std::unique_ptr<Container> container;
    Subscription keepSocket;
    SocketPtr socket;
};

}  // namespace

TEST_F(ProjectUpdatesStandinTest, ABurstOfAnnouncementsRunsTheChangeOnce600MsAfterTheLast) {
    Subscription watch = container->listen(followerA, [](const auto*, const auto&) {});
    settle();
    ASSERT_TRUE(waitUntil([&] { return inRoom(); }));
    // Announcements fall at 0, 100, up to 900 ms. The change is due at 900 + 600 = 1500 ms, so
    // nothing may have run at 1499. A pause counted from the first one would have ended at 600.
    for (int i = 0; i < 10; ++i) {
        announce("22");
        if (i < 9) clock.advance(100);
    }
    clock.advance(599);
    settle();
    EXPECT_EQ(seenA.changes, 0);
    clock.advance(1);
    settle();
    EXPECT_EQ(seenA.changes, 1);
    EXPECT_EQ(seenA.builds, 2);  // the change reloaded the value once

    // An announcement whose pause outlives the value runs nothing.
    announce("22");
    // Cancelled with the pause still pending; advancing the full 600 ms afterwards shows that the
    // change was dropped, not merely delayed.
    watch.cancel();
    settle();
    clock.advance(600);
    settle();
    EXPECT_EQ(seenA.changes, 1);
}

TEST_F(ProjectUpdatesStandinTest, TheRoomIsJoinedOnceLeftWithTheLastFollowerAndJoinedAgainAfterAReconnect) {
    Subscription a = container->listen(followerA, [](const auto*, const auto&) {});
    Subscription b = container->listen(followerB, [](const auto*, const auto&) {});
    settle();
    ASSERT_TRUE(waitUntil([&] { return inRoom(); }));
    // Two followers share one join message, so the room is counted per project and not per
    // follower.
    EXPECT_EQ(roomMessages("join"), 1);

    // Both followers hear the same announcement.
    announce("22");
    clock.advance(600);
    settle();
    EXPECT_EQ(seenA.changes, 1);
    EXPECT_EQ(seenB.changes, 1);

    // A dropped connection: the socket comes back and joins again, without any value being rebuilt.
    const int builds = seenB.builds;
    ASSERT_TRUE(standin->disconnectSockets());
    // The drop has to be noticed first, so that the reconnection delay is already running when the
    // clock moves.
    ASSERT_TRUE(waitUntil([&] { return !socket->isConnected(); }));
    clock.advance(5000);  // the reconnection delay
    ASSERT_TRUE(waitUntil([&] { return socket->isConnected() && roomMessages("join") == 2; }));
    EXPECT_TRUE(waitUntil([&] { return inRoom(); }));
    // An unchanged count shows that the second join did not come from a follower building again.
    EXPECT_EQ(seenB.builds, builds);

    a.cancel();
    settle();
    EXPECT_EQ(roomMessages("leave"), 0);  // B still shows the project
    b.cancel();
    settle();
    // The leave message goes out only after the second cancel, and the server's own room list is
    // checked as well as the message.
    ASSERT_TRUE(waitUntil([&] { return roomMessages("leave") == 1; }));
    EXPECT_TRUE(waitUntil([&] { return !inRoom(); }));
}

TEST_F(ProjectUpdatesStandinTest, ATaskFollowerHearsOnlyItsOwnTask) {
    Subscription watch = container->listen(commentsOfT1, [](const auto*, const auto&) {});
    settle();
    ASSERT_TRUE(waitUntil([&] { return inRoom(); }));
    announce("5", R"("t2")");
    // The full pause must pass before checking for zero, or a change that was merely waiting would
    // go unnoticed.
    clock.advance(600);
    settle();
    EXPECT_EQ(seenTask.changes, 0);
    // The same event with the followed id proves that the listener works, so the zero above comes
    // from the id filter.
    announce("5", R"("t1")");
    clock.advance(600);
    settle();
    EXPECT_EQ(seenTask.changes, 1);
}
