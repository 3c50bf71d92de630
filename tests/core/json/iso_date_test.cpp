#include "core/json/iso_date.h"

#include <gtest/gtest.h>

#include <QTimeZone>
#include <cstdlib>
#include <ctime>

namespace tallowen {
namespace {

QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

TEST(IsoDate, AcceptsInstantsWithZone) {
    struct Case {
        const char* text;
        QDateTime expected;
    };
    const Case cases[] = {
        {"2024-05-01T10:20:30Z", utc(2024, 5, 1, 10, 20, 30)},
        {"2024-05-01t10:20:30z", utc(2024, 5, 1, 10, 20, 30)},  // RFC 3339 allows lower case
        {"2024-05-01T10:20Z", utc(2024, 5, 1, 10, 20)},
        {"2024-05-01T10:20:30.1Z", utc(2024, 5, 1, 10, 20, 30, 100)},
        {"2024-05-01T10:20:30.12Z", utc(2024, 5, 1, 10, 20, 30, 120)},
        {"2024-05-01T10:20:30.123Z", utc(2024, 5, 1, 10, 20, 30, 123)},
        {"2024-05-01T10:20:30.123456Z", utc(2024, 5, 1, 10, 20, 30, 123)},
        {"2024-05-01T10:20:30.999999999Z", utc(2024, 5, 1, 10, 20, 30, 999)},  // truncated, not rounded
        {"2024-05-01T10:20:30.123456789123Z", utc(2024, 5, 1, 10, 20, 30, 123)},
        {"2024-05-01T12:20:30+02:00", utc(2024, 5, 1, 10, 20, 30)},
        {"2024-05-01T12:20:30+0200", utc(2024, 5, 1, 10, 20, 30)},
        {"2024-05-01T12:20:30+02", utc(2024, 5, 1, 10, 20, 30)},
        {"2024-05-01T05:50:30.5-04:30", utc(2024, 5, 1, 10, 20, 30, 500)},
        {"2024-05-01T10:20:30-00:00", utc(2024, 5, 1, 10, 20, 30)},
        {"2024-01-01T00:30:00+01:00", utc(2023, 12, 31, 23, 30)},  // the offset crosses the year
        {"2024-02-29T23:59:59Z", utc(2024, 2, 29, 23, 59, 59)},    // leap day
        {"2000-02-29T00:00:00Z", utc(2000, 2, 29, 0, 0)},
        {"0001-01-01T00:00:00Z", utc(1, 1, 1, 0, 0)},
        {"9999-12-31T23:59:59.999Z", utc(9999, 12, 31, 23, 59, 59, 999)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = parseIsoDateTime(std::string_view(c.text));
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->timeSpec(), Qt::UTC);
        EXPECT_EQ(*parsed, c.expected);
        EXPECT_EQ(parseIsoDateTime(std::string_view(c.text), IsoSyntax::zonedInstant()), c.expected);
    }
}

TEST(IsoDate, RefusesEverythingElse) {
    for (const char* text : {
             "",                            // empty
             "2024-05-01 10:20:30Z",        // space, unless asked for
             "2024-05-0110:20:30Z",         // missing T
             "2024-13-01T00:00:00Z",        // month 13
             "2024-00-10T00:00:00Z",        // month 0
             "2024-02-30T00:00:00Z",        // no 30th of February
             "2023-02-29",                  // not a leap year
             "2024-04-31",                  // April has 30 days
             "1900-02-29T00:00:00Z",        // a century year that is no leap year
             "2024-04-31T10:00:00.000Z",    // April has 30 days, in the usual instant form too
             "2024-05-01T24:00:00Z",        // hour 24
             "2024-05-01T10:60:00Z",        // minute 60
             "2024-05-01T23:59:60Z",        // leap second
             "2024-05-01T10:20:30ZZ",       // trailing garbage
             "2024-05-01T10:20:30Z ",       // trailing blank
             " 2024-05-01T10:20:30Z",       // leading blank
             "2024-05-01T10:20:30.Z",       // fraction without digits
             "2024-05-01T10:20:30,5Z",      // comma fraction
             "2024-05-01T10:20.5Z",         // fraction of minutes
             "2024-05-01T10Z",              // hour only
             "2024-05-01T1:20:30Z",         // one-digit hour
             "2024-5-1",                    // one-digit month and day
             "24-05-01",                    // two-digit year
             "0000-01-01",                  // no year zero
             "+2024-05-01",                 // expanded year
             "20240501",                    // basic format
             "20240501T102030Z",            // basic format
             "2024-W18-3",                  // week date
             "2024-122",                    // ordinal date
             "2024-05-01T10:20:30+2:00",    // one-digit offset hour
             "2024-05-01T10:20:30+24:00",   // offset hour 24
             "2024-05-01T10:20:30+02:60",   // offset minute 60
             "2024-05-01T10:20:30+02:",     // half an offset
             "2024-05-01T10:20:30+020",     // three-digit offset
             "2024-05-01T10:20:30 +02:00",  // blank before the offset
             "01/05/2024",                  // day first with slashes
             "May 1, 2024",
             "2024-05-01T",
             "2024-05-01Tfoo",
             "２０２４-05-01",  // full-width digits
         }) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseIsoDateTime(std::string_view(text)), std::nullopt);
    }
}

// An offset may not carry the instant out of the years the writer can give back: such a text was once read
// as year 10000 (or 0) and written as "10000-..." (or "-001-..."), which nothing reads again.
TEST(IsoDate, OffsetsThatLeaveTheYearsOneTo9999AreRefused) {
    for (const char* text : {"9999-12-31T23:00-23", "9999-12-31T23:59:59.999-00:01", "0001-01-01T00:00+00:01",
                             "0001-01-01T22:59:59+23"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseIsoDateTime(std::string_view(text)), std::nullopt);
    }
    // The last and first instants inside stay readable, and what is read is written back readably.
    for (const char* text : {"9999-12-31T23:59:59.999+00:00", "9999-12-31T23:00+23", "0001-01-01T23:00-00:30",
                             "0001-01-01T23:00+23"}) {
        SCOPED_TRACE(text);
        const auto parsed = parseIsoDateTime(std::string_view(text));
        ASSERT_TRUE(parsed.has_value());
        const QByteArray written = formatIsoDateTime(*parsed).toUtf8();
        EXPECT_EQ(parseIsoDateTime(std::string_view(written.constData(), size_t(written.size()))), parsed)
            << written.constData();
    }
}

TEST(IsoDate, DatesAndZonelessTimesReadAsLocalTime) {
    const auto dateOnly = parseIsoDateTime(std::string_view("2024-02-29"));
    ASSERT_TRUE(dateOnly.has_value());
    EXPECT_EQ(dateOnly->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(dateOnly->date(), QDate(2024, 2, 29));
    EXPECT_EQ(dateOnly->time(), QTime(0, 0));

    const auto zoneless = parseIsoDateTime(std::string_view("2024-05-01T10:20:30.250"));
    ASSERT_TRUE(zoneless.has_value());
    EXPECT_EQ(*zoneless, QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30, 250), Qt::LocalTime));

    // The forms a reader allows.
    EXPECT_EQ(parseIsoDateTime(std::string_view("2024-02-29"), IsoSyntax::zonedInstant()), std::nullopt);
    EXPECT_EQ(parseIsoDateTime(std::string_view("2024-05-01T10:20:30"), IsoSyntax::zonedInstant()),
              std::nullopt);
    IsoSyntax spaced;
    spaced.allowSpaceSeparator = true;
    EXPECT_EQ(parseIsoDateTime(std::string_view("2024-05-01 10:20:30Z"), spaced),
              utc(2024, 5, 1, 10, 20, 30));

    // The basic form, whole: no hyphens in the date, no colons in the time, never mixed.
    IsoSyntax compact;
    compact.allowCompact = true;
    EXPECT_EQ(parseIsoDateTime(std::string_view("20240229"), compact),
              QDateTime(QDate(2024, 2, 29), QTime(0, 0), Qt::LocalTime));
    EXPECT_EQ(parseIsoDateTime(std::string_view("20240501T102030.25Z"), compact), utc(2024, 5, 1, 10, 20, 30, 250));
    EXPECT_EQ(parseIsoDateTime(std::string_view("20240501T1220+0200"), compact), utc(2024, 5, 1, 10, 20));
    EXPECT_EQ(parseIsoDateTime(std::string_view("2024-05-01T10:20Z"), compact), utc(2024, 5, 1, 10, 20));
    for (const char* text : {"20240230", "2024050", "20240501T10:20", "2024-0501", "202405-01", "20240501T1", "20240501T102"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseIsoDateTime(std::string_view(text), compact), std::nullopt);
    }
    EXPECT_EQ(parseIsoDateTime(std::string_view("20240501")), std::nullopt) << "only when asked for";

    const auto parts = parseIsoParts("2024-05-01T12:20:30+05:30");
    ASSERT_TRUE(parts.has_value());
    EXPECT_TRUE(parts->hasTime);
    EXPECT_EQ(parts->zone, IsoDateTimeParts::Zone::Utc);
    EXPECT_EQ(parts->offsetSeconds, 5 * 3600 + 30 * 60);
}

TEST(IsoDate, DateOnlyParser) {
    EXPECT_EQ(parseIsoDate(std::string_view("2024-02-29")), QDate(2024, 2, 29));
    EXPECT_EQ(parseIsoDate(QStringLiteral("1999-12-31")), QDate(1999, 12, 31));
    for (const char* text : {"2024-02-30", "2024-02-29T00:00:00Z", "2024-02-29Z", "", "2024-2-29"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseIsoDate(std::string_view(text)), std::nullopt);
    }
}

// Sets the process time zone for one test.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone)
        : previous_(qgetenv("TZ")), hadPrevious_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~ZoneScope() {
        if (hadPrevious_) {
            qputenv("TZ", previous_);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }

private:
    QByteArray previous_;
    bool hadPrevious_;
};

TEST(IsoDate, LocalTimeInADaylightSavingGapMovesForward) {
    ZoneScope zone("Europe/Berlin");
    // 2024-03-31 02:00-03:00 does not exist in Berlin; the wall clock jumps from 02:00 to 03:00.
    if (QDateTime(QDate(2024, 3, 31), QTime(2, 30), Qt::LocalTime).isValid()) {
        GTEST_SKIP() << "the time zone data here has no gap";
    }
    const auto parsed = parseIsoDateTime(std::string_view("2024-03-31T02:30:00"));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_TRUE(parsed->isValid());
    EXPECT_EQ(parsed->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(parsed->time(), QTime(3, 30));
    EXPECT_EQ(parsed->toUTC(), utc(2024, 3, 31, 1, 30));
    // Ordinary local times around it are unaffected.
    EXPECT_EQ(parseIsoDateTime(std::string_view("2024-03-31T01:30:00"))->toUTC(), utc(2024, 3, 31, 0, 30));
    EXPECT_EQ(parseIsoDateTime(std::string_view("2024-03-31T03:30:00"))->toUTC(), utc(2024, 3, 31, 1, 30));
}

TEST(IsoDate, Formatting) {
    EXPECT_EQ(formatIsoUtc(utc(2024, 5, 1, 10, 20, 30, 7)), QStringLiteral("2024-05-01T10:20:30.007Z"));
    EXPECT_EQ(formatIsoDateTime(utc(2024, 5, 1, 10, 20, 30, 7)), QStringLiteral("2024-05-01T10:20:30.007Z"));
    // An offset value is written as its UTC instant.
    const QDateTime offset(QDate(2024, 5, 1), QTime(12, 20, 30), Qt::OffsetFromUTC, 2 * 3600);
    EXPECT_EQ(formatIsoDateTime(offset), QStringLiteral("2024-05-01T10:20:30.000Z"));
    // A local value is written as its wall-clock time, without zone.
    const QDateTime local(QDate(2024, 2, 29), QTime(0, 0), Qt::LocalTime);
    EXPECT_EQ(formatIsoDateTime(local), QStringLiteral("2024-02-29T00:00:00.000"));
    EXPECT_EQ(formatIsoUtc(local), formatIsoUtc(local.toUTC()));
    EXPECT_EQ(formatIsoDate(QDate(7, 3, 9)), QStringLiteral("0007-03-09"));
    EXPECT_EQ(formatIsoDate(QDate()), QString());
    EXPECT_EQ(formatIsoDateTime(QDateTime()), QString());
    EXPECT_EQ(formatIsoUtc(QDateTime()), QString());

    // What is written reads back as the same value.
    for (const QDateTime& value : {utc(2024, 2, 29, 23, 59, 59, 999), local, utc(1, 1, 1, 0, 0)}) {
        const QByteArray text = formatIsoDateTime(value).toUtf8();
        const auto back = parseIsoDateTime(std::string_view(text.constData(), size_t(text.size())));
        ASSERT_TRUE(back.has_value()) << text.constData();
        EXPECT_EQ(*back, value);
        EXPECT_EQ(back->timeSpec(), value.timeSpec());
    }
}

}  // namespace
}  // namespace tallowen
