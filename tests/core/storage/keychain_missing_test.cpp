// No Secret Service reachable: every keychain call fails with a clear error.
#include <gtest/gtest.h>

#include "core/storage/secret_store.h"
#include "core/storage/session_store.h"
#include "core/utils/errors.h"
#include "tests/support/async_wait.h"

namespace tallowen {
namespace {

using namespace std::chrono_literals;

// Loads and then saves a session while the keychain cannot be reached, expecting an
// UnknownException both times. The failed load leaves the store not loaded, but the failed save
// still leaves the new session in memory.
TEST(KeychainMissing, FailsWithAnUnknownExceptionNamingTheItem) {
    auto store =
        SessionStore::create(std::make_shared<KeychainSecretStore>(QStringLiteral("tallowen-test-missing")));
    try {
        test::waitFor(store->load(), 40s);
        // Reached only if the load ends without throwing; it records the failure and lets the
        // later checks run.
        ADD_FAILURE() << "no error";
    } catch (const UnknownException& e) {
        EXPECT_TRUE(e.message()->startsWith(QLatin1String("keychain read of \"session_id\" failed: ")))
            << e.message()->toStdString();
    }
    EXPECT_FALSE(store->loaded());
    EXPECT_THROW(test::waitFor(store->saveSession(QStringLiteral("a"), QStringLiteral("b")), 40s),
                 UnknownException);
    EXPECT_EQ(store->session(), (Session{QStringLiteral("a"), QStringLiteral("b")}));
}

}  // namespace
}  // namespace tallowen
