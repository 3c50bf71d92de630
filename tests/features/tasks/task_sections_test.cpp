// The task panel's sections: sub-tasks, dependencies and subscribers with their writes.
#include <gtest/gtest.h>

#include "features/auth/application/auth_controller.h"
#include "features/tasks/application/task_sections.h"
#include "tests/features/tasks/fake_task_socket.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

using namespace tallowen;
using namespace tallowen::test;

namespace {

// Sub-tasks are looked up by project and task together, whereas dependencies and subscribers need
// only the task id "t1".
const TaskDetailKey kSectionKey{QStringLiteral("p1"), QStringLiteral("t1")};

// Runs the three section controllers against scripted HTTP replies and a fake task socket. Each
// test calls start() first, since the container does not exist before that.
class TaskSectionsTest : public ::testing::Test {
protected:
    // Scripts the replies, builds the container and returns once the three lists have loaded.
    // Passing no team member makes a user who cannot subscribe; passing statuses replaces the
    // project's usual three.
    void start(std::optional<QString> teamMemberId = QStringLiteral("m1"), const char* statuses = nullptr) {
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t"})"));
        transport->on("GET", QStringLiteral("/api/v1/sub-tasks/t1"), FakeReply::json(200, R"({"done": true, "body": [
            {"id": "a", "name": "A", "status": "s1", "status_name": "To do", "status_color": "#1"},
            {"id": "b", "name": "B", "status": "s3", "status_name": "Done", "status_color": "#3"}]})"));
        // The done category is written "DONE" here, and toggling must still find it, so its letter
        // case must not matter.
        transport->on("GET", QStringLiteral("/api/v1/statuses"),
                      FakeReply::json(200, statuses ? QByteArray(statuses) : QByteArray(R"({"done": true, "body": [
            {"id": "s1", "name": "To do", "color_code": "#1", "category_name": "To Do"},
            {"id": "s2", "name": "Doing", "color_code": "#2", "category_name": "Doing"},
            {"id": "s3", "name": "Done", "color_code": "#3", "category_name": "DONE"}]})")));
        transport->on("GET", QStringLiteral("/api/v1/task-dependencies/t1"), FakeReply::json(200, R"({"done": true, "body": [
            {"id": "d1", "task_name": "Design"}, {"id": "d2", "task_name": "Review"}]})"));
        transport->on("GET", QStringLiteral("/api/v1/tasks/subscribers/t1"), FakeReply::json(200, R"({"done": true, "body": [
            {"id": "m2", "name": "Bo", "user_id": "u2"}]})"));
        Container::Options options = scriptedScope(transport);
        // The overrides have to be in the options before the container is built from them.
        options.overrides.push_back(taskSocketProvider.overrideWithValue(socket));
        options.overrides.push_back(currentUserProvider.overrideWithValue(AuthUser({.id = QStringLiteral("u1"),
            .email = QStringLiteral("a@b.c"), .teamId = QStringLiteral("team1"), .teamMemberId = teamMemberId})));
        container = std::make_unique<Container>(std::move(options));
        // The listeners stay for the whole test so that the loaded lists are not dropped between
        // steps; the waits below make sure that value() has something to return.
        subs = container->listen(subtasksProvider(kSectionKey), [](const auto*, const auto&) {});
        deps = container->listen(dependenciesProvider(QStringLiteral("t1")), [](const auto*, const auto&) {});
        people = container->listen(subscribersProvider(QStringLiteral("t1")), [](const auto*, const auto&) {});
        test::waitFor(container->future(subtasksProvider(kSectionKey)));
        test::waitFor(container->future(dependenciesProvider(QStringLiteral("t1"))));
        test::waitFor(container->future(subscribersProvider(QStringLiteral("t1"))));
    }
    void TearDown() override {
        // Writes still waiting for an answer are failed first and given time to finish, so that
        // none of them resumes after the container has gone.
        socket->failOpen();
        settle();
        subs.cancel();
        deps.cancel();
        people.cancel();
        container.reset();
    }
    void settle() {
        // Events and container work can set each other off, so a single pass might stop halfway
        // through a write.
        for (int i = 0; i < 8; ++i) {
            QCoreApplication::processEvents();
            container->flush();
        }
    }
    SubtasksController& subtasks() { return container->notifier(subtasksProvider(kSectionKey)); }
    // Id and name joined by a space, as in "s1 To do", so one comparison shows that both were
    // changed together. An unknown sub-task gives an empty text.
    QString statusOf(const QString& id) {
        for (const Subtask& s : subtasks().state().value()) {
            if (s->id == id) return s->statusId.value_or(QString()) + u' ' + s->statusName.value_or(QString());
        }
        return {};
    }

    // Shared with the container, so that a test can script further replies and answer socket calls
    // after start().
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<FakeTaskSocket> socket = std::make_shared<FakeTaskSocket>();
    std::unique_ptr<Container> container;
    Subscription subs, deps, people;
};

}  // namespace

TEST_F(TaskSectionsTest, SubtasksAddAndToggleDone) {
    start();
    // A name of blanks completes without an error and without reaching the socket.
    test::waitFor(subtasks().add(QStringLiteral("   ")));
    EXPECT_TRUE(socket->calls.empty());

    // A done sub-task goes back to "to do" at once; a refusal puts the old status back.
    Running<void> undone(subtasks().toggleDone(subtasks().state().value()[1]));
    settle();
    EXPECT_EQ(statusOf("b"), QStringLiteral("s1 To do"));
    // The sub-task, its new status, the parent task and the team, in the order the socket expects.
    EXPECT_EQ(socket->last()->args, QStringList({"b", "s1", "t1", "team1"}));
    socket->last()->fail(NetworkException());
    settle();
    EXPECT_TRUE(undone.error());
    EXPECT_EQ(statusOf("b"), QStringLiteral("s3 Done"));

    Running<void> done(subtasks().toggleDone(subtasks().state().value()[0]));
    settle();
    socket->last()->succeed();
    settle();
    EXPECT_FALSE(done.error());
    EXPECT_EQ(statusOf("a"), QStringLiteral("s3 Done"));

    // From here on calls are answered by themselves; the two above were answered by hand to look
    // at the state in between.
    socket->autoAnswer = true;
    test::waitFor(subtasks().add(QStringLiteral("C")));
    EXPECT_EQ(socket->last()->command, QStringLiteral("create"));
    // The typed name, the project, the signed-in user and the team. The parent task comes later,
    // at index 8, and makes the new task a sub-task of t1.
    EXPECT_EQ(socket->last()->args.mid(0, 4), QStringList({"C", "p1", "u1", "team1"}));
    EXPECT_EQ(socket->last()->args[8], QStringLiteral("t1"));
}

TEST_F(TaskSectionsTest, ToggleDoneWithoutADoneStatusChangesNothing) {
    // The only status is in the to-do category, so there is nothing to move a finished sub-task
    // to.
    start(QStringLiteral("m1"), R"({"done": true, "body": [{"id": "s1", "name": "Open", "category_name": "To do"}]})");
    const QList<Subtask> before = subtasks().state().value();
    try {
        test::waitFor(subtasks().toggleDone(before[0]));
        // Reached only when nothing was thrown; without it the test would pass on a silent return.
        ADD_FAILURE() << "no error";
    } catch (const RequestException& e) {
        EXPECT_EQ(e.code(), QStringLiteral("NO_DONE_STATUS"));
    }
    EXPECT_EQ(subtasks().state().value(), before);
    // The error must come before anything is sent, not as an answer from the service.
    EXPECT_TRUE(socket->calls.empty());
}

TEST_F(TaskSectionsTest, DependencyRemovalShowsAtOnceAndComesBackOnRefusal) {
    start();
    auto& dependencies = container->notifier(dependenciesProvider(QStringLiteral("t1")));
    const QList<TaskDependency> before = dependencies.state().value();
    transport->on("DELETE", QStringLiteral("/api/v1/task-dependencies/d1"), FakeReply::json(403, R"({"done": false})"));
    Running<void> removal(dependencies.remove(before[0]));
    // Checked with no settle in between: the row has to go during the call to remove itself,
    // before the 403 is known.
    EXPECT_EQ(dependencies.state().value().size(), 1);
    settle();
    test::waitFor(container->future(dependenciesProvider(QStringLiteral("t1"))));
    // Bounded to 50 rounds, so a removal that never ends fails the next check instead of hanging
    // the test.
    for (int i = 0; i < 50 && !removal.done(); ++i) settle();
    EXPECT_TRUE(removal.error());
    // Comparing whole lists also proves that the restored dependency is back in its old place.
    EXPECT_EQ(dependencies.state().value(), before);
}

TEST_F(TaskSectionsTest, SubscribeShowsTheServicesList) {
    start();
    auto& subscribers = container->notifier(subscribersProvider(QStringLiteral("t1")));
    EXPECT_FALSE(subscribers.isSubscribed(QStringLiteral("u1")));
    EXPECT_TRUE(subscribers.isSubscribed(QStringLiteral("u2")));
    socket->autoAnswer = true;
    // The reply names only Ann, although Bo was in the loaded list. The final check therefore
    // shows that the service's list replaces the old one and is not merged into it.
    socket->subscribersReply = {TaskMember({.teamMemberId = QStringLiteral("m1"), .name = QStringLiteral("Ann"),
                                            .userId = QStringLiteral("u1")})};
    test::waitFor(subscribers.toggleMe());
    EXPECT_EQ(socket->last()->args, QStringList({"subscribe", "t1", "m1", "u1"}));
    EXPECT_EQ(subscribers.state().value(), socket->subscribersReply);
}

TEST_F(TaskSectionsTest, SubscribeWithoutATeamMemberDoesNothing) {
    // With no team member id there is nobody to subscribe, so the toggle ends quietly and sends
    // nothing.
    start(std::nullopt);
    test::waitFor(container->notifier(subscribersProvider(QStringLiteral("t1"))).toggleMe());
    EXPECT_TRUE(socket->calls.empty());
}

TEST_F(TaskSectionsTest, AnAddWhoseReloadFailsStillCompletesAndKeepsTheList) {
    start();
    const QList<Subtask> before = subtasks().state().value();
    // Replaces the good reply after the first load, so that only the reload following the create
    // fails.
    transport->on("GET", QStringLiteral("/api/v1/sub-tasks/t1"), FakeReply::json(500, R"({"done": false})"));
    socket->autoAnswer = true;
    // The create went through: the add completes (the card clears its field) and the list stays as it was.
    EXPECT_NO_THROW(test::waitFor(subtasks().add(QStringLiteral("C"))));
    EXPECT_EQ(socket->last()->command, QStringLiteral("create"));
    ASSERT_TRUE(subtasks().state().hasValue());
    // The new "C" is missing from the list as well: the add waits for the reload to show it and
    // does not insert a row of its own.
    EXPECT_EQ(subtasks().state().value(), before);
}

TEST_F(TaskSectionsTest, DependencyAddSucceedsWhenOnlyTheReloadFails) {
    start();
    auto& dependencies = container->notifier(dependenciesProvider(QStringLiteral("t1")));
    const QList<TaskDependency> before = dependencies.state().value();
    transport->on("POST", QStringLiteral("/api/v1/task-dependencies"), FakeReply::json(200, R"({"done": true})"));
    transport->on("GET", QStringLiteral("/api/v1/task-dependencies/t1"), FakeReply::json(500, R"({"done": false})"));
    // Two requests follow from this: the POST, which succeeds, and the reload, which gets a 500.
    // Only the first may decide whether the add failed.
    Running<void> adding(dependencies.add(TaskRef({.id = QStringLiteral("t9"), .name = QStringLiteral("Ship")})));
    for (int i = 0; i < 50 && !adding.done(); ++i) settle();
    ASSERT_TRUE(adding.done());
    EXPECT_FALSE(adding.error()) << "the dependency was recorded; a picker must close, not offer it again";
    EXPECT_EQ(dependencies.state().value(), before);
}
