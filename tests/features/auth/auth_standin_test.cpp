// Sign-in over real HTTP against the stand-in: the password sign-in with the session headers on the next
// request, sign-up, Google in the browser (played by the test) with its cancelled and refused forms, the
// sign-up of an unknown identity, a refused token that carries a session, the account setup.
#include <gtest/gtest.h>

#include "core/network/cookie_jar.h"
#include "core/network/network_providers.h"
#include "core/storage/response_cache.h"
#include "core/storage/session_store.h"
#include "core/storage/storage_providers.h"
#include "core/utils/errors.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/application/social_sign_in.h"
#include "features/auth/data/account_setup_api.h"
#include "features/auth/data/auth_api.h"
#include "tests/features/auth/auth_test_support.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_secret_store.h"
#include "tests/support/standin_client.h"
#include "tests/support/service_scope.h"
#include "tests/support/realtime_standin.h"
#include "core/realtime/socket_providers.h"
#include "features/auth/application/session_life.h"

namespace tallowen {
namespace {


class AuthStandinTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin = test::StandinClient::fromEnvironment();
        if (!standin) GTEST_SKIP() << "needs the stand-in fixture (TALLOWEN_STANDIN_STATE)";
        ASSERT_TRUE(standin->reset());
        Container::Options options = test::standinScope(*standin, {.sessions = sessions, .cookies = jar});
        options.overrides.push_back(browserOpenerProvider.overrideWithValue(browser.opener()));
        container = std::make_unique<Container>(std::move(options));
        // The controller's first check must have ended with nobody signed in; a test that acted
        // earlier could overlap with it.
        EXPECT_EQ(test::waitFor(container->future(authControllerProvider)), std::nullopt);
    }

    void TearDown() override { EXPECT_TRUE(test::settleScope(*container)); }

    AuthController& controller() { return container->notifier(authControllerProvider); }
    std::optional<AuthUser> user() {
        const auto s = container->read(authControllerProvider);
        return s.hasValue() ? s.value() : std::nullopt;
    }
    bool setSwitches(const QByteArray& json) {
        const test::StandinReply reply =
            standin->send("POST", QStringLiteral("/__standin/auth"), json, {{"content-type", "application/json"}});
        return reply.status == 200;
    }
    // The browser follows the opened address (the stand-in's authorisation endpoint redirects to the
    // loopback server).
    void browseOpened() {
        browser.visit = [](const QUrl& opened) { return std::optional<QUrl>(opened); };
    }

    std::optional<test::StandinClient> standin;
    // The store and the jar are handed to the container but kept here too, so tests can look at
    // what a sign-in left in them. Like `browser`, whose address the opener holds, they stand
    // before the container and outlive it.
    std::shared_ptr<SessionStore> sessions = SessionStore::create(std::make_shared<test::FakeSecretStore>());
    std::shared_ptr<CookieJar> jar = std::make_shared<CookieJar>();
    test::BrowserPlayer browser;
    std::unique_ptr<Container> container;
};

TEST_F(AuthStandinTest, PasswordSignInThenTheNextRequestCarriesTheSession) {
    // SetUp's own check is in the log already; clearing it lets the test expect exactly the
    // requests it causes.
    ASSERT_TRUE(standin->clearRequests());
    test::waitFor(controller().login(QStringLiteral(" ada@demo.tallowen.test "), QStringLiteral("tallowen-demo")));
    ASSERT_TRUE(user());
    EXPECT_EQ((*user())->name, "Ada Lindqvist");
    EXPECT_EQ((*user())->teamName, "Demo Team");
    ASSERT_TRUE(sessions->session());

    // login() makes its own check with strategy=login, so this refresh adds the third request, the
    // plain one whose headers are read below.
    test::waitFor(controller().refresh());
    const QList<test::StandinRequest> log = standin->requests();
    QStringList seen;
    for (const auto& r : log) seen << QString::fromLatin1(r.method + ' ' + r.path + (r.query.isEmpty() ? "" : "?" + r.query));
    EXPECT_EQ(seen, (QStringList{"POST /secure/login", "GET /secure/verify?strategy=login", "GET /secure/verify"}));
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[2].header("x-session-id"), sessions->session()->id.toUtf8());
    EXPECT_EQ(log[2].header("x-session-name"), "tallowen.sid");

    test::waitFor(controller().logout());
    EXPECT_EQ(user(), std::nullopt);
    const auto check = test::waitFor(container->read(authApiProvider)->verify());
    EXPECT_FALSE(check.authenticated) << "the service ended the session too";
}

TEST_F(AuthStandinTest, AWrongPasswordIsRefusedWithTheServicesMessage) {
    // A try block instead of EXPECT_THROW, because the message and the code are checked too. The
    // failure line catches a sign-in that goes through, and an exception of another type passes
    // the handler and fails the test.
    try {
        test::waitFor(controller().login(QStringLiteral("ada@demo.tallowen.test"), QStringLiteral("nope")));
        ADD_FAILURE() << "signed in";
    } catch (const RequestException& e) {
        EXPECT_EQ(e.message(), "Incorrect email or password.");
        EXPECT_EQ(e.code(), "INVALID_CREDENTIALS");
    }
    EXPECT_FALSE(sessions->session());
}

TEST_F(AuthStandinTest, SignUpThenFirstRunSetupCompletesTheAccount) {
    test::waitFor(controller().signup(QStringLiteral("new@x.test"), QStringLiteral("New Person"),
                                QStringLiteral("Abcdefg1!"), QStringLiteral("New Team")));
    ASSERT_TRUE(user());
    EXPECT_EQ((*user())->teamName, "New Team");
    EXPECT_FALSE((*user())->setupCompleted);
    const auto setup = container->read(accountSetupApiProvider);
    const QString projectId = test::waitFor(setup->setup(QStringLiteral("Launch"), {"a@x.test"}, QStringLiteral("Renamed")));
    EXPECT_FALSE(projectId.isEmpty());
    // The setup went through its API, not through the controller, so refresh() fetches the user
    // again before the flag and the new team name are read.
    test::waitFor(controller().refresh());
    EXPECT_TRUE((*user())->setupCompleted);
    EXPECT_EQ((*user())->teamName, "Renamed");
    EXPECT_FALSE(test::waitFor(setup->setupFromTemplate(QStringLiteral("Renamed"), QStringLiteral("tpl-1"))).isEmpty());

    // There is no result to compare: a refusal would come out of waitFor as an exception and fail
    // the test.
    test::waitFor(container->read(authApiProvider)->requestPasswordReset(QStringLiteral("new@x.test")));
}

TEST_F(AuthStandinTest, GoogleInTheBrowserSignsIn) {
    browseOpened();
    // While waitFor turns the event loop, the player fetches the address and is sent on to the
    // loopback server, and the client then takes the code to the token endpoint.
    const SocialOutcome outcome = test::waitFor(controller().signInWithProvider(SocialProvider::google));
    EXPECT_EQ(outcome, SocialOutcome(SocialSignedIn()));
    ASSERT_TRUE(user());
    EXPECT_EQ((*user())->email, "ada@demo.tallowen.test");
    ASSERT_EQ(browser.opened.size(), 1);
    const QUrl opened = browser.opened[0];
    EXPECT_EQ(opened.path(), "/oauth/google/authorize");
    EXPECT_EQ(test::queryValue(opened, QStringLiteral("code_challenge_method")), "S256");
    // The sign-in can end before the browser's page has been recorded, so the visit is waited for
    // on its own.
    ASSERT_TRUE(test::spinUntil([&] { return browser.visits.size() == 1; }));
    EXPECT_EQ(browser.visits[0].status, 200);
    EXPECT_EQ(browser.visits[0].finalUrl.host(), "127.0.0.1");
    const auto tokens = standin->requests(QStringLiteral("/oauth/google/token"));
    ASSERT_EQ(tokens.size(), 1);
    EXPECT_TRUE(tokens[0].body.contains("code_verifier=")) << tokens[0].body.constData();
}

TEST_F(AuthStandinTest, GoogleRefusedInTheBrowserOrCancelledIsCancelled) {
    ASSERT_TRUE(setSwitches(R"({"googleDenies": true})"));
    browseOpened();
    EXPECT_EQ(test::waitFor(controller().signInWithProvider(SocialProvider::google)), SocialOutcome(SocialCancelled()));

    // An empty `visit` still records the address and reports the browser as open, but fetches
    // nothing, so the attempt waits.
    browser.visit = {};  // the user walks away: the screen's cancel button ends it
    auto running = controller().signInWithProvider(SocialProvider::google);
    // The count is 2 because the refused attempt's address is still in the list.
    ASSERT_TRUE(test::spinUntil([&] { return browser.opened.size() == 2; }));
    container->read(socialSignInProvider)->cancelBrowserSignIn();
    EXPECT_EQ(test::waitFor(std::move(running)), SocialOutcome(SocialCancelled()));
    EXPECT_EQ(user(), std::nullopt);
    EXPECT_TRUE(standin->requests(QStringLiteral("/secure/google/mobile")).isEmpty());
}

TEST_F(AuthStandinTest, AnUnknownGoogleIdentitySignsUpWithATeam) {
    ASSERT_TRUE(setSwitches(R"({"googleIdentity": "newcomer@x.test"})"));
    browseOpened();
    const SocialOutcome outcome = test::waitFor(controller().signInWithProvider(SocialProvider::google));
    ASSERT_TRUE(std::holds_alternative<SocialNeedsTeam>(outcome));
    EXPECT_EQ(user(), std::nullopt);
    // The outcome of the first step is handed back to finish the sign-up, and the team name
    // arrives trimmed, as "Newcomers".
    test::waitFor(controller().completeSocialSignup(std::get<SocialNeedsTeam>(outcome), QStringLiteral(" Newcomers ")));
    ASSERT_TRUE(user());
    EXPECT_EQ((*user())->email, "newcomer@x.test");
    EXPECT_EQ((*user())->teamName, "Newcomers");
    EXPECT_TRUE((*user())->isGoogle);
}

TEST_F(AuthStandinTest, ARefusedTokenThatCarriesASessionLeavesNone) {
    ASSERT_TRUE(setSwitches(R"({"refuseTokenWithSession": true})"));
    browseOpened();
    EXPECT_THROW(test::waitFor(controller().signInWithProvider(SocialProvider::google)), RequestException);
    ASSERT_TRUE(test::settleScope(*container));
    // The refusal has to leave nothing in the store or the jar, and the service must not take the
    // client as signed in either.
    EXPECT_FALSE(sessions->session());
    EXPECT_TRUE(jar->cookies().isEmpty());
    EXPECT_FALSE(test::waitFor(container->read(authApiProvider)->verify()).authenticated);
}

TEST_F(AuthStandinTest, TheAppleCallbackSendsTheBrowserToTheLoopbackServer) {
    // The state "4242.abc" holds two parts: the number before the dot becomes the port of the
    // address, and "abc" goes on as the state. BrowserPlayer::appleAnswer() splits it the same
    // way.
    const test::StandinReply reply = standin->send(
        "POST", QStringLiteral("/secure/apple/desktop/callback"), "state=4242.abc&id_token=h.p.s",
        {{"content-type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(reply.status, 302);
    QByteArray location;
    for (const auto& [name, value] : reply.headers) {
        if (name.toLower() == "location") location = value;
    }
    EXPECT_EQ(location, "http://127.0.0.1:4242/?state=abc&id_token=h.p.s");
}

// The socket follows the user the controller carries, as start-up wires it: one socket while signed in,
// announced with "0" again after the service drops it, "1" and gone at sign-out.
TEST_F(AuthStandinTest, ASignedInClientKeepsOneSocketThatAnnouncesItselfAgainAfterADrop) {
    // SetUp's container shares the store and the jar, so it goes before the new one is built with
    // the socket overrides.
    container.reset();
    SocketOptions settings;
    settings.baseUrl = standin->baseUrl();
    settings.reconnectDelayMs = 20;
    settings.reconnectDelayMaxMs = 200;
    Container::Options options = test::standinScope(*standin, {.sessions = sessions, .cookies = jar});
    // Both socket overrides have to be in `options` before the container is built from it, which
    // is why the one from SetUp cannot be used here.
    options.overrides.push_back(socketSettingsProvider.overrideWithValue(settings));
    // Watching the controller ties the socket's user id to the sign-in: it follows login and
    // logout with no further call from the test.
    options.overrides.push_back(socketUserIdProvider.overrideWith(
        [](Ref ref) { return carriedUserId(ref.watch(authControllerProvider)); }));
    container = std::make_unique<Container>(std::move(options));
    // Nothing else in the test reads the socket provider, so this subscription puts it in use; it
    // is held to the end of the test.
    auto socketWatch = container->listen(socketProvider, [](const auto*, const auto&) {});
    EXPECT_EQ(test::waitFor(container->future(authControllerProvider)), std::nullopt);

    test::waitFor(controller().login(QStringLiteral("ada@demo.tallowen.test"), QStringLiteral("tallowen-demo")));
    const QString userId = (*user())->id;
    const auto announced = [&](int times) {
        return test::waitUntil([&] { return test::realtimeEvents(*standin, QStringLiteral("0")).size() == times; });
    };
    ASSERT_TRUE(announced(1));
    EXPECT_EQ(test::realtimeEvents(*standin, QStringLiteral("0"))[0].toObject()[QStringLiteral("payload")].toString(),
              userId);
    ASSERT_EQ(test::realtimeSockets(*standin).size(), 1);

    ASSERT_TRUE(standin->disconnectSockets());
    ASSERT_TRUE(announced(2));
    EXPECT_EQ(test::realtimeSockets(*standin).size(), 1) << "one socket, reconnected";

    test::waitFor(controller().logout());
    // The sign-out notice and the closed socket are awaited one after the other, as neither has to
    // be in when logout() returns.
    EXPECT_TRUE(test::waitUntil([&] { return test::realtimeEvents(*standin, QStringLiteral("1")).size() == 1; }));
    EXPECT_TRUE(test::waitUntil([&] { return test::realtimeSockets(*standin).isEmpty(); }));
}

}  // namespace
}  // namespace tallowen
