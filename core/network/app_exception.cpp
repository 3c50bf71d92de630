// The error model: building the kinds, and mapping any caught error (HTTP failures above all) to one.
#include "core/json/json_reader.h"
#include "core/network/http_types.h"
#include "core/utils/errors.h"

namespace tallowen {

// The text is put together once, from the members, because the parameters have been moved from by
// now. A Request with the message "Denied" reads "RequestException(Denied)"; without a message the
// parentheses stay empty, and the code is not part of it.
AppException::AppException(Kind kind, std::optional<QString> message, std::optional<QString> code)
    : kind_(kind), message_(std::move(message)), code_(std::move(code)) {
    text_ = kindName(kind_);
    text_ += '(';
    if (message_) text_ += message_->toStdString();
    text_ += ')';
}

const char* AppException::kindName(Kind kind) noexcept {
    switch (kind) {
        case Kind::Unknown:
            return "UnknownException";
        case Kind::Cancelled:
            return "CancelledException";
        case Kind::Server:
            return "ServerException";
        case Kind::Request:
            return "RequestException";
        case Kind::NotFound:
            return "NotFoundException";
        case Kind::Forbidden:
            return "ForbiddenException";
        case Kind::SessionExpired:
            return "SessionExpiredException";
        case Kind::Network:
            return "NetworkException";
    }
    return "UnknownException";
}

// Sets the failure on a clone, so an exception that others already share stays as it was.
std::shared_ptr<const AppException> AppException::withTransportFailure(
    std::shared_ptr<const HttpFailure> failure) const {
    std::shared_ptr<AppException> copy = clone();
    copy->transport_ = std::move(failure);
    return copy;
}

// The throw is left to raise(), because throwing *this here would copy it as a plain AppException
// and lose the derived type.
std::exception_ptr AppException::toExceptionPtr() const {
    try {
        raise();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;  // raise() always throws
}

std::optional<QString> AppException::serverMessage(const JsonValue& body) {
    if (!body.isObject()) return std::nullopt;
    JsonValue value = body.field("message");
    // "auth_error" is read only when "message" is null or absent. A message that is a number or
    // only spaces gives none, without this second try.
    if (value.isNullOrAbsent()) value = body.field("auth_error");
    if (!value.isString()) return std::nullopt;
    const QString text = value.toString().trimmed();
    if (text.isEmpty()) return std::nullopt;
    return text;
}

namespace {

// A text value under `key` of an object, or none.
std::optional<QString> textField(const JsonValue& object, std::string_view key) {
    if (!object.isObject()) return std::nullopt;
    const JsonValue value = object.field(key);
    if (!value.isString()) return std::nullopt;
    return value.toString();
}

// The order of the checks decides the kind: an attached exception wins over everything, then the
// transport kinds, then the status. A kind that falls out of the switch is judged by its status
// alone.
std::shared_ptr<const AppException> fromFailure(const HttpFailure& failure) {
    if (failure.attached()) return failure.attached();
    switch (failure.kind()) {
        case HttpFailure::Kind::ConnectionTimeout:
        case HttpFailure::Kind::SendTimeout:
        case HttpFailure::Kind::ReceiveTimeout:
        case HttpFailure::Kind::ConnectionError:
            return std::make_shared<NetworkException>();
        case HttpFailure::Kind::Cancelled:
            return std::make_shared<CancelledException>();
        case HttpFailure::Kind::BadCertificate:
        case HttpFailure::Kind::BadResponse:
        case HttpFailure::Kind::Unknown:
            break;
    }
    const std::optional<int> status = failure.status();
    // Without a status there was no answer to judge, so the failure counts as a network one. The
    // next line uses response() unchecked and relies on a status coming only with a response.
    if (!status) return std::make_shared<NetworkException>();
    const JsonValue body = failure.response()->body();
    std::optional<QString> message = AppException::serverMessage(body);
    if (*status == 401) return std::make_shared<SessionExpiredException>(std::move(message));
    if (*status == 403) return std::make_shared<ForbiddenException>(std::move(message));
    const std::optional<QString> topCode = textField(body, "errorCode");
    // A 404 with a text "errorCode" goes on to become a RequestException that keeps the code; one
    // with {"errorCode": 7} or no such key is NotFound.
    if (*status == 404 && !topCode) return std::make_shared<NotFoundException>(std::move(message));
    if (*status >= 500) return std::make_shared<ServerException>(std::move(message));
    // The top-level "errorCode" when the key is there (even when it is not a text), else "body"."code".
    std::optional<QString> code;
    // For status 422, {"errorCode": 7, "body": {"code": "A"}} gives no code, while {"body":
    // {"code": "A"}} gives "A".
    if (body.isObject()) code = body.contains("errorCode") ? topCode : textField(body.field("body"), "code");
    return std::make_shared<RequestException>(std::move(message), std::move(code));
}

}  // namespace

std::shared_ptr<const AppException> AppException::from(const std::exception& error) {
    if (const auto* app = dynamic_cast<const AppException*>(&error)) return app->clone();
    if (const auto* failure = dynamic_cast<const HttpFailure*>(&error)) {
        std::shared_ptr<const AppException> mapped = fromFailure(*failure);
        // An attached exception may already carry the failure it came from; that one is kept.
        if (mapped->transportFailure()) return mapped;
        // The stored copy drops its attached exception, so the mapped exception does not carry
        // another AppException inside its own failure.
        HttpFailure detached = *failure;
        detached.setAttached(nullptr);
        return mapped->withTransportFailure(std::make_shared<const HttpFailure>(std::move(detached)));
    }
    return std::make_shared<UnknownException>(QString::fromUtf8(error.what()));
}

std::shared_ptr<const AppException> AppException::from(const std::exception_ptr& error) {
    // Rethrowing a null exception_ptr is undefined, so it is answered before the try.
    if (!error) return std::make_shared<UnknownException>(QStringLiteral("no error"));
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return from(e);
    } catch (...) {
        // Reached by thrown values that do not derive from std::exception, such as an int, which
        // have no what() to read.
        return std::make_shared<UnknownException>(describeError(error));
    }
}

}  // namespace tallowen
