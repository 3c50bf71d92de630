// The code of this library's providers, compiled here once for the files that read them (their headers
// declare it compiled elsewhere: "Compiled once" in core/state/providers.h). A provider added to a header with
// its TALLOWEN_EXTERN_... line gets its type's lines here.

#include "features/tasks/presentation/panel/desk_description.h"
#include "features/tasks/presentation/panel/desk_task_panel.h"
#include "features/tasks/presentation/panel/task_panel_header.h"
#include "features/tasks/presentation/widgets/dependency_picker.h"
#include "features/tasks/presentation/widgets/project_picker_sheet.h"

namespace tallowen {

TALLOWEN_STATE_CODE(std::shared_ptr<DescriptionDrafts>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<DescriptionDrafts>);
TALLOWEN_STATE_CODE(TaskPanelTimeTab);
TALLOWEN_PLAIN_CODE(TaskPanelTimeTab);
TALLOWEN_STATE_CODE(TaskPanelTimerChip);
TALLOWEN_PLAIN_CODE(TaskPanelTimerChip);
TALLOWEN_ASYNC_CODE(QList<Project>);
TALLOWEN_FUTURE_CODE(QList<Project>);
TALLOWEN_FAMILY_CODE(projectPickerSearchProvider);
TALLOWEN_ASYNC_CODE(QList<TaskRef>);
TALLOWEN_FUTURE_CODE(QList<TaskRef>);
TALLOWEN_FAMILY_CODE(dependencySearchProvider);

}  // namespace tallowen
