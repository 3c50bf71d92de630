// The code of this library's providers, compiled here once for the files that read them (their headers
// declare it compiled elsewhere: "Compiled once" in core/state/providers.h). A provider added to a header with
// its TALLOWEN_EXTERN_... line gets its type's lines here.

#include "features/releases/data/releases_api.h"

namespace tallowen {

TALLOWEN_STATE_CODE(std::shared_ptr<ReleasesApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<ReleasesApi>);
TALLOWEN_ASYNC_CODE(QList<ProjectRelease>);
TALLOWEN_FUTURE_CODE(QList<ProjectRelease>);
TALLOWEN_FAMILY_CODE(releasesProvider);
TALLOWEN_ASYNC_CODE(QList<ReleaseItem>);
TALLOWEN_FUTURE_CODE(QList<ReleaseItem>);
TALLOWEN_FAMILY_CODE(releaseItemsProvider);

}  // namespace tallowen
