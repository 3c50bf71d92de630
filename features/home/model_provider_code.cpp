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

TALLOWEN_STATE_CODE(HomePeriod);
TALLOWEN_PLAIN_CODE(HomePeriod);
TALLOWEN_STATE_CODE(MyTasksQueryController::State);
TALLOWEN_NOTIFIER_CODE(MyTasksQueryController);
TALLOWEN_ASYNC_CODE(HomeTaskPage);
TALLOWEN_FUTURE_CODE(HomeTaskPage);
TALLOWEN_ASYNC_CODE(MyTasksFilterOptions);
TALLOWEN_FUTURE_CODE(MyTasksFilterOptions);
TALLOWEN_FAMILY_CODE(myTasksFilterOptionsProvider);
TALLOWEN_STATE_CODE(std::shared_ptr<MyTasksEdits>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<MyTasksEdits>);
TALLOWEN_FAMILY_CODE(deskAssignedByMePageProvider);
TALLOWEN_ASYNC_CODE(QList<AssignedTask>);
TALLOWEN_FUTURE_CODE(QList<AssignedTask>);
TALLOWEN_STATE_CODE(SummaryStyleController::State);
TALLOWEN_NOTIFIER_CODE(SummaryStyleController);
TALLOWEN_STATE_CODE(AsyncValue<HomeGroups>);
TALLOWEN_PLAIN_CODE(AsyncValue<HomeGroups>);
TALLOWEN_PLAIN_CODE(AsyncValue<QList<HomeTask>>);
TALLOWEN_STATE_CODE(std::optional<QString>);
TALLOWEN_PLAIN_CODE(std::optional<QString>);
TALLOWEN_STATE_CODE(QString);
TALLOWEN_PLAIN_CODE(QString);
TALLOWEN_ASYNC_CODE(FocusTime);
TALLOWEN_FUTURE_CODE(FocusTime);
TALLOWEN_FAMILY_CODE(focusTimeProvider);
TALLOWEN_ASYNC_CODE(HomeTaskStats);
TALLOWEN_FUTURE_CODE(HomeTaskStats);
TALLOWEN_ASYNC_CODE(MyProgress);
TALLOWEN_FUTURE_CODE(MyProgress);
TALLOWEN_ASYNC_CODE(QList<WorkItem>);
TALLOWEN_FUTURE_CODE(QList<WorkItem>);
TALLOWEN_ASYNC_CODE(TodayProgress);
TALLOWEN_FUTURE_CODE(TodayProgress);
TALLOWEN_ASYNC_CODE(TeamPage);

}  // namespace tallowen
