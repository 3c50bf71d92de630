#pragma once
// Writing JSON: request bodies and stored documents, keys in the order they are set.
// This header brings in nlohmann::json; include it from .cpp files only (records' headers never do).
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <concepts>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <utility>

namespace tallowen {

class JsonValue;

using OrderedJson = nlohmann::ordered_json;

// What an optional field with no value becomes.
enum class NoneAs : unsigned char { Null, Omitted };

// Single values. Texts are UTF-8; a date-time is written by formatIsoDateTime (local values without zone,
// others as UTC with "Z"), a date as "yyyy-MM-dd"; an invalid date or date-time is written as null.
OrderedJson jsonOf(const QString& text);
OrderedJson jsonOf(QStringView text);
OrderedJson jsonOf(const char* utf8);
OrderedJson jsonOf(const QStringList& texts);
OrderedJson jsonOf(const QDateTime& value);
OrderedJson jsonOf(QDate value);
inline OrderedJson jsonOf(bool value) {
    return OrderedJson(value);
}
inline OrderedJson jsonOf(double value) {
    return OrderedJson(value);
}
inline OrderedJson jsonOf(std::nullptr_t) {
    return OrderedJson(nullptr);
}
inline OrderedJson jsonOf(OrderedJson value) {
    return value;
}
template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, char>) OrderedJson jsonOf(T value) {
    return OrderedJson(value);
}

// Builds one JSON object. set() on a key already present replaces its value in place.
//
//   JsonObjectWriter body;
//   body.set("name", name).set("due_date", dueDate).setOptional("phase_id", phaseId, NoneAs::Omitted);
//   return body.toBytes();
class JsonObjectWriter {
public:
    JsonObjectWriter() : json_(OrderedJson::object()) {}

    template <class T>
    JsonObjectWriter& set(std::string_view key, T&& value) {
        json_[std::string(key)] = jsonOf(std::forward<T>(value));
        return *this;
    }

    template <class T>
    JsonObjectWriter& setOptional(std::string_view key, const std::optional<T>& value,
                                  NoneAs none = NoneAs::Null) {
        if (value) return set(key, *value);
        if (none == NoneAs::Null) json_[std::string(key)] = nullptr;
        return *this;
    }

    // An array made by writing each item with toJson(item).
    template <class Range, class ToJson>
    JsonObjectWriter& setArray(std::string_view key, const Range& items, ToJson&& toJson) {
        OrderedJson array = OrderedJson::array();
        for (const auto& item : items) array.push_back(toJson(item));
        json_[std::string(key)] = std::move(array);
        return *this;
    }

    JsonObjectWriter& setObject(std::string_view key, JsonObjectWriter&& object) {
        json_[std::string(key)] = std::move(object).take();
        return *this;
    }

    const OrderedJson& json() const& { return json_; }
    OrderedJson take() && { return std::move(json_); }
    QByteArray toBytes() const;

private:
    OrderedJson json_;
};

// Compact UTF-8 text. Never throws: bytes that are not UTF-8 are written as U+FFFD, and numbers that are not
// finite as null.
QByteArray toJsonBytes(const OrderedJson& json);

// A value read from a reply, converted to be sent or stored again with its keys in the reply's order. A key
// an object repeats is written once, at its first place, with its last value (as the service's own JSON
// reading takes it). Throws JsonError when the value is absent.
OrderedJson toOrderedJson(const JsonValue& value);

}  // namespace tallowen
