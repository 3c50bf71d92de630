// The code of this library's providers, compiled here once for the files that read them (their headers
// declare it compiled elsewhere: "Compiled once" in core/state/providers.h). A provider added to a header with
// its TALLOWEN_EXTERN_... line gets its type's lines here.

#include "features/tasks/application/board_columns.h"
#include "features/tasks/application/comments_controller.h"
#include "features/tasks/application/custom_columns_controller.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/quick_add.h"
#include "features/tasks/application/subtask_rows_controller.h"
#include "features/tasks/application/task_attachments_controller.h"
#include "features/tasks/application/task_columns_controller.h"
#include "features/tasks/application/task_detail_controller.h"
#include "features/tasks/application/task_list_controller.h"
#include "features/tasks/application/task_query_controller.h"
#include "features/tasks/application/task_sections.h"
#include "features/tasks/data/attachments_api.h"
#include "features/tasks/data/comments_api.h"
#include "features/tasks/data/task_socket.h"
#include "features/tasks/data/tasks_api.h"

namespace tallowen {

// Provides the one place where the listed providers and controllers of the task feature get their
// macro-supplied code. Controllers named with a Value get an async line for that value and an
// async notifier line; controllers named with a State get a state line and a notifier line. Values
// without a controller get a plain or a future line after their state or async line. A family
// line, where there is one, names the provider itself and follows the lines of its type.
TALLOWEN_ASYNC_CODE(CommentsController::Value);
TALLOWEN_ASYNC_NOTIFIER_CODE(CommentsController);
TALLOWEN_FAMILY_CODE(commentsProvider);
// QuickAdd and the provider pointer below have state and plain lines but no family line, unlike
// the controllers around them.
TALLOWEN_STATE_CODE(QuickAdd);
TALLOWEN_PLAIN_CODE(QuickAdd);
TALLOWEN_STATE_CODE(const ProviderBase*);
TALLOWEN_PLAIN_CODE(const ProviderBase*);
TALLOWEN_ASYNC_CODE(TaskColumnsController::Value);
TALLOWEN_ASYNC_NOTIFIER_CODE(TaskColumnsController);
TALLOWEN_FAMILY_CODE(taskColumnsProvider);
TALLOWEN_STATE_CODE(TaskColumnOrderController::State);
TALLOWEN_NOTIFIER_CODE(TaskColumnOrderController);
TALLOWEN_FAMILY_CODE(taskColumnOrderProvider);
TALLOWEN_ASYNC_CODE(TaskAttachmentsController::Value);
TALLOWEN_ASYNC_NOTIFIER_CODE(TaskAttachmentsController);
TALLOWEN_FAMILY_CODE(taskAttachmentsProvider);
TALLOWEN_ASYNC_CODE(ProjectFilesController::Value);
TALLOWEN_ASYNC_NOTIFIER_CODE(ProjectFilesController);
TALLOWEN_FAMILY_CODE(projectFilesProvider);
TALLOWEN_STATE_CODE(TaskQueryController::State);
TALLOWEN_NOTIFIER_CODE(TaskQueryController);
TALLOWEN_FAMILY_CODE(taskQueryProvider);
TALLOWEN_ASYNC_CODE(TaskListController::Value);
TALLOWEN_ASYNC_NOTIFIER_CODE(TaskListController);
TALLOWEN_FAMILY_CODE(taskListProvider);
TALLOWEN_ASYNC_CODE(SubtaskRowsController::Value);
TALLOWEN_ASYNC_NOTIFIER_CODE(SubtaskRowsController);
TALLOWEN_FAMILY_CODE(subtaskRowsProvider);
// The value is a shared pointer to const, so readers share one set of columns and cannot change it
// through the pointer.
TALLOWEN_STATE_CODE(std::shared_ptr<const BoardColumns>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<const BoardColumns>);
TALLOWEN_FAMILY_CODE(boardColumnsProvider);
// No family line follows: the request for status categories takes no project id.
TALLOWEN_ASYNC_CODE(QList<StatusCategory>);
TALLOWEN_FUTURE_CODE(QList<StatusCategory>);
TALLOWEN_ASYNC_CODE(TaskDetailController::Value);
TALLOWEN_ASYNC_NOTIFIER_CODE(TaskDetailController);
TALLOWEN_FAMILY_CODE(taskDetailProvider);
TALLOWEN_ASYNC_CODE(RecurringSchedule);
TALLOWEN_FUTURE_CODE(RecurringSchedule);
TALLOWEN_FAMILY_CODE(recurringScheduleProvider);
// The family line for subtasksProvider stands at the top of model_provider_code_2.cpp, so a change
// to this controller's lines concerns both files.
TALLOWEN_ASYNC_CODE(SubtasksController::Value);
TALLOWEN_ASYNC_NOTIFIER_CODE(SubtasksController);

}  // namespace tallowen
