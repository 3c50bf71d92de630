#include "features/tasks/data/task_options.h"

#include "core/json/record_json.h"

namespace tallowen {

TaskMember TaskMember::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    TaskMemberFields f;
    // Assignee entries name the id "team_member_id", member lists "id".
    const JsonValue memberId = json["team_member_id"];
    f.teamMemberId = record_json::sharedTextOr(memberId.isNullOrAbsent() ? json["id"] : memberId, QString());
    f.name = record_json::sharedTextOr(json["name"], QString());
    f.avatarUrl = record_json::sharedOptionalText(json["avatar_url"]);
    f.userId = record_json::sharedOptionalText(json["user_id"]);
    f.email = record_json::sharedOptionalText(json["email"]);
    // The same people are on many rows of a reply: one record each.
    if (SharedTexts* pool = SharedTexts::current()) {
        using T = SharedTexts;
        return pool->record<TaskMember>(kTypeName,
                                        {T::identity(f.teamMemberId), T::identity(f.name), T::identity(f.avatarUrl),
                                         T::identity(f.userId), T::identity(f.email)},
                                        [&] { return TaskMember(std::move(f)); });
    }
    return TaskMember(std::move(f));
}

JsonObjectWriter TaskMember::toJson() const {
    const TaskMemberFields& f = **this;
    JsonObjectWriter json;
    json.set("team_member_id", f.teamMemberId).set("name", f.name).setOptional("avatar_url", f.avatarUrl);
    json.setOptional("user_id", f.userId).setOptional("email", f.email);
    return json;
}

TaskLabel TaskLabel::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    TaskLabelFields f;
    f.id = record_json::sharedText(json["id"]);
    f.name = record_json::sharedTextOr(json["name"], QString());
    const JsonValue colorCode = json["color_code"];
    f.colorCode = record_json::sharedOptionalText(colorCode.isNullOrAbsent() ? json["color"] : colorCode);
    if (SharedTexts* pool = SharedTexts::current()) {
        using T = SharedTexts;
        return pool->record<TaskLabel>(kTypeName, {T::identity(f.id), T::identity(f.name), T::identity(f.colorCode)},
                                       [&] { return TaskLabel(std::move(f)); });
    }
    return TaskLabel(std::move(f));
}

JsonObjectWriter TaskLabel::toJson() const {
    const TaskLabelFields& f = **this;
    JsonObjectWriter json;
    json.set("id", f.id).set("name", f.name).setOptional("color_code", f.colorCode);
    return json;
}

bool StatusOption::isDone() const {
    const std::optional<QString>& category = (*this)->categoryName;
    return category && category->compare(QLatin1String("done"), Qt::CaseInsensitive) == 0;
}

StatusOption StatusOption::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    StatusOptionFields f;
    f.id = json["id"].toString();
    f.name = json["name"].toString();
    f.colorCode = json["color_code"].toOptionalString();
    f.categoryName = json["category_name"].toOptionalString();
    f.categoryId = json["category_id"].toOptionalString();
    return StatusOption(std::move(f));
}

JsonObjectWriter StatusOption::toJson() const {
    const StatusOptionFields& f = **this;
    JsonObjectWriter json;
    json.set("id", f.id).set("name", f.name).setOptional("color_code", f.colorCode);
    json.setOptional("category_name", f.categoryName).setOptional("category_id", f.categoryId);
    return json;
}

PriorityOption PriorityOption::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    PriorityOptionFields f;
    f.id = json["id"].toString();
    f.name = json["name"].toString();
    f.value = record_json::looseInt(json["value"]);
    f.colorCode = json["color_code"].toOptionalString();
    return PriorityOption(std::move(f));
}

JsonObjectWriter PriorityOption::toJson() const {
    const PriorityOptionFields& f = **this;
    JsonObjectWriter json;
    json.set("id", f.id).set("name", f.name).set("value", f.value).setOptional("color_code", f.colorCode);
    return json;
}

PhaseOption PhaseOption::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    PhaseOptionFields f;
    f.id = json["id"].toString();
    f.name = json["name"].toString();
    f.colorCode = json["color_code"].toOptionalString();
    return PhaseOption(std::move(f));
}

JsonObjectWriter PhaseOption::toJson() const {
    const PhaseOptionFields& f = **this;
    JsonObjectWriter json;
    json.set("id", f.id).set("name", f.name).setOptional("color_code", f.colorCode);
    return json;
}

JsonObjectWriter TaskRef::toJson() const {
    const TaskRefFields& f = **this;
    JsonObjectWriter json;
    json.set("id", f.id).set("name", f.name).setOptional("task_key", f.taskKey);
    return json;
}

}  // namespace tallowen
