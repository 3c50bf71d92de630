/*
 * Turns one JSON project of a team report into a TeamProjectRow. fromJson reads the value key by
 * key: looseText supplies the optional texts, giving none where it finds an empty one, while the
 * shared readers handle the id, name, days, flag and counts. Flat status keys are tried before the
 * nested status map, so the order of those reads matters.
 */
#include "features/reporting/data/report_team_project.h"

#include "core/json/record_json.h"
#include "features/reporting/data/report_reading.h"

namespace tallowen {

namespace {

// A text as it is; a number in its text form; empty, null or another type is none.
std::optional<QString> looseText(const JsonValue& value) {
    if (value.isNullOrAbsent() || value.isObject() || value.isArray()) return std::nullopt;
    QString text = record_json::textFormOf(value);
    if (text.isEmpty()) return std::nullopt;
    return text;
}

}  // namespace

TeamProjectRow TeamProjectRow::fromJson(const JsonValue& json) {
    TeamProjectRow row;
    row.id = report_reading::nameText(json["id"]);
    row.name = report_reading::nameText(json["name"]);
    row.color = looseText(json["color_code"]);
    const JsonValue status = json["status"];
    row.statusName = looseText(json["status_name"]);
    // The map is only a fallback: an empty "status_name" beside a status of {"name": "Doing"}
    // gives "Doing", while a status that is plain text adds no name.
    if (!row.statusName && status.isObject()) row.statusName = looseText(status["name"]);
    row.statusColor = looseText(json["status_color"]);
    if (!row.statusColor && status.isObject()) row.statusColor = looseText(status["color_code"]);
    row.categoryName = looseText(json["category_name"]);
    row.categoryColor = looseText(json["category_color"]);
    row.healthName = looseText(json["health_name"]);
    row.healthColor = looseText(json["health_color"]);
    row.start = report_reading::dayText(json["start_date"]);
    row.end = report_reading::dayText(json["end_date"]);
    // The check keeps an absent or null value as none, distinct from a count of 0 days.
    if (const JsonValue left = json["days_left"]; !left.isNullOrAbsent()) row.daysLeft = reportCount(left);
    row.isOverdue = report_reading::flag(json["is_overdue"]);
    if (const JsonValue stat = json["tasks_stat"]; stat.isObject()) {
        row.total = reportCount(stat["total"]);
        row.todo = reportCount(stat["todo"]);
        row.doing = reportCount(stat["doing"]);
        row.done = reportCount(stat["done"]);
    }
    row.estimated = looseText(json["estimated_time_string"]);
    row.actual = looseText(json["actual_time_string"]);
    return row;
}

}  // namespace tallowen
