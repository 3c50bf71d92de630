// Account operations over real HTTP against the stand-in, as a signed-in demo user.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "core/network/cookie_jar.h"
#include "core/network/network_providers.h"
#include "core/storage/preferences.h"
#include "core/storage/response_cache.h"
#include "core/storage/session_store.h"
#include "core/storage/storage_providers.h"
#include "core/utils/errors.h"
#include "features/account/application/account_actions.h"
#include "features/account/application/account_providers.h"
#include "features/account/data/account_api.h"
#include "features/auth/application/auth_controller.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_secret_store.h"
#include "tests/support/standin_client.h"
#include "tests/support/service_scope.h"
#include "tests/features/account/account_test_env.h"

namespace tallowen {
namespace {

class AccountStandinTest : public ::testing::Test {
protected:
    // Done here and not in a constructor, because a skip or a failed assertion in SetUp() also
    // keeps the test body from running.
    void SetUp() override {
        standin = test::StandinClient::fromEnvironment();
        if (!standin) GTEST_SKIP() << "needs the stand-in fixture (TALLOWEN_STANDIN_STATE)";
        ASSERT_TRUE(standin->reset());
        Container::Options options = test::standinScope(*standin);
        // Added before the container is built from the options, so that the language change writes
        // to the temporary folder.
        options.overrides.push_back(sharedPreferencesProvider.overrideWithValue(
            Preferences::openFile(dir.filePath(QStringLiteral("prefs.ini")))));
        container = std::make_unique<Container>(std::move(options));
        signedIn = container->listen(authControllerProvider, [](const auto*, const auto&) {});
        // The first load has to finish before the login below is started on the same controller.
        test::loadedValue(*container, authControllerProvider);
        test::waitFor(container->notifier(authControllerProvider)
                          .login(QStringLiteral("dritan@demo.tallowen.test"), QStringLiteral("tallowen-demo")));
        actions = container->read(accountActionsProvider);
    }

    AuthUser user() { return container->read(currentUserProvider); }

    // Members are destroyed from the last to the first: actions and subscription go before the
    // container, and the container before the folder that holds its preferences file.
    QTemporaryDir dir;
    std::optional<test::StandinClient> standin;
    std::unique_ptr<Container> container;
    Subscription signedIn;
    std::shared_ptr<AccountActions> actions;
};

TEST_F(AccountStandinTest, ProfileChangesReachTheSignedInUser) {
    test::waitFor(actions->rename(QStringLiteral("  Dritan H.  ")));
    // The outer blanks are gone, and the name is read from the refreshed user, not from the
    // argument.
    EXPECT_EQ(user()->name, "Dritan H.");

    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString path = dir.filePath(QStringLiteral("me.webp"));
    ASSERT_TRUE(picture.save(path, "PNG"));  // a PNG under another name: sent as the JPEG its label says
    test::waitFor(actions->setAvatar(path));
    // Ends the test when there is no address, since the next line reads through the optional.
    ASSERT_TRUE(user()->avatarUrl.has_value());
    const test::StandinReply image = standin->send("GET", QUrl(*user()->avatarUrl).path());
    EXPECT_EQ(image.status, 200);
    // These three bytes open a JPEG, so the service holds the picture as encoded again, not the
    // PNG from the file.
    EXPECT_TRUE(image.body.startsWith("\xff\xd8\xff"));

    test::waitFor(actions->removeAvatar());
    EXPECT_EQ(user()->avatarUrl, std::nullopt);

    test::waitFor(actions->setTimeZone(QStringLiteral("Asia/Kolkata")));
    EXPECT_EQ(user()->timezone, QStringLiteral("Asia/Kolkata"));
    // The call passed only the zone's id; its name came back with the user record.
    EXPECT_EQ(user()->timezoneName, QStringLiteral("India Standard Time"));
    test::waitFor(actions->setLanguage(AppLanguage::albanian));
    EXPECT_EQ(user()->language, QStringLiteral("alb"));
    // Language and zone travel in one request, so a language change must send the present zone
    // along or it would be lost.
    EXPECT_EQ(user()->timezone, QStringLiteral("Asia/Kolkata"));
    EXPECT_EQ(currentLanguage(*container), AppLanguage::albanian);
}

TEST_F(AccountStandinTest, PasswordTimeZonesAndDeletion) {
    try {
        // The refused attempt comes first, while the demo account still has its original password,
        // which the second call needs.
        test::waitFor(actions->changePassword(QStringLiteral("wrong-one"), QStringLiteral("a-new-pass")));
        ADD_FAILURE() << "accepted a wrong password";
    } catch (const RequestException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The current password is not correct."));
    }
    test::waitFor(actions->changePassword(QStringLiteral("tallowen-demo"), QStringLiteral("a-new-pass")));

    const Subscription screen = container->listen(timeZonesProvider, [](const auto*, const auto&) {});
    const QList<TimeZoneOption> zones = test::loadedValue(*container, timeZonesProvider);
    // Ends the test on a short list, as entries 0 and 2 are read by index below.
    ASSERT_GE(zones.size(), 5);
    EXPECT_EQ(zones[0], TimeZoneOption({"Pacific/Honolulu", "Hawaii Time", "-10:00"}));
    EXPECT_EQ(zones[2]->offset, "-03:30");
    EXPECT_EQ(zones.last()->offset, "+10:00");

    test::waitFor(actions->deleteAccount());
    EXPECT_FALSE(container->read(authControllerProvider).value().has_value());
    const QList<test::StandinRequest> sent = standin->requests("/api/v1/account/deletion-request", "POST");
    ASSERT_EQ(sent.size(), 1);
    // The name is the one the demo account has after a reset, so a rename made by another test
    // does not show here.
    EXPECT_EQ(sent[0].body, QByteArray(R"({"userId":"3a3a4d8c-4608-43a7-92f1-ffd09af8fdf7","userEmail":"dritan@demo.tallowen.test","userName":"Dritan Hoxha"})"));
}

}  // namespace
}  // namespace tallowen
