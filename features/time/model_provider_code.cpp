// The code of this library's providers, compiled here once for the files that read them (their headers
// declare it compiled elsewhere: "Compiled once" in core/state/providers.h). A provider added to a header with
// its TALLOWEN_EXTERN_... line gets its type's lines here.

#include "features/calendar/application/calendar_time_off.h"
#include "features/time/application/my_time_entry.h"
#include "features/time/application/running_timers.h"
#include "features/time/application/task_time.h"
#include "features/time/application/time_entries_providers.h"
#include "features/time/data/time_api.h"
#include "features/time/data/time_entries_api.h"
#include "features/time/data/time_off.h"

namespace tallowen {

// The lines go by result type: an ASYNC line for the type, then its FUTURE line, then a FAMILY
// line where the provider takes a key. The FAMILY line names the provider itself and not a type.
TALLOWEN_ASYNC_CODE(TimeEntriesGroups);
TALLOWEN_FUTURE_CODE(TimeEntriesGroups);
TALLOWEN_FAMILY_CODE(timeEntriesGroupedProvider);
TALLOWEN_ASYNC_CODE(TimeEntriesPage);
TALLOWEN_FUTURE_CODE(TimeEntriesPage);
TALLOWEN_FAMILY_CODE(timeEntriesFlatProvider);
TALLOWEN_ASYNC_CODE(TimeEntriesSummary);
TALLOWEN_FUTURE_CODE(TimeEntriesSummary);
TALLOWEN_FAMILY_CODE(timeEntriesSummaryProvider);
TALLOWEN_ASYNC_CODE(TimeEntriesContext);
TALLOWEN_FUTURE_CODE(TimeEntriesContext);
// Only the type is named here, not a provider. No type stands twice under the same macro in this
// list, so look for it before adding a line.
TALLOWEN_ASYNC_CODE(QList<QString>);
TALLOWEN_FUTURE_CODE(QList<QString>);
TALLOWEN_ASYNC_CODE(QList<NamedItem>);
TALLOWEN_FUTURE_CODE(QList<NamedItem>);
// A controller has an ASYNC line for its Value and an ASYNC_NOTIFIER line for the class itself, in
// place of the FUTURE line.
TALLOWEN_ASYNC_CODE(RunningTimersController::Value);
TALLOWEN_ASYNC_NOTIFIER_CODE(RunningTimersController);
TALLOWEN_ASYNC_CODE(TaskTimeController::Value);
TALLOWEN_ASYNC_NOTIFIER_CODE(TaskTimeController);
TALLOWEN_FAMILY_CODE(taskTimeProvider);
// Objects handed out as shared pointers have the pair STATE and PLAIN instead of ASYNC and FUTURE;
// the type named is the pointer, not the class it points to.
TALLOWEN_STATE_CODE(std::shared_ptr<MyTimeEntry>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<MyTimeEntry>);
TALLOWEN_ASYNC_CODE(MyTimeSummary);
TALLOWEN_FUTURE_CODE(MyTimeSummary);
TALLOWEN_ASYNC_CODE(QList<WeekDayTime>);
TALLOWEN_FUTURE_CODE(QList<WeekDayTime>);
TALLOWEN_ASYNC_CODE(QList<RecentTimeLog>);
TALLOWEN_FUTURE_CODE(QList<RecentTimeLog>);
TALLOWEN_ASYNC_CODE(QList<LoggableTask>);
TALLOWEN_FUTURE_CODE(QList<LoggableTask>);
TALLOWEN_FAMILY_CODE(loggableTasksProvider);
TALLOWEN_STATE_CODE(std::shared_ptr<TimeEntriesApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<TimeEntriesApi>);
TALLOWEN_STATE_CODE(std::shared_ptr<TimeOffApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<TimeOffApi>);
TALLOWEN_STATE_CODE(std::shared_ptr<TimeApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<TimeApi>);
TALLOWEN_ASYNC_CODE(QList<TimeOffEntry>);
TALLOWEN_FUTURE_CODE(QList<TimeOffEntry>);
TALLOWEN_FAMILY_CODE(memberTimeOffProvider);
TALLOWEN_STATE_CODE(std::shared_ptr<MyTimeOff>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<MyTimeOff>);

}  // namespace tallowen
