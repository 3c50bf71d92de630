#pragma once
// The values that travel through the HTTP client: a request with its options, a reply, and a transport
// failure. See http_client.h for the road a request takes.
#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "core/json/json_reader.h"

class QObject;

namespace tallowen {

class AppException;

using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;
using HttpQuery = QList<std::pair<QString, QString>>;

// First value of a header, names compared without regard to case; none when absent.
std::optional<QByteArray> findHeader(const HttpHeaders& headers, QByteArrayView name);
// Replaces every header of that name (any case) with one value.
void setHeader(HttpHeaders& headers, const QByteArray& name, const QByteArray& value);
void removeHeader(HttpHeaders& headers, QByteArrayView name);

// Percent-encodes one path segment taken from outside input ("a/b" becomes "a%2Fb").
QString encodePathSegment(const QString& segment);
// "key=value&..." in the given order, every key and value percent-encoded (unreserved characters stay).
QByteArray encodeQuery(const HttpQuery& query);

// The object a request belongs to (a page, a dialog), or none. Once an owner was given and is destroyed,
// the request is not sent (checked again after the interceptors, the token fetch included) or, when it
// is in flight, aborted; either way it fails as cancelled.
class RequestOwner {
public:
    RequestOwner() = default;
    // Implicit, so that `options.owner = this` reads naturally.
    RequestOwner(const QObject* object) : object_(object), given_(object != nullptr) {}

    explicit operator bool() const { return given_; }
    // Given and destroyed since.
    bool gone() const { return given_ && object_.isNull(); }
    // The object while it lives, else null.
    const QObject* object() const { return object_.data(); }

private:
    QPointer<const QObject> object_;
    bool given_ = false;
};

enum class ResponseType : unsigned char {
    Json,   // the body is decoded as JSON (an empty body is no body)
    Bytes,  // the body is kept as it came (exports, files)
};

// Per-request options. The first four are the flags that interceptors read and set.
struct RequestOptions {
    // No cross-site token is added to this write.
    bool skipCsrf = false;
    // Set on the one retry after a refused token; a request with it is never retried again.
    bool csrfRetried = false;
    // A 401 reply runs no session check and does not end the session.
    bool silent401 = false;
    // The reply is never stored in, or served from, the response cache: for reads that change state
    // (toggles exposed as GET, exports).
    bool noCache = false;
    // A request sent as a write that only reads (a query with a body, an export): it never counts as a task
    // write, so it reloads no task list.
    bool readOnly = false;

    ResponseType responseType = ResponseType::Json;
    // Statuses from 200 to this one count as a reply; any other status is a failure with the reply attached.
    int lastValidStatus = 299;
    bool followRedirects = true;
    // The body's content type; "application/json" when empty.
    QByteArray contentType;
    // See RequestOwner; HttpClient::ownedBy sets it on every request of a client.
    RequestOwner owner;
};

struct HttpRequest {
    QByteArray method = "GET";  // upper case
    // Relative to the base address ("/api/v1/tasks"); may carry a query after "?".
    QString path;
    HttpQuery query;
    std::optional<QByteArray> body;
    HttpHeaders headers;
    RequestOptions options;
    // The full address, set by the client before the interceptors run.
    QUrl url;

    // The path without any query part.
    QString pathOnly() const;
    std::optional<QByteArray> header(QByteArrayView name) const { return findHeader(headers, name); }
    void setHeader(const QByteArray& name, const QByteArray& value) {
        tallowen::setHeader(headers, name, value);
    }
};

// A reply of the service, or one answered from the response cache.
class HttpResponse {
public:
    HttpResponse() = default;
    // Decodes `bytes` as JSON unless `type` is Bytes; a body that does not parse is kept as text only.
    HttpResponse(HttpRequest request, int status, HttpHeaders headers, QByteArray bytes,
                 ResponseType type = ResponseType::Json);

    const HttpRequest& request() const { return request_; }
    HttpRequest& request() { return request_; }
    int status() const { return status_; }
    const HttpHeaders& headers() const { return headers_; }
    std::optional<QByteArray> header(QByteArrayView name) const { return findHeader(headers_, name); }
    // The body as received.
    const QByteArray& bytes() const { return bytes_; }

    // The decoded body: absent when there is none, when it is not JSON or for a Bytes reply. The value is a
    // view into this reply: keep the reply while using it.
    JsonValue body() const;
    bool hasJsonBody() const { return json_ != nullptr; }
    // Why the body did not decode (empty when it did, or when there was nothing to decode).
    const QString& decodeError() const { return decodeError_; }

    // Answered from the response cache.
    bool fromCache() const { return fromCache_; }
    void setFromCache(bool value) { fromCache_ = value; }

private:
    HttpRequest request_;
    int status_ = 0;
    HttpHeaders headers_;
    QByteArray bytes_;
    std::shared_ptr<const JsonDocument> json_;
    QString decodeError_;
    bool fromCache_ = false;
};

// A failure of one exchange: no usable reply, a refused status, a reply that could not be read, or a
// cancelled request. The main client maps every failure to an AppException, which it throws with this
// failure attached (AppException::transportFailure); the bare client throws the failure itself.
class HttpFailure : public std::exception {
public:
    enum class Kind : unsigned char {
        ConnectionTimeout,
        SendTimeout,
        ReceiveTimeout,
        BadCertificate,
        BadResponse,  // a reply with a status that is not valid, or a body that could not be read
        Cancelled,
        ConnectionError,
        Unknown,
    };

    HttpFailure(Kind kind, HttpRequest request, std::optional<HttpResponse> response = std::nullopt,
                QString message = {});

    Kind kind() const noexcept { return kind_; }
    static const char* kindName(Kind kind) noexcept;
    const HttpRequest& request() const { return request_; }
    HttpRequest& request() { return request_; }
    const std::optional<HttpResponse>& response() const { return response_; }
    // The status of the attached reply, or none.
    std::optional<int> status() const;
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return text_.c_str(); }

    // A connection error or a connect, send or receive time-out.
    bool isConnectionProblem() const noexcept;

    // The error this failure stands for: an AppException once mapped, or the error that caused it.
    const std::shared_ptr<const AppException>& attached() const { return attached_; }
    void setAttached(std::shared_ptr<const AppException> error) { attached_ = std::move(error); }
    // True once the main client's error mapping has run on it (the retry of a refused token comes back
    // mapped and is not mapped again).
    bool mapped() const { return mapped_; }
    void setMapped(bool value) { mapped_ = value; }

private:
    Kind kind_;
    HttpRequest request_;
    std::optional<HttpResponse> response_;
    QString message_;
    std::string text_;
    std::shared_ptr<const AppException> attached_;
    bool mapped_ = false;
};

}  // namespace tallowen
