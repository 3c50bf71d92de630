// The team reports' queries, readers and calls: periods, parameters, paging rules, the member panel's
// records and the exports, over a scripted service.
#include <gtest/gtest.h>

#include "core/json/json_error.h"
#include "core/network/http_types.h"
#include "core/state/clock_provider.h"
#include "core/utils/errors.h"
#include "features/reporting/application/report_providers.h"
#include "features/reporting/data/reporting_api.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Joins the pairs in the order the query yields them and without percent-encoding, so the expected
// texts fix the order of the parameters as well as their values.
QString queryText(const HttpQuery& query) {
    QStringList parts;
    for (const auto& [key, value] : query) parts.append(key + u'=' + value);
    return parts.join(u'&');
}

// Each preset is worked out from the day passed in, and both ends of the resulting range are
// written as yyyy-MM-dd.
TEST(ReportDuration, RangesCountCalendarDays) {
    const QDate march1(2026, 3, 1);
    // Thirty days before 1 March 2026 is 30 January, as February has 28 days. "All time" goes back
    // 365 days: from 29 February 2024 that gives 1 March 2023, where stepping back one calendar
    // year would give 28 February.
    const struct {
        ReportDuration duration;
        QDate day;
        // Only the custom rows fill these in. With either of them missing there is no range at
        // all, not one that is open at one end.
        std::optional<QString> from, to;
        std::optional<QString> range;
    } cases[] = {
        {ReportDuration::yesterday, march1, {}, {}, "2026-02-28,2026-02-28"},
        {ReportDuration::lastWeek, QDate(2026, 3, 9), {}, {}, "2026-03-02,2026-03-09"},
        {ReportDuration::lastMonth, march1, {}, {}, "2026-01-30,2026-03-01"},
        {ReportDuration::lastQuarter, march1, {}, {}, "2025-12-01,2026-03-01"},
        {ReportDuration::allTime, QDate(2024, 2, 29), {}, {}, "2023-03-01,2024-02-29"},
        {ReportDuration::yesterday, QDate(2026, 1, 1), {}, {}, "2025-12-31,2025-12-31"},
        {ReportDuration::custom, march1, "2026-01-05", "2026-01-09", "2026-01-05,2026-01-09"},
        {ReportDuration::custom, march1, "2026-01-05", {}, std::nullopt},
        {ReportDuration::custom, march1, {}, "2026-01-09", std::nullopt},
    };
    for (const auto& c : cases) {
        // The duration's name is added to the message, because a failure inside the loop would not
        // show which row it came from.
        EXPECT_EQ(durationRange(c.duration, c.day, c.from, c.to), c.range) << fieldText(c.duration).toStdString();
    }
    // A custom period has no name of its own on the wire. It goes out as LAST_WEEK, and the date
    // range is what tells the two apart.
    EXPECT_EQ(durationWire(ReportDuration::custom), "LAST_WEEK");
    EXPECT_EQ(durationWire(ReportDuration::lastQuarter), "LAST_QUARTER");
}

TEST(MembersReportQuery, ParamsAndPagingRules) {
    // The day is passed in and not read from a clock, so the week always starts on 2 March.
    const QDate day(2026, 3, 9);
    const MembersReportQuery start;
    EXPECT_EQ(queryText(start.params(day)),
              "index=1&size=10&field=name&order=asc&archived=false&duration=LAST_WEEK&date_range=2026-03-02,2026-03-09");

    // Only the start day is set, so `date_range` is left out of the query while the duration still
    // reads LAST_WEEK.
    const MembersReportQuery custom = start.copyWith({.duration = ReportDuration::custom, .from = "2026-02-01"});
    EXPECT_EQ(queryText(custom.params(day)), "index=1&size=10&field=name&order=asc&archived=false&duration=LAST_WEEK");
    // Adds the end day to the start day kept from `custom`, which completes the range. The search
    // text takes its place between the order and the archived flag.
    const MembersReportQuery both = custom.copyWith({.isAscending = false, .search = "ada", .to = "2026-02-10"});
    EXPECT_EQ(queryText(both.params(day)), "index=1&size=10&field=name&order=desc&search=ada&archived=false"
                                           "&duration=LAST_WEEK&date_range=2026-02-01,2026-02-10");

    // The starting point for the paging rules: changing the size or a custom day stays on page 3,
    // while setting the direction or the archived flag returns to page 1.
    const MembersReportQuery page3 = start.copyWith({.page = 3});
    EXPECT_EQ(page3.copyWith({.size = 20})->page, 3);  // a size alone keeps the page
    EXPECT_EQ(page3.copyWith({.from = "2026-01-01"})->page, 3);
    EXPECT_EQ(page3.copyWith({.isAscending = true})->page, 1);  // the same direction still returns to page 1
    EXPECT_EQ(page3.copyWith({.archived = true})->page, 1);
    // A page passed in the same call wins over the return to page 1.
    EXPECT_EQ(page3.copyWith({.archived = true, .page = 2})->page, 2);
    // A preset keeps the old custom days, where they do nothing.
    EXPECT_EQ(both.copyWith({.duration = ReportDuration::allTime})->from, QString("2026-02-01"));

    // Queries that differ only in a custom day are different keys.
    EXPECT_NE(custom, custom.copyWith({.from = "2026-02-02"}));
}

TEST(ProjectsReportQuery, ParamsSetsAndFilters) {
    // Project queries have no period, so `params()` needs no day and sends neither a duration nor
    // a range.
    const ProjectsReportQuery start;
    EXPECT_EQ(queryText(start.params()), "index=1&size=10&field=name&order=asc&archived=false");

    // The page is given together with the filters. Without it, this change of filters would not be
    // sure to stay on page 4.
    const ProjectsReportQuery filtered = start.copyWith({
        .page = 4,
        .statusIds = TextSet{"__none__"},
        .categoryIds = TextSet{"__none__", "c1"},
        .clientIds = TextSet{"k1", "__none__"},
    });
    // The same "__none__" id is sent in three ways: unchanged for statuses, as "__no_category__"
    // for categories and as "__no_client__" for clients. Within a parameter the values keep the
    // order in which they were put into the set.
    EXPECT_EQ(queryText(filtered.params()), "index=4&size=10&field=name&order=asc&statuses=__none__"
                                            "&categories=__no_category__,c1&clients=k1,__no_client__&archived=false");
    // Counts the chosen entries and not the filters in use: 1 status + 2 categories + 2 clients =
    // 5.
    EXPECT_EQ(filtered.filterCount(), 5);
    EXPECT_EQ(filtered.copyWith({.search = "web"})->page, 1);
    // Moving to another page or changing the size must leave the chosen sets alone.
    EXPECT_EQ(filtered.copyWith({.page = 2})->categoryIds, filtered->categoryIds);
    EXPECT_EQ(filtered.copyWith({.page = 1, .size = 50})->clientIds, filtered->clientIds);

    // The page is set in a second step, after the filters, so that clearing them has a page 3 to
    // return from.
    const ProjectsReportQuery searched =
        start.copyWith({.search = "web", .statusIds = TextSet{"s1", "s2"}, .archived = true}).copyWith({.page = 3});
    // Clearing drops the chosen sets but keeps the search text and the archived flag. Neither of
    // those two adds to the filter count, which is why it is 0 afterwards.
    const ProjectsReportQuery cleared = searched.clearFilters();
    EXPECT_EQ(cleared->search, "web");
    EXPECT_TRUE(cleared->archived);
    EXPECT_EQ(cleared->page, 1);
    EXPECT_EQ(cleared.filterCount(), 0);

    const ProjectsReportQuery ab = start.copyWith({.teamIds = TextSet{"a", "b"}});
    const ProjectsReportQuery ba = start.copyWith({.teamIds = TextSet{"b", "a"}});
    // Sets with the same members are equal whatever order they were filled in, although that order
    // does show in the parameters.
    EXPECT_EQ(ab, ba);
    // Equal queries must have equal hashes, or a lookup by key would miss the entry stored under
    // the other order. The same goes for the key that adds the grouping.
    EXPECT_EQ(qHash(ab), qHash(ba));
    EXPECT_EQ(qHash(ProjectGroupsKey{ab, ProjectsGroupBy::team}), qHash(ProjectGroupsKey{ba, ProjectsGroupBy::team}));
}

// The key keeps the period and the archived flag of the query and drops page, size, search and
// direction. The same member opened from page 3 or from a search therefore shares one key.
TEST(MemberReportKey, OnlyThePeriodOfTheOpenerCounts) {
    const MembersReportQuery query = MembersReportQuery().copyWith({.archived = true, .duration = ReportDuration::allTime});
    const MemberReportKey a = MemberReportKey::of("m1", "t1", query.copyWith({.page = 3, .search = "x"}));
    const MemberReportKey b = MemberReportKey::of("m1", "t1", query.copyWith({.isAscending = false, .size = 50}));
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    // The team is part of the key, and having no team differs from having one.
    EXPECT_NE(a, MemberReportKey::of("m1", std::nullopt, query));
    // The dropped fields go back to their defaults, so the page is 1 although `a` was built from
    // page 3.
    EXPECT_EQ(a.period->page, 1);
    EXPECT_TRUE(a.period->archived);
}

class ReportingApiTest : public ::testing::Test {
protected:
    ReportingApiTest() {
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        Container::Options options = test::scriptedScope(transport);
        // Fixes today at 9 March 2026 for everything read from this container. The API works out
        // its date ranges from this clock, which gives 2 to 9 March for the default week.
        options.overrides.push_back(clockProvider.overrideWithValue(&clock));
        container = std::make_unique<Container>(std::move(options));
        api = container->read(reportingApiProvider);
    }
    // Wraps a body in a 200 reply. A test may call it again for the same path before its next
    // request, as the loop over counts does.
    void reply(const QByteArray& method, const QString& path, const QByteArray& body) {
        transport->on(method, path, FakeReply::json(200, body));
    }
    // Decoded fully, so commas and names can be compared as plain text. With no request the result
    // is "(none)", which shows up as a readable mismatch, whereas `last()` must not be called on
    // an empty list.
    QString lastQuery(const QByteArray& method, const QString& path) const {
        const QList<HttpRequest> requests = transport->requestsTo(method, path);
        return requests.isEmpty() ? QString("(none)") : requests.last().url.query(QUrl::FullyDecoded);
    }

    // The container holds a pointer to this clock, so the clock is declared first and destroyed
    // last.
    test::FakeClock clock{QDateTime(QDate(2026, 3, 9), QTime(12, 0))};
    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::unique_ptr<Container> container;
    std::shared_ptr<ReportingApi> api;
};

TEST_F(ReportingApiTest, CountsRoundRealsAndOptionalTextsMustBeTexts) {
    // Raw JSON texts, each pasted in as both the total and a task count. Numbers in quotes are
    // read, 7.5 rounds to 8, and null or text that is no number counts as 0.
    const std::pair<const char*, int> cases[] = {{"7", 7},     {"\"7\"", 7}, {"null", 0},
                                                 {"\"7.0\"", 7}, {"7.5", 8},   {"\"x\"", 0}};
    for (const auto& [json, count] : cases) {
        reply("GET", "/api/v1/reporting/members",
              QByteArray(R"({"done": true, "body": {"total": )") + json + R"(, "members": [{"id": 5, "done": 1,
                  "tasks_stat": {"todo": )" + json + R"(, "doing": 33.3, "done": 66.7}}]}})");
        const MembersReportResult result = test::waitFor(api->members(MembersReportQuery()));
        EXPECT_EQ(result->total, count) << json;
        ASSERT_EQ(result->rows.size(), 1);
        EXPECT_EQ(result->rows[0]->todo, count) << json;
        // Each share is rounded on its own: 33.3 becomes 33 and 66.7 becomes 67.
        EXPECT_EQ(result->rows[0]->doing, 33);
        EXPECT_EQ(result->rows[0]->done, 67);
        // A numeric id is turned into text, and a missing name becomes an empty one.
        EXPECT_EQ(result->rows[0]->id, "5");
        EXPECT_EQ(result->rows[0]->name, "");
    }
    // An optional text is stricter than an id: a number in its place throws and is not converted.
    reply("GET", "/api/v1/reporting/members", R"({"done": true, "body": {"members": [{"id": 1, "avatar_url": 4}]}})");
    EXPECT_THROW(test::waitFor(api->members(MembersReportQuery())), JsonError);
}

TEST_F(ReportingApiTest, ProjectRowsReadLeniently) {
    // The list ends with a bare string that is no record. It is passed over, which leaves two
    // rows.
    reply("GET", "/api/v1/reporting/projects", R"({"done": true, "body": {"total": "2", "projects": [
        {"id": 1, "start_date": "2024-05-07T10:00:00Z", "end_date": "2024-5-7", "days_left": null,
         "is_overdue": "true", "client": "", "project_manager": {"name": "Ada"}},
        {"id": "p2", "name": "App", "days_left": "soon", "tasks_stat": {"todo": "4", "done": 2.0},
         "last_activity": {"last_activity_string": "2 days ago"}}, "skip"]}})");
    const ProjectsReportResult result = test::waitFor(api->projects(ProjectsReportQuery()));
    EXPECT_EQ(result->total, 2);
    ASSERT_EQ(result->rows.size(), 2);
    const ProjectsReportRow& first = result->rows[0];
    // A timestamp is cut down to its day. The end date "2024-5-7" lacks the leading zeros and is
    // read as no date.
    EXPECT_EQ(first->start, QString("2024-05-07"));
    EXPECT_EQ(first->end, std::nullopt);
    EXPECT_EQ(first->daysLeft, std::nullopt);
    // Only a real boolean counts, so the text "true" is read as false.
    EXPECT_FALSE(first->isOverdue);
    EXPECT_EQ(first->client, std::nullopt);
    // The row has no `tasks_stat` at all, which gives three zeros and no error.
    EXPECT_EQ(first->todo + first->doing + first->done, 0);
    ASSERT_TRUE(first->manager);
    EXPECT_EQ((*first->manager)->name, "Ada");
    // Text that is no number becomes 0, while the null in the first row stays "no value". The two
    // cases must not be merged.
    EXPECT_EQ(result->rows[1]->daysLeft, 0);
    EXPECT_EQ(result->rows[1]->todo, 4);
    EXPECT_EQ(result->rows[1]->done, 2);
    EXPECT_EQ(result->rows[1]->lastActivity, QString("2 days ago"));

    // Counts that are missing are fine, but a number where the object belongs makes the whole read
    // fail.
    reply("GET", "/api/v1/reporting/projects", R"({"done": true, "body": {"projects": [{"id": 1, "tasks_stat": 3}]}})");
    EXPECT_THROW(test::waitFor(api->projects(ProjectsReportQuery())), JsonError);

    reply("GET", "/api/v1/reporting/projects/grouped", R"({"done": true, "body": {"groups": [
        {"group_id": 9, "project_count": "3", "projects": {"data": [{"id": "p"}]}}]}})");
    const QList<ProjectsReportGroup> groups =
        test::waitFor(api->groupedProjects(ProjectsReportQuery(), ProjectsGroupBy::health));
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0]->id, "9");
    EXPECT_EQ(groups[0]->name, "");
    // The count comes from `project_count` and not from the rows sent along, so a group may report
    // 3 projects and carry only one.
    EXPECT_EQ(groups[0]->projects, 3);
    EXPECT_EQ(groups[0]->rows.size(), 1);
    // The grouping is added after the usual parameters, so it comes last.
    EXPECT_TRUE(lastQuery("GET", "/api/v1/reporting/projects/grouped").endsWith("archived=false&group_by=health"));
}

TEST_F(ReportingApiTest, MemberBodiesWithAndWithoutARange) {
    const MembersReportQuery week;
    // The body is compared as text, so the order of its keys counts too.
    EXPECT_EQ(api->memberBody("m1", "t1", week),
              R"({"team_member_id":"m1","team_id":"t1","duration":"LAST_WEEK","date_range":["2026-03-02","2026-03-09"],"archived":false})");
    // An incomplete custom range goes into the body as an empty list and a missing team as null.
    // In a query string the range would be left out.
    const MembersReportQuery open = week.copyWith({.archived = true, .duration = ReportDuration::custom, .from = "2026-01-01"});
    EXPECT_EQ(api->memberBody("m1", std::nullopt, open),
              R"({"team_member_id":"m1","team_id":null,"duration":"LAST_WEEK","date_range":[],"archived":true})");

    reply("POST", "/api/v1/reporting/members/single-member-timelogs", R"({"done": true, "body": []})");
    // The two flags are billable and non-billable, in that order. They are sent as one nested
    // object after the fields shared with the other member calls.
    test::waitFor(api->memberTimeLogs("m1", week, true, false, "t1"));
    EXPECT_EQ(transport->requestsTo("POST", "/api/v1/reporting/members/single-member-timelogs").last().body,
              R"({"team_member_id":"m1","team_id":"t1","duration":"LAST_WEEK","date_range":["2026-03-02","2026-03-09"],"archived":false,"billable":{"billable":true,"nonBillable":false}})");
}

TEST_F(ReportingApiTest, DaysDropEmptyOnesAndComeNewestFirst) {
    // Four days are sent, and the one with no logs is dropped. The last one wraps its entries in a
    // "data" object, which is read like a plain list.
    reply("POST", "/api/v1/reporting/members/single-member-activities", R"({"done": true, "body": [
        {"log_day": "2024-05-06T00:00:00", "logs": [
            {"attribute_type": "status", "previous_status": {"name": "To do", "color_code": "#ccc"}, "current": "Done",
             "next_status": "not a map", "task_id": 3, "project_id": 4, "task_key": ""},
            {"attribute_type": "story_points", "previous": "3", "current": "", "previous_story_points": {"name": "x"}}]},
        {"log_day": "2024-05-08", "logs": []},
        {"log_day": "May 7", "logs": [{"attribute_type": "priority", "previous_priority": {"name": "Low"},
                                       "next_priority": {"name": "High", "color_code": "#f00"}}]},
        {"log_day": "2024-05-07", "logs": {"data": [{"attribute_type": "name"}]}}]})");
    const QList<MemberActivityDay> days = test::waitFor(api->memberActivities("m1", MembersReportQuery(), "t1"));
    // The dated days run from newest to oldest, and the one that is no date comes ahead of them.
    ASSERT_EQ(days.size(), 3);
    EXPECT_EQ(days[0].day, "May 7");  // a day that is no date is kept as it stands
    EXPECT_EQ(days[1].day, "2024-05-07");
    EXPECT_EQ(days[2].day, "2024-05-06");
    const MemberActivityEntry& status = days[2].items[0];
    EXPECT_EQ(status->from, ActivityValue({.color = "#ccc", .name = "To do"}));
    // `next_status` is not an object here, so the value falls back to the plain `current` text,
    // which has no colour.
    EXPECT_EQ(status->to, ActivityValue({.color = std::nullopt, .name = "Done"}));
    EXPECT_EQ(status->taskId, "3");
    EXPECT_EQ(status->taskKey, std::nullopt);
    const MemberActivityEntry& points = days[2].items[1];
    // Story points use the plain `previous` text. The object beside it, named "x", is ignored.
    EXPECT_EQ(points->from, ActivityValue({.color = std::nullopt, .name = "3"}));
    // An empty text gives a value with neither name nor colour, not one with an empty name.
    EXPECT_EQ(points->to, ActivityValue());
    EXPECT_EQ(days[0].items[0]->to, ActivityValue({.color = "#f00", .name = "High"}));
}

TEST_F(ReportingApiTest, MemberReadsAndTheirParameters) {
    // Only the project chart is sent. Everything else in the overview has to fall back to zero, an
    // empty text or an empty list.
    reply("GET", "/api/v1/reporting/overview/member/info", R"({"done": true, "body": {
        "by_project": {"chart": [{"name": "Web", "y": "7", "color": "#abc"}, {"y": 12.5}]}}})");
    const MemberOverview overview = test::waitFor(api->memberOverview("m1", MembersReportQuery()));
    EXPECT_EQ(overview->totalTasks, 0);
    EXPECT_EQ(overview->logged, "");
    EXPECT_EQ(overview->statusTotal, 0);
    EXPECT_TRUE(overview->byStatus.isEmpty());
    ASSERT_EQ(overview->byProject.size(), 2);
    EXPECT_EQ(overview->byProject[0], ReportSlice({.color = "#abc", .count = 7, .name = "Web"}));
    // The second slice has neither name nor colour and is still kept, with 12.5 rounded to 13.
    EXPECT_EQ(overview->byProject[1]->count, 13);
    // This call names the member `teamMemberId`, while the others in this test and the exports use
    // `team_member_id`.
    EXPECT_EQ(lastQuery("GET", "/api/v1/reporting/overview/member/info"),
              "teamMemberId=m1&duration=LAST_WEEK&date_range=2026-03-02,2026-03-09&archived=false");

    // Ids go into the path as one segment.
    const QString tasksPath = "/api/v1/reporting/overview/member/tasks/a%2Fb";
    reply("GET", tasksPath, R"({"done": true, "body": [
        {"id": 1, "end_date": "2024-05-07T10:00:00Z", "completed_date": null, "completed_at": "2024-05-08T09:00:00Z",
         "days_overdue": "3", "status_name": ""},
        {"id": 2, "end_date": "2024-5-7", "days_overdue": 2.5}]})");
    // Custom without any days, so the request below carries a duration but no range.
    const MembersReportQuery custom = MembersReportQuery().copyWith({.duration = ReportDuration::custom});
    const QList<MemberTaskRow> tasks = test::waitFor(api->memberPeriodTasks("a/b", custom, "p1"));
    ASSERT_EQ(tasks.size(), 2);
    EXPECT_EQ(tasks[0]->due, QString("2024-05-07"));
    // `completed_date` is null, so the day is taken from `completed_at`.
    EXPECT_EQ(tasks[0]->completed, QString("2024-05-08"));
    EXPECT_EQ(tasks[0]->daysOverdue, 3);
    EXPECT_EQ(tasks[0]->statusName, std::nullopt);
    EXPECT_EQ(tasks[1]->due, std::nullopt);
    EXPECT_EQ(tasks[1]->daysOverdue, 3);  // a real is rounded
    EXPECT_EQ(lastQuery("GET", tasksPath), "project=p1&archived=false&duration=LAST_WEEK&only_single_member=true");

    reply("GET", "/api/v1/reporting/members/single-member-projects", R"({"done": true, "body": {"projects": []}})");
    // Called without a query, it still sends the archived flag, as false.
    test::waitFor(api->memberProjects("m1"));
    EXPECT_EQ(lastQuery("GET", "/api/v1/reporting/members/single-member-projects"), "team_member_id=m1&archived=false");
}

TEST_F(ReportingApiTest, ExportsCarryTheirNameKeysAndRefusalsFail) {
    const QString tasks = "/api/v1/reporting-export/member-tasks/export";
    const QString activity = "/api/v1/reporting-export/member-activity-log-breakdown/export";
    const QString time = "/api/v1/reporting-export/member-time-log-breakdown/export";
    const QString members = "/api/v1/reporting-export/members/export";
    // The exports answer with raw bytes and not with the usual JSON wrapper, and the call has to
    // hand them on unchanged.
    for (const QString& path : {tasks, activity, time, members}) transport->on("GET", path, FakeReply{200, "PK\x03\x04"});
    // Archived is switched on so that each export can be seen to pass it on, since false is the
    // default.
    const MembersReportQuery period = MembersReportQuery().copyWith({.archived = true});

    EXPECT_EQ(test::waitFor(api->exportMemberTasks("m1", "Ada", period, "Studio")), "PK\x03\x04");
    // The task export calls the name `team_member_name`, while the activity and time exports call
    // it `member_name`.
    EXPECT_EQ(lastQuery("GET", tasks), "team_member_id=m1&team_member_name=Ada&team_name=Studio&duration=LAST_WEEK"
                                       "&date_range=2026-03-02,2026-03-09&only_single_member=true&archived=true");
    // Neither team id nor team name is given, and both parameters are left out instead of being
    // sent empty.
    test::waitFor(api->exportMemberActivityLogs("m1", "Ada", period, std::nullopt, std::nullopt));
    EXPECT_EQ(lastQuery("GET", activity), "team_member_id=m1&duration=LAST_WEEK&date_range=2026-03-02,2026-03-09"
                                          "&member_name=Ada&archived=true");
    test::waitFor(api->exportMemberTimeLogs("m1", "Ada", period, "t1", "Studio"));
    EXPECT_EQ(lastQuery("GET", time), "team_member_id=m1&team_id=t1&duration=LAST_WEEK&date_range=2026-03-02,2026-03-09"
                                      "&member_name=Ada&team_name=Studio&archived=true");
    // The search text does not reach this export, which takes only the period and the archived
    // flag from the query.
    test::waitFor(api->exportMembers(period.copyWith({.search = "x"}), std::nullopt));
    EXPECT_EQ(lastQuery("GET", members), "duration=LAST_WEEK&date_range=2026-03-02,2026-03-09&archived=true");

    // A refusal is an error, never a spreadsheet.
    transport->on("GET", members, FakeReply::json(200, R"({"done": false, "message": "Not allowed"})"));
    // The refusal arrives with status 200, so the status alone does not reveal it. The `done` flag
    // in the body has to be checked before the bytes are returned.
    EXPECT_THROW(test::waitFor(api->exportMembers(period, std::nullopt)), RequestException);
}

}  // namespace
}  // namespace tallowen
