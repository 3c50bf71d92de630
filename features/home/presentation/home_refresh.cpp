#include "features/home/presentation/home_refresh.h"

#include "features/home/application/home_providers.h"
#include "features/home/application/home_tasks_controller.h"
#include "features/home/application/my_tasks_state.h"
#include "features/home/presentation/desk_continue_widget.h"
#include "features/todo/application/todo_controllers.h"

namespace tallowen {

void refreshHomeWidgets(Container& container) {
    container.invalidate(todosProvider);
    container.invalidate(assignedByMeProvider);
    container.invalidateFamily(&deskAssignedByMePageProvider);
    container.invalidate(homeTasksProvider);
    container.invalidate(continueRecentProvider);
    container.invalidate(continueLoggedProvider);
    container.invalidate(recentTasksProvider);
    container.invalidate(timeLoggedTasksProvider);
    container.invalidate(taskStatsProvider);
    container.invalidate(weekTasksProvider);
    container.invalidateFamily(&focusTimeProvider);
    container.invalidate(deskMentionsProvider);
    container.invalidate(homeMentionsProvider);
    container.invalidate(teamPeopleProvider);
}

}  // namespace tallowen
