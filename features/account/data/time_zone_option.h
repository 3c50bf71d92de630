#pragma once
// One entry of the service's list of time zones.
#include <QString>

#include "core/utils/record.h"

namespace tallowen {

class JsonValue;

struct TimeZoneOptionFields {
    QString id;
    QString name;
    QString offset;  // "+05:30", "-03:00", "+00:00"

    bool operator==(const TimeZoneOptionFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("name", name), visit("offset", offset);
    }
};

// A time zone the user may choose. Given by GET /api/v1/timezones.
class TimeZoneOption : public Record<TimeZoneOption, TimeZoneOptionFields> {
public:
    static constexpr const char* kTypeName = "TimeZoneOption";
    using Record::Record;

    // "id" and "name" in their text form; the offset from "utc_offset", which comes as a map of "hours"
    // and "minutes", as a text "+05:30" / "-3" / "+5", or not at all (then +00:00).
    static TimeZoneOption fromJson(const JsonValue& json);
};

// The offset text of a number of minutes east of UTC: a sign, at least two digits of hours, ":", two digits
// of minutes.
QString utcOffsetText(int totalMinutes);

}  // namespace tallowen
