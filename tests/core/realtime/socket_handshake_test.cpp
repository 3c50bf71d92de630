// The client's side of the Engine.IO handshake, against a bare websocket server that says what the test
// wants.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>
#include <memory>
#include <vector>

#include "core/realtime/socket_io_client.h"
#include "tests/support/fake_clock.h"
#include "tests/support/log_capture.h"
#include "tests/support/realtime_standin.h"

using namespace tallowen;

namespace {

// Accepts the client's websockets, greets each with `greeting` and records what the client sends.
class HandshakeServer {
public:
    explicit HandshakeServer(QByteArray greeting)
        : server_(QStringLiteral("handshake"), QWebSocketServer::NonSecureMode),
          greeting_(std::move(greeting)) {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QWebSocketServer::newConnection, [this] {
            sockets_.emplace_back(server_.nextPendingConnection());
            QWebSocket* socket = sockets_.back().get();
            ++connections;
            QObject::connect(socket, &QWebSocket::textMessageReceived,
                             [this](const QString& text) { received.push_back(text); });
            QObject::connect(socket, &QWebSocket::disconnected, [this] { ++disconnections; });
            socket->sendTextMessage(QString::fromUtf8(greeting_));
        });
    }

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort())); }

    int connections = 0;
    int disconnections = 0;
    std::vector<QString> received;

private:
    QWebSocketServer server_;
    QByteArray greeting_;
    std::vector<std::unique_ptr<QWebSocket>> sockets_;
};

struct Client {
    ~Client() {
        socket.reset();
        // The sockets the client let go are deleted on the next turn of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    explicit Client(const HandshakeServer& server) {
        SocketOptions options;
        options.baseUrl = server.url();
        options.reconnectDelayMs = 1000;
        socket = std::make_unique<SocketIoClient>(options, clock);
        socket->open();
    }
    test::FakeClock clock;
    std::unique_ptr<SocketIoClient> socket;
};

// A service that cannot be reached is reported once, not at every attempt to reach it again.
TEST(SocketHandshakeTest, ARefusedConnectionIsReportedOnceWhateverTheAttempts) {
    quint16 port = 0;
    {
        QTcpServer taken;  // a port that nothing listens on once this closes
        ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
        port = taken.serverPort();
    }
    test::LogCapture capture;
    test::FakeClock clock;
    SocketOptions options;
    options.baseUrl = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
    options.reconnectDelayMs = 1000;
    options.reconnectDelayMaxMs = 1000;
    auto socket = std::make_unique<SocketIoClient>(options, clock);
    socket->open();
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The attempt fails, and the next one is scheduled.
        ASSERT_TRUE(tallowen::test::waitUntil([&] { return clock.activeTimerCount() > 0; }, 5000)) << attempt;
        clock.advance(1000);
    }
    ASSERT_TRUE(tallowen::test::waitUntil([&] { return clock.activeTimerCount() > 0; }, 5000));
    socket.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList lines;
    for (const QString& message : capture.messages())
        if (message.startsWith(QStringLiteral("[socket]"))) lines << message;
    ASSERT_EQ(lines.size(), 1) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("[socket] connect error"))) << lines.first().toStdString();
}

TEST(SocketHandshakeTest, AGoodHandshakeIsAnswered) {
    HandshakeServer server(R"(0{"sid":"s1","upgrades":[],"pingInterval":25000,"pingTimeout":20000})");
    Client client(server);
    ASSERT_TRUE(tallowen::test::waitUntil([&] { return !server.received.empty(); }, 5000));
    EXPECT_EQ(server.received.front(), QStringLiteral("40"));
    EXPECT_EQ(server.disconnections, 0);
}

// Ping times that overflowed their sum (undefined behaviour), or that made the client give up on the
// connection at once and make it again in a loop, refuse the handshake: the client drops the transport and
// tries again only after its reconnection delay.
TEST(SocketHandshakeTest, PingTimesOutOfRangeRefuseTheHandshake) {
    const char* greetings[] = {
        R"(0{"sid":"s","pingInterval":9223372036854775807,"pingTimeout":9223372036854775807})",
        R"(0{"sid":"s","pingInterval":25000,"pingTimeout":0})",
        R"(0{"sid":"s","pingInterval":-5,"pingTimeout":20000})",
        R"(0{"sid":"s","pingInterval":3600001,"pingTimeout":20000})",
        R"(0{"sid":"s","pingInterval":"25000","pingTimeout":20000})",
    };
    for (const char* greeting : greetings) {
        SCOPED_TRACE(greeting);
        HandshakeServer server(greeting);
        Client client(server);
        ASSERT_TRUE(tallowen::test::waitUntil([&] { return server.disconnections == 1; }, 5000));
        // A connection that came back without the clock moving would be here by now.
        QTest::qWait(tallowen::test::scaledMs(50));
        EXPECT_EQ(server.connections, 1);
        EXPECT_TRUE(server.received.empty());  // no "40": the namespace is never joined
        EXPECT_FALSE(client.socket->isConnected());
        client.clock.advance(1000);
        EXPECT_TRUE(tallowen::test::waitUntil([&] { return server.connections == 2; }, 5000));
    }
}

}  // namespace
