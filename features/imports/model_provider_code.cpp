// The code of this library's providers, compiled here once for the files that read them (their headers
// declare it compiled elsewhere: "Compiled once" in core/state/providers.h). A provider added to a header with
// its TALLOWEN_EXTERN_... line gets its type's lines here.

#include "features/imports/application/tool_import_run.h"
#include "features/imports/data/imports_api.h"

namespace tallowen {

TALLOWEN_STATE_CODE(std::optional<QString>);
TALLOWEN_PLAIN_CODE(std::optional<QString>);
TALLOWEN_STATE_CODE(std::shared_ptr<ImportWatches>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<ImportWatches>);
TALLOWEN_STATE_CODE(std::shared_ptr<ImportsApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<ImportsApi>);

}  // namespace tallowen
