// Two people signed in to the stand-in with the demo project open: an edit by one reaches the other's list
// through the project's room, and a change of the custom columns reaches the other's columns.
#include <gtest/gtest.h>

#include "core/realtime/socket_providers.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/application/session_life.h"
#include "features/tasks/application/custom_columns_controller.h"
#include "features/tasks/application/task_list_controller.h"
#include "tests/support/async_wait.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

using namespace tallowen;
using namespace tallowen::test;

namespace {

const QString kListProject = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");  // the demo project

// One signed-in client with the demo project's list and custom columns open.
struct Client {
    std::unique_ptr<Container> container;
    // The subscriptions are members so that the socket and both lists stay listened to for as long
    // as the client exists.
    Subscription socket, list, columns;

    // The order matters. The override has to be in the options before the container is built from
    // them, and the sign-in has to settle before the socket is listened to, since the socket's
    // user comes from the sign-in controller. Waiting on both lists at the end means a finished
    // client has loaded data that a test can read straight away.
    Client(const StandinClient& standin, const QString& email) {
        Container::Options options = standinScope(standin);
        // As start-up does: the socket follows the user of the sign-in controller.
        options.overrides.push_back(socketUserIdProvider.overrideWith(
            [](Ref ref) { return carriedUserId(ref.watch(authControllerProvider)); }));
        container = std::make_unique<Container>(std::move(options));
        signInAs(*container, email);
        test::waitFor(container->future(authControllerProvider));
        // The callbacks are empty because the tests read the current state themselves; listening
        // is only there to keep the providers active.
        socket = container->listen(socketProvider, [](const auto*, const auto&) {});
        list = container->listen(taskListProvider(kListProject), [](const auto*, const auto&) {});
        columns = container->listen(customColumnsProvider(kListProject), [](const auto*, const auto&) {});
        test::waitFor(container->future(taskListProvider(kListProject)));
        test::waitFor(container->future(customColumnsProvider(kListProject)));
    }
    // The subscriptions are cancelled in reverse order of creation, and before the container they
    // were made from is destroyed.
    ~Client() {
        columns.cancel();
        list.cancel();
        socket.cancel();
        container.reset();
    }
    TaskListController& tasks() { return container->notifier(taskListProvider(kListProject)); }
    CustomColumnsController& customColumns() { return container->notifier(customColumnsProvider(kListProject)); }
    bool connected() { return test::realtimeConnected(*container); }
    // The loaded row with that name, if any.
    std::optional<TaskItem> rowNamed(const QString& name) {
        const auto state = container->read(taskListProvider(kListProject));
        // A list without a value gives the same answer as a missing row, so this can be polled
        // while the list is loading or reloading.
        if (!state.hasValue()) return std::nullopt;
        for (const TaskGroup& group : state.value()) {
            for (const TaskItem& row : group->tasks) {
                if (row->name == name) return row;
            }
        }
        return std::nullopt;
    }
    bool hasColumn(const QString& name) {
        const auto state = container->read(customColumnsProvider(kListProject));
        // As in rowNamed, columns without a value count as not found, so a caller can simply ask
        // again.
        if (!state.hasValue()) return false;
        for (const CustomColumn& column : state.value()) {
            if (column->name == name) return true;
        }
        return false;
    }
};

class TaskListStandinTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin = StandinClient::fromEnvironment();
        // Skipping leaves SetUp at once and the test body does not run, but TearDown still does,
        // with both clients null.
        if (!standin) GTEST_SKIP() << "no stand-in";
        // The reset comes before either client is built, so both load their lists from the same
        // starting state, in which the task that one test renames must have its old name.
        ASSERT_TRUE(standin->reset());
        ada = std::make_unique<Client>(*standin, QStringLiteral("ada@demo.tallowen.test"));
        ben = std::make_unique<Client>(*standin, QStringLiteral("ben@demo.tallowen.test"));
        // A failure recorded inside the Client constructor does not end SetUp by itself, so it is
        // checked here before waiting on the room.
        ASSERT_FALSE(HasFailure());
        // Both in the project's room.
        ASSERT_TRUE(waitUntil([&] {
            int inRoom = 0;
            for (const QJsonValue socket : realtimeSockets(*standin)) {
                if (socket.toObject()[QStringLiteral("rooms")].toArray().contains(QStringLiteral("project:") + kListProject)) {
                    ++inRoom;
                }
            }
            return ada->connected() && ben->connected() && inRoom == 2;
        }));
    }
    // Resetting a null pointer does nothing, so this also holds after a skipped or half-finished
    // SetUp.
    void TearDown() override {
        ben.reset();
        ada.reset();
    }

    // Declared before the clients, so it is destroyed after them.
    std::optional<StandinClient> standin;
    std::unique_ptr<Client> ada, ben;
};

}  // namespace

TEST_F(TaskListStandinTest, AnEditByOneReachesTheOthersList) {
    const std::optional<TaskItem> plan = ada->rowNamed(QStringLiteral("Write the launch plan"));
    ASSERT_TRUE(plan);
    // Ben has to start with the old name, or its absence at the end of the rename would prove
    // nothing.
    ASSERT_TRUE(ben->rowNamed(QStringLiteral("Write the launch plan")));

    test::waitFor(ada->tasks().rename(*plan, QStringLiteral("Write the final launch plan")));
    EXPECT_TRUE(ada->rowNamed(QStringLiteral("Write the final launch plan")));  // at once, and kept
    // Ada's own list is checked directly once her call has settled, but Ben's changes only when
    // the news arrives, so it is polled.
    EXPECT_TRUE(waitUntil([&] { return ben->rowNamed(QStringLiteral("Write the final launch plan")).has_value(); }, 8000));
    // The old name must be gone as well, which shows that Ben's row was replaced and not joined by
    // a second one.
    EXPECT_FALSE(ben->rowNamed(QStringLiteral("Write the launch plan")));

    // A task Ben creates shows in Ada's list, in the group Ben put it in.
    const QString groupId = ben->container->read(taskListProvider(kListProject)).value()[1]->id;
    // The spaces around the name are deliberate: both lists are expected to show it trimmed, as
    // "Check the beta numbers".
    test::waitFor(ben->tasks().add(QStringLiteral("  Check the beta numbers "), groupId));
    EXPECT_TRUE(ben->rowNamed(QStringLiteral("Check the beta numbers")));
    // This has to be an ASSERT, because the next line calls value() on the row and would throw if
    // it were absent.
    ASSERT_TRUE(waitUntil([&] { return ada->rowNamed(QStringLiteral("Check the beta numbers")).has_value(); }, 8000));
    EXPECT_EQ(ada->rowNamed(QStringLiteral("Check the beta numbers")).value()->statusId, groupId);
}

TEST_F(TaskListStandinTest, ANewCustomColumnReachesTheOthersColumns) {
    CustomColumnForm form;
    form.name = QStringLiteral("Budget");
    form.type = CustomFieldType::number;
    form.numberFormat = CustomNumberFormat::formatted;
    form.decimals = 2;
    // Once the create call has settled, Ada's columns must already include the new one, while
    // Ben's are polled until it arrives.
    test::waitFor(ada->customColumns().create(form));
    EXPECT_TRUE(ada->hasColumn(QStringLiteral("Budget")));
    EXPECT_TRUE(waitUntil([&] { return ben->hasColumn(QStringLiteral("Budget")); }, 8000));
}
