// The calendar's model: periods, stepping, filters, the days of tasks, the month cell's fit, the task fetch
// that filters never repeat, and the member's own time off.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "core/state/clock_provider.h"
#include "features/auth/application/auth_controller.h"
#include "features/calendar/application/calendar_state.h"
#include "features/calendar/application/calendar_time_off.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_transport.h"
#include "tests/support/scoped_time_zone.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Uses the process's local zone, so it must be called after the `ScopedTimeZone` of the test is
// set up. Without a time it gives midnight.
QDateTime calendarLocal(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

// A task without `due` has no end date, and an empty `client` means that it belongs to none. The
// text of `id` is copied, so a temporary may be passed.
CalendarTask calendarTask(const char* id, bool doing, bool done, std::optional<QString> client,
                          std::optional<QDateTime> due = {}) {
    return CalendarTask({.id = id, .projectId = "p1", .clientId = client, .endDate = due, .isDoing = doing,
                         .isCompleted = done});
}

TEST(CalendarStateTest, RangesOfTheThreeViews) {
    // Set before the table, because the cursors in it are local times.
    test::ScopedTimeZone zone("Europe/Berlin");
    const struct {
        CalendarView view;
        QDateTime cursor;
        QDate first;
        QDate last;
    } cases[] = {
        {CalendarView::month, calendarLocal(2027, 2, 10), QDate(2027, 2, 1), QDate(2027, 2, 28)},
        {CalendarView::month, calendarLocal(2026, 3, 29), QDate(2026, 2, 23), QDate(2026, 4, 5)},
        {CalendarView::week, calendarLocal(2026, 3, 29, 23), QDate(2026, 3, 23), QDate(2026, 3, 29)},
        {CalendarView::year, calendarLocal(2026, 3, 15), QDate(2026, 1, 1), QDate(2026, 12, 31)},
    };
    // The month view is filled up to whole weeks from Monday to Sunday. 1 March 2026 is a Sunday,
    // so its grid starts on 23 February, and 31 March is a Tuesday, so it ends on 5 April.
    // February 2027 starts on a Monday and has 28 days, so nothing is added.
    for (const auto& c : cases) {
        const CalendarRange range = CalendarState(c.cursor).withView(c.view).range();
        EXPECT_EQ(range.first, c.first) << c.cursor.toString().toStdString();
        EXPECT_EQ(range.last, c.last) << c.cursor.toString().toStdString();
    }
    // No view is set, so this also shows that a new state starts with the month: 6 days of
    // February, 31 of March and 5 of April are 42 days, or 6 rows.
    EXPECT_EQ(CalendarState(calendarLocal(2026, 3, 1)).range().days() / 7, 6);
}

TEST(CalendarStateTest, SteppingByPeriods) {
    test::ScopedTimeZone zone("Europe/Berlin");
    const struct {
        CalendarView view;
        QDateTime cursor;
        int delta;
        QDateTime expected;
    } cases[] = {
        {CalendarView::month, calendarLocal(2026, 1, 31, 15), 1, calendarLocal(2026, 2, 1)},
        {CalendarView::month, calendarLocal(2026, 12, 9), 1, calendarLocal(2027, 1, 1)},
        {CalendarView::month, calendarLocal(2026, 1, 9), -1, calendarLocal(2025, 12, 1)},
        {CalendarView::year, calendarLocal(2026, 3, 15), -1, calendarLocal(2025, 3, 1)},
        // Over the change to summer time the time of day stays.
        {CalendarView::week, calendarLocal(2026, 3, 25, 9, 30), 1, calendarLocal(2026, 4, 1, 9, 30)},
    };
    // Month and year steps land on the first of the month at midnight, so 31 January plus one
    // month is 1 February and never an impossible 31 February. A week step keeps weekday and time:
    // adding 168 hours to 25 March 09:30 would give 10:30 on 1 April, since summer time starts in
    // between.
    for (const auto& c : cases) {
        const CalendarState stepped = CalendarState(c.cursor).withView(c.view).stepped(c.delta);
        EXPECT_EQ(stepped.cursor(), c.expected) << c.cursor.toString().toStdString();
        // A step moves the cursor only and must not fall back to the default view.
        EXPECT_EQ(stepped.view(), c.view);
    }
}

TEST(CalendarStateTest, FiltersAndDays) {
    test::ScopedTimeZone zone("Europe/Berlin");
    const QList<CalendarTask> tasks{
        calendarTask("doneAndDoing", true, true, "c1"),
        calendarTask("doing", true, false, std::nullopt),
        calendarTask("todo", false, false, "c2"),
    };
    // Each `with` call gives a new state and leaves this one alone, so the filters of one line do
    // not carry over to the next.
    const CalendarState state(calendarLocal(2026, 3, 1));
    const auto ids = [](const QList<CalendarTask>& list) {
        QStringList out;
        for (const CalendarTask& t : list) out << t->id;
        return out;
    };
    // A task with both flags set counts as done: it is found here and is missing from the doing
    // filter on the next line.
    EXPECT_EQ(ids(calendarVisibleTasks(tasks, state.withStatuses({CalendarStatus::done}))), QStringList{"doneAndDoing"});
    EXPECT_EQ(ids(calendarVisibleTasks(tasks, state.withStatuses({CalendarStatus::doing}))), QStringList{"doing"});
    // The task without a client drops out as soon as any client is chosen. The extra parentheses
    // keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(ids(calendarVisibleTasks(tasks, state.withClientIds({"c1", "c2"}))), (QStringList{"doneAndDoing", "todo"}));
    // One client and one status make 2, which also shows that setting the statuses keeps the
    // clients.
    EXPECT_EQ(state.withClientIds({"c1"}).withStatuses({CalendarStatus::todo}).filterCount(), 2);

    // 23:30 UTC on 14 March is already 15 March in Berlin; a task without a due moment is on no day.
    const QList<CalendarTask> due{calendarTask("late", false, false, {}, QDateTime(QDate(2026, 3, 14), QTime(23, 30), Qt::UTC)),
                                  calendarTask("undated", false, false, {})};
    EXPECT_EQ(ids(calendarTasksOn(due, QDate(2026, 3, 15))), QStringList{"late"});
    EXPECT_TRUE(calendarTasksOn(due, QDate(2026, 3, 14)).isEmpty());
    // One day for two tasks: the undated one does not create an entry of its own.
    EXPECT_EQ(calendarTasksByDay(due).size(), 1);
}

// A month of many tasks due at a few moments: each task lands once, on the local day of its own moment, in
// the order of the reply, also where one moment is on another local day than the UTC one and across the change
// to summer time.
TEST(CalendarStateTest, EachTaskIsPlacedOnceOnItsLocalDay) {
    test::ScopedTimeZone zone("Europe/Berlin");
    // Five moments on five different local days. In Berlin 23:30 UTC on 28 March is 00:30 the next
    // day, still in winter time, since the clocks change at 01:00 UTC.
    const QDateTime moments[] = {
        QDateTime(QDate(2026, 3, 14), QTime(23, 30), Qt::UTC),  // 15 March in Berlin
        QDateTime(QDate(2026, 3, 14), QTime(12, 0), Qt::UTC),
        QDateTime(QDate(2026, 3, 28), QTime(23, 30), Qt::UTC),  // the night summer time starts: 29 March
        QDateTime(QDate(2026, 3, 29), QTime(22, 30), Qt::UTC),  // 30 March at 00:30 summer time
        calendarLocal(2026, 3, 20, 0, 0),
    };
    QList<CalendarTask> tasks;
    for (int i = 0; i < 200; ++i) {
        // The index modulo 5 gives each moment 40 tasks and mixes the days in the list, so a wrong
        // order within a day would show.
        tasks.append(calendarTask(QByteArray::number(i).constData(), false, false, {}, moments[i % 5]));
    }
    tasks.append(calendarTask("undated", false, false, {}));
    const QHash<QDate, QList<CalendarTask>> days = calendarTasksByDay(tasks);
    // Compares the complete set of days, so an extra day fails as well as a missing one.
    EXPECT_EQ((QSet<QDate>(days.keyBegin(), days.keyEnd())),
              (QSet<QDate>{QDate(2026, 3, 15), QDate(2026, 3, 14), QDate(2026, 3, 29), QDate(2026, 3, 30),
                           QDate(2026, 3, 20)}));
    // The sum over all days catches a task placed twice or lost, which the check of each single
    // day could miss.
    qsizetype placed = 0;
    for (auto it = days.cbegin(); it != days.cend(); ++it) {
        placed += it.value().size();
        // The same tasks, in the same order, as walking the whole list for that day finds.
        QStringList byDay, walked;
        for (const CalendarTask& t : it.value()) byDay << t->id;
        for (const CalendarTask& t : calendarTasksOn(tasks, it.key())) walked << t->id;
        EXPECT_EQ(byDay, walked) << it.key().toString().toStdString();
    }
    // 200 of the 201 tasks: the undated one is on no day.
    EXPECT_EQ(placed, 200);
}

TEST(CalendarStateTest, MonthCellFit) {
    // Capacity = floor((inner height - 28) / 25): 103 px hold 3 chips.
    const struct {
        int height;
        int timeOff;
        int tasks;
        int shownTimeOff;
        int shownTasks;
        int more;
    } cases[] = {
        {103, 1, 2, 1, 2, 0},  // exactly fits
        {103, 1, 3, 1, 1, 2},  // one more: capacity - 1 chips and the button
        {40, 0, 1, 0, 0, 1},   // capacity 0
        {53, 0, 1, 0, 1, 0},   // capacity 1, one chip
        {53, 1, 1, 0, 0, 2},   // capacity 1, two chips
        {103, 3, 2, 2, 0, 3},  // the third time-off entry and both tasks go behind the button
        {10, 0, 0, 0, 0, 0},
    };
    // If everything fits, all chips are shown; otherwise one place goes to the button and time off
    // is served before tasks. At 103 px with 3 time-off entries and 2 tasks, 5 chips exceed the
    // capacity of 3, so 2 time-off chips stay and 3 entries are hidden. A height of 10 lies below
    // the 28 px and must still give zeros, not negative counts.
    for (const auto& c : cases) {
        const CalendarCellFit fit = calendarCellFit(c.height, c.timeOff, c.tasks);
        EXPECT_EQ(fit.timeOff, c.shownTimeOff) << c.height << " " << c.timeOff << " " << c.tasks;
        EXPECT_EQ(fit.tasks, c.shownTasks) << c.height << " " << c.timeOff << " " << c.tasks;
        EXPECT_EQ(fit.more, c.more) << c.height << " " << c.timeOff << " " << c.tasks;
    }
}

// The signed-in user without a session check.
class CalendarScriptedAuth final : public AuthController {
public:
    explicit CalendarScriptedAuth(std::optional<AuthUser> user) : user_(std::move(user)) {}
    QCoro::Task<std::optional<AuthUser>> build() override { co_return user_; }

private:
    std::optional<AuthUser> user_;
};

// Tests the providers around the calendar's state with scripted replies, a fixed clock and a fixed
// zone. Each test calls `start` first, which builds the container and returns once tasks and time
// off are loaded.
class CalendarProvidersTest : public ::testing::Test {
protected:
    // Not part of SetUp because the team member id differs between the tests and has to be known
    // before the container is built.
    void start(std::optional<QString> teamMemberId) {
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        // The first task has a client and a due moment, the second has neither, so a filter for
        // "c1" leaves one of the two.
        transport->on("GET", "/api/v1/home/tasks-by-date-range", FakeReply::json(200, R"({"done": true, "body": [
            {"id": "t1", "project_id": "p1", "client_id": "c1", "end_date": "2026-03-10T10:00:00Z"},
            {"id": "t2", "project_id": "p2", "end_date": null}]})"));
        transport->on("GET", "/api/v1/schedule-gannt-v2/time-off", FakeReply::json(200, R"({"done": true, "body": []})"));
        transport->on("POST", "/api/v1/schedule-gannt-v2/time-off", FakeReply::json(200, R"({"done": true, "body": {}})"));
        Container::Options options = test::scriptedScope(transport);
        // The calendar opens on the month of this clock, March 2026, which fixes the dates in the
        // expected queries.
        options.overrides.push_back(clockProvider.overrideWithValue(&clock));
        AuthUser user({.id = "u1", .name = "Ada", .teamId = "team1", .teamMemberId = teamMemberId,
                       .timezoneName = QString("Europe/Berlin")});
        options.overrides.push_back(authControllerProvider.overrideWith(
            [user] { return std::make_unique<CalendarScriptedAuth>(user); }));
        container = std::make_unique<Container>(std::move(options));
        subscriptions.push_back(container->listen(visibleCalendarTasksProvider, [](const auto*, const auto&) {}));
        subscriptions.push_back(container->listen(calendarTimeOffProvider, [](const auto*, const auto&) {}));
        // The user comes first: the time off depends on the team member id that the user carries.
        test::waitFor(container->future(authControllerProvider));
        test::waitFor(container->future(calendarTasksProvider));
        test::waitFor(container->future(calendarTimeOffProvider));
        settle();
    }
    // A rebuild can send a request whose reply causes the next rebuild, so the event loop and the
    // container take turns for several rounds.
    void settle() {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            container->flush();
        }
    }
    void TearDown() override {
        // The listeners end before the container they belong to, and the container ends while the
        // clock and the transport it uses still exist.
        subscriptions.clear();
        container.reset();
    }

    // The first member, so the zone is set before the others are built and stays until they are
    // gone.
    test::ScopedTimeZone zone{"Europe/Berlin"};
    test::FakeClock clock{QDateTime(QDate(2026, 3, 12), QTime(9, 0), Qt::UTC)};
    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::unique_ptr<Container> container;
    std::vector<Subscription> subscriptions;
};

TEST_F(CalendarProvidersTest, FiltersNeverRefetchButPagingDoes) {
    start(QString("m1"));
    const QString dateRange = QStringLiteral("/api/v1/home/tasks-by-date-range");
    ASSERT_EQ(transport->count("GET", dateRange), 1);
    // The fetch covers the whole grid of the month view, from 23 February to 5 April, not just
    // March. The query is fully decoded so that the zone's slash can be compared as plain text.
    EXPECT_EQ(transport->requestsTo("GET", dateRange).first().url.query(QUrl::FullyDecoded),
              "start_date=2026-02-23&end_date=2026-04-05&group_by=0&time_zone=Europe/Berlin");
    EXPECT_EQ(container->read(visibleCalendarTasksProvider).value().size(), 2);

    CalendarController& calendar = container->notifier(calendarStateProvider);
    calendar.update([](const CalendarState& s) { return s.withClientIds({"c1"}); });
    settle();
    EXPECT_EQ(container->read(visibleCalendarTasksProvider).value().size(), 1);
    calendar.clearFilters();
    calendar.setAssignedByMe(true);
    settle();
    // Tasks assigned by the user are a different fetch and not a filter over the loaded ones, so
    // the switch does not add to the count.
    EXPECT_EQ(calendar.state().filterCount(), 0);
    test::waitFor(container->future(calendarTasksProvider));
    // The first load and the one for `setAssignedByMe`; setting and clearing the client filter
    // added none.
    EXPECT_EQ(transport->count("GET", dateRange), 2);
    EXPECT_EQ(transport->count("GET", "/api/v1/schedule-gannt-v2/time-off"), 1);  // the range is the same
    // April has another range, so the tasks are fetched a third time.
    calendar.step(1);
    settle();
    test::waitFor(container->future(calendarTasksProvider));
    EXPECT_EQ(transport->count("GET", dateRange), 3);
}

TEST_F(CalendarProvidersTest, WithoutATeamMemberIdThereIsNoTimeOffAndNothingIsSent) {
    // The user is signed in but has no team member id; the tasks still load, and `start` still
    // completes.
    start(std::nullopt);
    EXPECT_TRUE(container->read(calendarTimeOffProvider).value().isEmpty());
    EXPECT_EQ(transport->count("GET", "/api/v1/schedule-gannt-v2/time-off"), 0);
    const TimeOffValues values{QDate(2026, 3, 12), QDate(2026, 3, 12), true, std::nullopt, QString(), std::nullopt};
    // The result is false and nothing is thrown, so a caller has to look at the value to know that
    // nothing was saved.
    EXPECT_FALSE(test::waitFor(container->read(myTimeOffProvider)->save(values, std::nullopt)));
    EXPECT_EQ(transport->count("POST", "/api/v1/schedule-gannt-v2/time-off"), 0);
}

TEST_F(CalendarProvidersTest, SavingOnesOwnTimeOffReloadsTheCalendarsTimeOff) {
    start(QString("m1"));
    const TimeOffValues values{QDate(2026, 3, 12), QDate(2026, 3, 13), true, std::nullopt, QString(), std::nullopt};
    EXPECT_TRUE(test::waitFor(container->read(myTimeOffProvider)->save(values, std::nullopt)));
    // The body is compared as text, so names, order and form all count: dates without a time, and
    // values that were not given sent as null instead of being left out.
    EXPECT_EQ(transport->requestsTo("POST", "/api/v1/schedule-gannt-v2/time-off").first().body,
              QByteArray(R"({"team_member_id":"m1","start_date":"2026-03-12","end_date":"2026-03-13","is_full_day":true,)"
                         R"("hours_off":null,"type":null,"reason":null,"timezone":"Europe/Berlin"})"));
    // Waits for the reload that the save set off, so the count below holds the first load and this
    // one.
    test::waitFor(container->future(calendarTimeOffProvider));
    EXPECT_EQ(transport->count("GET", "/api/v1/schedule-gannt-v2/time-off"), 2);
}

}  // namespace
}  // namespace tallowen
