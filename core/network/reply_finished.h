#pragma once
// Waiting for a network reply in a coroutine, and what its error means to the client.
#include <QNetworkReply>
#include <coroutine>

#include "core/network/http_types.h"

namespace tallowen {

// Resumes the coroutine when the reply has finished (at once when it already has).
class ReplyFinished {
public:
    explicit ReplyFinished(QNetworkReply* reply) : reply_(reply) {}
    bool await_ready() const noexcept { return reply_->isFinished(); }
    void await_suspend(std::coroutine_handle<> waiting) {
        connection_ = QObject::connect(reply_, &QNetworkReply::finished, reply_, [this, waiting] {
            QObject::disconnect(connection_);
            waiting.resume();
        });
    }
    void await_resume() const noexcept {}

private:
    QNetworkReply* reply_;
    QMetaObject::Connection connection_;
};

// The kind of failure a reply's network error stands for.
inline HttpFailure::Kind replyFailureKind(QNetworkReply::NetworkError error) {
    switch (error) {
        case QNetworkReply::OperationCanceledError:
            return HttpFailure::Kind::Cancelled;
        case QNetworkReply::TimeoutError:
            return HttpFailure::Kind::ConnectionTimeout;
        case QNetworkReply::SslHandshakeFailedError:
            return HttpFailure::Kind::BadCertificate;
        default:
            break;
    }
    // Network-layer and proxy errors (1 to 199): the service could not be reached.
    if (error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied) {
        return HttpFailure::Kind::ConnectionError;
    }
    return HttpFailure::Kind::Unknown;
}

}  // namespace tallowen
