#pragma once
#include <QString>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace tallowen {

class HttpFailure;
class JsonValue;

// The application's one error model. Every failure that reaches a screen or a controller is one of the
// kinds below; `AppException::from` turns any caught error into one. The text form (what()) is the kind's
// name followed by the message in parentheses: "RequestException(No access)", "NetworkException()".
// Errors are immutable values; copy them freely.
class AppException : public std::exception {
public:
    enum class Kind : unsigned char {
        Unknown,
        Cancelled,
        Server,
        Request,
        NotFound,
        Forbidden,
        SessionExpired,
        Network,
    };

    Kind kind() const noexcept { return kind_; }
    // "UnknownException", "CancelledException", ...
    const char* kindName() const noexcept { return kindName(kind_); }
    static const char* kindName(Kind kind) noexcept;
    // The server's message (for most kinds), the text form of the caught error (unknown), or none.
    const std::optional<QString>& message() const noexcept { return message_; }
    const char* what() const noexcept override { return text_.c_str(); }
    QString text() const { return QString::fromStdString(text_); }

    // The HTTP client's failure this error was mapped from (request, reply, kind), or null.
    const HttpFailure* transportFailure() const noexcept { return transport_.get(); }
    const std::shared_ptr<const HttpFailure>& sharedTransportFailure() const noexcept { return transport_; }
    // A copy of this error (same kind, message and code) that carries `failure`.
    std::shared_ptr<const AppException> withTransportFailure(
        std::shared_ptr<const HttpFailure> failure) const;

    // Throws a copy of this error with its own type, so handlers can catch the kind.
    [[noreturn]] virtual void raise() const = 0;
    virtual std::shared_ptr<AppException> clone() const = 0;
    std::exception_ptr toExceptionPtr() const;

    // The error of the model for any caught error; never null (core/network/app_exception.cpp).
    static std::shared_ptr<const AppException> from(const std::exception_ptr& error);
    static std::shared_ptr<const AppException> from(const std::exception& error);
    // The user message of a reply body: "message", or "auth_error" when "message" is absent or null,
    // trimmed, when it is a text that is not blank; else none.
    static std::optional<QString> serverMessage(const JsonValue& body);

    // Same kind, message and code.
    friend bool operator==(const AppException& a, const AppException& b) {
        return a.kind_ == b.kind_ && a.message_ == b.message_ && a.code_ == b.code_;
    }

protected:
    AppException(Kind kind, std::optional<QString> message, std::optional<QString> code = std::nullopt);
    const std::optional<QString>& codeField() const noexcept { return code_; }

private:
    Kind kind_;
    std::optional<QString> message_;
    std::optional<QString> code_;
    std::string text_;
    std::shared_ptr<const HttpFailure> transport_;
};

namespace detail {
// Gives each kind its own raise() and clone().
template <class Self>
class AppExceptionOf : public AppException {
public:
    [[noreturn]] void raise() const override { throw static_cast<const Self&>(*this); }
    std::shared_ptr<AppException> clone() const override {
        return std::make_shared<Self>(static_cast<const Self&>(*this));
    }

protected:
    using AppException::AppException;
};
}  // namespace detail

// Any error that is not a failure of the HTTP client; the message is the error's text form.
class UnknownException final : public detail::AppExceptionOf<UnknownException> {
public:
    explicit UnknownException(std::optional<QString> message = std::nullopt)
        : AppExceptionOf(Kind::Unknown, std::move(message)) {}
};

// The operation was cancelled: its owner went away, or the request it waited for was aborted.
// Coroutines that see it unwind without touching their owner; launchers drop it silently.
class CancelledException final : public detail::AppExceptionOf<CancelledException> {
public:
    CancelledException() : AppExceptionOf(Kind::Cancelled, std::nullopt) {}
};

// Status 500 or above, a reply that could not be read, or a realtime request answered with nothing.
class ServerException final : public detail::AppExceptionOf<ServerException> {
public:
    explicit ServerException(std::optional<QString> message = std::nullopt)
        : AppExceptionOf(Kind::Server, std::move(message)) {}
};

// A refused request: an envelope with "done" false, or an error status without a kind of its own.
class RequestException final : public detail::AppExceptionOf<RequestException> {
public:
    explicit RequestException(std::optional<QString> message = std::nullopt,
                              std::optional<QString> code = std::nullopt)
        : AppExceptionOf(Kind::Request, std::move(message), std::move(code)) {}
    // The service's error code ("NO_DONE_STATUS", ...), compared case-sensitively.
    const std::optional<QString>& code() const noexcept { return codeField(); }
};

// Status 404 without an error code.
class NotFoundException final : public detail::AppExceptionOf<NotFoundException> {
public:
    explicit NotFoundException(std::optional<QString> message = std::nullopt)
        : AppExceptionOf(Kind::NotFound, std::move(message)) {}
};

// Status 403, or a 401 while the session is still valid.
class ForbiddenException final : public detail::AppExceptionOf<ForbiddenException> {
public:
    explicit ForbiddenException(std::optional<QString> message = std::nullopt)
        : AppExceptionOf(Kind::Forbidden, std::move(message)) {}
};

// Status 401: the session has ended.
class SessionExpiredException final : public detail::AppExceptionOf<SessionExpiredException> {
public:
    explicit SessionExpiredException(std::optional<QString> message = std::nullopt)
        : AppExceptionOf(Kind::SessionExpired, std::move(message)) {}
};

// No usable reply: no connection, a time-out, or no status.
class NetworkException final : public detail::AppExceptionOf<NetworkException> {
public:
    NetworkException() : AppExceptionOf(Kind::Network, std::nullopt) {}
};

// One-line text of an error for the debug log: what() of a std::exception, else "unknown error".
QString describeError(const std::exception_ptr& error);

// Like describeError, led by the error's (demangled) type: for crash reports.
QString describeErrorWithType(const std::exception_ptr& error);

}  // namespace tallowen
