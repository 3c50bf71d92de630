// The code of this library's providers, compiled here once for the files that read them (their headers
// declare it compiled elsewhere: "Compiled once" in core/state/providers.h). A provider added to a header with
// its TALLOWEN_EXTERN_... line gets its type's lines here.

#include "features/calendar/application/calendar_providers.h"
#include "features/calendar/application/calendar_state.h"
#include "features/home/application/home_groups.h"
#include "features/home/application/home_live_updates.h"
#include "features/home/application/home_preferences_controller.h"
#include "features/home/application/home_providers.h"
#include "features/home/application/home_tasks_controller.h"
#include "features/home/application/my_tasks_state.h"
#include "features/home/application/priorities_query.h"
#include "features/home/application/summary_style.h"
#include "features/home/data/home_api.h"

namespace tallowen {

TALLOWEN_FUTURE_CODE(TeamPage);
TALLOWEN_ASYNC_CODE(QList<RecentProject>);
TALLOWEN_FUTURE_CODE(QList<RecentProject>);
TALLOWEN_ASYNC_CODE(QList<HomeMention>);
TALLOWEN_FUTURE_CODE(QList<HomeMention>);
TALLOWEN_ASYNC_CODE(QList<ActivityTask>);
TALLOWEN_FUTURE_CODE(QList<ActivityTask>);
TALLOWEN_STATE_CODE(PrioritiesQueryController::State);
TALLOWEN_NOTIFIER_CODE(PrioritiesQueryController);
TALLOWEN_STATE_CODE(HomePreferencesController::State);
TALLOWEN_NOTIFIER_CODE(HomePreferencesController);
TALLOWEN_STATE_CODE(int);
TALLOWEN_NOTIFIER_CODE(StateNotifier<int>);
TALLOWEN_ASYNC_CODE(HomeTasksController::Value);
TALLOWEN_ASYNC_NOTIFIER_CODE(HomeTasksController);
TALLOWEN_STATE_CODE(std::shared_ptr<HomePins>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<HomePins>);
TALLOWEN_STATE_CODE(bool);
TALLOWEN_PLAIN_CODE(bool);
TALLOWEN_STATE_CODE(std::shared_ptr<HomeApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<HomeApi>);
TALLOWEN_STATE_CODE(CalendarController::State);
TALLOWEN_NOTIFIER_CODE(CalendarController);
TALLOWEN_STATE_CODE(CalendarRange);
TALLOWEN_PLAIN_CODE(CalendarRange);
TALLOWEN_ASYNC_CODE(QList<CalendarTask>);
TALLOWEN_FUTURE_CODE(QList<CalendarTask>);
TALLOWEN_PLAIN_CODE(AsyncValue<QList<CalendarTask>>);
TALLOWEN_ASYNC_CODE(QList<TeamProjectLookup>);
TALLOWEN_FUTURE_CODE(QList<TeamProjectLookup>);
TALLOWEN_ASYNC_CODE(QList<ClientLookup>);
TALLOWEN_FUTURE_CODE(QList<ClientLookup>);

}  // namespace tallowen
