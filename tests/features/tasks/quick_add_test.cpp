// Quick task creation: the task, the optional assignment, and the lists it makes stale.
#include <gtest/gtest.h>

#include "features/auth/application/auth_controller.h"
#include "features/tasks/application/quick_add.h"
#include "features/tasks/application/task_list_controller.h"
#include "tests/features/tasks/fake_task_socket.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

using namespace tallowen;
using namespace tallowen::test;

namespace {

// Lives outside the fixture because the provider below is a constant whose loader captures
// nothing. It therefore survives from test to test, and start() has to reset it.
int homeLoads = 0;
const FutureProvider<int> homeTasks([](Ref) -> QCoro::Task<int> { co_return ++homeLoads; });

class QuickAddTest : public ::testing::Test {
protected:
    void start(std::optional<QString> teamMemberId) {
        homeLoads = 0;
        transport->on("GET", QStringLiteral("/api/v1/tasks/list/v3/p1"), [this](const HttpRequest&) {
            ++listLoads;
            return FakeReply::json(200, R"({"done": true, "body": {"groups": []}})");
        });
        Container::Options options = scriptedScope(transport);
        options.overrides.push_back(taskSocketProvider.overrideWithValue(socket));
        options.overrides.push_back(homeTasksTargetProvider.overrideWithValue(&homeTasks));
        options.overrides.push_back(currentUserProvider.overrideWithValue(
            AuthUser({.id = "u1", .email = "a@b.c", .teamId = "team1", .teamMemberId = teamMemberId})));
        container = std::make_unique<Container>(std::move(options));
        // Both lists are listened to and loaded once before the counters go back to 0. A later
        // count of 1 therefore means one reload, with the first load left out.
        list = container->listen(taskListProvider(QStringLiteral("p1")), [](const auto*, const auto&) {});
        home = container->listen(homeTasks, [](const auto*, const auto&) {});
        test::waitFor(container->future(taskListProvider(QStringLiteral("p1"))));
        test::waitFor(container->future(homeTasks));
        listLoads = homeLoads = 0;
        // The socket answers by itself from here on. A test that wants to decide each answer turns
        // this off after start().
        socket->autoAnswer = true;
    }
    void TearDown() override {
        // The subscriptions belong to the container, so they end before it does.
        list.cancel();
        home.cancel();
        container.reset();
    }
    // Returns the action's result only after several rounds of events and flushes, because the
    // reloads it sets off may come after the result itself.
    QuickAddResult add(QuickAddRequest request) {
        const QuickAdd quickAdd = container->read(quickAddProvider);
        QuickAddResult result = test::waitFor(quickAdd(std::move(request)));
        for (int i = 0; i < 8; ++i) {
            QCoreApplication::processEvents();
            container->flush();
        }
        return result;
    }

    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<FakeTaskSocket> socket = std::make_shared<FakeTaskSocket>();
    std::unique_ptr<Container> container;
    Subscription list, home;
    int listLoads = 0;
};

}  // namespace

TEST_F(QuickAddTest, CreatesAssignsAndMakesBothListsReload) {
    start(QStringLiteral("m1"));
    const QuickAddResult result = add({.assignToMe = true, .description = QStringLiteral("**Soon**"),
                                       .endDate = QDate(2026, 5, 1), .name = QStringLiteral("Ship"),
                                       .priorityId = QStringLiteral("pr2"), .projectId = QStringLiteral("p1")});
    EXPECT_EQ(result.taskId, QStringLiteral("new-task"));
    EXPECT_FALSE(result.assignError);
    // The order matters: the assignment needs the id that the creation returns, so the create call
    // comes first.
    ASSERT_EQ(socket->calls.size(), 2u);
    const QStringList created = socket->calls[0]->args;
    // Values the request leaves out appear as "-" among the arguments, and the date is sent as
    // year, month and day without a time.
    EXPECT_EQ(created.mid(0, 8), QStringList({"Ship", "p1", "u1", "team1", "-", "pr2", "-", "2026-05-01"}));
    // The description is typed as Markdown and sent as HTML.
    EXPECT_TRUE(created[9].contains(QStringLiteral("<strong>Soon</strong>")));
    EXPECT_EQ(socket->calls[1]->args, QStringList({"assign", "p1", "u1", "new-task", "team1", "m1", "-"}));
    EXPECT_EQ(listLoads, 1);
    EXPECT_EQ(homeLoads, 1);

    // A description of spaces sends none.
    add({.description = QStringLiteral("   "), .name = QStringLiteral("Bare"), .projectId = QStringLiteral("p1")});
    // The last call being a create also shows that no assignment followed, since this request did
    // not ask for one.
    EXPECT_EQ(socket->last()->command, QStringLiteral("create"));
    EXPECT_EQ(socket->last()->args[9], QStringLiteral("-"));
}

TEST_F(QuickAddTest, AnAssignmentThatCannotOrDoesNotHappenLeavesTheTask) {
    start(std::nullopt);
    const QuickAddResult unassigned = add({.assignToMe = true, .name = QStringLiteral("A"), .projectId = QStringLiteral("p1")});
    // The missing member id is not reported as an error: the assignment is skipped, and the list
    // is still reloaded for the new task.
    EXPECT_FALSE(unassigned.assignError);
    EXPECT_EQ(socket->calls.size(), 1u);  // no member id: nothing to assign
    EXPECT_EQ(listLoads, 1);
}

TEST_F(QuickAddTest, ARefusedAssignmentIsReturnedAndARefusedCreationInvalidatesNothing) {
    start(QStringLiteral("m1"));
    // Answers are given by hand, so the test can let the creation succeed and the assignment fail.
    socket->autoAnswer = false;
    const QuickAdd quickAdd = container->read(quickAddProvider);
    Running<QuickAddResult> running(quickAdd({.assignToMe = true, .name = QStringLiteral("A"), .projectId = QStringLiteral("p1")}));
    ASSERT_TRUE(waitUntil([&] { return socket->calls.size() == 1; }));
    socket->calls[0]->succeed();
    // The second call appears only once the first has succeeded.
    ASSERT_TRUE(waitUntil([&] { return socket->calls.size() == 2; }));
    socket->calls[1]->fail(RequestException(QStringLiteral("No")));
    ASSERT_TRUE(waitUntil([&] { return running.done(); }));
    // The refusal is handed back inside the result and not thrown, so the caller still gets the id
    // of the task that was created.
    ASSERT_FALSE(running.error());
    EXPECT_EQ(running.value()->taskId, QStringLiteral("new-task"));
    EXPECT_TRUE(running.value()->assignError);
    ASSERT_TRUE(waitUntil([&] { return listLoads == 1 && homeLoads == 1; }));

    // Back to 0, so that a reload caused by the refused creation below would show.
    listLoads = homeLoads = 0;
    Running<QuickAddResult> refused(quickAdd({.name = QStringLiteral("B"), .projectId = QStringLiteral("p1")}));
    ASSERT_TRUE(waitUntil([&] { return socket->calls.size() == 3; }));
    socket->calls[2]->fail(NetworkException());
    ASSERT_TRUE(waitUntil([&] { return refused.done(); }));
    // With no task there is no result to return, so this failure does come out as the action's
    // error, unlike the one of the assignment.
    EXPECT_TRUE(refused.error());
    for (int i = 0; i < 8; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(listLoads, 0);
    EXPECT_EQ(homeLoads, 0);
}
