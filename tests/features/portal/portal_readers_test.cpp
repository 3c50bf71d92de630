// The lenient readers of portal records: each reader over a table of JSON values, dates in Berlin's zone
// (local midnights and the basic form), and the values that are no number at all ("NaN", "1e400").
#include "features/portal/data/portal_readers.h"

#include <gtest/gtest.h>

#include "core/json/iso_date.h"
#include "core/json/json_reader.h"
#include "core/network/api_envelope.h"
#include "tests/support/scoped_time_zone.h"

namespace tallowen {
namespace {

// A value read from `json` ("absent" gives a missing key); the document lives as long as the holder.
struct Value {
    // The text goes in as the member "v", so a bare scalar such as 12 or null parses too. The word
    // absent is no JSON, so 0 stands in to keep the document valid. Members are initialised in
    // declaration order, doc before absent, so doc's initialiser compares the text itself and must
    // not read absent.
    explicit Value(const char* json)
        : doc(JsonDocument::parse(QByteArray("{\"v\": ") + (qstrcmp(json, "absent") == 0 ? "0" : json) + "}")),
          absent(qstrcmp(json, "absent") == 0) {}
    // Used inline as Value(json).get(), the temporary holder lives to the end of the full
    // expression, so the reader finishes before the document goes.
    JsonValue get() const { return absent ? doc.root()["missing"] : doc.root()["v"]; }
    JsonDocument doc;
    bool absent;
};

// The four readers part on null, empty text and entities: null gives "", no value or the id
// "null"; an empty string is no value for the two optional readers but stays an empty id. Entities
// are decoded once, so "&amp;lt;" becomes "&lt;" and not "<", while the raw reader and the id keep
// them as sent.
TEST(PortalReaders, TextsAndIds) {
    const struct {
        const char* json;
        QString text;                       // portalText (_s)
        std::optional<QString> optional;    // portalOptionalText (_n, decoded)
        std::optional<QString> raw;         // portalOptionalRawText (_n of the workspace file)
        QString id;                         // portalId
    } table[] = {
        {"null", "", std::nullopt, std::nullopt, "null"},
        {"absent", "", std::nullopt, std::nullopt, "null"},
        {"12", "12", "12", "12", "12"},
        {"42", "42", "42", "42", "42"},
        {"\"\"", "", std::nullopt, std::nullopt, ""},
        {"\"Tom &amp; Jerry\"", "Tom & Jerry", "Tom & Jerry", "Tom &amp; Jerry", "Tom &amp; Jerry"},
        {"\"&amp;lt;\"", "&lt;", "&lt;", "&amp;lt;", "&amp;lt;"},
        {"true", "true", "true", "true", "true"},
        {"[1,\"a\"]", "[1,\"a\"]", "[1,\"a\"]", "[1,\"a\"]", "[1,\"a\"]"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.json);
        const Value value(row.json);
        EXPECT_EQ(portalText(value.get()), row.text);
        EXPECT_EQ(portalOptionalText(value.get()), row.optional);
        EXPECT_EQ(portalOptionalRawText(value.get()), row.raw);
        EXPECT_EQ(portalId(value.get()), row.id);
    }
}

TEST(PortalReaders, FlagsMapsListsAndCounts) {
    // The first pair fixes the element type, which the braced ones then convert to. Just the JSON
    // literal true sets a flag; 1 and the text "true" do not.
    for (const auto& [json, flag] : {std::pair{"true", true}, {"false", false}, {"\"true\"", false}, {"1", false},
                                     {"null", false}, {"absent", false}}) {
        EXPECT_EQ(portalFlag(Value(json).get()), flag) << json;
    }
    const Value map("{\"a\": 1}");
    EXPECT_EQ(portalInt(portalField(portalMap(map.get()), "a")), 1);
    // What is no map reads as a map without fields, so a lookup in it gives an absent value.
    for (const char* json : {"[1]", "\"x\"", "null", "absent"}) {
        const Value other(json);
        EXPECT_TRUE(portalField(portalMap(other.get()), "a").isAbsent()) << json;
    }
    // No element is dropped or rounded: null becomes the id "null" and 2.5 keeps its fraction.
    EXPECT_EQ(portalIds(Value("[1, \"a\", null, 2.5]").get()), (QList<QString>{"1", "a", "null", "2.5"}));
    // Ids are not looked for under "data", unlike asJsonList below.
    EXPECT_TRUE(portalIds(Value("{\"data\": [1]}").get()).isEmpty());
    // Each count follows the integer rule: the text "3" gives 3, and 5.4 rounds to 5.
    EXPECT_EQ(portalSharedCount(Value("{\"shared\": \"3\", \"total\": 5.4}").get()), (PortalSharedCount{3, 5}));
    EXPECT_EQ(portalSharedCount(Value("[3, 5]").get()), PortalSharedCount{});
    // The shared list rule: maps of a list or of the list under "data".
    EXPECT_EQ(asJsonList(Value("{\"data\": [1, {\"a\": 1}]}").get()).size(), 1u);
    EXPECT_TRUE(asJsonList(Value("\"text\"").get()).empty());
}

// Numbers round with halves away from zero, 2.5 to 3 and -2.5 to -3. Text must be a whole decimal
// or 0x number, with the sign first and spaces just around it, so "7.0" gives 0 and not 7. Values
// outside int give 0 instead of wrapping or clamping. The lowest int is written as a subtraction
// because 2147483648 does not fit an int literal.
TEST(PortalReaders, IntegersByTheirOwnRule) {
    const struct {
        const char* json;
        int expected;
    } table[] = {
        {"2.5", 3},         {"-2.5", -3},      {"7", 7},          {"\"7\"", 7},          {"\" 7 \"", 7},
        {"\"+7\"", 7},      {"\"-12\"", -12},  {"\"7.0\"", 0},    {"\"3,5\"", 0},        {"\"1e3\"", 0},
        {"\"0x1F\"", 31},   {"\"0X1f\"", 31},  {"\"-0x1F\"", -31}, {"\"0x\"", 0},         {"\"0x-1\"", 0},
        {"\"0x 1\"", 0},    {"\"- 7\"", 0},    {"null", 0},       {"absent", 0},         {"true", 0},
        {"\"\"", 0},        {"[7]", 0},        {"20240501", 20240501}, {"\"2147483647\"", 2147483647},
        {"\"2147483648\"", 0}, {"\"-2147483648\"", -2147483647 - 1}, {"1e12", 0},
    };
    for (const auto& row : table) EXPECT_EQ(portalInt(Value(row.json).get()), row.expected) << row.json;
}

// Text here may have a fraction or an exponent: "1e3" is 1000, where portalInt gives 0. "1e400" is
// beyond the range of double and counts as no value, like "NaN".
TEST(PortalReaders, AmountsRefuseWhatIsNoFiniteNumber) {
    const struct {
        const char* json;
        std::optional<double> expected;  // portalOptionalAmount; portalAmount gives 0.0 for none
    } table[] = {
        {"3", 3.0},          {"12.5", 12.5},        {"\"12.50\"", 12.5}, {"\" 2.5 \"", 2.5},  {"\"1e3\"", 1000.0},
        {"\"-4\"", -4.0},    {"null", std::nullopt}, {"absent", std::nullopt}, {"\"abc\"", std::nullopt},
        {"\"NaN\"", std::nullopt}, {"\"Infinity\"", std::nullopt}, {"\"-Infinity\"", std::nullopt},
        {"\"1e400\"", std::nullopt}, {"true", std::nullopt}, {"\"12,5\"", std::nullopt},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.json);
        EXPECT_EQ(portalOptionalAmount(Value(row.json).get()), row.expected);
        // A missing amount and a stored zero look the same through portalAmount;
        // portalOptionalAmount tells them apart.
        EXPECT_EQ(portalAmount(Value(row.json).get()), row.expected.value_or(0.0));
    }
}

TEST(PortalReaders, DatesInBerlinIncludingTheBasicForm) {
    // Set before the table is built and held to the end of the test, as local times depend on the
    // zone in force.
    test::ScopedTimeZone berlin("Europe/Berlin");
    const auto local = [](int y, int mo, int d, int h = 0, int mi = 0) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::LocalTime);
    };
    const auto utc = [](int y, int mo, int d, int h, int mi) { return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC); };
    // Text with an offset comes back in UTC, 10:30+02:00 as 08:30, and text without one stays
    // local time. The number 20240501 is a day, but 2024 is too short to be one.
    const struct {
        const char* json;
        std::optional<QDateTime> expected;
    } table[] = {
        {"\"2024-05-01\"", local(2024, 5, 1)},
        {"\"20240501\"", local(2024, 5, 1)},
        {"20240501", local(2024, 5, 1)},  // a number spells the day in the basic form
        {"\"2024-05-01T10:30:00Z\"", utc(2024, 5, 1, 10, 30)},
        {"\"20240501T103000Z\"", utc(2024, 5, 1, 10, 30)},
        {"\"2024-05-01 10:30:00\"", local(2024, 5, 1, 10, 30)},
        {"\"20240501 1030+0200\"", utc(2024, 5, 1, 8, 30)},
        {"\"2024-05-01T10:30:00+02:00\"", utc(2024, 5, 1, 8, 30)},
        {"\"01/05/2024\"", std::nullopt},
        {"\"20240501T10:30\"", std::nullopt},  // the two forms are not mixed
        {"\"soon\"", std::nullopt},
        {"2024", std::nullopt},
        {"null", std::nullopt},
        {"absent", std::nullopt},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.json);
        const std::optional<QDateTime> read = portalDate(Value(row.json).get());
        EXPECT_EQ(read, row.expected);
        // Equality of QDateTime compares instants, so 12:30 in Berlin would pass for 10:30 UTC on
        // that day; the spec is checked apart. The guard keeps an empty optional from being
        // dereferenced after a mismatch above.
        if (read && row.expected) EXPECT_EQ(read->timeSpec(), row.expected->timeSpec());
    }
    // Local midnight in Berlin in summer is 22:00 UTC the day before.
    EXPECT_EQ(portalDate(Value("\"2024-05-01\"").get())->toUTC(), utc(2024, 4, 30, 22, 0));
    // The day writer: four-digit year, no zone conversion.
    EXPECT_EQ(formatIsoDate(QDate(987, 3, 5)), "0987-03-05");
}

}  // namespace
}  // namespace tallowen
