// The time reports' data: the common body and the reports that wait for it, the members-time filters,
// and the team-lead readings, over a scripted service.
#include <gtest/gtest.h>

#include <QCoroTimer>
#include <QTimeZone>

#include "core/json/json_error.h"
#include "core/json/json_reader.h"
#include "core/utils/errors.h"
#include "features/reporting/application/report_filters.h"
#include "features/reporting/application/time_report_providers.h"
#include "features/reporting/data/team_lead_api.h"
#include "features/reporting/data/time_reports_api.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// The record `Row` reads from `json`.
template <class Row>
Row read(const QByteArray& json) {
    const JsonDocument doc = JsonDocument::parse(json);
    return Row::fromJson(doc.root());
}

class TimeReportsTest : public ::testing::Test {
protected:
    TimeReportsTest() {
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        transport->on("GET", "/api/v1/reporting/overview/teams", [this](const HttpRequest&) {
            return FakeReply::json(200, teamsReply);
        });
        transport->on("POST", "/api/v1/reporting/allocation/categories",
                      FakeReply::json(200, R"({"done": true, "body": [{"id": 7, "name": "Design", "color_code": null}]})"));
        transport->on("POST", "/api/v1/reporting/allocation/projects",
                      FakeReply::json(200, R"({"done": true, "body": [{"id": "p1", "name": "Web"}, {"id": "p2"}]})"));
        transport->on("POST", "/api/v1/reporting/allocation/", FakeReply::json(200, R"({"done": true, "body": {
            "users": [{"id": 1, "name": "Ada", "total_time": "2h"}, {"id": "u2", "name": null, "total_time": "1h"}],
            "projects": {"data": [{"name": "Web", "progress": "150", "color_code": "#123456", "total": "3h",
                                   "time_logs": [{"time_logged": "2h"}]},
                                  {"name": "App", "progress": "n/a", "time_logs": "none"}]}}})"));
        transport->on("GET", "/api/v1/reporting-export/allocation/export", [this](const HttpRequest&) {
            return FakeReply::json(200, exportReply);
        });
        transport->on("POST", "/api/v1/reporting/time-reports/projects/", FakeReply::json(200, R"({"done": true,
            "body": [{"id": 3, "name": "Web", "logged_time": 5399.5}, {"id": "b", "logged_time": "12.4"},
                     {"id": "c", "logged_time": "x", "color_code": 5}]})"));
        transport->on("POST", "/api/v1/reporting/time-reports/estimated-vs-actual", FakeReply::json(200, R"({"done": true,
            "body": [{"name": "Web", "value": 3, "estimated_value": "2.5", "end_date": "2025-03-31T00:00:00Z"},
                     {"name": "App", "value": null, "estimated_value": "x", "end_date": "2025-3-1"}]})"));
        transport->on("POST", "/api/v1/reporting/time-reports/members/", [this](const HttpRequest&) {
            return FakeReply::json(200, membersReply);
        });
        transport->on("GET", "/api/v1/reporting/members", FakeReply::json(200, R"({"done": true, "body": {"total": 3,
            "members": [{"id": "m1", "name": "Ada"}, {"id": "m2", "name": "Ben"}, {"id": "m3", "name": "Carla"}]}})"));
        container = std::make_unique<Container>(test::scriptedScope(transport));
    }

    template <class P>
    auto loaded(const P& provider) {
        subs.push_back(container->listen(provider, [](const auto*, const auto&) {}));
        return test::waitFor(container->future(provider));
    }
    TimeReportFiltersNotifier& filters() { return container->notifier(timeReportFiltersProvider); }
    QByteArray lastBody(const QString& path) const {
        return transport->requestsTo("POST", path).last().body.value_or(QByteArray());
    }

    QByteArray teamsReply = R"({"done": true, "body": [{"id": "t1", "name": "Studio"}, {"id": 2, "name": "Guild"}]})";
    QByteArray exportReply = "PK\x03\x04";
    QByteArray membersReply = R"({"done": true, "body": {"totals": {"total_time_logs": "1.5"},
        "filteredRows": [{"name": "Ada", "logged_time": 5399.5, "utilization_percent": "80.5",
                          "utilization_state": "over", "over_under_utilized_hours": -1.5}, "skip"]}})";
    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::unique_ptr<Container> container;
    std::vector<Subscription> subs;
};

TEST_F(TimeReportsTest, BodyAtStartListsEverythingInEffect) {
    const std::optional<TimeReportBody> body = loaded(timeReportBodyProvider);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->teams, (QList<QString>{"t1", "2"}));
    EXPECT_EQ(body->categories, QList<QString>{"7"});
    EXPECT_EQ(body->projects, (QList<QString>{"p1", "p2"}));
    const QByteArray json = body->json();
    EXPECT_TRUE(json.startsWith(R"({"teams":["t1","2"],"projects":["p1","p2"],"categories":["7"],"duration":"LAST_WEEK","date_range":[")"))
        << json.constData();
    EXPECT_TRUE(json.endsWith(R"(],"archived":false,"billable":{"billable":true,"nonBillable":true},"noCategory":true})"))
        << json.constData();

    // A custom period with one day sends the key with null; all time still sends its days.
    filters().update([](const TimeReportFilters& f) {
        return f.copyWith([](TimeReportFiltersFields& x) {
            x.duration = ReportDuration::custom;
            x.from = QStringLiteral("2025-01-02");
        });
    });
    EXPECT_TRUE(loaded(timeReportBodyProvider)->json().contains(R"("duration":"LAST_WEEK","date_range":null,)"));
    filters().update([](const TimeReportFilters& f) {
        return f.copyWith([](TimeReportFiltersFields& x) { x.duration = ReportDuration::allTime; });
    });
    const std::optional<TimeReportBody> allTime = loaded(timeReportBodyProvider);
    ASSERT_TRUE(allTime && allTime->dateRange);
    EXPECT_EQ(allTime->duration, "ALL_TIME");
}

TEST_F(TimeReportsTest, NoTeamGivesNoBodyAndNoReportRequest) {
    teamsReply = R"({"done": true, "body": []})";
    EXPECT_EQ(loaded(timeReportBodyProvider), std::nullopt);
    EXPECT_EQ(loaded(timesheetProvider), std::nullopt);
    EXPECT_EQ(loaded(projectTimesProvider), std::nullopt);
    EXPECT_EQ(loaded(memberTimesProvider), std::nullopt);
    EXPECT_EQ(transport->count("POST", "/api/v1/reporting/allocation/"), 0);
    EXPECT_EQ(transport->count("POST", "/api/v1/reporting/time-reports/projects/"), 0);
    EXPECT_EQ(transport->count("POST", "/api/v1/reporting/time-reports/members/"), 0);
    EXPECT_EQ(transport->count("POST", "/api/v1/reporting/allocation/categories"), 0);
}

TEST_F(TimeReportsTest, TimesheetReadsShortAndMissingLogsAndExportsFromTheBody) {
    const std::optional<Timesheet> sheet = loaded(timesheetProvider);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->people.size(), 2);
    EXPECT_EQ(sheet->people[0], (TimesheetPerson{QStringLiteral("1"), QStringLiteral("Ada"), QStringLiteral("2h")}));
    EXPECT_EQ(sheet->people[1].name, "");
    ASSERT_EQ(sheet->projects.size(), 2);
    EXPECT_EQ(sheet->projects[0].logs, QList<QString>{"2h"});  // shorter than the people
    EXPECT_EQ(sheet->projects[0].progress, 150);
    EXPECT_TRUE(sheet->projects[1].logs.isEmpty());
    EXPECT_EQ(sheet->projects[1].progress, 0);
    EXPECT_EQ(transport->requestsTo("POST", "/api/v1/reporting/allocation/").last().url.query(), "archived=false");

    TimeReportBody body = *loaded(timeReportBodyProvider);
    body.dateRange = std::pair(QStringLiteral("2025-01-01"), QStringLiteral("2025-01-07"));
    const auto api = container->read(timeReportsApiProvider);
    EXPECT_EQ(test::waitFor(api->exportTimesheet(body)), QByteArray("PK\x03\x04"));
    EXPECT_EQ(transport->requests().last().url.query(QUrl::FullyDecoded).toStdString(),
              "teams=t1,2&projects=p1,p2&duration=LAST_WEEK&date_range=2025-01-01,2025-01-07&include_archived=false"
              "&billable=true&nonBillable=true");
    body.dateRange.reset();
    test::waitFor(api->exportTimesheet(body));
    EXPECT_FALSE(transport->requests().last().url.query().contains("date_range"));

    // A refusal is an error, never a file.
    exportReply = R"({"done": false, "message": "No data"})";
    EXPECT_THROW(test::waitFor(api->exportTimesheet(body)), RequestException);
}

TEST_F(TimeReportsTest, ReportRowsReadLeniently) {
    const QList<ProjectTimeRow> rows = *loaded(projectTimesProvider);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].id, "3");
    EXPECT_EQ(rows[0].seconds, 5400);
    EXPECT_EQ(rows[1].seconds, 12);
    EXPECT_EQ(rows[2].seconds, 0);
    EXPECT_EQ(rows[2].color, std::nullopt);  // an unreadable colour draws grey

    const QList<EstimateActualRow> estimates = *loaded(estimateVsActualProvider);
    ASSERT_EQ(estimates.size(), 2);
    EXPECT_EQ(estimates[0].estimated, 2.5);
    EXPECT_EQ(estimates[0].actual, 3);
    EXPECT_EQ(estimates[0].end, QString("2025-03-31"));
    EXPECT_EQ(estimates[1].actual, 0);
    EXPECT_EQ(estimates[1].estimated, 0);
    EXPECT_EQ(estimates[1].end, std::nullopt);
    EXPECT_TRUE(lastBody("/api/v1/reporting/time-reports/estimated-vs-actual")
                    .endsWith(R"("noCategory":true,"type":"WORKING_DAYS","selectNoCategory":true})"));
    container->notifier(estimateInManDaysProvider).set(true);
    loaded(estimateVsActualProvider);
    EXPECT_TRUE(lastBody("/api/v1/reporting/time-reports/estimated-vs-actual").contains(R"("type":"MAN_DAYS")"));
}

TEST_F(TimeReportsTest, MembersTimeSendsItsFiltersAndPromptsWhenNothingIsChosen) {
    const std::optional<MemberTimeReport> report = loaded(memberTimesProvider);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->loggedHours, 1.5);
    EXPECT_EQ(report->estimatedHours, 0);
    ASSERT_EQ(report->rows.size(), 1);
    EXPECT_EQ(report->rows[0].seconds, 5400);
    EXPECT_EQ(report->rows[0].overUnderHours, -1.5);
    const QByteArray first = lastBody("/api/v1/reporting/time-reports/members/");
    EXPECT_TRUE(first.endsWith(R"("noCategory":true,"members":["m1","m2","m3"],"utilization":["under","optimal","over"],)"
                               R"("showOnlyMembersWithTimeLogs":false})"))
        << first.constData();
    EXPECT_FALSE(first.contains("department_ids"));

    auto& extra = container->notifier(memberTimeFiltersProvider);
    extra.update([](const MemberTimeFilters& f) {
        return f.copyWith({.memberIds = TextSet{"m2"}, .departmentIds = TextSet{"d1", "__no_department__"}});
    });
    loaded(memberTimesProvider);
    EXPECT_TRUE(lastBody("/api/v1/reporting/time-reports/members/")
                    .contains(R"("department_ids":["d1","__no_department__"],"members":["m2"],)"));

    // None chosen: the prompt, and no request.
    const int asked = transport->count("POST", "/api/v1/reporting/time-reports/members/");
    for (const MemberTimeFilters::Change& change :
         {MemberTimeFilters::Change{.departmentIds = TextSet()}, MemberTimeFilters::Change{.memberIds = TextSet()},
          MemberTimeFilters::Change{.states = TextSet()}}) {
        extra.update([&](const MemberTimeFilters&) { return MemberTimeFilters().copyWith(change); });
        EXPECT_EQ(loaded(memberTimesProvider), std::nullopt);
    }
    EXPECT_EQ(transport->count("POST", "/api/v1/reporting/time-reports/members/"), asked);

    // All departments again drops the key.
    extra.update([](const MemberTimeFilters& f) {
        return f.copyWith({.departmentIds = std::optional<TextSet>(), .states = MemberTimeFilters().states});
    });
    loaded(memberTimesProvider);
    EXPECT_FALSE(lastBody("/api/v1/reporting/time-reports/members/").contains("department_ids"));

    membersReply = R"({"done": true, "body": {"totals": [], "filteredRows": []}})";
    container->invalidate(memberTimesProvider);
    EXPECT_THROW(loaded(memberTimesProvider), JsonError);
}

TEST(TeamLeadReading, CountsRealsDatesAndMissingTotals) {
    const std::pair<const char*, qint64> counts[] = {{"\"7\"", 7}, {"7.5", 8}, {"\"7.5\"", 8}, {"-2.5", -3},
                                                     {"\"n/a\"", 0}, {"null", 0}};
    for (const auto& [json, count] : counts) {
        const LedPerformanceRow row = read<LedPerformanceRow>(QByteArray(R"({"managed_member_id": 4, "assigned_tasks": )") + json + "}");
        EXPECT_EQ(row.assigned, count) << json;
        EXPECT_EQ(row.id, "4");
    }
    EXPECT_EQ(read<LedPerformanceRow>(R"({"completion_percentage": "66.666"})").completion, 66.666);
    EXPECT_EQ(read<LedPerformanceRow>(R"({"total_time_minutes": 3600})").seconds, 3600);

    const LedLog utc = read<LedLog>(
        R"({"time_log_id": 1, "logged_at": "2024-03-07T09:15:00Z", "description": "", "logged_by_timer": "true"})");
    ASSERT_TRUE(utc.at);
    EXPECT_EQ(utc.at->toUTC(), QDateTime(QDate(2024, 3, 7), QTime(9, 15), Qt::UTC));
    EXPECT_EQ(utc.at->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(utc.description, std::nullopt);
    EXPECT_FALSE(utc.byTimer);
    const LedLog local = read<LedLog>(R"({"logged_at": "2024-03-07 09:15"})");
    ASSERT_TRUE(local.at);
    EXPECT_EQ(*local.at, QDateTime(QDate(2024, 3, 7), QTime(9, 15)));
    EXPECT_EQ(read<LedLog>(R"({"logged_at": ""})").at, std::nullopt);
    EXPECT_THROW(read<LedLog>(R"({"task_name": 5})"), JsonError);

    const LedTimeSummary summary = read<LedTimeSummary>(R"({"filteredRows": {"data": [{"managed_member_id": "m", "last_log_date": 5}, 3]}})");
    EXPECT_EQ(summary.loggedHours, 0);
    EXPECT_EQ(summary.utilization, 0);
    ASSERT_EQ(summary.rows.size(), 1);
    EXPECT_EQ(summary.rows[0].lastDay, std::nullopt);
    EXPECT_THROW(read<LedLogPage>(R"({"pagination": 3})"), JsonError);
}

TEST(TeamLeadCalls, LogsPageAndMemberIdInThePath) {
    auto transport = std::make_shared<test::FakeTransport>();
    transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
    transport->on("GET", "/api/v1/team-lead-reports/member-time-logs/a%2Fb",
                  FakeReply::json(200, R"({"done": true, "body": {"pagination": {"total": "45"}, "logs": [{"time_log_id": 9}]}})"));
    Container container(test::scriptedScope(transport));
    const LedRange range{QStringLiteral("2024-03-04"), QStringLiteral("2024-03-10")};
    // Equal ranges share one family member.
    EXPECT_EQ(ledTimeProvider(range), ledTimeProvider(LedRange{range.first, range.last}));
    const LedLogPage page = test::waitFor(container.read(teamLeadApiProvider)->logs(QStringLiteral("a/b"), range, 3));
    EXPECT_EQ(page.total, 45);
    ASSERT_EQ(page.rows.size(), 1);
    EXPECT_EQ(transport->requests().last().url.query(), "startDate=2024-03-04&endDate=2024-03-10&page=3&limit=20");
}

}  // namespace
}  // namespace tallowen
