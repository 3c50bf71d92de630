/*
 * Turns a project list query into ordered request parameters, and its enums into text and back.
 * Each enum has a table of texts indexed by the member's numeric value; nameIn reads a table by
 * position and memberIn searches it by text. The sort has two tables, one of member names and one
 * of request keys, and only the keys are read back. params() uses the same tables for the sort
 * field, the filter code and the grouping, so changing an entry there changes the request too.
 */
#include "features/projects/data/project_list_query.h"

#include <algorithm>
#include <array>

namespace tallowen {

namespace {

// The tables follow the declaration order of their enums, because a member's value is its index.
// Adding or moving a member means changing its tables at the same position: ProjectSort::updatedAt
// is 5, which gives "updatedAt" in kSortNames and "updated_at" in kSortKeys.
constexpr std::array kFilterNames{"all", "favorites", "archived"};
constexpr std::array kFilterCodes{"0", "1", "2"};
constexpr std::array kViewNames{"list", "group"};
constexpr std::array kGroupByNames{"priority", "category", "client"};
constexpr std::array kSortNames{"name", "client", "priority", "status", "category", "updatedAt", "endDate"};
constexpr std::array kSortKeys{"name", "client_name", "priority", "status", "category", "updated_at", "end_date"};
constexpr std::array kColumnNames{"favorite", "client", "priority", "status",
                                  "progress", "category", "updatedAt", "endDate"};

template <class Enum, std::size_t N>
QString nameIn(const std::array<const char*, N>& names, Enum value) {
    const auto index = std::size_t(value);
    // A value beyond the table gives a null string instead of an out-of-bounds read; a negative
    // one becomes a huge std::size_t and ends the same way.
    return index < N ? QLatin1String(names[index]) : QString();
}

// Enum cannot be deduced from the arguments, so callers name it, while N comes from the table.
template <class Enum, std::size_t N>
std::optional<Enum> memberIn(const std::array<const char*, N>& names, const QString& name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (name == QLatin1String(names[i])) return Enum(i);
    }
    return std::nullopt;
}

}  // namespace

QString enumName(ProjectFilter value) {
    return nameIn(kFilterNames, value);
}
QString enumName(ProjectListView value) {
    return nameIn(kViewNames, value);
}
QString enumName(ProjectGroupBy value) {
    return nameIn(kGroupByNames, value);
}
QString enumName(ProjectSort value) {
    return nameIn(kSortNames, value);
}
QString enumName(ProjectListColumn value) {
    return nameIn(kColumnNames, value);
}

std::optional<ProjectFilter> projectFilterNamed(const QString& name) {
    return memberIn<ProjectFilter>(kFilterNames, name);
}
std::optional<ProjectListView> projectListViewNamed(const QString& name) {
    return memberIn<ProjectListView>(kViewNames, name);
}
std::optional<ProjectGroupBy> projectGroupByNamed(const QString& name) {
    return memberIn<ProjectGroupBy>(kGroupByNames, name);
}
std::optional<ProjectListColumn> projectListColumnNamed(const QString& name) {
    return memberIn<ProjectListColumn>(kColumnNames, name);
}

QString filterCode(ProjectFilter filter) {
    return nameIn(kFilterCodes, filter);
}

QString sortKey(ProjectSort sort) {
    return nameIn(kSortKeys, sort);
}

// Searches the request keys, not the member names: "client_name" gives ProjectSort::client, but
// "client" gives none.
std::optional<ProjectSort> projectSortForKey(const QString& key) {
    return memberIn<ProjectSort>(kSortKeys, key);
}

QString fieldText(ProjectFilter value) {
    return enumName(value);
}
QString fieldText(ProjectListView value) {
    return enumName(value);
}
QString fieldText(ProjectGroupBy value) {
    return enumName(value);
}
QString fieldText(ProjectSort value) {
    return enumName(value);
}

int ProjectListQuery::filterCount() const {
    const ProjectListQueryFields& f = **this;
    // Each set adds 0 or 1 however many ids it holds, so three statuses and one client count as 2.
    return int(!f.statusIds.isEmpty()) + int(!f.categoryIds.isEmpty()) + int(!f.priorityIds.isEmpty()) +
           int(!f.clientIds.isEmpty());
}

QList<std::pair<QString, QString>> ProjectListQuery::params() const {
    const ProjectListQueryFields& f = **this;
    QString field = QStringLiteral("name");
    bool descending = false;
    // An explicit sort wins over the view's default. Without one isDescending is ignored: grouping
    // by priority sends priority descending, everything else name ascending.
    if (f.sort) {
        field = sortKey(*f.sort);
        descending = f.isDescending;
    } else if (f.view == ProjectListView::group && f.groupBy == ProjectGroupBy::priority) {
        field = QStringLiteral("priority");
        descending = true;
    }

    QList<std::pair<QString, QString>> out;
    out.push_back({QStringLiteral("index"), QString::number(f.page)});
    out.push_back({QStringLiteral("size"), QString::number(f.size)});
    out.push_back({QStringLiteral("field"), field});
    out.push_back({QStringLiteral("order"), descending ? QStringLiteral("descend") : QStringLiteral("ascend")});
    out.push_back({QStringLiteral("filter"), filterCode(f.filter)});
    const QString search = f.search.trimmed();
    if (!search.isEmpty()) out.push_back({QStringLiteral("search"), search});
    // Sorted by code unit, so equal sets always send the same text.
    const auto addSet = [&out](const char* key, const TextSet& ids) {
        if (ids.isEmpty()) return;
        QStringList sorted = ids.toList();
        // Only the local list is sorted, so the set keeps its order of choice; ids chosen as "b",
        // "a" are sent as "a b".
        std::sort(sorted.begin(), sorted.end());  // QString orders by UTF-16 code unit
        out.push_back({QLatin1String(key), sorted.join(u' ')});
    };
    addSet("statuses", f.statusIds);
    addSet("categories", f.categoryIds);
    addSet("priorities", f.priorityIds);
    addSet("clients", f.clientIds);
    if (f.view == ProjectListView::group) out.push_back({QStringLiteral("groupBy"), enumName(f.groupBy)});
    return out;
}

}  // namespace tallowen
