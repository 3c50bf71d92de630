#pragma once
// The application's version text, as the about and settings pages show it.
#include <QString>
#include <optional>

#include "core/state/providers.h"

namespace tallowen {

// The version, a blank and the build number in parentheses ("0.1.0 (1)"); none when either is empty.
std::optional<QString> appVersionText(const QString& version, const QString& buildNumber);

// The text for this build. Loaded once and kept for the life of the application, across team switches.
extern const FutureProvider<std::optional<QString>> appVersionProvider;
TALLOWEN_EXTERN_FUTURE(appVersionProvider);

}  // namespace tallowen
