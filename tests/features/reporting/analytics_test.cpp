// The analytics vocabulary and service: request bodies and periods, template filters, the lenient reading
// of the report replies, the rows a chart shows, the template calls and the default template's race with
// the user, over a scripted service.
#include <gtest/gtest.h>

#include <variant>

#include <QCoroTimer>
#include <QTimeZone>
#include <ctime>

#include "core/json/json_error.h"
#include "core/json/json_map.h"
#include "core/json/json_reader.h"
#include "core/json/json_writer.h"
#include "core/state/clock_provider.h"
#include "features/auth/data/auth_user.h"
#include "features/reporting/application/analytics_report_filters.h"
#include "features/reporting/application/analytics_texts.h"
#include "features/reporting/data/analytics_api.h"
#include "features/reporting/data/reporting_api.h"
#include "l10n/gen/app_localizations.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Local time is Berlin's while a test of this fixture runs.
class InBerlin : public ::testing::Test {
protected:
    // The zone is a process-wide setting, so the old value is kept before it is overwritten and
    // put back in TearDown, or later tests in this process would run in Berlin time too.
    void SetUp() override {
        m_oldTz = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        // Has to follow qputenv: the C library goes on using the zone it has already loaded until
        // tzset makes it read TZ again.
        tzset();
    }
    void TearDown() override {
        // qgetenv gives a null array for a variable that was not set and an empty, non-null one
        // for a variable set to nothing. The null check keeps the two apart, so an unset TZ is
        // removed again instead of being left behind as an empty one.
        if (m_oldTz.isNull()) qunsetenv("TZ");
        else qputenv("TZ", m_oldTz);
        tzset();
    }
    // The result is in Qt::LocalTime, so it names a Berlin instant only while SetUp's zone is in
    // force. The case tables are therefore built inside the test bodies and not as statics.
    static QDateTime local(int y, int m, int d, int h = 0, int min = 0) {
        return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
    }
    QByteArray m_oldTz;
};

// The project ids stand as p2, p1, so an expected body also shows that ids go out in the order
// given and are not sorted. The period is left at its default, which the bodies and templates
// below show to be the last 30 days.
AnalyticsFilters someFilters() {
    return AnalyticsFilters().copyWith({.teamIds = QList<QString>{"t1"},
                                        .projectIds = QList<QString>{"p2", "p1"},
                                        .memberIds = QList<QString>{"m1"},
                                        .healthIds = QList<QString>{"h1"}});
}

// The caller passes the present moment, so the dates in a body don't depend on the day the tests
// run.
QByteArray body(const AnalyticsFilters& filters, AnalyticsReport report, const QDateTime& now) {
    return filters.bodyFor(report, now).toBytes();
}

// Bodies are compared as bytes, so the order of the keys, the spacing and the choice between a
// flag and the text "true" all count. A key added or moved in bodyFor has to be changed here too.
TEST_F(InBerlin, BodiesPerReportInTheServiceKeyOrder) {
    const QDateTime now = local(2025, 5, 15, 10);
    // Thirty calendar days before 15 May is 15 April. Its local midnight, two hours ahead of UTC,
    // goes out as 14 April 22:00, and the last millisecond of 15 May as 21:59:59.999.
    const QByteArray dates = R"("date_from":"2025-04-14T22:00:00.000Z","date_to":"2025-05-15T21:59:59.999Z")";
    const AnalyticsFilters f = someFilters();
    struct Case {
        AnalyticsReport report;
        AnalyticsFilters filters;
        QByteArray expected;
    };
    // The per-issue view has its own page size and order: its body carries limit 100 and
    // total_desc, although avgAsc is set here, where the aggregate view sends limit 50 and
    // avg_desc.
    AnalyticsFilters perIssue = f.copyWith({.tisView = TisView::perIssue, .tisSort = TisSort::avgAsc});
    // A limit adds wip_thresholds between smoothing and sprint_overlay. Without limits the key is
    // left out, not sent as an empty object.
    AnalyticsFilters withLimit = f.copyWith({.wipLimits = AnalyticsWipLimits{{"s1", 5}}});
    // The same filters give different keys per report. Member ids go out as assignee_ids for time
    // in status and are absent from cumulative flow; health ids appear for project health alone.
    // Project health and planned tasks send an empty project_ids although two projects are
    // selected, while budget tracking sends both. Switches such as trend and exclude_weekends
    // travel as the texts "true" and "false".
    const Case cases[] = {
        {AnalyticsReport::velocity, f,
         R"({"view_by":"project","project_ids":["p2","p1"],"member_ids":["m1"],"team_ids":["t1"],"sprint_count":6,)" +
             dates + R"(,"metric":"story_points","avg_window":3,"trend":"false"})"},
        {AnalyticsReport::cumulativeFlow, f,
         R"({"project_ids":["p2","p1"],"team_ids":["t1"],"status_ids":[],)" + dates +
             R"(,"group_by":"all","smoothing":"raw","sprint_overlay":"false"})"},
        {AnalyticsReport::cumulativeFlow, withLimit,
         R"({"project_ids":["p2","p1"],"team_ids":["t1"],"status_ids":[],)" + dates +
             R"(,"group_by":"all","smoothing":"raw","wip_thresholds":{"s1":5},"sprint_overlay":"false"})"},
        {AnalyticsReport::timeInStatus, f.copyWith({.excludeWeekends = true}),
         R"({"project_ids":["p2","p1"],"team_ids":["t1"],"status_ids":[],"assignee_ids":["m1"],"issue_types":[],)"
         R"("label_ids":[],"epic_ids":[],"sprint_ids":[],)" +
             dates +
             R"(,"date_mode":"overlapping","exclude_weekends":"true","view_mode":"aggregate","sort":"avg_desc",)"
             R"("limit":50,"offset":0})"},
        {AnalyticsReport::timeInStatus, perIssue,
         R"({"project_ids":["p2","p1"],"team_ids":["t1"],"status_ids":[],"assignee_ids":["m1"],"issue_types":[],)"
         R"("label_ids":[],"epic_ids":[],"sprint_ids":[],)" +
             dates +
             R"(,"date_mode":"overlapping","exclude_weekends":"false","view_mode":"per_issue","sort":"total_desc",)"
             R"("limit":100,"offset":0})"},
        {AnalyticsReport::projectHealth, f,
         R"({"project_ids":[],"team_ids":["t1"],"member_ids":["m1"],"health_ids":["h1"],)" + dates + "}"},
        {AnalyticsReport::plannedVsActualTasks, f,
         R"({"project_ids":[],"team_ids":["t1"],"member_ids":["m1"],)" + dates + "}"},
        {AnalyticsReport::budgetTracking, f,
         R"({"project_ids":["p2","p1"],"team_ids":["t1"],"member_ids":["m1"],)" + dates + "}"},
    };
    for (const Case& c : cases) {
        // The kind names the report of a failed case. The two cumulative-flow cases share it, as
        // do the two for time in status, so there the printed bodies tell them apart.
        EXPECT_EQ(body(c.filters, c.report, now), c.expected) << analyticsKind(c.report).toStdString();
    }
}

// A period of N days starts N calendar days before today and runs to the end of today. The last 7
// days seen from 15 May therefore start on 8 May and touch eight dates.
TEST_F(InBerlin, PeriodsCountCalendarDaysFromLocalMidnight) {
    struct Case {
        QDateTime now;
        AnalyticsPeriod period;
        QDateTime from;
    };
    // A quarter starts on the first day of its first month: 15 May gives 1 April, and 3 January
    // gives 1 January of the same year. Fourteen days back from 3 January crosses into the year
    // before, to 20 December.
    const Case cases[] = {
        {local(2025, 5, 15, 10), AnalyticsPeriod::last7, local(2025, 5, 8)},
        {local(2025, 5, 15, 10), AnalyticsPeriod::thisQuarter, local(2025, 4, 1)},
        {local(2026, 1, 3, 9), AnalyticsPeriod::thisQuarter, local(2026, 1, 1)},
        {local(2026, 1, 3, 9), AnalyticsPeriod::last14, local(2025, 12, 20)},
        // Summer time starts on 29 March 2026: the span holds a 23-hour day, both ends stay at midnight.
        {local(2026, 4, 2, 12), AnalyticsPeriod::last7, local(2026, 3, 26)},
        // Winter time starts on 25 October 2026: a 25-hour day.
        {local(2026, 10, 30, 12), AnalyticsPeriod::last30, local(2026, 9, 30)},
    };
    for (const Case& c : cases) {
        const auto [from, to] = analyticsPeriodRange(c.period, c.now);
        EXPECT_EQ(from, c.from) << c.now.toString(Qt::ISODate).toStdString();
        // Guards against counting in hours. Taking 7 times 24 hours from midnight of 2 April 2026
        // would land at 23:00 on 25 March, because one day in between has 23 hours; over the
        // autumn change, 30 times 24 hours would land at 01:00.
        EXPECT_EQ(from.time(), QTime(0, 0));
        // The end is the last millisecond of today and not the current time, so entries dated
        // later today still fall inside the period.
        EXPECT_EQ(to, QDateTime(c.now.date(), QTime(23, 59, 59, 999), Qt::LocalTime));
    }
    // Local midnight of 8 May in summer (two hours ahead of UTC) goes out as 22:00 of the day before.
    EXPECT_TRUE(body(someFilters().copyWith({.period = AnalyticsPeriod::last7}), AnalyticsReport::velocity,
                     local(2025, 5, 15, 10))
                    .contains(R"("date_from":"2025-05-07T22:00:00.000Z")"));
}

// Goes through AnalyticsTemplate::fromJson, so the tests work with the map a template keeps from a
// reply, including the one it has when filters_json is missing. The map is used after the parsed
// document is gone.
JsonMap templateMap(const QByteArray& json) {
    const JsonDocument doc = JsonDocument::parse(json);
    return AnalyticsTemplate::fromJson(doc.root()).filters;
}

// A template is laid over the current filters key by key. A key that is absent, null or of the
// wrong kind leaves its filter alone, while an empty list is a value and clears it.
TEST(AnalyticsFilters, TemplatesKeepTheFiltersTheyStore) {
    // The period is one that is neither the default nor named by a case below, so falling back to
    // the default would show up as a difference from keeping it.
    const AnalyticsFilters start = someFilters().copyWith({.period = AnalyticsPeriod::last90});
    struct Case {
        const char* name;
        QByteArray json;
        AnalyticsFilters expected;
    };
    // In the first case the number 7 becomes the text "7", the empty team_ids drops t1, and the
    // members and health ids, which the template doesn't mention, stay. The assignee_ids are read
    // when member_ids holds no list; with both present, m2 wins over m9.
    const Case cases[] = {
        {"preset and ids", R"({"filters_json":{"date_preset":"last_7_days","project_ids":["a",7],"team_ids":[]}})",
         start.copyWith({.teamIds = QList<QString>{}, .projectIds = QList<QString>{"a", "7"},
                         .period = AnalyticsPeriod::last7})},
        {"unknown preset", R"({"filters_json":{"date_preset":"last_year"}})", start},
        {"assignees stand in", R"({"filters_json":{"member_ids":null,"assignee_ids":["m9"]}})",
         start.copyWith({.memberIds = QList<QString>{"m9"}})},
        {"members win", R"({"filters_json":{"member_ids":["m2"],"assignee_ids":["m9"]}})",
         start.copyWith({.memberIds = QList<QString>{"m2"}})},
        {"a text is no list", R"({"filters_json":{"team_ids":"t9"}})", start},
        {"no filters", R"({"id":1})", start},
    };
    for (const Case& c : cases) EXPECT_EQ(start.withTemplate(templateMap(c.json)), c.expected) << c.name;

    // A template stores the name of the period and not its dates, so one saved today covers the
    // days up to whenever it is opened.
    EXPECT_EQ(start.toTemplate(AnalyticsReport::velocity).toBytes(),
              R"({"project_ids":["p2","p1"],"member_ids":["m1"],"team_ids":["t1"],"date_preset":"last_90_days"})");
    // The health ids are stored for the health report alone. The project ids are stored here as
    // well, although the request body of this report sends them empty.
    EXPECT_EQ(start.toTemplate(AnalyticsReport::projectHealth).toBytes(),
              R"({"project_ids":["p2","p1"],"member_ids":["m1"],"team_ids":["t1"],"health_ids":["h1"],)"
              R"("date_preset":"last_90_days"})");
}

TEST(AnalyticsFilters, EqualityFollowsListOrderButNotLimitOrder) {
    const AnalyticsFilters a = someFilters();
    // The lists compare element by element, so the same two projects in another order make
    // different filters.
    EXPECT_NE(a, a.copyWith({.projectIds = QList<QString>{"p1", "p2"}}));
    AnalyticsWipLimits one;
    one.insert("s1", 1);
    one.insert("s2", 2);
    AnalyticsWipLimits two;
    two.insert("s2", 2);
    two.insert("s1", 1);
    EXPECT_EQ(a.copyWith({.wipLimits = one}), a.copyWith({.wipLimits = two}));
    // Equal values must hash alike, or a hash container could hold the same filters twice. The
    // hash of the limits therefore can't depend on the order in which they were inserted.
    EXPECT_EQ(qHash(a.copyWith({.wipLimits = one})), qHash(a.copyWith({.wipLimits = two})));
    EXPECT_NE(a.copyWith({.wipLimits = one}), a);

    // Kinds are matched exactly, including letter case. The cumulative-flow report has two names:
    // "cumulative-flow" is its kind, while its path uses "cfd", which is not accepted as a kind.
    EXPECT_EQ(analyticsReportOfKind("cumulative-flow"), AnalyticsReport::cumulativeFlow);
    EXPECT_EQ(analyticsReportOfKind("cfd"), std::nullopt);
    EXPECT_EQ(analyticsReportOfKind("Velocity"), std::nullopt);
    EXPECT_EQ(analyticsSeriesPath(AnalyticsReport::cumulativeFlow), "/api/v1/reporting/analytics/cfd/series");
    // Velocity has an Excel path but no CSV path, so a caller has to handle the empty result
    // before offering the export.
    EXPECT_EQ(analyticsCsvPath(AnalyticsReport::velocity), std::nullopt);
    EXPECT_EQ(analyticsExcelPath(AnalyticsReport::velocity), "/api/v1/reporting/analytics/velocity/export/excel");
}

// Hands the root to fromJson whatever its JSON type, so the record itself decides what to do with
// a list or a number there. An exception from fromJson passes through to the test.
template <class R>
R read(const QByteArray& json) {
    const JsonDocument doc = JsonDocument::parse(json);
    return R::fromJson(doc.root());
}

// Single values are read forgivingly: a number sent as text is parsed, the text "abc" counts as 0,
// and a null for an optional value stays empty. The bare 5 in the series is no object and is
// skipped, which leaves two rows out of three entries.
TEST(AnalyticsRecords, VelocityReadsLeniently) {
    const auto v = read<AnalyticsVelocity>(R"({
        "kpis": {"avg_velocity": "12.5", "completed_sprint_count": 2.5, "commitment_accuracy_pct": null},
        "meta": {"bucket": "phase", "min_sprints_met": false},
        "series": [{"sprint_id": 7, "sprint_name": "S7", "committed": "abc", "completed": 3},
                   {"sprint_id": "8", "completed_at": "2026-03-01T10:00:00Z"}, 5],
        "average_line": [{"sprint_id": "7", "value": 10}, {"sprint_id": "7", "value": 12}],
        "last_updated_at": "not a date"})");
    // An assertion and not an expectation, because the next lines index the list; with fewer rows
    // they would read past its end.
    ASSERT_EQ(v.series.size(), 2);
    EXPECT_EQ(v.series[0].id, "7");
    EXPECT_EQ(v.series[0].committed, 0);
    EXPECT_EQ(v.series[1].name, "");
    EXPECT_TRUE(v.series[1].completedAt.has_value());
    // The average line is matched to the series by sprint id and has one slot per row. Sprint 7 is
    // listed twice and the later 12 replaces 10; sprint 8 has no entry, so its slot stays empty
    // and doesn't shift the others.
    EXPECT_EQ(v.average, (QList<std::optional<double>>{12.0, std::nullopt}));
    EXPECT_EQ(v.avgVelocity, 12.5);
    EXPECT_EQ(v.count, 3);  // halves away from zero
    EXPECT_EQ(v.commitmentPct, std::nullopt);
    EXPECT_EQ(v.bucket, VelocityBucket::phase);
    EXPECT_FALSE(v.hasEnough);
    EXPECT_EQ(v.lastUpdated, std::nullopt);
    // A null flag, or a missing one, counts as enough sprints; in this test an explicit false is
    // what switches hasEnough off.
    EXPECT_TRUE(read<AnalyticsVelocity>(R"({"meta": {"min_sprints_met": null}})").hasEnough);
    EXPECT_TRUE(read<AnalyticsVelocity>(R"([1, 2])").series.isEmpty());  // not an object: defaults
    // A whole section of the wrong kind is an error, unlike a bad single value: here kpis is a
    // list where an object belongs.
    EXPECT_THROW(read<AnalyticsVelocity>(R"({"kpis": [1]})"), JsonError);
}

TEST(AnalyticsRecords, FlowMergesRepeatedStatusesAndFindsTodaysBreaches) {
    const auto flow = read<AnalyticsFlow>(R"({
        "dates": ["2026-03-01", "2026-03-02"],
        "series": [{"status_id": "a", "values": [1, 2, 3]}, {"status_id": "a", "values": [10, 20]},
                   {"status_id": "b", "values": [1]}, {"status_id": "b", "values": [1, 1, "x"]}],
        "statuses": [{"id": "b", "sort_order": 2, "category": "done"}, {"id": "a", "sort_order": 1, "color": ""}],
        "wip_breaches": [{"status_id": "a", "date": "2026-03-01"}, {"status_id": "b", "date": "2026-03-02"}],
        "indicators": {"current_wip": "4", "avg_cycle_days": null, "avg_lead_days": 2.5},
        "meta": {"rollup_by_category": "true"}})");
    EXPECT_EQ(flow.counts.value("a"), (QList<double>{11, 22, 3}));  // the longer list's tail is kept
    // The longer list may also come second. The first day adds 1 and 1, the second has just the 1,
    // and the unreadable "x" counts as 0 but still keeps its day.
    EXPECT_EQ(flow.counts.value("b"), (QList<double>{2, 1, 0}));
    // The breach of b is dated 2026-03-02, the last of the reply's dates. The one of a is a day
    // older and is left out.
    EXPECT_EQ(flow.breachedNow, (QSet<QString>{"b"}));
    ASSERT_EQ(flow.statuses.size(), 2);
    // The reply lists b first; the statuses are put in order by sort_order, so a with 1 comes
    // before b with 2.
    EXPECT_EQ(flow.statuses[0].id, "a");
    EXPECT_EQ(flow.statuses[0].color, std::nullopt);
    EXPECT_EQ(flow.statuses[1].category, FlowStatusCategory::done);
    EXPECT_EQ(flow.currentWip, 4);
    EXPECT_EQ(flow.cycleDays, std::nullopt);
    EXPECT_EQ(flow.leadDays, 2.5);
    // The text "true" does not switch the flag on; it needs a JSON boolean.
    EXPECT_FALSE(flow.rolledUpByCategory);
    // Dates must be a list and values must be a list. Reading a lone text or an object as empty
    // would draw a blank chart for a malformed reply, so both throw.
    EXPECT_THROW(read<AnalyticsFlow>(R"({"dates": "2026-03-01"})"), JsonError);
    EXPECT_THROW(read<AnalyticsFlow>(R"({"series": [{"status_id": "a", "values": {}}]})"), JsonError);
}

TEST(AnalyticsRecords, StatusTimeReadsPagesAndSegmentsAndRefusesABadSummary) {
    const auto tis = read<AnalyticsStatusTime>(R"({
        "summary": {"avg_cycle_days": "4.5", "issue_count": 30, "status_visit_count": 2, "outlier_count": null},
        "aggregate": [{"status_id": 3, "status_name": "Doing", "avg_days": 2, "count": "7", "color": ""}],
        "issues": [{"task_id": 9, "task_key": "", "is_outlier": "true", "total_days": "x",
                    "segments": [{"status_id": 3, "days": 1.5, "is_outlier": true}, 4]}]})");
    EXPECT_EQ(tis.avgCycleDays, 4.5);
    // The issue count comes from the summary and the total from the pagination. The 30 here is not
    // taken over as the total when pagination is missing.
    EXPECT_EQ(tis.issueCount, 30);
    // A null count reads as 0, whereas a null average such as the velocity report's commitment
    // percentage stays empty.
    EXPECT_EQ(tis.outlierCount, 0);
    EXPECT_EQ(tis.total, 0);  // no pagination
    ASSERT_EQ(tis.statuses.size(), 1);
    EXPECT_EQ(tis.statuses[0].statusId, "3");
    EXPECT_EQ(tis.statuses[0].count, 7);
    EXPECT_EQ(tis.statuses[0].color, std::nullopt);
    ASSERT_EQ(tis.tasks.size(), 1);
    EXPECT_EQ(tis.tasks[0].taskId, "9");
    EXPECT_FALSE(tis.tasks[0].isOutlier);  // the text "true" is no flag
    EXPECT_EQ(tis.tasks[0].totalDays, 0);
    // The second segment is the number 4 and not an object, so it is dropped while its neighbour
    // is kept.
    ASSERT_EQ(tis.tasks[0].segments.size(), 1);
    EXPECT_TRUE(tis.tasks[0].segments[0].isOutlier);
    EXPECT_EQ(read<AnalyticsStatusTime>(R"({"pagination": {"total": 31}})").total, 31);
    EXPECT_THROW(read<AnalyticsStatusTime>(R"({"summary": [1]})"), JsonError);
}

// An enumeration text that isn't recognised never fails the reply; it falls back to a neutral
// member of its type. A wrong kind of kpis still throws, as the last two lines show.
TEST(AnalyticsRecords, ProjectReportsReadTheirEnumerationsAndDefaults) {
    const auto health = read<AnalyticsHealth>(R"({"kpis": {"on_track": 5, "at_risk": "2"},
        "projects": [{"project_id": 1, "health_tone": "off_track", "due_date": "2026-05-01"},
                     {"project_id": "2", "health_tone": "On_Track", "delivery_confidence": ""}],
        "last_updated_at": "2026-03-01T10:00:00Z"})");
    EXPECT_EQ(health.onTrack, 5);
    EXPECT_EQ(health.atRisk, 2);
    ASSERT_EQ(health.rows.size(), 2);
    EXPECT_EQ(health.rows[0].tone, HealthTone::offTrack);
    // A bare day without a time is accepted as a due date.
    EXPECT_TRUE(health.rows[0].due.has_value());
    EXPECT_EQ(health.rows[1].tone, HealthTone::notSet);  // the wire values are case-sensitive
    EXPECT_EQ(health.rows[1].confidence, std::nullopt);
    EXPECT_TRUE(health.lastUpdated.has_value());

    const auto utilization = read<AnalyticsUtilization>(R"({"members": [{"status": "OVER"}, {"status": "optimal"},
        {"status": "over", "team_member_id": 4, "utilization_pct": "100.1"}]})");
    ASSERT_EQ(utilization.rows.size(), 3);
    // "OVER" in capitals is not recognised and falls back to under, so a change of letter case by
    // the service would show overloaded members as underused without any error.
    EXPECT_EQ(utilization.rows[0].level, UtilizationLevel::under);
    EXPECT_EQ(utilization.rows[1].level, UtilizationLevel::optimal);
    EXPECT_EQ(utilization.rows[2].level, UtilizationLevel::over);
    EXPECT_EQ(utilization.rows[2].memberId, "4");
    EXPECT_EQ(utilization.rows[2].pct, 100.1);

    const auto budget = read<AnalyticsBudget>(R"({"kpis": {"total_budget": "1000", "over_budget_count": 1},
        "projects": [{"alert": "high", "has_budget": true}, {"currency": "eur", "has_budget": "true", "alert": "High"},
                     {"currency": "", "spent": "12.5"}]})");
    EXPECT_EQ(budget.totalBudget, 1000);
    ASSERT_EQ(budget.rows.size(), 3);
    // A missing currency and an empty one both become USD.
    EXPECT_EQ(budget.rows[0].currency, "USD");
    EXPECT_EQ(budget.rows[0].alert, BudgetAlert::high);
    EXPECT_TRUE(budget.rows[0].hasBudget);
    EXPECT_EQ(budget.rows[1].currency, "eur");  // kept as sent
    EXPECT_FALSE(budget.rows[1].hasBudget);
    // "High" differs from "high" by its capital letter, so the row has no alert.
    EXPECT_EQ(budget.rows[1].alert, BudgetAlert::none);
    EXPECT_EQ(budget.rows[2].currency, "USD");
    EXPECT_EQ(budget.rows[2].spent, 12.5);

    const auto milestones = read<AnalyticsMilestones>(R"({"kpis": {"late": 2},
        "milestones": [{"milestone_id": 1, "project_id": "p1", "planned_date": null, "variance_days": "-3"}]})");
    EXPECT_EQ(milestones.late, 2);
    ASSERT_EQ(milestones.rows.size(), 1);
    EXPECT_EQ(milestones.rows[0].id, "1");
    EXPECT_EQ(milestones.rows[0].planned, std::nullopt);
    // A negative number sent as text keeps its sign.
    EXPECT_EQ(milestones.rows[0].varianceDays, -3);

    const auto time = read<AnalyticsTimeReport>(R"({"kpis": {"logged_hours": "12.25"},
        "rows": [{"team_member_id": "m1", "project_id": "p1", "nonbillable_hours": 2}],
        "projects": [{"project_id": "p1", "updated_at": "2026-03-02T10:00:00Z"}]})");
    EXPECT_EQ(time.logged, 12.25);
    ASSERT_EQ(time.rows.size(), 1);
    EXPECT_EQ(time.rows[0].nonBillable, 2);
    ASSERT_EQ(time.projects.size(), 1);
    EXPECT_TRUE(time.projects[0].updatedAt.has_value());

    const auto planned = read<AnalyticsPlannedTasks>(R"({"kpis": {"planned": 12, "completed": 5},
        "projects": [{"project_id": 3, "variance_days": 1.3}]})");
    EXPECT_EQ(planned.planned, 12);
    ASSERT_EQ(planned.rows.size(), 1);
    EXPECT_EQ(planned.rows[0].projectId, "3");
    // Neither a text nor a number passes for the kpis object. Both throw, so a broken reply isn't
    // shown as a report full of zeros.
    EXPECT_THROW(read<AnalyticsPlannedTasks>(R"({"kpis": "none"})"), JsonError);
    EXPECT_THROW(read<AnalyticsBudget>(R"({"kpis": 1})"), JsonError);
}

struct Row {
    QString id;
    // Empty for a row that has no date; such rows sort after the dated ones.
    std::optional<QDateTime> at;
};

// The arguments after the rows are the id reader, the number of known projects, the selected ids
// and the date reader. The result is ordered from the latest to the oldest, whatever the order of
// the input or of the selection.
TEST(AnalyticsRecords, ChartRowsPreferTheSelectionThenTheLatest) {
    QList<Row> rows;
    const QDateTime base = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);
    // Each row is a minute later than the one before, so id 24 is the latest and the ids can be
    // read as dates.
    for (int i = 0; i < 25; ++i) rows.append({QString::number(i), base.addSecs(i * 60)});
    rows.append({"undated", std::nullopt});
    const std::function<QString(const Row&)> id = [](const Row& r) { return r.id; };
    const std::function<std::optional<QDateTime>(const Row&)> at = [](const Row& r) { return r.at; };
    const auto ids = [](const QList<Row>& list) {
        QList<QString> out;
        for (const Row& r : list) out.append(r.id);
        return out;
    };
    // With no selection the 26 rows are cut to the 20 latest, ids 24 down to 5. The undated row
    // sorts last and so falls outside the cut.
    const QList<Row> latest = chartRows<Row>(rows, id, 10, {}, at);
    ASSERT_EQ(latest.size(), 20);
    EXPECT_EQ(latest.first().id, "24");
    EXPECT_EQ(latest.last().id, "5");
    EXPECT_EQ(ids(chartRows<Row>(rows, id, 10, {"3", "undated", "7"}, at)), (QList<QString>{"7", "3", "undated"}));
    // Three selected out of three known counts as everything, so rows with other ids come back
    // too, along with the undated one.
    EXPECT_EQ(chartRows<Row>(rows, id, 3, {"1", "2", "3"}, at).size(), 26);  // all known projects: no cap
    EXPECT_EQ(chartRows<Row>(rows, id, 0, {"1", "2", "3"}, at).size(), 3);   // still loading: no "all"
    // A selection that matches no row falls back to the latest rows and doesn't leave the chart
    // empty.
    EXPECT_EQ(ids(chartRows<Row>(rows, id, 10, {"nothing"}, at)), ids(latest));
}

TEST(AnalyticsTexts, SignsFollowTheNumberAndHoursGroupPerLocale) {
    const QLocale en(QStringLiteral("en_US"));
    const QLocale de(QStringLiteral("de_DE"));
    EXPECT_EQ(analyticsDays(en, "days", 0), "0 days");
    // The sign is taken from the value before rounding: 0.04 is shown as 0 but is still more than
    // zero, so it gets a plus, while an exact 0 gets none.
    EXPECT_EQ(analyticsDays(en, "days", 0.04), "+0 days");
    EXPECT_EQ(analyticsDays(en, "days", 2.5), "+2.5 days");
    EXPECT_EQ(analyticsDays(en, "days", -3), "-3 days");
    EXPECT_EQ(analyticsHours(en, 0), "0h");
    EXPECT_EQ(analyticsHours(en, 1234.56), "1,234.6h");
    EXPECT_EQ(analyticsHours(de, 1234.56), "1.234,6h");
    // A half goes away from zero: 12.25 becomes 12.3, where rounding to even would give 12.2. A
    // whole number, as in the next line, shows no decimal.
    EXPECT_EQ(analyticsOne(en, 12.25), "12.3");
    EXPECT_EQ(analyticsOne(en, 8), "8");
    EXPECT_EQ(analyticsCount(en, 1234), "1,234");
    EXPECT_EQ(analyticsDate(en, std::nullopt), "—");
}

TEST(AnalyticsTexts, SortedRowsAndTheLatestNote) {
    const QList<int> rows = {3, 1, 2};
    const QMap<QString, std::function<int(const int&)>> keys = {{"n", [](const int& v) { return v; }}};
    const auto sorted = [&](std::optional<TlSort> sort) { return sortedRows<int, int>(rows, sort, keys); };
    // Without a sort, or with a column that has no key, the input comes back unsorted and still
    // shares its data, so no elements are copied.
    EXPECT_TRUE(sorted(std::nullopt).isSharedWith(rows));  // the very same list
    EXPECT_TRUE(sorted(TlSort{"other", true}).isSharedWith(rows));
    EXPECT_EQ(sorted(TlSort{"n", true}), (QList<int>{1, 2, 3}));
    EXPECT_EQ(sorted(TlSort{"n", false}), (QList<int>{3, 2, 1}));
    // The pointer owns the catalogue and has to stay in scope, because the reference below points
    // into it.
    const std::unique_ptr<AppLocalizations> catalogue = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    const AppLocalizations& en = *catalogue;
    // The note is for a shortened chart: with 5 rows out of 5 there is nothing to explain, with 20
    // out of 25 there is.
    EXPECT_EQ(latestNote(en, 5, 5), std::nullopt);
    EXPECT_EQ(latestNote(en, 25, 20),
              "Showing the latest updated 20 projects in this graph. Select all projects to show every project.");
}

// Table keys that are a number or a text sort as the variant orders them (numbers first), equal keys keep
// their order both ways.
TEST(AnalyticsTexts, SortedRowsByNumberOrTextKeepEqualRowsInPlace) {
    using Key = std::variant<double, QString>;
    struct Row {
        QString id;
        Key key;
        bool operator==(const Row&) const = default;
    };
    const QList<Row> rows = {{"a", QStringLiteral("b")}, {"b", 2.0}, {"c", QStringLiteral("a")},
                             {"d", 2.0}, {"e", -1.0}, {"f", QStringLiteral("b")}};
    // The key keeps its type inside the variant. Numbers are thus compared as numbers and not as
    // text, and a number and a text can still be ordered against each other.
    const QMap<QString, std::function<Key(const Row&)>> keys = {{"k", [](const Row& r) { return r.key; }}};
    const auto ids = [&](bool ascending) {
        QString out;
        for (const Row& r : sortedRows<Row, Key>(rows, TlSort{"k", ascending}, keys)) out += r.id;
        return out;
    };
    // Traced: e has -1, b and d both have 2, c has "a", and a and f both have "b".
    EXPECT_EQ(ids(true), "ebdcaf");
    // Not the ascending result reversed, which would be "facdbe". The pairs a, f and b, d keep
    // their input order, so descending has to be a stable sort with the comparison turned round.
    EXPECT_EQ(ids(false), "afcbde");
}

class AnalyticsServiceTest : public ::testing::Test {
protected:
    // The replies are scripted before the container is built, and the fixture keeps its own share
    // of the transport so that tests can look at the requests afterwards.
    AnalyticsServiceTest() {
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        // A function and not a fixed reply: it reads templatesReply when the request arrives, so a
        // test can assign a new reply halfway through and the next lookup gets it.
        transport->on("GET", "/api/v1/reporting/analytics/templates", [this](const HttpRequest&) {
            return FakeReply::json(200, templatesReply);
        });
        transport->on("POST", "/api/v1/reporting/analytics/templates",
                      FakeReply::json(200, R"({"done": true, "body": {"id": 5, "name": "Mine"}})"));
        // The path is registered in its encoded form. An id with a bare slash would make a
        // different path and miss this reply.
        transport->on("PATCH", "/api/v1/reporting/analytics/templates/a%2Fb",
                      FakeReply::json(200, R"({"done": true, "body": {}})"));
        container = std::make_unique<Container>(test::scriptedScope(transport));
    }
    AnalyticsApi& api() { return *container->read(analyticsApiProvider); }
    // Needs at least one request. Tests wait for their call first, so the last request is that
    // call's own and not an earlier one.
    const HttpRequest& last() const { return transport->requests().last(); }

    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::unique_ptr<Container> container;
    // The two real defaults have different periods, 14 and 60 days, so the resulting period tells
    // which template was applied.
    QByteArray templatesReply = R"({"done": true, "body": [
        {"id": "t1", "name": "Plain", "is_default": "true", "filters_json": {"date_preset": "last_7_days"}},
        {"id": "t2", "name": "First", "is_default": true, "filters_json": {"date_preset": "last_14_days"}},
        {"id": "t3", "name": "Second", "is_default": true, "filters_json": {"date_preset": "last_60_days"}}]})";
};

TEST_F(AnalyticsServiceTest, TemplateCallsTrimNamesAndEncodeIds) {
    const AnalyticsTemplate saved = test::waitFor(
        api().saveTemplate(AnalyticsReport::velocity, "  Mine  ", someFilters(), true, false));
    EXPECT_EQ(saved.id, "5");
    // The request names the filters "filters", while replies carry them as "filters_json". The
    // period is stored as its preset and the name has lost its outer spaces.
    EXPECT_EQ(last().body.value_or(QByteArray()),
              R"({"name":"Mine","report_kind":"velocity","filters":{"project_ids":["p2","p1"],"member_ids":["m1"],)"
              R"("team_ids":["t1"],"date_preset":"last_30_days"},"is_workspace_shared":true,"is_default":false})");
    test::waitFor(api().renameTemplate("a/b", " New "));
    EXPECT_EQ(last().path, "/api/v1/reporting/analytics/templates/a%2Fb");
    EXPECT_EQ(last().body.value_or(QByteArray()), R"({"name":"New"})");
    const QList<AnalyticsTemplate> list = test::waitFor(api().templates("velocity"));
    EXPECT_EQ(last().query.value(0).second, "velocity");
    ASSERT_EQ(list.size(), 3);
    EXPECT_FALSE(list[0].isDefault);  // the text "true" is no flag
}

// An empty team stands for a user without one; the filters then start with no team selected.
AuthUser userOfTeam(const QString& team) {
    return AuthUser({.id = "u1", .email = "u@x.test", .teamId = team});
}

TEST_F(AnalyticsServiceTest, TheFirstDefaultAppliesUnlessTheUserWasFirst) {
    AnalyticsReportFilters state(AnalyticsReport::velocity, userOfTeam("t1"), std::nullopt);
    EXPECT_EQ(state.filters(), AnalyticsFilters().copyWith({.teamIds = QList<QString>{"t1"}}));
    int changes = 0;
    QObject::connect(&state, &AnalyticsReportFilters::changed, [&] { ++changes; });
    // Takes the pending lookup and returns before it has finished, so the result has to be awaited
    // through the changed signal.
    state.applyDefaultTemplate(api().templates("velocity"));
    ASSERT_TRUE(test::waitUntil([&] { return changes > 0; }));
    // Gives a second change the chance to arrive; without these turns, the count of 1 below could
    // be read too early.
    test::runTurns();
    EXPECT_EQ(state.filters().period, AnalyticsPeriod::last14);  // the first of two defaults
    EXPECT_EQ(changes, 1);
    // Applying a default doesn't count as an action of the user.
    EXPECT_FALSE(state.touched());

    // A pick before the list arrives wins.
    AnalyticsReportFilters picked(AnalyticsReport::velocity, userOfTeam("t1"), std::nullopt);
    picked.applyDefaultTemplate(api().templates("velocity"));
    // Follows the lookup with no event loop turn in between, so the user's choice is in place
    // before the reply is handled.
    picked.setFilters(picked.filters().copyWith({.teamIds = QList<QString>{"t2"}}));
    test::runTurns(10);  // the fake's answer and what follows it
    // Still the starting period. Had the template been applied, it would be the 14 days of t2.
    EXPECT_EQ(picked.filters().period, AnalyticsPeriod::last30);
    EXPECT_EQ(picked.filters().teamIds, QList<QString>{"t2"});

    // A page closed before the reply: nothing runs on it.
    auto* closed = new AnalyticsReportFilters(AnalyticsReport::velocity, userOfTeam("t1"), std::nullopt);
    closed->applyDefaultTemplate(api().templates("velocity"));
    delete closed;
    // There is no object left to compare. These turns let the reply arrive after the deletion, and
    // a continuation that still used the object would run here.
    test::runTurns(10);

    // A failed lookup keeps the start.
    templatesReply = R"({"done": false, "message": "no"})";
    // The user has no team, so the start equals plain default filters and anything taken from the
    // failed reply would show.
    AnalyticsReportFilters failed(AnalyticsReport::velocity, userOfTeam(""), std::nullopt);
    failed.applyDefaultTemplate(api().templates("velocity"));
    test::runTurns(10);
    EXPECT_EQ(failed.filters(), AnalyticsFilters());
    EXPECT_FALSE(failed.shouldLoad());
}

TEST_F(AnalyticsServiceTest, AnOpenedTemplateAppliesOverTheStart) {
    AnalyticsTemplate opened;
    // The template names no team, so the user's own team stays, while projects and period come
    // from the template. It is passed to the constructor and takes effect at once, without a
    // lookup.
    opened.filters = templateMap(R"({"filters_json":{"project_ids":["p9"],"date_preset":"this_quarter"}})");
    AnalyticsReportFilters state(AnalyticsReport::cumulativeFlow, userOfTeam("t1"), opened);
    EXPECT_EQ(state.filters().projectIds, QList<QString>{"p9"});
    EXPECT_EQ(state.filters().teamIds, QList<QString>{"t1"});
    EXPECT_EQ(state.filters().period, AnalyticsPeriod::thisQuarter);
}

}  // namespace
}  // namespace tallowen
