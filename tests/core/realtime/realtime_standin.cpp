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

QByteArray signIn(StandinClient& standin, const QString& email) {
    const QByteArray json = QJsonDocument(QJsonObject{{QStringLiteral("email"), email},
                                                      {QStringLiteral("password"), QStringLiteral("tallowen-demo")}})
                                .toJson(QJsonDocument::Compact);
    const StandinReply reply = standin.send("POST", QStringLiteral("/secure/login"), json,
                                            {{"Content-Type", "application/json"}});
    for (const auto& [name, value] : reply.headers) {
        if (name.toLower() == "x-session-id") return "tallowen.sid=" + value;
    }
    return {};
}

QJsonArray realtimeEvents(StandinClient& standin, const QString& event) {
    const QString path = event.isEmpty() ? QStringLiteral("/__standin/realtime/events")
                                         : QStringLiteral("/__standin/realtime/events?event=") + event;
    return body(standin.send("GET", path)).toArray();
}

QJsonArray realtimeSockets(StandinClient& standin) {
    return body(standin.send("GET", QStringLiteral("/__standin/realtime/sockets"))).toArray();
}

bool realtimeControl(StandinClient& standin, const QString& path, const QByteArray& json) {
    return standin.send("POST", path, json, {{"Content-Type", "application/json"}}).status == 200;
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    return QTest::qWaitFor(done, timeoutMs);
}

QCoro::Task<Done> asDone(QCoro::Task<> task) {
    co_await std::move(task);
    co_return Done{};
}

}  // namespace tallowen::test
