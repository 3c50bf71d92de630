#pragma once
// The signed-in user of the whole application: the session check at start, sign-in and sign-up (password,
// Google, Apple), refresh and sign-out, and the session reset before every new session.
#include <QString>
#include <optional>
#include <variant>
#include <qcoro/qcorotask.h>

#include "core/state/state.h"
#include "features/auth/data/auth_user.h"
#include "features/auth/data/social_provider.h"

namespace tallowen {

// The result of a Google or Apple sign-in.
struct SocialCancelled {
    bool operator==(const SocialCancelled&) const = default;
};
struct SocialSignedIn {
    bool operator==(const SocialSignedIn&) const = default;
};
struct SocialNeedsTeam {
    SocialProvider provider;
    QString idToken;
    bool operator==(const SocialNeedsTeam&) const = default;
};
using SocialOutcome = std::variant<SocialCancelled, SocialSignedIn, SocialNeedsTeam>;

// State: loading during the first check, data with a user when signed in, data without one when signed
// out, an error when the first check failed for lack of connection (possibly still carrying a user).
class AuthController : public AsyncNotifier<std::optional<AuthUser>> {
public:
    QCoro::Task<std::optional<AuthUser>> build() override;

    QCoro::Task<void> login(QString email, QString password);
    QCoro::Task<void> signup(QString email, QString name, QString password, QString teamName);
    QCoro::Task<SocialOutcome> signInWithProvider(SocialProvider provider);
    QCoro::Task<SocialOutcome> signUpWithProvider(SocialProvider provider);
    QCoro::Task<void> completeSocialSignup(SocialNeedsTeam outcome, QString teamName);
    // Checks the session again and publishes its user (or none); a failure leaves the state as it was, and
    // so does a sign-in or sign-out that came while the check ran (it is newer).
    QCoro::Task<void> refresh();
    // Signs out on the service and locally; never fails for service errors.
    QCoro::Task<void> logout();

private:
    // Sets the response cache's scope for `user`, then publishes it: the scope is never behind the state.
    void publish(std::optional<AuthUser> user);
    // The session reset, then signed out (the reaction to an ended session, and the end of sign-out).
    QCoro::Task<> signOutLocally();
    // Publishes the user the sign-in gives; on failure publishes signed out and throws the mapped error.
    QCoro::Task<void> signInWith(QCoro::Task<AuthUser> signIn);
};

// Not disposed automatically; kept across a team switch.
extern const AsyncNotifierProvider<AuthController> authControllerProvider;
TALLOWEN_EXTERN_ASYNC_NOTIFIER(authControllerProvider);

// The signed-in user as a plain value: the user the controller's state carries, else the one it returned
// last; reading it before anybody signed in fails with "currentUserProvider read while signed out".
extern const Provider<AuthUser> currentUserProvider;
TALLOWEN_EXTERN_PROVIDER(currentUserProvider);

// False at start; the router keeps the splash page until finish() sets it.
class SplashIntroDone : public Notifier<bool> {
public:
    bool build() override { return false; }
    void finish() { setState(true); }
};
extern const NotifierProvider<SplashIntroDone> splashIntroDoneProvider;
TALLOWEN_EXTERN_NOTIFIER(splashIntroDoneProvider);

}  // namespace tallowen
