#pragma once
// Reading and writing the JSON form of records. For records' and API classes' .cpp files only: it brings
// in the JSON writer, which records' headers never do.
//
// Readers take the map a record is read from and fail with JsonError naming where the bad value sits
// ("groups[0].tasks[3].id: expected a string, got number"); a failure ends the reading of the whole reply.
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

#include "core/json/json_reader.h"
#include "core/json/json_writer.h"
#include "core/json/json_map.h"

namespace tallowen::record_json {

// The value a record is read from must be a map.
inline void requireMap(const JsonValue& json) {
    if (!json.isObject()) json.failExpected("a map");
}

// A lenient integer field: absent or null give the fallback without asking the converter; any other
// value goes through the lenient converter (a numeric text is read, anything unreadable gives 0).
int looseInt(const JsonValue& value, int fallback = 0);
// A lenient real field: every value goes through the lenient converter (unreadable gives none).
std::optional<double> looseDouble(const JsonValue& value);

// A list of texts: absent or null give an empty list; every element must be a text.
QList<QString> readTexts(const JsonValue& value);

// A list of records, each element a map read by R::fromJson; absent or null give an empty list.
template <class R>
QList<R> readList(const JsonValue& value) {
    QList<R> out;
    const JsonArrayRange items = value.itemsOrEmpty();
    out.reserve(qsizetype(items.size()));
    for (const JsonValue item : items) out.push_back(R::fromJson(item));
    return out;
}

// A map of JSON values with text keys, or null; absent and null give the empty map.
JsonMap readJsonMap(const JsonValue& value);
// Any JSON value as the QVariant kinds of json_map.h.
QVariant readJsonValue(const JsonValue& value);

// The text form of a value that should be a text but need not be: texts as they are, numbers and
// booleans as written in JSON, lists and maps as compact JSON.
QString textFormOf(const JsonValue& value);

}  // namespace tallowen::record_json

namespace tallowen {

// Writing: JsonObjectWriter::set finds these for records, lists of records and JSON maps.
OrderedJson jsonOf(const JsonMap& map);
OrderedJson jsonOfValue(const QVariant& value);

template <class R>
requires requires(const R& r) {
    r.toJson().take();
}
OrderedJson jsonOf(const R& record) {
    return record.toJson().take();
}

template <class R>
requires requires(const R& r) {
    r.toJson().take();
}
OrderedJson jsonOf(const QList<R>& records) {
    OrderedJson array = OrderedJson::array();
    for (const R& record : records) array.push_back(record.toJson().take());
    return array;
}

template <class R>
requires requires(const R& r) {
    r.toJson().take();
}
OrderedJson jsonOf(const std::optional<R>& record) {
    return record ? record->toJson().take() : OrderedJson(nullptr);
}

}  // namespace tallowen
