/*
 * Plays the network for the HTTP client: send records the request, suspends on a shared Pending
 * and, once resumed, works out the reply from the routes. Whoever resumes it decides the outcome:
 * a zero-delay timer leads to an answer, close to a cancellation. Routes and the down switch are
 * read after the wait, so changes made while a request is in flight apply to it.
 */
#include "tests/support/fake_transport.h"

#include <QTimer>
#include <algorithm>
#include <coroutine>

namespace tallowen::test {

// One request in flight: resumed by its answer timer, by `release`, or by `close` (cancelled).
struct FakeTransport::Pending {
    std::pair<QByteArray, QString> route;
    std::coroutine_handle<> waiting;
    bool cancelled = false;
    bool woken = false;  // an answer is on its way

    void wake() {
        // The handle is taken out before resuming, so a second wake, such as a timer left over
        // after close, does nothing.
        if (auto handle = std::exchange(waiting, {})) handle.resume();
    }
    // Wakes on a later turn of the event loop, as a reply would.
    static void wakeLater(const std::shared_ptr<Pending>& pending) {
        pending->woken = true;
        QTimer::singleShot(0, [pending] { pending->wake(); });
    }
};

struct FakeTransport::Wait {
    std::shared_ptr<Pending> pending;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) { pending->waiting = handle; }
    void await_resume() const noexcept {}
};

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
    // A copy, because the caller's request may be gone by the time the coroutine resumes.
    const HttpRequest sent = request;
    requests_.append(sent);
    auto pending = std::make_shared<Pending>();
    pending->route = {sent.method, sent.pathOnly()};
    pending_.push_back(pending);
    if (!held_.contains(pending->route)) Pending::wakeLater(pending);
    Wait wait{pending};  // named: GCC 12 may destroy a temporary awaiter twice
    co_await wait;
    if (pending->cancelled) throw TransportError(HttpFailure::Kind::Cancelled, QStringLiteral("closed"));
    std::erase(pending_, pending);
    if (down_) throw TransportError(HttpFailure::Kind::ConnectionError, QStringLiteral("connection refused"));

    auto route = routes_.find({sent.method, sent.pathOnly()});
    // A route for the exact method wins over one for "*".
    if (route == routes_.end()) route = routes_.find({QByteArray("*"), sent.pathOnly()});
    const FakeReply reply = route != routes_.end()
                                ? route->second(sent)
                                : FakeReply::json(404, R"({"done": false, "message": "no route"})");
    if (reply.failure) throw TransportError(*reply.failure, QStringLiteral("scripted failure"));
    co_return TransportReply{reply.status, reply.headers, reply.body};
}

void FakeTransport::hold(const QByteArray& method, const QString& path) {
    held_.insert({method.toUpper(), path});
}

void FakeTransport::release(const QByteArray& method, const QString& path) {
    const std::pair<QByteArray, QString> route{method.toUpper(), path};
    held_.erase(route);
    for (const auto& pending : pending_) {
        if (pending->route == route) Pending::wakeLater(pending);
    }
}

void FakeTransport::releaseOne(const QByteArray& method, const QString& path, int index) {
    const std::pair<QByteArray, QString> route{method.toUpper(), path};
    int seen = 0;
    for (const auto& pending : pending_) {
        // Requests already woken but not yet resumed are skipped. With A, B and C held, two calls
        // with index 0 in the same turn release A and then B; an index past the end releases
        // nothing.
        if (pending->route != route || pending->woken) continue;
        if (seen++ == index) {
            Pending::wakeLater(pending);
            return;
        }
    }
}

void FakeTransport::close() {
    closed_ = true;
    // At once, as an aborted network reply finishes: the requests fail inside this call.
    for (const auto& pending : std::exchange(pending_, {})) {
        // Must be set before the wake, which runs send's check at once.
        pending->cancelled = true;
        pending->wake();
    }
}

}  // namespace tallowen::test
