#pragma once
// The HTTP client and its signals as observable values.
#include <memory>

#include "core/network/http_client.h"
#include "core/state/state.h"

namespace tallowen {

class CookieJar;
class HttpTransport;

// Counters that tell that something happened; listeners react to every change, the value itself means
// nothing. `fire` adds 1.
class CounterSignal : public Notifier<int> {
public:
    int build() override { return 0; }
    void fire() { setState(state() + 1); }
};

// A REST write of a task succeeded (task views refresh).
class TaskWritesSignal final : public CounterSignal {};
// A 401 that the session check confirmed: the session has ended (the sign-in controller signs out).
class SessionExpiredSignal final : public CounterSignal {};

// The service cannot be reached: true from the first connection failure or time-out until the next reply
// that comes from the service.
class IsOffline final : public Notifier<bool> {
public:
    bool build() override { return false; }
    // Publishes only a change.
    void set(bool offline) {
        if (offline != state()) setState(offline);
    }
};

extern const NotifierProvider<TaskWritesSignal> taskWritesSignalProvider;
TALLOWEN_EXTERN_NOTIFIER(taskWritesSignalProvider);
extern const NotifierProvider<SessionExpiredSignal> sessionExpiredSignalProvider;
TALLOWEN_EXTERN_NOTIFIER(sessionExpiredSignalProvider);
extern const NotifierProvider<IsOffline> isOfflineProvider;
TALLOWEN_EXTERN_NOTIFIER(isOfflineProvider);

// The client's settings: the service's base address (fixed at build time), time-outs, user agent.
extern const Provider<HttpClientConfig> httpConfigProvider;
TALLOWEN_EXTERN_PROVIDER(httpConfigProvider);
// A replacement transport for both clients (tests); none by default.
extern const Provider<std::shared_ptr<HttpTransport>> httpAdapterProvider;
TALLOWEN_EXTERN_PROVIDER(httpAdapterProvider);
// The cookie jar of both clients and of the realtime socket; in memory unless start-up injects the kept one.
extern const Provider<std::shared_ptr<CookieJar>> cookieJarProvider;
TALLOWEN_EXTERN_PROVIDER(cookieJarProvider);
// The main client. Built once per run from the injected stores; disposing of it closes both clients.
extern const Provider<std::shared_ptr<HttpClient>> dioProvider;
TALLOWEN_EXTERN_PROVIDER(dioProvider);

}  // namespace tallowen
