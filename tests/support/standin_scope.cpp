#include "tests/support/standin_scope.h"

#include <gtest/gtest.h>

#include "core/network/cookie_jar.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "core/storage/response_cache.h"
#include "core/storage/session_store.h"
#include "core/storage/storage_providers.h"
#include "core/utils/errors.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_secret_store.h"
#include "tests/support/standin_client.h"

namespace tallowen::test {

Container::Options standinScope(const StandinClient& standin, StandinStores stores) {
    // The parameter is a copy, so a store made here never reaches the caller's struct; a test that
    // wants to inspect a store passes its own.
    if (!stores.sessions) stores.sessions = SessionStore::create(std::make_shared<FakeSecretStore>());
    if (!stores.cookies) stores.cookies = std::make_shared<CookieJar>();
    HttpClientConfig config;
    config.baseUrl = standin.baseUrl();
    Container::Options options;
    options.overrides = {
        sessionStoreProvider.overrideWithValue(stores.sessions),
        responseCacheProvider.overrideWithValue(ResponseCache::create(std::nullopt, 400)),
        cookieJarProvider.overrideWithValue(stores.cookies),
        httpConfigProvider.overrideWithValue(config),
    };
    return options;
}

void signInAs(Container& container, const QString& email) {
    const QByteArray body = R"({"email": ")" + email.toUtf8() + R"(", "password": "tallowen-demo"})";
    try {
        test::waitFor(container.read(dioProvider)->post(QStringLiteral("/secure/login"), body));
    } catch (const AppException& e) {
        // ADD_FAILURE is non-fatal: the test is marked failed but carries on after this call
        // without a sign-in. Exceptions other than AppException pass through to the caller.
        ADD_FAILURE() << "the stand-in refused the sign-in of " << email.toStdString() << ": "
                      << e.text().toStdString();
    }
}

}  // namespace tallowen::test
