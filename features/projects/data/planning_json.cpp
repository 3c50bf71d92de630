/*
 * Reads loosely typed JSON values without keeping any state. The number readers go through the
 * value's text form, so 5 and "5" read alike, and fall back instead of failing. optionalText and
 * createdId are the strict ones, for values where a wrong kind must not pass unnoticed.
 */
#include "features/projects/data/planning_json.h"

#include <cmath>
#include <limits>

#include "core/json/record_json.h"
#include "core/network/api_envelope.h"
#include "core/utils/field_numbers.h"

namespace tallowen::planning_json {

QString idText(const JsonValue& value) {
    return record_json::textFormOf(value);
}

QString nameText(const JsonValue& value) {
    if (value.isNullOrAbsent()) return QString();
    return record_json::textFormOf(value);
}

std::optional<QString> optionalText(const JsonValue& value) {
    if (value.isNullOrAbsent()) return std::nullopt;
    return value.toString();  // throws for any other kind
}

std::optional<QString> nonEmptyText(const JsonValue& value) {
    if (!value.isString()) return std::nullopt;
    QString text = value.toString();
    if (text.isEmpty()) return std::nullopt;
    return text;
}

int count(const JsonValue& value) {
    if (value.isNullOrAbsent()) return 0;
    bool ok = false;
    const qint64 n = record_json::textFormOf(value).toLongLong(&ok);
    // The 64-bit parse accepts 3000000000, and this check then turns it into 0 instead of a
    // wrapped int.
    if (!ok || n > INT_MAX || n < INT_MIN) return 0;
    return int(n);
}

int whole(const JsonValue& value) {
    if (value.isNullOrAbsent()) return 0;
    const QString text = record_json::textFormOf(value);
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (ok && n <= INT_MAX && n >= INT_MIN) return int(n);
    // Second try for what the integer parse refused: "4.5" becomes 5 and "1e3" becomes 1000. A
    // whole number beyond int, such as 3000000000, also gets here and ends as 0.
    const double d = text.toDouble(&ok);
    if (!ok || !std::isfinite(d) || std::fabs(d) > double(INT_MAX)) return 0;
    return saturatedRoundInt(d);
}

double number(const JsonValue& value, double fallback) {
    if (value.isNullOrAbsent()) return fallback;
    bool ok = false;
    const double d = record_json::textFormOf(value).toDouble(&ok);
    return ok && std::isfinite(d) ? d : fallback;
}

std::optional<double> optionalNumber(const JsonValue& value) {
    if (value.isNullOrAbsent()) return std::nullopt;
    bool ok = false;
    const double d = record_json::textFormOf(value).toDouble(&ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<QString> dayPrefix(const JsonValue& value) {
    if (!value.isString()) return std::nullopt;
    const QString text = value.toString();
    if (text.size() < 10) return std::nullopt;
    // Only the length is checked, not that the text is a date: any text of ten or more characters
    // passes.
    return text.left(10);
}

bool flag(const JsonValue& value) {
    return value.isBool() && value.toBool();
}

bool flagDefaultTrue(const JsonValue& value) {
    // Null, absent, 0 and the text "false" all give true.
    return !(value.isBool() && !value.toBool());
}

std::vector<JsonValue> list(const JsonValue& value) {
    return asJsonList(value);
}

std::vector<JsonValue> withIds(const std::vector<JsonValue>& items, const char* key) {
    std::vector<JsonValue> out;
    out.reserve(items.size());
    for (const JsonValue& item : items) {
        // Only null and absent count as missing; an id of 0 or an empty text stays in.
        if (!item[key].isNullOrAbsent()) out.push_back(item);
    }
    return out;
}

QString createdId(const JsonValue& value) {
    return record_json::requireId(value);
}

// Casting a double outside the int range is undefined, so both ends are tested first: 2.9 gives 2,
// -2.9 gives -2 and 1e12 gives the largest int. Not-a-number needs its own test, because it fails
// every comparison and would reach the cast.
int truncatedInt(double value) {
    if (std::isnan(value)) return 0;
    const double cut = std::trunc(value);
    if (cut >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (cut <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(cut);
}

}  // namespace tallowen::planning_json
