#pragma once
// A scripted transport for the HTTP client: no sockets. Routes answer by method and path; every reply comes
// on a later turn of the event loop, as a real one would, so requests started together overlap. A held route
// answers only when released; closing the transport aborts every request in flight at once (they fail as
// cancelled), as the network transport does.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "core/network/http_transport.h"

namespace tallowen::test {

struct FakeReply {
    int status = 200;
    QByteArray body;
    HttpHeaders headers;
    // When set, no reply: the request fails with this kind (a connection error, a time-out).
    std::optional<HttpFailure::Kind> failure;

    static FakeReply json(int status, QByteArray body, HttpHeaders headers = {}) {
        return FakeReply{status, std::move(body), std::move(headers), std::nullopt};
    }
    static FakeReply fail(HttpFailure::Kind kind) { return FakeReply{0, {}, {}, kind}; }
};

class FakeTransport final : public HttpTransport {
public:
    using Handler = std::function<FakeReply(const HttpRequest&)>;

    // Requests of `method` ("*" for any) to `path` (without query) get `handler`'s reply; a later route for
    // the same method and path replaces an earlier one. Unrouted requests get a 404 envelope.
    void on(const QByteArray& method, const QString& path, Handler handler);
    void on(const QByteArray& method, const QString& path, FakeReply reply);
    // Every request fails as a connection error while down.
    void setDown(bool down) { down_ = down; }
    // Requests of `method` to `path` wait, sent but unanswered, until `release` (or the transport closes).
    void hold(const QByteArray& method, const QString& path);
    // Answers the held requests of `method` to `path` on a later turn, and every later one as usual.
    void release(const QByteArray& method, const QString& path);
    // Answers only the `index`-th request still held on that route (in the order sent); the route stays held.
    void releaseOne(const QByteArray& method, const QString& path, int index);

    // Every request sent, in order, as the transport received it (headers final).
    const QList<HttpRequest>& requests() const { return requests_; }
    QList<HttpRequest> requestsTo(const QByteArray& method, const QString& path) const;
    int count(const QByteArray& method, const QString& path) const {
        return int(requestsTo(method, path).size());
    }
    void clearRequests() { requests_.clear(); }
    bool closed() const { return closed_; }

    QCoro::Task<TransportReply> send(const HttpRequest& request, TransportTimeouts timeouts) override;
    void close() override;

private:
    struct Pending;
    struct Wait;

    std::map<std::pair<QByteArray, QString>, Handler> routes_;
    std::set<std::pair<QByteArray, QString>> held_;
    std::vector<std::shared_ptr<Pending>> pending_;
    QList<HttpRequest> requests_;
    bool down_ = false;
    bool closed_ = false;
};

}  // namespace tallowen::test
