#include "features/account/application/app_version.h"

// Kept apart from the account actions: start-up reads the version without needing the rest of the area.
namespace tallowen {

std::optional<QString> appVersionText(const QString& version, const QString& buildNumber) {
    const QString v = version.trimmed();
    const QString b = buildNumber.trimmed();
    if (v.isEmpty() || b.isEmpty()) return std::nullopt;
    return v + QStringLiteral(" (") + b + QLatin1Char(')');
}

const FutureProvider<std::optional<QString>> appVersionProvider(
    [](Ref) -> QCoro::Task<std::optional<QString>> {
        co_return appVersionText(QStringLiteral(TALLOWEN_VERSION), QStringLiteral(TALLOWEN_BUILD_NUMBER));
    },
    ProviderOptions{false, "appVersionProvider"});

}  // namespace tallowen
