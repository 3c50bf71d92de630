/*
 * Checks JSON output byte for byte, so key order, compact spacing and raw UTF-8 are all part of
 * what must hold. The first tests build text through the chained JsonObjectWriter setters. The
 * later ones mostly go through OrderedJson: parsed documents pass through toOrderedJson and
 * toJsonBytes and are compared with the text they came from or with literal text. A change to
 * number formatting, escaping or key order in either path shows up here as a plain byte mismatch.
 */
#include <gtest/gtest.h>

#include <QList>
#include <optional>

#include "core/json/json_reader.h"
#include "core/json/json_writer.h"
#include "tests/support/fixtures.h"

namespace tallowen {
namespace {

TEST(JsonObjectWriter, KeepsInsertionOrderAndWritesEachKind) {
    JsonObjectWriter body;
    // The qint64 cast has to come before the shift, because shifting a 32-bit int by 40 bits is
    // undefined; 2^40 gives the expected 1099511627776. The plain literal must come out as a
    // string although a char pointer also converts to bool. The invalid QDate and QDateTime stand
    // for dates with no value and are written as null.
    body.set("zeta", QStringLiteral("Grüße"))
        .set("alpha", 42)
        .set("big", qint64(1) << 40)
        .set("ratio", 0.25)
        .set("flag", false)
        .set("literal", "text")
        .set("none", nullptr)
        .set("due", QDateTime(QDate(2024, 2, 29), QTime(17, 30, 0, 125), Qt::UTC))
        .set("day", QDate(2024, 3, 1))
        .set("ids", QStringList{QStringLiteral("a"), QStringLiteral("b")})
        .set("bad_day", QDate())
        .set("bad_time", QDateTime());
    EXPECT_EQ(body.toBytes(), QByteArray(R"({"zeta":"Grüße","alpha":42,"big":1099511627776,"ratio":0.25,)"
                                         R"("flag":false,"literal":"text","none":null,)"
                                         R"("due":"2024-02-29T17:30:00.125Z","day":"2024-03-01",)"
                                         R"("ids":["a","b"],"bad_day":null,"bad_time":null})"));
    // Setting a key again replaces the value where it stands.
    body.set("zeta", 1);
    // The value changes from text to a number, and "alpha" still follows it, so the key was not
    // removed and added again at the end.
    EXPECT_TRUE(body.toBytes().startsWith(R"({"zeta":1,"alpha":42,)"));
}

TEST(JsonObjectWriter, OptionalsAreWrittenAsNullOrLeftOut) {
    const std::optional<QString> none;
    const std::optional<QString> some = QStringLiteral("x");
    const std::optional<QDateTime> noTime;
    JsonObjectWriter body;
    // An empty optional becomes null unless NoneAs::Omitted is passed, so "a" and "d" appear as
    // null while "b" is missing altogether. The option has no effect on an optional that holds a
    // value, as "c" shows.
    body.setOptional("a", none)
        .setOptional("b", none, NoneAs::Omitted)
        .setOptional("c", some, NoneAs::Omitted)
        .setOptional("d", noTime)
        .setOptional("e", std::optional<double>(1.5));
    EXPECT_EQ(body.toBytes(), QByteArray(R"({"a":null,"c":"x","d":null,"e":1.5})"));
}

TEST(JsonObjectWriter, NestsObjectsAndArrays) {
    struct Label {
        QString id;
        QString name;
    };
    const QList<Label> labels{{QStringLiteral("l1"), QStringLiteral("Bug")},
                              {QStringLiteral("l2"), QStringLiteral("UI")}};
    JsonObjectWriter inner;
    inner.set("estimated", 1.5).set("logged", 2);
    JsonObjectWriter body;
    // The function given to setArray turns one list element into JSON, and the elements keep the
    // list's order. An empty list still writes its key, with [] rather than null. The inner writer
    // is moved in, so it must not be used after this statement.
    body.set("id", QStringLiteral("t-1"))
        .setArray(
            "all_labels", labels,
            [](const Label& l) { return JsonObjectWriter().set("id", l.id).set("name", l.name).json(); })
        .setArray("empty", QList<int>{}, [](int v) { return jsonOf(v); })
        .setObject("timeTracking", std::move(inner));
    EXPECT_EQ(body.toBytes(), QByteArray(R"({"id":"t-1","all_labels":[{"id":"l1","name":"Bug"},)"
                                         R"({"id":"l2","name":"UI"}],"empty":[],)"
                                         R"("timeTracking":{"estimated":1.5,"logged":2}})"));
}

TEST(JsonWriter, SerialisingNeverThrows) {
    OrderedJson json = OrderedJson::object();
    // The literal is split because a hex escape takes in as many hex digits as follow, and "b" is
    // one: unsplit, it would read as the out-of-range \xffb.
    json["bad"] = std::string(
        "a\xff"
        "b");  // not UTF-8
    json["nan"] = std::numeric_limits<double>::quiet_NaN();
    json["inf"] = std::numeric_limits<double>::infinity();
    // The bad byte is replaced by U+FFFD, which is EF BF BD in UTF-8, and its neighbours stay.
    // JSON has no NaN or infinity, so both become null.
    EXPECT_EQ(toJsonBytes(json), QByteArray("{\"bad\":\"a\xEF\xBF\xBD"
                                            "b\",\"nan\":null,\"inf\":null}"));
}

TEST(JsonWriter, ReplyObjectKeepsTheServicesKeyOrderThroughReadAndWrite) {
    const QByteArray text = test::fixture(QStringLiteral("json/task_list_reply.json"));
    const JsonDocument doc = JsonDocument::parse(text);
    // Takes the first task of the first group. Both begin() calls are dereferenced unchecked, so
    // the fixture must keep at least one group with one task in it.
    const JsonValue task = *(*doc.root()["body"]["groups"].items().begin())["tasks"].items().begin();
    const OrderedJson json = toOrderedJson(task);
    const QByteArray written = toJsonBytes(json);
    // Compact, every key where the service put it, nested maps included.
    EXPECT_EQ(written, task.rawJson());
    // The keys are deliberately out of alphabetical order: a sorting map would write alpha, mid,
    // zeta, and x before y.
    EXPECT_TRUE(
        written.contains(R"("custom_column_values":{"zeta":1,"alpha":[true,null],"mid":{"y":"b","x":"a"}})"));
    // And what was written reads back to the same structure.
    const JsonDocument again = JsonDocument::parse(written);
    EXPECT_EQ(toOrderedJson(again.root()), json);
    EXPECT_EQ(again.root()["timeTracking"]["estimated"].toDouble(), 1.5);
}

TEST(JsonWriter, ConvertsEveryKindOfValue) {
    // The two integers are the lowest signed and the highest unsigned 64-bit values. A double has
    // 53 bits of precision and could not hold 18446744073709551615 exactly, so a detour through
    // floating point would fail here.
    const JsonDocument doc = JsonDocument::parse(std::string_view(
        R"({"n":null,"t":true,"i":-9223372036854775808,"u":18446744073709551615,"d":-0.5,"s":"\u00e9",)"
        R"("a":[[],{}],"o":{"k":{"k":1}}})"));
    const OrderedJson json = toOrderedJson(doc.root());
    EXPECT_TRUE(json["n"].is_null());
    EXPECT_EQ(json["t"], true);
    EXPECT_EQ(json["i"].get<std::int64_t>(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(json["u"].get<std::uint64_t>(), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(json["d"], -0.5);
    EXPECT_EQ(json["s"], "\xC3\xA9");
    EXPECT_EQ(toJsonBytes(json), QByteArray(R"({"n":null,"t":true,"i":-9223372036854775808,)"
                                            R"("u":18446744073709551615,"d":-0.5,"s":"é","a":[[],{}],)"
                                            R"("o":{"k":{"k":1}}})"));
    // A key that is absent differs from one holding null: "n" converts to null above, while
    // "missing" throws.
    EXPECT_THROW(toOrderedJson(doc.root()["missing"]), JsonError);
}

TEST(JsonWriter, TextsOutsideTheBasicPlaneRoundTrip) {
    // An emoji, a CJK extension-B character and a combining sequence.
    const QString text = QString::fromUcs4(U"\U0001F600 \U00020BB7 e\u0301 ë");
    // QString holds UTF-16, where the emoji is a surrogate pair. The writer must join the pair
    // into one four-byte sequence, not encode the halves separately.
    const QByteArray written = JsonObjectWriter().set("name", text).toBytes();
    EXPECT_TRUE(written.contains("\xF0\x9F\x98\x80"));  // raw UTF-8, not \u escapes
    const JsonDocument doc = JsonDocument::parse(written);
    EXPECT_EQ(doc.root()["name"].toString(), text);
    EXPECT_EQ(toJsonBytes(toOrderedJson(doc.root())), written);
}

}  // namespace
}  // namespace tallowen
