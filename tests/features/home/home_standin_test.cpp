// The Home service client over real HTTP against the stand-in: each read's path and exact query, the
// member's time zone ("UTC" without one), the replies read into records, and the preferences document kept
// per user with the service's failure switch on it.
#include <gtest/gtest.h>

#include <QSet>
#include <QTimeZone>
#include <algorithm>

#include "core/utils/errors.h"
#include "features/auth/application/auth_controller.h"
#include "features/home/application/home_providers.h"
#include "features/home/application/priorities_query.h"
#include "features/home/data/home_api.h"
#include "features/home/data/home_preferences.h"
#include "tests/support/async_wait.h"
#include "tests/support/service_scope.h"
#include "tests/support/standin_client.h"

namespace tallowen {
namespace {

// GoogleTest builds a new fixture object for each test, so the client and the container are never
// shared between tests.
class HomeStandinTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin = test::StandinClient::fromEnvironment();
        if (!standin) GTEST_SKIP() << "needs the stand-in fixture (TALLOWEN_STANDIN_STATE)";
        // Comes before the container is made, so that no request of this test can precede the
        // reset. The exact counts below, such as the single PUT, depend on a fresh start.
        ASSERT_TRUE(standin->reset());
        container = std::make_unique<Container>(test::standinScope(*standin));
    }
    // Waits until the sign-in has reached the auth provider, because the time zone and the
    // requests that follow depend on the member.
    void signIn(const char* email) {
        test::signInAs(*container, QString::fromLatin1(email));
        test::waitFor(container->future(authControllerProvider));
    }
    // Read from the container at each call. After a change of member the tests call it again
    // instead of keeping the earlier pointer.
    std::shared_ptr<HomeApi> api() { return container->read(homeApiProvider); }
    // The last request to the path, as "GET /path?query".
    QString lastRequest(const QString& path) {
        const QList<test::StandinRequest> requests = standin->requests(path);
        // An empty list has no last element, and the word "none" makes a failed comparison say
        // that nothing was sent.
        if (requests.isEmpty()) return QStringLiteral("none");
        const test::StandinRequest& r = requests.last();
        // The query keeps its percent-encoding, so a zone with spaces is compared as it went over
        // the wire. The question mark appears only when there is a query.
        return QString::fromUtf8(r.method + ' ' + r.path + (r.query.isEmpty() ? QByteArray() : '?' + r.query));
    }

    std::optional<test::StandinClient> standin;
    std::unique_ptr<Container> container;
};

TEST_F(HomeStandinTest, EveryReadSendsItsPathAndQuery) {
    signIn("ada@demo.tallowen.test");
    const QString zone = container->read(homeTimeZoneProvider);
    // A name with spaces is useful here: the expected queries show it encoded as
    // Central%20European%20Time.
    EXPECT_EQ(zone, QStringLiteral("Central European Time"));
    const auto home = api();

    // The flag decides the grouping: true is sent as group_by=1, and the task statistics further
    // down show false as group_by=0.
    const QList<CalendarTask> due = test::waitFor(home->calendarTasks(QDate(2026, 1, 5), QDate(2026, 2, 8), true, zone));
    EXPECT_EQ(lastRequest("/api/v1/home/tasks-by-date-range"),
              "GET /api/v1/home/tasks-by-date-range?start_date=2026-01-05&end_date=2026-02-08&group_by=1&"
              "time_zone=Central%20European%20Time");
    const FocusTime focus = test::waitFor(home->focusTime(HomePeriod::week, zone));
    EXPECT_GT(focus.billable + focus.nonBillable, 0);
    EXPECT_EQ(lastRequest("/api/v1/logs/user-time-logged-summary"),
              "GET /api/v1/logs/user-time-logged-summary?period=week&time_zone=Central%20European%20Time");
    test::waitFor(home->taskStats(false, zone));
    EXPECT_EQ(lastRequest("/api/v1/home/task-stats"),
              "GET /api/v1/home/task-stats?group_by=0&time_zone=Central%20European%20Time");
    // No limit is passed, so limit=5 is the client's own default. The logged tasks below pass 12
    // and send 12.
    test::waitFor(home->recentTasks());
    EXPECT_EQ(lastRequest("/api/v1/logs/user-recent-tasks"), "GET /api/v1/logs/user-recent-tasks?limit=5");
    const QList<ActivityTask> logged = test::waitFor(home->timeLoggedTasks(12));
    EXPECT_EQ(lastRequest("/api/v1/logs/user-time-logged-tasks"), "GET /api/v1/logs/user-time-logged-tasks?limit=12");
    // An empty list must stop the test here, because the next lines read its first element.
    ASSERT_FALSE(logged.isEmpty());
    EXPECT_GT(logged[0]->loggedSeconds, 0);
    EXPECT_TRUE(logged[0]->at.has_value());
    const QList<RecentProject> projects = test::waitFor(home->recentProjects());
    EXPECT_EQ(lastRequest("/api/v1/home/projects"), "GET /api/v1/home/projects?view=0&limit=12");
    ASSERT_FALSE(projects.isEmpty());
    EXPECT_FALSE(projects[0].startDate.has_value());

    // The search " a " is trimmed to "a" before it is sent, and the page size of 3 replaces the
    // default of 25.
    const HomeTaskPage page = test::waitFor(
        home->myTasksPage(MyTasksQuery{.view = MyTasksView::assignedToMe, .search = QStringLiteral(" a "), .size = 3},
                          zone));
    EXPECT_EQ(lastRequest("/api/v1/home/tasks"),
              "GET /api/v1/home/tasks?group_by=0&current_tab=All&time_zone=Central%20European%20Time&index=1&size=3&"
              "search=a");
    EXPECT_LE(page.tasks.size(), 3);
    // The total counts the matching tasks, not the rows of this page, so it may be larger than the
    // three rows at most that came back.
    EXPECT_GE(page.counts->total, page.tasks.size());
    // This view has a path of its own, and the assignee filter m1 given here must not reach the
    // query.
    test::waitFor(home->myTasksPage(MyTasksQuery{.view = MyTasksView::unassigned,
                                                 .assigneeIds = {QStringLiteral("m1")}}, zone));
    EXPECT_EQ(lastRequest("/api/v1/home/unassigned-tasks"), "GET /api/v1/home/unassigned-tasks?index=1&size=25");
    // The options are asked for with the same group_by as the list of that view, 2 for everything,
    // but without a zone.
    const MyTasksFilterOptions options = test::waitFor(home->myTasksFilterOptions(MyTasksView::everything));
    EXPECT_EQ(lastRequest("/api/v1/home/tasks/filter-options"), "GET /api/v1/home/tasks/filter-options?group_by=2");
    EXPECT_FALSE(options.projects.isEmpty());
    EXPECT_FALSE(options.statuses.isEmpty());
    EXPECT_FALSE(options.assignees.isEmpty());
}

TEST_F(HomeStandinTest, MentionsListTheCommentsThatTagTheMemberNewestFirst) {
    signIn("ada@demo.tallowen.test");
    const QList<HomeMention> mentions = test::waitFor(api()->mentions(6));
    EXPECT_EQ(lastRequest("/api/v1/home/mentions"), "GET /api/v1/home/mentions?limit=6");
    // A fatal check, since the elements 0 and 2 are read below.
    ASSERT_EQ(mentions.size(), 3);
    EXPECT_EQ(mentions[0]->authorName, QStringLiteral("Ben Okafor"));
    EXPECT_TRUE(mentions[0]->excerpt.startsWith(QStringLiteral("@Ada Lindqvist can you")));
    EXPECT_TRUE(mentions[0]->authorTeamMemberId.has_value());
    EXPECT_FALSE(mentions[0]->taskName.isEmpty());
    // Both times are optional and are dereferenced on the next line, so a missing one has to end
    // the test first.
    ASSERT_TRUE(mentions[0]->createdAt && mentions[2]->createdAt);
    EXPECT_GT(*mentions[0]->createdAt, *mentions[2]->createdAt);
    // With three mentions stored, a limit of 1 has to shorten the reply, which shows that the
    // limit takes effect and is not merely sent.
    EXPECT_EQ(test::waitFor(api()->mentions(1)).size(), 1);
}

TEST_F(HomeStandinTest, AMemberWithoutATimeZoneSendsUtc) {
    signIn("carla@demo.tallowen.test");
    // The rest of the test means nothing if this member has a zone, hence the fatal check.
    ASSERT_EQ(container->read(homeTimeZoneProvider), QStringLiteral("UTC"));
    // The subscription is held in a local to the end of the test, so the statistics stay listened
    // to while the query changes.
    auto stats = container->listen(taskStatsProvider, [](const auto*, const auto&) {});
    test::waitFor(container->future(taskStatsProvider));
    EXPECT_EQ(lastRequest("/api/v1/home/task-stats"), "GET /api/v1/home/task-stats?group_by=0&time_zone=UTC");
    // The my-tasks card's switch to "by me" reloads the counters; a change of its tab does not.
    container->notifier(prioritiesQueryProvider).setTab(HomeTab::overdue);
    // Applies the pending change before the future is read, so a reload it caused would have begun
    // before the requests are counted.
    container->flush();
    test::waitFor(container->future(taskStatsProvider));
    EXPECT_EQ(standin->requests("/api/v1/home/task-stats").size(), 1);
    container->notifier(prioritiesQueryProvider).setAssignedByMe(true);
    container->flush();
    test::waitFor(container->future(taskStatsProvider));
    EXPECT_EQ(lastRequest("/api/v1/home/task-stats"), "GET /api/v1/home/task-stats?group_by=1&time_zone=UTC");
    test::waitFor(container->future(focusTimeProvider(HomePeriod::today)));
    EXPECT_EQ(lastRequest("/api/v1/logs/user-time-logged-summary"),
              "GET /api/v1/logs/user-time-logged-summary?period=today&time_zone=UTC");
}

TEST_F(HomeStandinTest, ThePreferencesDocumentIsKeptPerUser) {
    signIn("ada@demo.tallowen.test");
    const auto home = api();
    const HomePreferencesReply stored = test::waitFor(home->preferences());
    // The text may fail to read as preferences, so the result is an optional that is asserted
    // before use.
    const std::optional<HomePreferences> ada = HomePreferences::fromJsonText(stored.preferences);
    ASSERT_TRUE(ada.has_value());
    EXPECT_TRUE(ada->layout().isOnPage(HomeWidgetId::mentions));
    EXPECT_TRUE(stored.updatedAt.has_value());

    // Written back, the web client's own key survives; the body is the document itself.
    const QByteArray document = ada->copyWith({.period = HomePeriod::today}).toJsonText();
    test::waitFor(home->savePreferences(document));
    // Asks for the PUTs alone, because the reads of the same document go to the same path.
    const QList<test::StandinRequest> puts = standin->requests("/api/v1/home/preferences", "PUT");
    ASSERT_EQ(puts.size(), 1);
    // Compared byte for byte, here and after the next read: the document is sent, stored and
    // returned without being reformatted.
    EXPECT_EQ(puts[0].body, document);
    EXPECT_TRUE(document.contains(R"("webLayoutHint":{"density":"comfortable"})"));
    EXPECT_EQ(test::waitFor(home->preferences()).preferences, document);

    // A refusal of the service fails the save.
    ASSERT_FALSE(standin->addFault({.method = "PUT", .path = "/api/v1/home/preferences", .status = 503}).isEmpty());
    EXPECT_THROW(test::waitFor(home->savePreferences(document)), AppException);

    // Another member has a document of their own: none yet.
    signIn("ben@demo.tallowen.test");
    const HomePreferencesReply ben = test::waitFor(api()->preferences());
    // A member who never saved gets an empty document and no time of update, not an error.
    EXPECT_EQ(ben.preferences, QByteArray("{}"));
    EXPECT_FALSE(ben.updatedAt.has_value());
}

}  // namespace
}  // namespace tallowen

namespace tallowen {
namespace {

// The member whose compact Home cards all have data: the week's tasks in each state, time logged, tasks
// given to others, mentions, and a team of 60 read in two pages.
TEST_F(HomeStandinTest, TheCardsMemberHasDataForEveryCompactCard) {
    signIn("hana@homecards.tallowen.test");
    const auto home = api();
    const QString zone = container->read(homeTimeZoneProvider);
    // With the clock fixed, the window of eight days to each side runs from 7 to 23 January 2026
    // whatever day the test is run on.
    const QDateTime now(QDate(2026, 1, 15), QTime(9, 0), QTimeZone::utc());  // the stand-in's clock in tests
    const QList<WorkItem> week = test::waitFor(home->tasksDue(now.addDays(-8), zone, now.addDays(8)));
    // Collects the distinct categories as integers. Three means that each state occurs at least
    // once, however many tasks there are.
    QSet<int> states;
    for (const WorkItem& item : week) states.insert(int(item.category));
    EXPECT_EQ(states.size(), 3);

    const HomeTaskPage mine = test::waitFor(home->myTasks(zone));
    // The end date is an optional, so its negation means that the task has no date at all.
    const bool undated = std::any_of(mine.tasks.begin(), mine.tasks.end(), [](const HomeTask& t) { return !t->endDate; });
    EXPECT_TRUE(undated);
    EXPECT_FALSE(test::waitFor(home->recentTasks()).isEmpty());
    EXPECT_FALSE(test::waitFor(home->timeLoggedTasks()).isEmpty());
    const QList<AssignedTask> given = test::waitFor(home->assignedByMe(zone));
    // Fatal, because the second task is read next. That one is given to two people at once.
    ASSERT_EQ(given.size(), 3);
    EXPECT_EQ(given[1].assignees.size(), 2);
    EXPECT_EQ(test::waitFor(home->mentions()).size(), 2);

    // Pages are numbered from 1, and the total covers the whole team: 60 people come as 30 and 30,
    // while the total on the first page already says 60.
    const TeamPage first = test::waitFor(home->teamMembers(30, 1));
    const TeamPage second = test::waitFor(home->teamMembers(30, 2));
    EXPECT_EQ(first.total, 60);
    EXPECT_EQ(first.people.size() + second.people.size(), 60);
}

}  // namespace
}  // namespace tallowen
