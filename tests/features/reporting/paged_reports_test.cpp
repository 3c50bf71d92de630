// The all-tasks, progress-tracking and time-logs reports: their query bodies and parameters, paging rules,
// periods, lenient readings and exports, over a scripted service.
#include <gtest/gtest.h>

#include "core/json/json_error.h"
#include "core/network/http_types.h"
#include "core/state/clock_provider.h"
#include "core/utils/errors.h"
#include "features/reporting/data/reporting_api.h"
#include "features/reporting/data/time_logs_api.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Writes the pairs in the order they are sent, without percent-encoding, so a JSON value stays
// readable in the expected text. An empty query gives an empty string.
QString joinedQuery(const HttpQuery& query) {
    QStringList parts;
    for (const auto& [key, value] : query) parts.append(key + u'=' + value);
    return parts.join(u'&');
}

// The body is compared as text, so key order matters. Empty search, labels, days and billable
// leave their keys out, while the lists for projects, statuses, priorities and assignees go out
// even when empty.
TEST(AllTasksQuery, BodiesFollowTheFilters) {
    const AllTasksQuery start;
    EXPECT_EQ(start.body(), R"({"index":1,"size":20,"sortField":"end_date","sortOrder":"asc","projects":[],)"
                            R"("statuses":[],"priorities":[],"assignees":[],"completionStatus":"all",)"
                            R"("includeSubtasks":false,"includeArchived":false})");

    // One day is enough to send all three date keys, with null for the open end. Without any day
    // none of them is sent.
    const AllTasksQuery untilOnly = start.copyWith({.dateTo = QString("2024-03-31")});
    EXPECT_TRUE(untilOnly.body().endsWith(R"("dateField":"due_date","dateFrom":null,"dateTo":"2024-03-31"})"));
    EXPECT_TRUE(start.copyWith({.billable = AllTasksBillable::nonBillable}).body().endsWith(R"("billable":"non-billable"})"));

    // The search goes in before the projects and the optional keys follow at the end. The project
    // ids keep the order p2, p1.
    const AllTasksQuery full = start.copyWith({.search = "sync", .isAscending = false, .includeSubtasks = true,
                                               .projectIds = TextSet{"p2", "p1"}, .labelIds = TextSet{"l1"},
                                               .completion = AllTasksCompletion::overdue,
                                               .dateField = AllTasksDateField::completedAt,
                                               .dateFrom = QString("2024-03-01"), .dateTo = QString("2024-03-31")});
    EXPECT_EQ(full.body(), R"({"index":1,"size":20,"sortField":"end_date","sortOrder":"desc","search":"sync",)"
                           R"("projects":["p2","p1"],"statuses":[],"priorities":[],"assignees":[],)"
                           R"("completionStatus":"overdue","includeSubtasks":true,"includeArchived":false,)"
                           R"("labels":["l1"],"dateField":"completed_at","dateFrom":"2024-03-01","dateTo":"2024-03-31"})");
    // Clearing a day is told apart from leaving it.
    const AllTasksQuery noDays = full.copyWith({.dateFrom = std::optional<QString>(), .dateTo = std::optional<QString>()});
    // Each day in copyWith is an optional around an optional: an inner empty value was given and
    // clears the day, while a field left out, as in the next line, keeps it.
    EXPECT_FALSE(noDays->dateFrom || noDays->dateTo);
    EXPECT_EQ(full.copyWith({.search = "x"})->dateFrom, QString("2024-03-01"));
}

TEST(AllTasksQuery, CountsPagesAndEquality) {
    const AllTasksQuery five = AllTasksQuery().copyWith({.projectIds = TextSet{"a", "b"}, .labelIds = TextSet{"l"},
                                                         .completion = AllTasksCompletion::overdue,
                                                         .dateFrom = QString("2024-01-01"), .dateTo = QString("2024-01-31")});
    EXPECT_EQ(five.filterCount(), 5);
    // The search text and the archived switch are not counted as filters, and clearFilters below
    // leaves them in place for the same reason.
    EXPECT_EQ(AllTasksQuery().copyWith({.search = "x", .archived = true}).filterCount(), 0);

    const AllTasksQuery page3 = AllTasksQuery().copyWith({.page = 3});
    // A new sort order keeps the page here. The progress query below treats its sort field
    // differently, so the rule can't be carried over from one report to the other.
    EXPECT_EQ(page3.copyWith({.sortField = QString("name"), .isAscending = false})->page, 3);
    EXPECT_EQ(page3.copyWith({.search = "x"})->page, 1);
    // A page given in the same call is used as it is, together with the new size.
    EXPECT_EQ(page3.copyWith({.page = 2, .size = 50})->page, 2);
    EXPECT_EQ(page3.copyWith({.archived = false})->page, 1);  // given, even unchanged

    // The page is set in a last step of its own, because the changes before it lead back to page
    // 1.
    const AllTasksQuery searched = five.copyWith({.size = 50, .sortField = QString("name"), .search = "s"})
                                       .copyWith({.archived = true}).copyWith({.page = 4});
    // Clearing removes the filters and returns to page 1, but keeps how the list is shown: size,
    // sort field, search and archived.
    const AllTasksQuery cleared = searched.clearFilters();
    EXPECT_EQ(cleared.filterCount(), 0);
    EXPECT_EQ(cleared->page, 1);
    EXPECT_EQ(cleared->size, 50);
    EXPECT_EQ(cleared->sortField, "name");
    EXPECT_EQ(cleared->search, "s");
    EXPECT_TRUE(cleared->archived);

    // Sets compare by content, although the body writes the ids in the order given. Two equal
    // queries can therefore send their ids in a different order.
    const AllTasksQuery ab = AllTasksQuery().copyWith({.assigneeIds = TextSet{"a", "b"}});
    const AllTasksQuery ba = AllTasksQuery().copyWith({.assigneeIds = TextSet{"b", "a"}});
    EXPECT_EQ(ab, ba);
    // Needed as soon as a query serves as a hash key: equal queries must find the same entry.
    EXPECT_EQ(qHash(ab), qHash(ba));
}

TEST(ProgressQuery, ParamsAndPagingRules) {
    const ProgressQuery start;
    // Without a sort field neither field nor order is sent, even though the query has a direction.
    EXPECT_EQ(joinedQuery(start.params()), "page=1&page_size=20");
    EXPECT_FALSE(start.isFiltered());
    // Every filter is set at once to fix the order of the parameters. The sort direction isn't
    // given, and the order goes out as asc.
    const ProgressQuery all = start.copyWith({.sortField = QString("blocked"), .search = "web",
                                              .confidence = Confidence::amber, .range = ProgressRange::threeQuarters,
                                              .hasBlockers = true});
    EXPECT_EQ(joinedQuery(all.params()),
              "search=web&confidence=amber&percent_range=51_75&has_blockers=true&field=blocked&order=asc&page=1&page_size=20");
    // The unset choice outranks a confidence: red is given afterwards, yet the parameter still
    // reads unset.
    EXPECT_EQ(joinedQuery(start.copyWith({.unset = true}).copyWith({.confidence = Confidence::red}).params()),
              "confidence=unset&page=1&page_size=20");
    EXPECT_TRUE(start.copyWith({.unset = true}).isFiltered());

    const ProgressQuery page3 = all.copyWith({.page = 3});
    // Direction and page size keep the page; giving a range or a sort field returns to page 1.
    EXPECT_EQ(page3.copyWith({.isAscending = false})->page, 3);
    EXPECT_EQ(page3.copyWith({.size = 50})->page, 3);
    // A range that is given but empty removes the filter, and this counts as a change of filter
    // for the page.
    EXPECT_EQ(page3.copyWith({.range = std::optional<ProgressRange>()})->page, 1);
    EXPECT_EQ(page3.copyWith({.range = std::optional<ProgressRange>()})->range, std::nullopt);
    // The field is the one already in use. Being given is enough to reset the page, as no
    // comparison with the old value is made.
    EXPECT_EQ(page3.copyWith({.sortField = QString("blocked")})->page, 1);
}

TEST(TimeLogsPeriod, RangesCountCalendarDays) {
    using P = TimeLogsPeriod;
    // Going three months back from 31 May aims at 31 February, and the surplus days run on into
    // March: 28 days in 2023 give 3 March, 29 days in 2024 give 2 March. QDate::addMonths would
    // stop at the end of February instead, so it can't simply take the place of this calculation.
    const struct {
        P period;
        QDate today;
        // Both days are included. The last 7 days start six days back, from 3 January to 28
        // December, and the last 30 start 29 days back. Weeks begin on Monday, and the current
        // week or month ends today, not on its last day. For all time both are empty.
        std::optional<QString> first, last;
    } cases[] = {
        {P::thisWeek, QDate(2024, 1, 1), "2024-01-01", "2024-01-01"},  // a Monday
        {P::thisWeek, QDate(2024, 1, 7), "2024-01-01", "2024-01-07"},  // a Sunday
        {P::lastWeek, QDate(2024, 1, 3), "2023-12-25", "2023-12-31"},
        {P::lastMonth, QDate(2024, 1, 15), "2023-12-01", "2023-12-31"},
        {P::lastMonth, QDate(2024, 3, 31), "2024-02-01", "2024-02-29"},
        {P::last3Months, QDate(2023, 5, 31), "2023-03-03", "2023-05-31"},
        {P::last3Months, QDate(2024, 5, 31), "2024-03-02", "2024-05-31"},
        {P::yesterday, QDate(2024, 3, 1), "2024-02-29", "2024-02-29"},
        {P::last7Days, QDate(2024, 1, 3), "2023-12-28", "2024-01-03"},
        {P::last30Days, QDate(2024, 3, 1), "2024-02-01", "2024-03-01"},
        {P::thisMonth, QDate(2024, 3, 9), "2024-03-01", "2024-03-09"},
        {P::allTime, QDate(2024, 3, 9), {}, {}},
    };
    for (const auto& c : cases) {
        const auto range = timeLogsRange(c.period, c.today, std::nullopt, std::nullopt);
        // Compares whether there is a range before looking into it. For all time both sides are
        // empty and the two checks on the days are skipped.
        ASSERT_EQ(range.has_value(), c.first.has_value()) << fieldText(c.period).toStdString();
        if (range) {
            EXPECT_EQ(range->first, *c.first) << fieldText(c.period).toStdString();
            EXPECT_EQ(range->second, *c.last) << fieldText(c.period).toStdString();
        }
    }
    // A custom period with one end missing gives no range at all, not one that is open on one
    // side.
    EXPECT_EQ(timeLogsRange(P::custom, QDate(2024, 3, 9), QString("2024-03-01"), std::nullopt), std::nullopt);
    // Custom days are passed on as they are, even where they lie after today: the end is 15 March
    // while today is the 9th.
    EXPECT_EQ(timeLogsRange(P::custom, QDate(2024, 3, 9), QString("2024-03-01"), QString("2024-03-15")),
              std::pair(QString("2024-03-01"), QString("2024-03-15")));
}

TEST(TimeLogsQuery, BodiesAndExportParameters) {
    // The default period is the current week, so on a Monday its first and last day are the same.
    const QDate monday(2024, 3, 4);
    const TimeLogsQuery start;
    EXPECT_EQ(start.listBody(monday), R"({"date_from":"2024-03-04","date_to":"2024-03-04","page":1,"page_size":20,"view":"flat"})");

    // The billable set turns into a pair of flags and the search loses its outer spaces. The
    // direction isn't given and goes out as desc, and it is sent together with the sort field: the
    // plain query above has neither key.
    const TimeLogsQuery filtered = start.copyWith({.userIds = TextSet{"u2", "u1"}, .clientIds = TextSet{"__no_client__"},
                                                   .billable = TextSet{"non_billable"}, .search = "  sync  ",
                                                   .sortField = QString("duration"), .view = TimeLogsView::task});
    EXPECT_EQ(filtered.listBody(monday),
              R"({"date_from":"2024-03-04","date_to":"2024-03-04","user_ids":["u2","u1"],"client_ids":["__no_client__"],)"
              R"("billable":{"billable":false,"nonBillable":true},"search":"sync","page":1,"page_size":20,"view":"task",)"
              R"("sort_field":"duration","sort_order":"desc"})");
    // The two flags after the day are "everything" and "CSV". An export has no page or page size;
    // lists are joined by commas, and the billable pair travels as JSON inside the query.
    EXPECT_EQ(joinedQuery(filtered.exportParams(monday, false, true)),
              R"(format=csv&mode=filtered&date_from=2024-03-04&date_to=2024-03-04&user_ids=u2,u1&client_ids=__no_client__)"
              R"(&billable={"billable":false,"nonBillable":true}&search=sync&sort_field=duration&sort_order=desc&view=task)");
    // Exporting everything drops the filters, the search, the sort and the view, but the period
    // still applies.
    EXPECT_EQ(joinedQuery(filtered.exportParams(monday, true, false)),
              "format=xlsx&mode=all&date_from=2024-03-04&date_to=2024-03-04");

    // Each of these changes removes something: all time has no dates, a search of spaces is empty
    // once trimmed, and both billable choices together exclude nothing, so the key is left out.
    const TimeLogsQuery grouped = filtered.copyWith({.period = TimeLogsPeriod::allTime, .billable = TextSet{"billable", "non_billable"},
                                                     .search = "  ", .group = TimeLogsGroup::client});
    // The grouped body leaves out the view and the sort, although the query still holds both from
    // the one it was copied from.
    EXPECT_EQ(grouped.groupsBody(monday),
              R"({"user_ids":["u2","u1"],"client_ids":["__no_client__"],"group_by":"client","page":1,"page_size":20})");
    EXPECT_EQ(joinedQuery(grouped.exportParams(monday, false, false)),
              "format=xlsx&mode=filtered&user_ids=u2,u1&client_ids=__no_client__&group_by=client");
    // With all time as the period nothing is left to restrict the export, so just the format and
    // the mode remain.
    EXPECT_EQ(joinedQuery(grouped.exportParams(monday, true, true)), "format=csv&mode=all");
}

TEST(TimeLogsQuery, PagesCountsAndEquality) {
    const TimeLogsQuery page3 = TimeLogsQuery().copyWith({.page = 3});
    EXPECT_EQ(page3.copyWith({.size = 50})->page, 3);
    // The page given wins over the one that a mere change of size would have kept.
    EXPECT_EQ(page3.copyWith({.page = 1, .size = 50})->page, 1);
    EXPECT_EQ(page3.copyWith({.search = ""})->page, 1);  // the same text still returns to page 1
    // A custom day given without its period doesn't reset the page, unlike the search above it.
    EXPECT_EQ(page3.copyWith({.from = QString("2024-01-01")})->page, 3);
    // An empty sort field that is given counts as a change, even though none was set before.
    EXPECT_EQ(page3.copyWith({.sortField = std::optional<QString>()})->page, 1);

    // The period counts as a filter as soon as it differs from the default week.
    EXPECT_EQ(TimeLogsQuery().copyWith({.period = TimeLogsPeriod::today}).filterCount(), 1);
    EXPECT_EQ(TimeLogsQuery().copyWith({.search = "x"}).filterCount(), 0);
    const TimeLogsQuery some = TimeLogsQuery().copyWith({.projectIds = TextSet{"a", "b"}, .billable = TextSet{"billable"},
                                                          .search = "x", .view = TimeLogsView::task});
    // A set counts once however many ids it holds: two projects make one filter, billable the
    // second, and search and view none.
    EXPECT_EQ(some.filterCount(), 2);
    // Clearing also takes back the custom period and its day, or the count would not fall to 0.
    // Search and view survive.
    const TimeLogsQuery cleared = some.copyWith({.period = TimeLogsPeriod::custom, .from = QString("2024-01-01")}).clearFilters();
    EXPECT_EQ(cleared.filterCount(), 0);
    EXPECT_EQ(cleared->from, std::nullopt);
    EXPECT_EQ(cleared->search, "x");
    EXPECT_EQ(cleared->view, TimeLogsView::task);

    const TimeLogsQuery ab = TimeLogsQuery().copyWith({.practiceIds = TextSet{"a", "b"}});
    const TimeLogsQuery ba = TimeLogsQuery().copyWith({.practiceIds = TextSet{"b", "a"}});
    // The order in which practices were ticked makes no difference, so choosing the same ones
    // again does not count as a new query.
    EXPECT_EQ(ab, ba);
    EXPECT_EQ(qHash(ab), qHash(ba));
}

// Runs the two services against scripted replies and a fixed day, so bodies, periods and readings
// can be checked end to end.
class PagedReportsApiTest : public ::testing::Test {
protected:
    PagedReportsApiTest() {
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        Container::Options options = test::scriptedScope(transport);
        // The clock has to be overridden before the container is built and the services are read
        // from it. The override holds a pointer to the fixture's clock, not a copy.
        options.overrides.push_back(clockProvider.overrideWithValue(&clock));
        container = std::make_unique<Container>(std::move(options));
        api = container->read(reportingApiProvider);
        timeLogs = container->read(timeLogsApiProvider);
    }
    // Scripting the same path again replaces the reply, which several tests rely on. The status
    // stays 200, so a refusal is expressed by "done": false in the body.
    void reply(const QByteArray& method, const QString& path, const QByteArray& body) {
        transport->on(method, path, FakeReply::json(200, body));
    }
    // Returns a copy, so it stays valid when more requests follow. At least one request must have
    // gone to this path.
    HttpRequest last(const QByteArray& method, const QString& path) const {
        return transport->requestsTo(method, path).last();
    }

    // A Wednesday, so the default week runs from 4 to 6 March. Declared before the container, the
    // clock is destroyed after it and the pointer stays valid for the container's whole life.
    test::FakeClock clock{QDateTime(QDate(2024, 3, 6), QTime(12, 0))};
    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::unique_ptr<Container> container;
    std::shared_ptr<ReportingApi> api;
    std::shared_ptr<TimeLogsApi> timeLogs;
};

// Ids and names sent as numbers become texts, and counts sent as texts become numbers. What can't
// be read as a count turns into 0.
TEST_F(PagedReportsApiTest, AllTasksRowsReadLeniently) {
    reply("POST", "/api/v1/reporting/all-tasks", R"({"done": true, "body": {"total": "42",
        "stats": {"totalTasks": 42, "completedTasks": "7", "overdueTasks": 2.0, "dueThisWeek": null},
        "data": [{"id": 5, "name": 12, "project_id": 9, "start_date": "2024-03-05T00:00:00.000Z",
                  "end_date": "2024-3-5", "overdue_days": "3", "progress": 40.0, "sub_tasks_count": "2",
                  "names": [{"name": "Ada"}, {"avatar_url": "http://a"}], "labels": [{"name": "Bug", "color_code": "#f00"}],
                  "total_time_string": "", "time_spent_string": "1h 5m", "status_color": "#0f0"},
                 {"id": "t2", "overdue_days": "soon", "progress": 12.5}]}})");
    const AllTasksReport report = test::waitFor(api->allTasks(AllTasksQuery()));
    // The list is fetched by POST because its filters are in the body; the option marks the
    // request as one that changes nothing.
    EXPECT_TRUE(last("POST", "/api/v1/reporting/all-tasks").options.readOnly);
    EXPECT_EQ(report->total, 42);
    // The null for dueThisWeek leaves that count at its default, like a field that was not sent.
    EXPECT_EQ(report->stats, AllTasksStats({.completed = 7, .overdue = 2, .total = 42}));
    ASSERT_EQ(report->rows.size(), 2);
    const AllTasksRow& first = report->rows[0];
    EXPECT_EQ(first->id, "5");
    EXPECT_EQ(first->name, "12");
    EXPECT_EQ(first->key, "");
    EXPECT_EQ(first->projectId, "9");
    // The day is taken from the front of the timestamp. The end date "2024-3-5" lacks the
    // two-digit month and day and is read as no date, not repaired.
    EXPECT_EQ(first->start, QString("2024-03-05"));
    EXPECT_EQ(first->end, std::nullopt);
    EXPECT_EQ(first->overdue, 3);
    EXPECT_EQ(first->progress, 40);  // a whole real is its number, not 0
    EXPECT_EQ(first->subtasks, 2);
    ASSERT_EQ(first->assignees.size(), 2);
    // An assignee without a name keeps its place in the list with an empty text.
    EXPECT_EQ(first->assignees[1]->name, "");
    EXPECT_EQ(first->labels[0]->name, "Bug");
    // An empty duration text is read as none, so a view can tell "nothing to show" from a value.
    EXPECT_EQ(first->estimated, std::nullopt);
    EXPECT_EQ(first->logged, QString("1h 5m"));
    EXPECT_EQ(first->statusName, std::nullopt);
    EXPECT_EQ(report->rows[1]->overdue, 0);
    // 12.5 is rounded up to 13, not cut to 12.
    EXPECT_EQ(report->rows[1]->progress, 13);

    // Leniency ends at the wrong kind of value: a list for the stats throws, and so does a number
    // for a colour, although a number passes as a name.
    for (const char* bad : {R"({"stats": []})", R"({"data": [{"id": 1, "priority_color": 4}]})"}) {
        reply("POST", "/api/v1/reporting/all-tasks", QByteArray(R"({"done": true, "body": )") + bad + "}");
        EXPECT_THROW(test::waitFor(api->allTasks(AllTasksQuery())), JsonError) << bad;
    }

    reply("GET", "/api/v1/labels", R"({"done": true, "body": [{"id": 3, "color_code": "#abc"}, {"id": "l2", "name": "UI"}]})");
    const QList<ReportLabel> labels = test::waitFor(api->labels());
    ASSERT_EQ(labels.size(), 2);
    // The first label comes without a name and still appears, with an empty one.
    EXPECT_EQ(labels[0], ReportLabel({.color = "#abc", .id = "3", .name = ""}));
    EXPECT_TRUE(last("GET", "/api/v1/labels").query.isEmpty());
}

TEST_F(PagedReportsApiTest, ExportsReadTheirBytesAndRefusalsFail) {
    transport->on("POST", "/api/v1/reporting/all-tasks/export/excel", FakeReply::json(200, "PK\x03\x04"));
    const AllTasksQuery query = AllTasksQuery().copyWith({.search = "x"}).copyWith({.page = 2});
    // The flag chooses Excel when true and CSV when false, which also selects the path. The reply
    // is no JSON and has to come back byte for byte.
    EXPECT_EQ(test::waitFor(api->exportAllTasks(query, true)), QByteArray("PK\x03\x04"));
    const HttpRequest sent = last("POST", "/api/v1/reporting/all-tasks/export/excel");
    // The export sends the same body as the list, including the page number.
    EXPECT_EQ(sent.body, query.body());
    EXPECT_TRUE(sent.options.readOnly);

    // The refusal arrives with status 200, so the status alone doesn't reveal it. Unless the body
    // is checked, this JSON would be handed to the user as the exported file.
    reply("POST", "/api/v1/reporting/all-tasks/export/csv", R"({"done": false, "message": "Not allowed"})");
    EXPECT_THROW(test::waitFor(api->exportAllTasks(query, false)), RequestException);
    reply("GET", "/api/v1/reporting-export/time-logs/export", R"({"done": false, "message": "Too many rows"})");
    EXPECT_THROW(test::waitFor(timeLogs->exportLogs(TimeLogsQuery(), true, true)), RequestException);
    // The request is recorded although the call failed, and its dates come from the fixture's
    // clock.
    EXPECT_EQ(joinedQuery(last("GET", "/api/v1/reporting-export/time-logs/export").query),
              "format=csv&mode=all&date_from=2024-03-04&date_to=2024-03-06");
}

// A null percentage stays empty while 0 stays 0, so a project without a figure isn't shown as one
// that hasn't started.
TEST_F(PagedReportsApiTest, ProgressRowsReadLeniently) {
    reply("GET", "/api/v1/reporting/progress-tracking", R"({"done": true, "body": {"total": 3,
        "summary": {"total": 3, "on_track": "1", "archived_excluded": 1},
        "projects": [{"id": 1, "confidence": "Green", "percent_complete": null, "confidence_updated_at": "yesterday"},
                     {"id": 2, "confidence": "amber", "percent_complete": 0, "blocked_count": "2",
                      "confidence_updated_at": "2024-03-06T11:59:30Z", "confidence_updated_by_name": "Ada"},
                     {"id": 3, "percent_complete": 12.5, "done_tasks": 1, "total_tasks": 8}]}})");
    const ProgressReport report = test::waitFor(api->progress(ProgressQuery()));
    EXPECT_EQ(report->total, 3);
    EXPECT_EQ(report->summary, ProgressSummary({.archivedExcluded = 1, .onTrack = 1, .total = 3}));
    ASSERT_EQ(report->rows.size(), 3);
    EXPECT_EQ(report->rows[0]->confidence, std::nullopt);  // letter case counts
    EXPECT_EQ(report->rows[0]->percent, std::nullopt);
    // "yesterday" is no date, and the row is kept without one.
    EXPECT_EQ(report->rows[0]->updatedAt, std::nullopt);
    EXPECT_EQ(report->rows[1]->confidence, Confidence::amber);
    EXPECT_EQ(report->rows[1]->percent, 0);
    EXPECT_EQ(report->rows[1]->blocked, 2);
    EXPECT_TRUE(report->rows[1]->updatedAt);
    EXPECT_EQ(report->rows[2]->percent, 13);  // a real is rounded, not read as 0

    // An id may be a number, but a client name may not: it throws and the whole reply is refused.
    reply("GET", "/api/v1/reporting/progress-tracking", R"({"done": true, "body": {"projects": [{"id": 1, "client_name": 3}]}})");
    EXPECT_THROW(test::waitFor(api->progress(ProgressQuery())), JsonError);
}

TEST_F(PagedReportsApiTest, TimeLogsRepliesAndOptions) {
    reply("POST", "/api/v1/reporting/time-logs", R"({"done": true, "body": {"total": 1, "total_entries": "4",
        "total_seconds": 5400.4, "logs": [{"id": 7, "time_spent": "90.6", "billable": "true", "task_name": ""},
                                         {"entry_count": null}]}})");
    const TimeLogsResult<TimeLogRow> rows = test::waitFor(timeLogs->logs(TimeLogsQuery()));
    EXPECT_EQ(rows.total, 1);
    EXPECT_EQ(rows.totalEntries, 4);
    // Seconds are rounded to whole ones: 5400.4 gives 5400, and the text "90.6" below gives 91.
    EXPECT_EQ(rows.totalSeconds, 5400);
    ASSERT_EQ(rows.rows.size(), 2);
    EXPECT_EQ(rows.rows[0]->seconds, 91);
    // Billable needs a JSON boolean; the text "true" leaves it off.
    EXPECT_FALSE(rows.rows[0]->billable);
    EXPECT_EQ(rows.rows[0]->taskName, std::nullopt);
    // A null entry count in a log row stands for one entry. A group without the count, further
    // down, has 0 instead.
    EXPECT_EQ(rows.rows[1]->entries, 1);
    EXPECT_TRUE(last("POST", "/api/v1/reporting/time-logs").options.readOnly);

    reply("POST", "/api/v1/reporting/time-logs/groups", R"({"done": true, "body": {"total_groups": 2,
        "groups": [{"group_key": 4, "subtotal": "60"}, {"group_key": "g", "group_label": "", "entry_count": 3}]}})");
    const TimeLogsResult<TimeLogGroupRow> groups =
        test::waitFor(timeLogs->groups(TimeLogsQuery().copyWith({.group = TimeLogsGroup::member})));
    EXPECT_EQ(groups.total, 2);
    EXPECT_EQ(groups.rows[0]->key, "4");
    EXPECT_EQ(groups.rows[0]->entries, 0);
    EXPECT_EQ(groups.rows[0]->seconds, 60);
    // An empty label is read as none, which leaves the key "g" as the text that identifies the
    // group.
    EXPECT_EQ(groups.rows[1]->label, std::nullopt);

    reply("GET", "/api/v1/reporting/time-logs/members",
          R"({"done": true, "body": [{"user_id": 1, "name": "", "email": "a@x"}, {"user_id": "u2"}]})");
    const QList<TimeLogsOption> members =
        test::waitFor(timeLogs->members(TimeLogsQuery().copyWith({.period = TimeLogsPeriod::allTime})));
    // The e-mail address stands in for an empty name. With neither, the member is still listed,
    // with an empty label.
    EXPECT_EQ(members, (QList<TimeLogsOption>{{"1", "a@x"}, {"u2", ""}}));
    // All time adds no dates and no other filter is set, so the request has no parameters.
    EXPECT_TRUE(last("GET", "/api/v1/reporting/time-logs/members").query.isEmpty());
}

}  // namespace
}  // namespace tallowen
