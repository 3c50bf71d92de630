/*
 * Reads members from the service's JSON in two shapes, the list row and the fuller detail, along
 * with id and name pairs, and writes the two member shapes back. The row has the activity flag,
 * project count and lead's name; only the detail has the department and practice ids. Role names
 * stay raw text, so one outside TeamRole, such as the owner's, survives reading and writing; the
 * two predicates interpret it for rows.
 */
#include "features/teams/data/team_member.h"

#include "core/json/record_json.h"

namespace tallowen {

bool TeamMemberRow::isOwner() const {
    const std::optional<QString>& role = (*this)->roleName;
    // Any letter case counts, so "Owner" and "OWNER" both match; a row without a role is not the
    // owner.
    return role && role->toLower() == QLatin1String("owner");
}

bool TeamMemberRow::isTeamLead() const {
    const std::optional<QString>& role = (*this)->roleName;
    // Exact, in step with teamRoleFromName: "team lead" does not count.
    return role && *role == QLatin1String("Team Lead");
}

TeamMemberRow TeamMemberRow::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    TeamMemberRowFields f;
    f.id = json["id"].toString();
    // A missing name or e-mail becomes empty text rather than an error; the bulk change shows the
    // e-mail when the name is empty.
    f.name = json["name"].toStringOr(QString());
    f.email = json["email"].toStringOr(QString());
    f.avatarUrl = json["avatar_url"].toOptionalString();
    f.jobTitle = json["job_title"].toOptionalString();
    f.roleName = json["role_name"].toOptionalString();
    // Unlike the pending flag, this defaults to true: a row that does not mention "active" counts
    // as an active member.
    f.active = json["active"].toBoolOr(true);
    f.pendingInvitation = json["pending_invitation"].toBoolOr(false);
    f.reportsToMemberId = json["reports_to_member_id"].toOptionalString();
    f.currentTeamLeadName = json["current_team_lead_name"].toOptionalString();
    f.projectsCount = record_json::looseInt(json["projects_count"]);
    return TeamMemberRow(std::move(f));
}

JsonObjectWriter TeamMemberRow::toJson() const {
    const TeamMemberRowFields& f = **this;
    JsonObjectWriter json;
    json.set("id", f.id).set("name", f.name).set("email", f.email).setOptional("avatar_url", f.avatarUrl);
    json.setOptional("job_title", f.jobTitle).setOptional("role_name", f.roleName).set("active", f.active);
    json.set("pending_invitation", f.pendingInvitation);
    json.setOptional("reports_to_member_id", f.reportsToMemberId);
    json.setOptional("current_team_lead_name", f.currentTeamLeadName).set("projects_count", f.projectsCount);
    return json;
}

TeamMemberDetail TeamMemberDetail::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    TeamMemberDetailFields f;
    f.id = json["id"].toString();
    f.name = json["name"].toStringOr(QString());
    f.email = json["email"].toStringOr(QString());
    f.jobTitle = json["job_title"].toOptionalString();
    f.roleName = json["role_name"].toOptionalString();
    // None means that the member has no department. save() compares this and the practice id with
    // the form's values, and the bulk change sends on whichever of the two it does not replace.
    f.departmentId = json["department_id"].toOptionalString();
    f.practiceId = json["practice_id"].toOptionalString();
    f.reportsToMemberId = json["reports_to_member_id"].toOptionalString();
    f.pendingInvitation = json["pending_invitation"].toBoolOr(false);
    return TeamMemberDetail(std::move(f));
}

JsonObjectWriter TeamMemberDetail::toJson() const {
    const TeamMemberDetailFields& f = **this;
    JsonObjectWriter json;
    json.set("id", f.id).set("name", f.name).set("email", f.email).setOptional("job_title", f.jobTitle);
    json.setOptional("role_name", f.roleName).setOptional("department_id", f.departmentId);
    json.setOptional("practice_id", f.practiceId).setOptional("reports_to_member_id", f.reportsToMemberId);
    json.set("pending_invitation", f.pendingInvitation);
    return json;
}

NamedItem NamedItem::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    const JsonValue id = json["id"];
    // The id must be present but need not be text: the number 7 is kept as "7". A missing or null
    // one is reported as an error, since an empty id would identify nothing.
    if (id.isNullOrAbsent()) id.failExpected("an id");
    const JsonValue name = json["name"];
    // Only a missing or null name becomes empty; a present one is read with toString, not in the
    // loose text form used for the id.
    return NamedItem(
        {.id = record_json::textFormOf(id), .name = name.isNullOrAbsent() ? QString() : name.toString()});
}

}  // namespace tallowen
