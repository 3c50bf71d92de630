/*
 * Fetches the project pages, the lookup lists and the short list, and runs the favourite and
 * archive toggles. The loaders watch the API and, where they depend on it, the query, so a change
 * of either starts a new request. A toggle writes to the service first and then goes through
 * reload(), which refreshes the short list and the page of the view in use. The favourite toggle
 * also keeps a temporary mark in the overrides, and has to take it out again on every way out.
 */
#include "features/projects/application/project_list_state.h"

#include "core/utils/errors.h"
#include "features/teams/application/teams_controller.h"

namespace tallowen {

namespace {

// Reloads the short list and the page of the current view; a failure stays with the page value.
QCoro::Task<> reload(Ref ref) {
    // Only marked stale; the toggle does not wait for the short list.
    ref.invalidate(projectsProvider);
    // Read after the write has ended, so a view switched in the meantime is the one that reloads.
    const ProjectListQuery query = ref.read(projectListQueryProvider);
    try {
        if (query->view == ProjectListView::list) {
            ref.invalidate(projectListPageProvider);
            // Waiting here keeps the favourite mark in place until the new row is loaded;
            // otherwise the old star would show for a moment.
            co_await ref.container().future(projectListPageProvider);
        } else {
            ref.invalidate(projectGroupPageProvider);
            co_await ref.container().future(projectGroupPageProvider);
        }
    } catch (const CancelledException&) {
        // Cancellation has to reach the toggle, while other errors end here because the write
        // itself has succeeded.
        throw;
    } catch (...) {
    }
}

// The operations run as free coroutines over the Ref and the API they took at their start.
QCoro::Task<> toggleFavoriteIn(Ref ref, std::shared_ptr<ProjectsApi> api, Project project) {
    const QString id = project->id;
    // Starts from what the row shows, not from what was loaded: loaded false with a mark of true
    // shows true, so the new mark is false.
    const bool shown = shownFavorite(project, ref.read(projectFavoriteOverridesProvider));
    ref.container().notifier(projectFavoriteOverridesProvider).set(id, !shown);
    // The star shows the wish only while this toggle runs: however it ends (refused, failed, cancelled as
    // the page closes), the loaded row decides again, with the changes other clients make later.
    const auto release = [&ref, &id] {
        // An unmounted Ref must not be used to reach the scope. This also runs inside a handler,
        // where a new exception would replace the one being passed on.
        if (ref.mounted()) ref.container().notifier(projectFavoriteOverridesProvider).set(id, std::nullopt);
    };
    try {
        co_await api->toggleFavorite(id);
        co_await reload(ref);
    } catch (...) {
        release();
        throw;
    }
    release();
}

QCoro::Task<> toggleArchiveIn(Ref ref, std::shared_ptr<ProjectsApi> api, Project project) {
    co_await api->toggleArchive(project->id);
    co_await reload(ref);
}

}  // namespace

const FutureProvider<ProjectPage> projectListPageProvider(
    [](Ref ref) -> QCoro::Task<ProjectPage> {
        // Both watches come before the wait, so the request belongs to the query and API seen
        // together here.
        const ProjectListQuery query = ref.watch(projectListQueryProvider);
        const auto api = ref.watch(projectsApiProvider);
        co_return co_await api->page(query);
    },
    ProviderOptions{true, "projectListPageProvider"});

const FutureProvider<ProjectGroupPage> projectGroupPageProvider(
    [](Ref ref) -> QCoro::Task<ProjectGroupPage> {
        const ProjectListQuery query = ref.watch(projectListQueryProvider);
        const auto api = ref.watch(projectsApiProvider);
        co_return co_await api->grouped(query);
    },
    ProviderOptions{true, "projectGroupPageProvider"});

const FutureProvider<QList<ProjectStatus>> projectStatusesProvider(
    [](Ref ref) -> QCoro::Task<QList<ProjectStatus>> {
        const auto api = ref.watch(projectsApiProvider);
        co_return co_await api->statuses();
    },
    ProviderOptions{false, "projectStatusesProvider"});

const FutureProvider<QList<ProjectLookup>> projectPrioritiesProvider(
    [](Ref ref) -> QCoro::Task<QList<ProjectLookup>> {
        const auto api = ref.watch(projectsApiProvider);
        co_return co_await api->priorities();
    },
    ProviderOptions{false, "projectPrioritiesProvider"});

const FutureProvider<QList<ProjectLookup>> projectCategoriesProvider(
    [](Ref ref) -> QCoro::Task<QList<ProjectLookup>> {
        const auto api = ref.watch(projectsApiProvider);
        co_return co_await api->categories();
    },
    ProviderOptions{true, "projectCategoriesProvider"});

const FutureProvider<QList<ProjectHealthOption>> projectHealthsProvider(
    [](Ref ref) -> QCoro::Task<QList<ProjectHealthOption>> {
        const auto api = ref.watch(projectsApiProvider);
        co_return co_await api->healths();
    },
    ProviderOptions{false, "projectHealthsProvider"});

const AsyncNotifierProvider<ProjectsController> projectsProvider(ProviderOptions{false, "projectsProvider"});

QCoro::Task<ProjectPage> ProjectsController::build() {
    const Ref ref = this->ref();
    // The id itself is not used; watching it makes a team switch load the list again.
    ref.watch(activeTeamIdProvider);
    // Only the search half of the pair goes into the request.
    const QString search = ref.watch(projectsQueryProvider).second;
    const auto api = ref.watch(projectsApiProvider);
    co_return co_await api->list(search);
}

const Provider<std::shared_ptr<ProjectListActions>> projectListActionsProvider(
    [](Ref ref) { return std::make_shared<ProjectListActions>(ref); },
    ProviderOptions{false, "projectListActionsProvider"});

QCoro::Task<> ProjectListActions::toggleFavorite(Project project) const {
    // The API is read before the coroutine starts, and the project is moved into it, so the
    // caller's row need not outlive the call.
    return toggleFavoriteIn(ref_, ref_.read(projectsApiProvider), std::move(project));
}

QCoro::Task<> ProjectListActions::toggleArchive(Project project) const {
    return toggleArchiveIn(ref_, ref_.read(projectsApiProvider), std::move(project));
}

}  // namespace tallowen
