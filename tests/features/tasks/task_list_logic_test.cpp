/*
 * Checks the list functions behind grouped tasks: moving, placing, editing and removing rows,
 * reading a group's order, setting custom values, finding the status a tick leads to, labelling
 * repeated status names and sorting by due date. The small builders row and group feed one shared
 * constant board, and layout flattens a result to a string, so an expectation shows group order
 * and row order together. The functions return new values and leave their inputs alone. Several
 * checks therefore go beyond equal content and ask whether an untouched record, or the whole list
 * buffer, is the same one that went in.
 */
#include "features/tasks/application/task_list_logic.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>

#include "tests/features/tasks/json_cases.h"

namespace tallowen {
namespace {

// Only the id and the name are set, so "b" gives a task named "Task b" and every other field keeps
// its default.
TaskItem row(const char* id) {
    return TaskItem({.id = id, .name = QStringLiteral("Task ") + id});
}

// An empty row list is valid and gives a group without tasks. Title and colour are filled in so
// that PlaceTask can check that they survive when a group is rebuilt.
TaskGroup group(const char* id, std::initializer_list<const char*> rows) {
    QList<TaskItem> tasks;
    for (const char* r : rows) tasks.push_back(row(r));
    return TaskGroup({.id = id, .title = QStringLiteral("Group ") + id, .color = "#123456", .tasks = tasks});
}

// "todo: a b c | doing: d | done: -" for compact expectations.
QString layout(const QList<TaskGroup>& groups) {
    QStringList parts;
    for (const TaskGroup& g : groups) {
        QStringList ids;
        for (const TaskItem& t : g->tasks) ids.push_back(t->id);
        // An empty group prints "-" instead of nothing, so a group that lost its last row can be
        // told from one that vanished.
        parts.push_back(g->id + QStringLiteral(": ") +
                        (ids.isEmpty() ? QStringLiteral("-") : ids.join(u' ')));
    }
    return parts.join(QStringLiteral(" | "));
}

// Built once on the first call and handed out by const reference. The identity checks depend on
// this: a board built afresh on each call would hold equal records but not the same ones, and
// isSameAs and the constData comparison would fail.
const QList<TaskGroup>& board() {
    static const QList<TaskGroup> groups{group("todo", {"a", "b", "c"}), group("doing", {"d"}),
                                         group("done", {})};
    return groups;
}

// The answer is the id of the group holding the row, and an unknown row gives an empty optional
// rather than an empty string.
TEST(TaskListLogic, GroupIdOf) {
    EXPECT_EQ(groupIdOf(board(), "c"), "todo");
    EXPECT_EQ(groupIdOf(board(), "d"), "doing");
    EXPECT_EQ(groupIdOf(board(), "zz"), std::nullopt);
}

// The index counts positions after the task has been taken out of its old place, and it is clamped
// to the target group. Moving a to index 1 of "a b c" first leaves "b c", then inserts between
// them for "b a c". Index 99 becomes the end, -3 becomes the front, and 5 in the empty done group
// becomes 0.
TEST(TaskListLogic, PlaceTask) {
    const struct {
        const char* task;
        const char* target;
        int index;
        const char* expected;
    } table[] = {
        {"c", "todo", 0, "todo: c a b | doing: d | done: -"},
        {"a", "todo", 99, "todo: b c a | doing: d | done: -"},
        {"a", "todo", 1, "todo: b a c | doing: d | done: -"},
        {"b", "doing", -3, "todo: a c | doing: b d | done: -"},
        {"b", "doing", 1, "todo: a c | doing: d b | done: -"},
        {"d", "done", 5, "todo: a b c | doing: - | done: d"},
    };
    for (const auto& r : table) {
        SCOPED_TRACE(std::string(r.task) + " to " + r.target);
        const QList<TaskGroup> out = placeTask(board(), r.task, r.target, r.index);
        EXPECT_EQ(layout(out), r.expected);
        // Rebuilt groups copy everything but their rows.
        for (const TaskGroup& g : out) {
            EXPECT_EQ(g->title, QStringLiteral("Group ") + g->id);
            EXPECT_EQ(g->color, "#123456");
        }
    }
    // Within one group the other groups stay the very same records.
    const QList<TaskGroup> within = placeTask(board(), "c", "todo", 0);
    // isSameAs asks for the identical record, where == would also accept an equal copy. The moved
    // row also keeps its record: c was at position 2 and is now at position 0.
    EXPECT_TRUE(within[1].isSameAs(board()[1]));
    EXPECT_TRUE(within[2].isSameAs(board()[2]));
    EXPECT_TRUE(within[0]->tasks[0].isSameAs(board()[0]->tasks[2]));
}

// When there is nothing to do, placeTask and moveTaskTo hand back the input list. Comparing
// constData shows that the result still shares the board's buffer, which a rebuilt list with equal
// groups would not.
TEST(TaskListLogic, UnknownIdsGiveTheInputItself) {
    const TaskItem replacement = row("x");
    const QList<QList<TaskGroup>> outs{
        placeTask(board(), "a", "nowhere", 0),
        placeTask(board(), "zz", "todo", 0),
        moveTaskTo(board(), "a", "todo", replacement),  // already there
        moveTaskTo(board(), "a", "nowhere", replacement),
        moveTaskTo(board(), "zz", "done", replacement),
    };
    for (const QList<TaskGroup>& out : outs) EXPECT_EQ(out.constData(), board().constData());

    // For removal and update only equal content is asked for, so these two may return a rebuilt
    // list.
    EXPECT_EQ(removeTaskFrom(board(), "zz"), board());
    // The updater returns a row that is not on the board, so applying it to any task would break
    // the equality.
    EXPECT_EQ(updateTaskIn(board(), "zz", [](const TaskItem&) { return row("never"); }), board());
    EXPECT_TRUE(orderOf(board(), "nowhere").isEmpty());
}

TEST(TaskListLogic, MoveTaskToPutsTheReplacementFirst) {
    // The caller sets the new statusId on the replacement, and moveTaskTo inserts that record as
    // given, which the isSameAs check on the first row of doing shows.
    const TaskItem moved = row("b").copyWith([](TaskItemFields& f) { f.statusId = "doing"; });
    const QList<TaskGroup> out = moveTaskTo(board(), "b", "doing", moved);
    EXPECT_EQ(layout(out), "todo: a c | doing: b d | done: -");
    EXPECT_TRUE(out[1]->tasks[0].isSameAs(moved));
    EXPECT_TRUE(out[2].isSameAs(board()[2]));
    // Then placing it where it was dropped.
    EXPECT_EQ(layout(placeTask(out, "b", "doing", 1)), "todo: a c | doing: d b | done: -");
}

// The entries pair a zero-based position with a row id. Placing d at index 1 of "a b c" gives "a d
// b c", so b and c are listed too, with their shifted positions 2 and 3.
TEST(TaskListLogic, OrderOfListsEveryRowOfTheGroup) {
    const QList<TaskGroup> out = placeTask(board(), "d", "todo", 1);
    EXPECT_EQ(orderOf(out, "todo"), QList<SortOrderEntry>({{0, "a"}, {1, "d"}, {2, "b"}, {3, "c"}}));
    // The doing group still exists but has lost its only row, and it gives the same empty result
    // as an unknown group id.
    EXPECT_TRUE(orderOf(out, "doing").isEmpty());
}

TEST(TaskListLogic, UpdateAndRemoveTouchEveryRowWithTheId) {
    // Row a sits in two groups at once, so an update or removal that stopped at the first match
    // would fail here.
    const QList<TaskGroup> twice{group("g1", {"a", "b"}), group("g2", {"a"}), group("g3", {"c"})};
    const QList<TaskGroup> renamed = updateTaskIn(
        twice, "a", [](const TaskItem& t) { return t.copyWith([](TaskItemFields& f) { f.name = "New"; }); });
    EXPECT_EQ(renamed[0]->tasks[0]->name, "New");
    EXPECT_EQ(renamed[1]->tasks[0]->name, "New");
    EXPECT_TRUE(renamed[0]->tasks[1].isSameAs(twice[0]->tasks[1]));  // rows not edited are the same records
    EXPECT_EQ(renamed[2], twice[2]);
    EXPECT_EQ(twice[0]->tasks[0]->name, "Task a");  // the input is unchanged

    const QList<TaskGroup> removed = removeTaskFrom(twice, "a");
    EXPECT_EQ(layout(removed), "g1: b | g2: - | g3: c");  // empty groups stay
}

// Setting a value adds or replaces one key, while a JSON null or an invalid QVariant removes it.
// Removing a key that is absent, such as zz, leaves the map equal to the input.
TEST(TaskListLogic, WithCustomValue) {
    const JsonMap values{{"a", 1}, {"b", "x"}};
    EXPECT_EQ(withCustomValue(values, "c", QVariantList{"m-1"}).keys(), QStringList({"a", "b", "c"}));
    EXPECT_EQ(withCustomValue(values, "a", 2), JsonMap({{"a", 2}, {"b", "x"}}));
    EXPECT_EQ(withCustomValue(values, "a", 2).keys(), QStringList({"a", "b"}));
    EXPECT_EQ(withCustomValue(values, "a", jsonNull()), JsonMap({{"b", "x"}}));
    EXPECT_EQ(withCustomValue(values, "zz", QVariant()), values);
    EXPECT_EQ(values, JsonMap({{"a", 1}, {"b", "x"}}));  // the input is unchanged
}

// The name repeats the id, so only the category can make a status count as done.
StatusOption status(const char* id, std::optional<QString> category) {
    return StatusOption({.id = id, .name = id, .categoryName = std::move(category)});
}

TEST(TaskListLogic, DoneStatusesAndTheTickTarget) {
    const QList<StatusOption> withToDo{status("review", "Doing"), status("done", "DONE"),
                                       status("backlog", "Backlog"), status("todo", "To Do"),
                                       status("shipped", "done")};
    const QList<StatusOption> noToDo{status("review", "Doing"), status("done", "Done"),
                                     status("open", std::nullopt)};
    const QList<StatusOption> noDone{status("review", "Doing"), status("open", std::nullopt)};
    const QList<StatusOption> none;

    EXPECT_TRUE(isDoneStatus(withToDo, "done"));
    EXPECT_TRUE(isDoneStatus(withToDo, "shipped"));
    EXPECT_FALSE(isDoneStatus(withToDo, "review"));
    EXPECT_FALSE(isDoneStatus(withToDo, "missing"));
    EXPECT_FALSE(isDoneStatus(noToDo, "open"));  // no category is not done

    const struct {
        const char* what;
        // Held by reference, so the lists above have to outlive the table.
        const QList<StatusOption>& statuses;
        std::optional<QString> current;
        std::optional<QString> expected;
    } table[] = {
        {"done, with a to-do category", withToDo, "shipped", "todo"},
        {"done, without a to-do category", noToDo, "done", "review"},
        {"not done", withToDo, "backlog", "done"},
        {"unknown status", withToDo, "missing", "done"},
        {"no status", withToDo, std::nullopt, "done"},
        {"no done status", noDone, "review", std::nullopt},
        {"no statuses", none, "x", std::nullopt},
    };
    for (const auto& r : table) {
        SCOPED_TRACE(r.what);
        const std::optional<StatusOption> target = toggleDoneTarget(r.statuses, r.current);
        EXPECT_EQ(target ? std::optional<QString>((*target)->id) : std::nullopt, r.expected);
    }
}

// Two statuses of one name are told apart by their category, on the status groups of a board or list too;
// a status whose name is its own, and a group that is no status, keep their titles.
TEST(TaskListLogic, RepeatedStatusNamesShowTheirCategory) {
    // Names are compared trimmed and without regard to case, so "To do" and "to do " count as
    // repeated and both get their category added, the second one as "to do (Doing)".
    const QList<StatusOption> statuses{
        StatusOption({.id = "s1", .name = "To do", .categoryName = "To do"}),
        StatusOption({.id = "s2", .name = "In progress", .categoryName = "Doing"}),
        StatusOption({.id = "s3", .name = "to do ", .categoryName = "Doing"}),
        StatusOption({.id = "s4", .name = "Done", .categoryName = "Done"}),
    };
    EXPECT_EQ(distinctStatusNames(statuses),
              QStringList({"To do (To do)", "In progress", "to do (Doing)", "Done"}));
    // Groups are matched to statuses by id, not by title: Unmapped has the repeated title "To do"
    // but no status with its id, so its title stays.
    const QList<TaskGroup> groups{TaskGroup({.id = "s1", .title = "To do"}), TaskGroup({.id = "s2", .title = "In progress"}),
                                  TaskGroup({.id = "Unmapped", .title = "To do"})};
    QStringList titles;
    for (const TaskGroup& g : withDistinctStatusTitles(groups, statuses)) titles.append(g->title);
    EXPECT_EQ(titles, QStringList({"To do (To do)", "In progress", "To do"}));
    EXPECT_EQ(distinctStatusNames({}), QStringList());
}

// Sorting with keys made once per list gives the order the plain comparison gives: due date first (none
// before any), then the name without regard to case, ties in their first order; descending reverses both.
TEST(TaskListLogic, SortKeysOrderLikeThePlainComparison) {
    const auto at = [](int day, int hour) {
        return std::optional(QDateTime(QDate(2026, 3, day), QTime(hour, 0), Qt::UTC));
    };
    struct Row {
        const char* id;
        const char* name;
        std::optional<QDateTime> due;
    };
    // The rows cover ties and letters beyond ASCII. b and c differ only in case and keep their
    // order, as do e and f. STRASSE sorts before Straße because case folding leaves ß a single
    // letter that comes after s.
    const Row table[] = {
        {"a", "beta", at(2, 9)},   {"b", "Alpha", at(2, 9)},  {"c", "alpha", at(2, 9)},
        {"d", "Zeta", std::nullopt}, {"e", "ärger", at(1, 23)}, {"f", "Ärger", at(1, 23)},
        {"g", "apple", std::nullopt}, {"h", "Straße", at(2, 9)}, {"i", "STRASSE", at(2, 9)},
        {"j", "beta", at(2, 9)},
    };
    QList<TaskItem> rows;
    for (const Row& r : table) {
        rows.push_back(TaskItem({.id = r.id, .name = QString::fromUtf8(r.name), .endDate = r.due}));
    }
    const auto plain = [](const TaskItem& a, const TaskItem& b) {
        // An empty optional compares less than any date, which puts g and d, the rows without a
        // due date, first.
        if (a->endDate != b->endDate) return a->endDate < b->endDate;
        return a->name.compare(b->name, Qt::CaseInsensitive) < 0;
    };
    const auto ids = [](const QList<TaskItem>& list) {
        QStringList out;
        for (const TaskItem& t : list) out.push_back(t->id);
        return out.join(u' ');
    };
    QList<TaskItem> ascending = rows;
    std::stable_sort(ascending.begin(), ascending.end(), plain);
    QList<TaskItem> descending = rows;
    // Swapping the arguments differs from reversing the ascending list: equal rows keep their
    // first order, so a still comes before j.
    std::stable_sort(descending.begin(), descending.end(), [&](const TaskItem& a, const TaskItem& b) { return plain(b, a); });

    const TaskSortKeys keys(rows);
    EXPECT_EQ(ids(keys.byDueDate()), ids(ascending));
    // The written-out order guards against the plain comparison and the keys being wrong in the
    // same way.
    EXPECT_EQ(ids(keys.byDueDate()), QStringLiteral("g d e f b c a j i h"));
    EXPECT_EQ(ids(keys.byDueDate(true)), ids(descending));
    EXPECT_TRUE(TaskSortKeys({}).byDueDate().isEmpty());
}

}  // namespace
}  // namespace tallowen
