#include "tests/support/fake_transport.h"

#include <QCoroTimer>
#include <chrono>

namespace tallowen::test {

void FakeTransport::on(const QByteArray& method, const QString& path, Handler handler) {
    routes_[{method.toUpper(), path}] = std::move(handler);
}

void FakeTransport::on(const QByteArray& method, const QString& path, FakeReply reply) {
    on(method, path, [reply](const HttpRequest&) { return reply; });
}

QList<HttpRequest> FakeTransport::requestsTo(const QByteArray& method, const QString& path) const {
    QList<HttpRequest> matching;
    for (const HttpRequest& request : requests_) {
        if ((method == "*" || request.method == method.toUpper()) && request.pathOnly() == path) {
            matching.append(request);
        }
    }
    return matching;
}

QCoro::Task<TransportReply> FakeTransport::send(const HttpRequest& request, TransportTimeouts) {
    if (closed_) throw TransportError(HttpFailure::Kind::Cancelled, QStringLiteral("closed"));
    const HttpRequest sent = request;
    requests_.append(sent);
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (closed_) throw TransportError(HttpFailure::Kind::Cancelled, QStringLiteral("closed"));
    if (down_) throw TransportError(HttpFailure::Kind::ConnectionError, QStringLiteral("connection refused"));

    auto route = routes_.find({sent.method, sent.pathOnly()});
    if (route == routes_.end()) route = routes_.find({QByteArray("*"), sent.pathOnly()});
    const FakeReply reply = route != routes_.end()
                                ? route->second(sent)
                                : FakeReply::json(404, R"({"done": false, "message": "no route"})");
    if (reply.failure) throw TransportError(*reply.failure, QStringLiteral("scripted failure"));
    co_return TransportReply{reply.status, reply.headers, reply.body};
}

}  // namespace tallowen::test
