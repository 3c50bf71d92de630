#pragma once
// The stores that start-up opens before the interface exists, and the root scope's injected values made
// from them.
//
// Order: a session store over the keychain is created; then, together, crash reporting is switched on, the
// preferences store is opened, the application-data directory is found and the session is loaded; then,
// together, "http_cache" is created, the cookie jar is opened and the legacy migration runs.
#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "core/state/container.h"

namespace tallowen {

class CookieJar;
class Preferences;
class ResponseCache;
class SecretStore;
class SessionStore;

struct StartupEnvironment {
    // Where the cache and the cookies live; the platform's application-data directory when empty.
    QString appDataDirectory;
    // The keychain; the system keychain (service "Tallowen") when null.
    std::shared_ptr<SecretStore> secrets;
    // Opens the preferences store; the application's own when empty.
    std::function<QCoro::Task<std::shared_ptr<Preferences>>()> openPreferences;
    // Switches crash reporting on (reports under the application data); off for tests.
    bool installCrashReporting = true;
};

struct StartupStores {
    std::shared_ptr<Preferences> preferences;
    std::shared_ptr<SessionStore> sessionStore;
    std::shared_ptr<CookieJar> cookieJar;
    std::shared_ptr<ResponseCache> responseCache;
    QString appDataDirectory;
    QString cacheDirectory;

    // The values injected into the root scope: the preferences, the session store, the cookie jar and the
    // response cache.
    std::vector<Override> overrides() const;
};

// The most entries the response cache keeps after a trim.
inline constexpr int kResponseCacheEntries = 400;

// Opens every store. A failure ends it (thrown), except a keychain that cannot be read: start-up then goes
// on without a stored session and writes the debug line "[storage] session not loaded: ...", and the cookie
// jar keeps session cookies in memory only.
QCoro::Task<StartupStores> openStartupStores(StartupEnvironment environment);

}  // namespace tallowen
