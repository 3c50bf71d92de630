// The my-tasks table's state: the query's transitions, the due-date groups, the inline edits (a reload only
// after success) and the compact assigned-by-me read.
#include <gtest/gtest.h>

#include <QCoroTimer>
#include <chrono>

#include "core/json/json_error.h"
#include "core/utils/errors.h"
#include "features/auth/application/auth_controller.h"
#include "features/home/application/my_tasks_state.h"
#include "tests/features/tasks/fake_task_socket.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/scoped_time_zone.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// The sign-in completes without waiting. Its team id matters: the status edit further down expects
// "team1" as the last argument the socket receives.
class MyTasksUserAuth final : public AuthController {
public:
    QCoro::Task<std::optional<AuthUser>> build() override {
        co_return AuthUser({.id = "u1", .email = "ada@example.test", .name = "Ada", .teamId = QStringLiteral("team1")});
    }
};

// A zero-length sleep still goes through the event loop, so coroutine steps that are already
// queued get a turn before the wait ends.
QCoro::Task<> myTasksTurn() {
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
}

class MyTasksStateTest : public ::testing::Test {
protected:
    // The base script is one page with one task. Its parent id "t0" is there so that the status
    // edit can be checked for passing the parent on. The overrides have to be in the options
    // before the container is built, because the options are moved into it.
    MyTasksStateTest() {
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        transport->on("GET", "/api/v1/home/tasks",
                      FakeReply::json(200, R"({"done": true, "body": {"total": 1, "tasks": [
                          {"id": "t1", "name": "Plan", "project_id": "p1", "parent_task_id": "t0"}]}})"));
        Container::Options options = test::scriptedScope(transport);
        options.overrides.push_back(authControllerProvider.overrideWith([] { return std::make_unique<MyTasksUserAuth>(); }));
        options.overrides.push_back(taskSocketProvider.overrideWithValue(socket));
        container = std::make_unique<Container>(std::move(options));
    }
    // A destructor body runs before the members are destroyed, so the socket is told about calls
    // still open while the container and everything it holds are alive.
    ~MyTasksStateTest() override { socket->failOpen(); }

    // One round is not enough, because finished work can queue more: an edit that succeeds starts
    // a reload, and the reload has waits of its own. Each round lets the event loop run first and
    // then flushes the container. Twenty rounds is a fixed limit, so a longer chain would need
    // more.
    void settle() {
        for (int i = 0; i < 20; ++i) {
            test::waitFor(myTasksTurn());
            container->flush();
        }
    }
    MyTasksQueryController& controller() { return container->notifier(myTasksQueryProvider); }
    // A running total since the fixture was built, so the tests compare it with 1, 2 and 4 and not
    // with differences.
    qsizetype pageFetches() const { return transport->requestsTo("GET", "/api/v1/home/tasks").size(); }

    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::shared_ptr<test::FakeTaskSocket> socket = std::make_shared<test::FakeTaskSocket>();
    // Declared last and therefore destroyed first, ahead of the socket and the transport it was
    // given.
    std::unique_ptr<Container> container;
};

TEST_F(MyTasksStateTest, PageRuleOfUpdateAndViewChanges) {
    // Held to the end of the test, so the query has a listener through all the changes.
    const Subscription keep = container->listen(myTasksQueryProvider, [](const MyTasksQuery*, const MyTasksQuery&) {});
    controller().setPage(3);
    EXPECT_EQ(container->read(myTasksQueryProvider).page, 3);  // choosing a page keeps it
    // The page is 3 both in the query handed in and in the one returned. An unchanged page
    // together with another change is what sends it back to 1.
    controller().update([](MyTasksQuery q) {
        q.statuses = {QStringLiteral("doing")};
        return q;
    });
    EXPECT_EQ(container->read(myTasksQueryProvider).page, 1);  // any other change goes back to page 1
    // Here the page itself differs, 1 before and 4 after, so the reset does not apply.
    controller().update([](MyTasksQuery q) {
        q.page = 4;
        return q;
    });
    EXPECT_EQ(container->read(myTasksQueryProvider).page, 4);  // a change that sets the page itself keeps it
    // Every value set here differs from what is expected after the view change or has to survive
    // it: size 50 must fall back to 25, while the search and the sort must stay.
    controller().update([](MyTasksQuery q) {
        q.search = QStringLiteral("plan");
        q.sort = MyTasksSort::priority;
        q.isDescending = true;
        q.size = 50;
        return q;
    });
    EXPECT_EQ(container->read(myTasksQueryProvider).size, 50);

    // A view change keeps the search and the sort column, drops the filters and the direction.
    controller().setView(MyTasksView::overdue);
    MyTasksQuery q = container->read(myTasksQueryProvider);
    EXPECT_EQ(q.view, MyTasksView::overdue);
    EXPECT_EQ(q.search, QStringLiteral("plan"));
    EXPECT_EQ(q.sort, MyTasksSort::priority);
    EXPECT_FALSE(q.isDescending);
    // The "doing" status from the second update was still set until the view changed.
    EXPECT_EQ(q.filterCount(), 0);
    EXPECT_EQ(q.page, 1);
    EXPECT_EQ(q.size, 25);

    controller().update([](MyTasksQuery q) {
        q.projectIds = {QStringLiteral("p1"), QStringLiteral("p2")};
        q.isDescending = true;
        return q;
    });
    // The count is of chosen values, not of kinds of filter: two project ids in one filter give 2.
    EXPECT_EQ(container->read(myTasksQueryProvider).filterCount(), 2);
    controller().clearFilters();  // the current view again: filters and direction go
    q = container->read(myTasksQueryProvider);
    EXPECT_EQ(q.view, MyTasksView::overdue);
    EXPECT_EQ(q.filterCount(), 0);
    EXPECT_FALSE(q.isDescending);
}

TEST(MyTasksDueGroups, GroupsByTheLocalDayAlone) {
    // Grouping uses the local day, so the zone is fixed before any date is compared. Otherwise the
    // result would depend on the machine.
    const test::ScopedTimeZone zone("Europe/Berlin");
    const QDateTime now(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC);  // 10:00 in Berlin
    auto task = [](const char* id, std::optional<QDateTime> due, bool overdue = false) {
        return HomeTask({.id = QString::fromLatin1(id), .name = "n", .projectId = "p", .projectName = "P",
                         .endDate = due, .isOverdue = overdue});
    };
    // The order is mixed on purpose: the undated tasks stand apart and the dates do not rise.
    // "flagged-today" is due at 16:00 Berlin time on the 10th and carries the overdue flag, so the
    // flag and the day disagree.
    const QList<HomeTask> tasks = {
        task("none1", std::nullopt),
        task("later", QDateTime(QDate(2026, 3, 12), QTime(8, 0), Qt::UTC)),
        task("flagged-today", QDateTime(QDate(2026, 3, 10), QTime(15, 0), Qt::UTC), true),
        task("today", QDateTime(QDate(2026, 3, 9), QTime(23, 30), Qt::UTC)),  // 00:30 on the 10th in Berlin
        task("past", QDateTime(QDate(2026, 3, 9), QTime(12, 0), Qt::UTC)),
        task("none2", std::nullopt),
    };
    const auto groups = dueGroupsOf(tasks, now);
    // Ids are joined in list order, so each comparison checks the order within a group as well as
    // its members.
    auto ids = [](const QList<HomeTask>& list) {
        QStringList out;
        for (const HomeTask& t : list) out << t->id;
        return out.join(u',');
    };
    ASSERT_EQ(groups.size(), 4);
    EXPECT_EQ(groups[0].first, DueGroup::overdue);
    EXPECT_EQ(ids(groups[0].second), QStringLiteral("past"));
    // Due today is today, as the page's counts have it, whatever the service's flag says.
    EXPECT_EQ(groups[1].first, DueGroup::today);
    // Tasks keep their input order inside a group and are not sorted by time: 16:00 comes before
    // 00:30 here because it came first in the list.
    EXPECT_EQ(ids(groups[1].second), QStringLiteral("flagged-today,today"));
    EXPECT_EQ(groups[2].first, DueGroup::upcoming);
    EXPECT_EQ(groups[3].first, DueGroup::noDueDate);
    EXPECT_EQ(ids(groups[3].second), QStringLiteral("none1,none2"));

    // A group without tasks is left out. One undated task gives one group, not four with three
    // empty, and no tasks give no groups.
    const auto undated = dueGroupsOf({task("a", std::nullopt)}, now);
    ASSERT_EQ(undated.size(), 1);
    EXPECT_EQ(undated[0].first, DueGroup::noDueDate);
    EXPECT_TRUE(dueGroupsOf({}, now).isEmpty());
}

TEST_F(MyTasksStateTest, EditsReloadThePageOnlyAfterSuccess) {
    const test::ScopedTimeZone zone("Europe/Berlin");
    // The page is listened to throughout, so a reload shows up as one more request in
    // pageFetches().
    const Subscription page = container->listen(myTasksPageProvider, [](const auto*, const auto&) {});
    settle();
    // The next line takes the first task of the loaded page, so the test must stop here if the
    // page did not load.
    ASSERT_EQ(pageFetches(), 1);
    const HomeTask task = container->read(myTasksPageProvider).valueOrNull()->tasks.first();
    const auto edits = container->read(myTasksEditsProvider);
    const StatusOption done({.id = QStringLiteral("s3"), .name = QStringLiteral("Done")});

    // A refusal comes back to the caller and nothing reloads.
    auto refused = edits->setStatus(task, done);
    // Lets the edit get as far as the socket. The call then stays open, because autoAnswer is not
    // on yet, and the test can choose the answer.
    settle();
    ASSERT_EQ(socket->callsOf(QStringLiteral("setStatus")).size(), 1);
    // Task, status, parent and team, in that order. "t0" comes from the task's parent_task_id and
    // "team1" from the signed-in user.
    EXPECT_EQ(socket->last()->args, (QStringList{"t1", "s3", "t0", "team1"}));
    socket->last()->fail(RequestException(QStringLiteral("Finish the blockers first"), QStringLiteral("DEPENDENCIES_INCOMPLETE")));
    // The refusal travels back through the edit's own task, and waiting on that task throws it
    // again here.
    EXPECT_THROW(test::waitFor(std::move(refused)), RequestException);
    settle();
    EXPECT_EQ(pageFetches(), 1);

    // From here the fake answers by itself. The waits below need that, since nothing else in the
    // test would complete the calls.
    socket->autoAnswer = true;
    test::waitFor(edits->setStatus(task, done));
    settle();
    EXPECT_EQ(pageFetches(), 2);

    // A due date goes out as the local day; none clears it.
    test::waitFor(edits->setDueDate(task, QDateTime(QDate(2026, 3, 9), QTime(23, 30), Qt::UTC)));
    settle();
    test::waitFor(edits->setDueDate(task, std::nullopt));
    settle();
    const auto dueCalls = socket->callsOf(QStringLiteral("setEndDate"));
    ASSERT_EQ(dueCalls.size(), 2);
    // 23:30 UTC on 9 March is 00:30 on the 10th in Berlin, one hour ahead, so sending the UTC day
    // would give the 9th.
    EXPECT_EQ(dueCalls[0]->args.value(1), QStringLiteral("2026-03-10"));
    EXPECT_EQ(dueCalls[1]->args.value(1), QStringLiteral("-"));  // the fake writes a cleared date as "-"
    // The two fetches so far plus one for each due-date edit; clearing a date reloads the page
    // just as setting one does.
    EXPECT_EQ(pageFetches(), 4);
}

TEST_F(MyTasksStateTest, AssignedByMeReadsTasksWithTheirAssignees) {
    // Scripting the same path again takes the place of the fixture's reply.
    transport->on("GET", "/api/v1/home/tasks", FakeReply::json(200, R"({"done": true, "body": {"tasks": [
        {"id": "t1", "name": "Plan", "project_id": "p1",
         "assignees": [{"team_member_id": "m1", "name": "Ann Lee", "avatar_url": ""},
                       {"team_member_id": "m2", "name": "Bo", "avatar_url": "https://a.test/b.png"},
                       {"team_member_id": "m3", "name": "Cy"}]},
        {"id": "t2", "name": "Ship", "project_id": "p1"}]}})"));
    const auto api = container->read(homeApiProvider);
    const QList<AssignedTask> rows = test::waitFor(api->assignedByMe(QStringLiteral("Europe/Berlin")));
    ASSERT_EQ(rows.size(), 2);
    // An empty avatar address (Ann) and an absent one (Cy) both end up as no address, so a reader
    // of the row has one case to handle.
    EXPECT_EQ(rows[0].assignees, (QList<AssignedPerson>{{QStringLiteral("Ann Lee"), std::nullopt},
                                                         {QStringLiteral("Bo"), QStringLiteral("https://a.test/b.png")},
                                                         {QStringLiteral("Cy"), std::nullopt}}));
    // A task without the "assignees" key gives an empty list, not an error.
    EXPECT_TRUE(rows[1].assignees.isEmpty());
    // The caller chooses only the time zone. The rest is fixed: the first page of five, earliest
    // due date first.
    EXPECT_EQ(transport->requestsTo("GET", "/api/v1/home/tasks").last().query,
              (HttpQuery{{"group_by", "1"}, {"current_tab", "All"}, {"time_zone", "Europe/Berlin"}, {"index", "1"},
                         {"size", "5"}, {"sort_field", "end_date"}, {"sort_order", "asc"}}));

    // An avatar of the wrong type is not treated like a missing one: the number 3 makes the whole
    // read fail.
    transport->on("GET", "/api/v1/home/tasks", FakeReply::json(200, R"({"done": true, "body": {"tasks": [
        {"id": "t1", "name": "Plan", "project_id": "p1", "assignees": [{"team_member_id": "m2", "name": "Bo", "avatar_url": 3}]}]}})"));
    EXPECT_THROW(test::waitFor(api->assignedByMe(QStringLiteral("UTC"))), JsonError);
}

}  // namespace
}  // namespace tallowen
