// The task list's rules as tables: where dragged rows land, one-step moves, the targets of an action,
// the empty view, and the backlog's groups.
#include <gtest/gtest.h>

#include "desktop/pages/project/task_list/task_list_rules.h"

using namespace tallowen;

namespace {

// a (a1, a2 (a2x)), b (b1), c: one section with expanded blocks.
TaskItem rulesRow(const char* id, const char* parent = nullptr, bool parentIsSubtask = false) {
    TaskItemFields f;
    f.id = QString::fromLatin1(id);
    if (parent) f.parentTaskId = QString::fromLatin1(parent);
    f.parentIsSubtask = parentIsSubtask;
    return TaskItem(f);
}

const TaskItem a = rulesRow("a"), a1 = rulesRow("a1", "a"), a2 = rulesRow("a2", "a"), a2x = rulesRow("a2x", "a2", true);
const TaskItem b = rulesRow("b"), b1 = rulesRow("b1", "b"), c = rulesRow("c");
const QList<TaskItem> rulesTasks = {a, b, c};
const QList<TaskItem> rulesShown = {a, a1, a2, a2x, b, b1, c};

}  // namespace

TEST(TaskListRules, TopLevelDropIndex) {
    struct Case {
        const char* name;
        TaskItem dragged;
        const TaskItem* before;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {"at the end", c, nullptr, 2},
        {"before a top-level task", c, &a, 0},
        {"before a sibling after it", a, &c, 1},              // siblings without a: b, c
        {"before a sub-task of another task", c, &b1, 2},    // right after b's block
        {"before a first-level sub-task", c, &a1, 1},         // right after a's block
        {"before a second-level sub-task", c, &a2x, 1},       // after the top-level ancestor, not at the top
        {"inside its own block", a, &a1, std::nullopt},
        {"inside its own block, two levels down", a, &a2x, std::nullopt},
    };
    for (const Case& k : cases)
        EXPECT_EQ(topLevelDropIndex(k.dragged, rulesTasks, rulesShown, k.before), k.expected) << k.name;
}

TEST(TaskListRules, SubtaskDropIndex) {
    const TaskItem a3 = rulesRow("a3", "a");
    const QList<TaskItem> rows = {a, a1, a2, a3, b, b1, c};
    struct Case {
        const char* name;
        TaskItem dragged;
        QList<TaskItem> rows;
        const TaskItem* before;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {"before a sibling", a3, rows, &a1, 0},
        {"right after the last sibling", a1, rows, &b, 2},
        {"among another parent's sub-tasks", a1, rows, &b1, std::nullopt},
        {"before a top-level task further down", a1, rows, &c, std::nullopt},
        {"at the end of the section when the block is last", b1, {b, b1}, nullptr, 0},
        {"at the end of the section when the block is not last", a1, rows, nullptr, std::nullopt},
        {"from another section", a1, {b, b1, c}, &b1, std::nullopt},
    };
    for (const Case& k : cases) EXPECT_EQ(subtaskDropIndex(k.dragged, k.rows, k.before), k.expected) << k.name;
}

TEST(TaskListRules, NudgeStaysInsideTheList) {
    EXPECT_EQ(nudgeIndex(0, -1, 3), std::nullopt);
    EXPECT_EQ(nudgeIndex(2, +1, 3), std::nullopt);
    EXPECT_EQ(nudgeIndex(1, -1, 3), 0);
    EXPECT_EQ(nudgeIndex(1, +1, 3), 2);
    EXPECT_EQ(nudgeIndex(-1, +1, 3), std::nullopt);  // not found
}

TEST(TaskListRules, TargetsAndHiddenSelection) {
    const QStringList shown = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    const QSet<QString> selection = {QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("z")};
    // An unselected row's menu acts on that row alone.
    EXPECT_EQ(taskTargets(QStringLiteral("b"), selection, shown), QStringList{QStringLiteral("b")});
    // A selected row's menu, and the bar, act on the whole selection, hidden rows included.
    const QStringList all = {QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("z")};
    EXPECT_EQ(taskTargets(QStringLiteral("a"), selection, shown), all);
    EXPECT_EQ(taskTargets(std::nullopt, selection, shown), all);
    EXPECT_EQ(hiddenCount(all, QSet<QString>(shown.begin(), shown.end())), 1);
}

// All of a list of 20,000 rows selected, with some not shown: the targets come in the list's order, each once,
// then the hidden ones (asked about each row against every other, this took seconds).
TEST(TaskListRules, TargetsOfALargeSelection) {
    QStringList shown;
    QSet<QString> selection;
    for (int i = 0; i < 20000; ++i) {
        shown.append(QStringLiteral("t%1").arg(i));
        selection.insert(shown.last());
    }
    selection.insert(QStringLiteral("hidden"));
    const QStringList targets = taskTargets(std::nullopt, selection, shown + QStringList{QStringLiteral("t0")});
    ASSERT_EQ(targets.size(), 20001);
    EXPECT_EQ(targets.first(), QStringLiteral("t0"));
    EXPECT_EQ(targets.at(19999), QStringLiteral("t19999"));
    EXPECT_EQ(targets.last(), QStringLiteral("hidden"));
}

TEST(TaskListRules, EmptyViewOnlyWhenFilteredOrNotByStatus) {
    const QList<TaskGroup> empty = {TaskGroup({.id = QStringLiteral("todo")}), TaskGroup({.id = QStringLiteral("done")})};
    const QList<TaskGroup> some = {TaskGroup({.id = QStringLiteral("todo"), .tasks = {a}})};
    EXPECT_FALSE(showsEmptyView(empty, TaskQuery()));  // empty status groups stay, with their add rows
    EXPECT_TRUE(showsEmptyView(empty, TaskQuery({.grouping = TaskGrouping::priority})));
    EXPECT_TRUE(showsEmptyView(empty, TaskQuery({.grouping = TaskGrouping::phase})));
    EXPECT_TRUE(showsEmptyView(empty, TaskQuery({.search = QStringLiteral("zzz")})));
    TaskQueryFields filtered;
    filtered.statusIds.insert(QStringLiteral("todo"));
    EXPECT_TRUE(showsEmptyView(empty, TaskQuery(filtered)));
    EXPECT_FALSE(showsEmptyView(some, TaskQuery({.search = QStringLiteral("zzz")})));
}

TEST(TaskListRules, BacklogLeavesOutCompletedSprints) {
    const auto group = [](const char* id) { return TaskGroup({.id = QString::fromLatin1(id)}); };
    const auto sprint = [](const char* id, SprintStatus status) {
        Sprint s;
        s.id = QString::fromLatin1(id);
        s.status = status;
        return s;
    };
    const QList<Sprint> sprints = {sprint("done", SprintStatus::completed), sprint("now", SprintStatus::active),
                                   sprint("next", SprintStatus::planned)};
    QStringList kept;
    for (const TaskGroup& g : backlogGroups({group("done"), group("now"), group("next"), group("Unmapped")}, sprints))
        kept << g->id;
    EXPECT_EQ(kept, (QStringList{"now", "next", "Unmapped"}));
    EXPECT_EQ(sprintOfGroup(QStringLiteral("now"), sprints)->status, SprintStatus::active);
    EXPECT_FALSE(sprintOfGroup(QStringLiteral("Unmapped"), sprints).has_value());
    // Before the sprints are known nothing is left out.
    EXPECT_EQ(backlogGroups({group("done"), group("now")}, {}).size(), 2);
}
