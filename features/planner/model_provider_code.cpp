// The code of this library's providers, compiled here once for the files that read them (their headers
// declare it compiled elsewhere: "Compiled once" in core/state/providers.h). A provider added to a header with
// its TALLOWEN_EXTERN_... line gets its type's lines here.

#include "features/planner/application/planner_live_updates.h"
#include "features/planner/application/schedule_weekends.h"
#include "features/planner/application/workload_add_task.h"
#include "features/planner/data/planner_api.h"

namespace tallowen {

TALLOWEN_ASYNC_CODE(QList<TaskItem>);
TALLOWEN_FUTURE_CODE(QList<TaskItem>);
TALLOWEN_FAMILY_CODE(plannerUnassignedProvider);
TALLOWEN_STATE_CODE(PlannerShowWeekends::State);
TALLOWEN_NOTIFIER_CODE(PlannerShowWeekends);
TALLOWEN_STATE_CODE(QString);
TALLOWEN_PLAIN_CODE(QString);
TALLOWEN_PLAIN_CODE(bool);
TALLOWEN_STATE_CODE(std::shared_ptr<PlannerApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<PlannerApi>);
TALLOWEN_ASYNC_CODE(QList<PlannerTask>);
TALLOWEN_FUTURE_CODE(QList<PlannerTask>);
TALLOWEN_FAMILY_CODE(plannerTasksProvider);
TALLOWEN_ASYNC_CODE(PlannerCapacity);
TALLOWEN_FUTURE_CODE(PlannerCapacity);
TALLOWEN_FAMILY_CODE(plannerCapacityProvider);
TALLOWEN_ASYNC_CODE(QList<PlannerMember>);
TALLOWEN_FUTURE_CODE(QList<PlannerMember>);
TALLOWEN_ASYNC_CODE(QList<TimelineProject>);
TALLOWEN_FUTURE_CODE(QList<TimelineProject>);
TALLOWEN_ASYNC_CODE(PlannerSettings);
TALLOWEN_FUTURE_CODE(PlannerSettings);
TALLOWEN_STATE_CODE(PlannerDefaultEstimate::State);
TALLOWEN_NOTIFIER_CODE(PlannerDefaultEstimate);

}  // namespace tallowen
