// The code of this library's providers, compiled here once for the files that read them (their headers
// declare it compiled elsewhere: "Compiled once" in core/state/providers.h). A provider added to a header with
// its TALLOWEN_EXTERN_... line gets its type's lines here.

#include "features/links/application/pending_link.h"
#include "features/links/data/invite_api.h"
#include "features/links/data/links_api.h"

namespace tallowen {

TALLOWEN_STATE_CODE(PendingLink::State);
TALLOWEN_NOTIFIER_CODE(PendingLink);
TALLOWEN_STATE_CODE(std::shared_ptr<LinksApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<LinksApi>);
TALLOWEN_STATE_CODE(std::shared_ptr<InviteApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<InviteApi>);

}  // namespace tallowen
