// The session store against the real Secret Service (run under dbus-run-session with gnome-keyring).
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "core/storage/secret_store.h"
#include "core/storage/session_store.h"
#include "core/utils/errors.h"
#include "tests/support/async_wait.h"

namespace tallowen {
namespace {

using namespace std::chrono_literals;

// A service name of this run only, so no other program's items are touched.
QString testService() {
    return QStringLiteral("tallowen-test-%1").arg(QCoreApplication::applicationPid());
}

TEST(Keychain, SessionRoundTrip) {
    auto secrets = std::make_shared<KeychainSecretStore>(testService());
    {
        auto store = SessionStore::create(secrets);
        test::waitFor(store->clear(), 30s);
        test::waitFor(store->saveSession(QStringLiteral("id-ü-1"), QStringLiteral("tallowen.sid")), 30s);
        test::waitFor(store->saveCsrf(QStringLiteral("token-1")), 30s);
    }
    auto reloaded = SessionStore::create(secrets);
    test::waitFor(reloaded->load(), 30s);
    EXPECT_EQ(reloaded->session(), (Session{QStringLiteral("id-ü-1"), QStringLiteral("tallowen.sid")}));
    EXPECT_EQ(reloaded->csrf(), QStringLiteral("token-1"));

    // Forgetting the token keeps the session.
    test::waitFor(reloaded->saveCsrf(std::nullopt), 30s);
    EXPECT_EQ(test::waitFor(secrets->read(QStringLiteral("csrf_token")), 30s), std::nullopt);
    EXPECT_EQ(test::waitFor(secrets->read(QStringLiteral("session_id")), 30s), QStringLiteral("id-ü-1"));

    test::waitFor(reloaded->clear(), 30s);
    auto empty = SessionStore::create(secrets);
    test::waitFor(empty->load(), 30s);
    EXPECT_FALSE(empty->session());
    EXPECT_FALSE(empty->csrf());
    // Deleting what is not there is no error.
    test::waitFor(secrets->remove(QStringLiteral("session_id")), 30s);
}

}  // namespace
}  // namespace tallowen
