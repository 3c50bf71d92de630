// The socket and its commands against the stand-in's socket.io server.
#include <gtest/gtest.h>

#include "core/json/json_writer.h"
#include "core/realtime/socket_commands.h"
#include "core/realtime/socket_providers.h"
#include "core/state/team_data_reset.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/fake_clock.h"
#include "tests/support/service_scope.h"

using namespace tallowen;
using namespace tallowen::test;

namespace {

const StateProvider<std::optional<QString>> signedInUser([](Ref) { return std::optional<QString>(); });

const QString kUser = QStringLiteral("user-ada");

// A value that listens to the comments stream it watches, as the task panel's values do.
std::vector<OrderedJson> followed;
// Counts builds, so a test can tell that the follower was rebuilt. This and `followed` are globals
// that outlive a test, so a test that uses them clears them first.
int followerBuilds = 0;
const Provider<int> commentsFollower([](Ref ref) {
    // Watching ties the follower to the stream: when the provider yields a new one, this body runs
    // again and listens to that.
    const auto stream = ref.watch(socketEventProvider(SocketEvent::taskCommentsUpdated));
    // The dispose callback shares ownership of the listening, so the handle outlives this function
    // and can still be cancelled later.
    auto listening = std::make_shared<SocketEventStream::Listening>(
        SocketEventStream::listen(stream, [](const OrderedJson& payload) { followed.push_back(payload); }));
    ref.onDispose([listening] { listening->cancel(); });
    return ++followerBuilds;
});

// The container is given the addresses of `reset` and, on request, `clock`, so both have to
// outlive it. Members are destroyed in reverse order, which is why `container` is declared last.
class RealtimeStandinTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin = StandinClient::fromEnvironment();
        if (!standin) GTEST_SKIP() << "no stand-in";
        // The server's records outlast a single test, and checks such as "event 0 was seen once"
        // count from nothing, so it is reset before anything connects.
        ASSERT_TRUE(standin->reset());
        SocketOptions settings;
        settings.baseUrl = standin->baseUrl();
        settings.reconnectDelayMs = 20;
        settings.reconnectDelayMaxMs = 200;
        Container::Options options = standinScope(*standin);
        // The user id follows `signedInUser`, which starts empty. No socket exists until a test
        // sets it, and setting it again replaces or closes the socket.
        options.overrides.push_back(
            socketUserIdProvider.overrideWith([](Ref ref) { return ref.watch(signedInUser); }));
        options.overrides.push_back(socketSettingsProvider.overrideWithValue(settings));
        // Read only here, so a derived fixture has to set the flag before it calls this SetUp.
        if (useFakeClock) options.overrides.push_back(realtimeClockProvider.overrideWithValue(&clock));
        reset.keep({&socketProvider});  // as start-up does: the socket survives a team switch
        options.observers = {&reset};
        container = std::make_unique<Container>(std::move(options));
        // The session cookie lands in the scope's cookie jar, from which the socket's handshake takes it.
        signInAs(*container, QStringLiteral("ada@demo.tallowen.test"));
        // A failure recorded inside a helper does not end this function, so the test is stopped
        // here instead of running on without a session.
        ASSERT_FALSE(HasFailure()) << "no session";
    }
    void TearDown() override { container.reset(); }

    // Sets the user, reads the socket built for that user and waits for it to connect. The checks
    // are EXPECTs because ASSERT cannot be used in a function that returns a value, so after a
    // failure the caller may receive null.
    SocketPtr signInSocket() {
        container->notifier(signedInUser).set(kUser);
        const auto value = container->read(socketProvider);
        EXPECT_TRUE(value.hasData());
        SocketPtr socket = value.hasData() ? value.value() : nullptr;
        EXPECT_TRUE(socket);
        // The null check lets a missing socket run out the wait and fail there instead of
        // crashing.
        EXPECT_TRUE(waitUntil([&] { return socket && socket->isConnected(); }));
        return socket;
    }

    // Events are named by their number as text, such as "36", and the count covers what the server
    // has recorded since its reset.
    int count(const QString& event) { return realtimeEvents(*standin, event).size(); }
    void script(const QByteArray& rule) {
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_TRUE(realtimeControl(*standin, QStringLiteral("/__standin/realtime/script"), rule));
    }
    void broadcast(const QByteArray& json) {
        ASSERT_TRUE(realtimeControl(*standin, QStringLiteral("/__standin/realtime/emit"), json));
    }

    std::optional<StandinClient> standin;
    TeamDataReset reset;
    bool useFakeClock = false;
    FakeClock clock;
    std::unique_ptr<Container> container;
};

class SocketCommandsStandinTest : public RealtimeStandinTest {
protected:
    void SetUp() override {
        // Has to come before the base SetUp, which decides on the clock override while it builds
        // the container.
        useFakeClock = true;
        RealtimeStandinTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function. Without this
        // check the next line would use a container that was never made.
        if (IsSkipped() || HasFatalFailure()) return;
        socket = signInSocket();
        commands = container->read(socketCommandsProvider);
    }
    // Counts the replies that reach the client on `event`.
    std::shared_ptr<int> watchReplies(SocketEvent event) {
        // The callback stays registered after this function returns, so it shares ownership of the
        // counter with the caller.
        auto seen = std::make_shared<int>(0);
        (void)socket->on(wire(event), [seen](const OrderedJson&) { ++*seen; });
        return seen;
    }
    template <typename T>
    void expectStillOpen(const Running<T>& running) {
        // Lets a completion that is already queued arrive before the check. It does not wait for
        // the network, so callers first wait until the replies in question have been seen.
        QCoreApplication::processEvents();
        EXPECT_FALSE(running.done());
    }

    SocketPtr socket;
    std::shared_ptr<SocketCommands> commands;
};

// Recovers the typed exception by rethrowing the stored one. E comes first because the caller has
// to name it, while T is deduced from the argument.
template <typename E, typename T>
E errorOf(const Running<T>& running) {
    try {
        // With no stored error nothing is thrown, and control falls through to the failure at the
        // end.
        if (running.error()) std::rethrow_exception(running.error());
    } catch (const E& e) {
        // The first matching handler wins, so this one has to stand before the general one, which
        // would also catch an E derived from std::exception.
        return e;
    } catch (const std::exception& e) {
        ADD_FAILURE() << "unexpected error " << e.what();
        // There is no E to return here, so the unexpected exception goes on and ends the test.
        throw;
    }
    ADD_FAILURE() << "no error";
    throw std::runtime_error("no error");
}

}  // namespace

TEST_F(RealtimeStandinTest, AnnouncesTheUserOnEveryConnectAndRejoinsRoomsAfterADrop) {
    const SocketPtr socket = signInSocket();
    ASSERT_TRUE(waitUntil([&] { return count(QStringLiteral("0")) == 1; }));
    EXPECT_EQ(realtimeEvents(*standin, QStringLiteral("0"))[0].toObject()[QStringLiteral("payload")].toString(), kUser);

    // A room listener joins on every connect, as the project views do.
    const OrderedJson join = {{"type", "join"}, {"id", "p1"}};
    // The callback is stored in the socket itself; capturing the shared pointer would make the
    // socket keep itself alive.
    const std::weak_ptr<SocketIoClient> weak = socket;
    (void)socket->onConnect([weak, join] {
        if (const auto live = weak.lock()) live->send(wire(SocketEvent::joinOrLeaveProjectRoom), join);
    });
    // The callback above was registered after the first connect had already happened, so the first
    // join is sent by hand.
    socket->send(wire(SocketEvent::joinOrLeaveProjectRoom), join);
    const auto inRoom = [&] {
        const QJsonArray sockets = realtimeSockets(*standin);
        // The size is tested first, so element 0 is read only when it exists. Asking for exactly
        // one socket also rules out a leftover connection.
        return sockets.size() == 1 &&
               sockets[0].toObject()[QStringLiteral("rooms")].toArray().contains(QStringLiteral("project:p1"));
    };
    ASSERT_TRUE(waitUntil(inRoom));

    ASSERT_TRUE(standin->disconnectSockets());
    // The second announcement marks the new connection, so the room check that follows is about
    // the rejoin and not the first join.
    ASSERT_TRUE(waitUntil([&] { return count(QStringLiteral("0")) == 2; }));
    EXPECT_TRUE(waitUntil(inRoom));
    EXPECT_TRUE(socket->isConnected());
    EXPECT_EQ(container->read(socketProvider).value(), socket);  // the same socket, reconnected
}

TEST_F(RealtimeStandinTest, EventStreamsDeliverPayloadsByTheEventsNumber) {
    signInSocket();
    const auto stream = container->read(socketEventProvider(SocketEvent::taskCommentsUpdated));
    std::vector<OrderedJson> got;
    auto listening = SocketEventStream::listen(stream, [&](const OrderedJson& p) { got.push_back(p); });
    // Uses the event's name instead of its number and must not be delivered. It is sent before the
    // valid one, so had it been accepted, it would show up in the size or first payload checked
    // below.
    broadcast(R"({"event": "taskCommentsUpdated", "payload": {"task_id": "wrong"}})");
    broadcast(R"({"event": "5", "payload": {"task_id": "t1"}})");
    ASSERT_TRUE(waitUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], OrderedJson({{"task_id", "t1"}}));
}

TEST_F(RealtimeStandinTest, EventStreamsFollowANewSocketAndATeamSwitch) {
    followed.clear();
    followerBuilds = 0;
    const SocketPtr first = signInSocket();
    // Held to the end of the test, so the follower keeps a listener and is rebuilt when its stream
    // changes.
    Subscription follow = container->listen(commentsFollower, [](const auto*, const auto&) {});
    const auto firstStream = container->read(socketEventProvider(SocketEvent::taskCommentsUpdated));
    broadcast(R"({"event": "5", "payload": "t1"})");
    ASSERT_TRUE(waitUntil([&] { return followed.size() == 1; }));

    // Another user: a new socket, a new stream; the old one is closed and the follower reads the new one.
    container->notifier(signedInUser).set(QStringLiteral("user-ben"));
    container->flush();
    const auto value = container->read(socketProvider);
    // Compares pointers: another user must get a different socket object, not the old one
    // reconnected.
    ASSERT_TRUE(value.hasData() && value.value() && value.value() != first);
    ASSERT_TRUE(waitUntil([&] { return value.value()->isConnected(); }));
    container->flush();
    EXPECT_TRUE(firstStream->closed());
    const auto secondStream = container->read(socketEventProvider(SocketEvent::taskCommentsUpdated));
    EXPECT_NE(secondStream, firstStream);
    broadcast(R"({"event": "5", "payload": "t2"})");
    ASSERT_TRUE(waitUntil([&] { return followed.size() == 2; }));
    EXPECT_EQ(followed[1], OrderedJson("t2"));

    // A team switch rebuilds the streams too (the socket stays), and the follower with them.
    const int builds = followerBuilds;
    // The socket was registered with `keep` in SetUp, so this rebuilds the streams but leaves the
    // connection as it is.
    reset.invalidateAll(*container);
    container->flush();
    EXPECT_TRUE(secondStream->closed());
    // Only growth is required, because the number of rebuilds one invalidation causes is not part
    // of the rule.
    EXPECT_GT(followerBuilds, builds);
    broadcast(R"({"event": "5", "payload": "t3"})");
    ASSERT_TRUE(waitUntil([&] { return followed.size() == 3; }));
    // Gives a second delivery of "t3" that is already queued the chance to arrive, so the size
    // check can catch it.
    QCoreApplication::processEvents();
    EXPECT_EQ(followed.size(), 3u);  // heard once, not once per stream
    EXPECT_EQ(container->read(socketProvider).value(), value.value());
}

TEST_F(RealtimeStandinTest, SignOutSendsLogoutBeforeClosingAndSignedOutHasNoSocket) {
    const auto signedOutStream = container->read(socketEventProvider(SocketEvent::taskStatusChange));
    EXPECT_EQ(container->read(socketProvider).value(), nullptr);
    // With no socket the stream may be closed or merely unheard; either is accepted.
    EXPECT_TRUE(signedOutStream->closed() || signedOutStream->listenerCount() == 0);

    signInSocket();
    ASSERT_TRUE(waitUntil([&] { return count(QStringLiteral("0")) == 1; }));
    container->notifier(signedInUser).set(std::nullopt);
    // The logout has to go out while the connection is still open. Had the socket closed first,
    // the server would never record event 1.
    ASSERT_TRUE(waitUntil([&] { return count(QStringLiteral("1")) == 1; }));
    EXPECT_EQ(realtimeEvents(*standin, QStringLiteral("1"))[0].toObject()[QStringLiteral("payload")].toString(), kUser);
    EXPECT_TRUE(waitUntil([&] { return realtimeSockets(*standin).isEmpty(); }));
    EXPECT_EQ(container->read(socketProvider).value(), nullptr);
}

TEST_F(RealtimeStandinTest, AHandshakeWithoutASessionIsRefusedAndRetried) {
    SocketOptions options;
    options.baseUrl = standin->baseUrl();
    options.reconnectDelayMs = 20;
    // Built directly and not through the container, so it has no session cookie to present. The
    // system clock lets its reconnect delays pass in real time.
    SocketIoClient socket(options, Clock::system());
    int connects = 0;
    (void)socket.onConnect([&] { ++connects; });
    socket.open();
    // This wait is meant to run out: no connect may be reported during the whole 300 ms, though
    // the first retry delay is only 20 ms.
    EXPECT_FALSE(waitUntil([&] { return connects > 0; }, 300));
    EXPECT_TRUE(realtimeSockets(*standin).isEmpty());
    socket.close();
}

TEST_F(SocketCommandsStandinTest, OwnProjectCompletesWhileOtherClientsRepliesAndRefusalsPass) {
    // One command draws three replies. The refusal and the acceptance for p2 belong to someone
    // else's request and must neither fail nor complete this one; only the third, for p1, ends it.
    script(R"({"on": "36", "reply": "36", "to": "all", "payload": {"error": true, "message": "No", "id": "p2"}})");
    script(R"({"on": "36", "reply": "36", "to": "all", "payload": {"id": "p2"}})");
    script(R"({"on": "36", "reply": "36", "to": "all", "payload": {"id": "p1", "status_id": "s1"}})");
    Running running(commands->setProjectStatus(QStringLiteral("p1"), QStringLiteral("s1")));
    ASSERT_TRUE(waitUntil([&] { return running.done(); }));
    EXPECT_FALSE(running.error());
    const QJsonArray sent = realtimeEvents(*standin, QStringLiteral("36"));
    ASSERT_EQ(sent.size(), 1);
    // The payload is compared as text, so the order of the keys counts as well as their values.
    EXPECT_EQ(sent[0].toObject()[QStringLiteral("payload")].toString(),
              QStringLiteral(R"({"project_id":"p1","status_id":"s1"})"));
}

TEST_F(SocketCommandsStandinTest, IdsCompareAsJsonValues) {
    const auto replies = watchReplies(SocketEvent::projectStatusChange);
    Running running(commands->setProjectStatus(QStringLiteral("5"), QStringLiteral("s")));
    // The command has to be on its way before the broadcasts, or they would arrive with no request
    // open to test them against.
    ASSERT_TRUE(waitUntil([&] { return count(QStringLiteral("36")) == 1; }));
    // The number 5 is not the string "5", so neither this acceptance nor the refusal after it,
    // which uses `project_id`, concerns the open request.
    broadcast(R"({"event": "36", "payload": {"id": 5}})");
    broadcast(R"({"event": "36", "payload": {"error": true, "message": "Not yours", "project_id": 5}})");
    ASSERT_TRUE(waitUntil([&] { return *replies == 2; }));
    expectStillOpen(running);
    broadcast(R"({"event": "36", "payload": {"id": "5"}})");
    ASSERT_TRUE(waitUntil([&] { return running.done(); }));
    EXPECT_FALSE(running.error());
}

TEST_F(SocketCommandsStandinTest, ARefusalNamingTheRequestFailsIt) {
    // The payload is a string holding JSON, so the refusal is recognised only after that text is
    // parsed. Its id matches the request, which makes it this request's failure.
    script(R"({"on": "33", "reply": "33", "payload": "{\"error\": true, \"message\": \"No access\", \"id\": \"p1\"}"})");
    Running running(commands->setProjectHealth(QStringLiteral("p1"), QStringLiteral("h")));
    ASSERT_TRUE(waitUntil([&] { return running.done(); }));
    EXPECT_EQ(errorOf<RequestException>(running).message(), QStringLiteral("No access"));
}

TEST_F(SocketCommandsStandinTest, EmptyReplyFailsAfterTheGraceUnlessAnAcceptedReplyFollows) {
    const auto replies = watchReplies(SocketEvent::projectStatusChange);
    script(R"({"on": "36", "reply": "36", "payload": null})");
    // Taken before any request, so the comparison at the end shows that neither request left a
    // timer behind.
    const int socketTimers = clock.activeTimerCount();

    Running failing(commands->setProjectStatus(QStringLiteral("p1"), QStringLiteral("s")));
    ASSERT_TRUE(waitUntil([&] { return *replies == 1; }));
    // The grace lasts 1500 ms: at 1499 the request is still open, and the next millisecond ends
    // it.
    clock.advance(1499);
    expectStillOpen(failing);
    clock.advance(1);
    ASSERT_TRUE(waitUntil([&] { return failing.done(); }));
    // The result is not needed; the call itself fails the test if the error is missing or of
    // another type.
    errorOf<ServerException>(failing);

    Running rescued(commands->setProjectStatus(QStringLiteral("p1"), QStringLiteral("s")));
    ASSERT_TRUE(waitUntil([&] { return *replies == 2; }));
    // 1000 of the 1500 ms pass before the accepted reply and 1000 more after it. The total of 2000
    // would cross the grace if the reply had not ended the request.
    clock.advance(1000);
    broadcast(R"({"event": "36", "payload": {"id": "p1"}})");
    ASSERT_TRUE(waitUntil([&] { return rescued.done(); }));
    EXPECT_FALSE(rescued.error());
    clock.advance(1000);  // the grace timer is gone with the request
    EXPECT_EQ(clock.activeTimerCount(), socketTimers);
}

TEST_F(SocketCommandsStandinTest, TimesOutAfterTenSecondsAndIgnoresLateReplies) {
    Running running(commands->setProjectCategory(QStringLiteral("p1"), QStringLiteral("c")));
    ASSERT_TRUE(waitUntil([&] { return count(QStringLiteral("37")) == 1; }));
    EXPECT_EQ(realtimeEvents(*standin, QStringLiteral("37"))[0].toObject()[QStringLiteral("payload")].toString(),
              QStringLiteral(R"({"project_id":"p1","category_id":"c","is_update":true})"));
    // No reply is scripted, so only the limit can end the request: it is open at 9999 ms and fails
    // at 10000.
    clock.advance(9999);
    expectStillOpen(running);
    clock.advance(1);
    ASSERT_TRUE(waitUntil([&] { return running.done(); }));
    errorOf<NetworkException>(running);
}

TEST_F(SocketCommandsStandinTest, AcknowledgedCommandsFollowTheAcknowledgement) {
    // The last argument of setProjectDate picks the event: true sends 34, which is refused here,
    // and false sends 35, which is accepted. No reply event is scripted, so the acknowledgement
    // alone decides.
    script(R"({"on": "34", "ack": {"success": false, "error": "Bad date"}})");
    script(R"({"on": "35", "ack": {"success": true}})");
    Running refused(commands->setProjectDate(QStringLiteral("p1"), QStringLiteral("2026-02-01"), true));
    Running accepted(commands->setProjectDate(QStringLiteral("p1"), QStringLiteral("2026-03-01"), false));
    ASSERT_TRUE(waitUntil([&] { return refused.done() && accepted.done(); }));
    EXPECT_EQ(errorOf<RequestException>(refused).message(), QStringLiteral("Bad date"));
    EXPECT_FALSE(accepted.error());
    const QJsonObject sent = realtimeEvents(*standin, QStringLiteral("35"))[0].toObject();
    EXPECT_TRUE(sent[QStringLiteral("ack")].toBool());
    EXPECT_EQ(sent[QStringLiteral("payload")].toString(), QStringLiteral(R"({"project_id":"p1","end_date":"2026-03-01"})"));
}

TEST_F(SocketCommandsStandinTest, ChangeTaskStatusChecksDependenciesFirst) {
    // The reply names the right task and carries no `error` field, so it is `completed_deps` being
    // false that turns it into a failure.
    script(R"({"on": "8", "reply": "8", "payload": {"id": "t1", "completed_deps": false,
               "phase_guard_blocked": true, "phase_assignee_name": "Ben"}})");
    Running running(commands->changeTaskStatus(QStringLiteral("t1"), QStringLiteral("s"), std::nullopt,
                                               QStringLiteral("team")));
    ASSERT_TRUE(waitUntil([&] { return running.done(); }));
    const auto error = errorOf<RequestException>(running);
    EXPECT_EQ(error.code(), QStringLiteral("DEPENDENCIES_INCOMPLETE"));
    // The error is told by its code alone; no message comes with it.
    EXPECT_FALSE(error.message());
}

TEST_F(SocketCommandsStandinTest, BadRepliesAreDroppedWithoutCompletingTheRequest) {
    const auto replies = watchReplies(SocketEvent::taskStatusChange);
    Running running(commands->changeTaskStatus(QStringLiteral("t1"), QStringLiteral("s"), QStringLiteral("parent"),
                                               QStringLiteral("team")));
    ASSERT_TRUE(waitUntil([&] { return count(QStringLiteral("8")) == 1; }));
    broadcast(R"({"event": "8", "payload": "{not json"})");
    broadcast(R"({"event": "8", "payload": 17})");
    broadcast(R"({"event": "8", "payload": [{"id": "t1"}]})");
    broadcast(R"({"event": "999", "payload": {"id": "t1"}})");
    broadcast(R"({"event": "8", "payload": {"error": true, "message": "Not yours", "task_id": "t9"}})");
    // Five events were broadcast, but the one numbered 999 is not heard on this event, which
    // leaves four. Bad payloads still reach plain listeners; it is the request that must ignore
    // them.
    ASSERT_TRUE(waitUntil([&] { return *replies == 4; }));
    expectStillOpen(running);
    broadcast(R"({"event": "8", "payload": {"id": "t1", "completed_deps": true, "status_id": "s"}})");
    ASSERT_TRUE(waitUntil([&] { return running.done(); }));
    ASSERT_FALSE(running.error());
    EXPECT_EQ((*running.value())["status_id"], "s");
}

TEST_F(SocketCommandsStandinTest, SubscribersReplyMustBeAboutThisProjectAndThisChange) {
    // The replies differ in one field at a time: p2 with m1, p1 with m9, then p1 with m1. Only the
    // last matches both the project and the member.
    script(R"({"on": "24", "reply": "24", "to": "all", "payload": [{"project_id": "p2", "team_member_id": "m1"}]})");
    script(R"({"on": "24", "reply": "24", "to": "all", "payload": [{"project_id": "p1", "team_member_id": "m9"}]})");
    script(R"({"on": "24", "reply": "24", "to": "all", "payload": [{"project_id": "p1", "team_member_id": "m1"}]})");
    Running running(commands->setProjectSubscribed(QStringLiteral("p1"), true, QStringLiteral("m1"),
                                                   QStringLiteral("u1")));
    ASSERT_TRUE(waitUntil([&] { return running.done(); }));
    ASSERT_FALSE(running.error());
    // The member id shows which reply completed the request: m1 here, where the second reply would
    // have given m9.
    EXPECT_EQ((*running.value())[0]["team_member_id"], "m1");
    const QJsonValue sent = realtimeEvents(*standin, QStringLiteral("24"))[0].toObject()[QStringLiteral("payload")];
    ASSERT_TRUE(sent.isObject());  // sent as a map, not as JSON text
    EXPECT_EQ(sent.toObject()[QStringLiteral("mode")].toInt(), 0);
}
