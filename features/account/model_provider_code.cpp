// The code of this library's providers, compiled here once for the files that read them (their headers
// declare it compiled elsewhere: "Compiled once" in core/state/providers.h). A provider added to a header with
// its TALLOWEN_EXTERN_... line gets its type's lines here.

#include "features/account/application/account_actions.h"
#include "features/account/application/account_providers.h"
#include "features/account/application/app_version.h"
#include "features/account/data/account_api.h"

namespace tallowen {

TALLOWEN_ASYNC_CODE(std::optional<QString>);
TALLOWEN_FUTURE_CODE(std::optional<QString>);
TALLOWEN_STATE_CODE(std::optional<QLocale>);
TALLOWEN_PLAIN_CODE(std::optional<QLocale>);
TALLOWEN_ASYNC_CODE(QList<TimeZoneOption>);
TALLOWEN_FUTURE_CODE(QList<TimeZoneOption>);
TALLOWEN_STATE_CODE(std::shared_ptr<AccountActions>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<AccountActions>);
TALLOWEN_STATE_CODE(std::shared_ptr<AccountApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<AccountApi>);

}  // namespace tallowen
