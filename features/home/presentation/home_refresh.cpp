#include "features/home/presentation/home_refresh.h"

#include "features/home/application/home_live_updates.h"
#include "features/home/application/home_providers.h"
#include "features/home/application/home_tasks_controller.h"
#include "features/home/application/my_tasks_state.h"
#include "features/home/presentation/desk_continue_widget.h"
#include "features/todo/application/todo_controllers.h"

namespace tallowen {

void refreshHomeWidgets(Container& container) {
    // Everything the live refresh reloads (the task lists, the priorities card, the progress figures), and
    // what only a person's refresh reloads: the to-dos, the continue card's tabs, the focus time, the
    // mentions and the team.
    refreshHomeTasks(container);
    container.invalidate(todosProvider);
    container.invalidate(recentProjectsProvider);
    container.invalidate(continueTasksProvider);
    container.invalidate(continueRecentProvider);
    container.invalidate(continueLoggedProvider);
    container.invalidate(timeLoggedTasksProvider);
    container.invalidateFamily(&focusTimeProvider);
    container.invalidate(deskMentionsProvider);
    container.invalidate(homeMentionsProvider);
    container.invalidate(teamPeopleProvider);
}

}  // namespace tallowen
