#include "desktop/app/feature_links.h"

#include "core/state/clock_provider.h"
#include "desktop/navigation/desk_routes.h"
#include "desktop/shell/desk_openers.h"
#include "features/tasks/presentation/panel/desk_task_panel.h"
#include "features/tasks/presentation/panel/task_panel_header.h"
#include "features/time/presentation/task_time_views.h"
#include "features/time/presentation/timer_views.h"

namespace tallowen {

void addFeatureLinks(std::vector<Override>& overrides) {
    // The router matches the application's route table.
    overrides.push_back(deskRouteTableOverride());
    // The frame opens the dialogs and sheets of the other areas.
    overrides.push_back(deskOpenersOverride());
    // The task panel's time tab shows the task's time log.
    overrides.push_back(taskPanelTimeTabProvider.overrideWithValue(TaskPanelTimeTab(
        [](Container& container, const TaskKey& task) -> QWidget* { return new TaskTimeLog(container, task); })));
    // Its header's timer chip times the task.
    overrides.push_back(taskPanelTimerChipProvider.overrideWithValue(TaskPanelTimerChip(
        [](Container& container, const TaskDetail& task, const QString& projectName) -> QWidget* {
            RunningTimerFields prototype;
            prototype.taskId = task->id;
            prototype.startTime = container.read(clockProvider)->now();
            prototype.taskName = task->name;
            prototype.projectId = task->projectId;
            prototype.projectName = projectName;
            prototype.parentTaskId = task->parentTaskId;
            return new TimerChip(container, RunningTimer(std::move(prototype)));
        })));
}

}  // namespace tallowen
