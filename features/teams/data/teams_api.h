#pragma once
// The REST client of teams and invitations: the user's teams, switching the active team, pending
// invitations and accepting them, inviting people.
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "core/state/providers.h"
#include "features/teams/data/team.h"

namespace tallowen {

class HttpClient;

// Stateless: every operation is one request through the shared HTTP client; a refused envelope raises
// RequestException, a failed request the client's AppException. Each operation keeps the client alive
// until it completes.
class TeamsApi {
public:
    explicit TeamsApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    // In the service's order.
    QCoro::Task<QList<Team>> teams() const;
    QCoro::Task<QList<TeamInvite>> invites() const;
    QCoro::Task<> activate(QString teamId) const;
    QCoro::Task<> acceptInvite(TeamInvite invite) const;
    // The number of people invited: the created rows when the service lists them, else the addresses given.
    QCoro::Task<int> inviteMembers(QStringList emails, TeamRole role) const;

private:
    std::shared_ptr<HttpClient> client_;
};

// The one TeamsApi, over the shared HTTP client.
extern const Provider<std::shared_ptr<TeamsApi>> teamsApiProvider;
TALLOWEN_EXTERN_PROVIDER(teamsApiProvider);

}  // namespace tallowen
