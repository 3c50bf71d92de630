/*
 * Turns the service's JSON into project records and most of them back into JSON. A reader insists
 * on a map, collects the fields and wraps them in the record, whose fields are then reached
 * through -> or *. Where a record has both a reader and a writer, the two must use the same keys,
 * since a written row is read again by the same code. Groups carry whole Project rows, so a change
 * to Project's keys reaches them too. The health option is only read, and member faces are read
 * only as part of a project.
 */
#include "features/projects/data/project.h"

#include "core/json/record_json.h"
#include "core/network/loose_json.h"
#include "features/projects/data/project_json.h"

namespace tallowen {

namespace project_json {

// Gives none when "project_manager" is not a map or its id is null or absent. A number is accepted
// as an id: {"id": 42} gives "42".
std::optional<QString> managerId(const JsonValue& json) {
    const JsonValue manager = json["project_manager"];
    if (!manager.isObject()) return std::nullopt;
    const JsonValue id = manager["id"];
    if (id.isNullOrAbsent()) return std::nullopt;
    return record_json::textFormOf(id);
}

// The counterpart of managerId: "42" becomes {"id": "42"}, and no manager becomes null, which
// managerId reads as none again.
OrderedJson managerJson(const std::optional<QString>& managerId) {
    if (!managerId) return OrderedJson(nullptr);
    return OrderedJson::object({{"id", jsonOf(*managerId)}});
}

}  // namespace project_json

namespace {

// The faces of "names": entries that are not maps, or whose name is not a text, are left out.
QList<MemberFace> facesOf(const JsonValue& names) {
    QList<MemberFace> faces;
    // A missing or malformed list costs the row its faces only; the project itself still loads.
    if (!names.isArray()) return faces;
    for (const JsonValue item : names.items()) {
        if (!item.isObject()) continue;
        const JsonValue name = item["name"];
        if (!name.isString()) continue;
        faces.push_back(MemberFace({.name = name.toString(), .avatarUrl = item["avatar_url"].toOptionalString()}));
    }
    return faces;
}

}  // namespace

JsonObjectWriter MemberFace::toJson() const {
    JsonObjectWriter json;
    json.set("name", (*this)->name).setOptional("avatar_url", (*this)->avatarUrl);
    return json;
}

// Collects everything in a plain ProjectFields and moves it into the record at the end. A field
// added here needs its pair in toJson under the same key, or a stored row loses it when read back.
Project Project::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    ProjectFields f;
    f.id = json["id"].toString();
    f.name = json["name"].toString();
    f.colorCode = json["color_code"].toOptionalString();
    f.status = json["status"].toOptionalString();
    f.statusColor = json["status_color"].toOptionalString();
    f.favorite = json["favorite"].toBoolOr(false);
    f.archived = json["archived"].toBoolOr(false);
    f.allTasksCount = record_json::looseInt(json["all_tasks_count"]);
    f.completedTasksCount = record_json::looseInt(json["completed_tasks_count"]);
    f.membersCount = record_json::looseInt(json["members_count"]);
    f.clientName = json["client_name"].toOptionalString();
    f.categoryName = json["category_name"].toOptionalString();
    f.categoryColor = json["category_color"].toOptionalString();
    f.projectOwner = json["project_owner"].toOptionalString();
    f.endDate = LooseDate::read(json["end_date"]);
    f.priorityId = json["priority_id"].toOptionalString();
    f.priorityName = json["priority_name"].toOptionalString();
    f.priorityColor = json["priority_color"].toOptionalString();
    f.priorityColorDark = json["priority_color_dark"].toOptionalString();
    f.updatedAt = LooseDate::read(json["updated_at"]);
    f.isGuest = json["is_guest"].toBoolOr(false);
    // Only the manager's id is kept; anything else in the "project_manager" map is dropped and
    // will not be written back.
    f.projectManagerId = project_json::managerId(json);
    f.names = facesOf(json["names"]);
    return Project(std::move(f));
}

// Dereferencing twice goes from the pointer to the record and from there to its fields. The dates
// go out through LooseDate::write, the partner of the LooseDate::read used in fromJson.
JsonObjectWriter Project::toJson() const {
    const ProjectFields& f = **this;
    JsonObjectWriter json;
    json.set("id", f.id).set("name", f.name).setOptional("color_code", f.colorCode);
    json.setOptional("status", f.status).setOptional("status_color", f.statusColor);
    json.set("favorite", f.favorite).set("archived", f.archived);
    json.set("all_tasks_count", f.allTasksCount).set("completed_tasks_count", f.completedTasksCount);
    json.set("members_count", f.membersCount).setOptional("client_name", f.clientName);
    json.setOptional("category_name", f.categoryName).setOptional("category_color", f.categoryColor);
    json.setOptional("project_owner", f.projectOwner).setOptional("end_date", LooseDate::write(f.endDate));
    json.setOptional("priority_id", f.priorityId).setOptional("priority_name", f.priorityName);
    json.setOptional("priority_color", f.priorityColor).setOptional("priority_color_dark", f.priorityColorDark);
    json.setOptional("updated_at", LooseDate::write(f.updatedAt)).set("is_guest", f.isGuest);
    // The form the reader takes, so a stored row keeps its manager.
    json.set("project_manager", project_json::managerJson(f.projectManagerId));
    // Entries that facesOf left out are not in this list, so a stored row can hold fewer names
    // than the service sent.
    json.set("names", f.names);
    return json;
}

ProjectGroup ProjectGroup::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    ProjectGroupFields f;
    f.groupKey = json["group_key"].toOptionalString();
    f.groupName = json["group_name"].toOptionalString();
    f.groupColor = json["group_color"].toOptionalString();
    // The count comes from its own key and is not compared with the rows: a "project_count" of 12
    // beside 5 projects stays 12. Code that needs the number of loaded rows must use the size of
    // projects.
    f.projectCount = record_json::looseInt(json["project_count"]);
    f.projects = record_json::readList<Project>(json["projects"]);
    return ProjectGroup(std::move(f));
}

// Writes the count as it was read rather than counting the rows, so a group keeps both values
// through a round trip.
JsonObjectWriter ProjectGroup::toJson() const {
    const ProjectGroupFields& f = **this;
    JsonObjectWriter json;
    json.setOptional("group_key", f.groupKey).setOptional("group_name", f.groupName);
    json.setOptional("group_color", f.groupColor).set("project_count", f.projectCount).set("projects", f.projects);
    return json;
}

ProjectLookup ProjectLookup::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    // The id must be a JSON text here: an id of 3 throws, while ProjectHealthOption::fromJson
    // would take it as "3".
    return ProjectLookup({.id = json["id"].toString(),
                          .name = json["name"].toString(),
                          .colorCode = json["color_code"].toOptionalString()});
}

JsonObjectWriter ProjectLookup::toJson() const {
    JsonObjectWriter json;
    json.set("id", (*this)->id).set("name", (*this)->name).setOptional("color_code", (*this)->colorCode);
    return json;
}

// A missing "is_default" reads as false, so a list of statuses may hold no default at all;
// defaultProjectStatus covers that case.
ProjectStatus ProjectStatus::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    return ProjectStatus({.id = json["id"].toString(),
                          .name = json["name"].toString(),
                          .colorCode = json["color_code"].toOptionalString(),
                          .isDefault = json["is_default"].toBoolOr(false)});
}

JsonObjectWriter ProjectStatus::toJson() const {
    const ProjectStatusFields& f = **this;
    JsonObjectWriter json;
    json.set("id", f.id).set("name", f.name).setOptional("color_code", f.colorCode).set("is_default", f.isDefault);
    return json;
}

std::optional<ProjectStatus> defaultProjectStatus(const QList<ProjectStatus>& statuses) {
    // The first flagged status in list order wins: with B and C both flagged, A, B, C gives B.
    // With none flagged the same list gives A, so the order of the list matters.
    for (const ProjectStatus& status : statuses)
        if (status->isDefault) return status;
    // first() must not be called on an empty list, so this check has to come before it.
    if (statuses.isEmpty()) return std::nullopt;
    return statuses.first();
}

// Only a missing id leaves the entry out; a missing name gives an empty text and the entry stays.
// The colour does not get the text-form treatment of the id and name. Callers collecting a list
// must skip the empty results.
std::optional<ProjectHealthOption> ProjectHealthOption::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    const JsonValue id = json["id"];
    if (id.isNullOrAbsent()) return std::nullopt;
    const JsonValue name = json["name"];
    return ProjectHealthOption({.id = record_json::textFormOf(id),
                                .name = name.isNullOrAbsent() ? QString() : record_json::textFormOf(name),
                                .colorCode = json["color_code"].toOptionalString()});
}

}  // namespace tallowen
