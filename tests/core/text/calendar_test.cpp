// Calendar days with month and day carried over, and the day writer.
#include "core/utils/calendar.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tallowen
