// The code of this library's providers, compiled here once for the files that read them (their headers
// declare it compiled elsewhere: "Compiled once" in core/state/providers.h). A provider added to a header with
// its TALLOWEN_EXTERN_... line gets its type's lines here.

#include "features/reporting/application/analytics_sources.h"
#include "features/reporting/application/report_filters.h"
#include "features/reporting/application/report_providers.h"
#include "features/reporting/application/task_report_providers.h"
#include "features/reporting/application/time_report_providers.h"
#include "features/reporting/data/analytics_api.h"
#include "features/reporting/data/reporting_api.h"
#include "features/reporting/data/team_lead_api.h"
#include "features/reporting/data/time_logs_api.h"
#include "features/reporting/data/time_reports_api.h"

namespace tallowen {

// This completes the pair begun by the ASYNC line for AnalyticsHealth at the end of
// model_provider_code_2.cpp, so the ASYNC line must not be repeated here. From here on the usual
// order returns: the pair for a type, then the family where there is one.
TALLOWEN_FUTURE_CODE(AnalyticsHealth);
TALLOWEN_FAMILY_CODE(projectHealthReportProvider);
TALLOWEN_ASYNC_CODE(AnalyticsPlannedTasks);
TALLOWEN_FUTURE_CODE(AnalyticsPlannedTasks);
TALLOWEN_FAMILY_CODE(plannedTasksReportProvider);
TALLOWEN_ASYNC_CODE(AnalyticsMilestones);
TALLOWEN_FUTURE_CODE(AnalyticsMilestones);
TALLOWEN_FAMILY_CODE(milestonesReportProvider);
TALLOWEN_ASYNC_CODE(AnalyticsUtilization);
TALLOWEN_FUTURE_CODE(AnalyticsUtilization);
TALLOWEN_FAMILY_CODE(utilizationReportProvider);
TALLOWEN_ASYNC_CODE(AnalyticsTimeReport);
TALLOWEN_FUTURE_CODE(AnalyticsTimeReport);
TALLOWEN_FAMILY_CODE(timeReportProvider);
TALLOWEN_ASYNC_CODE(AnalyticsBudget);
TALLOWEN_FUTURE_CODE(AnalyticsBudget);
TALLOWEN_FAMILY_CODE(budgetReportProvider);
// A pair without a family line, as with QList<LedMember> further down. The two type lines do not
// depend on a family being present.
TALLOWEN_ASYNC_CODE(QList<AnalyticsTemplate>);
TALLOWEN_FUTURE_CODE(QList<AnalyticsTemplate>);
// The three API pointers in this file each take STATE and PLAIN lines, and each pointer type is
// separate: the lines for TimeReportsApi do nothing for TeamLeadApi or TimeLogsApi.
TALLOWEN_STATE_CODE(std::shared_ptr<TimeReportsApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<TimeReportsApi>);
TALLOWEN_STATE_CODE(std::shared_ptr<TeamLeadApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<TeamLeadApi>);
TALLOWEN_ASYNC_CODE(QList<LedMember>);
TALLOWEN_FUTURE_CODE(QList<LedMember>);
TALLOWEN_ASYNC_CODE(LedTimeSummary);
TALLOWEN_FUTURE_CODE(LedTimeSummary);
TALLOWEN_FAMILY_CODE(ledTimeProvider);
TALLOWEN_ASYNC_CODE(QList<LedPerformanceRow>);
TALLOWEN_FUTURE_CODE(QList<LedPerformanceRow>);
TALLOWEN_FAMILY_CODE(ledPerformanceProvider);
TALLOWEN_ASYNC_CODE(LedLogPage);
TALLOWEN_FUTURE_CODE(LedLogPage);
TALLOWEN_FAMILY_CODE(ledLogsProvider);
TALLOWEN_STATE_CODE(std::shared_ptr<TimeLogsApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<TimeLogsApi>);
// TimeLogsResult is a template, and each row type makes a separate class from it. The lines for
// TimeLogRow therefore do not cover TimeLogGroupRow, which has its own pair below; a result with a
// third row type would need one too.
TALLOWEN_ASYNC_CODE(TimeLogsResult<TimeLogRow>);
TALLOWEN_FUTURE_CODE(TimeLogsResult<TimeLogRow>);
TALLOWEN_FAMILY_CODE(timeLogsProvider);
TALLOWEN_ASYNC_CODE(TimeLogsResult<TimeLogGroupRow>);
TALLOWEN_FUTURE_CODE(TimeLogsResult<TimeLogGroupRow>);
TALLOWEN_FAMILY_CODE(timeLogGroupsProvider);
TALLOWEN_ASYNC_CODE(QList<TimeLogsOption>);
TALLOWEN_FUTURE_CODE(QList<TimeLogsOption>);
TALLOWEN_FAMILY_CODE(timeLogMembersProvider);

}  // namespace tallowen
