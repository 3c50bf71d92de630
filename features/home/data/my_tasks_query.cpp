/*
 * Turns the state of the my-tasks table into request parameters, and maps views and sorts to and
 * from their texts. Both mappings rest on small tables indexed by enum value, and params takes its
 * sort name from one of them. The hash covers the members that equality compares, so a query can
 * serve as a key.
 */
#include "features/home/data/my_tasks_query.h"

#include <QHashFunctions>

namespace tallowen {

namespace {

struct ViewSettings {
    MyTasksView view;
    const char* filterKey;
};

// Rows stand in the order of MyTasksView, since myTasksViewFilterKey indexes by the enum value.
constexpr ViewSettings kViews[] = {
    {MyTasksView::everything, "everything"},   {MyTasksView::assignedToMe, "assigned-me"},
    {MyTasksView::assignedByMe, "assigned-by-me"}, {MyTasksView::overdue, "overdue"},
    {MyTasksView::unassigned, "unassigned"},   {MyTasksView::noDueDate, "no-due"},
};

// Position is the link to MyTasksSort in both directions: endDate is 2 and gives "end_date", and
// finding "end_date" at index 2 gives endDate back.
constexpr const char* kSortFields[] = {"name", "project_name", "end_date", "priority", "status"};

void addAll(HttpQuery& query, const QString& key, const TextSet& values) {
    for (const QString& value : values) query.push_back({key, value});
}

}  // namespace

QString myTasksViewFilterKey(MyTasksView view) {
    return QString::fromLatin1(kViews[int(view)].filterKey);
}

std::optional<MyTasksView> myTasksViewFromFilterKey(const QString& key) {
    for (const ViewSettings& settings : kViews) {
        if (key == QLatin1String(settings.filterKey)) return settings.view;
    }
    return std::nullopt;
}

QString myTasksViewGroupBy(MyTasksView view) {
    switch (view) {
        case MyTasksView::assignedByMe: return QStringLiteral("1");
        case MyTasksView::everything: return QStringLiteral("2");
        default: return QStringLiteral("0");
    }
}

QString myTasksSortField(MyTasksSort sort) {
    return QString::fromLatin1(kSortFields[int(sort)]);
}

std::optional<MyTasksSort> myTasksSortFromField(const QString& field) {
    for (int i = 0; i < int(std::size(kSortFields)); ++i) {
        if (field == QLatin1String(kSortFields[i])) return MyTasksSort(i);
    }
    return std::nullopt;
}

qsizetype MyTasksQuery::filterCount() const {
    return statuses.size() + priorityIds.size() + projectIds.size() + assigneeIds.size();
}

HttpQuery MyTasksQuery::params(const QString& timeZone) const {
    HttpQuery query;
    const bool unassigned = view == MyTasksView::unassigned;
    // The unassigned view sends no grouping, tab, time zone or assignee filter; paging, search,
    // the other filters and the sort are common to all views.
    if (!unassigned) {
        query.push_back({QStringLiteral("group_by"), myTasksViewGroupBy(view)});
        query.push_back({QStringLiteral("current_tab"), QStringLiteral("All")});
        query.push_back({QStringLiteral("time_zone"), timeZone});
        // Overdue and no-due-date share group "0" with assigned-to-me, so these flags are what
        // sets their requests apart.
        if (view == MyTasksView::overdue) query.push_back({QStringLiteral("overdue_only"), QStringLiteral("true")});
        if (view == MyTasksView::noDueDate) query.push_back({QStringLiteral("no_due_only"), QStringLiteral("true")});
    }
    query.push_back({QStringLiteral("index"), QString::number(page)});
    query.push_back({QStringLiteral("size"), QString::number(size)});
    // " bug " is sent as "bug", and a search of spaces alone sends no parameter.
    const QString trimmed = search.trimmed();
    if (!trimmed.isEmpty()) query.push_back({QStringLiteral("search"), trimmed});
    addAll(query, QStringLiteral("status[]"), statuses);
    addAll(query, QStringLiteral("priority_ids[]"), priorityIds);
    addAll(query, QStringLiteral("project_ids[]"), projectIds);
    if (!unassigned) addAll(query, QStringLiteral("assignee_ids[]"), assigneeIds);
    // Without a sort, isDescending has no effect on the request.
    if (sort) {
        query.push_back({QStringLiteral("sort_field"), myTasksSortField(*sort)});
        query.push_back({QStringLiteral("sort_order"), isDescending ? QStringLiteral("desc") : QStringLiteral("asc")});
    }
    return query;
}

std::size_t MyTasksQuery::hashValue(std::size_t seed) const {
    // -1 marks no sort, because 0 is already MyTasksSort::name. A member added to the query should
    // join this hash, or queries differing only in it would collide.
    const int sortKey = sort ? int(*sort) : -1;
    return qHashMulti(seed, int(view), search, statuses, priorityIds, projectIds, assigneeIds, sortKey, isDescending,
                      page, size);
}

}  // namespace tallowen
