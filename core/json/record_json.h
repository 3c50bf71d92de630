#pragma once
// Reading and writing the JSON form of records. For records' and API classes' .cpp files only: it brings
// in the JSON writer, which records' headers never do.
//
// Readers take the map a record is read from and fail with JsonError naming where the bad value sits
// ("groups[0].tasks[3].id: expected a string, got number"); a failure ends the reading of the whole reply.
#include <QList>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>
#include <string_view>

#include "core/json/json_reader.h"
#include "core/json/json_writer.h"
#include "core/json/json_map.h"
#include "core/json/shared_texts.h"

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

// A list of texts: absent or null give an empty list; every element must be a text. The texts are shared
// while a SharedTextScope is open.
QList<QString> readTexts(const JsonValue& value);
// The same as a SharedList, which rows that name the same texts then share whole.
SharedList<QString> readSharedTexts(const JsonValue& value);

// As JsonValue::toString, toOptionalString and toStringOr, for texts that repeat across the rows of a
// reply: shared while a SharedTextScope is open (see shared_texts.h).
QString sharedText(const JsonValue& value);
std::optional<QString> sharedOptionalText(const JsonValue& value);
QString sharedTextOr(const JsonValue& value, const QString& fallback);

// A list of records, each element a map read by R::fromJson; absent or null give an empty list.
template <class R>
QList<R> readList(const JsonValue& value) {
    QList<R> out;
    const JsonArrayRange items = value.itemsOrEmpty();
    out.reserve(qsizetype(items.size()));
    for (const JsonValue item : items) out.push_back(R::fromJson(item));
    return out;
}

// The identity under which a pool shares a text or a record (records share their block of fields).
inline const void* sharedIdentity(const QString& text) {
    return SharedTexts::identity(text);
}
template <class R>
requires requires(const R& r) { &*r; }
const void* sharedIdentity(const R& record) {
    return &*record;
}

// A list read item by item with `read` (which gives none for an item to leave out). While a
// SharedTextScope is open, short lists of shared items are shared too: rows that name the same members or
// labels hold the very same list. `List` is QList<T> or SharedList<T>.
template <class T, class List = QList<T>, class Read>
List readSharedList(const JsonValue& value, const char* typeName, Read&& read) {
    const JsonArrayRange items = value.itemsOrEmpty();
    SharedTexts* pool = SharedTexts::current();
    if (!pool || items.size() > SharedTexts::kMaxParts) {
        QList<T> out;
        out.reserve(qsizetype(items.size()));
        for (const JsonValue item : items) {
            if (std::optional<T> made = read(item)) out.push_back(std::move(*made));
        }
        return out;
    }
    std::array<std::optional<T>, SharedTexts::kMaxParts> made;
    std::array<const void*, SharedTexts::kMaxParts> parts{};
    std::size_t count = 0;
    for (const JsonValue item : items) {
        made[count] = read(item);
        if (made[count]) parts[count] = sharedIdentity(*made[count]), ++count;
    }
    return pool->record<List>(typeName, parts.data(), count, [&] {
        QList<T> out;
        out.reserve(qsizetype(count));
        for (std::size_t i = 0; i < count; ++i) out.push_back(std::move(*made[i]));
        return List(std::move(out));
    });
}

// A map of JSON values with text keys, or null; absent and null give the empty map. Keys and text values
// are shared while a SharedTextScope is open.
JsonMap readJsonMap(const JsonValue& value);
// Any JSON value as the QVariant kinds of json_map.h.
QVariant readJsonValue(const JsonValue& value);

// The text form of a value that should be a text but need not be: texts as they are, numbers and
// booleans as written in JSON, lists and maps as compact JSON.
QString textFormOf(const JsonValue& value);

// The id the service names a record by: a text that is not blank (as it is), or a number (as written in
// JSON). None for anything else: absent, null, an empty or blank text, a boolean, a list or a map.
std::optional<QString> recordIdOf(const JsonValue& value);
// The same, failing the read as a JsonError "expected <what>" when the value is no id: a create or a presign
// never reports success, nor sends bytes, without naming what it made.
QString requireId(const JsonValue& value, std::string_view what = "an id");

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
OrderedJson jsonOf(const SharedList<R>& records) {
    return jsonOf(records.list());
}

template <class R>
requires requires(const R& r) {
    r.toJson().take();
}
OrderedJson jsonOf(const std::optional<R>& record) {
    return record ? record->toJson().take() : OrderedJson(nullptr);
}

}  // namespace tallowen
