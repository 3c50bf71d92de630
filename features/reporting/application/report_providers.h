#pragma once
// The loaded values of the members and projects reports and of the member panel, each keyed by its
// query; disposed when no screen watches them.
#include <QList>
#include <QString>

#include "core/state/family.h"
#include "features/reporting/data/member_report.h"
#include "features/reporting/data/members_report.h"
#include "features/reporting/data/projects_report.h"

namespace tallowen {

extern const FutureProviderFamily<MembersReportResult, MembersReportQuery> membersReportProvider;

extern const FutureProviderFamily<ProjectsReportResult, ProjectsReportQuery> projectsReportProvider;
extern const FutureProviderFamily<QList<ProjectsReportGroup>, ProjectGroupsKey> projectGroupsProvider;

extern const FutureProviderFamily<MemberOverview, MemberReportKey> memberOverviewProvider;
extern const FutureProviderFamily<QList<MemberTaskRow>, MemberPeriodTasksKey> memberPeriodTasksProvider;
extern const FutureProviderFamily<QList<MemberActivityDay>, MemberReportKey> memberActivitiesProvider;
extern const FutureProviderFamily<QList<MemberTimeLogDay>, MemberTimeLogsKey> memberTimeLogsProvider;
// The member's projects (whatever the period), by member id.
extern const FutureProviderFamily<QList<ProjectsReportRow>, QString> memberProjectsProvider;

}  // namespace tallowen
