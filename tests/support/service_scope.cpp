#include "tests/support/service_scope.h"

#include <gtest/gtest.h>

#include <QThreadPool>

#include "core/json/json_writer.h"
#include "core/network/cookie_jar.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "core/storage/response_cache.h"
#include "core/storage/session_store.h"
#include "core/storage/storage_providers.h"
#include "core/utils/errors.h"
#include "tests/support/async_wait.h"
#include "tests/support/counting_transport.h"
#include "tests/support/fake_secret_store.h"
#include "tests/support/fake_transport.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/standin_client.h"

namespace tallowen::test {

namespace {

// `stores` is a copy, so filling its gaps does not reach the caller. A store the test passes in is
// shared instead: two scopes given the same cookie jar see the same cookies.
Container::Options scopeAt(const QUrl& baseUrl, ScopeStores stores) {
    if (!stores.sessions) stores.sessions = SessionStore::create(std::make_shared<FakeSecretStore>());
    if (!stores.cookies) stores.cookies = std::make_shared<CookieJar>();
    if (!stores.cache) stores.cache = ResponseCache::create(std::nullopt, 400);
    HttpClientConfig config;
    config.baseUrl = baseUrl;
    Container::Options options;
    options.overrides = {
        sessionStoreProvider.overrideWithValue(stores.sessions),
        responseCacheProvider.overrideWithValue(stores.cache),
        cookieJarProvider.overrideWithValue(stores.cookies),
        httpConfigProvider.overrideWithValue(config),
    };
    return options;
}

}  // namespace

Container::Options standinScope(const StandinClient& standin, ScopeStores stores) {
    Container::Options options = scopeAt(standin.baseUrl(), std::move(stores));
    options.overrides.push_back(
        httpAdapterProvider.overrideWithValue(std::shared_ptr<HttpTransport>(std::make_shared<CountingTransport>())));
    return options;
}

bool settleScope(Container& container, int timeoutMs) {
    // With another kind of transport the cast gives null, and only the thread pool is then
    // watched.
    const auto transport = std::dynamic_pointer_cast<CountingTransport>(container.read(httpAdapterProvider));
    // Turns in a row with nothing under way: a reply's work that the event loop queued (a notification, the
    // next request) runs within them.
    constexpr int kCalmTurns = 3;
    int calm = 0;
    return waitUntil([&] {
        // Flushed before the busy test, so that a request started by a notification already counts
        // in this turn.
        container.flush();
        const bool busy = (transport && transport->pending() > 0) || QThreadPool::globalInstance()->activeThreadCount() > 0;
        // One busy turn starts the count again. Four calm turns in a row are needed: the third
        // gives 3, which is not above kCalmTurns, and the fourth gives 4.
        calm = busy ? 0 : calm + 1;
        return calm > kCalmTurns;
    }, timeoutMs);
}

Container::Options scriptedScope(std::shared_ptr<FakeTransport> transport, ScopeStores stores) {
    Container::Options options = scopeAt(QUrl(QStringLiteral("https://service.test")), std::move(stores));
    options.overrides.push_back(httpAdapterProvider.overrideWithValue(std::shared_ptr<HttpTransport>(transport)));
    return options;
}

void signInAs(Container& container, const QString& email) {
    const QByteArray body = JsonObjectWriter().set("email", email).set("password", "tallowen-demo").toBytes();
    try {
        // Goes through the container's own client, so the sign-in uses the scope's stores and
        // transport.
        test::waitFor(container.read(dioProvider)->post(QStringLiteral("/secure/login"), body));
    } catch (const AppException& e) {
        // Not a fatal failure: the test runs on without a session. Exceptions of other types are
        // not caught here.
        ADD_FAILURE() << "the stand-in refused the sign-in of " << email.toStdString() << ": "
                      << e.text().toStdString();
    }
}

}  // namespace tallowen::test
