/*
 * Defines the providers that hand out the stores, and the two controllers that keep theme mode and
 * locale in the preferences. Both controllers work alike: build() reads the stored text and turns
 * it into a state, and set() publishes the new state before it starts the write. Both need
 * sharedPreferencesProvider to be overridden first, since its default throws.
 */
#include "core/storage/storage_providers.h"

#include <stdexcept>

#include "core/storage/preferences.h"
#include "core/storage/response_cache.h"
#include "core/storage/secret_store.h"
#include "core/storage/session_store.h"
#include "core/utils/async.h"
#include "core/utils/log.h"

namespace tallowen {

const Provider<std::shared_ptr<Preferences>> sharedPreferencesProvider(
    [](Ref) -> std::shared_ptr<Preferences> {
        throw std::logic_error("sharedPreferencesProvider not overridden");
    },
    ProviderOptions{false, "sharedPreferencesProvider"});

// The fallback only constructs the store; load() is not called on it here.
const Provider<std::shared_ptr<SessionStore>> sessionStoreProvider(
    [](Ref) {
        return SessionStore::create(
            std::make_shared<KeychainSecretStore>(QString::fromLatin1(kKeychainService)));
    },
    ProviderOptions{false, "sessionStoreProvider"});

const Provider<std::shared_ptr<ResponseCache>> responseCacheProvider(
    [](Ref) { return ResponseCache::create(std::nullopt, 0); },
    ProviderOptions{false, "responseCacheProvider"});

namespace {

// These keys and the mode names below are the stored format. Changing one makes choices saved
// earlier unreadable.
const QString kThemeModeKey = QStringLiteral("theme_mode");
const QString kLocaleKey = QStringLiteral("locale");

}  // namespace

QString themeModeName(ThemeMode mode) {
    switch (mode) {
        case ThemeMode::system:
            return QStringLiteral("system");
        case ThemeMode::light:
            return QStringLiteral("light");
        case ThemeMode::dark:
            return QStringLiteral("dark");
    }
    return QStringLiteral("system");
}

// Searches by comparing with themeModeName, so each spelling exists once. The match is
// case-sensitive: "dark" gives dark, "Dark" gives none. A new mode must also join this list, or
// its stored name would not be recognised.
std::optional<ThemeMode> themeModeFromName(const QString& name) {
    for (ThemeMode mode : {ThemeMode::system, ThemeMode::light, ThemeMode::dark}) {
        if (themeModeName(mode) == name) return mode;
    }
    return std::nullopt;
}

ThemeMode ThemeModeController::build() {
    const auto preferences = ref().watch(sharedPreferencesProvider);
    const std::optional<QString> stored = preferences->getString(kThemeModeKey);
    // An absent preference and an unknown name both end as an empty optional here, so one value_or
    // covers both.
    return (stored ? themeModeFromName(*stored) : std::nullopt).value_or(ThemeMode::system);
}

void ThemeModeController::set(ThemeMode mode) {
    setState(mode);
    const auto preferences = ref().read(sharedPreferencesProvider);
    launch(log_area::storage, preferences->setString(kThemeModeKey, themeModeName(mode)));
}

const NotifierProvider<ThemeModeController> themeModeProvider(ProviderOptions{false, "themeModeProvider"});

std::optional<QLocale> LocaleController::build() {
    const auto preferences = ref().watch(sharedPreferencesProvider);
    const std::optional<QString> stored = preferences->getString(kLocaleKey);
    // An empty text counts as no choice, like a missing key.
    if (!stored || stored->isEmpty()) return std::nullopt;
    return QLocale(*stored);
}

// Only the language survives: "pt_BR" gives "pt". After set() the state still holds the full
// locale, while the preference holds the short code.
QString LocaleController::languageCode(const QLocale& locale) {
    // Qt maps deprecated codes to the language itself, whose code is the current one ("iw" reads as Hebrew,
    // written "he").
    return QLocale::languageToCode(locale.language());
}

void LocaleController::set(std::optional<QLocale> locale) {
    setState(locale);
    const auto preferences = ref().read(sharedPreferencesProvider);
    if (locale) {
        launch(log_area::storage, preferences->setString(kLocaleKey, languageCode(*locale)));
    } else {
        // Removing the key, rather than storing a text, lets the next build() return none again.
        launch(log_area::storage, preferences->remove(kLocaleKey));
    }
}

const NotifierProvider<LocaleController> localeProvider(ProviderOptions{false, "localeProvider"});

}  // namespace tallowen
