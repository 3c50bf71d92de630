/*
 * Turns the JSON of a task's history into records and back, and translates the service's texts for
 * kinds and fields into enum values. TaskActivity holds entries and entries hold people, and
 * reading and writing follow that nesting. An entry stores the texts as they came; kind() and
 * field() look them up in the two tables here when asked, so a text without a row is kept and can
 * be written out again. toWire and fieldText use the same tables in the other direction.
 */
#include "features/tasks/data/task_activity.h"

#include <array>
#include <utility>

#include "core/json/record_json.h"

namespace tallowen {

namespace {

// Serves both directions: toWire searches by enum value, ActivityEntry::field() by text.
// ActivityField::other has no row. The row count is written out, so a new field needs a row and a
// higher count; a count above the number of rows would leave entries with a null text pointer.
constexpr std::array<std::pair<ActivityField, const char*>, 15> kFieldWire{{
    {ActivityField::name, "name"},
    {ActivityField::status, "status"},
    {ActivityField::assignee, "assignee"},
    {ActivityField::startDate, "start_date"},
    {ActivityField::endDate, "end_date"},
    {ActivityField::priority, "priority"},
    {ActivityField::estimation, "estimation"},
    {ActivityField::label, "label"},
    {ActivityField::description, "description"},
    {ActivityField::attachment, "attachment"},
    {ActivityField::comment, "comment"},
    {ActivityField::archive, "archive"},
    {ActivityField::phase, "phase"},
    {ActivityField::progress, "progress"},
    {ActivityField::weight, "weight"},
}};

// Compared exactly: "Create" matches no row, and ActivityEntry::kind() then falls back to update.
constexpr std::array<std::pair<ActivityKind, const char*>, 5> kKindNames{{
    {ActivityKind::create, "create"},
    {ActivityKind::update, "update"},
    {ActivityKind::delete_, "delete"},
    {ActivityKind::assign, "assign"},
    {ActivityKind::unassign, "unassign"},
}};

// "previous" and "current": none for null, absent or the empty text; other values as their text form.
std::optional<QString> readChangeValue(const JsonValue& value) {
    if (value.isNullOrAbsent()) return std::nullopt;
    QString text = record_json::textFormOf(value);
    // An entry with "previous": "" thus ends up with the same fields as one with null there.
    if (text.isEmpty()) return std::nullopt;
    return text;
}

std::optional<ActivityPerson> readPerson(const JsonValue& value) {
    // ActivityPerson::fromJson begins with requireMap, so null and absent are sorted out first;
    // any other value goes on to that check.
    if (value.isNullOrAbsent()) return std::nullopt;
    return ActivityPerson::fromJson(value);
}

}  // namespace

QString toWire(ActivityField field) {
    for (const auto& [value, wire] : kFieldWire) {
        if (value == field) return QLatin1String(wire);
    }
    // Among the declared fields only `other` gets here.
    return {};
}

QString fieldText(ActivityKind kind) {
    for (const auto& [value, name] : kKindNames) {
        if (value == kind) return QLatin1String(name);
    }
    return {};
}

QString fieldText(ActivityField field) {
    // toWire gives the empty text for `other`, so it gets a name of its own here.
    return field == ActivityField::other ? QStringLiteral("other") : toWire(field);
}

ActivityPerson ActivityPerson::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    ActivityPersonFields f;
    f.name = json["name"].toOptionalString();
    f.avatarUrl = json["avatar_url"].toOptionalString();
    f.colorCode = json["color_code"].toOptionalString();
    return ActivityPerson(std::move(f));
}

JsonObjectWriter ActivityPerson::toJson() const {
    const ActivityPersonFields& f = **this;
    JsonObjectWriter json;
    json.setOptional("name", f.name)
        .setOptional("avatar_url", f.avatarUrl)
        .setOptional("color_code", f.colorCode);
    return json;
}

ActivityKind ActivityEntry::kind() const {
    for (const auto& [value, name] : kKindNames) {
        if ((*this)->logType == QLatin1String(name)) return value;
    }
    return ActivityKind::update;
}

ActivityField ActivityEntry::field() const {
    // " start date " becomes "start_date" and gives startDate; "Start date" becomes "Start_date"
    // and gives other, as case is kept. Only a copy is changed, so attributeType still holds the
    // text as received.
    const QString wire = (*this)->attributeType.trimmed().replace(u' ', u'_');
    for (const auto& [value, text] : kFieldWire) {
        if (wire == QLatin1String(text)) return value;
    }
    return ActivityField::other;
}

ActivityEntry ActivityEntry::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    ActivityEntryFields f;
    f.createdAt = json["created_at"].toOptionalDateTime();
    // A missing text reads as empty, which matches no row in either table: such an entry reports
    // the field other and the kind update.
    f.attributeType = json["attribute_type"].toStringOr(QString());
    f.logType = json["log_type"].toStringOr(QString());
    f.previous = readChangeValue(json["previous"]);
    f.current = readChangeValue(json["current"]);
    f.doneBy = readPerson(json["done_by"]);
    f.assignedUser = readPerson(json["assigned_user"]);
    f.label = readPerson(json["label_data"]);
    return ActivityEntry(std::move(f));
}

JsonObjectWriter ActivityEntry::toJson() const {
    const ActivityEntryFields& f = **this;
    JsonObjectWriter json;
    // The stored texts go out, not the results of field() and kind(), so an unknown type is not
    // turned into "other" or "update".
    json.setOptional("created_at", f.createdAt)
        .set("attribute_type", f.attributeType)
        .set("log_type", f.logType);
    json.setOptional("previous", f.previous).setOptional("current", f.current);
    json.set("done_by", f.doneBy).set("assigned_user", f.assignedUser).set("label_data", f.label);
    return json;
}

TaskActivity TaskActivity::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    TaskActivityFields f;
    f.name = json["name"].toOptionalString();
    f.avatarUrl = json["avatar_url"].toOptionalString();
    f.createdAt = json["created_at"].toOptionalDateTime();
    f.logs = record_json::readList<ActivityEntry>(json["logs"]);
    return TaskActivity(std::move(f));
}

JsonObjectWriter TaskActivity::toJson() const {
    const TaskActivityFields& f = **this;
    JsonObjectWriter json;
    json.setOptional("name", f.name)
        .setOptional("avatar_url", f.avatarUrl)
        .setOptional("created_at", f.createdAt);
    json.set("logs", f.logs);
    return json;
}

}  // namespace tallowen
