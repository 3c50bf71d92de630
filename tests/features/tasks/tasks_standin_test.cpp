// TasksApi over real HTTP against the stand-in's demo project.
#include <gtest/gtest.h>

#include "core/utils/errors.h"
#include "features/tasks/data/tasks_api.h"
#include "tests/support/async_wait.h"
#include "tests/support/standin_client.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

class TasksStandinTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin = test::StandinClient::fromEnvironment();
        // The skip returns from SetUp and the test body does not run, so the dereferences below
        // need no further check.
        if (!standin) GTEST_SKIP() << "needs the stand-in fixture (TALLOWEN_STANDIN_STATE)";
        ASSERT_TRUE(standin->reset());
        container = std::make_unique<Container>(test::standinScope(*standin));
        test::signInAs(*container, QStringLiteral("ada@demo.tallowen.test"));
        api = container->read(tasksApiProvider);
    }

    // The stand-in's demo project (its seed id ids.stable('project', 1), the same in every run).
    static inline const QString kDemoProject = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");

    std::optional<test::StandinClient> standin;
    std::unique_ptr<Container> container;
    std::shared_ptr<TasksApi> api;
};

TEST_F(TasksStandinTest, ReadsTheDemoProjectGroupedEveryWay) {
    const QList<StatusOption> statuses = test::waitFor(api->statuses(kDemoProject));
    ASSERT_EQ(statuses.size(), 4);
    EXPECT_TRUE(statuses.last().isDone());

    const QList<TaskGroup> byStatus = test::waitFor(api->list(kDemoProject, TaskQuery()));
    ASSERT_EQ(byStatus.size(), statuses.size());  // empty groups included when grouped by status
    for (qsizetype i = 0; i < byStatus.size(); ++i) {
        EXPECT_EQ(byStatus[i]->id, statuses[i]->id);
        for (const TaskItem& t : byStatus[i]->tasks) {
            EXPECT_EQ(t->statusId, statuses[i]->id);
            EXPECT_EQ(t.depth(), 0);
            // An id may lack an entry in assignees, but not the other way round: two ids with one
            // assignee pass, one id with two fails.
            EXPECT_GE(t->assigneeIds.size(), t->assignees.size());
        }
    }

    const QList<PriorityOption> priorities = test::waitFor(api->priorities());
    ASSERT_EQ(priorities.size(), 4);
    const QList<TaskGroup> byPriority = test::waitFor(
        api->list(kDemoProject, TaskQuery().copyWith([](auto& f) { f.grouping = TaskGrouping::priority; })));
    for (const TaskGroup& g : byPriority) EXPECT_FALSE(g->tasks.isEmpty());  // empty groups left out

    const QList<PhaseOption> phases = test::waitFor(api->phases(kDemoProject));
    ASSERT_EQ(phases.size(), 3);
    const QList<TaskGroup> byPhase = test::waitFor(
        api->list(kDemoProject, TaskQuery().copyWith([](auto& f) { f.grouping = TaskGrouping::phase; })));
    for (const TaskGroup& g : byPhase) {
        // The equality checks both directions: a task in "Unmapped" must have no phase, and a task
        // in another group must have one.
        for (const TaskItem& t : g->tasks) EXPECT_EQ(t->phase.has_value(), g->id != "Unmapped");
    }
}

TEST_F(TasksStandinTest, FiltersSubtaskRowsAndDetail) {
    // The spaces around the text must not count in the match, or "Build the sync service" would
    // still be found but " sync service " at the end of a name would not.
    const QList<TaskGroup> found = test::waitFor(
        api->list(kDemoProject, TaskQuery().copyWith([](auto& f) { f.search = " sync service "; })));
    QList<TaskItem> rows;
    for (const TaskGroup& g : found) rows += g->tasks;
    ASSERT_EQ(rows.size(), 1);
    const TaskItem& sync = rows[0];
    EXPECT_EQ(sync->name, "Build the sync service");
    EXPECT_EQ(sync->subTasksCount, 2);

    const QList<TaskItem> children = test::waitFor(api->subtaskRows(kDemoProject, sync->id, TaskQuery()));
    ASSERT_EQ(children.size(), 2);
    for (const TaskItem& c : children) EXPECT_EQ(c->parentTaskId, sync->id);

    const TaskDetail detail = test::waitFor(api->detail(sync->id, kDemoProject));
    EXPECT_EQ(detail->name, sync->name);
    // In the detail, assignees holds ids, so it is compared with the row's assigneeIds.
    EXPECT_EQ(detail->assignees, sync->assigneeIds);
    EXPECT_EQ(detail->totalTasksCount, 2);
    EXPECT_THROW(test::waitFor(api->detail(QStringLiteral("no-such-task"), kDemoProject)), NotFoundException);

    EXPECT_EQ(test::waitFor(api->labels(kDemoProject)).size(), 3);
    EXPECT_EQ(test::waitFor(api->teamMembers(kDemoProject)).size(), 5);
    EXPECT_EQ(test::waitFor(api->statusCategories()).size(), 3);
}

}  // namespace
}  // namespace tallowen
