/*
 * Converts teams and invitations between the service's JSON and records, and roles to and from
 * their names. Reading gathers values in a plain fields struct and then moves it into the record;
 * the ids are required, while other fields have a fallback. Both role lookups compare against
 * teamRoleName, so the names are spelled in one place for sending and for recognising.
 */
#include "features/teams/data/team.h"

#include "core/json/record_json.h"
#include "core/utils/text_utils.h"

namespace tallowen {

Team Team::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    TeamFields f;
    f.id = json["id"].toString();
    const JsonValue name = json["name"];
    // A name that is not text is accepted in its text form, so the number 42 becomes "42";
    // "R&amp;D" becomes "R&D".
    f.name = name.isNullOrAbsent() ? QString() : decodeHtmlEntities(record_json::textFormOf(name));
    f.active = json["active"].toBoolOr(false);
    f.owner = json["owner"].toBoolOr(false);
    f.pendingInvitation = json["pending_invitation"].toBoolOr(false);
    const JsonValue owner = json["owns_by"];
    if (!owner.isNullOrAbsent()) f.ownsBy = decodeHtmlEntities(record_json::textFormOf(owner));
    const JsonValue created = json["created_at"];
    if (!created.isNullOrAbsent()) {
        const QDateTime at = QDateTime::fromString(record_json::textFormOf(created), Qt::ISODateWithMs);
        // A date that cannot be parsed leaves the field none instead of failing the whole team.
        if (at.isValid()) f.createdAt = at;
    }
    return Team(std::move(f));
}

JsonObjectWriter Team::toJson() const {
    const TeamFields& f = **this;
    JsonObjectWriter json;
    json.set("id", f.id).set("name", f.name).set("active", f.active).set("owner", f.owner);
    json.set("pending_invitation", f.pendingInvitation).setOptional("owns_by", f.ownsBy);
    // Written in the format fromJson parses, so the milliseconds survive a round trip.
    if (f.createdAt) json.set("created_at", f.createdAt->toString(Qt::ISODateWithMs));
    return json;
}

TeamInvite TeamInvite::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    TeamInviteFields f;
    f.id = json["id"].toString();
    f.teamId = json["team_id"].toString();
    f.teamMemberId = json["team_member_id"].toString();
    // A missing team name becomes empty text, while a missing owner stays none, so the two cases
    // remain distinct for the owner.
    f.teamName = json["team_name"].toStringOr(QString());
    f.teamOwner = json["team_owner"].toOptionalString();
    return TeamInvite(std::move(f));
}

JsonObjectWriter TeamInvite::toJson() const {
    const TeamInviteFields& f = **this;
    JsonObjectWriter json;
    json.set("id", f.id).set("team_id", f.teamId).set("team_member_id", f.teamMemberId);
    json.set("team_name", f.teamName).setOptional("team_owner", f.teamOwner);
    return json;
}

QString teamRoleName(TeamRole role) {
    switch (role) {
    case TeamRole::member:
        return QStringLiteral("Member");
    case TeamRole::teamLead:
        return QStringLiteral("Team Lead");
    case TeamRole::admin:
        return QStringLiteral("Admin");
    }
    // Reached only by a value outside the enumeration. Without a default label, compilers can warn
    // when a new role has no case.
    return QStringLiteral("Member");
}

std::optional<TeamRole> teamRoleFromName(const std::optional<QString>& name) {
    if (!name) return std::nullopt;
    // A new role must be added to this list and to the one in teamRoleMatching, or its name is not
    // recognised.
    for (TeamRole role : {TeamRole::member, TeamRole::teamLead, TeamRole::admin}) {
        if (teamRoleName(role) == *name) return role;
    }
    return std::nullopt;
}

// For comparing, not for sending: save() uses it to see whether the role changed. "TEAM LEAD"
// gives teamLead here but none from teamRoleFromName.
std::optional<TeamRole> teamRoleMatching(const std::optional<QString>& name) {
    if (!name) return std::nullopt;
    for (TeamRole role : {TeamRole::member, TeamRole::teamLead, TeamRole::admin}) {
        if (teamRoleName(role).compare(*name, Qt::CaseInsensitive) == 0) return role;
    }
    return std::nullopt;
}

QString fieldText(TeamRole role) {
    return teamRoleName(role);
}

}  // namespace tallowen
