#pragma once
// The REST client of the active team's members: the paged list, one member's detail, edits, activation,
// removal, invitations, managers, and the team's departments, practices and job titles.
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "core/state/providers.h"
#include "features/teams/data/team.h"
#include "features/teams/data/team_member.h"

namespace tallowen {

class HttpClient;

// Stateless: every operation is one request through the shared HTTP client; a refused envelope raises
// RequestException, a failed request the client's AppException. Member ids go into paths percent-encoded.
class TeamMembersApi {
public:
    explicit TeamMembersApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    // One page, sorted by name; a blank search is not sent.
    QCoro::Task<MemberPage> page(int page, QString search, int size) const;
    // Every member (up to 1,000), sorted by name.
    QCoro::Task<QList<TeamMemberRow>> all() const;
    QCoro::Task<TeamMemberDetail> detail(QString memberId) const;
    // "department_id" and "practice_id" are sent only when their flag is set (then possibly null); without a
    // role neither "role_name" nor "is_admin" is sent and the member keeps the role.
    QCoro::Task<> update(QString memberId, QString email, std::optional<QString> jobTitle,
                         std::optional<TeamRole> role,
                         std::optional<QString> departmentId = std::nullopt,
                         std::optional<QString> practiceId = std::nullopt, bool sendDepartment = false,
                         bool sendPractice = false) const;
    QCoro::Task<> rename(QString memberId, QString name) const;
    QCoro::Task<> remove(TeamMemberRow row) const;
    // Deactivates an active member, reactivates an inactive one. A GET that changes state: never cached.
    QCoro::Task<> toggleActive(TeamMemberRow row) const;
    QCoro::Task<> resendInvitation(QString memberId) const;
    QCoro::Task<> bulkSetTeamLead(QString leadId, QStringList memberIds) const;
    // Without a manager the member's manager is removed.
    QCoro::Task<> setTeamLead(QString memberId, std::optional<QString> managerId) const;

    // Up to 100 of each.
    QCoro::Task<QList<NamedItem>> departments() const;
    QCoro::Task<QList<NamedItem>> practices() const;
    QCoro::Task<QList<NamedItem>> jobTitles() const;

private:
    std::shared_ptr<HttpClient> client_;
};

// The one TeamMembersApi, over the shared HTTP client.
extern const Provider<std::shared_ptr<TeamMembersApi>> teamMembersApiProvider;
TALLOWEN_EXTERN_PROVIDER(teamMembersApiProvider);

}  // namespace tallowen
