// The code of this library's providers, compiled here once for the files that read them (their headers
// declare it compiled elsewhere: "Compiled once" in core/state/providers.h). A provider added to a header with
// its TALLOWEN_EXTERN_... line gets its type's lines here.

#include "features/search/data/global_search_api.h"

namespace tallowen {

TALLOWEN_STATE_CODE(std::shared_ptr<GlobalSearchApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<GlobalSearchApi>);

}  // namespace tallowen
