/*
 * Reads task template replies into records and writes task trees back as JSON. A TemplateTask
 * holds its sub-tasks as further TemplateTasks, so reading, counting and flattening call
 * themselves once per level. Odd names and minutes are tolerated by the two helpers, while an
 * entry that must be a map is checked by requireMap first.
 */
#include "features/projects/data/task_template.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/loose_json.h"

namespace tallowen {

namespace {

QString taskNameText(const JsonValue& value) {
    return value.isNullOrAbsent() ? QString() : record_json::textFormOf(value);
}

int minutesOf(const JsonValue& value) {
    if (value.isNumber()) {
        const double real = value.toDouble();
        // Clamping comes before the cast because converting a double outside the range of int is
        // undefined: 90.5 gives 91, 1e12 gives INT_MAX, and NaN gives 0.
        return std::isfinite(real) ? int(std::clamp(std::round(real), double(INT_MIN), double(INT_MAX))) : 0;
    }
    if (!value.isString()) return 0;
    bool whole = false;
    // The whole text must be a number that fits an int: " 45 " gives 45, while "45.5" and "45 min"
    // give 0.
    const int read = value.toString().trimmed().toInt(&whole);
    return whole ? read : 0;
}

}  // namespace

// Defined here because TemplateTask is still incomplete where the header declares this struct, and
// comparing the lists needs the full type.
bool TemplateTaskFields::operator==(const TemplateTaskFields& other) const {
    return name == other.name && totalMinutes == other.totalMinutes && subTasks == other.subTasks;
}

int TemplateTask::count() const {
    int total = 1;
    for (const TemplateTask& sub : (*this)->subTasks) total += sub.count();
    return total;
}

// Each task is copied without its children before they are appended, so A with children B (holding
// C) and D gives A, B, C, D, as many entries as count() returns.
QList<TemplateTask> TemplateTask::flattened() const {
    QList<TemplateTask> out;
    out.push_back(TemplateTask({.name = (*this)->name, .totalMinutes = (*this)->totalMinutes}));
    for (const TemplateTask& sub : (*this)->subTasks) out.append(sub.flattened());
    return out;
}

TemplateTask TemplateTask::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    TemplateTaskFields f;
    f.name = taskNameText(json["name"]);
    f.totalMinutes = minutesOf(json["total_minutes"]);
    f.subTasks = readEach<TemplateTask>(asJsonList(json["sub_tasks"]));
    return TemplateTask(std::move(f));
}

JsonObjectWriter TemplateTask::toJson() const {
    const TemplateTaskFields& f = **this;
    JsonObjectWriter json;
    json.set("name", f.name).set("total_minutes", f.totalMinutes);
    if (!f.subTasks.isEmpty()) json.set("sub_tasks", f.subTasks);
    return json;
}

std::optional<TaskTemplateSummary> TaskTemplateSummary::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    const JsonValue id = json["id"];
    // Tested before the other fields, so an entry without an id is skipped even if its scope would
    // have failed the read.
    if (id.isNullOrAbsent()) return std::nullopt;
    const JsonValue createdAt = json["created_at"];
    const JsonValue canManage = json["can_manage"];
    return TaskTemplateSummary({.id = record_json::textFormOf(id),
                                .name = taskNameText(json["name"]),
                                .scope = json["scope"].toOptionalString(),
                                .canManage = canManage.isBool() && canManage.toBool(),
                                .createdAt = createdAt.isNullOrAbsent()
                                                 ? std::nullopt
                                                 : LooseDate::readText(record_json::textFormOf(createdAt))});
}

TaskTemplateContent TaskTemplateContent::fromJson(const JsonValue& json) {
    const JsonValue map = json.isObject() ? json : emptyJsonObject();
    return TaskTemplateContent(
        {.name = taskNameText(map["name"]), .tasks = readEach<TemplateTask>(asJsonList(map["tasks"]))});
}

}  // namespace tallowen
