#pragma once
// The key of one page of the project list: filter tab, search, filters, sort, view and paging, and the
// request parameters it turns into.
#include <QList>
#include <QString>
#include <optional>
#include <utility>

#include "core/utils/ordered_set.h"
#include "core/utils/record.h"

namespace tallowen {

// The filter tabs; the position decides the screens' empty-state text.
enum class ProjectFilter { all, favorites, archived };
// The list or the grouped view; chooses the request, never sent itself.
enum class ProjectListView { list, group };
// What the grouped view groups by.
enum class ProjectGroupBy { priority, category, client };
// The sortable columns.
enum class ProjectSort { name, client, priority, status, category, updatedAt, endDate };
// The optional columns of the project table (name and actions are always shown).
enum class ProjectListColumn { favorite, client, priority, status, progress, category, updatedAt, endDate };

// Member names ("all", "favorites", ...): what the preferences store keeps.
QString enumName(ProjectFilter value);
QString enumName(ProjectListView value);
QString enumName(ProjectGroupBy value);
QString enumName(ProjectSort value);
QString enumName(ProjectListColumn value);
// The member of exactly that name; none for any other text (other letter cases included).
std::optional<ProjectFilter> projectFilterNamed(const QString& name);
std::optional<ProjectListView> projectListViewNamed(const QString& name);
std::optional<ProjectGroupBy> projectGroupByNamed(const QString& name);
std::optional<ProjectListColumn> projectListColumnNamed(const QString& name);

// The service's code of a filter tab, sent as "filter": "0" all, "1" favourites, "2" archived.
QString filterCode(ProjectFilter filter);
// The key a sort is sent as ("field"), which is also the key of the table column that sorts by it:
// "name", "client_name", "priority", "status", "category", "updated_at", "end_date".
QString sortKey(ProjectSort sort);
// The sort of a table column's key; none for a column that does not sort.
std::optional<ProjectSort> projectSortForKey(const QString& key);

QString fieldText(ProjectFilter value);
QString fieldText(ProjectListView value);
QString fieldText(ProjectGroupBy value);
QString fieldText(ProjectSort value);

struct ProjectListQueryFields {
    ProjectFilter filter = ProjectFilter::all;
    QString search;  // as typed; trimmed when sent
    TextSet statusIds;
    TextSet categoryIds;  // "none": projects without a category
    TextSet priorityIds;  // "none": without a priority
    TextSet clientIds;    // "none": without a client
    std::optional<ProjectSort> sort;  // none: the default order
    bool isDescending = false;
    ProjectListView view = ProjectListView::list;
    ProjectGroupBy groupBy = ProjectGroupBy::priority;
    int page = 1;
    int size = 20;  // projects per page; groups per page in the grouped view

    bool operator==(const ProjectListQueryFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("filter", filter), visit("search", search), visit("statusIds", statusIds);
        visit("categoryIds", categoryIds), visit("priorityIds", priorityIds), visit("clientIds", clientIds);
        visit("sort", sort), visit("isDescending", isDescending), visit("view", view);
        visit("groupBy", groupBy), visit("page", page), visit("size", size);
    }
};

// The default value is the query with nothing stored: all projects, list view, grouped by priority when
// grouped, page 1 of 20. The id sets keep the order of choice, but queries with the same ids are equal.
class ProjectListQuery : public Record<ProjectListQuery, ProjectListQueryFields> {
public:
    static constexpr const char* kTypeName = "ProjectListQuery";
    using Record::Record;

    // How many of the four id sets are not empty (0 to 4).
    int filterCount() const;

    // The parameters of GET /api/v1/projects and /api/v1/projects/grouped, in the order they are sent:
    // index, size, field, order, filter, then search, statuses, categories, priorities, clients (each only
    // when not empty; id sets sorted and joined with one blank) and groupBy (grouped view only).
    QList<std::pair<QString, QString>> params() const;
};

}  // namespace tallowen
