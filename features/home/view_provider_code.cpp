// The code of this library's providers, compiled here once for the files that read them (their headers
// declare it compiled elsewhere: "Compiled once" in core/state/providers.h). A provider added to a header with
// its TALLOWEN_EXTERN_... line gets its type's lines here.

#include "features/home/presentation/desk_continue_widget.h"
#include "features/home/presentation/summary_row.h"

namespace tallowen {

TALLOWEN_STATE_CODE(TextSet);
TALLOWEN_PLAIN_CODE(TextSet);
TALLOWEN_ASYNC_CODE(QList<ActivityTask>);
TALLOWEN_FUTURE_CODE(QList<ActivityTask>);
TALLOWEN_ASYNC_CODE(QList<HomeTask>);
TALLOWEN_FUTURE_CODE(QList<HomeTask>);

}  // namespace tallowen
