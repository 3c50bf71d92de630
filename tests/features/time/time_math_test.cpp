// TimeMath: durations as short texts and clocks, shifted times of day and spans of a day.
#include "features/time/application/time_math.h"

#include <gtest/gtest.h>

namespace tallowen {
namespace {

using namespace std::chrono;

// Seconds are dropped, not rounded: 119999 ms is one millisecond short of two minutes and reads
// 1m. Minutes get two digits only after an hour, zero minutes are left out beside hours, and hours
// run past 24 instead of turning into days.
TEST(TimeMathTest, ShortText) {
    const struct {
        microseconds duration;
        const char* text;
    } cases[] = {
        {seconds(0), "0m"},
        {seconds(59), "0m"},
        {minutes(45), "45m"},
        {minutes(60), "1h"},
        {minutes(61), "1h 01m"},
        {minutes(65), "1h 05m"},
        {hours(26) + minutes(30), "26h 30m"},
        {hours(2) + seconds(59), "2h"},
        {milliseconds(119999), "1m"},
        {minutes(-61), "-1h 59m"},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeMath::shortText(c.duration), c.text) << c.duration.count();
}

// A negative duration reads as zero. Hours have at least two digits and may take more, as in
// 100:00:00.
TEST(TimeMathTest, Clock) {
    const struct {
        microseconds duration;
        const char* text;
    } cases[] = {
        {seconds(-5), "00:00:00"},       {seconds(0), "00:00:00"},
        {milliseconds(999), "00:00:00"}, {seconds(3661), "01:01:01"},
        {hours(100), "100:00:00"},       {hours(9) + minutes(59) + seconds(59), "09:59:59"},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeMath::clock(c.duration), c.text) << c.duration.count();
}

// The wait ends on the first moment the clock reads otherwise, from a start still ahead too.
TEST(TimeMathTest, UntilNextSecondEndsWhereTheClockChanges) {
    // The clock stands at zero for negative times, so from -5000 ms it first changes at 1000 ms, a
    // wait of 6000 ms. From 3661250 ms the wait is 750 ms, and exactly on a second it is a full
    // 1000 ms.
    for (const qint64 ms : {-5000LL, -1LL, 0LL, 1LL, 999LL, 1000LL, 3661250LL}) {
        const milliseconds elapsed(ms);
        const milliseconds wait = TimeMath::untilNextSecond(elapsed);
        EXPECT_GT(wait.count(), 0) << ms;
        // With the next check this pins the wait to the millisecond: one less and the text is
        // unchanged, the full wait and it differs.
        EXPECT_EQ(TimeMath::clock(elapsed + wait - milliseconds(1)), TimeMath::clock(elapsed)) << ms;
        EXPECT_NE(TimeMath::clock(elapsed + wait), TimeMath::clock(elapsed)) << ms;
    }
}

// The sum is taken modulo the 1440 minutes of a day and kept from going negative: 00:10 less 30 is
// -20, which becomes 1420, or 23:40.
TEST(TimeMathTest, ShiftWrapsAroundMidnight) {
    EXPECT_EQ(TimeMath::shift({23, 50}, 15), (TimeOfDay{0, 5}));
    EXPECT_EQ(TimeMath::shift({0, 10}, -30), (TimeOfDay{23, 40}));
    EXPECT_EQ(TimeMath::shift({12, 0}, 0), (TimeOfDay{12, 0}));
    EXPECT_EQ(TimeMath::shift({12, 0}, -1440 * 3 - 1), (TimeOfDay{11, 59}));
    EXPECT_EQ(TimeMath::shift({1, 0}, 1440 * 2 + 90), (TimeOfDay{2, 30}));
}

TEST(TimeMathTest, SpanEndsOnTheNextDayWhenItIsNotAfterTheStart) {
    const QDate day(2026, 1, 31);
    const auto local = [](QDate d, int h, int m) { return QDateTime(d, QTime(h, m), Qt::LocalTime); };
    EXPECT_EQ(TimeMath::span(day, {9, 0}, {17, 30}), std::pair(local(day, 9, 0), local(day, 17, 30)));
    EXPECT_EQ(TimeMath::span(day, {22, 0}, {1, 30}),
              std::pair(local(day, 22, 0), local(QDate(2026, 2, 1), 1, 30)));
    // Equal times mean a whole day and not an empty span, so the end moves to the next date, here
    // across the year's end.
    const auto [start, end] = TimeMath::span(QDate(2026, 12, 31), {9, 0}, {9, 0});
    EXPECT_EQ(end, local(QDate(2027, 1, 1), 9, 0));
    EXPECT_EQ(start.secsTo(end), 24 * 3600);
}

}  // namespace
}  // namespace tallowen
