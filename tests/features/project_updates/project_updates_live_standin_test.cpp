// The thread's realtime refresh over the stand-in's socket.io server, with a fake clock for the 300 ms
// pause: a burst reloads once, another project's event is ignored by the thread but not by the inbox's
// conversations, and a thread opened before the connection follows its events.
#include <gtest/gtest.h>

#include "core/realtime/socket_providers.h"
#include "features/project_updates/application/project_updates_controller.h"
#include "tests/support/fake_clock.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

using namespace tallowen;
using namespace tallowen::test;

namespace {

const QString kThreadProject = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");  // the demo project
// Built from the constant above, which must stay first: constants in one file are initialized in
// the order they are written.
const QString kThreadPath = QStringLiteral("/api/v1/project-comments/project-comments/") + kThreadProject;

// Runs the client over a real socket connection but on a fake clock, so the pause before a reload
// passes when a test advances the clock and the network still takes real time. The clock is handed
// over as a pointer and is declared before the container, so it outlives it.
class UpdatesLiveStandinTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin = StandinClient::fromEnvironment();
        if (!standin) GTEST_SKIP() << "no stand-in";
        ASSERT_TRUE(standin->reset());
        Container::Options options = standinScope(*standin);
        // The overrides have to be in the options before the container is built from them.
        options.overrides.push_back(socketUserIdProvider.overrideWithValue(QStringLiteral("user-ada")));
        options.overrides.push_back(realtimeClockProvider.overrideWithValue(&clock));
        container = std::make_unique<Container>(std::move(options));
        signInAs(*container, QStringLiteral("ada@demo.tallowen.test"));
        // A fatal assertion inside a helper returns from that helper alone, so the failure is
        // checked again here to keep the test body from running.
        ASSERT_FALSE(HasFailure());
    }
    // Listeners are dropped before the container they were registered with.
    void TearDown() override {
        subs.clear();
        keepSocket.cancel();
        container.reset();
    }
    // The subscription is kept in a member to hold on to the socket provider for the whole test.
    // The socket itself is read after the connection is up, and announce needs it.
    void connectSocket() {
        keepSocket = container->listen(socketProvider, [](const auto*, const auto&) {});
        ASSERT_TRUE(waitUntil([&] { return test::realtimeConnected(*container); }));
        socket = container->read(socketProvider).value();
    }
    // Alternates between the event loop and the container, since each can queue work for the
    // other. It waits for no condition, so an expected load is awaited with waitUntil instead.
    void settle() {
        for (int i = 0; i < 8; ++i) {
            QCoreApplication::processEvents();
            container->flush();
        }
    }
    int loads() { return int(standin->requests(kThreadPath, "GET").size()); }
    // Sends `event` with `payload` to every socket and waits until the client has it.
    void announce(const char* event, const QByteArray& payload) {
        // Shared with the handler, which can outlive this call if an assertion below returns
        // before it is removed.
        auto seen = std::make_shared<int>(0);
        // Registered before the event is sent, or a fast delivery could be missed.
        const auto id = socket->on(QString::fromLatin1(event), [seen](const OrderedJson&) { ++*seen; });
        // The payload is inserted as raw JSON: pass an object, or a string with its quotes.
        ASSERT_TRUE(realtimeControl(*standin, QStringLiteral("/__standin/realtime/emit"),
                                    R"({"event": ")" + QByteArray(event) + R"(", "payload": )" + payload + "}"));
        ASSERT_TRUE(waitUntil([&] { return *seen == 1; }));
        // Removed so that a later announce of the same event starts with its own handler and
        // counter.
        socket->off(id);
    }

    std::optional<StandinClient> standin;
    FakeClock clock;
    std::unique_ptr<Container> container;
    Subscription keepSocket;
    std::vector<Subscription> subs;
    SocketPtr socket;
};

}  // namespace

// The three events arrive at 0, 100 and 200 ms of fake time. At 499 ms nothing has loaded, at 500
// ms the one reload starts. A pause counted from the first event would already have ended at 300
// ms.
TEST_F(UpdatesLiveStandinTest, ABurstReloadsOnce300MsAfterTheLastAndOtherProjectsAreIgnored) {
    connectSocket();
    subs.push_back(container->listen(projectUpdatesProvider(kThreadProject), [](const auto*, const auto&) {}));
    ASSERT_TRUE(waitUntil([&] { return container->read(projectUpdatesProvider(kThreadProject)).hasData(); }));
    settle();
    const int before = loads();
    for (int i = 0; i < 3; ++i) {
        announce("29", R"({"project_id": ")" + kThreadProject.toUtf8() + R"("})");
        if (i < 2) clock.advance(100);
    }
    clock.advance(299);
    settle();
    EXPECT_EQ(loads(), before);
    clock.advance(1);
    ASSERT_TRUE(waitUntil([&] { return loads() == before + 1; }));

    // Another project's event, even as text, is not the thread's; a payload without a project is.
    announce("30", R"("{\"project_id\":\"p2\"}")");
    // Longer than the 300 ms pause, so a reload wrongly scheduled by the other project's event
    // would have started.
    clock.advance(400);
    settle();
    EXPECT_EQ(loads(), before + 1);
    announce("86", R"("refresh")");
    clock.advance(300);
    ASSERT_TRUE(waitUntil([&] { return loads() == before + 2; }));
}

// The same foreign event that the thread ignores must reload the conversations, which span
// projects.
TEST_F(UpdatesLiveStandinTest, TheConversationsFollowEveryProject) {
    connectSocket();
    subs.push_back(container->listen(inboxConversationsProvider, [](const auto*, const auto&) {}));
    ASSERT_TRUE(waitUntil([&] { return container->read(inboxConversationsProvider).hasData(); }));
    settle();
    const auto fetches = [&] { return standin->requests(QStringLiteral("/api/v1/project-comments/inbox/conversations"), "GET").size(); };
    const auto before = fetches();
    announce("30", R"("{\"project_id\":\"p2\"}")");
    clock.advance(300);
    ASSERT_TRUE(waitUntil([&] { return fetches() == before + 1; }));
}

// The thread is loaded while there is no socket yet, so its event handlers have to be attached
// once the connection appears.
TEST_F(UpdatesLiveStandinTest, AThreadOpenedBeforeTheConnectionFollowsItsEvents) {
    subs.push_back(container->listen(projectUpdatesProvider(kThreadProject), [](const auto*, const auto&) {}));
    ASSERT_TRUE(waitUntil([&] { return container->read(projectUpdatesProvider(kThreadProject)).hasData(); }));
    connectSocket();
    settle();
    // Read after connecting, so that loads logged up to then are not taken for the event's reload.
    const int bound = loads();
    announce("32", R"({"project_id": ")" + kThreadProject.toUtf8() + R"("})");
    clock.advance(300);
    ASSERT_TRUE(waitUntil([&] { return loads() == bound + 1; }));
}
