#pragma once
// What the analytics filter row offers: the teams (archived included), the projects of the chosen teams
// and the team's members. Each is empty in the row while it loads or has failed.
#include <QList>
#include <QString>

#include "core/state/family.h"
#include "core/state/providers.h"
#include "features/reporting/data/report_team.h"
#include "features/reporting/data/report_team_project.h"
#include "features/teams/data/team_member.h"

namespace tallowen {

extern const FutureProvider<QList<ReportTeam>> analyticsTeamsProvider;
TALLOWEN_EXTERN_FUTURE(analyticsTeamsProvider);
// Keyed by the chosen team ids joined with ","; every team asked at once, merged in team order with one
// record per project id. An empty key gives no projects and sends nothing.
extern const FutureProviderFamily<QList<ReportTeamProject>, QString> analyticsProjectsProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(analyticsProjectsProvider);
extern const FutureProvider<QList<TeamMemberRow>> analyticsMembersProvider;
TALLOWEN_EXTERN_FUTURE(analyticsMembersProvider);

}  // namespace tallowen
