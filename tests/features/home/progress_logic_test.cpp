// The days and counts of the progress cards, in zones east and west of UTC.
#include <gtest/gtest.h>

#include "features/home/application/progress_logic.h"
#include "tests/support/scoped_time_zone.h"

namespace tallowen {
namespace {

// Local times are resolved in the zone in force, so call this only after ScopedTimeZone has been
// set.
QDateTime local(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

WorkItem item(WorkState state, QDateTime due, const char* id) {
    WorkItem w;
    w.category = state;
    w.due = std::move(due);
    w.id = QString::fromLatin1(id);
    return w;
}

class ProgressLogicTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgressLogicTest, WeeksStartOnSundayInLocalTime) {
    const test::ScopedTimeZone zone(GetParam());
    // Sunday 23:30 is its own week start; the Monday after, just past midnight, goes back one day.
    EXPECT_EQ(weekStartOf(local(2025, 3, 9, 23, 30)), local(2025, 3, 9));
    // Los Angeles moves its clocks forward on 9 March 2025, so that Sunday has 23 hours. Going
    // back 24 hours from Monday 00:10 would land on Saturday 23:10; the step has to be a calendar
    // day.
    EXPECT_EQ(weekStartOf(local(2025, 3, 10, 0, 10)), local(2025, 3, 9));
    EXPECT_EQ(weekStartOf(local(2025, 3, 15, 12)), local(2025, 3, 9));
    // The day Berlin moves its clocks forward: the start of the day must still be midnight.
    EXPECT_EQ(dayOf(local(2025, 3, 30, 23, 59)), local(2025, 3, 30));

    // This week crosses the month and the year, from Sunday 28 December to Saturday 3 January.
    const QList<QDateTime> days = weekDays(local(2025, 12, 28));
    QList<QDate> dates;
    for (const QDateTime& day : days) dates << day.date();
    EXPECT_EQ(dates, (QList<QDate>{QDate(2025, 12, 28), QDate(2025, 12, 29), QDate(2025, 12, 30), QDate(2025, 12, 31),
                                   QDate(2026, 1, 1), QDate(2026, 1, 2), QDate(2026, 1, 3)}));
    for (const QDateTime& day : days) EXPECT_EQ(day.time(), QTime(0, 0));
}

TEST_P(ProgressLogicTest, DueDaysAndCounts) {
    const test::ScopedTimeZone zone(GetParam());
    const QDateTime tuesday = local(2025, 3, 11);
    // 23:00 UTC on Tuesday is Wednesday in Berlin and still Tuesday in Los Angeles.
    const QDateTime lateUtc = QDateTime(QDate(2025, 3, 11), QTime(23, 0), Qt::UTC);
    // Taken from the actual conversion and not from the zone's name, so the expectation below
    // follows the zone really in force.
    const bool east = lateUtc.toLocalTime().date() == QDate(2025, 3, 12);
    const QList<WorkItem> items{item(WorkState::done, local(2025, 3, 11, 23, 59), "a"),
                                item(WorkState::todo, lateUtc, "b"),
                                item(WorkState::doing, local(2025, 3, 11, 8), "c"),
                                item(WorkState::todo, QDateTime(), "d")};
    QStringList due;
    for (const WorkItem& w : dueOn(items, tuesday)) due << w.id;
    // Finished work counts as due ("a"), and an item without a date ("d") is on no day.
    EXPECT_EQ(due, east ? QStringList({"a", "c"}) : QStringList({"a", "b", "c"}));
    // Dates play no part in the counts: the two to do are "b" and the undated "d".
    EXPECT_EQ(countWork(items), (WorkCount{.doing = 1, .done = 1, .todo = 2}));
    EXPECT_EQ(countWork({}), WorkCount{});
}

// Runs each test above once per zone.
INSTANTIATE_TEST_SUITE_P(Zones, ProgressLogicTest, ::testing::Values("Europe/Berlin", "America/Los_Angeles"));

}  // namespace
}  // namespace tallowen
