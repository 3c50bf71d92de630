#pragma once
// One job title of an organisation's rate-card template with its rates per hour and per day.
#include <QString>

#include "core/utils/record.h"

namespace tallowen {

class JsonValue;

struct RateTemplateRoleFields {
    QString jobTitle;
    QString jobTitleId;
    double manDayRate = 0;
    double rate = 0;

    bool operator==(const RateTemplateRoleFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("jobTitle", jobTitle), visit("jobTitleId", jobTitleId), visit("manDayRate", manDayRate),
            visit("rate", rate);
    }
};

// Given by GET /api/v1/ratecard/<id> under "jobRolesList". The job title is "jobtitle", else "jobTitle"
// (the first that is present and not null), with HTML entities decoded; the rates go through the finance
// number reader.
class RateTemplateRole : public Record<RateTemplateRole, RateTemplateRoleFields> {
public:
    static constexpr const char* kTypeName = "RateTemplateRole";
    using Record::Record;
    static RateTemplateRole fromJson(const JsonValue& json);
};

}  // namespace tallowen
