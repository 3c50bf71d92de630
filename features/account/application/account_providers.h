#pragma once
// The interface locale and language, and the list of time zones.
#include <QList>
#include <QLocale>
#include <optional>

#include "core/state/providers.h"
#include "features/account/data/app_language.h"
#include "features/account/data/time_zone_option.h"

namespace tallowen {

// The requested interface locale, which the root view follows: the stored choice ("locale"); otherwise the
// locale of the language the signed-in user's account names (recomputed only when that field changes);
// otherwise none, and the locale comes from the system.
extern const Provider<std::optional<QLocale>> appLocaleProvider;
TALLOWEN_EXTERN_PROVIDER(appLocaleProvider);

// The language the interface shows: that of appLocaleProvider (deprecated codes replaced as the stored
// choice replaces them), else the one the system's languages give the window; english when the locale is
// not one of the interface languages.
AppLanguage currentLanguage(Container& container);

// The service's time zones; loaded on first use, disposed when nothing watches them.
extern const FutureProvider<QList<TimeZoneOption>> timeZonesProvider;
TALLOWEN_EXTERN_FUTURE(timeZonesProvider);

}  // namespace tallowen
