#include "desktop/app/feature_links.h"

#include "features/tasks/presentation/panel/desk_task_panel.h"
#include "features/time/presentation/task_time_views.h"

namespace tallowen {

void addFeatureLinks(std::vector<Override>& overrides) {
    // The task panel's time tab shows the task's time log.
    overrides.push_back(taskPanelTimeTabProvider.overrideWithValue(TaskPanelTimeTab(
        [](Container& container, const TaskKey& task) -> QWidget* { return new TaskTimeLog(container, task); })));
}

}  // namespace tallowen
