// The time-off form's rules (hours typed, the days picked, the hours shown) and the year grid's columns.
#include <gtest/gtest.h>

#include "desktop/pages/calendar/desk_calendar_page.h"
#include "desktop/widgets/desk_time_off_dialog.h"

namespace tallowen {
namespace {

TEST(CalendarRules, HoursTypedIntoTheForm) {
    const struct {
        const char* text;
        // No value means the text is refused: zero, anything above 24, empty text and a second
        // separator, while exactly 24 still passes.
        std::optional<double> hours;
    } cases[] = {{"2,5", 2.5}, {"24", 24.0}, {"0", std::nullopt}, {"24.5", std::nullopt}, {"", std::nullopt},
                 {"1.2.3", std::nullopt}};
    // A comma counts as the decimal separator even under the English locale, so "2,5" gives 2.5.
    for (const auto& c : cases) EXPECT_EQ(timeOffHoursFrom(c.text, QLocale("en")), c.hours) << c.text;
    EXPECT_EQ(timeOffHoursFrom("7,75", QLocale("de")), 7.75);
    // Output, unlike input, follows the locale's separator, and whole hours carry no decimals.
    EXPECT_EQ(timeOffHoursText(4, QLocale("en")), "4");
    EXPECT_EQ(timeOffHoursText(2.5, QLocale("en")), "2.5");
    EXPECT_EQ(timeOffHoursText(2.5, QLocale("de")), "2,5");
}

TEST(CalendarRules, PickingADayKeepsTheStartBeforeTheEnd) {
    const QDate start(2026, 3, 10), end(2026, 3, 12);
    // The last argument is true when the start is picked; a start after the end drags the end
    // along, leaving one day.
    EXPECT_EQ(timeOffPick(start, end, QDate(2026, 3, 20), true), std::make_pair(QDate(2026, 3, 20), QDate(2026, 3, 20)));
    EXPECT_EQ(timeOffPick(start, end, QDate(2026, 3, 11), true), std::make_pair(QDate(2026, 3, 11), end));
    // An end before the start becomes the start day; the start never moves back to 1 March.
    EXPECT_EQ(timeOffPick(start, end, QDate(2026, 3, 1), false), std::make_pair(start, start));
    EXPECT_EQ(timeOffPick(start, end, QDate(2026, 3, 15), false), std::make_pair(start, QDate(2026, 3, 15)));
}

TEST(CalendarRules, YearColumnsFollowTheWidth) {
    // 1100 is the first width that gets four columns.
    EXPECT_EQ(calendarYearColumns(1100), 4);
    EXPECT_EQ(calendarYearColumns(1099), 3);
}

}  // namespace
}  // namespace tallowen
