// The main client over real HTTP against the stand-in: session check, sign-in cookie and headers, the
// cross-site token with its one renewal, a 401 with the session still valid, and offline answers.
#include "tests/support/standin_client.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include "core/json/json_reader.h"
#include "core/network/api_envelope.h"
#include "core/network/cookie_jar.h"
#include "core/network/network_providers.h"
#include "core/state/team_data_reset.h"
#include "core/storage/preferences.h"
#include "core/storage/response_cache.h"
#include "core/storage/session_store.h"
#include "core/utils/errors.h"
#include "desktop/app/bootstrap.h"
#include "desktop/app/kept_values.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_secret_store.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::StandinClient;
using test::StandinFault;

class StandinNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin = StandinClient::fromEnvironment();
        if (!standin) GTEST_SKIP() << "needs the stand-in fixture (TALLOWEN_STANDIN_STATE)";
        ASSERT_TRUE(standin->reset());
        cache = ResponseCache::create(cacheDir.path(), 400);
        // The cache must exist by now: the scope is handed the pointer as it is at this moment.
        container = std::make_unique<Container>(test::standinScope(*standin, {store, jar, cache}));
        client = container->read(dioProvider);
    }

    void TearDown() override {
        if (standin) standin->setDown(false);
    }

    // A reply without the field counts as not signed in.
    bool authenticated() {
        RequestOptions options;
        options.silent401 = true;
        const HttpResponse reply = test::waitFor(client->get(QStringLiteral("/secure/verify"), {}, options));
        return reply.body()["authenticated"].toBoolOr(false);
    }

    // The ASSERT needs a void function and ends just this helper, not the test that called it.
    void signIn() {
        const QByteArray body = R"({"email": "ada@demo.tallowen.test", "password": "tallowen-demo"})";
        const HttpResponse reply = test::waitFor(client->post(QStringLiteral("/secure/login"), body));
        ASSERT_TRUE(reply.body()["done"].toBool());
    }

    // Gives the exception that the request ended with, or null when it succeeded. The clone
    // outlives the catch block, so the caller can still look at it. Exceptions of other types pass
    // through and fail the test.
    std::shared_ptr<const AppException> failureOf(QCoro::Task<HttpResponse> task) {
        try {
            test::waitFor(std::move(task));
        } catch (const AppException& e) {
            return e.clone();
        }
        return nullptr;
    }

    std::optional<StandinClient> standin;
    std::shared_ptr<test::FakeSecretStore> secrets = std::make_shared<test::FakeSecretStore>();
    // Built from `secrets`, which therefore has to be declared first.
    std::shared_ptr<SessionStore> store = SessionStore::create(secrets);
    std::shared_ptr<CookieJar> jar = std::make_shared<CookieJar>();
    // Declared before the cache and the container, so the directory is removed after the fixture
    // has let go of both.
    QTemporaryDir cacheDir;
    std::shared_ptr<ResponseCache> cache;
    std::unique_ptr<Container> container;
    std::shared_ptr<HttpClient> client;
};

TEST_F(StandinNetworkTest, SessionCheckSignInAndTokenedWrites) {
    EXPECT_FALSE(authenticated());
    const auto checks = standin->requests(QStringLiteral("/secure/verify"), "GET");
    ASSERT_EQ(checks.size(), 1);
    EXPECT_EQ(checks[0].header("user-agent"), "tallowen-mobile-app");
    EXPECT_EQ(checks[0].header("accept"), "application/json");

    signIn();
    // Signing in must fill the session store as well as the jar, since the next check is expected
    // to send the id both as a cookie and as a header.
    ASSERT_TRUE(store->session());
    EXPECT_EQ(store->session()->name, QStringLiteral("tallowen.sid"));
    EXPECT_FALSE(jar->cookies().isEmpty());
    EXPECT_TRUE(authenticated());
    // The check made before sign-in is recorded too, so the last entry is the one to look at.
    const auto latest = standin->requests(QStringLiteral("/secure/verify"), "GET").last();
    EXPECT_TRUE(latest.header("cookie").startsWith("tallowen.sid="));
    EXPECT_EQ(latest.header("x-session-id"), store->session()->id.toUtf8());

    // A write fetches the session's token once and carries it; the stand-in has no such route, so the
    // token check passed when the answer is its 404.
    const auto missing = failureOf(client->post(QStringLiteral("/api/v1/nowhere"), QByteArray("{}")));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->kind(), AppException::Kind::NotFound);
    EXPECT_EQ(standin->requests(QStringLiteral("/csrf-token"), "GET").size(), 1);
    ASSERT_TRUE(store->csrf());
    EXPECT_EQ(standin->requests(QStringLiteral("/api/v1/nowhere"), "POST").last().header("x-csrf-token"),
              store->csrf()->toUtf8());

    // Refused once: one renewal and one retry.
    StandinFault refuse;
    refuse.method = "POST";
    refuse.path = QStringLiteral("/api/v1/**");
    refuse.status = 403;
    refuse.message = QStringLiteral("Invalid CSRF token");
    ASSERT_FALSE(standin->addFault(refuse).isEmpty());
    const auto retried = failureOf(client->post(QStringLiteral("/api/v1/nowhere"), QByteArray("{}")));
    ASSERT_TRUE(retried);
    EXPECT_EQ(retried->kind(), AppException::Kind::NotFound);
    // Three writes: the first one above, the refused one and its retry. The retry ends in the
    // route's own 404, which shows that the new token was accepted.
    EXPECT_EQ(standin->requests(QStringLiteral("/api/v1/nowhere"), "POST").size(), 3);
    // Two token reads: the first fetch and the renewal.
    EXPECT_EQ(standin->requests(QStringLiteral("/csrf-token"), "GET").size(), 2);
}

// A reply's body arrives with room after its end (the network read leaves it), so the JSON reader parses
// it where it lies instead of copying megabytes first.
TEST_F(StandinNetworkTest, BodiesArriveWithRoomForTheReader) {
    signIn();
    const HttpResponse reply = test::waitFor(client->get(QStringLiteral("/api/v1/projects"), {}));
    ASSERT_FALSE(reply.bytes().isEmpty());
    // Capacity beyond the size is the spare room, and it has to cover at least what the reader may
    // read past the end.
    EXPECT_GE(reply.bytes().capacity() - reply.bytes().size(), JsonDocument::kReadAhead);
}

TEST_F(StandinNetworkTest, A401WithAValidSessionIsForbidden) {
    signIn();
    // The fault covers a single path, so /secure/verify still confirms the session when the client
    // asks.
    StandinFault unauthorised;
    unauthorised.method = "GET";
    unauthorised.path = QStringLiteral("/api/v1/me");
    unauthorised.status = 401;
    unauthorised.message = QStringLiteral("Unauthorized");
    ASSERT_FALSE(standin->addFault(unauthorised).isEmpty());
    const auto error = failureOf(client->get(QStringLiteral("/api/v1/me")));
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, ForbiddenException(QStringLiteral("Unauthorized")));
    // The signal stays at 0: a refusal of one route must not sign the user out.
    EXPECT_EQ(container->read(sessionExpiredSignalProvider), 0);
    // signIn() does not call this route, so the one request is the client's own check after the
    // 401.
    EXPECT_EQ(standin->requests(QStringLiteral("/secure/verify"), "GET").size(), 1);
}

TEST_F(StandinNetworkTest, ReadsAreAnsweredFromTheCacheWhileTheServiceIsDown) {
    // A fault with status 200 serves as a fixed answer, which gives the cache a known list to
    // keep.
    StandinFault data;
    data.method = "GET";
    data.path = QStringLiteral("/api/v1/projects");
    data.status = 200;
    data.rawBody = R"({"done": true, "body": [{"id": "p1"}]})";
    ASSERT_FALSE(standin->addFault(data).isEmpty());
    const HttpResponse live = test::waitFor(client->get(QStringLiteral("/api/v1/projects")));
    ASSERT_EQ(ApiEnvelope::bodyList(live).size(), 1u);
    // The entry has to be stored before the outage starts, or the offline read below could find
    // nothing.
    cache->waitForPendingWork();
    EXPECT_EQ(cache->writes(), 1);

    ASSERT_TRUE(standin->setDown(true));
    const HttpResponse cached = test::waitFor(client->get(QStringLiteral("/api/v1/projects")));
    EXPECT_TRUE(cached.fromCache());
    EXPECT_EQ(ApiEnvelope::bodyList(cached)[0]["id"].toString(), QStringLiteral("p1"));
    EXPECT_TRUE(container->read(isOfflineProvider));

    // A write is not answered from the cache.
    EXPECT_EQ(failureOf(client->post(QStringLiteral("/api/v1/projects"), QByteArray("{}")))->kind(),
              AppException::Kind::Network);

    // The next reply from the service, here a refusal, ends the offline state.
    ASSERT_TRUE(standin->setDown(false));
    // The fixed answer was used up by the first read. A refusal from a reachable service is
    // reported as it is, not covered with the cached list.
    EXPECT_EQ(failureOf(client->get(QStringLiteral("/api/v1/projects")))->kind(),
              AppException::Kind::NotFound);
    EXPECT_FALSE(container->read(isOfflineProvider));
}

}  // namespace
}  // namespace tallowen

namespace tallowen {
namespace {

// Start-up against the stand-in: the session check at start reaches the service through the real client.
TEST(StandinStartup, ChecksTheSessionAtStart) {
    auto standin = test::StandinClient::fromEnvironment();
    if (!standin) GTEST_SKIP() << "needs the stand-in fixture (TALLOWEN_STANDIN_STATE)";
    ASSERT_TRUE(standin->reset());
    // Declared before the app root, so the directory outlives the app that keeps its data there.
    QTemporaryDir home;
    BootstrapOptions options;
    options.environment.appDataDirectory = home.filePath(QStringLiteral("data"));
    options.environment.secrets = std::make_shared<test::FakeSecretStore>();
    options.environment.installCrashReporting = false;
    const QString prefsPath = home.filePath(QStringLiteral("prefs.ini"));
    options.environment.openPreferences = [prefsPath]() -> QCoro::Task<std::shared_ptr<Preferences>> {
        co_return Preferences::openFile(prefsPath);
    };
    HttpClientConfig config;
    config.baseUrl = standin->baseUrl();
    options.overrides = {httpConfigProvider.overrideWithValue(config)};
    // The options hold just a pointer to it, so it too must outlive the root.
    TeamDataReset reset;
    options.teamDataReset = &reset;

    std::unique_ptr<AppRoot> root = test::waitFor(bootstrap(std::move(options)));
    // Waiting for the controller ensures that the check has finished before its requests are
    // counted. The result is empty because nobody has signed in.
    EXPECT_FALSE(test::waitFor(root->container().future(authControllerProvider)));
    const auto checks = standin->requests(QStringLiteral("/secure/verify"), "GET");
    ASSERT_EQ(checks.size(), 1);
    EXPECT_EQ(checks[0].header("user-agent"), "tallowen-mobile-app");
}

}  // namespace
}  // namespace tallowen
