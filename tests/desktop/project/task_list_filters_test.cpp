// The filter bar's query edits: the sort menu's entries, when "Clear all" shows and what it keeps.
#include <gtest/gtest.h>

#include "core/state/state.h"
#include "core/widgets/tl_menu_chip.h"
#include "desktop/pages/project/task_list/task_list_filters.h"
#include "features/tasks/application/task_query_controller.h"
#include "l10n/gen/app_localizations.h"

using namespace tallowen;

namespace {

// Acts as a tap on the entry with this label. The entry's onTap hands its edit to the setter the
// choices were built with, which stores it in the caller's edit; that edit is then applied to
// query. So edit must be the same variable the setter writes to. The first match wins, and a
// missing label fails the test and returns the query unchanged.
TaskQuery filtersApply(const QList<DeskChoice>& entries, const QString& label, const TaskQuery& query,
                       std::function<TaskQuery(const TaskQuery&)>& edit) {
    for (const DeskChoice& e : entries)
        if (e.label == label) {
            e.onTap();
            return edit(query);
        }
    ADD_FAILURE() << "no entry " << label.toStdString();
    return query;
}

}  // namespace

TEST(TaskListFilters, SortMenuStartsAscendingAndOffersDirectionsOnlyForASort) {
    const auto en = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    std::function<TaskQuery(const TaskQuery&)> edit;
    // Takes the place of the page's setter: it keeps the edit instead of applying it, so a test
    // can apply it to a query of its choice.
    const auto set = [&](std::function<TaskQuery(const TaskQuery&)> e) { edit = std::move(e); };

    const TaskQuery manual;
    const QList<DeskChoice> first = taskSortChoices(*en, manual, set);
    ASSERT_EQ(first.size(), 9);  // no directions with the manual sort
    EXPECT_EQ(first.at(0).label, QStringLiteral("Board order"));
    EXPECT_TRUE(first.at(0).selected);

    const TaskQuery descending({.sort = TaskSort::dueDate, .isDescending = true});
    const QList<DeskChoice> entries = taskSortChoices(*en, descending, set);
    // The nine sorts again plus two directions at indexes 9 and 10. The query is descending, so
    // the second direction is the selected one.
    ASSERT_EQ(entries.size(), 11);
    EXPECT_EQ(entries.at(9).label, QStringLiteral("Soonest first"));
    EXPECT_TRUE(entries.at(10).selected);
    const TaskQuery byName = filtersApply(entries, QStringLiteral("Name"), descending, edit);
    EXPECT_EQ(byName->sort, TaskSort::name);
    EXPECT_FALSE(byName->isDescending);  // a new sort starts ascending
    // A direction entry leaves the sort alone: due date stays and only isDescending flips from
    // true to false.
    const TaskQuery oldest = filtersApply(entries, QStringLiteral("Soonest first"), descending, edit);
    EXPECT_EQ(oldest->sort, TaskSort::dueDate);
    EXPECT_FALSE(oldest->isDescending);
}

TEST(TaskListFilters, ClearAllShowsForIdFiltersAndKeepsSearchAndQuickFilters) {
    // One set of fields grows through the test, so each check sees everything set before it: the
    // archived switch, then the search with it, then the filters, sort and grouping.
    TaskQueryFields f;
    f.isArchived = true;
    EXPECT_FALSE(taskShowsClearAll(TaskQuery(f)));  // the archived switch alone
    f.search = QStringLiteral("launch");
    EXPECT_FALSE(taskShowsClearAll(TaskQuery(f)));  // nor a search
    f.statusIds.insert(QStringLiteral("s1"));
    f.sort = TaskSort::name;
    f.isDescending = true;
    f.grouping = TaskGrouping::priority;
    f.quickFilters.insert(QStringLiteral("mine"));
    f.epicId = QStringLiteral("e1");
    EXPECT_TRUE(taskShowsClearAll(TaskQuery(f)));

    Container container;
    auto& controller = container.notifier(taskQueryProvider(QStringLiteral("p1")));
    // Replaces the controller's query whole with the fields built above, so clearFilters() starts
    // from a query with every one of them set.
    controller.update([&](const TaskQuery&) { return TaskQuery(f); });
    const TaskQuery cleared = controller.clearFilters();
    EXPECT_TRUE(cleared->statusIds.isEmpty());
    // The archived switch does not bring up the button by itself, yet clearing resets it along
    // with the status filter, the sort and the direction.
    EXPECT_FALSE(cleared->isArchived);
    EXPECT_EQ(cleared->sort, TaskSort::manual);
    EXPECT_FALSE(cleared->isDescending);
    // From here on come the parts that clearing keeps: the search, the grouping, the quick filters
    // and the epic.
    EXPECT_EQ(cleared->search, QStringLiteral("launch"));
    EXPECT_EQ(cleared->grouping, TaskGrouping::priority);
    EXPECT_TRUE(cleared->quickFilters.contains(QStringLiteral("mine")));
    EXPECT_EQ(cleared->epicId, QStringLiteral("e1"));
}
