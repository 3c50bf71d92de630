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

// Lines here are keyed in two ways: the ASYNC and FUTURE lines take a value type, while a FAMILY
// line takes the name of a provider. A second provider carrying a type already listed therefore
// needs no second pair, but a new family still needs its own line. OverviewStats has the pair
// alone, with no family line after it.
TALLOWEN_ASYNC_CODE(OverviewStats);
TALLOWEN_FUTURE_CODE(OverviewStats);
TALLOWEN_ASYNC_CODE(TeamInfo);
TALLOWEN_FUTURE_CODE(TeamInfo);
TALLOWEN_FAMILY_CODE(teamInfoProvider);
// The list is a type of its own in C++, so lines for TeamProjectRow would not stand in for lines
// for QList<TeamProjectRow>. The argument must be spelled with its container.
TALLOWEN_ASYNC_CODE(QList<TeamProjectRow>);
TALLOWEN_FUTURE_CODE(QList<TeamProjectRow>);
TALLOWEN_FAMILY_CODE(teamProjectsProvider);
TALLOWEN_ASYNC_CODE(QList<TeamMemberStat>);
TALLOWEN_FUTURE_CODE(QList<TeamMemberStat>);
TALLOWEN_FAMILY_CODE(teamMembersProvider);
TALLOWEN_ASYNC_CODE(ProjectReportOverview);
TALLOWEN_FUTURE_CODE(ProjectReportOverview);
TALLOWEN_FAMILY_CODE(projectOverviewProvider);
TALLOWEN_ASYNC_CODE(QList<ProjectMemberStat>);
TALLOWEN_FUTURE_CODE(QList<ProjectMemberStat>);
TALLOWEN_FAMILY_CODE(projectMemberStatsProvider);
TALLOWEN_ASYNC_CODE(QList<ProjectTaskGroup>);
TALLOWEN_FUTURE_CODE(QList<ProjectTaskGroup>);
TALLOWEN_FAMILY_CODE(projectReportTasksProvider);
TALLOWEN_ASYNC_CODE(QList<MemberTaskRow>);
TALLOWEN_FUTURE_CODE(QList<MemberTaskRow>);
TALLOWEN_FAMILY_CODE(projectMemberTasksProvider);
TALLOWEN_ASYNC_CODE(MembersReportResult);
TALLOWEN_FUTURE_CODE(MembersReportResult);
TALLOWEN_FAMILY_CODE(membersReportProvider);
TALLOWEN_ASYNC_CODE(ProjectsReportResult);
TALLOWEN_FUTURE_CODE(ProjectsReportResult);
TALLOWEN_FAMILY_CODE(projectsReportProvider);
TALLOWEN_ASYNC_CODE(QList<ProjectsReportGroup>);
TALLOWEN_FUTURE_CODE(QList<ProjectsReportGroup>);
TALLOWEN_FAMILY_CODE(projectGroupsProvider);
TALLOWEN_ASYNC_CODE(MemberOverview);
TALLOWEN_FUTURE_CODE(MemberOverview);
TALLOWEN_FAMILY_CODE(memberOverviewProvider);
// Unlike the other families in this file, this one has no ASYNC and FUTURE pair directly above it.
// Before removing a pair, check the value types of the other providers too, because a pair serves
// a type and not just the family that follows it.
TALLOWEN_FAMILY_CODE(memberPeriodTasksProvider);
TALLOWEN_ASYNC_CODE(QList<MemberActivityDay>);
TALLOWEN_FUTURE_CODE(QList<MemberActivityDay>);
TALLOWEN_FAMILY_CODE(memberActivitiesProvider);
TALLOWEN_ASYNC_CODE(QList<MemberTimeLogDay>);
TALLOWEN_FUTURE_CODE(QList<MemberTimeLogDay>);
TALLOWEN_FAMILY_CODE(memberTimeLogsProvider);
TALLOWEN_ASYNC_CODE(QList<ProjectsReportRow>);
TALLOWEN_FUTURE_CODE(QList<ProjectsReportRow>);
TALLOWEN_FAMILY_CODE(memberProjectsProvider);
// The optional belongs to the type, so a pair for TimeReportBody alone would not cover this one.
// No family line goes with it.
TALLOWEN_ASYNC_CODE(std::optional<TimeReportBody>);
TALLOWEN_FUTURE_CODE(std::optional<TimeReportBody>);

}  // namespace tallowen
