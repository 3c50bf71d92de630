// One person opens a demo task over the stand-in, renames it and rewrites its description over the
// realtime channel, reloads it, and sees both; the panel's sections load from the same service.
#include <gtest/gtest.h>

#include "core/realtime/socket_providers.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/application/session_life.h"
#include "features/tasks/application/task_detail_controller.h"
#include "features/tasks/application/task_list_controller.h"
#include "features/tasks/application/task_sections.h"
#include "features/tasks/data/description_html.h"
#include "tests/support/async_wait.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

using namespace tallowen;
using namespace tallowen::test;

namespace {

const QString kDetailProject = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");  // the demo project

class TaskDetailStandinTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin = StandinClient::fromEnvironment();
        // A skip or a failed assertion here still lets TearDown run, so the members it touches may
        // be at their defaults: empty subscriptions and a null container.
        if (!standin) GTEST_SKIP() << "no stand-in";
        ASSERT_TRUE(standin->reset());
        Container::Options options = standinScope(*standin);
        // The override has to be in the options before the container is built. It watches the auth
        // controller, so the socket's user id follows the session instead of being fixed at
        // set-up.
        options.overrides.push_back(socketUserIdProvider.overrideWith(
            [](Ref ref) { return carriedUserId(ref.watch(authControllerProvider)); }));
        container = std::make_unique<Container>(std::move(options));
        signInAs(*container, QStringLiteral("ada@demo.tallowen.test"));
        test::waitFor(container->future(authControllerProvider));
        socket = container->listen(socketProvider, [](const auto*, const auto&) {});
        list = container->listen(taskListProvider(kDetailProject), [](const auto*, const auto&) {});
        const QList<TaskGroup> groups = test::waitFor(container->future(taskListProvider(kDetailProject)));
        // The id is looked up by name because the tests hold no task id of their own. If no row
        // matches, taskId stays empty, and the assertion below stops the test before a key is
        // built from it.
        for (const TaskGroup& group : groups) {
            for (const TaskItem& row : group->tasks) {
                if (row->name == QStringLiteral("Write the launch plan")) taskId = row->id;
            }
        }
        ASSERT_FALSE(taskId.isEmpty());
        // The edits travel over the realtime channel, so a test that started before the connection
        // was up would be timing dependent.
        ASSERT_TRUE(waitUntil([&] { return test::realtimeConnected(*container); }));
    }
    // Subscriptions are cancelled before the container they came from is destroyed.
    void TearDown() override {
        detail.cancel();
        list.cancel();
        socket.cancel();
        container.reset();
    }
    TaskDetailKey key() const { return {kDetailProject, taskId}; }

    std::optional<StandinClient> standin;
    std::unique_ptr<Container> container;
    // Declared after the container, so that even without TearDown these would be destroyed first,
    // since members go in reverse order.
    Subscription socket, list, detail;
    QString taskId;
};

}  // namespace

TEST_F(TaskDetailStandinTest, NameAndDescriptionSurviveAReload) {
    detail = container->listen(taskDetailProvider(key()), [](const auto*, const auto&) {});
    const TaskDetail opened = test::waitFor(container->future(taskDetailProvider(key())));
    EXPECT_EQ(opened->name, QStringLiteral("Write the launch plan"));

    auto& controller = container->notifier(taskDetailProvider(key()));
    // The surrounding spaces are deliberate: the name is expected back trimmed after the reload.
    test::waitFor(controller.rename(QStringLiteral("  Write the final plan ")));
    // The second line carries a depth and the characters < and &, which mean something in HTML, so
    // it shows whether escaping and nesting survive the trip.
    const QList<DocLine> lines{
        DocLine({.kind = DocBlockKind::heading2, .text = DocRichText(QStringLiteral("Scope"))}),
        DocLine({.kind = DocBlockKind::check, .depth = 1, .text = DocRichText(QStringLiteral("Ask <legal> & co"))})};
    const QString html = *DescriptionHtml::fromLines(lines);
    test::waitFor(controller.setDescriptionHtml(html));

    test::waitFor(controller.setIssueType(QStringLiteral("bug")));
    test::waitFor(controller.setBlocked(true));

    // Dropping the provider's state forces a new load. Without it the expectations below could be
    // met by what the controller already holds, and would say nothing about what the service
    // stored.
    container->invalidate(*taskDetailProvider(key()));
    const TaskDetail reloaded = test::waitFor(container->future(taskDetailProvider(key())));
    EXPECT_EQ(reloaded->name, QStringLiteral("Write the final plan"));
    EXPECT_EQ(reloaded->description, html);
    EXPECT_EQ(reloaded->issueType, QStringLiteral("bug"));
    EXPECT_TRUE(reloaded->isBlocked);
    const QList<DocLine> read = DescriptionHtml::toLines(reloaded->description);
    // Fatal, because read[1] is used next.
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[1]->kind, DocBlockKind::check);
    EXPECT_EQ(read[1]->depth, 1);
    EXPECT_EQ(read[1]->text.text(), QStringLiteral("Ask <legal> & co"));
}

TEST_F(TaskDetailStandinTest, RecurrenceAndSectionsOverTheService) {
    detail = container->listen(taskDetailProvider(key()), [](const auto*, const auto&) {});
    test::waitFor(container->future(taskDetailProvider(key())));
    auto& controller = container->notifier(taskDetailProvider(key()));
    test::waitFor(controller.setRecurring(true));
    // The id is taken from the controller's state with no reload, so setRecurring must have put it
    // there by the time its future completes.
    const std::optional<QString> scheduleId = controller.state().value()->scheduleId;
    ASSERT_TRUE(scheduleId);
    Subscription schedule = container->listen(recurringScheduleProvider(*scheduleId), [](const auto*, const auto&) {});
    EXPECT_EQ(test::waitFor(container->future(recurringScheduleProvider(*scheduleId))), RecurringSchedule());
    const RecurringSchedule weekly =
        RecurringSchedule().copyWith([](RecurringScheduleFields& f) { f.type = RepeatType::weekly; f.daysOfWeek = {1, 3}; });
    test::waitFor(controller.saveRecurring(weekly));
    // The test does not invalidate the schedule itself, so the saved days must be visible through
    // the provider once saveRecurring has finished.
    EXPECT_EQ(test::waitFor(container->future(recurringScheduleProvider(*scheduleId)))->daysOfWeek, QList<int>({1, 3}));
    schedule.cancel();

    Subscription subscribers = container->listen(subscribersProvider(taskId), [](const auto*, const auto&) {});
    test::waitFor(container->future(subscribersProvider(taskId)));
    auto& people = container->notifier(subscribersProvider(taskId));
    const QString me = container->read(currentUserProvider)->id;
    EXPECT_FALSE(people.isSubscribed(me));
    test::waitFor(people.toggleMe());
    EXPECT_TRUE(people.isSubscribed(me));
    subscribers.cancel();

    Subscription activity = container->listen(taskActivityProvider(key()), [](const auto*, const auto&) {});
    // Only the loading is checked here; the entries themselves are not compared.
    EXPECT_NO_THROW(test::waitFor(container->future(taskActivityProvider(key()))));
    activity.cancel();
}
