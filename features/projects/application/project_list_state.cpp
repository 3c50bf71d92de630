/*
 * Holds the choices that shape the project list and mirrors the lasting ones to the preferences:
 * size, filter, view, grouping and columns. The build() methods restore them; the setters replace
 * the state first and then launch the write, so the screen follows at once, whatever the store
 * does. Search, sort and page live in memory only. The favourite marks are a separate map laid
 * over the loaded rows, and are not stored either.
 */
#include "features/projects/application/project_list_state.h"

#include <exception>

#include "core/storage/preferences.h"
#include "core/storage/storage_providers.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "features/teams/application/teams_controller.h"

namespace tallowen {

namespace {

const QString kSizeKey = QStringLiteral("desk_projects_size");
const QString kFilterKey = QStringLiteral("desk_projects_filter");
const QString kViewKey = QStringLiteral("desk_projects_view");
const QString kGroupByKey = QStringLiteral("desk_projects_group_by");
const QString kColumnsKey = QStringLiteral("desk_projects_columns");
constexpr std::string_view kListArea = "projects";

// The preferences store, or null where this scope has none.
std::shared_ptr<Preferences> listPreferencesOf(const Ref& ref) {
    try {
        return ref.read(sharedPreferencesProvider);
    } catch (const CancelledException&) {
        throw;
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace

const NotifierProvider<ProjectListQueryController> projectListQueryProvider(
    ProviderOptions{false, "projectListQueryProvider"});

ProjectListQuery ProjectListQueryController::build() {
    const Ref ref = this->ref();
    // Watched only so that a team switch runs build() again; the stored choices are shared by all
    // teams, as their keys hold no team id.
    ref.watch(activeTeamIdProvider);
    ProjectListQueryFields f;
    if (const std::shared_ptr<Preferences> prefs = listPreferencesOf(ref)) {
        const std::optional<qint64> size = prefs->getInt(kSizeKey);
        // An empty optional equals none of these numbers, so a missing size keeps the default just
        // as a stored 30 does.
        if (size == 10 || size == 20 || size == 50 || size == 100) f.size = int(*size);
        f.filter = projectFilterNamed(prefs->getString(kFilterKey).value_or(QString())).value_or(f.filter);
        f.view = projectListViewNamed(prefs->getString(kViewKey).value_or(QString())).value_or(f.view);
        f.groupBy = projectGroupByNamed(prefs->getString(kGroupByKey).value_or(QString())).value_or(f.groupBy);
    }
    return ProjectListQuery(std::move(f));
}

void ProjectListQueryController::update(const std::function<ProjectListQuery(const ProjectListQuery&)>& change) {
    // The page is set after `change` has run, so a page chosen inside it is overwritten: a change
    // that sets page 3 still ends on page 1.
    setState(change(state()).copyWith([](ProjectListQueryFields& f) { f.page = 1; }));
}

void ProjectListQueryController::setSize(int size) {
    setState(state().copyWith([&](ProjectListQueryFields& f) {
        // Not checked here, but build() accepts only 10, 20, 50 and 100; another size would last
        // until the next build.
        f.size = size;
        // The same page number means other rows at another size: page 5 starts at row 41 with 10
        // per page and at row 201 with 50.
        f.page = 1;
    }));
    if (const auto prefs = listPreferencesOf(ref())) launch(kListArea, prefs->setInt(kSizeKey, size));
}

void ProjectListQueryController::setPage(int page) {
    // Never written to the store, so a rebuild does not bring the page back.
    setState(state().copyWith([&](ProjectListQueryFields& f) { f.page = page; }));
}

void ProjectListQueryController::setView(ProjectListView view) {
    setState(state().copyWith([&](ProjectListQueryFields& f) {
        f.view = view;
        f.sort = std::nullopt;
        // The direction belongs to the sort, so the two are cleared together.
        f.isDescending = false;
        f.page = 1;
    }));
    if (const auto prefs = listPreferencesOf(ref()))
        launch(kListArea, prefs->setString(kViewKey, enumName(view)));
}

void ProjectListQueryController::setGroupBy(ProjectGroupBy groupBy) {
    setState(state().copyWith([&](ProjectListQueryFields& f) {
        f.groupBy = groupBy;
        f.sort = std::nullopt;
        f.isDescending = false;
        f.page = 1;
    }));
    if (const auto prefs = listPreferencesOf(ref()))
        launch(kListArea, prefs->setString(kGroupByKey, enumName(groupBy)));
}

void ProjectListQueryController::setFilter(ProjectFilter filter) {
    setState(state().copyWith([&](ProjectListQueryFields& f) {
        f.filter = filter;
        f.page = 1;
    }));
    if (const auto prefs = listPreferencesOf(ref()))
        launch(kListArea, prefs->setString(kFilterKey, enumName(filter)));
}

const NotifierProvider<ProjectListColumnsController> projectListColumnsProvider(
    ProviderOptions{false, "projectListColumnsProvider"});

ProjectListColumns ProjectListColumnsController::build() {
    const std::shared_ptr<Preferences> prefs = listPreferencesOf(ref());
    const std::optional<QStringList> stored = prefs ? prefs->getStringList(kColumnsKey) : std::nullopt;
    ProjectListColumns columns;
    // No stored list and an empty one differ: the first gives the defaults below, the second means
    // that every optional column was hidden and shows none.
    if (!stored) {
        for (const ProjectListColumn column :
             {ProjectListColumn::favorite, ProjectListColumn::client, ProjectListColumn::priority,
              ProjectListColumn::status, ProjectListColumn::progress, ProjectListColumn::category,
              ProjectListColumn::updatedAt}) {
            columns.insert(column);
        }
        return columns;
    }
    for (const QString& name : *stored) {
        // Names that match no column are dropped, and the others keep their stored order.
        if (const std::optional<ProjectListColumn> column = projectListColumnNamed(name)) columns.insert(*column);
    }
    return columns;
}

void ProjectListColumnsController::toggle(ProjectListColumn column) {
    ProjectListColumns next = state();
    // remove() tells whether the column was there. With client, status shown, toggling client
    // leaves status; toggling it again gives status, client.
    if (!next.remove(column)) next.insert(column);
    setState(next);
    QStringList names;
    // The whole resulting list is stored, so the first toggle also fixes the defaults that were
    // showing as the user's choice.
    for (const ProjectListColumn each : next) names.push_back(enumName(each));
    if (const auto prefs = listPreferencesOf(ref()))
        launch(kListArea, prefs->setStringList(kColumnsKey, names));
}

const NotifierProvider<FavoriteOverrides> projectFavoriteOverridesProvider(
    ProviderOptions{false, "projectFavoriteOverridesProvider"});

void FavoriteOverrides::set(const QString& projectId, std::optional<bool> favorite) {
    QHash<QString, bool> next = state();
    // Removing first lets one path serve both cases: without a value the entry stays gone, with
    // one it is put in anew. Other projects' marks are kept.
    next.remove(projectId);
    if (favorite) next.insert(projectId, *favorite);
    setState(std::move(next));
}

bool shownFavorite(const Project& project, const QHash<QString, bool>& overrides) {
    // A mark wins even when it is false: loaded true with a mark of false shows false. Without a
    // mark the loaded value shows.
    return overrides.value(project->id, project->favorite);
}

const NotifierProvider<ProjectsQuery> projectsQueryProvider(ProviderOptions{false, "projectsQueryProvider"});

}  // namespace tallowen
