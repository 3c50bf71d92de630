// Start-up in a temporary home: stores, directories, migration, injected values, kept values.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "core/network/cookie_jar.h"
#include "core/network/network_providers.h"
#include "core/state/team_data_reset.h"
#include "core/storage/preferences.h"
#include "core/storage/response_cache.h"
#include "core/storage/session_store.h"
#include "core/storage/storage_providers.h"
#include "desktop/app/bootstrap.h"
#include "desktop/app/kept_values.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_secret_store.h"
#include "tests/support/fake_transport.h"
#include "tests/support/log_capture.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Runs the whole start-up against a temporary home, with a fake keychain and a fake transport in
// place of the real ones. The fixture prepares the environment and options(), bootstrap turns them
// into a root container, and the tests then read the injected stores and the recorded requests
// from it. The fixture keeps the reset and the address of the container given to the interface, so
// a test can tell whether the start got that far. Anything that start-up should find, such as old
// preferences or a locked keychain, must be set before bootstrap is called.
class StartupTest : public ::testing::Test {
protected:
    StartupTest() {
        // QStandardPaths derives the data directory from these variables and from the two names
        // below, so they must be set before bootstrap asks for it. Otherwise the stores would open
        // in the real home.
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral(".local/share")).toUtf8());
        QCoreApplication::setOrganizationName(QStringLiteral("Tallowen"));
        QCoreApplication::setApplicationName(QStringLiteral("Tallowen"));
        // The session check gets this answer whatever session headers the request carries.
        transport->on("GET", "/secure/verify",
                      FakeReply::json(200, R"({"authenticated": true, "user": {"id": "u1", "email": "u1@x.test"}})"));
    }

    BootstrapOptions options() {
        BootstrapOptions options;
        options.environment.secrets = secrets;
        options.environment.installCrashReporting = false;
        const QString prefsPath = home.filePath(QStringLiteral("prefs.ini"));
        // The path is captured by value because the function is called after options() has
        // returned.
        options.environment.openPreferences = [prefsPath]() -> QCoro::Task<std::shared_ptr<Preferences>> {
            co_return Preferences::openFile(prefsPath);
        };
        options.overrides = {httpAdapterProvider.overrideWithValue(transport)};
        // The options hold a bare pointer to the fixture's member, which outlives the root that
        // each test keeps as a local variable.
        options.teamDataReset = &reset;
        options.startInterface = [this](Container& root) { interfaceRoot = &root; };
        return options;
    }

    QTemporaryDir home;
    std::shared_ptr<test::FakeSecretStore> secrets = std::make_shared<test::FakeSecretStore>();
    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    TeamDataReset reset;
    Container* interfaceRoot = nullptr;
};

TEST_F(StartupTest, OpensTheStoresAndStartsTheInterfaceInTheRootScope) {
    auto prefs = Preferences::openFile(home.filePath(QStringLiteral("prefs.ini")));
    // The old id is stored with quotation marks around it and the name without. The migration must
    // yield the bare text for both, as the session compared below shows.
    test::waitFor(prefs->setString(QStringLiteral("sessionId"), QStringLiteral("\"legacy-id\"")));
    test::waitFor(prefs->setString(QStringLiteral("sessionName"), QStringLiteral("legacy-name")));
    // The handle is released before start-up opens the same file.
    prefs.reset();

    std::unique_ptr<AppRoot> root = test::waitFor(bootstrap(options()));
    Container& container = root->container();
    EXPECT_EQ(interfaceRoot, &container);

    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Guards the checks that follow: the directory found must lie in the temporary home.
    EXPECT_TRUE(appData.startsWith(home.path()));
    EXPECT_TRUE(QFileInfo(appData + QStringLiteral("/http_cache")).isDir());
    EXPECT_TRUE(QFileInfo(appData + QStringLiteral("/cookies")).isDir());

    // The injected values.
    const auto cache = container.read(responseCacheProvider);
    EXPECT_EQ(cache->directory(), appData + QStringLiteral("/http_cache"));
    EXPECT_EQ(cache->maxEntries(), 400);
    EXPECT_EQ(cache->writes(), 0);
    EXPECT_EQ(cache->scope(), QString());
    EXPECT_EQ(container.read(cookieJarProvider)->directory(), appData + QStringLiteral("/cookies"));
    EXPECT_EQ(container.read(sessionStoreProvider), root->stores().sessionStore);
    EXPECT_TRUE(root->stores().sessionStore->loaded());
    // The flag is set along with the move of the old values and marks the migration as done.
    EXPECT_EQ(container.read(sharedPreferencesProvider)->getBool(QStringLiteral("v2_migrated")), true);

    // The migrated session is sent with the session check at start.
    EXPECT_EQ(container.read(sessionStoreProvider)->session(),
              (Session{QStringLiteral("legacy-id"), QStringLiteral("legacy-name")}));
    EXPECT_TRUE(test::waitFor(container.future(authControllerProvider)));
    const auto checks = transport->requestsTo("GET", "/secure/verify");
    // Exactly one check is sent at start, and it already carries the migrated id, so the migration
    // has to come before the first request.
    ASSERT_EQ(checks.size(), 1);
    EXPECT_EQ(checks[0].header("user-agent"), QByteArray("tallowen-mobile-app"));
    EXPECT_EQ(checks[0].header("X-Session-ID"), QByteArray("legacy-id"));
}

TEST_F(StartupTest, KeptValuesSurviveTheTeamReset) {
    std::unique_ptr<AppRoot> root = test::waitFor(bootstrap(options()));
    Container& container = root->container();
    int loads = 0;
    const FutureProvider<int> teamData([&](Ref) -> QCoro::Task<int> { co_return ++loads; });
    // The listeners keep both values in use, so the reset acts on live values and not on ones
    // already dropped.
    auto watchTeamData = container.listen(teamData, [](const AsyncValue<int>*, const AsyncValue<int>&) {});
    auto watchUser =
        container.listen(authControllerProvider, [](const auto*, const auto&) {});
    EXPECT_TRUE(test::waitFor(container.future(authControllerProvider)));
    EXPECT_EQ(test::waitFor(container.future(teamData)), 1);
    // bootstrap itself must register the kept values with the reset passed in the options; the
    // test does not do it.
    for (const ProviderBase* kept : keptValues()) EXPECT_TRUE(reset.isKept(*kept));

    reset.invalidateAll(container);
    // The team value is built a second time, while the request count of 1 below shows that the
    // signed-in user was not fetched again.
    EXPECT_EQ(test::waitFor(container.future(teamData)), 2);
    EXPECT_TRUE(container.read(authControllerProvider).hasData());
    EXPECT_EQ(transport->count("GET", "/secure/verify"), 1);
}

TEST_F(StartupTest, ALockedKeychainDoesNotStopTheStart) {
    secrets->locked = true;
    test::LogCapture log;
    std::unique_ptr<AppRoot> root = test::waitFor(bootstrap(options()));
    EXPECT_FALSE(root->stores().sessionStore->session());
    EXPECT_TRUE(log.messages().contains(QStringLiteral(
        "[storage] no usable keychain in this session (no Secret Service, or it is locked): starting signed out, "
        "and a sign-in lasts for this run only")));
    EXPECT_NE(interfaceRoot, nullptr);
    // This is true because the fake transport accepts any request, not because a session was
    // restored.
    EXPECT_TRUE(test::waitFor(root->container().future(authControllerProvider)));
    // The session then lives in memory: saving and clearing it do not fail on the keychain.
    const std::shared_ptr<SessionStore> sessions = root->stores().sessionStore;
    EXPECT_TRUE(sessions->inMemoryOnly());
    // The keychain is still locked here, so a store that tried to write to it would throw from
    // this wait.
    test::waitFor(sessions->saveSession(QStringLiteral("s1"), QStringLiteral("sid")));
    EXPECT_EQ(sessions->session(), (Session{"s1", "sid"}));
    test::waitFor(sessions->clear());
    EXPECT_FALSE(sessions->session());
}

TEST_F(StartupTest, AnUnusableDirectoryEndsTheStart) {
    // A plain file stands where the data directory should be, so no subdirectory can be made under
    // it.
    QFile blocker(home.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    BootstrapOptions broken = options();
    broken.environment.appDataDirectory = blocker.fileName();  // a file, not a directory
    EXPECT_THROW(test::waitFor(bootstrap(std::move(broken))), UnknownException);
    // The failure must come before the interface is started, so the pointer stays null.
    EXPECT_EQ(interfaceRoot, nullptr);
}

}  // namespace
}  // namespace tallowen
