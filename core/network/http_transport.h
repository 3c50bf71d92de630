#pragma once
// The transport under the HTTP client: sends one prepared request and gives the raw reply. The standard
// transport runs over QNetworkAccessManager; tests put a scripted one in its place (httpAdapterProvider).
#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <memory>
#include <unordered_set>

#include "core/network/http_types.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace tallowen {

class Clock;

struct TransportReply {
    int status = 0;
    HttpHeaders headers;  // in order; a header sent several times appears several times
    QByteArray body;
};

// A failure with no usable reply.
struct TransportError : std::exception {
    TransportError(HttpFailure::Kind kind, QString message) : kind(kind), message(std::move(message)) {}
    const char* what() const noexcept override { return "transport error"; }
    HttpFailure::Kind kind;
    QString message;
};

struct TransportTimeouts {
    int connectMs = 20000;
    int receiveMs = 30000;
    friend bool operator==(const TransportTimeouts&, const TransportTimeouts&) = default;
};

class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // Sends `request` (its url, method, headers and body are final) and gives the reply of any status.
    // Throws TransportError when there is no reply: no connection, a time-out, a cancelled request.
    virtual QCoro::Task<TransportReply> send(const HttpRequest& request, TransportTimeouts timeouts) = 0;
    // Aborts every request in flight (they fail as cancelled) and refuses new ones.
    virtual void close() = 0;
};

// The standard transport. Cookies are not handled here (the client's cookie manager does it), nor any
// cache of Qt's own. Time-outs run on `clock`: the connect time-out until the request has been sent, then
// the receive time-out between two signs of progress.
class NetworkTransport final : public HttpTransport {
public:
    explicit NetworkTransport(Clock& clock);
    ~NetworkTransport() override;

    QCoro::Task<TransportReply> send(const HttpRequest& request, TransportTimeouts timeouts) override;
    void close() override;

private:
    Clock& clock_;
    std::unique_ptr<QNetworkAccessManager> manager_;
    std::unordered_set<QNetworkReply*> pending_;
    bool closed_ = false;
};

}  // namespace tallowen
