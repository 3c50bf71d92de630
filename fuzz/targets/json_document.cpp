// JSON documents: the parser and every getter of JsonValue, the converters to nlohmann and to JsonMap values.
// Promises: a text either parses or throws JsonError; a getter either answers or throws JsonError; what a
// document writes out (rawJson, toJsonBytes) parses again to the same text.
#include <QByteArray>
#include <string>
#include <string_view>

#include "core/json/json_map.h"
#include "core/json/json_reader.h"
#include "core/json/json_writer.h"
#include "core/json/record_json.h"
#include "fuzz/fuzz_target.h"

namespace tallowen::fuzz {
namespace {

constexpr const char* kTarget = "json_document";

template <class Get>
void tryGet(Get&& get) {
    try {
        (void)get();
    } catch (const JsonError&) {
    }
}

void walk(const JsonValue& value, int depth) {
    (void)value.typeName();
    (void)value.path();
    tryGet([&] { return value.toBool(); });
    tryGet([&] { return value.toInt64(); });
    tryGet([&] { return value.toInt(); });
    tryGet([&] { return value.toUInt64(); });
    tryGet([&] { return value.toDouble(); });
    tryGet([&] { return value.toString(); });
    tryGet([&] { return value.toDateTime(); });
    tryGet([&] { return value.toDate(); });
    tryGet([&] { return value.toOptionalDateTime(IsoSyntax::zonedInstant()); });
    tryGet([&] { return value.toStringOr(QString()); });
    tryGet([&] { return value.toInt64Or(0); });
    if (value.isNumber()) {
        // Every number is a double; an integral one may also be a 64-bit integer.
        FUZZ_CHECK(value.toDoubleOr(0) == value.toDouble());
    }
    if (depth > 200) return;
    if (value.isArray()) {
        FUZZ_CHECK(value.size() == value.items().size());
        for (const JsonValue item : value.items()) walk(item, depth + 1);
    } else if (value.isObject()) {
        std::size_t count = 0;
        for (const auto& [key, item] : value.fields()) {
            ++count;
            FUZZ_CHECK(item.key() == key);
            // A lookup by key finds a value under that key (with a key written twice, either one).
            FUZZ_CHECK(value.contains(key));
            FUZZ_CHECK(!value.field(key).isAbsent());
            walk(item, depth + 1);
        }
        FUZZ_CHECK(count == value.size());
        FUZZ_CHECK(value.field("\x01 no such key").isAbsent());
    }
}

}  // namespace

int json_document(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Both ways in: a buffer read in place (with room to spare after it) and one that is copied first.
    QByteArray padded;
    padded.reserve(qsizetype(size) + JsonDocument::kReadAhead);
    padded.append(text.data(), qsizetype(size));
    for (const bool inPlace : {true, false}) {
        std::optional<JsonDocument> document;
        try {
            document.emplace(inPlace ? JsonDocument::parse(padded) : JsonDocument::parse(text));
        } catch (const JsonError&) {
            continue;
        }
        const JsonValue root = document->root();
        walk(root, 0);

        // Written out, the document reads back to the very same text.
        const QByteArray raw = root.rawJson();
        try {
            const JsonDocument again = JsonDocument::parse(raw);
            FUZZ_CHECK(again.root().rawJson() == raw, raw.left(200).constData());
        } catch (const JsonError& e) {
            broken(kTarget, "rawJson() does not parse again", e.what());
        }
        const OrderedJson ordered = toOrderedJson(root);
        const QByteArray bytes = toJsonBytes(ordered);
        try {
            const JsonDocument again = JsonDocument::parse(bytes);
            FUZZ_CHECK(toJsonBytes(toOrderedJson(again.root())) == bytes, bytes.left(200).constData());
        } catch (const JsonError& e) {
            broken(kTarget, "toJsonBytes() does not parse again", e.what());
        }

        // The shapeless values records keep: equal to themselves, with a text form.
        const QVariant variant = record_json::readJsonValue(root);
        FUZZ_CHECK(jsonValuesEqual(variant, variant));
        (void)jsonValueHash(variant);
        (void)jsonValueText(variant);
        if (root.isObject()) {
            const JsonMap map = record_json::readJsonMap(root);
            FUZZ_CHECK(map == map);
            (void)map.toString();
        }
    }
    return 0;
}

}  // namespace tallowen::fuzz
