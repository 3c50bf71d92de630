#pragma once
// The reading rules every analytics reply follows: numbers may come as numeric texts (unreadable ones are
// 0), ids in their text form, flags only from the JSON boolean true, and a sub-object of the wrong type
// fails the whole read. Shared by the readers of the report records.
#include <QDateTime>
#include <QString>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "core/json/iso_date.h"
#include "core/json/json_reader.h"
#include "core/json/record_json.h"

namespace tallowen::analytics_reading {

// A text as it is, a number by its digits; "null" for a missing or null value.
inline QString idText(const JsonValue& value) {
    if (value.isString()) return value.toString();
    if (value.isNullOrAbsent()) return QStringLiteral("null");
    return record_json::textFormOf(value);
}

inline QString text(const JsonValue& value) {
    if (value.isString()) return value.toString();
    if (value.isNullOrAbsent()) return QString();
    return record_json::textFormOf(value);
}

inline std::optional<QString> optionalText(const JsonValue& value) {
    const QString form = text(value);
    if (form.isEmpty()) return std::nullopt;
    return form;
}

inline double number(const JsonValue& value) {
    if (value.isNumber()) return value.toDouble();
    if (value.isNullOrAbsent()) return 0;
    return record_json::looseDouble(value).value_or(0);
}

inline std::optional<double> optionalNumber(const JsonValue& value) {
    if (value.isNullOrAbsent()) return std::nullopt;
    return number(value);
}

inline int whole(const JsonValue& value) {
    const double rounded = std::round(number(value));  // halves away from zero
    return int(std::clamp(rounded, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

inline std::optional<QDateTime> dateTime(const JsonValue& value) {
    if (!value.isString()) return std::nullopt;
    if (std::optional<QDateTime> at = parseIsoDateTime(value.toStringView())) return at->toLocalTime();
    if (std::optional<QDate> day = parseIsoDate(value.toStringView()))
        return QDateTime(*day, QTime(0, 0), Qt::LocalTime);
    return std::nullopt;
}

inline bool flag(const JsonValue& value) {
    return value.isBool() && value.toBool();
}

inline JsonValue emptyObject() {
    static const JsonDocument empty = JsonDocument::parse(std::string_view("{}"));
    return empty.root();
}

// A reply that is not an object reads as an empty one.
inline JsonValue objectOrEmpty(const JsonValue& value) {
    return value.isObject() ? value : emptyObject();
}

// The value of `key` when it is an object; an empty object when missing or null; any other type fails.
inline JsonValue subObject(const JsonValue& body, std::string_view key) {
    const JsonValue value = body.field(key);
    if (value.isObject()) return value;
    if (value.isNullOrAbsent()) return emptyObject();
    value.failExpected("an object or null");
}

// A value that must be a list when present: the list, or an absent value read as empty.
inline JsonValue strictList(const JsonValue& body, std::string_view key) {
    const JsonValue value = body.field(key);
    if (!value.isNullOrAbsent() && !value.isArray()) value.failExpected("a list or null");
    return value;
}

template <class E>
E pick(const JsonValue& value, std::initializer_list<std::pair<const char*, E>> wire, E otherwise) {
    if (!value.isString()) return otherwise;
    const std::string_view given = value.toStringView();
    for (const auto& [name, result] : wire) {
        if (given == name) return result;
    }
    return otherwise;
}

}  // namespace tallowen::analytics_reading
