// The time-entries report: the query's parameters, the lenient readers of its replies, and
// TimeEntriesApi over a scripted transport (a refused export or preference is an error; the export is
// never cached and is saved under a safe name).
#include <gtest/gtest.h>

#include <functional>

#include "core/network/network_providers.h"
#include "core/state/clock_provider.h"
#include "core/storage/response_cache.h"
#include "core/utils/errors.h"
#include "features/time/data/time_entries_api.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// The encoded query is plain ASCII, since spaces and commas go out as %20 and %2C, so reading its
// bytes as Latin-1 loses nothing. Comparing it as one text also checks the order of the
// parameters.
QString encoded(const HttpQuery& query) {
    return QString::fromLatin1(encodeQuery(query));
}

// Applies the edit to a default query, so each case names just the fields it is about. Whatever it
// leaves alone keeps its default, such as this_week, page 1 and a page size of 20.
TimeEntriesQuery queryWith(const std::function<void(TimeEntriesQueryFields&)>& edit) {
    return TimeEntriesQuery().copyWith(edit);
}

TEST(TimeEntriesQueryTest, Parameters) {
    const TimeEntriesQuery start;
    // groupBy is left at its default here, because grouping changes which of these filters are
    // sent. The flat list and the filtered export need it unset to show the column filters and the
    // sort.
    const TimeEntriesQuery filtered = queryWith([](TimeEntriesQueryFields& f) {
        f.scope = TimeEntriesScope::all;
        f.dates = TimeEntriesDates::custom;
        f.from = "2026-01-01";
        f.to = "2026-01-31";
        // The spaces are sent as typed: the expected text holds %20sync%20, so the query does not
        // trim the search.
        f.search = " sync ";
        f.projectIds = {"p1", "p2"};
        f.personIds = {"u1"};
        f.clientIds = {"c1"};
        f.statusNames = {"Done"};
        f.priorityIds = {"pr1"};
        // Several values share one parameter, joined by a comma that is then encoded: true and
        // false become billable=true%2Cfalse.
        f.billable = {"true", "false"};
        f.page = 3;
        f.size = 50;
        f.sortField = "time_spent";
        f.isAscending = true;
        f.view = TimeEntriesView::task;
    });
    // Differs from filtered by the grouping alone. Its filtered export therefore shows what
    // grouping takes away: status, priority, billable, view and sort are all gone from the
    // expected text.
    const TimeEntriesQuery grouped =
        filtered.copyWith([](TimeEntriesQueryFields& f) { f.groupBy = TimeEntriesGroup::client; });
    // The expected texts are built from three pieces, split by which requests carry them. This one
    // goes with the lists and the exports, but not with the summary, which is asked for by scope
    // alone.
    const QString common =
        "date_filter=custom&project_id=p1%2Cp2&search=%20sync%20&date_from=2026-01-01&date_to=2026-01-31";
    // Whose time is reported, sent with the lists, the summary and the exports. Under scope=my the
    // person_id part disappears, while client_id stays.
    const QString scope = "scope=all&person_id=u1&client_id=c1";
    // Filters on the columns of the flat list. They travel with the flat list and with the
    // filtered export of an ungrouped query, never with a whole export or a grouped request.
    const QString columns = "status=Done&priority_id=pr1&billable=true%2Cfalse";
    // Each expected text is compared in full, so an extra, missing or moved parameter fails its
    // row. The order is not the same everywhere: view comes after the sort in the flat list but
    // before it in the filtered export.
    const struct {
        const char* name;
        HttpQuery query;
        QString expected;
    } cases[] = {
        {"flat, start", start.flatParams(),
         "date_filter=this_week&page=1&page_size=20&scope=my&sort_order=desc"},
        {"grouped, start", start.groupedParams(),
         "date_filter=this_week&page=1&page_size=20&scope=my&group_by=none"},
        {"summary, start", start.scopeParams(), "scope=my"},
        {"flat", filtered.flatParams(),
         common + "&page=3&page_size=50&" + scope + "&" + columns +
             "&sort_field=time_spent&sort_order=asc&view=task"},
        {"grouped", grouped.groupedParams(), common + "&page=3&page_size=50&" + scope + "&group_by=client"},
        {"summary", filtered.scopeParams(), scope},
        {"export, whole", filtered.exportParams(true), "mode=all&" + common + "&" + scope},
        {"export, filtered", filtered.exportParams(false),
         "mode=filtered&" + common + "&" + scope + "&" + columns +
             "&view=task&sort_field=time_spent&sort_order=asc"},
        {"export, filtered and grouped: only what the list applies", grouped.exportParams(false),
         "mode=filtered&" + common + "&" + scope},
        {"my time leaves out people picked under everyone's time",
         filtered.copyWith([](auto& f) { f.scope = TimeEntriesScope::mine; }).scopeParams(),
         "scope=my&client_id=c1"},
        {"export of my time after picking people",
         grouped.copyWith([](auto& f) { f.scope = TimeEntriesScope::mine; }).exportParams(true),
         "mode=all&" + common + "&scope=my&client_id=c1"},
        {"export, filtered without a sort", start.exportParams(false),
         "mode=filtered&date_filter=this_week&scope=my"},
        {"custom without both ends", queryWith([](auto& f) {
                                         // Only the start of the range is set. A custom range
                                         // needs both ends, so date_from is held back as well,
                                         // while date_filter=custom and the paging still go out.
                                         f.dates = TimeEntriesDates::custom;
                                         f.from = "2026-01-01";
                                     }).flatParams(),
         "date_filter=custom&page=1&page_size=20&scope=my&sort_order=desc"},
        {"a range outside custom is not sent", queryWith([](auto& f) {
                                                   // Both ends are set this time, yet neither is sent,
                                                   // because the range counts only under the custom
                                                   // choice. Dates left over from an earlier custom
                                                   // range must not narrow another filter.
                                                   f.dates = TimeEntriesDates::noLoggedTime;
                                                   f.from = "2026-01-01";
                                                   f.to = "2026-01-02";
                                               }).groupedParams(),
         "date_filter=no_logged_time&page=1&page_size=20&scope=my&group_by=none"},
    };
    for (const auto& c : cases) EXPECT_EQ(encoded(c.query), c.expected) << c.name;
}

TEST(TimeEntriesQueryTest, SetsCompareAndHashAsSets) {
    // a and b hold the same two ids put in opposite order. They must be equal, and equal values
    // need equal hashes, or a lookup keyed by the query would miss an entry that is already there.
    const TimeEntriesQuery a = queryWith([](auto& f) { f.projectIds = {"p1", "p2"}; });
    const TimeEntriesQuery b = queryWith([](auto& f) { f.projectIds = {"p2", "p1"}; });
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    // The ids still match, so the inequality has to come from the other fields, here the page. Two
    // pages of one report must not pass for the same query.
    EXPECT_NE(a, b.copyWith([](auto& f) { f.sortField = std::nullopt, f.page = 2; }));
    EXPECT_EQ(timeEntriesGroupFromWire(QString("project")), TimeEntriesGroup::project);
    // The wire text is matched with its case, so "Project" is as unknown as a missing value. Both
    // fall back to no grouping instead of raising an error.
    EXPECT_EQ(timeEntriesGroupFromWire(QString("Project")), TimeEntriesGroup::none);
    EXPECT_EQ(timeEntriesGroupFromWire(std::nullopt), TimeEntriesGroup::none);
}

TEST(TimeEntriesReadTest, RowsAndGroupsReadLeniently) {
    const JsonDocument doc = JsonDocument::parse(QByteArray(R"({
        "id": 17, "task_id": "t1", "task_name": null, "project_id": null, "project_color": 5,
        "members": [{"avatar_url": "a.png", "name": "Ann"}, {"user_name": "Ben"}, {}, "x"],
        "billable": "true", "time_spent": "3600", "due_date": "2026-02-01T00:00:00Z", "is_done": true})"));
    // The reply mixes types on purpose. A numeric id turns into the text "17", null names turn
    // into empty texts, and a number where the colour belongs reads as no colour.
    const TimeEntryRow row = TimeEntryRow::fromJson(doc.root());
    EXPECT_EQ(row->id, "17");
    EXPECT_EQ(row->taskName, "");
    EXPECT_EQ(row->projectId, "");
    EXPECT_EQ(row->projectColor, std::nullopt);
    // Four members go in and three come out: the bare text "x" is not an object and is dropped,
    // while the empty object stays as a member with an empty name.
    EXPECT_EQ(row->members.size(), 3);
    // This member has no name, so user_name is used in its place.
    EXPECT_EQ(row->members[1]->name, "Ben");
    EXPECT_EQ(row->members[2]->name, "");
    EXPECT_FALSE(row->billable);  // only the JSON true
    EXPECT_EQ(row->seconds, 3600);
    // The time and the zone are cut off, which leaves the calendar date as text.
    EXPECT_EQ(row->dueDate, "2026-02-01");
    EXPECT_TRUE(row->isDone);

    // Whole numbers are accepted as a number or as text, and anything else reads as 0. A fraction
    // is not rounded, so 12.5 gives 0 and not 12, and "7 h" gives 0 because the whole text has to
    // be a number.
    const struct {
        const char* json;
        int value;
    } ints[] = {{"3600", 3600}, {"\"3600\"", 3600}, {"12.5", 0}, {"\"\"", 0}, {"null", 0}, {"\"7 h\"", 0}};
    for (const auto& c : ints) {
        const JsonDocument value = JsonDocument::parse(QByteArray(c.json));
        EXPECT_EQ(timeEntriesInt(value.root()), c.value) << c.json;
    }
    // The digits look like a date, but a due date has to be text. The number gives no due date,
    // and the row is still read.
    const JsonDocument numericDue =
        JsonDocument::parse(QByteArray(R"({"id": "e", "task_id": "t", "due_date": 20260201})"));
    EXPECT_EQ(TimeEntryRow::fromJson(numericDue.root())->dueDate, std::nullopt);
}

// Runs the real TimeEntriesApi from a container whose transport is scripted. A test registers a
// reply, waits for the call to end, then checks the result or the last request that the transport
// recorded.
class TimeEntriesApiTest : public ::testing::Test {
protected:
    TimeEntriesApiTest() {
        Container::Options options = test::scriptedScope(transport, {.cache = cache});
        // The fixed clock has to be in the options before they are moved into the container. It
        // makes the fallback export name predictable: 5 March 2026 gives
        // time-entries-2026-03-05.csv.
        options.overrides.push_back(clockProvider.overrideWithValue(&clock));
        container = std::make_unique<Container>(std::move(options));
        api = container->read(timeEntriesApiProvider);
        // Answers a request for the token, should a call make one first. That is also why the
        // tests look at the last recorded request and not the first.
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
    }
    // The status is 200 in every case, so a refusal in these tests shows only in the body, as
    // done: false. Registering a method and path again replaces the earlier reply, which the loops
    // and the refusal checks rely on.
    void reply(const QByteArray& method, const QString& path, const QByteArray& body,
               HttpHeaders headers = {}) {
        transport->on(method, path, FakeReply::json(200, body, std::move(headers)));
    }

    // The order of these members matters. The container is given a pointer to the clock, and
    // members are destroyed from last to first, so api and container are gone before the
    // transport, the cache and the clock they use.
    test::FakeClock clock{QDateTime(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC)};
    // A working cache is supplied so that the export test means something: without one, an export
    // could not be answered from an earlier reply in any case.
    std::shared_ptr<ResponseCache> cache = ResponseCache::create(std::nullopt, 400);
    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::unique_ptr<Container> container;
    std::shared_ptr<TimeEntriesApi> api;
};

TEST_F(TimeEntriesApiTest, ReportCallsAndTheirReplies) {
    reply("GET", "/api/v1/task-time-log/my-grouped-entries", R"({"done": true, "body": {"groups": [
        {"group_key": 5, "group_label": "Ann", "subtotal": "5400", "entry_count": 2, "entries": [{"id": "e1", "task_id": "t1"}]}],
        "total_groups": "1"}})");
    // The group's key, subtotal and count come in the less usual type, a number for text and texts
    // for numbers, and are converted like the fields of a row.
    const TimeEntriesGroups groups = test::waitFor(api->grouped(TimeEntriesQuery()));
    ASSERT_EQ(groups.groups.size(), 1);
    EXPECT_EQ(groups.groups[0]->key, "5");
    EXPECT_EQ(groups.groups[0]->subtotal, 5400);
    EXPECT_EQ(groups.groups[0]->entries.size(), 1);
    EXPECT_EQ(groups.total, 1);

    reply("GET", "/api/v1/task-time-log/my-time-log-entries",
          R"({"done": true, "body": {"logs": [{"id": "e1", "task_id": "t1"}], "total": 31}})");
    // One log is listed but the total is 31: the total is taken from the reply and not counted
    // from the rows of this page.
    EXPECT_EQ(test::waitFor(api->entries(TimeEntriesQuery())).total, 31);

    reply("GET", "/api/v1/task-time-log/my-summary",
          R"({"done": true, "body": {"today_total": "60", "today_billable": 1.5, "week_total": 600}})");
    // The fraction 1.5 is not a whole number and reads as 0, and the missing week_billable is 0
    // too. The text "60" is accepted.
    EXPECT_EQ(test::waitFor(api->summary(TimeEntriesQuery())), (TimeEntriesSummary{60, 0, 600, 0}));

    // The first two bodies both ask for everyone's time, but only the JSON true grants the wider
    // scope. With "yes" the saved scope falls back to the user's own time, and the unknown group
    // "team" becomes none. Preferences that are not an object give the default context.
    const struct {
        const char* body;
        TimeEntriesContext context;
    } contexts[] = {
        {R"({"preferences": {"group_by": "member", "scope": "all"}, "visibility_scope": {"has_expanded_scope": true}})",
         {TimeEntriesGroup::member, true, TimeEntriesScope::all}},
        {R"({"preferences": {"group_by": "team", "scope": "all"}, "visibility_scope": {"has_expanded_scope": "yes"}})",
         {TimeEntriesGroup::none, false, TimeEntriesScope::mine}},
        {R"({"preferences": "none"})", {}},
    };
    for (const auto& c : contexts) {
        reply("GET", "/api/v1/task-time-log/my-context",
              QByteArray(R"({"done": true, "body": )") + c.body + "}");
        EXPECT_EQ(test::waitFor(api->context()), c.context) << c.body;
    }

    reply("GET", "/api/v1/task-time-log/my-filter-options",
          R"({"done": true, "body": {"statuses": [{"name": "Done"}, {"name": null}, {"name": 3}]}})");
    // An entry without a usable name is kept as an empty text, and the number 3 becomes "3", so
    // the list stays as long as the reply's.
    EXPECT_EQ(test::waitFor(api->statusNames()), (QList<QString>{"Done", "", "3"}));
    // statusNames takes no scope from its caller; the request asks for scope=all by itself.
    EXPECT_EQ(transport->requests().last().url.query(), "scope=all");

    reply("GET", "/api/v1/clients/lookup",
          R"({"done": true, "body": [{"id": 1, "name": "Northwind"}, {"id": "c2"}]})");
    EXPECT_EQ(test::waitFor(api->clients()),
              (QList<NamedItem>{NamedItem({.id = "1", .name = "Northwind"}), NamedItem({.id = "c2"})}));

    reply("GET", "/api/v1/team-members/all", R"({"done": true, "body": [
        {"user_id": "u1", "id": "m1", "name": "Ann"}, {"id": "m2", "email": "ben@x.test"}, {"name": "Nobody"}, {"id": "m3"}]})");
    // user_id is preferred to the member's own id, and the email stands in for a missing name.
    // "Nobody" has neither id and is left out, while m3 has an id and stays without a name.
    EXPECT_EQ(test::waitFor(api->people()),
              (QList<NamedItem>{NamedItem({.id = "u1", .name = "Ann"}),
                                NamedItem({.id = "m2", .name = "ben@x.test"}), NamedItem({.id = "m3"})}));
}

TEST_F(TimeEntriesApiTest, WritesSendTheirBodiesAndRefusalsFail) {
    reply("PUT", "/api/v1/task-time-log/my-preferences", R"({"done": true})");
    test::waitFor(api->savePreferences(TimeEntriesGroup::project, TimeEntriesScope::all));
    EXPECT_EQ(transport->requests().last().body, QByteArray(R"({"group_by":"project","scope":"all"})"));
    // The HTTP status is still 200. The call has to look at done in the body and turn false into
    // an exception, or a refused preference would pass as saved.
    reply("PUT", "/api/v1/task-time-log/my-preferences", R"({"done": false, "message": "Only your own"})");
    EXPECT_THROW(test::waitFor(api->savePreferences(TimeEntriesGroup::none, TimeEntriesScope::all)),
                 RequestException);

    reply("PUT", "/api/v1/task-time-log/entries/e%201", R"({"done": true})");
    // The arguments need tidying on the way out: 90700 ms is cut to 90 whole seconds, not rounded
    // to 91, and the spaces around the description are trimmed.
    test::waitFor(api->updateEntry("e 1", "  Notes ", std::chrono::milliseconds(90700), "p1",
                                   QDateTime(QDate(2026, 3, 5), QTime(8, 0), Qt::UTC), "t1"));
    const HttpRequest& update = transport->requests().last();
    // The fully encoded form is asked for because QUrl decodes a path by default, which would hide
    // whether the space in the id was sent as %20.
    EXPECT_EQ(update.url.path(QUrl::FullyEncoded), "/api/v1/task-time-log/entries/e%201");
    EXPECT_EQ(update.body,
              QByteArray(R"({"id":"t1","project_id":"p1","formatted_start":"2026-03-05T08:00:00.000Z",)"
                         R"("seconds_spent":90,"description":"Notes"})"));

    reply("DELETE", "/api/v1/task-time-log/entries/e1", R"({"done": false})");
    EXPECT_THROW(test::waitFor(api->deleteEntry("e1", "t1")), RequestException);
    // The request was recorded although the call threw, so its query can still be checked. The
    // entry's id goes in the path and the task's id in the query.
    EXPECT_EQ(transport->requests().last().url.query(), "task=t1");
}

TEST_F(TimeEntriesApiTest, ExportIsNeverCachedARefusalIsAnErrorAndItsNameIsSafe) {
    const QByteArray csv = "Date,Member\n2026-03-05,Ann\n";
    // A null disposition means no such header, so the name is made from the clock's date.
    // Otherwise only the part after the last slash or backslash is kept and leading dots are
    // removed: ../../.bashrc gives bashrc. The encoded filename* wins over the plain one and is
    // decoded before it is cut, so its %2F counts as a slash. When nothing is left, as with "..",
    // the dated name is used.
    const struct {
        const char* disposition;
        const char* fileName;
    } names[] = {
        {nullptr, "time-entries-2026-03-05.csv"},
        {R"(attachment; filename="report.csv")", "report.csv"},
        {R"(attachment; filename="../../.bashrc")", "bashrc"},
        {"attachment; filename*=UTF-8''Zeit%C3%BCbersicht%2F..%2Fx.csv; filename=\"plain.csv\"", "x.csv"},
        {"attachment; filename=\"a\x01b\\\\c.csv\"", "c.csv"},
        {R"(attachment; filename="..")", "time-entries-2026-03-05.csv"},
    };
    for (const auto& n : names) {
        HttpHeaders headers{{"content-type", "text/csv"}};
        if (n.disposition)
            headers.append(std::pair<QByteArray, QByteArray>("content-disposition", n.disposition));
        // Each round asks for the same address with a new header, so a reply kept from the round
        // before would show up as the wrong file name.
        reply("GET", "/api/v1/task-time-log/export-csv", csv, headers);
        const CsvExport result = test::waitFor(api->exportCsv(TimeEntriesQuery(), true));
        EXPECT_EQ(result.bytes, csv);
        EXPECT_EQ(result.fileName, n.fileName) << (n.disposition ? n.disposition : "none");
    }
    EXPECT_TRUE(transport->requests().last().options.noCache);
    EXPECT_EQ(transport->requests().last().url.query(), "mode=all&date_filter=this_week&scope=my");

    // While offline the export is not answered from what an earlier export left behind.
    transport->setDown(true);
    // The same export has just succeeded several times in the loop above, so a stored copy would
    // be found here if one had been kept.
    EXPECT_THROW(test::waitFor(api->exportCsv(TimeEntriesQuery(), true)), NetworkException);
    transport->setDown(false);

    reply("GET", "/api/v1/task-time-log/export-csv", R"({"done": false, "message": "Not allowed"})");
    // A plain EXPECT_THROW would not show the message, so the exception is caught by hand. A JSON
    // body with done: false must not be saved as if it were the CSV, and the service's own message
    // has to reach the caller.
    try {
        test::waitFor(api->exportCsv(TimeEntriesQuery(), false));
        ADD_FAILURE() << "exported";
    } catch (const RequestException& e) {
        EXPECT_EQ(e.message(), "Not allowed");
    }
    // An empty export is still an export.
    reply("GET", "/api/v1/task-time-log/export-csv", "");
    EXPECT_TRUE(test::waitFor(api->exportCsv(TimeEntriesQuery(), false)).bytes.isEmpty());
}

}  // namespace
}  // namespace tallowen
