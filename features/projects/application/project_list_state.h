#pragma once
// The state behind the project list of the active team: the current query with the remembered choices,
// the visible columns, the favourite marks shown while a toggle runs, the list actions, the page values,
// the lookup lists of the filters and forms, and the short project list that pickers search.
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

#include "core/state/state.h"
#include "core/utils/ordered_set.h"
#include "features/projects/data/projects_api.h"

namespace tallowen {

// The current query. Starts from the choices stored in the preferences ("desk_projects_size", "..._filter",
// "..._view", "..._group_by"; unknown values give the defaults) and is built again from them, search,
// filters and sort cleared, whenever the active team changes. Every change but setPage goes back to
// page 1; the choices are stored without waiting, and a store that fails or is missing changes nothing.
class ProjectListQueryController : public Notifier<ProjectListQuery> {
public:
    ProjectListQuery build() override;

    // Search text, id sets and sort: the query change(query) on page 1.
    void update(const std::function<ProjectListQuery(const ProjectListQuery&)>& change);
    void setSize(int size);
    void setPage(int page);
    // Also drops a chosen sort.
    void setView(ProjectListView view);
    void setGroupBy(ProjectGroupBy groupBy);
    // Keeps the sort.
    void setFilter(ProjectFilter filter);
};

// Long-lived.
extern const NotifierProvider<ProjectListQueryController> projectListQueryProvider;
TALLOWEN_EXTERN_NOTIFIER(projectListQueryProvider);

// The optional columns shown, in the order they were turned on.
using ProjectListColumns = OrderedSet<ProjectListColumn>;

// Stored under "desk_projects_columns" as member names; without a stored choice every column but the end
// date shows.
class ProjectListColumnsController : public Notifier<ProjectListColumns> {
public:
    ProjectListColumns build() override;
    // Shows a hidden column (last) or hides a shown one.
    void toggle(ProjectListColumn column);
};

// Long-lived.
extern const NotifierProvider<ProjectListColumnsController> projectListColumnsProvider;
TALLOWEN_EXTERN_NOTIFIER(projectListColumnsProvider);

// Favourite marks to show instead of the loaded ones, by project id; empty except while a toggle runs.
class FavoriteOverrides : public Notifier<QHash<QString, bool>> {
public:
    QHash<QString, bool> build() override { return {}; }
    // None removes the project's mark.
    void set(const QString& projectId, std::optional<bool> favorite);
};

// Long-lived.
extern const NotifierProvider<FavoriteOverrides> projectFavoriteOverridesProvider;
TALLOWEN_EXTERN_NOTIFIER(projectFavoriteOverridesProvider);

// What a project row shows as its favourite state.
bool shownFavorite(const Project& project, const QHash<QString, bool>& overrides);

// The page of the current query in list view, and in grouped view; each reloads when the query changes
// and is dropped when nothing watches it.
extern const FutureProvider<ProjectPage> projectListPageProvider;
TALLOWEN_EXTERN_FUTURE(projectListPageProvider);
extern const FutureProvider<ProjectGroupPage> projectGroupPageProvider;
TALLOWEN_EXTERN_FUTURE(projectGroupPageProvider);

// The lookup lists. Statuses, priorities and healths load once (until a team switch or an
// invalidation); categories load again whenever a screen watches them after nobody did.
extern const FutureProvider<QList<ProjectStatus>> projectStatusesProvider;
TALLOWEN_EXTERN_FUTURE(projectStatusesProvider);
extern const FutureProvider<QList<ProjectLookup>> projectPrioritiesProvider;
TALLOWEN_EXTERN_FUTURE(projectPrioritiesProvider);
extern const FutureProvider<QList<ProjectLookup>> projectCategoriesProvider;
TALLOWEN_EXTERN_FUTURE(projectCategoriesProvider);
extern const FutureProvider<QList<ProjectHealthOption>> projectHealthsProvider;
TALLOWEN_EXTERN_FUTURE(projectHealthsProvider);

// The filter and search of the short project list; all projects and no search.
class ProjectsQuery : public Notifier<std::pair<ProjectFilter, QString>> {
public:
    std::pair<ProjectFilter, QString> build() override { return {ProjectFilter::all, QString()}; }
};

// Long-lived.
extern const NotifierProvider<ProjectsQuery> projectsQueryProvider;
TALLOWEN_EXTERN_NOTIFIER(projectsQueryProvider);

// The first 20 projects of the active team by name that match the search of ProjectsQuery. Project writes
// invalidate it.
class ProjectsController : public AsyncNotifier<ProjectPage> {
public:
    QCoro::Task<ProjectPage> build() override;
};

// Long-lived.
extern const AsyncNotifierProvider<ProjectsController> projectsProvider;
TALLOWEN_EXTERN_ASYNC_NOTIFIER(projectsProvider);

// Favourite and archive toggles from the list. Both reload the short list and the page of the current
// view afterwards; a failed reload is left to the page value, which then holds the error. Keeps the Ref of
// the build that made it and reaches the scope only through it.
class ProjectListActions {
public:
    explicit ProjectListActions(Ref ref) : ref_(std::move(ref)) {}

    // Shows the opposite mark at once, tells the service, reloads, then lets the loaded row decide. When
    // the service refuses, the mark falls back to the loaded one and the error reaches the caller.
    QCoro::Task<> toggleFavorite(Project project) const;
    // Nothing changes before the service has answered; a refusal reaches the caller and nothing reloads.
    QCoro::Task<> toggleArchive(Project project) const;

private:
    Ref ref_;
};

// Long-lived.
extern const Provider<std::shared_ptr<ProjectListActions>> projectListActionsProvider;
TALLOWEN_EXTERN_PROVIDER(projectListActionsProvider);

}  // namespace tallowen
