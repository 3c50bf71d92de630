// The code of this library's providers, compiled here once for the files that read them (their headers
// declare it compiled elsewhere: "Compiled once" in core/state/providers.h). A provider added to a header with
// its TALLOWEN_EXTERN_... line gets its type's lines here.

#include "features/teams/application/my_team.h"
#include "features/teams/application/teams_controller.h"
#include "features/teams/data/team_members_api.h"
#include "features/teams/data/teams_api.h"

namespace tallowen {

TALLOWEN_STATE_CODE(MyTeamQueryController::State);
TALLOWEN_NOTIFIER_CODE(MyTeamQueryController);
TALLOWEN_ASYNC_CODE(MemberPage);
TALLOWEN_FUTURE_CODE(MemberPage);
TALLOWEN_ASYNC_CODE(TeamMemberDetail);
TALLOWEN_FUTURE_CODE(TeamMemberDetail);
TALLOWEN_FAMILY_CODE(memberDetailProvider);
TALLOWEN_ASYNC_CODE(QList<TeamMemberRow>);
TALLOWEN_FUTURE_CODE(QList<TeamMemberRow>);
TALLOWEN_ASYNC_CODE(QList<NamedItem>);
TALLOWEN_FUTURE_CODE(QList<NamedItem>);
TALLOWEN_STATE_CODE(std::shared_ptr<MyTeamActions>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<MyTeamActions>);
TALLOWEN_STATE_CODE(std::optional<QString>);
TALLOWEN_PLAIN_CODE(std::optional<QString>);
TALLOWEN_STATE_CODE(TeamDataReset*);
TALLOWEN_PLAIN_CODE(TeamDataReset*);
TALLOWEN_ASYNC_CODE(TeamsController::Value);
TALLOWEN_ASYNC_NOTIFIER_CODE(TeamsController);
TALLOWEN_ASYNC_CODE(TeamInvitesController::Value);
TALLOWEN_ASYNC_NOTIFIER_CODE(TeamInvitesController);
TALLOWEN_STATE_CODE(std::shared_ptr<TeamsApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<TeamsApi>);
TALLOWEN_STATE_CODE(std::shared_ptr<TeamMembersApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<TeamMembersApi>);

}  // namespace tallowen
