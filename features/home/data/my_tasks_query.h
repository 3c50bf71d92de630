#pragma once
// What the my-tasks table asks the service for: the view, the search, the filters, the sort and the page.
#include <QString>
#include <cstddef>
#include <optional>

#include "core/network/http_types.h"
#include "core/utils/ordered_set.h"

namespace tallowen {

// In the order of the view selector.
enum class MyTasksView { everything, assignedToMe, assignedByMe, overdue, unassigned, noDueDate };
// The sortable columns, in order.
enum class MyTasksSort { name, projectName, endDate, priority, status };

// The value of the route parameter "filter" that opens the table on the view ("assigned-me", ...).
QString myTasksViewFilterKey(MyTasksView view);
std::optional<MyTasksView> myTasksViewFromFilterKey(const QString& key);
// "group_by" of the view: "1" assigned by me, "2" everything, "0" the others.
QString myTasksViewGroupBy(MyTasksView view);
// The "sort_field" and column key of the sort ("name", "project_name", "end_date", ...).
QString myTasksSortField(MyTasksSort sort);
std::optional<MyTasksSort> myTasksSortFromField(const QString& field);

struct MyTasksQuery {
    MyTasksView view = MyTasksView::everything;
    QString search;
    TextSet statuses;  // lower-cased status names
    TextSet priorityIds;
    TextSet projectIds;
    TextSet assigneeIds;
    std::optional<MyTasksSort> sort;  // none: grouped by due date
    bool isDescending = false;
    int page = 1;  // from 1
    int size = 25;

    // The number of active filter values (the four sets; not the search, not the view).
    qsizetype filterCount() const;
    // The request's query parameters, in order; a list parameter ("status[]") repeats its key per value.
    HttpQuery params(const QString& timeZone) const;

    bool operator==(const MyTasksQuery&) const = default;  // the sets as sets
    friend std::size_t qHash(const MyTasksQuery& query, std::size_t seed = 0) { return query.hashValue(seed); }

private:
    std::size_t hashValue(std::size_t seed) const;
};

}  // namespace tallowen
