// The timeline's arithmetic: the window of days, the units of a zoom, the quick span of an undated
// project, the day under the pointer, the range filter and the filter options.
#include <gtest/gtest.h>

#include "desktop/widgets/time_chart/timeline_rules.h"

namespace tallowen {
namespace {

TimelineProject tlProject(const QString& id, std::optional<QString> start, std::optional<QString> end) {
    TimelineProject p;
    p.id = id;
    p.name = id;
    p.start = std::move(start);
    p.end = std::move(end);
    return p;
}

const QDate kTlToday(2026, 6, 15);

TEST(TimelineWindow, MonthsWithoutRangeOrDatesCoverThreeYears) {
    const TimelineWindow w = timelineWindow({tlProject("a", {}, {})}, DeskTimeZoom::months, kTlToday, std::nullopt);
    EXPECT_EQ(w.first, kTlToday.addDays(-365));
    EXPECT_EQ(w.last, kTlToday.addDays(730));
    EXPECT_EQ(w.days(), 1096);
    EXPECT_EQ(w.days() * deskZoomDayWidth(DeskTimeZoom::months), 3288);
}

TEST(TimelineWindow, ProjectsWidenItInListOrder) {
    const QString fifty = timelineDayText(kTlToday.addDays(-50));
    const QString sixty = timelineDayText(kTlToday.addDays(-60));
    // 50 days ago moves the start to 64 days ago; 60 days ago then lies inside it.
    TimelineWindow w = timelineWindow({tlProject("a", fifty, {}), tlProject("b", sixty, {})}, DeskTimeZoom::days, kTlToday,
                                      std::nullopt);
    EXPECT_EQ(w.first, kTlToday.addDays(-64));
    w = timelineWindow({tlProject("b", sixty, {}), tlProject("a", fifty, {})}, DeskTimeZoom::days, kTlToday, std::nullopt);
    EXPECT_EQ(w.first, kTlToday.addDays(-74));
    // An end past the window moves its end 14 days past it; unreadable dates are ignored.
    w = timelineWindow({tlProject("c", QStringLiteral("junk"), timelineDayText(kTlToday.addDays(200)))}, DeskTimeZoom::days,
                       kTlToday, std::nullopt);
    EXPECT_EQ(w.first, kTlToday.addDays(-30));
    EXPECT_EQ(w.last, kTlToday.addDays(214));
    // Dates from the far ends of the calendar widen it only so far: the chart stays a size that can be drawn.
    w = timelineWindow({tlProject("d", QStringLiteral("0001-01-01"), QStringLiteral("9999-12-31"))}, DeskTimeZoom::days,
                       kTlToday, std::nullopt);
    EXPECT_EQ(w.first, kTlToday.addYears(-kDeskTimeReachYears));
    EXPECT_EQ(w.last, kTlToday.addYears(kDeskTimeReachYears));
    EXPECT_LT(w.days() * deskZoomDayWidth(DeskTimeZoom::days), 16777215.0);
}

TEST(TimelineWindow, ARangeAloneDecidesItByZoomUnits) {
    const struct {
        DeskTimeZoom zoom;
        QDate first, last, windowFirst, windowLast;
    } cases[] = {
        {DeskTimeZoom::weeks, {2024, 1, 3}, {2024, 1, 9}, {2024, 1, 1}, {2024, 1, 14}},
        {DeskTimeZoom::quarters, {2024, 2, 15}, {2024, 5, 20}, {2024, 1, 1}, {2024, 6, 30}},
        {DeskTimeZoom::quarters, {2024, 11, 2}, {2024, 11, 3}, {2024, 10, 1}, {2024, 12, 31}},
        {DeskTimeZoom::months, {2024, 2, 10}, {2024, 2, 11}, {2024, 2, 1}, {2024, 2, 29}},
        {DeskTimeZoom::years, {2023, 5, 5}, {2024, 2, 1}, {2023, 1, 1}, {2024, 12, 31}},
        {DeskTimeZoom::days, {2024, 2, 10}, {2024, 2, 11}, {2024, 2, 10}, {2024, 2, 11}},
    };
    // A project far outside the range does not widen it.
    const QList<TimelineProject> far{tlProject("a", QStringLiteral("1990-01-01"), QStringLiteral("2090-01-01"))};
    for (const auto& c : cases) {
        const TimelineWindow w = timelineWindow(far, c.zoom, kTlToday, std::pair(c.first, c.last));
        EXPECT_EQ(w.first, c.windowFirst) << int(c.zoom);
        EXPECT_EQ(w.last, c.windowLast) << int(c.zoom);
    }
    EXPECT_EQ(timelineWindow(far, DeskTimeZoom::weeks, kTlToday, std::pair(QDate(2024, 1, 3), QDate(2024, 1, 9))).days(), 14);
}

TEST(TimelineUndatedSpan, RunsTwoMonthsWithTheCalendarsOverflow) {
    EXPECT_EQ(timelineSpanEnd(QDate(2025, 3, 5)), QDate(2025, 5, 4));
    EXPECT_EQ(timelineSpanEnd(QDate(2025, 12, 15)), QDate(2026, 2, 14));
    // 31 February 2026 is 3 March, one day back is 2 March (a clamping month step would give 27 February).
    EXPECT_EQ(timelineSpanEnd(QDate(2025, 12, 31)), QDate(2026, 3, 2));
    EXPECT_EQ(timelineSpanEnd(QDate(2023, 12, 31)), QDate(2024, 3, 1));  // leap year: 31 Feb = 2 Mar
}

TEST(TimelineUndatedSpan, DayUnderThePointerRoundsHalvesAway) {
    const QDate origin(2026, 1, 1);
    EXPECT_EQ(timelineDayAt(origin, 0.49 * 40, 40), origin);
    EXPECT_EQ(timelineDayAt(origin, 0.5 * 40, 40), origin.addDays(1));
    EXPECT_EQ(timelineDayAt(origin, 10 * 3.0 + 1.4, 3.0), origin.addDays(10));
}

TEST(TimelineFilters, RangeKeepsOverlapsInclusiveAndDropsUndated) {
    const std::pair<QDate, QDate> range{QDate(2026, 3, 10), QDate(2026, 3, 20)};
    const struct {
        std::optional<QString> start, end;
        bool in;
    } cases[] = {
        {QStringLiteral("2026-03-01"), QStringLiteral("2026-03-10"), true},   // ends on the first day
        {QStringLiteral("2026-03-20"), QStringLiteral("2026-04-01"), true},   // starts on the last day
        {QStringLiteral("2026-03-01"), QStringLiteral("2026-03-09"), false},  // ends the day before
        {QStringLiteral("2026-03-21"), QStringLiteral("2026-04-01"), false},
        {QStringLiteral("2026-01-01"), QStringLiteral("2026-12-31"), true},   // covers it
        {std::nullopt, QStringLiteral("2026-03-15"), false},                  // no start
        {QStringLiteral("2026-03-15"), std::nullopt, false},
    };
    for (const auto& c : cases) {
        const TimelineProject p = tlProject("p", c.start, c.end);
        EXPECT_EQ(timelineInDates(p, range), c.in) << c.start.value_or("-").toStdString() << " " << c.end.value_or("-").toStdString();
        EXPECT_TRUE(timelineInDates(p, std::nullopt));
    }
}

TEST(TimelineFilters, AProjectWithoutTheValueLeavesWhileTheFilterIsOn) {
    TimelineProject a = tlProject("a", {}, {});
    a.statusId = QStringLiteral("s1");
    a.clientId = QStringLiteral("c1");
    TimelineProject b = tlProject("b", {}, {});
    TimelineSelections s;
    EXPECT_EQ(timelineFiltered({a, b}, s, std::nullopt).size(), 2);
    s.statuses = {QStringLiteral("s1")};
    QList<TimelineProject> shown = timelineFiltered({a, b}, s, std::nullopt);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.at(0).id, "a");
    // Selecting a project the other filters hide shows nothing.
    s.projects = {QStringLiteral("b")};
    EXPECT_TRUE(timelineFiltered({a, b}, s, std::nullopt).isEmpty());
}

TEST(TimelineFilters, OptionsKeepTheFirstPlaceAndTheLastLabel) {
    TimelineProject a = tlProject("a", {}, {});
    a.statusId = QStringLiteral("s1");
    a.statusName = QStringLiteral("Open");
    TimelineProject b = tlProject("b", {}, {});
    b.statusId = QStringLiteral("s2");
    b.statusName = QStringLiteral("Done");
    TimelineProject c = tlProject("c", {}, {});
    c.statusId = QStringLiteral("s1");
    c.statusName = QStringLiteral("Active");
    TimelineProject d = tlProject("d", {}, {});
    d.statusId = QStringLiteral("s3");  // no label: no option
    const auto options = timelineOptions({a, b, c, d}, [](const TimelineProject& p) { return std::pair(p.statusId, p.statusName); });
    EXPECT_EQ(options, (QList<TimelineOption>{{"s1", "Active"}, {"s2", "Done"}}));
}

TEST(TimelineParse, ReadsDaysAndInstants) {
    EXPECT_EQ(timelineParse(QStringLiteral("2026-02-03")), QDate(2026, 2, 3));
    EXPECT_EQ(timelineParse(QStringLiteral("2026-02-03T23:30:00-02:00")), QDate(2026, 2, 4));
    EXPECT_EQ(timelineParse(QStringLiteral("2026-02-03T10:00:00Z")), QDate(2026, 2, 3));
    EXPECT_EQ(timelineParse(QStringLiteral("2026-02-30")), std::nullopt);
    EXPECT_EQ(timelineParse(std::nullopt), std::nullopt);
    EXPECT_EQ(timelineDayText(QDate(987, 3, 4)), "0987-03-04");
}

TEST(TimelineToday, ScrollPutsTodayAt160PixelsWithinTheArea) {
    EXPECT_EQ(timelineTodayOffset(365, 3.0, 5000), 935);
    EXPECT_EQ(timelineTodayOffset(30, 3.0, 5000), 0);
    EXPECT_EQ(timelineTodayOffset(3000, 3.0, 5000), 5000);
}

}  // namespace
}  // namespace tallowen
