// The board's rules as tables: which columns move and what a column move sends per grouping, where a
// dragged card lands over a column's laid-out cards, what a drop does, and the copied link.
#include <gtest/gtest.h>

#include "desktop/pages/project/board/board_rules.h"
#include "features/tasks/application/task_list_controller.h"

using namespace tallowen;

namespace {

TaskGroup boardGroup(const QString& id, const QStringList& taskIds = {}) {
    TaskGroupFields f;
    f.id = id;
    f.title = id;
    for (const QString& t : taskIds) {
        TaskItemFields row;
        row.id = t;
        row.name = t;
        f.tasks.append(TaskItem(row));
    }
    return TaskGroup(f);
}

// Phase columns with the tasks without a phase in the middle: p1, p2, Unmapped, p3.
const QList<TaskGroup> boardPhases = {boardGroup("p1"), boardGroup("p2"), boardGroup(kUnmappedGroup), boardGroup("p3")};
const QList<TaskGroup> boardStatuses = {boardGroup("todo", {"a", "b", "c"}), boardGroup("doing", {"d"}), boardGroup("done")};

}  // namespace

TEST(BoardRules, CanMoveColumns) {
    struct Case {
        const char* name;
        const QList<TaskGroup>* groups;
        int from, to;
        bool movable, phase, expected;
    };
    const Case cases[] = {
        {"status: right", &boardStatuses, 0, 1, true, false, true},
        {"status: first left", &boardStatuses, 0, -1, true, false, false},
        {"status: last right", &boardStatuses, 2, 3, true, false, false},
        {"status: not movable", &boardStatuses, 0, 1, false, false, false},
        {"phase: between phases", &boardPhases, 0, 1, true, true, true},
        {"phase: onto Unmapped", &boardPhases, 1, 2, true, true, false},
        {"phase: Unmapped itself", &boardPhases, 2, 3, true, true, false},
        {"phase: from the far side onto Unmapped", &boardPhases, 3, 2, true, true, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(boardCanMove(*k.groups, k.from, k.to, k.movable, k.phase), k.expected) << k.name;
}

TEST(BoardRules, ColumnMoveSendsPerGrouping) {
    using K = BoardColumnMove::Kind;
    struct Case {
        const char* name;
        const QList<TaskGroup>* groups;
        QString id;
        int target;
        TaskGrouping grouping;
        BoardColumnMove expected;
    };
    const QStringList statusOrder{"todo", "doing", "done"};
    const QStringList phaseOrder{"p1", "p2", "p3"};
    const Case cases[] = {
        {"status: first to last", &boardStatuses, "todo", 2, TaskGrouping::status, {K::status, statusOrder, "todo", 2}},
        {"status: target clamped", &boardStatuses, "done", -3, TaskGrouping::status, {K::status, statusOrder, "done", 0}},
        {"status: onto itself", &boardStatuses, "doing", 1, TaskGrouping::status, {K::status, statusOrder, "doing", 1}},
        {"phase: p1 dropped on p2", &boardPhases, "p1", 1, TaskGrouping::phase, {K::phase, phaseOrder, "p1", 1}},
        // p3 lands on p1's place: its index in the order without Unmapped.
        {"phase: across to the first", &boardPhases, "p3", 0, TaskGrouping::phase, {K::phase, phaseOrder, "p3", 0}},
        {"phase: onto Unmapped", &boardPhases, "p2", 2, TaskGrouping::phase, {}},
        {"phase: Unmapped moved", &boardPhases, kUnmappedGroup, 0, TaskGrouping::phase, {}},
        {"unknown column", &boardStatuses, "gone", 0, TaskGrouping::status, {}},
    };
    for (const Case& k : cases) EXPECT_EQ(boardColumnMove(*k.groups, k.id, k.target, k.grouping), k.expected) << k.name;
}

TEST(BoardRules, IndexAtReadsTheLaidOutCards) {
    // Three cards 100 high from y 10, 8 apart; the second one has no place on screen.
    const QList<std::optional<BoardCardBox>> cards = {BoardCardBox{10, 100}, std::nullopt, BoardCardBox{226, 100}};
    struct Case {
        qreal y;
        int expected;
    };
    const Case cases[] = {
        {0, 0},      // above the first
        {59, 0},     // above the first card's middle
        {61, 2},     // below it: the unplaced card is passed over but counted
        {275, 2},
        {277, 3},    // below the last middle: the end
        {5000, 3},
    };
    for (const Case& k : cases) EXPECT_EQ(boardIndexAt(cards, k.y), k.expected) << k.y;
    EXPECT_EQ(boardIndexAt({}, 10), 0);
}

TEST(BoardRules, DropDecidesWhatIsSent) {
    using K = BoardDrop::Kind;
    struct Case {
        const char* name;
        QString task, group;
        int index;
        bool movable, reorder;
        BoardDrop expected;
    };
    const Case cases[] = {
        {"own place sends nothing", "b", "todo", 1, true, true, {}},
        {"lower in its column counts without it", "a", "todo", 2, true, true, {K::reorder, 2}},
        {"past the end is clamped", "a", "todo", 9, true, true, {K::reorder, 2}},
        {"manual order: another column", "a", "doing", 1, true, true, {K::reorder, 1}},
        {"other sorts: only the move", "a", "doing", 1, true, false, {K::move, 0}},
        {"other sorts: own column sends nothing", "a", "todo", 2, true, false, {}},
        {"archived shown: refused", "a", "doing", 0, false, false, {}},
        {"unknown task", "zz", "doing", 0, true, true, {}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(boardDrop(boardStatuses, k.task, k.group, k.index, k.movable, k.reorder), k.expected) << k.name;
}

TEST(BoardRules, LinkEncodesItsParts) {
    EXPECT_EQ(boardTaskLink(QStringLiteral("https://app.example.com/"), QStringLiteral("p1"), QStringLiteral("t 2")),
              QStringLiteral("https://app.example.com/tallowen/projects/p1?tab=board&task=t%202"));
}
