// The compact Home cards' days under a zone east of UTC: grouping by due day, the due-soon window over a
// month end, the week the progress card asks for, the up-next order and the verdict, and the week's
// reply with items that name no task or project.
#include <gtest/gtest.h>

#include "core/network/network_providers.h"
#include "features/home/application/home_groups.h"
#include "features/home/application/progress_logic.h"
#include "features/home/data/home_api.h"
#include "l10n/gen/app_localizations.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/scoped_time_zone.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

// Reads the moment in Qt::LocalTime, so it is Berlin time only while a ScopedTimeZone for
// Europe/Berlin is alive. The tests here open that scope before their first call; without it the
// same numbers would name moments in the machine's own zone. Leaving out the hour and minute gives
// midnight, the first moment of the day.
QDateTime berlin(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

// The id doubles as the name, so an expected list of ids reads as a list of labels. A due of
// nullopt makes a task without a due date.
HomeTask dueTask(const char* id, std::optional<QDateTime> due) {
    return HomeTask({.id = QString::fromLatin1(id), .name = QString::fromLatin1(id), .projectId = "p", .endDate = due});
}

// Keeps the order of the input, so one comparison with a QStringList checks which tasks came out
// and in what order.
QStringList idsOf(const QList<HomeTask>& tasks) {
    QStringList out;
    for (const HomeTask& t : tasks) out << t->id;
    return out;
}

// Name and id are the same text: a tie broken by name can then be checked through the ids.
WorkItem work(const char* name, WorkState state, QDateTime due) {
    WorkItem w;
    w.id = QString::fromLatin1(name);
    w.name = QString::fromLatin1(name);
    w.category = state;
    w.due = std::move(due);
    return w;
}

TEST(HomeGroupsTest, TasksGoToTheirLocalDueDay) {
    const test::ScopedTimeZone zone("Europe/Berlin");
    // Berlin is at UTC+1 on this date. Grouping goes by calendar day and not by whether the moment
    // has passed: "utc-today" falls at 00:30 local time, before this 10:00, and is still expected
    // under today and not under overdue.
    const QDateTime now = berlin(2025, 3, 12, 10);
    const QList<HomeTask> tasks = {
        dueTask("late-tonight", berlin(2025, 3, 12, 23, 30)),
        dueTask("tomorrow", berlin(2025, 3, 13, 0, 0)),
        // 23:30 UTC on the 11th is 00:30 on the 12th here: today.
        dueTask("utc-today", QDateTime(QDate(2025, 3, 11), QTime(23, 30), Qt::UTC)),
        // 22:30 UTC on the 11th is 23:30 on the 11th here: yesterday.
        dueTask("utc-yesterday", QDateTime(QDate(2025, 3, 11), QTime(22, 30), Qt::UTC)),
        dueTask("none", std::nullopt),
    };
    const HomeGroups groups = groupHomeTasks(tasks, now);
    EXPECT_EQ(idsOf(groups.today), (QStringList{"late-tonight", "utc-today"}));
    EXPECT_EQ(idsOf(groups.upcoming), QStringList{"tomorrow"});
    EXPECT_EQ(idsOf(groups.overdue), QStringList{"utc-yesterday"});
    EXPECT_EQ(idsOf(groups.noDueDate), QStringList{"none"});
    EXPECT_TRUE(groupHomeTasks({}, now).isEmpty());
}

TEST(HomeGroupsTest, DueSoonReachesSevenDaysPastTodayAcrossFebruary) {
    const test::ScopedTimeZone zone("Europe/Berlin");
    // 2025 is not a leap year, so seven days past 28 February is 7 March. The window takes in that
    // whole day: 23:59 on the 7th is kept, while 00:00 on the 8th, one minute later, is out.
    const QDateTime now = berlin(2025, 2, 28, 15);
    const QList<HomeTask> tasks = {
        dueTask("mar7-late", berlin(2025, 3, 7, 23, 59)),
        dueTask("mar8", berlin(2025, 3, 8, 0, 0)),
        dueTask("two-weeks-late", berlin(2025, 2, 14, 9)),
        dueTask("none", std::nullopt),
        dueTask("today", berlin(2025, 2, 28, 18)),
        dueTask("in-eight-days", berlin(2025, 3, 8, 12)),
    };
    // The result is ordered by due moment, earliest first, and not as listed above. Lateness does
    // not drop a task, as the one from 14 February leads the list; a task without a due date is
    // left out.
    EXPECT_EQ(idsOf(dueSoon(tasks, now)), (QStringList{"two-weeks-late", "today", "mar7-late"}));
}

TEST(HomeGroupsTest, TheWeekIsAskedOneDayWiderAndKeptToItsDays) {
    const test::ScopedTimeZone zone("Europe/Berlin");
    const QDateTime wednesday = berlin(2025, 3, 12, 9);
    const auto [from, to] = weekRequestRange(wednesday);
    // The week is Sunday 9 to Saturday 15 March: asked from Saturday 8 to Sunday 16.
    EXPECT_EQ(from, berlin(2025, 3, 8));
    EXPECT_EQ(to, berlin(2025, 3, 16));
    // Two items lie in the extra days and two on the outermost minutes of the week itself. Sunday
    // 00:00 and Saturday 23:59 both belong to the week, and the next Sunday at 00:00 does not.
    const QList<WorkItem> items = {work("extra-saturday", WorkState::todo, berlin(2025, 3, 8, 12)),
                                   work("sunday", WorkState::todo, berlin(2025, 3, 9, 0)),
                                   work("saturday", WorkState::done, berlin(2025, 3, 15, 23, 59)),
                                   work("extra-sunday", WorkState::todo, berlin(2025, 3, 16, 0))};
    QStringList kept;
    for (const WorkItem& w : withinWeek(items, wednesday)) kept << w.id;
    EXPECT_EQ(kept, (QStringList{"sunday", "saturday"}));
}

TEST(HomeGroupsTest, UpNextOrderAndVerdicts) {
    const test::ScopedTimeZone zone("Europe/Berlin");
    const QList<WorkItem> items = {
        work("b-todo", WorkState::todo, berlin(2025, 3, 11, 9)),
        work("done", WorkState::done, berlin(2025, 3, 10, 9)),
        work("a-todo", WorkState::todo, berlin(2025, 3, 11, 9)),
        work("friday-doing", WorkState::doing, berlin(2025, 3, 14, 9)),
        work("early-todo", WorkState::todo, berlin(2025, 3, 10, 8)),
    };
    QStringList order;
    for (const WorkItem& w : upNext(items)) order << w.id;
    EXPECT_EQ(order, (QStringList{"friday-doing", "early-todo", "a-todo", "b-todo"}));

    // The catalogue owns the texts and the reference below borrows from it, so it has to outlive
    // the loop over the cases. The locale is fixed to English because the expected verdicts are
    // English sentences.
    const std::unique_ptr<AppLocalizations> catalogue = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    const AppLocalizations& en = *catalogue;
    struct Case {
        WorkCount counts;
        bool today;
        QString verdict;
    };
    const QList<Case> cases = {
        {{.doing = 1, .done = 3, .todo = 2}, false, "More than halfway there, 3 to go."},
        {{.doing = 0, .done = 2, .todo = 3}, false, "3 to go this week."},
        {{.doing = 0, .done = 2, .todo = 3}, true, "3 to go today."},
        {{.doing = 0, .done = 4, .todo = 0}, true, "Everything due today is done."},
        {{.doing = 0, .done = 4, .todo = 0}, false, "Everything due this week is done."},
    };
    for (const Case& c : cases) EXPECT_EQ(progressVerdict(en, c.counts, c.today), c.verdict) << c.verdict.toStdString();
}

TEST(HomeGroupsTest, TheWeekReplySkipsItemsWithoutATaskOrAProjectOrADueMoment) {
    const test::ScopedTimeZone zone("Europe/Berlin");
    auto transport = std::make_shared<test::FakeTransport>();
    transport->on("GET", "/csrf-token", test::FakeReply::json(200, R"({"token": "t1"})"));
    transport->on("GET", "/api/v1/home/tasks-by-date-range", test::FakeReply::json(200, R"({"done": true, "body": [
        {"id": 7, "name": "Seven", "project_id": "p1", "end_date": "2025-03-12T10:00:00Z", "is_doing": true},
        {"name": "No id", "project_id": "p1", "end_date": "2025-03-12T10:00:00Z"},
        {"id": "t3", "project_id": null, "end_date": "2025-03-12T10:00:00Z"},
        {"id": "t4", "project_id": "p1", "end_date": 20250312},
        {"id": "t5", "project_id": "p1", "end_date": "soon"},
        {"id": "t6", "project_id": "p1", "name": 6, "end_date": "2025-03-13", "is_completed": true}]})"));
    Container container(test::scriptedScope(transport));
    // Two of the six items come through. Numbers are taken as text for the id and the name (7 and
    // 6), and a due date without a time is accepted, but a number or an unreadable text as the due
    // date drops the item.
    const QList<WorkItem> items = test::waitFor(
        container.read(homeApiProvider)->tasksDue(berlin(2025, 3, 8), QStringLiteral("Europe/Berlin"), berlin(2025, 3, 16)));
    // An assertion and not an expectation, because the lines below index into the list.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].id, QStringLiteral("7"));
    EXPECT_EQ(items[0].category, WorkState::doing);
    EXPECT_EQ(items[1].name, QStringLiteral("6"));
    EXPECT_EQ(items[1].category, WorkState::done);
    const HttpRequest& request = transport->requests().last();
    // The days are sent as local calendar dates. Midnight in Berlin on the 8th is 23:00 UTC on the
    // 7th, so formatting the moment in UTC would ask for 2025-03-07.
    EXPECT_TRUE(request.query.contains({QStringLiteral("start_date"), QStringLiteral("2025-03-08")}));
    EXPECT_TRUE(request.query.contains({QStringLiteral("end_date"), QStringLiteral("2025-03-16")}));
    EXPECT_TRUE(request.query.contains({QStringLiteral("group_by"), QStringLiteral("0")}));

    // A status of the wrong kind fails the whole week.
    transport->on("GET", "/api/v1/home/tasks-by-date-range", test::FakeReply::json(200, R"({"done": true, "body": [
        {"id": "t1", "project_id": "p1", "end_date": "2025-03-12T10:00:00Z", "status_id": 4}]})"));
    // The items skipped above cost only themselves, whereas this error leaves the whole call and
    // is thrown out of waitFor. The check accepts an exception of whatever type.
    EXPECT_ANY_THROW(test::waitFor(container.read(homeApiProvider)
                                       ->tasksDue(berlin(2025, 3, 8), QStringLiteral("UTC"), berlin(2025, 3, 16))));
}

}  // namespace
}  // namespace tallowen
