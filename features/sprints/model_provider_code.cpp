// The code of this library's providers, compiled here once for the files that read them (their headers
// declare it compiled elsewhere: "Compiled once" in core/state/providers.h). A provider added to a header with
// its TALLOWEN_EXTERN_... line gets its type's lines here.

#include "features/sprints/data/sprints_api.h"

namespace tallowen {

TALLOWEN_STATE_CODE(std::shared_ptr<SprintsApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<SprintsApi>);
TALLOWEN_ASYNC_CODE(QList<Sprint>);
TALLOWEN_FUTURE_CODE(QList<Sprint>);
TALLOWEN_FAMILY_CODE(sprintsProvider);

}  // namespace tallowen
