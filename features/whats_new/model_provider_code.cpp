// The code of this library's providers, compiled here once for the files that read them (their headers
// declare it compiled elsewhere: "Compiled once" in core/state/providers.h). A provider added to a header with
// its TALLOWEN_EXTERN_... line gets its type's lines here.

#include "features/whats_new/application/current_release.h"
#include "features/whats_new/data/whats_new_api.h"

namespace tallowen {

TALLOWEN_ASYNC_CODE(CurrentReleaseController::Value);
TALLOWEN_ASYNC_NOTIFIER_CODE(CurrentReleaseController);
TALLOWEN_FUTURE_CODE(std::optional<Release>);
TALLOWEN_FAMILY_CODE(releaseByIdProvider);
TALLOWEN_STATE_CODE(std::shared_ptr<WhatsNewApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<WhatsNewApi>);

}  // namespace tallowen
