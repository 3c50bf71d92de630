#include "features/reporting/data/time_report_filters.h"

#include "core/json/record_json.h"

namespace tallowen {

using namespace record_json;

TimeReportOption TimeReportOption::fromJson(const JsonValue& json, bool withColor) {
    requireMap(json);
    const JsonValue name = json["name"];
    TimeReportOptionFields f;
    if (withColor) f.color = json["color_code"].toOptionalString();
    f.id = textFormOf(json["id"]);
    f.name = name.isNullOrAbsent() ? QString() : textFormOf(name);
    return TimeReportOption(std::move(f));
}

}  // namespace tallowen
