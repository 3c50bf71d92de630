// The code of this library's providers, compiled here once for the files that read them (their headers
// declare it compiled elsewhere: "Compiled once" in core/state/providers.h). A provider added to a header with
// its TALLOWEN_EXTERN_... line gets its type's lines here.

#include "features/docs/application/doc_save_keeper.h"
#include "features/docs/data/docs_api.h"

namespace tallowen {

TALLOWEN_STATE_CODE(std::shared_ptr<DocSaveKeeper>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<DocSaveKeeper>);
TALLOWEN_STATE_CODE(std::shared_ptr<DocsApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<DocsApi>);
TALLOWEN_ASYNC_CODE(QList<DocBacklink>);
TALLOWEN_FUTURE_CODE(QList<DocBacklink>);
TALLOWEN_FAMILY_CODE(taskBacklinksProvider);

}  // namespace tallowen
