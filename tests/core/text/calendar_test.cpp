// Calendar days with month and day carried over, the day writer, and the one reader of "today": the local date
// of the clock's now, in zones east and west of UTC around midnight.
#include "core/utils/calendar.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include "core/utils/date_texts.h"
#include "core/utils/table_day.h"
#include "l10n/gen/app_localizations.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scoped_time_zone.h"

namespace tallowen {
namespace {

TEST(CalendarDate, CarriesDaysAndMonthsOverMonthAndYearEnds) {
    const struct {
        int year, month, day;
        QDate expected;
        const char* why;
    } cases[] = {
        {2026, 3, 9, QDate(2026, 3, 9), "an ordinary day"},
        {2026, 3, 0, QDate(2026, 2, 28), "day 0 is the last day of the month before"},
        {2024, 3, 0, QDate(2024, 2, 29), "of a leap February"},
        {2026, 1, 0, QDate(2025, 12, 31), "across the year end"},
        {2024, 1, 3 - 7, QDate(2023, 12, 27), "a week back from 3 January"},
        {2024, 1, 32, QDate(2024, 2, 1), "day 32 of January"},
        {2024, 12, 31 + 1, QDate(2025, 1, 1), "the day after 31 December"},
        {2025, 13, 1, QDate(2026, 1, 1), "month 13 is January of the next year"},
        {2026, 0, 1, QDate(2025, 12, 1), "month 0 is December of the year before"},
        {2026, 1 - 14, 1, QDate(2024, 11, 1), "more than a year of months back"},
        {2026, 25, 1, QDate(2028, 1, 1), "two years of months ahead"},
        {2023, 2, 29, QDate(2023, 3, 1), "29 February without one is 1 March"},
        {2023, 5 - 3, 31, QDate(2023, 3, 3), "31 May three months back"},
        {2024, 5 - 3, 31, QDate(2024, 3, 2), "in a leap year"},
        {1, 0, 1, QDate(-1, 12, 1), "before year 1 comes year -1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(calendarDate(c.year, c.month, c.day), c.expected) << c.why;
    }
    // Where addYears clamps, the calendar function carries: a year back from 29 February 2024.
    EXPECT_EQ(QDate(2024, 2, 29).addYears(-1), QDate(2023, 2, 28));
    EXPECT_EQ(calendarDate(2024 - 1, 2, 29), QDate(2023, 3, 1));
}

TEST(CalendarDate, DaysAreWrittenWithAFourDigitYear) {
    EXPECT_EQ(formatIsoDate(calendarDate(987, 6, 5)), QStringLiteral("0987-06-05"));
    EXPECT_EQ(formatIsoDate(calendarDate(2026, 3, 0)), QStringLiteral("2026-02-28"));
}

// Today is the computer's local date of the clock's now, not the date of its UTC instant: half an hour before
// midnight UTC it is already tomorrow east of UTC, and three hours after it still yesterday west of it. A day
// the service writes as "yyyy-MM-dd" is that day in every zone, where its midnight written as a UTC instant falls
// on the day before west of UTC (which is why the stand-in keeps days as day texts).
TEST(LocalDays, TodayAndDayTextsInZonesEastAndWestOfUtc) {
    const QDateTime lateUtc(QDate(2026, 1, 15), QTime(23, 30), QTimeZone::utc());
    const QDateTime earlyUtc(QDate(2026, 1, 15), QTime(3, 0), QTimeZone::utc());
    const std::unique_ptr<AppLocalizations> en = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const struct {
        const char* zone;
        int lateDay;   // the local day of 23:30 UTC on the 15th
        int earlyDay;  // the local day of 03:00 UTC on the 15th
        int midnightUtcDay;  // the local day of 00:00 UTC on the 15th
    } zones[] = {
        {"Pacific/Honolulu", 15, 14, 14}, {"America/New_York", 15, 14, 14}, {"UTC", 15, 15, 15},
        {"Europe/Berlin", 16, 15, 15},    {"Asia/Tokyo", 16, 15, 15},       {"Pacific/Kiritimati", 16, 15, 15},
    };
    for (const auto& z : zones) {
        SCOPED_TRACE(z.zone);
        test::ScopedTimeZone zone(z.zone);
        test::FakeClock clock(lateUtc);
        EXPECT_EQ(localToday(clock), QDate(2026, 1, z.lateDay));
        EXPECT_EQ(localDate(lateUtc), QDate(2026, 1, z.lateDay));
        clock.setNow(earlyUtc);
        EXPECT_EQ(localToday(clock), QDate(2026, 1, z.earlyDay));

        // A day text is its day; a UTC midnight is the day before west of UTC.
        const std::optional<QDateTime> day = parseIsoDateTime("2026-01-15");
        ASSERT_TRUE(day);
        EXPECT_EQ(localDate(*day), QDate(2026, 1, 15));
        EXPECT_EQ(formatTableDay(day, english), QStringLiteral("Jan 15, 2026"));
        EXPECT_EQ(localDate(*parseIsoDateTime("2026-01-15T00:00:00.000Z")), QDate(2026, 1, z.midnightUtcDay));

        // A task due on the 16th: "Tomorrow" while it is still the 15th on the computer's clock, "Today" once the
        // 16th has begun there, whatever the UTC date of now.
        const QDateTime due = *parseIsoDateTime("2026-01-16");
        EXPECT_EQ(dueLabel(*en, due, lateUtc, english, false).text, z.lateDay == 16 ? en->today() : en->tomorrow());
        EXPECT_EQ(isOverdue(*parseIsoDateTime("2026-01-15"), lateUtc, false), z.lateDay == 16);
    }
}

}  // namespace
}  // namespace tallowen
