// AuthApi and AuthController over a scripted transport: the golden requests of the session paths, the
// session check, sign-in, sign-up and sign-out with the session reset, the cache scope, the ended session,
// the current user, and sign-in with an identity token (the browser played by the test).
#include "features/auth/application/auth_controller.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QNetworkCookie>
#include <QTemporaryDir>

#include "core/network/cookie_jar.h"
#include "core/network/network_providers.h"
#include "core/storage/response_cache.h"
#include "core/storage/session_store.h"
#include "core/storage/storage_providers.h"
#include "core/utils/errors.h"
#include "features/auth/application/session_life.h"
#include "features/auth/application/social_sign_in.h"
#include "features/auth/data/auth_api.h"
#include "tests/features/auth/auth_test_support.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_secret_store.h"
#include "tests/support/fake_transport.h"
#include "tests/support/log_capture.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// The id and the team together make the cache scope "u1:t1" that the tests below expect.
const QByteArray kAda =
    R"({"authenticated": true, "user": {"id": "u1", "email": "ada@x.test", "name": "Ada L", "team_id": "t1"}})";
// A user without a team or a name, whose cache scope reads "u2:null".
const QByteArray kNoTeam = R"({"authenticated": true, "user": {"id": "u2", "email": "ben@x.test"}})";
const QByteArray kSignedOut = R"({"authenticated": false, "auth_error": "Not signed in", "user": null})";

// The scope is built over stores the fixture also holds itself, so a test can fill or inspect the
// session, the cookies and the cache directly while the controller works on the same objects. The
// constructor only scripts the token and sign-out replies; a test adds the others and then calls
// start, or asks for the controller's future itself.
class AuthTest : public ::testing::Test {
protected:
    AuthTest() {
        EXPECT_TRUE(cacheDir.isValid());
        // Created in the body and not beside its declaration, after the check that the temporary
        // directory exists.
        cache = ResponseCache::create(cacheDir.path(), 400);
        SocialSignInSettings social;
        social.serviceBaseUrl = QUrl(QStringLiteral("https://service.test"));
        social.appleAuthorizeHost = QStringLiteral("apple.test");
        social.pageLanguage = QStringLiteral("en");
        // The overrides go into the options before these are moved into the container, so the
        // controller is first built with the test's browser and clock.
        Container::Options options =
            test::scriptedScope(transport, {.sessions = sessions, .cookies = jar, .cache = cache});
        options.overrides.push_back(socialSignInSettingsProvider.overrideWithValue(social));
        options.overrides.push_back(browserOpenerProvider.overrideWithValue(browser.opener()));
        options.overrides.push_back(authClockProvider.overrideWithValue(&clock));
        container = std::make_unique<Container>(std::move(options));
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        transport->on("GET", "/secure/logout", FakeReply::json(200, R"({"done": true, "body": null})"));
    }

    // Keychain writes that the interceptors started without waiting land before the stores go.
    ~AuthTest() override { test::runTurns(5); }

    AuthController& controller() { return container->notifier(authControllerProvider); }
    AsyncValue<std::optional<AuthUser>> state() { return container->read(authControllerProvider); }
    // Gives no user both when signed out and when the state has no value at all, as after a failed
    // first check. Tests that must tell these apart also look at state().
    std::optional<AuthUser> user() {
        const auto s = state();
        return s.hasValue() ? s.value() : std::nullopt;
    }
    // Starts the controller with the session check answering `verify`.
    void start(const QByteArray& verify) {
        // The reply must be scripted before the future is asked for, because that is what builds
        // the controller and runs its first check. The reply stays in place, so later checks in
        // the same test get it too unless the test scripts another.
        transport->on("GET", "/secure/verify", FakeReply::json(200, verify));
        test::waitFor(container->future(authControllerProvider));
    }
    // A session, a cookie and a cached reply: what a reset must remove.
    void leaveOldSession() {
        // Waits for the write to end, so that it can't land after the reset a test is about to run
        // and bring the old session back.
        test::waitFor(sessions->saveSession(QStringLiteral("old-id"), QStringLiteral("old-name")));
        jar->insertCookie(QNetworkCookie("tallowen.sid", "old"));
        // Written straight into the cache's directory, past ResponseCache. A failed ASSERT here
        // leaves only this helper, not the calling test.
        QFile file(cacheDir.filePath(QStringLiteral("0000000000000abc.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{}");
    }
    // Looks at the files on disk, so it also sees entries that were not written through the cache
    // object.
    bool cacheEmpty() { return QDir(cacheDir.path()).entryList(QDir::Files).isEmpty(); }

    // Order matters from here down. Members are built from top to bottom, so the secrets exist
    // before the session store made from them, and they are destroyed from bottom to top, so the
    // container goes first, while the clock it points to and the browser still exist.
    QTemporaryDir cacheDir;
    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::shared_ptr<test::FakeSecretStore> secrets = std::make_shared<test::FakeSecretStore>();
    std::shared_ptr<SessionStore> sessions = SessionStore::create(secrets);
    std::shared_ptr<ResponseCache> cache;
    std::shared_ptr<CookieJar> jar = std::make_shared<CookieJar>();
    test::FakeClock clock;
    test::BrowserPlayer browser;
    std::unique_ptr<Container> container;
};

// ---------------------------------------------------------------------------------------------------
// AuthApi

TEST_F(AuthTest, EverySessionCallSendsItsGoldenRequest) {
    transport->on("GET", "/secure/verify", FakeReply::json(200, kAda));
    transport->on("POST", "/secure/login", FakeReply::json(200, R"({"done": true})"));
    transport->on("POST", "/secure/signup", FakeReply::json(200, R"({"done": true})"));
    transport->on("POST", "/secure/google/mobile", FakeReply::json(200, R"({"done": true, "user": {}})"));
    transport->on("POST", "/secure/reset-password", FakeReply::json(200, R"({"done": true})"));
    const auto api = container->read(authApiProvider);
    // Fetches the latest request of a path. When nothing was sent it records a failure with the
    // path and returns a default request, since last() must not be called on an empty list.
    const auto last = [&](const QByteArray& method, const QString& path) {
        const QList<HttpRequest> sent = transport->requestsTo(method, path);
        EXPECT_FALSE(sent.isEmpty()) << path.toStdString();
        return sent.isEmpty() ? HttpRequest() : sent.last();
    };

    // Called on its own first, because the sign-in and sign-up calls below run a check of their
    // own with a query.
    test::waitFor(api->verify());
    HttpRequest r = last("GET", "/secure/verify");
    EXPECT_TRUE(r.query.isEmpty());
    EXPECT_TRUE(r.options.silent401);

    // The email loses its outer spaces, but the password is sent exactly as typed, because spaces
    // can be part of it.
    test::waitFor(api->login(QStringLiteral("  ada@x.test "), QStringLiteral(" pass word ")));
    r = last("POST", "/secure/login");
    EXPECT_EQ(*r.body, R"({"email":"ada@x.test","password":" pass word "})");
    // With redirects not followed and statuses up to 399 accepted, a 302 from the sign-in comes
    // back as a reply and not as an error.
    EXPECT_FALSE(r.options.followRedirects);
    EXPECT_EQ(r.options.lastValidStatus, 399);
    EXPECT_EQ(last("GET", "/secure/verify").query, (HttpQuery{{"strategy", "login"}}));

    // Name, email and team are trimmed; the password keeps its leading space here too.
    test::waitFor(api->signup(QStringLiteral(" ada@x.test"), QStringLiteral(" Ada "), QStringLiteral(" pw"),
                        QStringLiteral(" Team "), QStringLiteral("Europe/Tirane")));
    r = last("POST", "/secure/signup");
    EXPECT_EQ(*r.body,
              R"({"name":"Ada","email":"ada@x.test","password":" pw","team_name":"Team","timezone":"Europe/Tirane"})");
    EXPECT_FALSE(r.options.followRedirects);
    EXPECT_EQ(last("GET", "/secure/verify").query, (HttpQuery{{"strategy", "signup"}}));

    // The plain sign-in leaves "team_name" out altogether; with the sign-up flag and a team it is
    // added at the end, trimmed.
    test::waitFor(api->socialLogin(QStringLiteral("tok"), QStringLiteral("google"), QStringLiteral("UTC")));
    EXPECT_EQ(*last("POST", "/secure/google/mobile").body, R"({"idToken":"tok","isSignUp":false,"timezone":"UTC"})");
    // The previous check carried strategy=signup, so an empty query on the latest one shows that
    // the token sign-in ran a check of its own, without a strategy.
    EXPECT_TRUE(last("GET", "/secure/verify").query.isEmpty());
    test::waitFor(api->socialLogin(QStringLiteral("tok"), QStringLiteral("google"), QStringLiteral("UTC"), true,
                             QStringLiteral(" New team ")));
    EXPECT_EQ(*last("POST", "/secure/google/mobile").body,
              R"({"idToken":"tok","isSignUp":true,"timezone":"UTC","team_name":"New team"})");

    test::waitFor(api->logout());
    r = last("GET", "/secure/logout");
    EXPECT_EQ(r.query, (HttpQuery{{"isMobile", "true"}}));
    EXPECT_TRUE(r.options.silent401);

    test::waitFor(api->requestPasswordReset(QStringLiteral(" ada@x.test ")));
    EXPECT_EQ(*last("POST", "/secure/reset-password").body, R"({"email":"ada@x.test"})");
}

// The flag and the user are read separately: a user without a usable id still leaves authenticated
// true, with no user. The flag must be a real boolean, so the text "true" counts as false, and a
// reason that isn't a text is dropped.
TEST_F(AuthTest, SessionCheckReadsOnlyAnAuthenticatedUserWithAnId) {
    const struct {
        const char* name;
        QByteArray body;
        bool authenticated;
        std::optional<QString> error;
        std::optional<QString> userId;
    } rows[] = {
        {"signed in", kAda, true, std::nullopt, "u1"},
        {"user without id", R"({"authenticated": true, "user": {"email": "a@x.test"}})", true, std::nullopt,
         std::nullopt},
        {"user with null id", R"({"authenticated": true, "user": {"id": null, "email": "a@x.test"}})", true,
         std::nullopt, std::nullopt},
        {"authenticated as text", R"({"authenticated": "true", "user": {"id": "u1", "email": "a@x.test"}})", false,
         std::nullopt, std::nullopt},
        {"signed out with reason", kSignedOut, false, "Not signed in", std::nullopt},
        {"user not a map", R"({"authenticated": true, "user": "u1"})", true, std::nullopt, std::nullopt},
        {"empty body", "", false, std::nullopt, std::nullopt},
        {"reason not a text", R"({"authenticated": false, "auth_error": 4})", false, std::nullopt, std::nullopt},
    };
    const auto api = container->read(authApiProvider);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        transport->on("GET", "/secure/verify", FakeReply::json(200, row.body));
        const VerifyResult result = test::waitFor(api->verify());
        EXPECT_EQ(result.authenticated, row.authenticated);
        EXPECT_EQ(result.error, row.error);
        // The star opens the optional and the arrow reaches into AuthUser, which gives its fields
        // through ->. The id is compared as an optional so that a row can also expect no user.
        EXPECT_EQ(result.user ? std::optional<QString>((*result.user)->id) : std::nullopt, row.userId);
    }
}

// Unlike a missing id, which only yields no user, a field of the wrong kind in a user that has an
// id, here "owner" as text, makes the whole check throw.
TEST_F(AuthTest, AMalformedUserOfAnAuthenticatedCheckFailsTheCheck) {
    transport->on("GET", "/secure/verify",
                  FakeReply::json(200, R"({"authenticated": true, "user": {"id": "u1", "email": "a", "owner": "true"}})"));
    EXPECT_ANY_THROW(test::waitFor(container->read(authApiProvider)->verify()));
}

// auth_error stands in only when "message" is absent. A blank message still counts as present: it
// becomes no message, and the "Locked" beside it is not used. A code that isn't a text is dropped
// without losing the message.
TEST_F(AuthTest, ARefusedSignInCarriesTheServicesMessageAndCode) {
    const struct {
        const char* name;
        QByteArray body;
        std::optional<QString> message;
        std::optional<QString> code;
    } rows[] = {
        {"message and code", R"({"done": false, "message": "Wrong password.", "errorCode": "INVALID_CREDENTIALS"})",
         "Wrong password.", "INVALID_CREDENTIALS"},
        {"auth_error when no message", R"({"done": false, "auth_error": "Account locked"})", "Account locked",
         std::nullopt},
        {"blank message does not fall back", R"({"done": false, "message": "  ", "auth_error": "Locked"})",
         std::nullopt, std::nullopt},
        {"code not a text", R"({"done": false, "message": "No", "errorCode": 12})", "No", std::nullopt},
    };
    // This start runs the one session check that the count at the end allows.
    start(kSignedOut);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        transport->on("POST", "/secure/login", FakeReply::json(200, row.body));
        try {
            test::waitFor(controller().login(QStringLiteral("ada@x.test"), QStringLiteral("pw")));
            // Reached only if the sign-in didn't throw. The try block replaces EXPECT_THROW
            // because the exception's message and code are compared too.
            ADD_FAILURE() << "signed in";
        } catch (const RequestException& e) {
            EXPECT_EQ(e.message(), row.message);
            EXPECT_EQ(e.code(), row.code);
        }
        EXPECT_EQ(user(), std::nullopt);
    }
    EXPECT_EQ(transport->count("GET", "/secure/verify"), 1) << "a refusal runs no session check";
}

// The service accepts the password, but the check that follows still gets the signed-out reply
// scripted by start. A sign-in counts only once the check confirms it, and the check's auth_error
// becomes the message.
TEST_F(AuthTest, SignInAfterARefusedSessionCheckFailsWithTheChecksReason) {
    start(kSignedOut);
    transport->on("POST", "/secure/login", FakeReply::json(200, R"({"done": true})"));
    try {
        test::waitFor(controller().login(QStringLiteral("ada@x.test"), QStringLiteral("pw")));
        ADD_FAILURE() << "signed in";
    } catch (const RequestException& e) {
        EXPECT_EQ(e.message(), "Not signed in");
        EXPECT_EQ(e.code(), std::nullopt);
    }
    EXPECT_EQ(user(), std::nullopt);
}

// Starts with a signed-in user on purpose: a failed attempt to sign in again doesn't bring the
// earlier user back, and the cache scope is cleared along with the user.
TEST_F(AuthTest, AnErrorStatusOfTheSignInIsMappedAndSignsOut) {
    start(kAda);
    transport->on("POST", "/secure/login", FakeReply::json(400, R"({"done": false, "message": "Bad request"})"));
    EXPECT_THROW(test::waitFor(controller().login(QStringLiteral("a"), QStringLiteral("b"))), RequestException);
    EXPECT_EQ(user(), std::nullopt);
    EXPECT_EQ(cache->scope(), "");
}

// ---------------------------------------------------------------------------------------------------
// Start

TEST_F(AuthTest, StartPublishesTheCheckedUserAndScopesTheCache) {
    start(kAda);
    ASSERT_TRUE(user());
    EXPECT_EQ((*user())->id, "u1");
    EXPECT_EQ(cache->scope(), "u1:t1");
}

// Being offline is kept apart from being signed out: the future throws and the state holds an
// error, so a caller can tell "unknown" from "no user".
TEST_F(AuthTest, StartWithoutConnectionIsAnError) {
    transport->setDown(true);
    EXPECT_THROW(test::waitFor(container->future(authControllerProvider)), NetworkException);
    EXPECT_TRUE(state().hasError());
    EXPECT_EQ(transport->count("GET", "/secure/verify"), 1) << "a failed first check is not retried";
    EXPECT_EQ(cache->scope(), "");
}

// The service was reached but failed, and the start settles as data without a user. hasData
// matters here, since user() alone would look the same after an error.
TEST_F(AuthTest, StartWithAnyOtherFailureIsSignedOut) {
    transport->on("GET", "/secure/verify", FakeReply::json(500, R"({"done": false, "message": "Down"})"));
    EXPECT_EQ(test::waitFor(container->future(authControllerProvider)), std::nullopt);
    EXPECT_TRUE(state().hasData());
}

// ---------------------------------------------------------------------------------------------------
// Sign-in, sign-up

TEST_F(AuthTest, SignInResetsTheOldSessionThenPublishesTheUserAndTheScope) {
    start(kSignedOut);
    leaveOldSession();
    ASSERT_FALSE(cacheEmpty());
    // Both records are emptied after the old session was set up, so the removal looked for below
    // can only come from the sign-in.
    secrets->calls.clear();
    transport->clearRequests();
    // A handler instead of a fixed reply, because it runs when the request goes out and can look
    // at the stores at that moment. Checked after the sign-in, they would already hold the new
    // session.
    transport->on("POST", "/secure/login", [&](const HttpRequest& request) {
        // The reset is over before the sign-in is sent.
        EXPECT_FALSE(sessions->session());
        EXPECT_TRUE(jar->cookies().isEmpty());
        EXPECT_TRUE(cacheEmpty());
        // An old session id still sent here would tie the new sign-in to the previous session.
        EXPECT_FALSE(request.header("x-session-id"));
        // The new session arrives in the reply's headers, after the reset, so the reset can't wipe
        // it.
        return FakeReply::json(200, R"({"done": true})", {{"x-session-id", "s1"}, {"x-session-name", "sid"}});
    });
    // Replaces the signed-out reply from start; without it the check after the sign-in would
    // refuse.
    transport->on("GET", "/secure/verify", FakeReply::json(200, kAda));

    test::waitFor(controller().login(QStringLiteral("ada@x.test"), QStringLiteral("pw")));
    EXPECT_TRUE(secrets->calls.contains("remove session_id"));
    ASSERT_TRUE(user());
    EXPECT_EQ((*user())->name, "Ada L");
    EXPECT_EQ(cache->scope(), "u1:t1") << "set with the state, before anything else runs";

    // A second sign-in over a signed-in user replaces both user and scope. A missing team is
    // written as "null", so the scope becomes "u2:null".
    transport->on("GET", "/secure/verify", FakeReply::json(200, kNoTeam));
    test::waitFor(controller().login(QStringLiteral("ben@x.test"), QStringLiteral("pw")));
    EXPECT_EQ(cache->scope(), "u2:null");
}

// A 302 with nothing in its body has no "done" to read and still counts as accepted; the session
// check then decides who is signed in.
TEST_F(AuthTest, ARedirectWithAnEmptyBodyIsASignIn) {
    start(kSignedOut);
    transport->on("POST", "/secure/login", FakeReply::json(302, "", {{"location", "/home"}}));
    transport->on("GET", "/secure/verify", FakeReply::json(200, kAda));
    test::waitFor(controller().login(QStringLiteral("ada@x.test"), QStringLiteral("pw")));
    ASSERT_TRUE(user());
    EXPECT_EQ(transport->requestsTo("GET", "/secure/verify").last().query, (HttpQuery{{"strategy", "login"}}));
    EXPECT_EQ(transport->count("GET", "/home"), 0) << "the redirect is not followed";
}

TEST_F(AuthTest, SignUpSendsTheDeviceTimeZone) {
    start(kSignedOut);
    transport->on("POST", "/secure/signup", FakeReply::json(200, R"({"done": true})"));
    transport->on("GET", "/secure/verify", FakeReply::json(200, kNoTeam));
    test::waitFor(controller().signup(QStringLiteral("ben@x.test"), QStringLiteral("Ben"), QStringLiteral("pw"),
                                QStringLiteral("Team")));
    const QByteArray body = *transport->requestsTo("POST", "/secure/signup").last().body;
    // The zone is the body's last field, so comparing the end is enough. On a device in
    // Europe/Berlin the body must end with "timezone":"Europe/Berlin"}.
    EXPECT_TRUE(body.endsWith(R"("timezone":")" + deviceTimeZone().toUtf8() + R"("})")) << body.constData();
    // Without this, an empty zone would match on both sides of the comparison above and go
    // unnoticed.
    EXPECT_FALSE(deviceTimeZone().isEmpty());
    EXPECT_EQ((*user())->id, "u2");
}

// Quitting while a sign-in waits for its reply: the scope goes, its clients abort the request, and the
// sign-in ends as cancelled without touching the controller that is gone.
TEST_F(AuthTest, QuittingDuringAPasswordSignInEndsItCancelled) {
    start(kSignedOut);
    // Held after start and before the sign-in, so that the request goes out but gets no reply.
    transport->hold("POST", "/secure/login");
    QCoro::Task<> signIn = controller().login(QStringLiteral("ada@x.test"), QStringLiteral("pw"));
    // Waits until the request is really on its way. Destroying the container earlier would end the
    // sign-in in a step before it, such as the reset, and test something else.
    ASSERT_TRUE(test::spinUntil([&] { return transport->count("POST", "/secure/login") == 1; }));
    container.reset();
    // The task belongs to the test, not to the container, so it can still be awaited after the
    // container is gone. It is moved because a QCoro task can't be copied.
    EXPECT_THROW(test::waitFor(std::move(signIn)), CancelledException);
}

// Sign-up waits on a request of its own, so its ending is checked separately from the sign-in's.
TEST_F(AuthTest, QuittingDuringASignUpEndsItCancelled) {
    start(kSignedOut);
    transport->hold("POST", "/secure/signup");
    QCoro::Task<> signUp = controller().signup(QStringLiteral("ada@x.test"), QStringLiteral("Ada"),
                                               QStringLiteral("pw"), QStringLiteral("Team"));
    ASSERT_TRUE(test::spinUntil([&] { return transport->count("POST", "/secure/signup") == 1; }));
    container.reset();
    EXPECT_THROW(test::waitFor(std::move(signUp)), CancelledException);
}

// ---------------------------------------------------------------------------------------------------
// Refresh, session end, sign-out

TEST_F(AuthTest, RefreshPublishesTheCheckAndAFailureLeavesTheStateAsItWas) {
    start(kAda);
    transport->on("GET", "/secure/verify", FakeReply::json(200, kNoTeam));
    test::waitFor(controller().refresh());
    EXPECT_EQ((*user())->id, "u2");
    // Scripted only after the first refresh went through, so that u2 is the state the failure must
    // leave alone.
    transport->on("GET", "/secure/verify", FakeReply::json(500, R"({"done": false})"));
    EXPECT_THROW(test::waitFor(controller().refresh()), ServerException);
    EXPECT_TRUE(state().hasData());
    EXPECT_EQ((*user())->id, "u2");
    EXPECT_EQ(cache->scope(), "u2:null");
}

TEST_F(AuthTest, ARefreshThatASignOutOvertookDoesNotSignInAgain) {
    start(kAda);
    // Held only after start, whose own check would otherwise never get its answer.
    transport->hold("GET", "/secure/verify");
    QCoro::Task<> refresh = controller().refresh();
    // The first check was the start's, so a count of 2 means that the refresh has sent its request
    // and is waiting.
    ASSERT_TRUE(test::spinUntil([&] { return transport->count("GET", "/secure/verify") == 2; }));
    test::waitFor(controller().logout());
    EXPECT_EQ(user(), std::nullopt);

    transport->release("GET", "/secure/verify");  // the check answered before the sign-out arrives late
    // The refresh ends without an exception, but its answer is dropped: publishing it would bring
    // back the user who has just signed out, and the cache scope with them.
    test::waitFor(std::move(refresh));
    EXPECT_EQ(user(), std::nullopt);
    EXPECT_EQ(cache->scope(), "");
}

// A cancelled check says nothing about the connection, so it gives a signed-out state, where a
// network failure gives an error.
TEST_F(AuthTest, ACancelledFirstCheckIsSignedOutNotAnError) {
    transport->on("GET", "/secure/verify", FakeReply::fail(HttpFailure::Kind::Cancelled));
    EXPECT_EQ(test::waitFor(container->future(authControllerProvider)), std::nullopt);
    EXPECT_TRUE(state().hasData());
}

TEST_F(AuthTest, AnEndedSessionSignsOutOnce) {
    start(kAda);
    leaveOldSession();
    int signOuts = 0;
    const Subscription watch = container->listen(
        authControllerProvider, [&](const AsyncValue<std::optional<AuthUser>>*, const AsyncValue<std::optional<AuthUser>>& next) {
            // Counts only settled states without a user, so loading states on the way don't raise
            // the number.
            if (next.hasData() && !next.value()) ++signOuts;
        });
    auto& signal = container->notifier(sessionExpiredSignalProvider);
    signal.fire();
    signal.fire();  // in the same turn: one reaction
    // The reaction runs on the event loop after fire returns, so the test spins until both the
    // user and the stored session are gone.
    ASSERT_TRUE(test::spinUntil([&] { return !user() && !sessions->session(); }));
    // Delivers what is still pending before the count is read, so that a second sign-out would
    // show up in it.
    container->flush();
    EXPECT_EQ(signOuts, 1);
    EXPECT_TRUE(jar->cookies().isEmpty());
    EXPECT_TRUE(cacheEmpty());
    EXPECT_EQ(cache->scope(), "");
}

// A session this computer kept that the service forgot while the client was away: the start-up's check says
// so (the session-end signal, which the root view tells) and the stale session goes.
TEST_F(AuthTest, AKeptSessionTheServiceForgotEndsWithTheSignal) {
    // The session is stored and the listener attached before start, because the first check looks
    // for a kept session and may fire the signal during it.
    leaveOldSession();
    int ended = 0;
    const Subscription watch =
        container->listen(sessionExpiredSignalProvider, [&](const int*, const int&) { ++ended; });
    start(kSignedOut);
    EXPECT_EQ(user(), std::nullopt);
    // The signed-out state is published by the time start returns, while the stored session and
    // its cookies may go a little later, hence the wait.
    ASSERT_TRUE(test::spinUntil([&] { return !sessions->session() && jar->cookies().isEmpty(); }));
    container->flush();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(user(), std::nullopt);
}

// Nothing was kept: a signed-out start says nothing.
TEST_F(AuthTest, ASignedOutStartWithoutAKeptSessionSaysNothing) {
    // The counterpart of the test above, with the same refused check but nothing stored: it is the
    // kept session, not the refusal, that makes the signal fire.
    int ended = 0;
    const Subscription watch =
        container->listen(sessionExpiredSignalProvider, [&](const int*, const int&) { ++ended; });
    start(kSignedOut);
    container->flush();
    EXPECT_EQ(ended, 0);
}

// The failed request doesn't stop the sign-out: logout returns normally, the state is data and not
// an error, and session, secrets, cookies and cache are all cleared. The failure shows only in the
// log.
TEST_F(AuthTest, SignOutWhileTheServiceIsDownStillSignsOut) {
    start(kAda);
    leaveOldSession();
    transport->setDown(true);
    // Made before logout is called, so that the line about the failed request is caught.
    test::LogCapture log;
    test::waitFor(controller().logout());
    EXPECT_EQ(user(), std::nullopt);
    EXPECT_TRUE(state().hasData());
    EXPECT_FALSE(sessions->session());
    EXPECT_TRUE(secrets->items.isEmpty());
    EXPECT_TRUE(jar->cookies().isEmpty());
    EXPECT_TRUE(cacheEmpty());
    EXPECT_TRUE(log.messages().join('\n').contains("[auth] logout: ")) << log.messages().join('\n').toStdString();
}

// Before any sign-in there is no user to give, so the read throws. After a sign-out it still gives
// the last one, so code that reads it while the signed-in part closes gets u1 and not an
// exception, though user() is already empty.
TEST_F(AuthTest, CurrentUserFailsBeforeSignInAndKeepsTheLastUserAfterSignOut) {
    start(kSignedOut);
    try {
        container->read(currentUserProvider);
        ADD_FAILURE() << "read a user";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "currentUserProvider read while signed out");
    }
    transport->on("POST", "/secure/login", FakeReply::json(200, R"({"done": true})"));
    transport->on("GET", "/secure/verify", FakeReply::json(200, kAda));
    test::waitFor(controller().login(QStringLiteral("ada@x.test"), QStringLiteral("pw")));
    EXPECT_EQ(container->read(currentUserProvider)->id, "u1");
    test::waitFor(controller().logout());
    EXPECT_EQ(user(), std::nullopt);
    EXPECT_EQ(container->read(currentUserProvider)->id, "u1");
}

// A reload or a failed check keeps the id only if the state carries a previous value; bare loading
// and bare error give none. Data without a user is a definite signed-out answer and gives none
// either.
TEST(CarriedUserIdTest, FollowsTheUserEvenWhileReloadingOrAfterAFailedCheck) {
    using State = AsyncValue<std::optional<AuthUser>>;
    const State signedIn = State::data(AuthUser({.id = "u1", .email = "a@x.test"}));
    EXPECT_EQ(carriedUserId(signedIn), "u1");
    EXPECT_EQ(carriedUserId(State::loading()), std::nullopt);
    EXPECT_EQ(carriedUserId(State::loading().withPreviousValue(signedIn)), "u1");
    const State failed = State::error(std::make_exception_ptr(NetworkException()));
    EXPECT_EQ(carriedUserId(failed), std::nullopt);
    EXPECT_EQ(carriedUserId(failed.withPreviousValue(signedIn)), "u1");
    EXPECT_EQ(carriedUserId(State::data(std::nullopt)), std::nullopt);
}

TEST_F(AuthTest, SplashIntroStartsFalseAndFinishes) {
    EXPECT_FALSE(container->read(splashIntroDoneProvider));
    container->notifier(splashIntroDoneProvider).finish();
    EXPECT_TRUE(container->read(splashIntroDoneProvider));
}

// ---------------------------------------------------------------------------------------------------
// Identity-token sign-in (Apple in the browser, played by the test)

class SocialAuthTest : public AuthTest {
protected:
    // The base constructor has already handed the opener to the container, so this works only
    // because visit is looked up when the browser opens. Tests can replace it later for the same
    // reason. By default the browser answers with a token made for the opened address.
    SocialAuthTest() {
        browser.visit = [](const QUrl& opened) {
            return test::BrowserPlayer::appleAnswer(
                opened, {{"id_token", test::BrowserPlayer::appleToken(opened, QStringLiteral("new@x.test"))}});
        };
    }
    // The token inside the latest request. Call it only after one was sent, as last() needs an
    // entry.
    QString sentToken() {
        const QByteArray body = *transport->requestsTo("POST", "/secure/apple/mobile").last().body;
        return JsonDocument::parse(body).root()["idToken"].toString();
    }
};

// Here the session comes in the reply's body, not in its headers, and has to replace the old one
// both in memory and in the secret store. The check that follows carries no strategy.
TEST_F(SocialAuthTest, AnAcceptedTokenStoresTheRepliedSessionAndSignsIn) {
    start(kSignedOut);
    leaveOldSession();
    transport->on("POST", "/secure/apple/mobile",
                  FakeReply::json(200, R"({"done": true, "user": {}, "sessionId": "s7", "sessionName": "sid"})"));
    transport->on("GET", "/secure/verify", FakeReply::json(200, kAda));
    const SocialOutcome outcome = test::waitFor(controller().signInWithProvider(SocialProvider::apple));
    EXPECT_EQ(outcome, SocialOutcome(SocialSignedIn()));
    EXPECT_EQ(sessions->session(), (Session{"s7", "sid"}));
    EXPECT_EQ(secrets->items.value("session_id"), "s7");
    EXPECT_EQ((*user())->id, "u1");
    EXPECT_EQ(transport->requestsTo("GET", "/secure/verify").last().query, HttpQuery());
}

TEST_F(SocialAuthTest, ARefusedTokenLeavesNoSessionBehind) {
    start(kSignedOut);
    leaveOldSession();
    // The refusal offers a session in three places, the body, the headers and a cookie, so that
    // storing it from any one of them would fail the checks below.
    transport->on("POST", "/secure/apple/mobile", [](const HttpRequest&) {
        return FakeReply::json(200, R"({"done": false, "message": "Token refused", "sessionId": "s8", "sessionName": "sid"})",
                               {{"x-session-id", "s8"}, {"x-session-name", "sid"}, {"set-cookie", "tallowen.sid=s8; Path=/"}});
    });
    try {
        test::waitFor(controller().signInWithProvider(SocialProvider::apple));
        ADD_FAILURE() << "signed in";
    } catch (const RequestException& e) {
        EXPECT_EQ(e.message(), "Token refused");
    }
    // The header interceptor's write may still be queued: let it land, then look.
    test::runTurns(5);
    EXPECT_FALSE(sessions->session());
    EXPECT_FALSE(secrets->items.contains("session_id")) << secrets->calls.join(", ").toStdString();
    EXPECT_TRUE(jar->cookies().isEmpty());
    EXPECT_EQ(user(), std::nullopt);
}

// USER_NOT_FOUND isn't thrown but returned as an outcome that carries the provider and the token
// already sent. The second step can thus finish the sign-up with that token, without another visit
// to the browser.
TEST_F(SocialAuthTest, AnUnknownIdentityNeedsATeamThenCompletesTheSignUp) {
    start(kSignedOut);
    transport->on("POST", "/secure/apple/mobile",
                  FakeReply::json(200, R"({"done": false, "message": "Nope", "errorCode": "USER_NOT_FOUND"})"));
    const SocialOutcome outcome = test::waitFor(controller().signInWithProvider(SocialProvider::apple));
    ASSERT_TRUE(std::holds_alternative<SocialNeedsTeam>(outcome));
    const SocialNeedsTeam needs = std::get<SocialNeedsTeam>(outcome);
    EXPECT_EQ(needs.provider, SocialProvider::apple);
    EXPECT_EQ(needs.idToken, sentToken());
    EXPECT_EQ(user(), std::nullopt);

    // The path now accepts the token. This has to be scripted before the second step, which posts
    // to the same path.
    transport->on("POST", "/secure/apple/mobile",
                  FakeReply::json(200, R"({"done": true, "user": {}, "sessionId": "s9", "sessionName": "sid"})"));
    transport->on("GET", "/secure/verify", FakeReply::json(200, kAda));
    test::waitFor(controller().completeSocialSignup(needs, QStringLiteral("  My team ")));
    const QByteArray body = *transport->requestsTo("POST", "/secure/apple/mobile").last().body;
    EXPECT_TRUE(body.contains(R"("isSignUp":true)")) << body.constData();
    // "  My team " goes out as "My team", in the body's last field.
    EXPECT_TRUE(body.endsWith(R"("team_name":"My team"})")) << body.constData();
    EXPECT_EQ((*user())->id, "u1");
}

// The first reply has no error code and comes with status 400, so the message's wording alone
// leads to the team question. "Blocked" has neither a code nor such wording and ends as an
// exception.
TEST_F(SocialAuthTest, AMessageAboutAMissingAccountAlsoNeedsATeamAndOtherRefusalsFail) {
    start(kSignedOut);
    transport->on("POST", "/secure/apple/mobile",
                  FakeReply::json(400, R"({"done": false, "message": "No account found with this Apple ID"})"));
    EXPECT_TRUE(std::holds_alternative<SocialNeedsTeam>(test::waitFor(controller().signInWithProvider(SocialProvider::apple))));
    transport->on("POST", "/secure/apple/mobile", FakeReply::json(200, R"({"done": false, "message": "Blocked"})"));
    EXPECT_THROW(test::waitFor(controller().signInWithProvider(SocialProvider::apple)), RequestException);
}

// Cancelling is an outcome, not an exception, for both sign-in and sign-up. The old session and
// the user survive because the reset waits for the browser's answer, and nothing is posted to the
// service.
TEST_F(SocialAuthTest, ACancelledBrowserSignInTouchesNothing) {
    start(kAda);
    leaveOldSession();
    browser.visit = [](const QUrl& opened) {
        return test::BrowserPlayer::appleAnswer(opened, {{"error", "user_cancelled_authorize"}});
    };
    EXPECT_EQ(test::waitFor(controller().signInWithProvider(SocialProvider::apple)), SocialOutcome(SocialCancelled()));
    EXPECT_EQ(test::waitFor(controller().signUpWithProvider(SocialProvider::apple)), SocialOutcome(SocialCancelled()));
    EXPECT_EQ(sessions->session(), (Session{"old-id", "old-name"}));
    EXPECT_EQ((*user())->id, "u1");
    EXPECT_EQ(transport->count("POST", "/secure/apple/mobile"), 0);
}

// With a token in hand, sign-up clears the old session at once, but goes straight to the team
// question: the token is first sent when the sign-up is completed with a team.
TEST_F(SocialAuthTest, SignUpWithAProviderResetsAndAsksForATeamWithoutCallingTheService) {
    start(kSignedOut);
    leaveOldSession();
    const SocialOutcome outcome = test::waitFor(controller().signUpWithProvider(SocialProvider::apple));
    ASSERT_TRUE(std::holds_alternative<SocialNeedsTeam>(outcome));
    EXPECT_FALSE(sessions->session());
    EXPECT_EQ(transport->count("POST", "/secure/apple/mobile"), 0);
}

TEST_F(SocialAuthTest, ABrowserThatDoesNotOpenFailsAndLeavesTheSession) {
    start(kAda);
    leaveOldSession();
    // Unlike a cancelled visit, a browser that doesn't open is a failure with a message to show.
    // It too comes before the reset, so the stored session stays.
    browser.opens = false;
    try {
        test::waitFor(controller().signInWithProvider(SocialProvider::apple));
        ADD_FAILURE() << "signed in";
    } catch (const AppException& e) {
        EXPECT_EQ(e.message(), "Could not open the browser.");
    }
    EXPECT_EQ(sessions->session(), (Session{"old-id", "old-name"}));
}

}  // namespace
}  // namespace tallowen
