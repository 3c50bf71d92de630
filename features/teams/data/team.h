#pragma once
// The user's teams, pending invitations to other teams, and the roles a person can be given.
#include <QDateTime>
#include <QString>
#include <optional>

#include "core/utils/record.h"

namespace tallowen {

class JsonValue;
class JsonObjectWriter;

struct TeamFields {
    QString id;
    QString name;
    bool active = false;  // the team the user works in
    bool owner = false;   // the user owns the team
    bool pendingInvitation = false;
    std::optional<QString> ownsBy;  // the owner's name, for display
    std::optional<QDateTime> createdAt;

    bool operator==(const TeamFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("name", name), visit("active", active), visit("owner", owner);
        visit("pendingInvitation", pendingInvitation), visit("ownsBy", ownsBy), visit("createdAt", createdAt);
    }
};

// One team of the signed-in user. Given by GET /api/v1/teams. The client only ever changes `active`.
class Team : public Record<Team, TeamFields> {
public:
    static constexpr const char* kTypeName = "Team";
    using Record::Record;

    // "id" is a required text; the name and the owner's name are any value's text form with HTML entities
    // decoded ("" for a missing name, none for a missing owner); the flags default to false; "created_at"
    // is none when it is no ISO date-time.
    static Team fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

struct TeamInviteFields {
    QString id;
    QString teamId;
    QString teamMemberId;  // the membership that accepting activates
    QString teamName;
    std::optional<QString> teamOwner;

    bool operator==(const TeamInviteFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("teamId", teamId), visit("teamMemberId", teamMemberId);
        visit("teamName", teamName), visit("teamOwner", teamOwner);
    }
};

// An invitation of the signed-in user to another team. Given by GET /api/v1/teams/invites.
class TeamInvite : public Record<TeamInvite, TeamInviteFields> {
public:
    static constexpr const char* kTypeName = "TeamInvite";
    using Record::Record;

    // "id", "team_id" and "team_member_id" are required texts.
    static TeamInvite fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

// The roles a person can be given when invited or edited, in this order.
enum class TeamRole { member, teamLead, admin };

// The service's name of the role: "Member", "Team Lead", "Admin"; sent as "role_name".
QString teamRoleName(TeamRole role);
// The first role whose name equals `name` exactly; none for any other text.
std::optional<TeamRole> teamRoleFromName(const std::optional<QString>& name);
// The role whose name equals `name` in any letter case ("admin" is the administrator); none for any other
// text, the owner's included.
std::optional<TeamRole> teamRoleMatching(const std::optional<QString>& name);
// Only admin sends "is_admin" true.
inline bool teamRoleIsAdmin(TeamRole role) {
    return role == TeamRole::admin;
}
QString fieldText(TeamRole role);

}  // namespace tallowen
