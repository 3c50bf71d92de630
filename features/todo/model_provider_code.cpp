// The code of this library's providers, compiled here once for the files that read them (their headers
// declare it compiled elsewhere: "Compiled once" in core/state/providers.h). A provider added to a header with
// its TALLOWEN_EXTERN_... line gets its type's lines here.

#include "features/todo/application/todo_controllers.h"
#include "features/todo/data/todo_api.h"

namespace tallowen {

TALLOWEN_ASYNC_CODE(TodoController::Value);
TALLOWEN_ASYNC_NOTIFIER_CODE(TodoController);
TALLOWEN_ASYNC_NOTIFIER_CODE(TodoPeriodController);
TALLOWEN_FAMILY_CODE(todoPeriodProvider);
TALLOWEN_STATE_CODE(std::shared_ptr<TodoApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<TodoApi>);

}  // namespace tallowen
