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

// Continues the list of macro-supplied provider code from model_provider_code.cpp, starting with
// the family line whose controller lines end that file. The order is the same: lines for the value
// type first, then the line for the controller, plain or future provider, then the family line
// where the provider has one. The detail sections come first, then a project's options and
// permissions, and last the shared API and socket objects.
TALLOWEN_FAMILY_CODE(subtasksProvider);
TALLOWEN_ASYNC_CODE(DependenciesController::Value);
TALLOWEN_ASYNC_NOTIFIER_CODE(DependenciesController);
TALLOWEN_FAMILY_CODE(dependenciesProvider);
TALLOWEN_ASYNC_CODE(SubscribersController::Value);
TALLOWEN_ASYNC_NOTIFIER_CODE(SubscribersController);
TALLOWEN_FAMILY_CODE(subscribersProvider);
// TaskActivity has no controller here: it takes the future line where the sections above take an
// async notifier line.
TALLOWEN_ASYNC_CODE(TaskActivity);
TALLOWEN_FUTURE_CODE(TaskActivity);
TALLOWEN_FAMILY_CODE(taskActivityProvider);
TALLOWEN_ASYNC_CODE(CustomColumnsController::Value);
TALLOWEN_ASYNC_NOTIFIER_CODE(CustomColumnsController);
TALLOWEN_FAMILY_CODE(customColumnsProvider);
// These two lines name only the value type, bool; the provider itself is named by the family line
// alone.
TALLOWEN_STATE_CODE(bool);
TALLOWEN_PLAIN_CODE(bool);
TALLOWEN_FAMILY_CODE(projectRoomProvider);
TALLOWEN_ASYNC_CODE(QList<TaskLabel>);
TALLOWEN_FUTURE_CODE(QList<TaskLabel>);
TALLOWEN_FAMILY_CODE(projectLabelsProvider);
TALLOWEN_FUTURE_CODE(QList<TaskMember>);
TALLOWEN_FAMILY_CODE(projectMembersProvider);
TALLOWEN_ASYNC_CODE(QList<PhaseOption>);
TALLOWEN_FUTURE_CODE(QList<PhaseOption>);
TALLOWEN_FAMILY_CODE(projectPhasesProvider);
TALLOWEN_ASYNC_CODE(QList<StatusOption>);
TALLOWEN_FUTURE_CODE(QList<StatusOption>);
TALLOWEN_FAMILY_CODE(taskStatusesProvider);
// Priorities have no family line, in keeping with TasksApi::priorities(), which takes no project
// id, while labels, phases and statuses are asked for per project.
TALLOWEN_ASYNC_CODE(QList<PriorityOption>);
TALLOWEN_FUTURE_CODE(QList<PriorityOption>);
TALLOWEN_STATE_CODE(ProjectPermissions);
TALLOWEN_PLAIN_CODE(ProjectPermissions);
TALLOWEN_FAMILY_CODE(projectPermissionsProvider);
// These last four values are shared pointers, so a holder that keeps a copy keeps the object
// alive. None of them has a family line.
TALLOWEN_STATE_CODE(std::shared_ptr<AttachmentsApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<AttachmentsApi>);
TALLOWEN_STATE_CODE(std::shared_ptr<CommentsApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<CommentsApi>);
TALLOWEN_STATE_CODE(std::shared_ptr<TasksApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<TasksApi>);
TALLOWEN_STATE_CODE(std::shared_ptr<TaskSocket>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<TaskSocket>);

}  // namespace tallowen
