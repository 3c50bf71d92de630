/*
 * Reads a time zone entry whose offset may come in several shapes. Each shape is first reduced to
 * signed minutes and then written by utcOffsetText, so the options carry one uniform offset
 * format.
 */
#include "features/account/data/time_zone_option.h"

#include <QStringList>
#include <cmath>
#include <cstdlib>
#include <algorithm>

#include "core/json/record_json.h"

namespace tallowen {

namespace {

// A number cut to a whole number (missing or not a number: 0), kept within a range where the sum of hours
// and minutes cannot overflow.
int wholeNumber(const JsonValue& value) {
    if (!value.isNumber()) return 0;
    const double number = std::trunc(value.toDouble());
    // Must come before the conversion: clamp lets a NaN through, and converting that to int is
    // undefined.
    if (!std::isfinite(number)) return 0;
    constexpr double kLimit = 1'000'000;
    return int(std::clamp(number, -kLimit, kLimit));
}

int wholeNumber(const QString& text) {
    bool ok = false;
    const int number = text.toInt(&ok);
    // Text beyond the limit counts as 0, whereas the overload for numbers cuts it to the limit.
    return ok && std::abs(number) <= 1'000'000 ? number : 0;
}

int offsetMinutes(const JsonValue& offset) {
    if (offset.isObject()) return wholeNumber(offset["hours"]) * 60 + wholeNumber(offset["minutes"]);
    if (offset.isString()) {
        QString text = offset.toString();
        if (text.isEmpty()) return 0;
        // The sign is taken off first so that it covers the minutes too: "-03:30" gives 3 * 60 +
        // 30 = 210, then -210. Reading "-03" as a number would give -180 + 30 = -150, and "-00:30"
        // would lose its sign.
        const bool negative = text.startsWith(QLatin1Char('-'));
        if (text.startsWith(QLatin1Char('+')) || negative) text.remove(0, 1);
        const QStringList pieces = text.split(QLatin1Char(':'));
        const int total = wholeNumber(pieces.value(0)) * 60 + (pieces.size() > 1 ? wholeNumber(pieces[1]) : 0);
        return negative ? -total : total;
    }
    return 0;
}

}  // namespace

QString utcOffsetText(int totalMinutes) {
    // Splitting the magnitude keeps minus signs out of both parts: -210 gives 3 and 30, so
    // "-03:30". Zero takes the plus sign.
    const int magnitude = std::abs(totalMinutes);
    return QString(totalMinutes >= 0 ? QLatin1Char('+') : QLatin1Char('-')) +
           QStringLiteral("%1:%2").arg(magnitude / 60, 2, 10, QLatin1Char('0')).arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

TimeZoneOption TimeZoneOption::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    return TimeZoneOption({.id = record_json::textFormOf(json["id"]),
                           .name = record_json::textFormOf(json["name"]),
                           .offset = utcOffsetText(offsetMinutes(json["utc_offset"]))});
}

}  // namespace tallowen
