#pragma once
// The client of the service's session paths under "/secure/": the session check, password sign-in and
// sign-up, sign-in with an identity token from Google or Apple, sign-out and the password-reset request.
#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "core/state/providers.h"
#include "features/auth/data/auth_user.h"

namespace tallowen {

class HttpClient;
class SessionStore;

// The session check's answer (GET /secure/verify).
struct VerifyResult {
    // True only when the reply's "authenticated" is the JSON value true.
    bool authenticated = false;
    // The service's reason ("auth_error") when it is a text.
    std::optional<QString> error;
    // Read only when authenticated and "user" is a map whose "id" is not null.
    std::optional<AuthUser> user;

    bool operator==(const VerifyResult&) const = default;
};

// Stateless apart from the shared client and session store. The sign-in calls (login, signup) take every
// status below 400 as a reply and follow no redirect, so the reply that sets the session cookie is the one
// read. A refusal ("done": false) fails with RequestException carrying the service's message and its
// "errorCode".
class AuthApi {
public:
    AuthApi(std::shared_ptr<HttpClient> client, std::shared_ptr<SessionStore> sessions)
        : client_(std::move(client)), sessions_(std::move(sessions)) {}

    // GET /secure/verify (query "strategy" only when given); a 401 here does not end the session.
    QCoro::Task<VerifyResult> verify(std::optional<QString> strategy = std::nullopt) const;
    QCoro::Task<AuthUser> login(QString email, QString password) const;
    QCoro::Task<AuthUser> signup(QString email, QString name, QString password, QString teamName,
                                 QString timezone) const;
    // POST /secure/<provider>/mobile. The session the reply carries ("sessionId", "sessionName") is kept
    // only when the service accepted the token; a refusal leaves no session behind.
    QCoro::Task<AuthUser> socialLogin(QString idToken, QString provider, QString timezone, bool isSignUp = false,
                                      std::optional<QString> teamName = std::nullopt) const;
    QCoro::Task<> logout() const;
    QCoro::Task<> requestPasswordReset(QString email) const;

private:
    std::shared_ptr<HttpClient> client_;
    std::shared_ptr<SessionStore> sessions_;
};

// Built from dioProvider and sessionStoreProvider.
extern const Provider<std::shared_ptr<AuthApi>> authApiProvider;
TALLOWEN_EXTERN_PROVIDER(authApiProvider);

}  // namespace tallowen
