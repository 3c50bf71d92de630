/*
 * Sends one HTTP request over QNetworkAccessManager as a coroutine and turns the outcome into a
 * reply or a TransportError. send() starts the request, records it in the pending set and suspends
 * until the reply finishes. The timer, the owner's destruction and close() can each end it early,
 * and do so by aborting the reply. A record shared with the timer and owner callbacks tells the
 * resumed coroutine whether one of those two was the cause.
 */
#include "core/network/http_transport.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <coroutine>

#include "core/network/reply_finished.h"
#include "core/utils/clock.h"

namespace tallowen {

namespace {

// What the time-out and the owner's destruction tell the finished reply.
struct ReplyWatch {
    enum class Ended { No, Timeout, Owner };
    Ended ended = Ended::No;
    HttpFailure::Kind timeoutKind = HttpFailure::Kind::ConnectionTimeout;
    TimerHandle timer;
};

}  // namespace

NetworkTransport::NetworkTransport(Clock& clock) : clock_(clock) {}

NetworkTransport::~NetworkTransport() {
    // Runs while manager_ still exists: the manager is the parent of its replies and would
    // otherwise delete them while coroutines wait on them.
    close();
}

void NetworkTransport::close() {
    // Set before the aborts, so a coroutine that resumes inside the loop and sends again is
    // refused.
    closed_ = true;
    // abort() finishes each reply at once, and its coroutine removes it from the set.
    const auto pending = pending_;
    // The loop walks a copy because send() erases the reply from pending_ during abort(), which
    // would invalidate the iterator in use.
    for (QNetworkReply* reply : pending) reply->abort();
}

QCoro::Task<TransportReply> NetworkTransport::send(const HttpRequest& request, TransportTimeouts timeouts) {
    // `request` is a reference that is read only before the co_await below; reading it later would
    // oblige the caller to keep it alive that long.
    if (closed_) throw TransportError(HttpFailure::Kind::Cancelled, QStringLiteral("the client is closed"));
    if (request.options.owner.gone()) {
        throw TransportError(HttpFailure::Kind::Cancelled, QStringLiteral("the request's owner went away"));
    }
    if (!manager_) {
        manager_ = std::make_unique<QNetworkAccessManager>();
        manager_->setCookieJar(nullptr);
    }
    QNetworkRequest qrequest(request.url);
    for (const auto& [name, value] : request.headers) qrequest.setRawHeader(name, value);
    // With both cookie attributes on Manual, Qt neither adds nor stores cookies, and a cookie
    // header set above goes out as it is.
    qrequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    qrequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    qrequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    qrequest.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // The first policy follows redirects except from https to http; with the manual one a 3xx
    // comes back as an ordinary reply.
    qrequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                          request.options.followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                          : QNetworkRequest::ManualRedirectPolicy);

    QNetworkReply* reply = request.body ? manager_->sendCustomRequest(qrequest, request.method, *request.body)
                                        : manager_->sendCustomRequest(qrequest, request.method);
    pending_.insert(reply);
    auto watch = std::make_shared<ReplyWatch>();
    auto startTimer = [this, watch, reply](int ms, HttpFailure::Kind kind) {
        watch->timeoutKind = kind;
        watch->timer = clock_.singleShot(ms, [watch, reply] {
            // Set before abort(), which can resume the coroutine within the call; the coroutine
            // reads this value to choose its error.
            watch->ended = ReplyWatch::Ended::Timeout;
            reply->abort();
        });
    };
    startTimer(timeouts.connectMs, HttpFailure::Kind::ConnectionTimeout);
    auto progress = [startTimer, timeouts] {
        // With the default time-outs, connecting gets 20000 ms; from the first sign of progress
        // on, each one arms a 30000 ms timer and changes the reported kind to ReceiveTimeout.
        startTimer(timeouts.receiveMs, HttpFailure::Kind::ReceiveTimeout);
    };
    QObject::connect(reply, &QNetworkReply::requestSent, reply, progress);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, progress);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, progress);
    QMetaObject::Connection ownerGone;
    if (const QObject* owner = request.options.owner.object()) {
        ownerGone = QObject::connect(owner, &QObject::destroyed, reply, [watch, reply] {
            watch->ended = ReplyWatch::Ended::Owner;
            reply->abort();
        });
    }

    co_await ReplyFinished(reply);

    pending_.erase(reply);
    // Without an owner this connection is empty and disconnect() just returns false.
    QObject::disconnect(ownerGone);
    watch->timer.cancel();
    reply->disconnect();
    // The reply may still be inside abort() or a signal further up the stack, so it is not deleted
    // directly. It stays readable below until control returns to the event loop.
    reply->deleteLater();

    // Checked before the status: a reply cut off after its headers has a valid status but only
    // part of its body.
    if (watch->ended == ReplyWatch::Ended::Timeout) {
        throw TransportError(watch->timeoutKind, QStringLiteral("no reply within the time-out"));
    }
    if (watch->ended == ReplyWatch::Ended::Owner) {
        throw TransportError(HttpFailure::Kind::Cancelled, QStringLiteral("the request's owner went away"));
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Qt also sets an error for a status such as 404, so the status decides: with one, the reply
    // is returned; without one, the error is thrown.
    if (!status.isValid() || status.toInt() <= 0) {
        const QNetworkReply::NetworkError error = reply->error();
        throw TransportError(error == QNetworkReply::NoError ? HttpFailure::Kind::Unknown : replyFailureKind(error),
                             reply->errorString());
    }
    TransportReply result;
    result.status = status.toInt();
    for (const auto& pair : reply->rawHeaderPairs()) result.headers.append(pair);
    result.body = reply->readAll();
    co_return result;
}

}  // namespace tallowen
