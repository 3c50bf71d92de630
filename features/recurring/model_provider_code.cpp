// The code of this library's providers, compiled here once for the files that read them (their headers
// declare it compiled elsewhere: "Compiled once" in core/state/providers.h). A provider added to a header with
// its TALLOWEN_EXTERN_... line gets its type's lines here.

#include "features/recurring/data/recurring_tasks_api.h"

namespace tallowen {

TALLOWEN_STATE_CODE(std::shared_ptr<RecurringTasksApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<RecurringTasksApi>);
TALLOWEN_ASYNC_CODE(RecurringPage);
TALLOWEN_FUTURE_CODE(RecurringPage);
TALLOWEN_FAMILY_CODE(recurringPageProvider);
TALLOWEN_ASYNC_CODE(QList<RecurringMember>);
TALLOWEN_FUTURE_CODE(QList<RecurringMember>);

}  // namespace tallowen
