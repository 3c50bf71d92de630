/*
 * Reads one reply item into an option for the filter menus; the id is required as text, a missing
 * name becomes empty, and without `withColor` any "color_code" is ignored.
 */
#include "features/reporting/data/time_report_filters.h"

#include "core/json/record_json.h"

namespace tallowen {

TimeReportOption TimeReportOption::fromJson(const JsonValue& json, bool withColor) {
    record_json::requireMap(json);
    const JsonValue name = json["name"];
    TimeReportOptionFields f;
    if (withColor) f.color = json["color_code"].toOptionalString();
    f.id = record_json::textFormOf(json["id"]);
    f.name = name.isNullOrAbsent() ? QString() : record_json::textFormOf(name);
    return TimeReportOption(std::move(f));
}

}  // namespace tallowen
