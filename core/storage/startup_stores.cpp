/*
 * Opens the stores in a fixed order and returns them in one record. openStartupStores drives the
 * work: a QCoro task begins when it is called and is joined by co_await, so independent steps
 * overlap, while the migration begins only after the preferences and the session are ready.
 * loadSession absorbs an AppException and marks the session store instead; that mark is read again
 * later to decide how cookies are kept. A failure in the directory helpers ends start-up.
 */
#include "core/storage/startup_stores.h"

#include <QDir>
#include <QStandardPaths>

#include "core/network/cookie_jar.h"
#include "core/network/network_providers.h"
#include "core/storage/legacy_migration.h"
#include "core/storage/preferences.h"
#include "core/storage/response_cache.h"
#include "core/storage/secret_store.h"
#include "core/storage/session_store.h"
#include "core/storage/storage_providers.h"
#include "core/utils/crash_reporter.h"
#include "core/utils/errors.h"
#include "core/utils/log.h"

namespace tallowen {

namespace {

// Takes the shared pointer by value: the coroutine's frame then owns a share, so the store
// outlives every wait inside load().
QCoro::Task<> loadSession(std::shared_ptr<SessionStore> store) {
    try {
        co_await store->load();
    } catch (const CancelledException&) {
        // Cancellation leaves unchanged, ahead of the AppException handler, so a cancelled load
        // does not turn into a signed-out start.
        throw;
    } catch (const AppException&) {
        // Without a usable keychain the application starts signed out, and a sign-in lasts for the run.
        // One plain line: the keychain's own reason names D-Bus programs nobody asked about.
        store->keepInMemoryOnly();
        logLine(log_area::storage,
                QStringLiteral("no usable keychain in this session (no Secret Service, or it is locked): "
                               "starting signed out, and a sign-in lasts for this run only"));
    }
}

QString appDataDirectoryOf(const QString& given) {
    QString directory =
        given.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : given;
    if (directory.isEmpty()) throw UnknownException(QStringLiteral("no application-data directory"));
    return directory;
}

// mkpath creates missing parents and succeeds when the directory exists already. So appData itself
// exists too before the cookie jar is opened in it.
QString createCacheDirectory(const QString& appData) {
    const QString directory = QDir(appData).filePath(QStringLiteral("http_cache"));
    if (!QDir().mkpath(directory)) {
        throw UnknownException(QStringLiteral("cannot create the cache directory %1").arg(directory));
    }
    return directory;
}

}  // namespace

std::vector<Override> StartupStores::overrides() const {
    return {
        sharedPreferencesProvider.overrideWithValue(preferences),
        sessionStoreProvider.overrideWithValue(sessionStore),
        cookieJarProvider.overrideWithValue(cookieJar),
        responseCacheProvider.overrideWithValue(responseCache),
    };
}

QCoro::Task<StartupStores> openStartupStores(StartupEnvironment environment) {
    StartupStores stores;
    auto secrets = environment.secrets
                       ? environment.secrets
                       : std::make_shared<KeychainSecretStore>(QString::fromLatin1(kKeychainService));
    stores.sessionStore = SessionStore::create(std::move(secrets));

    // Started together; each runs until it first waits.
    if (environment.installCrashReporting) CrashReporter::install(CrashReporter::defaultDirectory());
    auto preferences = environment.openPreferences ? environment.openPreferences() : Preferences::open();
    stores.appDataDirectory = appDataDirectoryOf(environment.appDataDirectory);
    auto session = loadSession(stores.sessionStore);
    co_await session;
    // A failure while opening the preferences surfaces here, at the co_await, not where the task
    // was started.
    stores.preferences = co_await preferences;

    stores.cacheDirectory = createCacheDirectory(stores.appDataDirectory);
    auto cookieJar = createPersistentCookieJar(stores.appDataDirectory);
    // Needs both stores finished: the awaits above must stay before this call, or the migration
    // would get a null preferences pointer.
    auto migration = LegacyMigration::run(stores.preferences, stores.sessionStore);
    co_await migration;
    stores.cookieJar = co_await cookieJar;
    // A sign-in that the keychain cannot keep must not be kept by the cookie file either.
    if (stores.sessionStore->inMemoryOnly()) stores.cookieJar->keepSessionCookiesInMemory();

    stores.responseCache = ResponseCache::create(stores.cacheDirectory, kResponseCacheEntries);
    co_return stores;
}

}  // namespace tallowen
