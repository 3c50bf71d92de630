#include "features/project_members/data/project_member.h"

#include "core/json/record_json.h"

namespace tallowen {

namespace {

// The first of the two values that is not null, in text form; none when both are.
std::optional<QString> firstText(const JsonValue& first, const JsonValue& second) {
    if (!first.isNullOrAbsent()) return record_json::textFormOf(first);
    if (!second.isNullOrAbsent()) return record_json::textFormOf(second);
    return std::nullopt;
}

}  // namespace

ProjectMember ProjectMember::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    ProjectMemberFields f;
    f.id = json["id"].toString();
    f.teamMemberId = json["team_member_id"].toString();
    f.name = json["name"].toStringOr(QString());
    f.userId = json["user_id"].toOptionalString();
    f.email = json["email"].toOptionalString();
    f.avatarUrl = json["avatar_url"].toOptionalString();
    f.jobTitle = json["job_title"].toOptionalString();
    return ProjectMember(std::move(f));
}

JsonObjectWriter ProjectMember::toJson() const {
    const ProjectMemberFields& f = **this;
    JsonObjectWriter json;
    json.set("id", f.id).set("team_member_id", f.teamMemberId).set("name", f.name);
    json.setOptional("user_id", f.userId).setOptional("email", f.email).setOptional("avatar_url", f.avatarUrl);
    json.setOptional("job_title", f.jobTitle);
    return json;
}

std::optional<ProjectMemberRow> ProjectMemberRow::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    const JsonValue id = json["id"];
    if (id.isNullOrAbsent()) return std::nullopt;
    ProjectMemberRowFields f;
    f.access = firstText(json["access_level"], json["access"]).value_or(QString());
    f.avatarUrl = json["avatar_url"].toOptionalString();
    f.done = record_json::looseInt(json["completed_tasks_count"]);
    f.email = json["email"].toOptionalString();
    f.id = record_json::textFormOf(id);
    const JsonValue active = json["active"];
    f.isActive = !(active.isBool() && !active.toBool());
    const JsonValue pending = json["pending_invitation"];
    f.isPending = pending.isBool() && pending.toBool();
    f.jobTitle = json["job_title"].toOptionalString();
    const JsonValue name = json["name"];
    f.name = name.isNullOrAbsent() ? QString() : record_json::textFormOf(name);
    f.teamMemberId = firstText(json["team_member_id"], id).value_or(QString());
    f.total = record_json::looseInt(json["all_tasks_count"]);
    return ProjectMemberRow(std::move(f));
}

}  // namespace tallowen
