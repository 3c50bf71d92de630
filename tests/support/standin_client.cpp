#include "tests/support/standin_client.h"

#include "tests/support/standin_lease.h"
#include "tests/support/wait_scale.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrlQuery>

namespace tallowen::test {

namespace {

QByteArray toJson(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A control call: the "body" of a successful envelope, or none after reporting the failure.
std::optional<QJsonValue> control(StandinClient& client, const QByteArray& method,
                                  const QString& pathAndQuery, const QJsonObject& body = {}) {
    // An empty object means no body at all, not "{}".
    const QByteArray payload = body.isEmpty() ? QByteArray() : toJson(body);
    const StandinReply reply =
        client.send(method, pathAndQuery, payload, {{"Content-Type", "application/json"}});
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(reply.body, &parseError);
    // Success takes all three: status 200, a JSON object, and "done" being true. A missing "body"
    // still gives an optional that holds a value (an undefined one), so routes that return nothing
    // count as successful.
    if (reply.status == 200 && document.isObject() && document.object().value("done").toBool()) {
        return document.object().value("body");
    }
    // Does not stop the test; the caller gets nullopt and goes on with its own empty value.
    ADD_FAILURE() << "stand-in control call " << method.constData() << ' ' << pathAndQuery.toStdString()
                  << " failed: status " << reply.status << (reply.timedOut ? " (timed out)" : "") << ", body "
                  << reply.body.toStdString();
    return std::nullopt;
}

// The headers come as an array of [name, value] pairs, which keeps their order and repeated names;
// a JSON object would lose both.
QList<std::pair<QByteArray, QByteArray>> headerPairs(const QJsonArray& array) {
    QList<std::pair<QByteArray, QByteArray>> headers;
    for (const QJsonValue& pair : array) {
        const QJsonArray nameValue = pair.toArray();
        headers.append({nameValue.at(0).toString().toUtf8(), nameValue.at(1).toString().toUtf8()});
    }
    return headers;
}

// Fields absent from the entry become 0 or empty, without an error.
StandinRequest requestFromJson(const QJsonObject& entry) {
    StandinRequest request;
    request.seq = entry.value("seq").toInteger();
    request.method = entry.value("method").toString().toUtf8();
    request.path = entry.value("path").toString().toUtf8();
    request.query = entry.value("query").toString().toUtf8();
    request.headers = headerPairs(entry.value("headers").toArray());
    const QByteArray body = entry.value("body").toString().toUtf8();
    // Bodies marked base64 are decoded back to bytes: "AAE=" becomes the two bytes 00 01. Others
    // are taken as UTF-8 text.
    request.body = entry.value("bodyEncoding").toString() == QLatin1String("base64")
                       ? QByteArray::fromBase64(body)
                       : body;
    request.fault = entry.value("fault").toString();
    return request;
}

}  // namespace

QByteArray StandinRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return {};
}

// Tells a header sent with an empty value from one that is absent; header() returns empty for
// both.
bool StandinRequest::hasHeader(const QByteArray& name) const {
    for (const auto& pair : headers) {
        if (pair.first.compare(name, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

std::optional<StandinClient> StandinClient::fromEnvironment() {
    const QString dir = qEnvironmentVariable("TALLOWEN_STANDIN_STATE");
    if (dir.isEmpty()) return std::nullopt;
    const StandinLease& lease = StandinLease::ofThisProgram(dir);
    if (!lease.ok()) {
        // A fatal failure: the skip that follows in the tests (`if (!standin) GTEST_SKIP()`) then keeps the test's
        // body and a derived fixture's SetUp from running on without a service (a non-fatal one would let them).
        [&] { FAIL() << "no stand-in for this test: " << lease.error().toStdString(); }();
        return std::nullopt;
    }
    return StandinClient(lease.baseUrl());
}

StandinClient::StandinClient(QUrl baseUrl) : base_(std::move(baseUrl)), network_(new QNetworkAccessManager) {
    // Keeps an application-wide proxy from taking the calls.
    network_->setProxy(QNetworkProxy::NoProxy);
}

// Defaulted here, where QNetworkAccessManager is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
StandinClient::~StandinClient() = default;
StandinClient::StandinClient(StandinClient&&) noexcept = default;
StandinClient& StandinClient::operator=(StandinClient&&) noexcept = default;

QUrl StandinClient::url(const QString& pathAndQuery) const {
    // Strict parsing gives an invalid URL for a badly encoded path instead of repairing it, so
    // callers must encode what they insert.
    return QUrl(base_.toString(QUrl::StripTrailingSlash) + pathAndQuery, QUrl::StrictMode);
}

StandinReply StandinClient::send(const QByteArray& method, const QString& pathAndQuery,
                                 const QByteArray& body,
                                 const QList<std::pair<QByteArray, QByteArray>>& headers, int timeoutMs) {
    QNetworkRequest request(url(pathAndQuery));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // setRawHeader replaces an earlier value, so of a name given twice only the last pair is sent.
    for (const auto& [name, value] : headers) request.setRawHeader(name, value);
    QNetworkReply* reply = network_->sendCustomRequest(request, method, body);

    StandinReply result;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        // Set before abort(), which makes the reply emit finished and so ends the loop by the
        // usual way. The flag is what marks the end as a time-out.
        result.timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(scaledMs(timeoutMs));
    // A reply that has already finished emits no further signal, and the loop would then sit until
    // the timer fired.
    if (!reply->isFinished()) loop.exec();

    // Without an HTTP response the attribute is an invalid variant, which converts to 0.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.error = reply->error();
    result.body = reply->readAll();
    for (const auto& pair : reply->rawHeaderPairs()) result.headers.append({pair.first, pair.second});
    // The manager is the reply's parent; without this, finished replies would pile up until the
    // client is destroyed.
    reply->deleteLater();
    return result;
}

bool StandinClient::reset() {
    return control(*this, "POST", QStringLiteral("/__standin/reset")).has_value();
}

QList<StandinRequest> StandinClient::requests(const QString& pathPattern, const QByteArray& method,
                                              qint64 sinceSeq) {
    // Only the filters that are set go into the query: ("/a", "GET", 5) asks for
    // ?path=/a&method=GET&since=5. A `sinceSeq` of 0 is sent, a negative one is not. An empty list
    // can also mean that the call failed, which has then been reported.
    QUrlQuery query;
    if (!pathPattern.isEmpty()) query.addQueryItem(QStringLiteral("path"), pathPattern);
    if (!method.isEmpty()) query.addQueryItem(QStringLiteral("method"), QString::fromUtf8(method));
    if (sinceSeq >= 0) query.addQueryItem(QStringLiteral("since"), QString::number(sinceSeq));
    QString path = QStringLiteral("/__standin/requests");
    if (!query.isEmpty()) path += QLatin1Char('?') + query.toString(QUrl::FullyEncoded);
    QList<StandinRequest> list;
    if (const auto body = control(*this, "GET", path)) {
        for (const QJsonValue& entry : body->toArray()) list.append(requestFromJson(entry.toObject()));
    }
    return list;
}

bool StandinClient::clearRequests() {
    return control(*this, "DELETE", QStringLiteral("/__standin/requests")).has_value();
}

QString StandinClient::addFault(const StandinFault& fault) {
    QJsonObject rule{{"method", QString::fromUtf8(fault.method)}, {"path", fault.path}};
    if (fault.status != 0) rule.insert("status", fault.status);
    if (!fault.message.isNull()) rule.insert("message", fault.message);
    if (!fault.rawBody.isEmpty()) rule.insert("raw", QString::fromUtf8(fault.rawBody));
    if (fault.malformed) rule.insert("malformed", true);
    if (fault.drop) rule.insert("drop", true);
    if (fault.dropSockets) rule.insert("sockets", true);
    if (fault.delayMs > 0) rule.insert("delayMs", fault.delayMs);
    // Either "sticky" or "times" is sent, so `times` has no effect on a sticky fault.
    if (fault.sticky) {
        rule.insert("sticky", true);
    } else {
        rule.insert("times", fault.times);
    }
    const auto body = control(*this, "POST", QStringLiteral("/__standin/faults"), rule);
    return body ? body->toObject().value("id").toString() : QString();
}

bool StandinClient::removeFault(const QString& id) {
    // Encoded so that the id stays one path segment: "a/b" becomes "a%2Fb".
    return control(*this, "DELETE",
                   QStringLiteral("/__standin/faults/") + QString::fromUtf8(QUrl::toPercentEncoding(id)))
        .has_value();
}

bool StandinClient::clearFaults() {
    return control(*this, "DELETE", QStringLiteral("/__standin/faults")).has_value();
}

bool StandinClient::setDown(bool down) {
    // {"down": false} is not an empty object, so control() sends a body for both states.
    return control(*this, "PUT", QStringLiteral("/__standin/down"), QJsonObject{{"down", down}}).has_value();
}

bool StandinClient::disconnectSockets() {
    return control(*this, "POST", QStringLiteral("/__standin/sockets/disconnect")).has_value();
}

bool StandinClient::refuseNextTaskWrite() {
    return control(*this, "PUT", QStringLiteral("/__standin/tasks/refuse-next-write"), QJsonObject{{"refuse", true}})
        .has_value();
}

QDateTime StandinClient::clock() {
    const auto body = control(*this, "GET", QStringLiteral("/__standin/clock"));
    // An invalid QDateTime stands for a failed call and also for a text that is not an ISO date.
    return body ? QDateTime::fromString(body->toObject().value("now").toString(), Qt::ISODateWithMs)
                : QDateTime();
}

bool StandinClient::setClock(const QDateTime& now) {
    // Sent in UTC with milliseconds, whatever zone `now` is in: 12:00 at +02:00 goes out as
    // 10:00:00.000Z.
    const QJsonObject body{{"now", now.toUTC().toString(Qt::ISODateWithMs)}};
    return control(*this, "PUT", QStringLiteral("/__standin/clock"), body).has_value();
}

bool StandinClient::advanceClock(qint64 ms) {
    return control(*this, "POST", QStringLiteral("/__standin/clock/advance"), QJsonObject{{"ms", ms}})
        .has_value();
}

}  // namespace tallowen::test
