/*
 * Reads one project's JSON into a record and writes the record back out. fromJson fills a plain
 * ProjectDetailFields value by value and wraps it last, leaving rights, the end date and the scale
 * to the helpers above it. Rights arrive in two shapes, but toJson writes the flat one alone, so
 * its output read again takes the fallback of permission(). The manager's shape is shared by both
 * directions through project_json.
 */
#include "features/projects/data/project_detail.h"

#include <initializer_list>
#include <string_view>

#include "core/json/record_json.h"
#include "core/network/loose_json.h"
#include "features/projects/data/project_json.h"

namespace tallowen {

namespace {

// A right the reply states: the boolean at the end of `path` inside "permissions" wins; otherwise the flat
// key, which must be a boolean, null or absent (unknown).
std::optional<bool> permission(const JsonValue& json, std::string_view flatKey,
                               std::initializer_list<std::string_view> path) {
    // With {"permissions": {"members": {"add": true}}} and the path "members", "add", the walk
    // ends on true and the flat key is not looked at.
    JsonValue reached = json["permissions"];
    for (const std::string_view key : path) {
        // A step that is no map clears the value, so a boolean met halfway is not taken for the
        // answer: {"members": true} with the path "members", "add" falls back to the flat key.
        if (!reached.isObject()) {
            reached = JsonValue();
            break;
        }
        reached = reached[key];
    }
    // A stated false returns here too, and so beats a flat key that says true.
    if (reached.isBool()) return reached.toBool();
    return json[flatKey].toOptionalBool();
}

// Absent or null: none; otherwise an ISO-8601 text (a date alone, or a date and time with an optional
// zone), anything else fails.
std::optional<QDateTime> strictDate(const JsonValue& value) {
    if (value.isNullOrAbsent()) return std::nullopt;
    std::optional<QDateTime> date = LooseDate::readText(value.toString());
    // A text that cannot be read as a date must not pass for a missing one, so it fails the read
    // instead of giving none.
    if (!date) value.fail("expected an ISO-8601 date-time");
    return date;
}

// Keeps the order and any duplicates of the points.
QList<double> numbersOf(const JsonValue& value) {
    QList<double> out;
    for (const JsonValue item : value.itemsOrEmpty()) out.push_back(item.toDouble());
    return out;
}

}  // namespace

// The comparison is case-sensitive, and a project without a type is not software.
bool ProjectDetail::isSoftware() const {
    return (*this)->projectType == QLatin1String("software");
}

ProjectDetail ProjectDetail::fromJson(const JsonValue& json) {
    // The check for a map comes before any key is read, so a reply of another kind fails as a
    // whole and not at its first field.
    record_json::requireMap(json);
    ProjectDetailFields f;
    f.id = json["id"].toString();
    f.name = json["name"].toString();
    f.colorCode = json["color_code"].toOptionalString();
    f.key = json["key"].toOptionalString();
    f.status = json["status"].toOptionalString();
    f.clientName = json["client_name"].toOptionalString();
    f.endDate = strictDate(json["end_date"]);
    // Unlike the rights below, this flag has no unknown state: a missing key gives false.
    f.restrictTaskCreation = json["restrict_task_creation"].toBoolOr(false);
    f.projectManagerId = project_json::managerId(json);
    // The nested names do not follow from the flat keys ("can_remove_members" is "members" ->
    // "removeMember"), so each right spells out both.
    f.canManageSettings = permission(json, "can_manage_settings", {"settings"});
    f.canAddMembers = permission(json, "can_add_members", {"members", "add"});
    f.canRemoveMembers = permission(json, "can_remove_members", {"members", "removeMember"});
    f.canManageStatuses = permission(json, "can_manage_statuses", {"statuses"});
    f.canArchive = permission(json, "can_archive", {"archive"});
    f.canDelete = permission(json, "can_delete", {"delete"});
    f.canAssignPm = permission(json, "can_assign_pm", {"assignPm"});
    f.canSaveAsTemplate = permission(json, "can_save_as_template", {"saveAsTemplate"});
    f.subscribed = json["subscribed"].toBoolOr(false);
    f.projectType = json["project_type"].toOptionalString();
    f.storyPointScale = numbersOf(json["story_point_scale"]);
    f.useManualProgress = json["use_manual_progress"].toBoolOr(false);
    f.useWeightedProgress = json["use_weighted_progress"].toBoolOr(false);
    f.useTimeProgress = json["use_time_progress"].toBoolOr(false);
    return ProjectDetail(std::move(f));
}

// A right that is none is written as null, not as false, so that reading it back keeps unknown
// apart from refused.
JsonObjectWriter ProjectDetail::toJson() const {
    const ProjectDetailFields& f = **this;
    JsonObjectWriter json;
    json.set("id", f.id).set("name", f.name).setOptional("color_code", f.colorCode).setOptional("key", f.key);
    json.setOptional("status", f.status).setOptional("client_name", f.clientName);
    json.setOptional("end_date", LooseDate::write(f.endDate));
    json.set("restrict_task_creation", f.restrictTaskCreation);
    json.set("project_manager", project_json::managerJson(f.projectManagerId));
    json.setOptional("can_manage_settings", f.canManageSettings).setOptional("can_add_members", f.canAddMembers);
    json.setOptional("can_remove_members", f.canRemoveMembers);
    json.setOptional("can_manage_statuses", f.canManageStatuses).setOptional("can_archive", f.canArchive);
    json.setOptional("can_delete", f.canDelete).setOptional("can_assign_pm", f.canAssignPm);
    json.setOptional("can_save_as_template", f.canSaveAsTemplate).set("subscribed", f.subscribed);
    json.setOptional("project_type", f.projectType);
    // An empty scale is written as an empty list, so the key is present either way.
    OrderedJson scale = OrderedJson::array();
    for (const double point : f.storyPointScale) scale.push_back(point);
    json.set("story_point_scale", std::move(scale));
    json.set("use_manual_progress", f.useManualProgress).set("use_weighted_progress", f.useWeightedProgress);
    json.set("use_time_progress", f.useTimeProgress);
    return json;
}

}  // namespace tallowen
