// The project workload tab's rules: capacity, percent and level, the period and its moves (also across
// the spring clock change), the filters and statistics, the chart's order and scale, and the days a task
// counts on in the calendar.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "features/workload/domain/workload_period_rules.h"

namespace tallowen {
namespace {

// The tests feed plain calendar dates, with no time of day or zone, into periods, then measure
// members and tasks against those periods and compare the results with fixed numbers. Weeks run
// from Monday to Sunday, so much hangs on the weekday of a date: 3 June 2024 is a Monday and 9
// June the Sunday of the same week.
QDate d(int y, int m, int day) { return QDate(y, m, day); }

// Days are numbered from 1 for Monday to 7 for Sunday. No hours per day are set here, so the 40 h
// of capacity expected for a full week rests on what the rules assume by default: five days of 8
// h.
WorkloadMember member(const char* id, const char* name, double logged, QSet<int> days = {1, 2, 3, 4, 5}) {
    WorkloadMember m;
    m.id = QString::fromLatin1(id);
    m.name = QString::fromLatin1(name);
    m.loggedHours = logged;
    m.workingDays = std::move(days);
    return m;
}

// The last field stays empty because a week's end is worked out from its start; only a custom
// range carries its own end. The tests share this constant, and the range and shift functions
// return a new period instead of changing it.
const ProjectWlPeriod kWeek{ProjectWlRange::week, d(2024, 6, 3), {}};

TEST(ProjectWorkloadLevels, PercentLevelAndRoundingAgainstFortyHours) {
    struct Case {
        double logged;
        int shown;
        ProjectWlLevel level;
    };
    // The table sits on the edges of the levels: 50 and 100 percent both still count as on track,
    // and anything beyond them, however little, does not.
    const Case cases[] = {
        {40, 100, ProjectWlLevel::onTrack},
        {40.1, 100, ProjectWlLevel::over},  // 100.25: rounds to 100 yet is over
        {20, 50, ProjectWlLevel::onTrack},
        {19.8, 50, ProjectWlLevel::under},  // 49.5: rounds to 50 yet is under
        {0, 0, ProjectWlLevel::under},
    };
    for (const Case& c : cases) {
        const ProjectWlFigures f = projectWlFigures(member("m", "M", c.logged), kWeek);
        EXPECT_DOUBLE_EQ(f.capacity, 40) << c.logged;
        // The shown number is rounded but the level is taken from the raw percent. Passing the
        // rounded one to projectWlLevel would turn 40.1 h from over into on track.
        EXPECT_EQ(projectWlRoundedPercent(f.percent), c.shown) << c.logged;
        EXPECT_EQ(projectWlLevel(f.percent), c.level) << c.logged;
    }
}

TEST(ProjectWorkloadLevels, NoCapacityWithLoggedHoursIsOverAllocated) {
    // Weekend-only worker in a Monday-to-Friday slice: no capacity.
    const ProjectWlPeriod workdays{ProjectWlRange::custom, d(2024, 6, 3), d(2024, 6, 7)};
    const ProjectWlFigures logged = projectWlFigures(member("w", "W", 5, {6, 7}), workdays);
    EXPECT_DOUBLE_EQ(logged.capacity, 0);
    // With no capacity there is nothing to divide by, so logged hours give a fixed 101, just past
    // the limit of 100, and the ordinary level rule then says over.
    EXPECT_DOUBLE_EQ(logged.percent, 101);
    EXPECT_EQ(projectWlLevel(logged.percent), ProjectWlLevel::over);

    // No hours against no capacity is 0 percent, not 101, so a member who neither can nor did work
    // in the period is not reported as over.
    const ProjectWlFigures idle = projectWlFigures(member("w", "W", 0, {6, 7}), workdays);
    EXPECT_DOUBLE_EQ(idle.percent, 0);
    EXPECT_EQ(projectWlLevel(idle.percent), ProjectWlLevel::under);

    const QList<WorkloadMember> both{member("w", "W", 5, {6, 7})};
    // The level filter goes by the same figures, so the fixed 101 also decides who is listed. The
    // empty set before it filters by member and lets everyone through.
    EXPECT_EQ(projectWlShown(both, workdays, {}, {QStringLiteral("over")}).size(), 1);
    EXPECT_TRUE(projectWlShown(both, workdays, {}, {QStringLiteral("under")}).isEmpty());
}

TEST(ProjectWorkloadPeriod, RangesEndsAndQueries) {
    // The given day is only an anchor: Thursday 6 June is taken back to the Monday of its week.
    const ProjectWlPeriod week = projectWlSetRange(kWeek, ProjectWlRange::week, d(2024, 6, 6));
    EXPECT_EQ(week.start, d(2024, 6, 3));
    EXPECT_EQ(week.end(), d(2024, 6, 9));
    EXPECT_EQ(projectWlQuery(QStringLiteral("p1"), week),
              (WorkloadQuery{QStringLiteral("p1"), QStringLiteral("2024-06-03"), QStringLiteral("2024-06-09")}));

    // A month starts on its first day whatever the anchor, and its end follows from the month's
    // length, here 29 days in a leap year.
    const ProjectWlPeriod feb = projectWlSetRange(kWeek, ProjectWlRange::month, d(2024, 2, 14));
    EXPECT_EQ(feb.start, d(2024, 2, 1));
    EXPECT_EQ(feb.end(), d(2024, 2, 29));

    // Today from a custom range goes to the current week (the page passes week for custom).
    const ProjectWlPeriod custom{ProjectWlRange::custom, d(2024, 1, 10), d(2024, 1, 20)};
    // 9 June 2024 is a Sunday, the last day of its week, so the start lies six days back. With
    // weeks starting on Sunday it would be 9 June itself.
    EXPECT_EQ(projectWlSetRange(custom, ProjectWlRange::week, d(2024, 6, 9)).start, d(2024, 6, 3));
    EXPECT_EQ(projectWlSetRange(custom, ProjectWlRange::week, d(2024, 6, 9)).range, ProjectWlRange::week);

    // The locale is fixed so that month names and the order of day and month do not depend on the
    // machine that runs the test.
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(projectWlRangeLabel(week, en), QStringLiteral("Jun 3 \u2013 Jun 9, 2024"));
    EXPECT_EQ(projectWlRangeLabel(ProjectWlPeriod{ProjectWlRange::month, d(2024, 6, 1), {}}, en),
              QStringLiteral("June 2024"));
}

TEST(ProjectWorkloadPeriod, ShiftsTable) {
    struct Case {
        ProjectWlPeriod from;
        int step;
        QDate start;
        QDate end;
    };
    // A week moves by 7 days, a month by one calendar month and a custom range by its own length,
    // both ends counted: 3 to 9 June is 9 - 3 + 1 = 7 days, so the next one starts on 10 June, and
    // a single day moves by one. The month rows check that the end is worked out anew, as 31
    // January becomes 29 February.
    const Case cases[] = {
        {kWeek, 1, d(2024, 6, 10), d(2024, 6, 16)},
        {kWeek, -1, d(2024, 5, 27), d(2024, 6, 2)},
        {{ProjectWlRange::week, d(2024, 12, 30), {}}, 1, d(2025, 1, 6), d(2025, 1, 12)},
        {{ProjectWlRange::month, d(2024, 12, 1), {}}, 1, d(2025, 1, 1), d(2025, 1, 31)},
        {{ProjectWlRange::month, d(2025, 1, 1), {}}, -1, d(2024, 12, 1), d(2024, 12, 31)},
        {{ProjectWlRange::month, d(2024, 1, 1), {}}, 1, d(2024, 2, 1), d(2024, 2, 29)},
        {{ProjectWlRange::month, d(2024, 3, 1), {}}, -1, d(2024, 2, 1), d(2024, 2, 29)},
        {{ProjectWlRange::custom, d(2024, 6, 3), d(2024, 6, 9)}, 1, d(2024, 6, 10), d(2024, 6, 16)},
        {{ProjectWlRange::custom, d(2024, 6, 3), d(2024, 6, 9)}, -1, d(2024, 5, 27), d(2024, 6, 2)},
        {{ProjectWlRange::custom, d(2024, 6, 5), d(2024, 6, 5)}, 1, d(2024, 6, 6), d(2024, 6, 6)},
    };
    for (const Case& c : cases) {
        const ProjectWlPeriod next = projectWlShift(c.from, c.step);
        EXPECT_EQ(next.start, c.start) << c.from.start.toString(Qt::ISODate).toStdString() << " " << c.step;
        EXPECT_EQ(next.end(), c.end) << c.from.start.toString(Qt::ISODate).toStdString() << " " << c.step;
    }
}

TEST(ProjectWorkloadPeriod, CustomShiftKeepsItsLengthAcrossTheSpringChange) {
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing. The restore below relies on that difference.
    const QByteArray before = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    // The C library may keep the zone it read earlier, so it has to be told to read TZ again, both
    // here and after the restore.
    tzset();
    // 25 to 31 March 2024 holds the night of 31 March, an hour short.
    const ProjectWlPeriod spring{ProjectWlRange::custom, d(2024, 3, 25), d(2024, 3, 31)};
    // The length has to be counted in calendar days. In Berlin the seven days from 25 to 31 March
    // last 167 hours, not 168, so whole days taken from hours would come to six and the range
    // would shrink.
    const ProjectWlPeriod back = projectWlShift(projectWlShift(spring, -1), 1);
    const ProjectWlPeriod next = projectWlShift(spring, 1);
    // The zone is put back before the first expectation, so later tests in this process do not run
    // in Berlin time.
    if (before.isNull()) {
        qunsetenv("TZ");
    } else {
        qputenv("TZ", before);
    }
    tzset();
    EXPECT_EQ(next.start, d(2024, 4, 1));
    EXPECT_EQ(next.customEnd, d(2024, 4, 7));
    EXPECT_EQ(back, spring);
}

TEST(ProjectWorkloadFilters, BothFiltersAndStatistics) {
    // Against 40 h these are 125, 25 and 75 percent: one member over, one under and one on track.
    const QList<WorkloadMember> members{member("a", "Ann", 50), member("b", "Bo", 10), member("c", "Cy", 30)};
    EXPECT_EQ(projectWlShown(members, kWeek, {}, {}).size(), 3);
    const QList<WorkloadMember> over = projectWlShown(members, kWeek, {}, {QStringLiteral("over")});
    ASSERT_EQ(over.size(), 1);
    EXPECT_EQ(over[0].id, QStringLiteral("a"));
    // Values within one filter are alternatives, while the two filters must both hold. The ids
    // allow b and c, the levels allow a and b, so only b is left.
    const QList<WorkloadMember> both =
        projectWlShown(members, kWeek, {QStringLiteral("b"), QStringLiteral("c")},
                      {QStringLiteral("over"), QStringLiteral("under")});
    ASSERT_EQ(both.size(), 1);
    EXPECT_EQ(both[0].id, QStringLiteral("b"));
    EXPECT_TRUE(projectWlShown(members, kWeek, {QStringLiteral("c")}, {QStringLiteral("over")}).isEmpty());

    const ProjectWlStats stats = projectWlStats(members, kWeek);
    EXPECT_DOUBLE_EQ(stats.logged, 90);
    EXPECT_EQ(stats.averagePercent, 75);  // (125 + 25 + 75) / 3
    EXPECT_EQ(stats.over, 1);
    EXPECT_EQ(stats.under, 1);
}

TEST(ProjectWorkloadChart, ScaleAndOrders) {
    const QList<ProjectWlChartRow> one{{40, 48, QStringLiteral("A"), 120}};
    // The comparison scale is the largest value of the rows plus a tenth: 48 * 1.1 = 52.8. It is
    // compared with a tolerance because 1.1 has no exact binary form.
    EXPECT_NEAR(projectWlChartMax(ProjectWlChartKind::comparison, one), 52.8, 1e-9);
    EXPECT_DOUBLE_EQ(projectWlChartMax(ProjectWlChartKind::utilization, one), 120);
    const QList<ProjectWlChartRow> zero{{0, 0, QStringLiteral("A"), 0}, {0, 0, QStringLiteral("B"), 0}};
    // When all hours are 0 the largest value is taken as 1, which gives 1.1 and keeps the axis
    // from having no height.
    EXPECT_NEAR(projectWlChartMax(ProjectWlChartKind::comparison, zero), 1.1, 1e-9);

    const QList<ProjectWlChartRow> rows{{40, 10, QStringLiteral("bob"), 25},
                                       {40, 30, QStringLiteral("Anna"), 75},
                                       {20, 20, QStringLiteral("Bob"), 100},
                                       {40, 20, QStringLiteral("anna"), 50}};
    QStringList names;
    // The names are lowered before comparing because the order ignores case, and the test leaves
    // open which of "Anna" and "anna" comes first.
    for (const ProjectWlChartRow& r : projectWlChartSorted(rows, ProjectWlChartSort::name)) names << r.name.toLower();
    EXPECT_EQ(names, (QStringList{"anna", "anna", "bob", "bob"}));
    // Workload puts the most logged hours first, here 30. Utilization goes by percent, so 20 of 20
    // h comes before 30 of 40 h.
    EXPECT_EQ(projectWlChartSorted(rows, ProjectWlChartSort::workload).front().name, QStringLiteral("Anna"));
    EXPECT_EQ(projectWlChartSorted(rows, ProjectWlChartSort::utilization).front().name, QStringLiteral("Bob"));
}

TEST(ProjectWorkloadCalendar, TaskDaysWithinThePeriod) {
    auto task = [](std::optional<QString> start, std::optional<QString> end) {
        WorkloadTask t;
        t.id = QStringLiteral("t");
        t.start = std::move(start);
        t.end = std::move(end);
        return t;
    };
    auto keys = [](const QList<QDate>& days) {
        QStringList out;
        for (const QDate& day : days) out << day.toString(QStringLiteral("yyyy-MM-dd"));
        return out;
    };
    const QString s3 = QStringLiteral("2024-06-03");
    EXPECT_EQ(keys(workloadTaskDays(task(s3, QStringLiteral("2024-06-05")), d(2024, 6, 3), d(2024, 6, 9))),
              (QStringList{"2024-06-03", "2024-06-04", "2024-06-05"}));
    // A task with one date counts on that day alone, whichever end it is. With the end before the
    // start the two are not swapped: the task counts on no day.
    EXPECT_EQ(keys(workloadTaskDays(task(s3, std::nullopt), d(2024, 6, 3), d(2024, 6, 9))), QStringList{s3});
    EXPECT_EQ(keys(workloadTaskDays(task(std::nullopt, s3), d(2024, 6, 3), d(2024, 6, 9))), QStringList{s3});
    EXPECT_TRUE(workloadTaskDays(task(QStringLiteral("2024-06-05"), s3), d(2024, 6, 3), d(2024, 6, 9)).isEmpty());
    EXPECT_TRUE(workloadTaskDays(task(std::nullopt, std::nullopt), d(2024, 6, 3), d(2024, 6, 9)).isEmpty());
    EXPECT_TRUE(workloadTaskDays(task(QStringLiteral("soon"), std::nullopt), d(2024, 6, 3), d(2024, 6, 9)).isEmpty());
    // Dates are read from the first ten characters: an instant counts on its day; a day that does not exist,
    // other separators or a short text do not read.
    for (const auto& [text, reads] : {std::pair{"2024-06-04T23:30:00Z", true}, {"2024-06-31", false},
                                      {"2024/06/04", false}, {"2024-6-4", false}, {"2024-06-0x", false},
                                      {"+024-06-04", false}}) {
        // The period is the whole of June, so a count of 0 means the text was not read, not that
        // the day fell outside. No zone is applied to the instant: 23:30 UTC stays on 4 June even
        // where the local date is already the 5th.
        EXPECT_EQ(workloadTaskDays(task(QString::fromLatin1(text), std::nullopt), d(2024, 6, 1), d(2024, 6, 30)).size(),
                  reads ? 1 : 0)
            << text;
    }
    // A task over three years still counts at its end, far past 800 days from its start.
    const QList<QDate> december =
        workloadTaskDays(task(QStringLiteral("2024-01-01"), QStringLiteral("2026-12-31")), d(2026, 12, 1),
                         d(2026, 12, 31));
    // The list has to be checked before front() and back(), which need at least one element. The
    // period begins 1065 days after the task does, so the days have to be taken from the period's
    // start.
    ASSERT_EQ(december.size(), 31);
    EXPECT_EQ(december.front(), d(2026, 12, 1));
    EXPECT_EQ(december.back(), d(2026, 12, 31));
    // Overlapping the period's start only: the days before it are not walked.
    EXPECT_EQ(keys(workloadTaskDays(task(QStringLiteral("2024-05-30"), QStringLiteral("2024-06-02")), d(2024, 6, 1),
                                    d(2024, 6, 30))),
              (QStringList{"2024-06-01", "2024-06-02"}));
}

TEST(ProjectWorkloadCalendar, WeekRows) {
    EXPECT_EQ(projectWlCalendarWeeks(d(2024, 6, 3), d(2024, 6, 9)), QList<QDate>{d(2024, 6, 3)});
    // Each row is named by its Monday, which may lie before the period: 1 June 2024 is a Saturday,
    // so the first row begins on 27 May.
    const QList<QDate> june = projectWlCalendarWeeks(d(2024, 6, 1), d(2024, 6, 30));
    ASSERT_EQ(june.size(), 5);
    EXPECT_EQ(june.front(), d(2024, 5, 27));
    EXPECT_EQ(june.back(), d(2024, 6, 24));
    // February 2021 starts on a Monday and has 28 days, the fewest rows a month can fill.
    // September 2024 starts on a Sunday and ends on a Monday, so its first and last days each need
    // a row of their own, six in all.
    EXPECT_EQ(projectWlCalendarWeeks(d(2021, 2, 1), d(2021, 2, 28)).size(), 4);
    EXPECT_EQ(projectWlCalendarWeeks(d(2024, 9, 1), d(2024, 9, 30)).size(), 6);
}

}  // namespace
}  // namespace tallowen
