#include "features/home/presentation/home_refresh.h"

#include "features/home/application/home_providers.h"
#include "features/home/application/home_tasks_controller.h"
#include "features/home/presentation/desk_continue_widget.h"

namespace tallowen {

void refreshHomeWidgets(Container& container) {
    // The personal to-do list, the week's tasks, and the assigned-by-me list join this
    // list, in that order of the cards, when they land.
    container.invalidate(homeTasksProvider);
    container.invalidate(continueRecentProvider);
    container.invalidate(continueLoggedProvider);
    container.invalidate(taskStatsProvider);
    container.invalidateFamily(&focusTimeProvider);
    container.invalidate(deskMentionsProvider);
    container.invalidate(teamPeopleProvider);
}

}  // namespace tallowen
