/*
 * Wires the HTTP layer into the provider graph: three signals, the replaceable inputs, and the
 * client built from them. Building the client reads the stores, jar, cache and settings, hands the
 * interceptors four callbacks that set or fire the signals, and yields the main client alone. The
 * bare client stays internal, held by the same build and closed together with the main one.
 */
#include "core/network/network_providers.h"

#include "core/network/cookie_jar.h"
#include "core/network/http_transport.h"
#include "core/network/interceptors.h"
#include "core/storage/response_cache.h"
#include "core/storage/session_store.h"
#include "core/storage/storage_providers.h"
#include "core/utils/clock.h"

namespace tallowen {

const NotifierProvider<TaskWritesSignal> taskWritesSignalProvider(ProviderOptions{
    false, "taskWritesSignalProvider"});
const NotifierProvider<SessionExpiredSignal> sessionExpiredSignalProvider(ProviderOptions{
    false, "sessionExpiredSignalProvider"});
const NotifierProvider<IsOffline> isOfflineProvider(ProviderOptions{false, "isOfflineProvider"});

const Provider<HttpClientConfig> httpConfigProvider([](Ref) { return HttpClientConfig{}; },
                                                    ProviderOptions{false, "httpConfigProvider"});

// A null pointer here means no replacement; the client's build then makes a NetworkTransport on
// the system clock.
const Provider<std::shared_ptr<HttpTransport>> httpAdapterProvider(
    [](Ref) { return std::shared_ptr<HttpTransport>(); }, ProviderOptions{false, "httpAdapterProvider"});

const Provider<std::shared_ptr<CookieJar>> cookieJarProvider(
    [](Ref) { return std::make_shared<CookieJar>(); }, ProviderOptions{false, "cookieJarProvider"});

const Provider<std::shared_ptr<HttpClient>> dioProvider(
    [](Ref ref) {
        const auto store = ref.watch(sessionStoreProvider);
        const auto adapter = ref.watch(httpAdapterProvider);
        const auto jar = ref.watch(cookieJarProvider);
        const auto cache = ref.watch(responseCacheProvider);
        const HttpClientConfig config = ref.watch(httpConfigProvider);

        // The actions reach the signals through this build's Ref: for as long as this client is the value.
        auto whileLive = [ref](auto action) {
            return [ref, action] {
                // An action called after this build is disposed of does nothing; mounted() is
                // asked first, before the container is reached.
                if (ref.mounted()) action(ref.container());
            };
        };
        HttpClientActions actions;
        actions.online = whileLive([](Container& c) { c.notifier(isOfflineProvider).set(false); });
        actions.offline = whileLive([](Container& c) { c.notifier(isOfflineProvider).set(true); });
        actions.taskWritten = whileLive([](Container& c) { c.notifier(taskWritesSignalProvider).fire(); });
        actions.sessionExpired =
            whileLive([](Container& c) { c.notifier(sessionExpiredSignalProvider).fire(); });

        std::shared_ptr<HttpTransport> transport =
            adapter ? adapter : std::make_shared<NetworkTransport>(Clock::system());
        HttpClients clients = createHttpClients(config, transport, jar, store, cache, std::move(actions));
        // The closure owns a share of both clients, so the bare one, which the provider does not
        // return, can still be closed at disposal.
        ref.onDispose([clients] {
            clients.main->close();
            clients.bare->close();
        });
        return clients.main;
    },
    ProviderOptions{false, "dioProvider"});

}  // namespace tallowen
