#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/json/json_fields.h"
#include "core/json/json_memory.h"
#include "core/json/json_reader.h"
#include "core/json/record_json.h"
#include "tests/support/fixtures.h"
#include "tests/support/realtime_standin.h"

namespace tallowen {
namespace {

JsonDocument parse(std::string_view text) {
    return JsonDocument::parse(text);
}

// Element i of an array, walked the way readers walk lists.
JsonValue at(const JsonValue& array, std::size_t i) {
    std::size_t n = 0;
    for (const JsonValue item : array.items()) {
        if (n++ == i) return item;
    }
    ADD_FAILURE() << "no element " << i;
    return {};
}

// The message of the JsonError that f throws, or "<no error>".
template <class F>
std::string errorOf(F&& f) {
    try {
        f();
    } catch (const JsonError& e) {
        return e.what();
    }
    return "<no error>";
}

TEST(JsonDocument, MalformedTextThrows) {
    for (const char* text : {"", "   ", "{", "{\"a\":}", "[1,]", "{\"a\" 1}", "nul", "\"unterminated", "{} x",
                             "[\"bad escape \\q\"]", "[01]", "[1e400]"}) {
        SCOPED_TRACE(text);
        try {
            JsonDocument::parse(std::string_view(text));
            ADD_FAILURE() << "parsed";
        } catch (const JsonError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with("malformed JSON: ")) << e.what();
            EXPECT_TRUE(e.path().empty());
        }
    }
    EXPECT_EQ(errorOf([] { JsonDocument::parse(QByteArray()); }), "malformed JSON: the text is empty");
    // Raw bytes that are not UTF-8 are refused.
    EXPECT_THROW(JsonDocument::parse(QByteArray("[\"\xff\"]")), JsonError);
}

TEST(JsonDocument, ReadsFromQByteArrayWithAndWithoutSpareCapacity) {
    QByteArray exact("{\"name\":\"Ada\"}");
    QByteArray roomy;
    roomy.reserve(1024);
    roomy.append(exact);
    for (const QByteArray& bytes : {exact, roomy}) {
        const JsonDocument doc = JsonDocument::parse(bytes);
        EXPECT_EQ(doc.root()["name"].toString(), QStringLiteral("Ada"));
    }
    // The document keeps nothing of the input: it outlives the bytes it was read from.
    auto doc = std::make_unique<JsonDocument>(JsonDocument::parse(QByteArray(roomy)));
    roomy.fill('x');
    EXPECT_EQ(doc->root()["name"].toString(), QStringLiteral("Ada"));
}

TEST(JsonDocument, ValuesStayValidWhenTheDocumentMoves) {
    JsonDocument doc = parse(R"({"list":[{"a":"x"}]})");
    const JsonValue item = *doc.root()["list"].items().begin();
    JsonDocument moved = std::move(doc);
    EXPECT_EQ(item["a"].toString(), QStringLiteral("x"));
    EXPECT_EQ(errorOf([&] { item["b"].toString(); }), "list[0].b: missing, expected a string");
}

TEST(JsonDocument, DocumentsOutlivingTheirThreadsStoreAreFreed) {
    // A document destroyed during thread exit, after the thread's store of finished documents is gone (the
    // same happens to a static document at program exit).
    std::thread([] {
        struct Holder {
            std::optional<JsonDocument> doc;
        };
        thread_local Holder holder;  // made before the store, so destroyed after it
        holder.doc.emplace(JsonDocument::parse(std::string_view(R"({"a":[1,2,3]})")));
        { JsonDocument spare = JsonDocument::parse(std::string_view("[true]")); }  // fills the store
        EXPECT_EQ(holder.doc->root()["a"].size(), 3u);
    }).join();
    JsonDocument moved = JsonDocument::parse(std::string_view("{}"));
    JsonDocument target = std::move(moved);
    EXPECT_TRUE(moved.root().isAbsent());  // NOLINT(bugprone-use-after-move): defined as absent
    EXPECT_TRUE(target.root().isObject());
}

TEST(JsonDocument, ALargeTextLeavesNoLargeBuffersOnTheThread) {
    // On a thread of its own, so that what earlier tests left does not count.
    std::thread([] {
        std::string big = "[";
        while (big.size() < (12u << 20)) big += R"({"name":"a task with a name","done":false},)";
        big += "0]";
        const std::string small = R"({"a":[1,2,3]})";
        {
            JsonDocument doc = JsonDocument::parse(std::string_view(big));
            EXPECT_GT(doc.root().size(), 100000u);
            EXPECT_LE(jsonThreadKeptCapacity(), 4u << 20);  // the parser gave its buffers back
        }
        EXPECT_LE(jsonThreadKeptCapacity(), 4u << 20);  // and the document's storage went too
        // Small texts still reuse what the thread keeps, and a large one after them reads as well.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(JsonDocument::parse(std::string_view(small)).root()["a"].size(), 3u);
        EXPECT_GT(jsonThreadKeptCapacity(), 0u);
        EXPECT_FALSE((*JsonDocument::parse(std::string_view(big)).root().items().begin())["done"].toBool());
        EXPECT_LE(jsonThreadKeptCapacity(), 4u << 20);
        // A large text read in place (with room to spare after it), and a large malformed one.
        QByteArray padded(big.data(), qsizetype(big.size()));
        padded.reserve(padded.size() + JsonDocument::kReadAhead);
        EXPECT_EQ(JsonDocument::parse(padded).root().size(), JsonDocument::parse(std::string_view(big)).root().size());
        EXPECT_EQ(errorOf([&] { (void)JsonDocument::parse(std::string_view(big).substr(0, big.size() - 2)); }).rfind(
                      "malformed JSON: ", 0),
                  0u);
        EXPECT_LE(jsonThreadKeptCapacity(), 4u << 20);
    }).join();
}

// The storage of a large parse is kept for the next large text for a short while, whichever thread reads or
// lets go of it, and is given back once it has gone unused for the grace.
TEST(JsonDocument, ALargeTextsStorageServesTheNextOneAndIsGivenBackWhenUnused) {
    setJsonLargeKeepGrace(std::chrono::milliseconds(50));
    ASSERT_TRUE(test::waitUntil([] { return jsonLargeKeptCapacity() == 0; }));
    std::string big = "[";
    while (big.size() < (6u << 20)) big += R"({"name":"a task with a name","done":false},)";
    big += "0]";
    const std::size_t size = big.size();
    std::optional<JsonDocument> first;
    std::thread([&] { first.emplace(JsonDocument::parse(std::string_view(big))); }).join();
    // The parser went back when its parse ended; the document's storage stays with the document.
    EXPECT_GE(jsonLargeKeptCapacity(), size);
    EXPECT_LT(jsonLargeKeptCapacity(), 2 * size);
    first.reset();
    EXPECT_GE(jsonLargeKeptCapacity(), 2 * size);

    // The next large text takes both; a second one read meanwhile gets storage of its own; each reads whole.
    std::thread([&] {
        const JsonDocument again = JsonDocument::parse(std::string_view(big));
        EXPECT_LT(jsonLargeKeptCapacity(), 2 * size);
        const JsonDocument meanwhile = JsonDocument::parse(std::string_view(big));
        EXPECT_EQ(again.root().size(), meanwhile.root().size());
        EXPECT_FALSE((*meanwhile.root().items().begin())["done"].toBool());
        EXPECT_EQ((*again.root().items().begin())["name"].toString(), QStringLiteral("a task with a name"));
    }).join();
    // One set is kept, not both.
    EXPECT_GE(jsonLargeKeptCapacity(), 2 * size);
    EXPECT_LT(jsonLargeKeptCapacity(), 3 * size);

    EXPECT_TRUE(test::waitUntil([] { return jsonLargeKeptCapacity() == 0; }));
    setJsonLargeKeepGrace(std::chrono::milliseconds(3000));
}

TEST(JsonValue, TypeQueries) {
    const JsonDocument doc =
        parse(R"({"n":null,"t":true,"i":-3,"u":18446744073709551615,"d":2.5,"s":"x","a":[],"o":{}})");
    const JsonValue root = doc.root();
    struct Case {
        const char* key;
        JsonValue::Type type;
        const char* name;
    };
    const Case cases[] = {
        {"n", JsonValue::Type::Null, "null"},
        {"t", JsonValue::Type::Bool, "boolean"},
        {"i", JsonValue::Type::Int64, "number"},
        {"u", JsonValue::Type::UInt64, "number"},
        {"d", JsonValue::Type::Double, "number"},
        {"s", JsonValue::Type::String, "string"},
        {"a", JsonValue::Type::Array, "array"},
        {"o", JsonValue::Type::Object, "object"},
        {"missing", JsonValue::Type::Absent, "nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const JsonValue v = root[c.key];
        EXPECT_EQ(v.type(), c.type);
        EXPECT_STREQ(v.typeName(), c.name);
        EXPECT_EQ(v.isNumber(), c.type == JsonValue::Type::Int64 || c.type == JsonValue::Type::UInt64 ||
                                    c.type == JsonValue::Type::Double);
    }
    EXPECT_TRUE(JsonValue().isAbsent());
}

TEST(JsonValue, AbsentAndNullAreDistinct) {
    const JsonDocument doc = parse(R"({"present":null})");
    const JsonValue root = doc.root();
    EXPECT_TRUE(root["present"].isNull());
    EXPECT_FALSE(root["present"].isAbsent());
    EXPECT_TRUE(root.contains("present"));
    EXPECT_TRUE(root["gone"].isAbsent());
    EXPECT_FALSE(root["gone"].isNull());
    EXPECT_FALSE(root.contains("gone"));
    for (const char* key : {"present", "gone"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(root[key].isNullOrAbsent());
        EXPECT_EQ(root[key].toOptionalString(), std::nullopt);
        EXPECT_EQ(root[key].toStringOr(QStringLiteral("fallback")), QStringLiteral("fallback"));
        EXPECT_EQ(root[key].toBoolOr(true), true);
        EXPECT_EQ(root[key].toInt64Or(7), 7);
        EXPECT_EQ(root[key].toOptionalDateTime(), std::nullopt);
        EXPECT_TRUE(root[key].itemsOrEmpty().empty());
        EXPECT_TRUE(root[key].fieldsOrEmpty().empty());
    }
    EXPECT_EQ(errorOf([&] { root["present"].toString(); }), "present: expected a string, got null");
    EXPECT_EQ(errorOf([&] { root["gone"].toString(); }), "gone: missing, expected a string");
}

TEST(JsonValue, StrictGettersNameThePathAndTheTypes) {
    const JsonDocument doc = parse(R"({"tasks":[{},{},{},{"due_date":5,"flags":{"x":"y"},
        "odd key":1,"list":[[0,[true]]]}]})");
    const JsonValue task = at(doc.root()["tasks"], 0);
    const JsonValue fourth = at(doc.root()["tasks"], 3);
    struct Case {
        std::function<void()> read;
        const char* message;
    };
    const Case cases[] = {
        {[&] { fourth["due_date"].toString(); }, "tasks[3].due_date: expected a string, got number"},
        {[&] { fourth["due_date"].toDateTime(); },
         "tasks[3].due_date: expected an ISO-8601 date-time string, got number"},
        {[&] { fourth["flags"]["x"].toBool(); }, "tasks[3].flags.x: expected a boolean, got string"},
        {[&] { fourth["flags"].toInt64(); }, "tasks[3].flags: expected an integer, got object"},
        {[&] { fourth["flags"].items(); }, "tasks[3].flags: expected an array, got object"},
        {[&] { fourth["due_date"]["x"]; }, "tasks[3].due_date: expected an object, got number"},
        {[&] { fourth["odd key"].toString(); }, "tasks[3][\"odd key\"]: expected a string, got number"},
        {[&] { at(at(fourth["list"], 0), 0).items(); }, "tasks[3].list[0][0]: expected an array, got number"},
        {[&] { task["name"].toString(); }, "tasks[0].name: missing, expected a string"},
        {[&] { doc.root().toString(); }, "expected a string, got object"},
        {[&] { fourth["due_date"].size(); }, "tasks[3].due_date: expected an array or an object, got number"},
    };
    for (const Case& c : cases) EXPECT_EQ(errorOf(c.read), c.message);

    // Elements of nested lists keep every index.
    EXPECT_EQ(at(at(fourth["list"], 0), 0).path(), "tasks[3].list[0][0]");
    EXPECT_EQ(errorOf([&] { at(at(at(fourth["list"], 0), 1), 0).toString(); }),
              "tasks[3].list[0][1][0]: expected a string, got boolean");

    // A reader's own check reports the same way.
    try {
        fourth["flags"].fail("expected a map or null");
        ADD_FAILURE();
    } catch (const JsonError& e) {
        EXPECT_EQ(e.path(), "tasks[3].flags");
        EXPECT_EQ(e.reason(), "expected a map or null");
    }
}

TEST(JsonValue, NumberConversions) {
    const JsonDocument doc = parse(R"([3, -3, 3.0, 3.5, 9223372036854775807, 9223372036854775808,
        18446744073709551615, -9223372036854775808, 1e300, 2147483648, -2.0, "3"])");
    std::vector<JsonValue> v;
    for (const JsonValue item : doc.root().items()) v.push_back(item);
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[0].toInt64(), 3);
    EXPECT_EQ(v[1].toInt64(), -3);
    EXPECT_EQ(v[2].toInt64(), 3);
    EXPECT_FALSE(v[2].isInteger());
    EXPECT_EQ(errorOf([&] { v[3].toInt64(); }), "[3]: expected an integer, got 3.5");
    EXPECT_EQ(v[4].toInt64(), std::numeric_limits<qint64>::max());
    EXPECT_EQ(errorOf([&] { v[5].toInt64(); }),
              "[5]: expected an integer, got 9223372036854775808 (out of range)");
    EXPECT_EQ(v[5].toUInt64(), 9223372036854775808ULL);
    EXPECT_EQ(v[6].toUInt64(), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(v[7].toInt64(), std::numeric_limits<qint64>::min());
    EXPECT_THROW(v[8].toInt64(), JsonError);
    EXPECT_DOUBLE_EQ(v[8].toDouble(), 1e300);
    EXPECT_EQ(v[9].toInt64(), 2147483648LL);
    EXPECT_EQ(errorOf([&] { v[9].toInt(); }), "[9]: expected an integer, got 2147483648 (out of range)");
    EXPECT_EQ(v[10].toInt(), -2);
    EXPECT_THROW(v[10].toUInt64(), JsonError);
    EXPECT_THROW(v[1].toUInt64(), JsonError);
    EXPECT_DOUBLE_EQ(v[6].toDouble(), 18446744073709551615.0);
    EXPECT_EQ(errorOf([&] { v[11].toDouble(); }), "[11]: expected a number, got string");
}

TEST(JsonValue, ObjectsKeepDocumentOrderAndAKeyWrittenTwiceReadsAsItsLastValue) {
    const JsonDocument doc = parse(R"({"zeta":1,"alpha":2,"mid":3,"alpha":4})");
    std::vector<std::string> keys;
    std::vector<qint64> values;
    for (const auto& [key, value] : doc.root().fields()) {
        keys.emplace_back(key);
        values.push_back(value.toInt64());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "mid", "alpha"}));
    EXPECT_EQ(values, (std::vector<qint64>{1, 3, 4}));
    EXPECT_EQ(doc.root().size(), 3u);
    EXPECT_EQ(doc.root().fields().size(), 3u);
    EXPECT_EQ(doc.root()["mid"].key(), "mid");
    // Whatever was looked up before (the lookups of a reader start where the last one matched).
    for (const std::vector<std::string>& before :
         {std::vector<std::string>{}, {"zeta"}, {"zeta", "alpha"}, {"mid"}, {"alpha", "alpha"}, {"none"}}) {
        const JsonValue root = doc.root();
        for (const std::string& key : before) (void)root[key];
        EXPECT_EQ(root["alpha"].toInt64(), 4);
        EXPECT_EQ(root["zeta"].toInt64(), 1);
    }
    // An object of many keys, one of them written three times, and one without any written twice.
    std::string many = "{";
    std::string once = "{";
    for (int i = 0; i < 200; ++i) {
        many += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
        once += (i ? "," : "") + ("\"k" + std::to_string(i) + "\":" + std::to_string(i));
        if (i == 50 || i == 120) many += "\"k7\":" + std::to_string(1000 + i) + ",";
    }
    many += "\"last\":0}";
    once += "}";
    const JsonDocument manyDoc = parse(many);
    EXPECT_EQ(manyDoc.root()["k7"].toInt64(), 1120);
    EXPECT_EQ(manyDoc.root()["k199"].toInt64(), 199);
    qint64 seven = -1;
    std::size_t count = 0;
    for (const auto& [key, value] : manyDoc.root().fields()) {
        ++count;
        if (key == "k7") seven = value.toInt64();
    }
    EXPECT_EQ(seven, 1120);
    EXPECT_EQ(count, 201u);
    EXPECT_EQ(parse(once).root().fields().size(), 200u);
    EXPECT_EQ(parse(once).root()["k150"].toInt64(), 150);
}

TEST(JsonValue, LookupsFindTheRightKeyInAnyOrder) {
    const JsonDocument doc = parse(R"({"a":0,"b":1,"c":2,"d":3,"e":4,"f":5,"g":6,"h":7})");
    const std::vector<std::string> orders[] = {
        {"a", "b", "c", "d", "e", "f", "g", "h"},            // document order
        {"h", "g", "f", "e", "d", "c", "b", "a"},            // reversed
        {"c", "x", "d", "a", "a", "h", "b", "y", "h", "e"},  // jumps, repeats, absent keys between
        {"h", "a", "h", "a", "g", "b"},                      // wrapping around the end
    };
    for (const auto& order : orders) {
        const JsonValue root = doc.root();
        for (const std::string& key : order) {
            SCOPED_TRACE(key);
            const JsonValue v = root[key];
            if (key == "x" || key == "y") {
                EXPECT_TRUE(v.isAbsent());
                EXPECT_EQ(v.path(), key);
            } else {
                EXPECT_EQ(v.toInt64(), key[0] - 'a');
                EXPECT_EQ(v.key(), key);
            }
            // A copy taken midway reads the same.
            const JsonValue copy = root;
            EXPECT_EQ(copy["e"].toInt64(), 4);
        }
    }
}

TEST(JsonValue, StringsDecodeUtf8AndEscapes) {
    // Raw UTF-8 (a non-BMP emoji, umlaut, Albanian ë) and the same characters written as escapes.
    const JsonDocument doc =
        parse("[\"Grüße 📝 ë\", \"Gr\\u00fc\\u00dfe \\ud83d\\udcdd \\u00eb\", \"a\\\"b\\n\\u0000c\"]");
    std::vector<QString> texts;
    for (const JsonValue v : doc.root().items()) texts.push_back(v.toString());
    const QString expected =
        QStringLiteral("Grüße ") + QString::fromUcs4(U"\U0001F4DD") + QStringLiteral(" ë");
    EXPECT_EQ(texts[0], expected);
    EXPECT_EQ(texts[1], expected);
    EXPECT_EQ(texts[2], QString::fromUtf8("a\"b\n\0c", 6));
    EXPECT_EQ(texts[0].size(), 10);  // the emoji is one surrogate pair
}

TEST(JsonDocument, ReadsValidTextsTheFastParserRefuses) {
    // Integers past 64 bits (as JavaScript writes 1e20) read as real numbers; an unpaired surrogate escape
    // (a text cut in the middle of an emoji) reads as U+FFFD; everything else is untouched.
    const JsonDocument doc = parse(R"({"big":100000000000000000000,"neg":-99999999999999999999,
        "cut":"ok \ud83d","low":"\udcdd!","pair":"\ud83d\udcdd","esc":"\\ud83d","n":12})");
    const JsonValue root = doc.root();
    EXPECT_EQ(root["big"].type(), JsonValue::Type::Double);
    EXPECT_DOUBLE_EQ(root["big"].toDouble(), 1e20);
    EXPECT_DOUBLE_EQ(root["neg"].toDouble(), -99999999999999999999.0);
    EXPECT_EQ(root["cut"].toString(), QStringLiteral("ok \uFFFD"));
    EXPECT_EQ(root["low"].toString(), QStringLiteral("\uFFFD!"));
    EXPECT_EQ(root["pair"].toString(), QString::fromUcs4(U"\U0001F4DD"));
    EXPECT_EQ(root["esc"].toString(), QStringLiteral("\\ud83d"));
    EXPECT_EQ(root["n"].toInt64(), 12);
    // Strings that only look like numbers or escapes are left alone.
    const JsonDocument text = parse(R"(["100000000000000000000", "\ud800"])");
    EXPECT_EQ(at(text.root(), 0).toString(), QStringLiteral("100000000000000000000"));
    EXPECT_EQ(at(text.root(), 1).toString(), QStringLiteral("\uFFFD"));
}

TEST(JsonValue, RawJsonIsCompactAndKeepsOrder) {
    const JsonDocument doc = parse(R"({ "b" : [ 1 , "x" ], "a" : { "z" : null , "y" : true } })");
    EXPECT_EQ(doc.root().rawJson(), QByteArray(R"({"b":[1,"x"],"a":{"z":null,"y":true}})"));
    EXPECT_EQ(doc.root()["a"].rawJson(), QByteArray(R"({"z":null,"y":true})"));
    EXPECT_THROW(doc.root()["none"].rawJson(), JsonError);
}

TEST(JsonValue, FixtureReplyReportsTheFailingTaskField) {
    const JsonDocument doc = JsonDocument::parse(test::fixture(QStringLiteral("json/task_list_reply.json")));
    const JsonValue groups = doc.root()["body"]["groups"];
    ASSERT_EQ(groups.size(), 2u);
    std::vector<std::string> failures;
    for (const JsonValue group : groups.items()) {
        for (const JsonValue task : group["tasks"].itemsOrEmpty()) {
            EXPECT_FALSE(task["id"].toString().isEmpty());
            for (const char* key : {"dueDate", "completed_at"}) {
                try {
                    task[key].toOptionalDateTime();
                } catch (const JsonError& e) {
                    failures.push_back(e.what());
                }
            }
        }
    }
    EXPECT_EQ(failures,
              (std::vector<std::string>{
                  "body.groups[1].tasks[0].dueDate: expected an ISO-8601 date-time string, got number",
                  "body.groups[1].tasks[0].completed_at: expected an ISO-8601 date-time, got "
                  "\"2024-13-01\"",
              }));
    const JsonValue first = at(at(groups, 0)["tasks"], 0);
    EXPECT_EQ(first["dueDate"].toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(17, 30, 0, 125), Qt::UTC));
    EXPECT_EQ(first["name"].toString(),
              QStringLiteral("Write the release notes ") + QString::fromUcs4(U"\U0001F4DD"));
    EXPECT_EQ(first["color"].isAbsent(), true);
}

TEST(JsonValue, BadDateTextsAreQuotedShortAndClean) {
    const JsonDocument doc = parse(R"({"d":"line\nbreak and a very long tail that goes on and on and on"})");
    EXPECT_EQ(errorOf([&] { doc.root()["d"].toDateTime(); }),
              "d: expected an ISO-8601 date-time, got \"line?break and a very long tail that goe...\"");
    EXPECT_EQ(errorOf([&] { doc.root()["d"].toDate(); }).substr(0, 39),
              "d: expected a date (yyyy-MM-dd), got \"l");
}

// The cursor gives each field's key, type and scalar in document order, and the full value, path and
// all, of the field it stands on (also after the walk went past an earlier lookup of the same object).
TEST(JsonFieldCursor, WalksFieldsInOrderAndGivesTheFullValueWithItsPath) {
    const JsonDocument doc = parse(
        R"({"rows":[{"s":"t\u00e9","b":true,"i":-7,"u":18446744073709551615,"d":2.5,"n":null,"a":[1],"o":{"k":1}}]})");
    const JsonValue row = at(doc.root()["rows"], 0);
    JsonFieldCursor field(row);
    using T = JsonValue::Type;
    std::vector<std::pair<std::string, T>> seen;
    while (field.next()) {
        seen.emplace_back(std::string(field.key()), field.type());
        if (field.key() == "s") EXPECT_EQ(field.string(), "t\xc3\xa9");
        if (field.key() == "b") EXPECT_TRUE(field.boolean());
        if (field.key() == "i") {
            EXPECT_EQ(field.int64(), -7);
            EXPECT_EQ(field.number(), -7.0);
        }
        if (field.key() == "u") EXPECT_EQ(field.number(), 18446744073709551615.0);
        if (field.key() == "d") EXPECT_EQ(field.number(), 2.5);
        if (field.key() == "o") {
            const JsonValue value = field.value();
            EXPECT_EQ(value.path(), "rows[0].o");
            EXPECT_EQ(value["k"].toInt(), 1);
            EXPECT_EQ(errorOf([&] { value["k"].toString(); }), "rows[0].o.k: expected a string, got number");
        }
        if (field.key() == "a") {
            EXPECT_EQ(errorOf([&] { field.value().toDateTime(); }),
                      "rows[0].a: expected an ISO-8601 date-time string, got array");
        }
    }
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, T>>{{"s", T::String}, {"b", T::Bool}, {"i", T::Int64},
                                                              {"u", T::UInt64}, {"d", T::Double}, {"n", T::Null},
                                                              {"a", T::Array}, {"o", T::Object}}));
    EXPECT_FALSE(field.next());

    const JsonDocument emptyDoc = parse("{}");
    JsonFieldCursor empty(emptyDoc.root());
    EXPECT_FALSE(empty.next());
    EXPECT_EQ(errorOf([&] { JsonFieldCursor notAnObject(row["s"]); }), "rows[0].s: expected an object, got string");
}

// Two values of one document compare by their content: texts byte for byte (also where the bytes after
// a short text differ), numbers by kind and bits, keys in their order, and the shape of nested lists and
// maps. Equal values hash alike.
TEST(JsonFieldCursor, ComparesValuesOfOneDocumentByTheirContent) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } table[] = {
        {R"(["m-1","m-2"])", R"(["m-1","m-2"])", true},
        {R"(["m-1","m-2"])", R"(["m-2","m-1"])", false},
        {R"(["ab"])", R"(["a","b"])", false},
        {R"("abcdefg")", R"("abcdefg")", true},
        {R"("abcdefg")", R"("abcdefh")", false},
        {R"("0123456789abcdef-x")", R"("0123456789abcdef-y")", false},
        {R"("t\u00e9")", "\"t\xc3\xa9\"", true},
        {R"("")", R"("")", true},
        {"1", "1.0", false},
        {"1", "1", true},
        {"-0.0", "0.0", false},
        {"18446744073709551615", "18446744073709551615", true},
        {"null", "false", false},
        {"true", "false", false},
        {"{}", "[]", false},
        {R"({"a":1,"b":2})", R"({"a":1,"b":2})", true},
        {R"({"a":1,"b":2})", R"({"b":2,"a":1})", false},
        {R"({"a":"x"})", R"({"b":"x"})", false},
        {R"([[1],2])", R"([1,[2]])", false},
        {R"([[1],[2,{"k":[null]}]])", R"([[1],[2,{"k":[null]}]])", true},
        {R"([[],[1]])", R"([[1],[]])", false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(std::string(row.a) + " / " + row.b);
        // Each value is followed by a text that differs, so the bytes after a short text differ too.
        const JsonDocument doc = parse(std::string(R"({"rows":[{"v":)") + row.a + R"(,"z":"first"},{"v":)" + row.b +
                                       R"(,"z":"second!"}]})");
        JsonFieldCursor a(at(doc.root()["rows"], 0));
        JsonFieldCursor b(at(doc.root()["rows"], 1));
        ASSERT_TRUE(a.next() && b.next());
        EXPECT_EQ(b.sameValueAs(a.valuePlace()), row.same);
        EXPECT_EQ(a.sameValueAs(b.valuePlace()), row.same);
        EXPECT_TRUE(a.sameValueAs(a.valuePlace()));
        if (row.same) EXPECT_EQ(a.valueHash(), b.valueHash());
        // The walk goes on past the value to the field after it, whatever the value held.
        ASSERT_TRUE(a.next() && b.next());
        EXPECT_EQ(a.string(), "first");
        EXPECT_EQ(b.string(), "second!");
        EXPECT_FALSE(a.next());
        EXPECT_FALSE(a.next());
    }
}

TEST(SharedTexts, PackedTextsAreWhatFromUtf8MakesAndOutliveThePool) {
    const struct {
        const char* what;
        QByteArray bytes;
    } table[] = {
        {"plain", "TLW-17"},
        {"empty", ""},
        {"German", "Übergabe prüfen"},
        {"Albanian", "Çështje e hapur"},
        {"outside the basic plane", "ship \xF0\x9F\x9A\x80 it"},
        {"a byte-order mark first", "\xEF\xBB\xBFtext"},
        {"bad bytes", "a\xFF\xFE" "b"},
        {"a cut sequence at the end", "ab\xC3"},
        {"a cut sequence inside", "a\xE2\x82" "b"},
        {"long enough to be made alone", QByteArray(5000, 'x')},
    };
    std::vector<QString> packed;
    {
        const SharedTextScope scope;
        SharedTexts* pool = SharedTexts::current();
        for (const auto& row : table) {
            SCOPED_TRACE(row.what);
            const std::string_view bytes(row.bytes.constData(), std::size_t(row.bytes.size()));
            const QString text = pool->packed(bytes);
            const QString expected = QString::fromUtf8(row.bytes);
            EXPECT_EQ(text, expected);
            EXPECT_EQ(text.isNull(), expected.isNull());
            EXPECT_EQ(text.size(), expected.size());
            if (!text.isEmpty()) EXPECT_EQ(text.utf16()[text.size()], u'\0');  // ends in a terminator
            packed.push_back(text);
        }
        // Enough texts to fill several blocks.
        for (int i = 0; i < 20000; ++i) packed.push_back(pool->packed(std::to_string(i)));
    }
    // The pool is gone; its blocks stay while a text holds them.
    for (std::size_t i = 0; i < std::size(table); ++i) EXPECT_EQ(packed[i], QString::fromUtf8(table[i].bytes));
    for (int i = 0; i < 20000; ++i) ASSERT_EQ(packed[std::size(table) + std::size_t(i)], QString::number(i));

    // Changing one text leaves its neighbours in the block as they were.
    QString first = packed[0];
    first.append(QStringLiteral(" and more"));
    first[0] = u'X';
    EXPECT_EQ(first, "XLW-17 and more");
    EXPECT_EQ(packed[0], "TLW-17");
    EXPECT_EQ(packed[2], QString::fromUtf8("Übergabe prüfen"));
    // The last text left holding a block may be changed in place without harm.
    QString alone = packed.back();
    packed.clear();
    alone.append(QStringLiteral("-more"));
    alone.prepend(u'#');
    EXPECT_EQ(alone, "#19999-more");
}

}  // namespace
}  // namespace tallowen

namespace tallowen {
namespace {

TEST(SharedTexts, RepeatedTextsAndRecordsAreMadeOnceWhileAScopeIsOpen) {
    const JsonDocument doc = JsonDocument::parse(QByteArray(R"(["#a3b4c5", "#a3b4c5", "other", ["x", "y"], ["x", "y"]])"));
    const auto items = doc.root().items();
    std::vector<JsonValue> values(items.begin(), items.end());
    // Without a scope nothing is shared.
    EXPECT_NE(record_json::sharedText(values[0]).constData(), record_json::sharedText(values[1]).constData());
    {
        const SharedTextScope outer;
        const SharedTextScope inner;  // the outer scope's pool goes on
        const QString a = record_json::sharedText(values[0]);
        const QString b = record_json::sharedText(values[1]);
        EXPECT_EQ(a, QStringLiteral("#a3b4c5"));
        EXPECT_EQ(a.constData(), b.constData());
        EXPECT_NE(record_json::sharedText(values[2]).constData(), a.constData());
        const QList<QString> first = record_json::readTexts(values[3]);
        const QList<QString> second = record_json::readTexts(values[4]);
        EXPECT_EQ(first, QList<QString>({"x", "y"}));
        EXPECT_EQ(first.constData(), second.constData());  // the very same list
    }
    EXPECT_EQ(SharedTexts::current(), nullptr);
    // Many distinct texts: the pool grows and still finds each.
    QByteArray many = "[";
    for (int i = 0; i < 3000; ++i) many += (i ? ",\"" : "\"") + QByteArray::number(i) + "\"";
    const JsonDocument big = JsonDocument::parse(many + "]");
    const SharedTextScope scope;
    std::vector<QString> first;
    for (const JsonValue item : big.root().items()) first.push_back(record_json::sharedText(item));
    int i = 0;
    for (const JsonValue item : big.root().items()) {
        const QString again = record_json::sharedText(item);
        ASSERT_EQ(again, QString::number(i));
        EXPECT_EQ(again.constData(), first[std::size_t(i++)].constData());
    }
}

}  // namespace
}  // namespace tallowen

namespace tallowen {
namespace {

// An id is a text that is not blank, or a number; nothing else names a record.
TEST(RecordIds, OnlyANonBlankTextOrANumberIsAnId) {
    const JsonDocument doc = JsonDocument::parse(QByteArray(
        R"({"text": "f-1", "padded": " f-2 ", "number": 42, "blank": "   ", "tab": "\t\n", "empty": "",
            "null": null, "object": {"id": "f-3"}, "list": ["f-4"], "flag": true})"));
    const struct {
        const char* key;
        std::optional<QString> id;
    } cases[] = {{"text", QStringLiteral("f-1")}, {"padded", QStringLiteral(" f-2 ")}, {"number", QStringLiteral("42")},
                 {"blank", std::nullopt},        {"tab", std::nullopt},               {"empty", std::nullopt},
                 {"null", std::nullopt},         {"absent", std::nullopt},            {"object", std::nullopt},
                 {"list", std::nullopt},         {"flag", std::nullopt}};
    for (const auto& c : cases) {
        const JsonValue value = doc.root()[c.key];
        EXPECT_EQ(record_json::recordIdOf(value), c.id) << c.key;
        if (c.id)
            EXPECT_EQ(record_json::requireId(value), *c.id) << c.key;
        else
            EXPECT_THROW(record_json::requireId(value, "a file id"), JsonError) << c.key;
    }
}

}  // namespace
}  // namespace tallowen
