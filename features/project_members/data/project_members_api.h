#pragma once
// The client of a project's membership: the paged member table, the plain member list, adding a team
// member, removing a member, and inviting people by e-mail address as members or as guests.
#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <utility>

#include "core/state/providers.h"
#include "features/project_members/data/project_member.h"

namespace tallowen {

class HttpClient;

// Stateless, like every API class.
class ProjectMembersApi {
public:
    explicit ProjectMembersApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    // Rows without an id are left out; a reply without "data" has no rows, without "total" a total of 0.
    QCoro::Task<ProjectMemberPage> page(ProjectMemberPageQuery query) const;
    QCoro::Task<QList<ProjectMember>> list(QString projectId) const;
    QCoro::Task<> add(QString projectId, QString teamMemberId) const;
    // `projectMemberId`: a row's id, not its team-member id.
    QCoro::Task<> remove(QString projectId, QString projectMemberId) const;
    QCoro::Task<> invite(QString projectId, QString email) const;
    // Invites the address as a guest of the project.
    QCoro::Task<> inviteGuest(QString projectId, QString email) const;

private:
    std::shared_ptr<HttpClient> client_;
};

// Rebuilt when the shared HTTP client is.
extern const Provider<std::shared_ptr<ProjectMembersApi>> projectMembersApiProvider;
TALLOWEN_EXTERN_PROVIDER(projectMembersApiProvider);

}  // namespace tallowen
