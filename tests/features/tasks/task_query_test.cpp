/*
 * Checks the task list's query as a value and then as state kept for each project. The value tests
 * start from the default query, change it through copyWith, and look at the request parameters,
 * equality, hash, filter count and printed form that result. The controller test makes such edits
 * through a provider keyed by project id and reads them back from the container. Changes reach
 * listeners when the container is flushed, and a query lasts only while something listens to it.
 */
#include "features/tasks/data/task_query.h"

#include <gtest/gtest.h>

#include <functional>

#include "features/tasks/application/task_query_controller.h"
#include "tests/features/tasks/json_cases.h"

namespace tallowen {
namespace {

using Params = QList<std::pair<QString, QString>>;

// Starts from the default query, so each case names just the fields it is about and leaves the
// others at their defaults.
TaskQuery edited(const std::function<void(TaskQueryFields&)>& edit) {
    return TaskQuery().copyWith(edit);
}

TEST(TaskQuery, ListParametersInTheServiceOrder) {
    const struct {
        const char* what;
        TaskQuery query;
        Params expected;
    } table[] = {
        {"the default query", TaskQuery(), {{"group", "status"}}},
        {"statuses chosen b then a",
         edited([](auto& f) {
             // Given as b then a to show that the parameter keeps the order of choosing, "b a",
             // and does not sort the ids.
             f.statusIds = {"b", "a"};
         }),
         {{"group", "status"}, {"statuses", "b a"}}},
        {"a search of blanks only", edited([](auto& f) { f.search = "  \t "; }), {{"group", "status"}}},
        {"a search with blanks around",
         edited([](auto& f) { f.search = "  plan  "; }),
         {{"group", "status"}, {"search", "plan"}}},
        {"name descending",
         edited([](auto& f) { f.sort = TaskSort::name, f.isDescending = true; }),
         {{"group", "status"}, {"field", "name"}, {"order", "desc"}}},
        {"manual whatever the direction",
         edited([](auto& f) { f.isDescending = true; }),
         {{"group", "status"}}},
        {"every parameter",
         edited([](auto& f) {
             // Sets each kind of parameter at once to pin their full order. The direction is left
             // alone, which is why "asc" is expected: it is sent whenever a sort field is.
             f.grouping = TaskGrouping::phase;
             f.sort = TaskSort::dueDate;
             f.search = "plan";
             f.statusIds = {"s1", "s2"};
             f.memberIds = {"m1"};
             f.labelIds = {"l2", "l1"};
             f.priorityIds = {"p1"};
             f.isArchived = true;
             f.epicId = "e1";
             f.quickFilters = {"mine", "blocked"};
         }),
         {{"group", "phase"},
          {"field", "end_date"},
          {"order", "asc"},
          {"search", "plan"},
          {"statuses", "s1 s2"},
          {"members", "m1"},
          {"labels", "l2 l1"},
          {"priorities", "p1"},
          {"archived", "true"},
          {"epics", "e1"},
          {"quick_filters", "mine blocked"}}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        // Lists compare position by position, so the right parameters in the wrong order fail as
        // well.
        EXPECT_EQ(row.query.listParameters(), row.expected);
    }
}

TEST(TaskQuery, SortFieldsAndGroupingWireValues) {
    const struct {
        TaskSort sort;
        // Empty for the manual sort, which has no field to send; the tables above therefore expect
        // neither "field" nor "order" for it.
        std::optional<QString> field;
    } sorts[] = {{TaskSort::manual, std::nullopt},     {TaskSort::name, "name"},
                 {TaskSort::dueDate, "end_date"},      {TaskSort::startDate, "start_date"},
                 {TaskSort::priority, "priority"},     {TaskSort::status, "status"},
                 {TaskSort::created, "created_at"},    {TaskSort::updated, "updated_at"},
                 {TaskSort::completed, "completed_at"}};
    for (const auto& row : sorts) EXPECT_EQ(sortField(row.sort), row.field);
    EXPECT_EQ(toWire(TaskGrouping::status), "status");
    EXPECT_EQ(toWire(TaskGrouping::priority), "priority");
    EXPECT_EQ(toWire(TaskGrouping::phase), "phase");
}

TEST(TaskQuery, SetsCompareRegardlessOfOrder) {
    const TaskQuery ba = edited([](auto& f) { f.statusIds = {"b", "a"}; });
    const TaskQuery ab = edited([](auto& f) { f.statusIds = {"a", "b"}; });
    EXPECT_EQ(ba, ab);
    // Equal queries must have equal hashes, or a hash lookup could miss a query whose ids were
    // chosen in another order.
    EXPECT_EQ(qHash(ba), qHash(ab));
    // Equality ignores the order but the parameter keeps it, so two equal queries can send
    // different text: "b a" and "a b".
    EXPECT_EQ(ab.listParameters().last().second, "a b");
    EXPECT_NE(ab, edited([](auto& f) { f.statusIds = {"a"}; }));
    // The same ids under members instead of statuses must make a different query.
    EXPECT_NE(ab, edited([](auto& f) { f.memberIds = {"a", "b"}; }));
    EXPECT_TRUE(TaskQuery().isSameAs(TaskQuery()));  // the default is one shared value
}

TEST(TaskQuery, FilterCount) {
    EXPECT_EQ(TaskQuery().filterCount(), 0);
    // Counts kinds of filter, not chosen values: the three labels are one and the archived switch
    // is another, giving 2.
    EXPECT_EQ(edited([](auto& f) { f.isArchived = true, f.labelIds = {"l1", "l2", "l3"}; }).filterCount(), 2);
    // Everything is set here, yet the count is 5: statuses, members, labels, priorities and
    // archived. The search, the epic and the quick filters are left out of it.
    EXPECT_EQ(edited([](auto& f) {
                  f.statusIds = {"s"}, f.memberIds = {"m"}, f.labelIds = {"l"}, f.priorityIds = {"p"};
                  f.isArchived = true, f.search = "x", f.epicId = "e", f.quickFilters = {"mine"};
              }).filterCount(),
              5);
}

TEST(TaskQuery, ClearFiltersKeepsGroupingSearchEpicAndQuickFilters) {
    const TaskQuery busy = edited([](auto& f) {
        f.grouping = TaskGrouping::priority;
        f.sort = TaskSort::dueDate;
        f.isDescending = true;
        f.search = "plan";
        f.statusIds = {"s1", "s2"};
        f.isArchived = true;
        f.epicId = "e1";
        f.quickFilters = {"mine"};
    });
    // The sort and its direction are missing from the expected query, so clearing also returns the
    // list to its manual order.
    EXPECT_EQ(busy.clearFilters(), edited([](auto& f) {
                  f.grouping = TaskGrouping::priority;
                  f.search = "plan";
                  f.epicId = "e1";
                  f.quickFilters = {"mine"};
              }));
}

TEST(TaskQuery, CopyWithClearsTheEpic) {
    const TaskQuery epic = edited([](auto& f) { f.epicId = "e1", f.search = "x"; });
    // Assigning an empty optional inside the edit removes the epic, while the untouched search is
    // carried over.
    const TaskQuery cleared = epic.copyWith([](auto& f) { f.epicId = std::nullopt; });
    EXPECT_EQ(cleared->epicId, std::nullopt);
    EXPECT_EQ(cleared->search, "x");
    EXPECT_EQ(
        cleared.toString(),
        "TaskQuery(grouping: status, sort: manual, isDescending: false, search: x, statusIds: {}, "
        "memberIds: {}, labelIds: {}, priorityIds: {}, isArchived: false, epicId: null, quickFilters: {})");
}

TEST(TaskQueryController, OneQueryPerProjectThatScreensEditAndClear) {
    Container container;
    int changes = 0;
    auto watch =
        container.listen(taskQueryProvider("p1"), [&](const TaskQuery*, const TaskQuery&) { ++changes; });
    EXPECT_EQ(container.read(taskQueryProvider("p1")), TaskQuery());

    auto& controller = container.notifier(taskQueryProvider("p1"));
    // update returns the new query, and the container must give the same value at once, before any
    // flush.
    const TaskQuery edited = controller.update([](const TaskQuery& q) {
        return q.copyWith([](TaskQueryFields& f) {
            f.grouping = TaskGrouping::phase;
            f.isArchived = true;
            f.quickFilters = {"bugs"};
        });
    });
    EXPECT_EQ(edited->grouping, TaskGrouping::phase);
    EXPECT_EQ(container.read(taskQueryProvider("p1")), edited);
    EXPECT_EQ(container.read(taskQueryProvider("p2")), TaskQuery());  // each project has its own

    const TaskQuery cleared = controller.clearFilters();
    EXPECT_FALSE(cleared->isArchived);
    // Clearing resets the archived switch but leaves the quick filters, as on the plain value.
    EXPECT_EQ(cleared->quickFilters, TextSet({"bugs"}));
    container.flush();
    // The two edits may reach the listener together as a single change, so the test asks for at
    // least one and not for two.
    EXPECT_GE(changes, 1);

    // Nobody watches any more: the query goes, and the project starts again from the default.
    watch = {};
    container.flush();
    EXPECT_EQ(container.read(taskQueryProvider("p1")), TaskQuery());
}

}  // namespace
}  // namespace tallowen
