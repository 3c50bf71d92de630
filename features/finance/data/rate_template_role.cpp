/*
 * Builds a template role from one JSON object, which requireMap checks before any field is read.
 * Missing texts become empty strings, so callers never meet a null title or id.
 */
#include "features/finance/data/rate_template_role.h"

#include "core/json/record_json.h"
#include "core/utils/text_utils.h"
#include "features/finance/data/finance_records.h"

namespace tallowen {

RateTemplateRole RateTemplateRole::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    JsonValue title = json["jobtitle"];
    // Only null or absence leads to the second spelling; an empty "jobtitle" is kept.
    if (title.isNullOrAbsent()) title = json["jobTitle"];
    const JsonValue id = json["job_title_id"];
    return RateTemplateRole({.jobTitle = title.isNullOrAbsent() ? QString() : decodeHtmlEntities(record_json::textFormOf(title)),
                             .jobTitleId = id.isNullOrAbsent() ? QString() : record_json::textFormOf(id),
                             .manDayRate = financeNumber(json["man_day_rate"]),
                             .rate = financeNumber(json["rate"])});
}

}  // namespace tallowen
