// The to-do record, the period ranges, the grouping of the to-do page and TodoApi's golden requests.
#include <gtest/gtest.h>

#include <functional>

#include "core/json/json_error.h"
#include "features/todo/application/todo_grouping.h"
#include "features/todo/data/todo_api.h"
#include "tests/features/tasks/json_cases.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/scoped_time_zone.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

QDateTime todoLocal(int y, int m, int d, int h = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, 0), Qt::LocalTime);
}

// The id doubles as the name, and without a fourth argument the to-do has no update time.
Todo todoOf(const char* id, bool done, std::optional<QDateTime> created, std::optional<QDateTime> updated = {}) {
    return Todo({.id = id, .name = id, .done = done, .createdAt = created, .updatedAt = updated});
}

QStringList todoIds(const QList<Todo>& todos) {
    QStringList ids;
    for (const Todo& t : todos) ids << t->id;
    return ids;
}

TEST(TodoRecordTest, ReadsAndWritesTheSixKeys) {
    const JsonDocument doc = JsonDocument::parse(QByteArray(
        R"({"id": "t1", "name": "Call", "description": null, "done": null, "created_at": "2026-12-12T23:00:00Z",
            "updated_at": null})"));
    // A null done mark reads as open, and it is written back below as a plain false.
    const Todo todo = Todo::fromJson(doc.root());
    EXPECT_FALSE(todo->done);
    EXPECT_EQ(todo->createdAt, QDateTime(QDate(2026, 12, 12), QTime(23, 0), Qt::UTC));
    // Written times carry milliseconds, and absent values stay in the output as null instead of
    // being left out.
    EXPECT_EQ(todo.toJson().toBytes(),
              R"({"id":"t1","name":"Call","description":null,"done":false,"created_at":"2026-12-12T23:00:00.000Z","updated_at":null})");
    EXPECT_EQ(test::roundTrip(todo), todo);
    // Three ways to fail: no id, a name that is not text, and a date that cannot be read. A to-do
    // rejects the bad date instead of dropping it.
    for (const char* bad : {R"({"name": "x"})", R"({"id": "t", "name": 3})", R"({"id": "t", "name": "x", "created_at": "soon"})"})
        EXPECT_TRUE(test::readError([&] { Todo::fromJson(JsonDocument::parse(QByteArray(bad)).root()); })) << bad;
}

TEST(TodoPeriodTest, RangesAroundADay) {
    test::ScopedTimeZone zone("Europe/Berlin");
    // start is the first midnight of the period and end the first midnight after it, so a single
    // day such as 31 January ends on 1 February.
    const struct {
        TodoPeriod period;
        QDateTime at;
        QDate start;
        QDate end;
    } cases[] = {
        {TodoPeriod::week, todoLocal(2026, 6, 1, 9), QDate(2026, 5, 31), QDate(2026, 6, 7)},   // Monday
        {TodoPeriod::week, todoLocal(2026, 5, 31, 23), QDate(2026, 5, 31), QDate(2026, 6, 7)}, // Sunday
        {TodoPeriod::week, todoLocal(2026, 6, 6), QDate(2026, 5, 31), QDate(2026, 6, 7)},      // Saturday
        {TodoPeriod::today, todoLocal(2026, 1, 31, 12), QDate(2026, 1, 31), QDate(2026, 2, 1)},
        {TodoPeriod::month, todoLocal(2026, 12, 17), QDate(2026, 12, 1), QDate(2027, 1, 1)},
        {TodoPeriod::year, todoLocal(2026, 3, 29, 3), QDate(2026, 1, 1), QDate(2027, 1, 1)},
    };
    for (const auto& c : cases) {
        // Weeks start on Sunday here: Sunday 31 May at 23:00 and Saturday 6 June both give 31 May
        // to 7 June, while Monday 1 June reaches back one day.
        const auto [start, end] = todoRangeAround(c.period, c.at);
        EXPECT_EQ(start, QDateTime(c.start, QTime(0, 0), Qt::LocalTime)) << c.at.toString().toStdString();
        EXPECT_EQ(end, QDateTime(c.end, QTime(0, 0), Qt::LocalTime)) << c.at.toString().toStdString();
    }
    // A UTC instant late in the evening belongs to the next local day.
    EXPECT_EQ(todoRangeAround(TodoPeriod::today, QDateTime(QDate(2026, 12, 12), QTime(23, 30), Qt::UTC)).first,
              todoLocal(2026, 12, 13));
}

TEST(TodoGroupingTest, DaysWeekOrderAndGroups) {
    test::ScopedTimeZone zone("Europe/Berlin");
    const QDateTime now = todoLocal(2026, 4, 15, 10);  // a Wednesday
    // The order is mixed on purpose for the sorting checks, and the checks below pick entries by
    // index, so a new entry belongs at the end.
    const QList<Todo> todos{
        todoOf("undated", false, std::nullopt),
        todoOf("earlier", false, todoLocal(2026, 4, 10)),
        todoOf("later2", false, todoLocal(2026, 4, 17)),
        todoOf("today", false, todoLocal(2026, 4, 15, 8)),
        todoOf("doneNoUpdate", true, todoLocal(2026, 4, 16)),
        todoOf("oldest", true, todoLocal(2026, 3, 1), todoLocal(2026, 4, 5)),
        todoOf("sunday", false, todoLocal(2026, 4, 12, 20)),
    };
    EXPECT_EQ(todoDay(todos[4]), QDate(2026, 4, 16));  // done without an update: its creation
    // A finished to-do with an update counts on the day of that update, 5 April, and not on its
    // creation day, 1 March.
    EXPECT_EQ(todoDay(todos[5]), QDate(2026, 4, 5));
    EXPECT_EQ(todoDay(todos[0]), std::nullopt);
    // Today comes first, then the later days upwards (16, 17 April), then the past days upwards
    // (5, 10, 12 April), and the undated one last. A done mark does not move an entry.
    EXPECT_EQ(todoIds(todoWeekOrder(todos, now)),
              (QStringList{"today", "doneNoUpdate", "later2", "oldest", "earlier", "sunday", "undated"}));

    const auto weeks = todoIsoWeeks(todos);
    // Seven to-dos give three weeks because the undated one has no day to be grouped by.
    ASSERT_EQ(weeks.size(), 3);
    // "oldest" counts on Sunday 5 April, the last day of the week that began on Monday 30 March.
    // These groups begin on Monday, unlike the week range, and run oldest first, unlike the
    // months.
    EXPECT_EQ(weeks[0].first, QDate(2026, 3, 30));
    EXPECT_EQ(weeks[1].first, QDate(2026, 4, 6));  // the Sunday belongs to the week that began on Monday
    EXPECT_EQ(todoIds(weeks[1].second), (QStringList{"earlier", "sunday"}));
    EXPECT_EQ(weeks[2].first, QDate(2026, 4, 13));

    const auto months = todoMonths({todoOf("march", false, todoLocal(2026, 3, 3)), todos[1], todos[0]});
    ASSERT_EQ(months.size(), 2);
    EXPECT_EQ(months[0].first, QDate(2026, 4, 1));  // newest first; the undated one is left out
    EXPECT_EQ(months[1].first, QDate(2026, 3, 1));
}

TEST(TodoGroupingTest, IsoWeekNumbers) {
    // The cases sit at the turn of the year. A week belongs to the year that holds its Thursday:
    // 29 December 2025 shares a week with Thursday 1 January 2026 and is in week 1, while 3
    // January 2027 follows Thursday 31 December 2026 and is in week 53.
    const struct {
        QDate day;
        int week;
    } cases[] = {{QDate(2026, 1, 1), 1}, {QDate(2025, 12, 29), 1}, {QDate(2026, 4, 2), 14},
                 {QDate(2027, 1, 3), 53}, {QDate(2027, 1, 4), 1}};
    for (const auto& c : cases) EXPECT_EQ(isoWeekNumber(c.day), c.week) << c.day.toString().toStdString();
}

TEST(TodoApiTest, EveryCallSendsItsGoldenRequest) {
    test::ScopedTimeZone zone("Europe/Berlin");
    auto transport = std::make_shared<test::FakeTransport>();
    transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
    Container container(test::scriptedScope(transport));
    const auto api = container.read(todoApiProvider);
    // The slash in the id shows that ids are escaped: it must arrive as %2F and not split the path
    // in two.
    const Todo todo({.id = "t/1", .name = "Old", .description = "notes", .done = true});
    using Call = std::function<QCoro::Task<>()>;
    const struct {
        const char* name;
        Call call;
        QByteArray method;
        QString path;
        QByteArray body;
    } table[] = {
        {"list", [&] { return test::discard(api->list()); }, "GET", "/api/v1/todo-list?showCompleted=true", {}},
        {"between", [&] { return test::discard(api->listBetween(todoLocal(2026, 12, 13), todoLocal(2026, 12, 20))); },
         "GET", "/api/v1/home/personal-tasks?startDate=2026-12-12T23%3A00%3A00.000Z&endDate=2026-12-19T23%3A00%3A00.000Z", {}},
        {"create", [&] { return api->create("  Buy milk "); }, "POST", "/api/v1/todo-list", R"({"name":"Buy milk"})"},
        {"setDone", [&] { return api->setDone("t/1", false); }, "PUT", "/api/v1/todo-list/status/t%2F1", R"({"done":false})"},
        {"markDone", [&] { return api->markDone("t1"); }, "PUT", "/api/v1/home/update-personal-task", R"({"id":"t1"})"},
        {"rename", [&] { return api->rename(todo, " New "); }, "PUT", "/api/v1/todo-list/t%2F1",
         R"({"name":"New","description":"notes","done":true})"},
        {"remove", [&] { return api->remove("t1"); }, "DELETE", "/api/v1/todo-list/t1", {}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // Routes are registered without the query, so the part from the question mark on is cut
        // off. One reply serves all rows: the empty body is a valid list, and the done mark
        // accepts a write.
        transport->on(row.method, row.path.section(u'?', 0, 0),
                      FakeReply::json(200, R"({"done": true, "body": []})"));
        // Cleared for each row, so the request checked below cannot be left over from the row
        // before.
        transport->clearRequests();
        EXPECT_NO_THROW(test::waitFor(row.call()));
        ASSERT_FALSE(transport->requests().isEmpty());
        // The last request is taken because a token request may come before a write.
        const HttpRequest& sent = transport->requests().last();
        EXPECT_EQ(sent.method, row.method);
        // The fully encoded form is compared because a decoded one would hide whether the slash
        // and the colons were escaped.
        EXPECT_EQ(sent.url.toString(QUrl::FullyEncoded), QStringLiteral("https://service.test") + row.path);
        // A request without a body counts as an empty one, which is how the GET and DELETE rows
        // state it.
        EXPECT_EQ(sent.body.value_or(QByteArray()), row.body);
    }
}

}  // namespace
}  // namespace tallowen
