#pragma once
// The lenient readings the team-report replies share (for the reporting .cpp files only).
#include <QString>
#include <optional>

#include "core/json/json_reader.h"
#include "core/json/record_json.h"
#include "features/reporting/data/report_team.h"

namespace tallowen::report_reading {

// An id: the value's text form (a number as its decimal text).
inline QString idText(const JsonValue& value) {
    return record_json::textFormOf(value);
}
// A name or an e-mail address: "" when missing, a text as it is, anything else its text form.
inline QString nameText(const JsonValue& value) {
    return value.isNullOrAbsent() ? QString() : record_json::textFormOf(value);
}
// A text or none; another JSON type fails the reading.
inline std::optional<QString> optionalText(const JsonValue& value) {
    return value.toOptionalString();
}
// A text of one character or more; anything else (other types included) is none.
inline std::optional<QString> nonEmptyText(const JsonValue& value) {
    if (!value.isString()) return std::nullopt;
    QString text = value.toString();
    if (text.isEmpty()) return std::nullopt;
    return text;
}
// The calendar day of a text of ten characters or more (its "yyyy-MM-dd" part), else none.
inline std::optional<QString> dayText(const JsonValue& value) {
    if (!value.isString()) return std::nullopt;
    const QString text = value.toString();
    if (text.size() < 10) return std::nullopt;
    return text.left(10);
}
// True only for the JSON boolean true.
inline bool flag(const JsonValue& value) {
    return value.isBool() && value.toBool();
}
// A map member that must be a map or null: none for null or absent, else the map; another type fails.
inline std::optional<JsonValue> optionalMap(const JsonValue& value) {
    if (value.isNullOrAbsent()) return std::nullopt;
    if (!value.isObject()) value.failExpected("a map or null");
    return value;
}

}  // namespace tallowen::report_reading
