// The code of this library's providers, compiled here once for the files that read them (their headers
// declare it compiled elsewhere: "Compiled once" in core/state/providers.h). A provider added to a header with
// its TALLOWEN_EXTERN_... line gets its type's lines here.

#include "features/docs/application/docs_task_ping.h"

namespace tallowen {

TALLOWEN_STATE_CODE(DocsTaskPing::State);
TALLOWEN_NOTIFIER_CODE(DocsTaskPing);
TALLOWEN_FAMILY_CODE(docsTaskPingProvider);

}  // namespace tallowen
