/*
 * Turns a sign-in into a user the service has confirmed. Login, sign-up and the identity-token
 * sign-in post their data, fail on a refusal and then run one shared session check, whose user is
 * the result; the reply to the post itself is never used as the user. The check reports "not
 * authenticated" as a plain result, and the sign-in calls turn a missing user into an exception.
 * The session store is touched by the identity-token sign-in alone, which writes to it on
 * acceptance and clears it on refusal.
 */
#include "features/auth/data/auth_api.h"

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "core/storage/session_store.h"
#include "core/storage/storage_providers.h"
#include "core/utils/errors.h"

namespace tallowen {

namespace {

// Every status below 400 is a reply and no redirect is followed: the reply that sets the session cookie
// is the one read.
RequestOptions signInOptions() {
    RequestOptions options;
    options.lastValidStatus = 399;
    options.followRedirects = false;
    options.noCache = true;
    return options;
}

// The body as a map: a missing body (or one that is not a map) counts as an empty map.
JsonValue bodyMapOf(const HttpResponse& reply) {
    const JsonValue body = reply.body();
    return body.isObject() ? body : emptyJsonObject();
}

// Gives none for a value that is not a JSON string, so an "errorCode" of 12 is dropped rather than
// turned into text.
std::optional<QString> textOf(const JsonValue& value) {
    if (!value.isString()) return std::nullopt;
    return value.toString();
}

// A map whose "done" is false fails with the service's message and its "errorCode".
void rejectRefusal(const HttpResponse& reply) {
    const JsonValue body = reply.body();
    // A redirect without a JSON body passes, and so does a map without "done"; after a sign-in the
    // session check then decides.
    if (!body.isObject()) return;
    const JsonValue done = body["done"];
    if (done.isBool() && !done.toBool()) {
        throw RequestException(AppException::serverMessage(body), textOf(body["errorCode"]));
    }
}

VerifyResult readVerify(const HttpResponse& reply) {
    const JsonValue body = bodyMapOf(reply);
    VerifyResult result;
    const JsonValue authenticated = body["authenticated"];
    // The text "true" or the number 1 does not count as signed in.
    result.authenticated = authenticated.isBool() && authenticated.toBool();
    result.error = textOf(body["auth_error"]);
    const JsonValue user = body["user"];
    // The id is tested first because AuthUser::fromJson fails without one. A reply with
    // "authenticated": true and "user": {} gives an authenticated result with no user, which
    // verify hands on and verifiedUser rejects.
    if (result.authenticated && user.isObject() && !user["id"].isNullOrAbsent()) {
        result.user = AuthUser::fromJson(user);
    }
    return result;
}

QCoro::Task<VerifyResult> verifyWith(std::shared_ptr<HttpClient> client, std::optional<QString> strategy) {
    HttpQuery query;
    if (strategy) query.push_back({QStringLiteral("strategy"), *strategy});
    RequestOptions options;
    options.silent401 = true;
    const HttpResponse reply = co_await apiCall(std::move(client), "GET", QStringLiteral("/secure/verify"),
                                             std::move(query), std::nullopt, options);
    co_return readVerify(reply);
}

// The user of the session check that follows a sign-in; none fails with the check's reason.
QCoro::Task<AuthUser> verifiedUser(std::shared_ptr<HttpClient> client, std::optional<QString> strategy) {
    const VerifyResult result = co_await verifyWith(std::move(client), std::move(strategy));
    if (!result.user) throw RequestException(result.error);
    co_return *result.user;
}

}  // namespace

const Provider<std::shared_ptr<AuthApi>> authApiProvider(
    [](Ref ref) { return std::make_shared<AuthApi>(ref.watch(dioProvider), ref.watch(sessionStoreProvider)); },
    ProviderOptions{false, "authApiProvider"});

// Hands on the helper's task, which holds its own client pointer and uses nothing of this object.
QCoro::Task<VerifyResult> AuthApi::verify(std::optional<QString> strategy) const {
    return verifyWith(client_, std::move(strategy));
}

QCoro::Task<AuthUser> AuthApi::login(QString email, QString password) const {
    // Copied before the first co_await: a QCoro task starts at the call, and the AuthApi may be
    // destroyed while it is suspended, so client_ must not be read after that.
    std::shared_ptr<HttpClient> client = client_;
    JsonObjectWriter body;
    // The password goes out exactly as given, blanks included.
    body.set("email", email.trimmed()).set("password", password);
    const HttpResponse reply = co_await apiCall(client, "POST", QStringLiteral("/secure/login"), {}, body.toBytes(),
                                             signInOptions());
    // Comes before the session check, so that a refusal reaches the caller with the service's
    // message and code instead of the check's reason.
    rejectRefusal(reply);
    co_return co_await verifiedUser(std::move(client), QStringLiteral("login"));
}

QCoro::Task<AuthUser> AuthApi::signup(QString email, QString name, QString password, QString teamName,
                                      QString timezone) const {
    std::shared_ptr<HttpClient> client = client_;
    JsonObjectWriter body;
    body.set("name", name.trimmed()).set("email", email.trimmed()).set("password", password);
    body.set("team_name", teamName.trimmed()).set("timezone", timezone);
    const HttpResponse reply = co_await apiCall(client, "POST", QStringLiteral("/secure/signup"), {}, body.toBytes(),
                                             signInOptions());
    rejectRefusal(reply);
    co_return co_await verifiedUser(std::move(client), QStringLiteral("signup"));
}

QCoro::Task<AuthUser> AuthApi::socialLogin(QString idToken, QString provider, QString timezone, bool isSignUp,
                                           std::optional<QString> teamName) const {
    std::shared_ptr<HttpClient> client = client_;
    // The store is needed after the awaits as well, so it gets a local copy like the client.
    std::shared_ptr<SessionStore> sessions = sessions_;
    JsonObjectWriter body;
    body.set("idToken", idToken).set("isSignUp", isSignUp).set("timezone", timezone);
    if (teamName) body.set("team_name", teamName->trimmed());
    RequestOptions options;
    options.noCache = true;
    const HttpResponse reply =
        co_await apiCall(client, "POST", QStringLiteral("/secure/") + encodePathSegment(provider) + "/mobile", {},
                      body.toBytes(), options);
    const JsonValue map = bodyMapOf(reply);
    const JsonValue done = map["done"];
    // A reply with "done": true but no "user" map falls through to the refusal below.
    const bool accepted = done.isBool() && done.toBool() && map["user"].isObject();
    if (accepted) {
        const std::optional<QString> sessionId = textOf(map["sessionId"]);
        const std::optional<QString> sessionName = textOf(map["sessionName"]);
        // Saved before the check, which then runs with the new session in the store. If one of the
        // two texts is missing, nothing is saved and the check alone decides.
        if (sessionId && sessionName) co_await sessions->saveSession(*sessionId, *sessionName);
        co_return co_await verifiedUser(std::move(client), std::nullopt);
    }
    // Message and code are taken from the reply here but thrown after the clearing, so the caller
    // sees the failure with the store already emptied, also of a session that was there before
    // this call.
    RequestException refusal(AppException::serverMessage(map), textOf(map["errorCode"]));
    // A refused token leaves no session behind, whatever the reply's headers carried.
    if (sessions->session()) co_await sessions->clear();
    throw refusal;
}

// Tells the service alone; the session in sessions_ is left as it is.
QCoro::Task<> AuthApi::logout() const {
    RequestOptions options;
    options.silent401 = true;
    options.noCache = true;
    const HttpQuery query = {{QStringLiteral("isMobile"), QStringLiteral("true")}};
    co_await apiCall(client_, "GET", QStringLiteral("/secure/logout"), query, std::nullopt, options);
}

QCoro::Task<> AuthApi::requestPasswordReset(QString email) const {
    JsonObjectWriter body;
    body.set("email", email.trimmed());
    RequestOptions options;
    options.noCache = true;
    // No member is read after this await, so the AuthApi may be a local that ends before the
    // reply, as in ForgotPasswordScreen::send.
    const HttpResponse reply = co_await apiCall(client_, "POST", QStringLiteral("/secure/reset-password"), {},
                                             body.toBytes(), options);
    rejectRefusal(reply);
}

}  // namespace tallowen
