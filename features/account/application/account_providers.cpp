#include "features/account/application/account_providers.h"

#include "core/storage/storage_providers.h"
#include "features/account/data/account_api.h"
#include "features/auth/application/auth_controller.h"
#include "l10n/locale_selection.h"

namespace tallowen {

namespace {

// The signed-in user's "language", changing only when that field does (a user kept by a reloading or failed
// session check counts).
const Provider<std::optional<QString>> accountLanguageProvider(
    [](Ref ref) -> std::optional<QString> {
        const AsyncValue<std::optional<AuthUser>> auth = ref.watch(authControllerProvider);
        if (!auth.hasValue() || !auth.value()) return std::nullopt;
        return (*auth.value())->language;
    },
    ProviderOptions{true, "accountLanguageProvider"});

}  // namespace

const Provider<std::optional<QLocale>> appLocaleProvider(
    [](Ref ref) -> std::optional<QLocale> {
        if (std::optional<QLocale> stored = ref.watch(localeProvider)) return stored;
        const std::optional<QString> language = ref.watch(accountLanguageProvider);
        if (!language) return std::nullopt;
        const std::optional<AppLanguage> member = AppLanguage::fromServer(*language);
        if (!member) return std::nullopt;
        return QLocale(member->appCode());
    },
    ProviderOptions{true, "appLocaleProvider"});

AppLanguage currentLanguage(Container& container) {
    // Without a chosen or an account language the window follows the system's languages: so does this.
    const std::optional<QLocale> chosen = container.read(appLocaleProvider);
    const QLocale locale = chosen ? *chosen : l10n::resolveLocale({}, {});
    return AppLanguage::fromApp(LocaleController::languageCode(locale)).value_or(AppLanguage::english);
}

const FutureProvider<QList<TimeZoneOption>> timeZonesProvider(
    [](Ref ref) -> QCoro::Task<QList<TimeZoneOption>> {
        const std::shared_ptr<AccountApi> api = ref.watch(accountApiProvider);
        co_return co_await api->timeZones();
    },
    ProviderOptions{true, "timeZonesProvider"});

}  // namespace tallowen
