#pragma once
// The loaded values of the members and projects reports and of the member panel, each keyed by its
// query; disposed when no screen watches them.
#include <QList>
#include <QString>

#include "core/state/family.h"
#include "features/reporting/data/member_report.h"
#include "features/reporting/data/members_report.h"
#include "features/reporting/data/project_report.h"
#include "features/reporting/data/projects_report.h"
#include "features/reporting/data/report_team_project.h"
#include "features/reporting/data/team_overview.h"

namespace tallowen {

// The reporting overview; all but a team's projects follow the include-archived switch.
extern const FutureProvider<OverviewStats> overviewStatsProvider;
TALLOWEN_EXTERN_FUTURE(overviewStatsProvider);
extern const FutureProviderFamily<TeamInfo, QString> teamInfoProvider;                // by team id
TALLOWEN_EXTERN_FUTURE_FAMILY(teamInfoProvider);
extern const FutureProviderFamily<QList<TeamProjectRow>, QString> teamProjectsProvider;  // by team id
TALLOWEN_EXTERN_FUTURE_FAMILY(teamProjectsProvider);
extern const FutureProviderFamily<QList<TeamMemberStat>, QString> teamMembersProvider;   // by team id
TALLOWEN_EXTERN_FUTURE_FAMILY(teamMembersProvider);

// The project panel; each reloads 600 ms after the last of a burst of the project's change announcements.
extern const FutureProviderFamily<ProjectReportOverview, QString> projectOverviewProvider;  // by project id
TALLOWEN_EXTERN_FUTURE_FAMILY(projectOverviewProvider);
extern const FutureProviderFamily<QList<ProjectMemberStat>, QString> projectMemberStatsProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(projectMemberStatsProvider);
extern const FutureProviderFamily<QList<ProjectTaskGroup>, ProjectTasksKey> projectReportTasksProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(projectReportTasksProvider);
// The member's tasks in the project, with the include-archived switch.
extern const FutureProviderFamily<QList<MemberTaskRow>, ProjectMemberTasksKey> projectMemberTasksProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(projectMemberTasksProvider);

extern const FutureProviderFamily<MembersReportResult, MembersReportQuery> membersReportProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(membersReportProvider);

extern const FutureProviderFamily<ProjectsReportResult, ProjectsReportQuery> projectsReportProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(projectsReportProvider);
extern const FutureProviderFamily<QList<ProjectsReportGroup>, ProjectGroupsKey> projectGroupsProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(projectGroupsProvider);

extern const FutureProviderFamily<MemberOverview, MemberReportKey> memberOverviewProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(memberOverviewProvider);
extern const FutureProviderFamily<QList<MemberTaskRow>, MemberPeriodTasksKey> memberPeriodTasksProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(memberPeriodTasksProvider);
extern const FutureProviderFamily<QList<MemberActivityDay>, MemberReportKey> memberActivitiesProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(memberActivitiesProvider);
extern const FutureProviderFamily<QList<MemberTimeLogDay>, MemberTimeLogsKey> memberTimeLogsProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(memberTimeLogsProvider);
// The member's projects (whatever the period), by member id.
extern const FutureProviderFamily<QList<ProjectsReportRow>, QString> memberProjectsProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(memberProjectsProvider);

}  // namespace tallowen
