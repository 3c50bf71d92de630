#include "tests/support/realtime_standin.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "core/json/json_reader.h"
#include "core/realtime/socket_io_client.h"
#include "core/realtime/socket_providers.h"
#include "core/state/state.h"

namespace tallowen::test {

namespace {

// A reply that is not a JSON object yields an undefined value here, and its toArray() is empty: to
// the callers a failed request looks the same as an empty list.
QJsonValue body(const StandinReply& reply) {
    return QJsonDocument::fromJson(reply.body).object().value(QStringLiteral("body"));
}

}  // namespace

QJsonArray realtimeEvents(StandinClient& standin, const QString& event) {
    const QString path = event.isEmpty() ? QStringLiteral("/__standin/realtime/events")
                                         : QStringLiteral("/__standin/realtime/events?event=") + event;
    return body(standin.send("GET", path)).toArray();
}

QJsonArray realtimeSockets(StandinClient& standin) {
    return body(standin.send("GET", QStringLiteral("/__standin/realtime/sockets"))).toArray();
}

bool realtimeConnected(Container& container) {
    const AsyncValue<SocketPtr> socket = container.read(socketProvider);
    const SocketPtr* client = socket.valueOrNull();
    // Tested in this order: no value in the provider yet, a value that is a null socket, and only
    // then the connection itself.
    return client && *client && (*client)->isConnected();
}

bool inProjectRoom(StandinClient& standin, const QString& projectId) {
    for (const QJsonValue socket : realtimeSockets(standin)) {
        if (socket[QStringLiteral("rooms")].toArray().contains(QStringLiteral("project:") + projectId)) return true;
    }
    return false;
}

QList<QByteArray> sentPayloads(StandinClient& standin, const QString& event) {
    const StandinReply reply = standin.send("GET", QStringLiteral("/__standin/realtime/events?event=") + event);
    // Read with our own parser, which keeps the keys in the order the stand-in logged them.
    const JsonDocument document = JsonDocument::parse(reply.body);
    QList<QByteArray> out;
    for (const JsonValue entry : document.root()["body"].items()) {
        const JsonValue payload = entry["payload"];
        out.push_back(payload.isString() ? payload.toString().toUtf8() : payload.rawJson());
    }
    return out;
}

bool realtimeControl(StandinClient& standin, const QString& path, const QByteArray& json) {
    return standin.send("POST", path, json, {{"Content-Type", "application/json"}}).status == 200;
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    return QTest::qWaitFor(done, scaledMs(timeoutMs));
}

bool heardEverythingSent(StandinClient& standin, SocketIoClient& socket, int timeoutMs) {
    // An event name no part of the client follows, and a payload of this call's own.
    static int calls = 0;
    // Each call waits for its own number: if call 1 times out and its marker arrives during call
    // 2, the payload 1 differs from 2 and is ignored.
    const int marker = ++calls;
    bool heard = false;
    const auto id = socket.on(QStringLiteral("test-marker"), [&heard, marker](const OrderedJson& payload) {
        if (payload == OrderedJson(marker)) heard = true;
    });
    const bool sent = realtimeControl(standin, QStringLiteral("/__standin/realtime/emit"),
                                      R"({"event": "test-marker", "payload": )" + QByteArray::number(marker) + "}");
    const bool done = sent && waitUntil([&heard] { return heard; }, timeoutMs);
    // The handler holds a reference to the local `heard`, so it has to be removed before this
    // function returns, also after a time-out.
    socket.off(id);
    return done;
}

void runTurns(int turns) {
    for (int i = 0; i < turns; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // processEvents alone leaves deleteLater() requests queued when no event loop is running,
        // so they are delivered explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace tallowen::test
