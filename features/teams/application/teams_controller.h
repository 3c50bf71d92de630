#pragma once
// The user's teams with the switch to another team, the pending invitations with accepting and joining,
// and the active team's id that team-bound values watch.
#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "core/state/state.h"
#include "features/teams/data/team.h"

namespace tallowen {

class TeamDataReset;

// The team id of the signed-in user as the sign-in controller holds it (its current or last user); none
// while no user is known. Values that belong to a team watch it and reload when it changes.
extern const Provider<std::optional<QString>> activeTeamIdProvider;
TALLOWEN_EXTERN_PROVIDER(activeTeamIdProvider);

// The reset that observes the root scope; TeamDataReset::instance() unless start-up or a test puts
// another one in.
extern const Provider<TeamDataReset*> teamDataResetProvider;
TALLOWEN_EXTERN_PROVIDER(teamDataResetProvider);

// The user's teams in the service's order; reloads whenever the active team id changes.
class TeamsController : public AsyncNotifier<QList<Team>> {
public:
    QCoro::Task<QList<Team>> build() override;

    // Makes `team` the active team: shows it active at once, activates it on the service, checks the
    // session again so that the signed-in user names it, and lets every loaded value of the old team go.
    // Nothing happens when it is already active. When the service refuses the activation the list is put
    // back exactly as it was, unless a reload or another change came meanwhile (that one stays); once the
    // service has accepted it the switch is not undone: the teams and the user are reloaded from the
    // service. Either way the error reaches the caller.
    QCoro::Task<> switchTo(Team team);
    // Switches to the team with that id among the user's teams (waiting for the list while it loads);
    // ForbiddenException without any request when the user has no such team.
    QCoro::Task<> switchToId(QString teamId);
};

// Not disposed automatically; kept over a team switch.
extern const AsyncNotifierProvider<TeamsController> teamsProvider;
TALLOWEN_EXTERN_ASYNC_NOTIFIER(teamsProvider);

// The pending invitations of the signed-in user.
class TeamInvitesController : public AsyncNotifier<QList<TeamInvite>> {
public:
    QCoro::Task<QList<TeamInvite>> build() override;

    // Accepts the invitation, drops it from the list and reloads the teams. A failure leaves the list as
    // it was.
    QCoro::Task<> accept(TeamInvite invite);
    // Accepts the invitation, then switches to its team.
    QCoro::Task<> join(TeamInvite invite);
};

// Not disposed automatically.
extern const AsyncNotifierProvider<TeamInvitesController> teamInvitesProvider;
TALLOWEN_EXTERN_ASYNC_NOTIFIER(teamInvitesProvider);

}  // namespace tallowen
