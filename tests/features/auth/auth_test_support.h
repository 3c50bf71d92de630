#pragma once
// Test helpers of the sign-in tests: identity tokens, a browser that the tests play, a wait on the event
// loop.
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <functional>
#include <memory>
#include <optional>

#include "features/auth/application/social_sign_in.h"
#include "tests/support/wait_scale.h"

namespace tallowen::test {

// A JWT-shaped token whose payload is the given JSON object text.
inline QString makeIdToken(const QByteArray& payloadJson) {
    const auto encode = [](const QByteArray& bytes) {
        return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    };
    return QString::fromLatin1(encode(R"({"alg":"none"})") + '.' + encode(payloadJson) + ".sig");
}

// Runs the event loop until `done` holds or `ms` times the wait scale have passed; gives `done()`.
inline bool spinUntil(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < scaledMs(ms)) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

inline QString queryValue(const QUrl& url, const QString& key) {
    return QUrlQuery(url).queryItemValue(key, QUrl::FullyDecoded);
}

// The browser as the tests play it: records every address it is asked to open and, when `visit` gives an
// address for it, fetches that address on a later turn (following redirects), recording the final reply.
class BrowserPlayer {
public:
    struct Visit {
        int status = 0;
        QByteArray body;
        QByteArray contentType;
        QUrl finalUrl;
    };

    std::function<std::optional<QUrl>(const QUrl& opened)> visit;
    bool opens = true;
    QList<QUrl> opened;
    QList<Visit> visits;

    BrowserOpener opener() {
        return [this](const QUrl& url) {
            opened.push_back(url);
            if (!opens) return false;
            const std::optional<QUrl> target = visit ? visit(url) : std::nullopt;
            if (target) QTimer::singleShot(0, network_.get(), [this, target] { fetch(*target); });
            return true;
        };
    }

    // Fetches `url` now (the answer is recorded in `visits` once it is in).
    void fetch(const QUrl& url) {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkReply* reply = network_->get(request);
        QObject::connect(reply, &QNetworkReply::finished, network_.get(), [this, reply] {
            Visit v;
            v.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            v.body = reply->readAll();
            v.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
            v.finalUrl = reply->url();
            visits.push_back(v);
            reply->deleteLater();
        });
    }

    // The Apple answer that the service's callback would send: the loopback port and state from the
    // opened address, with these parameters added.
    static QUrl appleAnswer(const QUrl& opened, const QList<std::pair<QString, QString>>& params,
                            std::optional<QString> state = std::nullopt) {
        const QString sent = queryValue(opened, QStringLiteral("state"));
        const qsizetype dot = sent.indexOf(u'.');
        QUrl url(QStringLiteral("http://127.0.0.1:%1/").arg(sent.left(dot)));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("state"),
                           QString::fromLatin1(QUrl::toPercentEncoding(state.value_or(sent.mid(dot + 1)))));
        for (const auto& [k, v] : params) {
            query.addQueryItem(k, QString::fromLatin1(QUrl::toPercentEncoding(v)));
        }
        url.setQuery(query);
        return url;
    }

    // A token for the opened Apple address: its payload carries the nonce of the address and `email`.
    static QString appleToken(const QUrl& opened, const QString& email) {
        return makeIdToken(R"({"nonce":")" + queryValue(opened, QStringLiteral("nonce")).toUtf8() +
                           R"(","email":")" + email.toUtf8() + R"("})");
    }

private:
    std::unique_ptr<QNetworkAccessManager> network_ = std::make_unique<QNetworkAccessManager>();
};

}  // namespace tallowen::test
