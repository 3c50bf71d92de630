// Lenient converters: numbers as texts, dates as ISO-8601 texts, everything unreadable as 0 or none.
#include "core/network/loose_json.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/json/json_reader.h"

namespace tallowen {
namespace {

JsonDocument parse(const std::string& text) {
    return JsonDocument::parse(std::string_view(text));
}

TEST(LooseInt, ReadsNumbersAndNumericTexts) {
    // Halves round away from zero: 7.5 gives 8, -7.5 gives -8 and 2.5 gives 3, which rules out
    // both truncation and rounding to even. Texts may carry outer spaces, a sign, an exponent or a
    // hex prefix, but a space between digits makes the text unreadable and so 0. Values beyond the
    // range stop at the largest qint64 instead of wrapping.
    const std::pair<const char*, qint64> cases[] = {
        {"7", 7},
        {"7.5", 8},
        {"-7.5", -8},
        {"2.5", 3},
        {"-2.4", -2},
        {"\"12\"", 12},
        {"\" 12 \"", 12},
        {"\"+12\"", 12},
        {"\"-12\"", -12},
        {"\"12.4\"", 12},
        {"\"1e3\"", 1000},
        {"\"0x1F\"", 31},
        {"\"-0x1F\"", -31},
        {"\"abc\"", 0},
        {"\"\"", 0},
        {"null", 0},
        {"true", 0},
        {"[]", 0},
        {"{}", 0},
        {"\"NaN\"", 0},
        {"\"Infinity\"", 0},
        {"\"0x\"", 0},
        {"\"1 2\"", 0},
        {"3.0", 3},
        {"1e300", std::numeric_limits<qint64>::max()},
        {"\"99999999999999999999\"", std::numeric_limits<qint64>::max()},
    };
    for (const auto& [json, expected] : cases) {
        const auto document = parse(json);
        EXPECT_EQ(LooseInt::read(document.root()), expected) << json;
    }
    // A default-constructed value stands for a member that is missing, and reads like an explicit
    // null.
    EXPECT_EQ(LooseInt::read(JsonValue()), 0);  // absent
}

TEST(LooseDouble, ReadsNumbersAndNumericTexts) {
    // Unreadable input gives an empty optional here, where LooseInt gives 0, so a caller can tell
    // a missing figure from a real zero. A decimal comma, as in "1,5", is not accepted.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"3", 3.0},      {"2.25", 2.25},  {"\"2.50\"", 2.5}, {"\" -1e2 \"", -100.0},
        {"\".5\"", 0.5}, {"\"\"", {}},    {"null", {}},      {"true", {}},
        {"\"abc\"", {}}, {"\"1,5\"", {}}, {"[1]", {}},
    };
    for (const auto& [json, expected] : cases) {
        const auto document = parse(json);
        EXPECT_EQ(LooseDouble::read(document.root()), expected) << json;
    }
    EXPECT_EQ(LooseDouble::write(std::nullopt), std::nullopt);
}

// A value that is not finite is absent: kept as a real it was not equal to itself (every comparison of a
// record saw a change) and was written as null.
TEST(LooseDouble, ValuesThatAreNotFiniteAreAbsent) {
    // Each text goes in directly and again as a JSON string, so readText and read must agree.
    // 1e400 is well formed but too large for a double, and counts as absent just like the
    // spelled-out infinities.
    for (const char* text : {"NaN", "-NaN", "Infinity", "-Infinity", "+Infinity", "1e400", "-1e400", " 1e999 "}) {
        EXPECT_EQ(LooseDouble::readText(QString::fromLatin1(text)), std::nullopt) << text;
        const auto document = parse(std::string("\"") + text + "\"");
        EXPECT_EQ(LooseDouble::read(document.root()), std::nullopt) << text;
    }
    // Tiny values are still zero, and the largest finite value is kept.
    EXPECT_EQ(LooseDouble::readText(QStringLiteral("1e-400")), 0.0);
    EXPECT_EQ(LooseDouble::readText(QStringLiteral("1.7976931348623157e308")), 1.7976931348623157e308);
}

TEST(LooseDate, ReadsIsoTextsOnly) {
    // A date without a time means midnight in local time, not in UTC.
    const auto midnight = LooseDate::readText(QStringLiteral("2024-05-01"));
    ASSERT_TRUE(midnight);
    EXPECT_EQ(midnight->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(midnight->date(), QDate(2024, 5, 1));
    EXPECT_EQ(midnight->time(), QTime(0, 0));

    const auto utc = LooseDate::readText(QStringLiteral("2024-05-01T10:20:30.456Z"));
    ASSERT_TRUE(utc);
    EXPECT_EQ(utc->timeSpec(), Qt::UTC);
    EXPECT_EQ(*utc, QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30, 456), Qt::UTC));

    // A space may stand in place of the T. The check compares in UTC, 12:00 at +02:00 being 10:00,
    // and so leaves open which time spec the result carries.
    const auto offset = LooseDate::readText(QStringLiteral("2024-05-01 12:00:00+02:00"));
    ASSERT_TRUE(offset);
    EXPECT_EQ(offset->toUTC(), QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC));

    const auto local = LooseDate::readText(QStringLiteral("2024-05-01T08:15:00"));
    ASSERT_TRUE(local);
    EXPECT_EQ(local->timeSpec(), Qt::LocalTime);

    // A bare number is refused even though it could pass for a Unix time, and so is a day that the
    // calendar lacks, such as 30 February.
    for (const char* json : {"\"soon\"", "1714557600", "null", "\"2024-02-30\"", "true"}) {
        const auto document = parse(json);
        EXPECT_FALSE(LooseDate::read(document.root())) << json;
    }
}

TEST(LooseDate, WritesIsoTexts) {
    // Milliseconds are padded to three digits, 5 becoming .005, and the Z marks UTC.
    EXPECT_EQ(LooseDate::write(QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30, 5), Qt::UTC)),
              QStringLiteral("2024-05-01T10:20:30.005Z"));
    // Local time gets no zone suffix, which is also the form that readText takes as local.
    EXPECT_EQ(LooseDate::write(QDateTime(QDate(2024, 5, 1), QTime(10, 20), Qt::LocalTime)),
              QStringLiteral("2024-05-01T10:20:00.000"));
    EXPECT_EQ(LooseDate::write(std::nullopt), std::nullopt);
    // Written and read again: the same instant.
    const QDateTime instant(QDate(2023, 12, 31), QTime(23, 59, 59, 999), Qt::UTC);
    EXPECT_EQ(LooseDate::readText(*LooseDate::write(instant)), instant);
}

}  // namespace
}  // namespace tallowen
