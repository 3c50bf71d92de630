/*
 * Implements the HTTP client's values: header lists, percent-encoding, replies and failures.
 * Headers form an ordered list searched from the front, so repeated names can stand side by side
 * until one is set anew. A reply decodes its JSON once, in its constructor. A failure likewise
 * composes its text up front, so that what() only hands out a pointer.
 */
#include "core/network/http_types.h"

#include "core/json/json_error.h"
#include "core/utils/errors.h"

namespace tallowen {

std::optional<QByteArray> findHeader(const HttpHeaders& headers, QByteArrayView name) {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return std::nullopt;
}

void removeHeader(HttpHeaders& headers, QByteArrayView name) {
    headers.removeIf([name](const auto& pair) { return pair.first.compare(name, Qt::CaseInsensitive) == 0; });
}

void setHeader(HttpHeaders& headers, const QByteArray& name, const QByteArray& value) {
    removeHeader(headers, name);
    // The new pair goes to the end, so a replaced header loses its old place: setting A in the
    // list A, B gives B, A.
    headers.append({name, value});
}

QString encodePathSegment(const QString& segment) {
    // The encoded form is pure ASCII, so Latin-1 loses nothing: "é" becomes "%C3%A9".
    return QString::fromLatin1(QUrl::toPercentEncoding(segment));
}

QByteArray encodeQuery(const HttpQuery& query) {
    QByteArray encoded;
    for (const auto& [key, value] : query) {
        // Each pair adds at least "=", so the text is empty only before the first pair. The pairs
        // (a, 1) and (b, "x y") give "a=1&b=x%20y".
        if (!encoded.isEmpty()) encoded += '&';
        encoded += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return encoded;
}

QString HttpRequest::pathOnly() const {
    const qsizetype mark = path.indexOf(QLatin1Char('?'));
    return mark < 0 ? path : path.left(mark);
}

HttpResponse::HttpResponse(HttpRequest request, int status, HttpHeaders headers, QByteArray bytes,
                           ResponseType type)
    : request_(std::move(request)), status_(status), headers_(std::move(headers)), bytes_(std::move(bytes)) {
    // A body of nothing but white space counts as empty: it gives neither a document nor a decode
    // error.
    if (type != ResponseType::Json || bytes_.trimmed().isEmpty()) return;
    try {
        // Copies of the reply share this one parsed document instead of parsing again.
        json_ = std::make_shared<const JsonDocument>(JsonDocument::parse(bytes_));
    } catch (const JsonError& e) {
        // A parse error does not escape the constructor, so the status, headers and raw bytes stay
        // available to the caller.
        decodeError_ = QString::fromStdString(e.what());
    }
}

JsonValue HttpResponse::body() const {
    return json_ ? json_->root() : JsonValue();
}

HttpFailure::HttpFailure(Kind kind, HttpRequest request, std::optional<HttpResponse> response,
                         QString message)
    : kind_(kind),
      request_(std::move(request)),
      response_(std::move(response)),
      message_(std::move(message)) {
    // Built from the members, since the parameters have been moved from. The result looks like
    // "HttpFailure(bad response, GET /api/v1/tasks, status 500: message)"; pathOnly() keeps query
    // values out of it.
    std::string text = "HttpFailure(";
    text += kindName(kind_);
    text += ", ";
    text += request_.method.toStdString();
    text += ' ';
    text += request_.pathOnly().toStdString();
    if (response_) text += ", status " + std::to_string(response_->status());
    if (!message_.isEmpty()) text += ": " + message_.toStdString();
    text += ')';
    text_ = std::move(text);
}

const char* HttpFailure::kindName(Kind kind) noexcept {
    switch (kind) {
        case Kind::ConnectionTimeout:
            return "connection time-out";
        case Kind::SendTimeout:
            return "send time-out";
        case Kind::ReceiveTimeout:
            return "receive time-out";
        case Kind::BadCertificate:
            return "bad certificate";
        case Kind::BadResponse:
            return "bad response";
        case Kind::Cancelled:
            return "cancelled";
        case Kind::ConnectionError:
            return "connection error";
        case Kind::Unknown:
            return "unknown";
    }
    // Reached only by a value outside the enumeration.
    return "unknown";
}

std::optional<int> HttpFailure::status() const {
    // A default-constructed reply has status 0, which is reported as no status.
    if (!response_ || response_->status() <= 0) return std::nullopt;
    return response_->status();
}

bool HttpFailure::isConnectionProblem() const noexcept {
    // A bad certificate is not in the list, so the offline cache does not answer for it.
    return kind_ == Kind::ConnectionError || kind_ == Kind::ConnectionTimeout || kind_ == Kind::SendTimeout ||
           kind_ == Kind::ReceiveTimeout;
}

}  // namespace tallowen
