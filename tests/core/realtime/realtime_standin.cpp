#include "tests/core/realtime/realtime_standin.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace tallowen::test {

namespace {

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

bool realtimeControl(StandinClient& standin, const QString& path, const QByteArray& json) {
    // Just 200 counts as success; other 2xx answers give false.
    return standin.send("POST", path, json, {{"Content-Type", "application/json"}}).status == 200;
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    return QTest::qWaitFor(done, timeoutMs);
}

}  // namespace tallowen::test
