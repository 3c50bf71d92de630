#include "features/auth/application/auth_controller.h"

#include <QTimeZone>
#include <stdexcept>

#include "core/network/cookie_jar.h"
#include "core/network/network_providers.h"
#include "core/storage/response_cache.h"
#include "core/storage/session_store.h"
#include "core/storage/storage_providers.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/utils/log.h"
#include "features/auth/application/session_life.h"
#include "features/auth/application/social_sign_in.h"
#include "features/auth/data/auth_api.h"

namespace tallowen {

QString deviceTimeZone() {
    const QByteArray id = QTimeZone::systemTimeZoneId();
    if (id.isEmpty() || !QTimeZone(id).isValid()) return QStringLiteral("UTC");
    return QString::fromUtf8(id);
}

QString responseCacheScopeFor(const std::optional<AuthUser>& user) {
    if (!user) return QString();
    const AuthUserFields& f = **user;
    return f.id + u':' + (f.teamId ? *f.teamId : QStringLiteral("null"));
}

std::optional<QString> carriedUserId(const AsyncValue<std::optional<AuthUser>>& state) {
    if (!state.hasValue() || !state.value()) return std::nullopt;
    return (*state.value())->id;
}

QCoro::Task<> resetSession(std::shared_ptr<SessionStore> sessions, std::shared_ptr<CookieJar> cookies,
                           std::shared_ptr<ResponseCache> cache) {
    co_await sessions->clear();
    cookies->deleteAll();
    co_await cache->clear();
}

namespace {

QCoro::Task<> resetSessionOf(Container& container) {
    return resetSession(container.read(sessionStoreProvider), container.read(cookieJarProvider),
                        container.read(responseCacheProvider));
}

// A reset whose failure is only logged: after a failed sign-in (whatever the refused reply left, a session
// or a cookie, goes again, and the sign-in's own error is what the caller hears of) and at sign-out (which
// ends signed out whatever the stores say).
QCoro::Task<> resetSessionLogged(QCoro::Task<> reset) {
    try {
        co_await std::move(reset);
    } catch (const CancelledException&) {
        throw;
    } catch (const std::exception& e) {
        logLine("auth", QStringLiteral("session reset failed: ") + QString::fromUtf8(e.what()));
    }
}

// A refusal that means the identity has no account yet.
bool meansNoAccount(const AppException& error) {
    const auto* refused = dynamic_cast<const RequestException*>(&error);
    if (!refused) return false;
    if (refused->code() == QStringLiteral("USER_NOT_FOUND")) return true;
    return refused->message() && refused->message()->startsWith(QStringLiteral("No account found with this"));
}

}  // namespace

void AuthController::publish(std::optional<AuthUser> user) {
    // The scope changes before anybody can see the new state, so no later request reads the old user's
    // cache.
    container().read(responseCacheProvider)->setScope(responseCacheScopeFor(user));
    setData(std::move(user));
}

QCoro::Task<std::optional<AuthUser>> AuthController::build() {
    const Ref ref = this->ref();
    ref.listen(sessionExpiredSignalProvider, [this, ref](const int*, const int&) {
        if (!ref.mounted()) return;
        launch("auth", signOutLocally());
    });
    const std::shared_ptr<ResponseCache> cache = ref.read(responseCacheProvider);
    const std::shared_ptr<AuthApi> api = ref.read(authApiProvider);
    // A session this computer kept that the service no longer knows ended while the client was away: it is
    // told as any other end of a session (the stale session goes with the local sign-out that follows).
    const bool keptSession = ref.read(sessionStoreProvider)->session().has_value();
    std::optional<AuthUser> user;
    try {
        const VerifyResult result = co_await api->verify();
        user = result.user;
        if (!user && keptSession && ref.mounted()) ref.container().notifier(sessionExpiredSignalProvider).fire();
    } catch (...) {
        const std::shared_ptr<const AppException> error = AppException::from(std::current_exception());
        // A check cancelled because this build ended: nothing to publish.
        if (error->kind() == AppException::Kind::Cancelled && !ref.mounted()) error->raise();
        if (error->kind() == AppException::Kind::Network) {
            // The error state keeps the previous user, and with it the cache's scope.
            logLine("auth", QStringLiteral("session check failed: ") + error->text());
            error->raise();
        }
        // Any other failure, a cancelled check included, counts as signed out.
        logLine("auth", QStringLiteral("session check refused: ") + error->text());
    }
    if (ref.mounted()) cache->setScope(responseCacheScopeFor(user));
    co_return user;
}

QCoro::Task<> AuthController::signOutLocally() {
    const auto edit = this->edit();
    co_await resetSessionLogged(resetSessionOf(container()));
    publish(std::nullopt);
}

// Called by methods that hold an edit; a sign-in's result is the newest word on the session, so it is
// published with the plain write.
QCoro::Task<void> AuthController::signInWith(QCoro::Task<AuthUser> signIn) {
    std::optional<AuthUser> user;
    std::exception_ptr error;
    try {
        user = co_await std::move(signIn);
    } catch (const CancelledException&) {
        throw;  // the scope is going: nothing to publish or reset
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        publish(std::nullopt);
        co_await resetSessionLogged(resetSessionOf(container()));
        AppException::from(error)->raise();
    }
    publish(std::move(user));
}

QCoro::Task<void> AuthController::login(QString email, QString password) {
    const auto edit = this->edit();
    co_await resetSessionOf(container());
    const std::shared_ptr<AuthApi> api = container().read(authApiProvider);
    co_await signInWith(api->login(std::move(email), std::move(password)));
}

QCoro::Task<void> AuthController::signup(QString email, QString name, QString password, QString teamName) {
    const auto edit = this->edit();
    co_await resetSessionOf(container());
    const QString timezone = deviceTimeZone();
    const std::shared_ptr<AuthApi> api = container().read(authApiProvider);
    co_await signInWith(api->signup(std::move(email), std::move(name), std::move(password), std::move(teamName),
                                    timezone));
}

QCoro::Task<SocialOutcome> AuthController::signInWithProvider(SocialProvider provider) {
    const auto edit = this->edit();
    const std::shared_ptr<SocialSignIn> social = container().read(socialSignInProvider);
    const std::optional<QString> token = co_await social->idToken(provider);
    if (!token) co_return SocialOutcome(SocialCancelled());
    co_await resetSessionOf(container());
    const QString timezone = deviceTimeZone();
    const std::shared_ptr<AuthApi> api = container().read(authApiProvider);
    std::optional<AuthUser> user;
    std::exception_ptr error;
    try {
        user = co_await api->socialLogin(*token, socialProviderName(provider), timezone);
    } catch (const CancelledException&) {
        throw;
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        co_await resetSessionLogged(resetSessionOf(container()));
        const std::shared_ptr<const AppException> mapped = AppException::from(error);
        if (meansNoAccount(*mapped)) co_return SocialOutcome(SocialNeedsTeam{provider, *token});
        mapped->raise();
    }
    publish(std::move(user));
    co_return SocialOutcome(SocialSignedIn());
}

QCoro::Task<SocialOutcome> AuthController::signUpWithProvider(SocialProvider provider) {
    const auto edit = this->edit();
    const std::shared_ptr<SocialSignIn> social = container().read(socialSignInProvider);
    const std::optional<QString> token = co_await social->idToken(provider);
    if (!token) co_return SocialOutcome(SocialCancelled());
    co_await resetSessionOf(container());
    co_return SocialOutcome(SocialNeedsTeam{provider, *token});
}

QCoro::Task<void> AuthController::completeSocialSignup(SocialNeedsTeam outcome, QString teamName) {
    const auto edit = this->edit();
    const QString timezone = deviceTimeZone();
    const std::shared_ptr<AuthApi> api = container().read(authApiProvider);
    co_await signInWith(api->socialLogin(outcome.idToken, socialProviderName(outcome.provider), timezone, true,
                                         std::move(teamName)));
}

QCoro::Task<void> AuthController::refresh() {
    auto edit = this->edit();
    const std::shared_ptr<AuthApi> api = container().read(authApiProvider);
    const VerifyResult result = co_await api->verify();
    // A sign-in or sign-out that came meanwhile is newer than this check: then the check is dropped.
    if (edit.current()) publish(result.user);
}

QCoro::Task<void> AuthController::logout() {
    const auto edit = this->edit();
    launch("auth", container().read(socialSignInProvider)->signOut());
    const std::shared_ptr<AuthApi> api = container().read(authApiProvider);
    try {
        co_await api->logout();
    } catch (const CancelledException&) {
        throw;
    } catch (...) {
        logLine("auth", QStringLiteral("logout: ") + describeError(std::current_exception()));
    }
    co_await signOutLocally();
}

const AsyncNotifierProvider<AuthController> authControllerProvider(ProviderOptions{false, "authControllerProvider"});

namespace {

// The user currentUserProvider returned last, per scope.
const Provider<std::shared_ptr<std::optional<AuthUser>>> lastCurrentUserProvider(
    [](Ref) { return std::make_shared<std::optional<AuthUser>>(); },
    ProviderOptions{false, "lastCurrentUserProvider"});

}  // namespace

const Provider<AuthUser> currentUserProvider(
    [](Ref ref) {
        const AsyncValue<std::optional<AuthUser>> state = ref.watch(authControllerProvider);
        const std::shared_ptr<std::optional<AuthUser>> last = ref.read(lastCurrentUserProvider);
        if (state.hasValue() && state.value()) *last = *state.value();
        if (!*last) throw std::logic_error("currentUserProvider read while signed out");
        return **last;
    },
    ProviderOptions{false, "currentUserProvider"});

const NotifierProvider<SplashIntroDone> splashIntroDoneProvider(ProviderOptions{false, "splashIntroDoneProvider"});

}  // namespace tallowen
