#pragma once
// The stores as observable values, and the two settings that the whole interface follows.
#include <QLocale>
#include <QString>
#include <memory>
#include <optional>

#include "core/state/state.h"

namespace tallowen {

class Preferences;
class ResponseCache;
class SessionStore;

// The opened preferences store; start-up injects it. Reading it without the injection fails with
// "sharedPreferencesProvider not overridden".
extern const Provider<std::shared_ptr<Preferences>> sharedPreferencesProvider;
TALLOWEN_EXTERN_PROVIDER(sharedPreferencesProvider);
// The session store; start-up injects the one it loaded. The default is a new, unloaded store over the
// system keychain.
extern const Provider<std::shared_ptr<SessionStore>> sessionStoreProvider;
TALLOWEN_EXTERN_PROVIDER(sessionStoreProvider);
// The response cache; start-up injects the one over "http_cache". The default stores nothing.
extern const Provider<std::shared_ptr<ResponseCache>> responseCacheProvider;
TALLOWEN_EXTERN_PROVIDER(responseCacheProvider);

// The keychain service name under which the session items are kept.
inline constexpr const char* kKeychainService = "Tallowen";

enum class ThemeMode { system, light, dark };
// "system", "light", "dark".
QString themeModeName(ThemeMode mode);
// The mode of that exact name; none for any other text.
std::optional<ThemeMode> themeModeFromName(const QString& name);

// The theme mode, stored as its name in the preference "theme_mode"; system when absent or unknown.
class ThemeModeController : public Notifier<ThemeMode> {
public:
    ThemeMode build() override;
    // Publishes the mode at once, then stores it.
    void set(ThemeMode mode);
};
extern const NotifierProvider<ThemeModeController> themeModeProvider;
TALLOWEN_EXTERN_NOTIFIER(themeModeProvider);

// The chosen interface language, stored as its language code in the preference "locale"; none (follow the
// system) when absent.
class LocaleController : public Notifier<std::optional<QLocale>> {
public:
    std::optional<QLocale> build() override;
    // Publishes the locale at once, then stores its canonical language code ("he" for "iw", "id" for "in").
    void set(std::optional<QLocale> locale);
    // The code that `set` stores for a locale.
    static QString languageCode(const QLocale& locale);
};
extern const NotifierProvider<LocaleController> localeProvider;
TALLOWEN_EXTERN_NOTIFIER(localeProvider);

}  // namespace tallowen
