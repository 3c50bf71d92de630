// The time records: readers and writers, derived values, and the calendar dates the time API reads.
#include "features/time/data/time_records.h"

#include <gtest/gtest.h>

#include "tests/features/tasks/json_cases.h"

namespace tallowen {
namespace {

// Reads any of the record types through its own fromJson. The document is gone on return, so the
// record must hold its own values, and a reader's exception reaches the caller.
template <class R>
R read(const char* json) {
    const JsonDocument doc = JsonDocument::parse(QByteArray(json));
    return R::fromJson(doc.root());
}

TEST(TimeRecordsTest, TimeLogReadsLenientSecondsAndEndsAfterThem) {
    const TimeLog log = read<TimeLog>(
        R"({"id": "l1", "created_at": "2026-01-15T09:00:00Z", "time_spent": "90", "user_name": null})");
    EXPECT_EQ(log->timeSpent, 90);
    EXPECT_EQ(log.duration(), std::chrono::seconds(90));
    // The end is not in the reply; it is the creation time plus the seconds spent: 09:00:00 and 90
    // seconds give 09:01:30.
    EXPECT_EQ(log.end(), QDateTime(QDate(2026, 1, 15), QTime(9, 1, 30), Qt::UTC));
    EXPECT_EQ(log->userName, "");
    EXPECT_FALSE(log->loggedByTimer);
    EXPECT_EQ(test::roundTrip(log), log);

    // Unreadable seconds count as 0 and do not cost the whole log, unlike the fields tested next.
    EXPECT_EQ(read<TimeLog>(R"({"id": "l", "created_at": "2026-01-15T09:00:00Z", "time_spent": "soon"})")
                  ->timeSpent,
              0);
    // The id, the creation time and the timer flag are strict: a numeric id or a 1 in place of
    // true is an error here, whereas TimeEntryRow turns a numeric id into text.
    for (const char* bad : {R"({"id": "l"})", R"({"id": "l", "created_at": "15.01.2026"})",
                            R"({"id": 5, "created_at": "2026-01-15T09:00:00Z"})",
                            R"({"id": "l", "created_at": "2026-01-15T09:00:00Z", "logged_by_timer": 1})"}) {
        EXPECT_TRUE(test::readError([&] { read<TimeLog>(bad); })) << bad;
    }
}

TEST(TimeRecordsTest, RunningTimerElapsedNeverNegative) {
    const RunningTimer timer = read<RunningTimer>(
        R"({"task_id": "t1", "start_time": "2026-01-15T09:00:00Z", "total_time_logged": 3600.4, "parent_task_id": "t0"})");
    EXPECT_EQ(timer->taskName, "");
    // The fraction is dropped here, so 3600.4 gives 3600, while timeEntriesInt reads a fraction as
    // 0.
    EXPECT_EQ(timer->totalTimeLogged, 3600);
    EXPECT_EQ(timer->parentTaskId, "t0");
    const QDateTime start = timer->startTime;
    EXPECT_EQ(timer.elapsed(start.addSecs(75)), std::chrono::seconds(75));
    EXPECT_EQ(timer.elapsed(start.addSecs(-30)), std::chrono::milliseconds(0));  // clocks out of step
    // The timer is const, so startedAt returns a new one with the other start and the same task.
    const RunningTimer moved = timer.startedAt(start.addSecs(10));
    EXPECT_EQ(moved->startTime, start.addSecs(10));
    EXPECT_EQ(moved->taskId, "t1");
    EXPECT_EQ(test::roundTrip(timer), timer);
    // Without a start time nothing could be measured, so its absence is an error and not a
    // default.
    EXPECT_TRUE(test::readError([] { read<RunningTimer>(R"({"task_id": "t1"})"); }));
}

TEST(TimeRecordsTest, RecentLogAndSummary) {
    const RecentTimeLog log = read<RecentTimeLog>(R"({"id": "l1", "task_id": "t1", "project_id": "p1",
        "created_at": "2026-01-15T09:00:00Z", "billable": true, "time_spent": 1800, "status_name": "Done"})");
    EXPECT_TRUE(log->billable);
    EXPECT_EQ(log->projectName, "");
    EXPECT_EQ(test::roundTrip(log), log);
    EXPECT_TRUE(test::readError(
        [] { read<RecentTimeLog>(R"({"id": "l1", "task_id": "t1", "created_at": "2026-01-15"})"); }));

    const MyTimeSummary summary = read<MyTimeSummary>(
        R"({"today_total": "120", "week_total": 7200, "week_billable": null, "today_billable": []})");
    // The null, the empty list and their like read as 0, which equals a field that was never set,
    // and the text "120" is accepted.
    EXPECT_EQ(summary, MyTimeSummary({.todayTotal = 120, .weekTotal = 7200}));
    EXPECT_EQ(test::roundTrip(summary), summary);
}

TEST(TimeRecordsTest, CalendarDateOfAText) {
    EXPECT_EQ(calendarDateOf("2026-03-05"), QDate(2026, 3, 5));
    EXPECT_EQ(calendarDateOf("2026-03-05T23:30:00-05:00"), QDate(2026, 3, 5));  // the date as written
    EXPECT_EQ(calendarDateOf("05/03/2026"), std::nullopt);
    // The text has the right shape, but February has no 30th, so the date itself is checked as
    // well as the format.
    EXPECT_EQ(calendarDateOf("2026-02-30"), std::nullopt);
    EXPECT_EQ(calendarDateOf(""), std::nullopt);
}

}  // namespace
}  // namespace tallowen
