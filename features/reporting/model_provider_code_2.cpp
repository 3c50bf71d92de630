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

// A notifier is named by its class in the NOTIFIER line and by its nested State type in the STATE
// line. Where State is an alias, C++ sees only the type behind it, so compare the real types, not
// the spellings, before adding another STATE line.
TALLOWEN_STATE_CODE(EstimateInManDays::State);
TALLOWEN_NOTIFIER_CODE(EstimateInManDays);
// Optional and list are both part of the type here, which makes it distinct from a plain
// QList<EstimateActualRow>.
TALLOWEN_ASYNC_CODE(std::optional<QList<EstimateActualRow>>);
TALLOWEN_FUTURE_CODE(std::optional<QList<EstimateActualRow>>);
TALLOWEN_ASYNC_CODE(std::optional<Timesheet>);
TALLOWEN_FUTURE_CODE(std::optional<Timesheet>);
TALLOWEN_ASYNC_CODE(std::optional<QList<ProjectTimeRow>>);
TALLOWEN_FUTURE_CODE(std::optional<QList<ProjectTimeRow>>);
TALLOWEN_STATE_CODE(MemberTimeFiltersNotifier::State);
TALLOWEN_NOTIFIER_CODE(MemberTimeFiltersNotifier);
TALLOWEN_ASYNC_CODE(QList<NamedItem>);
TALLOWEN_FUTURE_CODE(QList<NamedItem>);
TALLOWEN_ASYNC_CODE(std::optional<MemberTimeReport>);
TALLOWEN_FUTURE_CODE(std::optional<MemberTimeReport>);
TALLOWEN_ASYNC_CODE(AllTasksReport);
TALLOWEN_FUTURE_CODE(AllTasksReport);
TALLOWEN_FAMILY_CODE(allTasksReportProvider);
TALLOWEN_ASYNC_CODE(QList<ReportLabel>);
TALLOWEN_FUTURE_CODE(QList<ReportLabel>);
TALLOWEN_ASYNC_CODE(ProgressReport);
TALLOWEN_FUTURE_CODE(ProgressReport);
TALLOWEN_FAMILY_CODE(progressReportProvider);
// This notifier has no STATE line beside it, unlike the other three notifiers in this file.
TALLOWEN_NOTIFIER_CODE(IncludeArchived);
TALLOWEN_ASYNC_CODE(QList<ReportTeam>);
TALLOWEN_FUTURE_CODE(QList<ReportTeam>);
TALLOWEN_STATE_CODE(TimeReportFiltersNotifier::State);
TALLOWEN_NOTIFIER_CODE(TimeReportFiltersNotifier);
TALLOWEN_ASYNC_CODE(TextSet);
TALLOWEN_FUTURE_CODE(TextSet);
TALLOWEN_ASYNC_CODE(QList<TimeReportOption>);
TALLOWEN_FUTURE_CODE(QList<TimeReportOption>);
TALLOWEN_ASYNC_CODE(QList<TeamMemberRow>);
TALLOWEN_FUTURE_CODE(QList<TeamMemberRow>);
// Shared pointers to the API classes take a STATE and a PLAIN line in place of the ASYNC and
// FUTURE pair. The pointer type is the argument, not the class it points to.
TALLOWEN_STATE_CODE(std::shared_ptr<ReportingApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<ReportingApi>);
TALLOWEN_STATE_CODE(std::shared_ptr<AnalyticsApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<AnalyticsApi>);
TALLOWEN_ASYNC_CODE(AnalyticsVelocity);
TALLOWEN_FUTURE_CODE(AnalyticsVelocity);
TALLOWEN_FAMILY_CODE(velocityReportProvider);
TALLOWEN_ASYNC_CODE(AnalyticsFlow);
TALLOWEN_FUTURE_CODE(AnalyticsFlow);
TALLOWEN_FAMILY_CODE(cumulativeFlowReportProvider);
TALLOWEN_ASYNC_CODE(AnalyticsStatusTime);
TALLOWEN_FUTURE_CODE(AnalyticsStatusTime);
TALLOWEN_FAMILY_CODE(statusTimeReportProvider);
// The pair for AnalyticsHealth is split: its FUTURE line and the family
// projectHealthReportProvider open model_provider_code_3.cpp. Change or remove the three lines
// together, or the type is left with half of its code.
TALLOWEN_ASYNC_CODE(AnalyticsHealth);

}  // namespace tallowen
