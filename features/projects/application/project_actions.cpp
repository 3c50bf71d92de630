/*
 * Loads one project by id, as a detail and as a raw object, and runs the save and delete on it. A
 * write first waits for the service and only then marks the cached values stale, so watchers load
 * again after the change has taken effect. An exception from the service skips the steps after it.
 */
#include "features/projects/application/project_actions.h"

#include "features/projects/application/pinned_projects.h"
#include "features/projects/application/project_list_state.h"
#include "features/projects/data/projects_api.h"

namespace tallowen {

namespace {

// The writes run as free coroutines over the Ref and the API they took at their start; `hold` keeps the
// actions value (and so the Ref) until the coroutine ends, on success and failure alike.
QCoro::Task<> saveIn([[maybe_unused]] KeepAliveLink hold, Ref ref, std::shared_ptr<ProjectsApi> api,
                     QString projectId, JsonMap body) {
    co_await api->update(projectId, std::move(body));
    ref.invalidate(*rawProjectProvider(projectId));
    ref.invalidate(*projectDetailProvider(projectId));
    ref.invalidate(projectsProvider);
}

QCoro::Task<> deleteIn([[maybe_unused]] KeepAliveLink hold, Ref ref, std::shared_ptr<ProjectsApi> api,
                       QString projectId) {
    co_await api->deleteProject(projectId);
    // Pins are stored copies that no reload touches, so the deleted project has to be taken out by
    // hand. The detail and raw values of the id are not invalidated here, as loading them again
    // would ask for a project that is gone.
    ref.container().notifier(pinnedProjectsProvider).unpin(projectId);
    ref.invalidate(projectsProvider);
}

}  // namespace

const FutureProviderFamily<ProjectDetail, QString> projectDetailProvider(
    [](Ref ref, QString projectId) -> QCoro::Task<ProjectDetail> {
        const auto api = ref.watch(projectsApiProvider);
        co_return co_await api->detail(projectId);
    },
    ProviderOptions{true, "projectDetailProvider"});

const FutureProviderFamily<JsonMap, QString> rawProjectProvider(
    [](Ref ref, QString projectId) -> QCoro::Task<JsonMap> {
        const auto api = ref.watch(projectsApiProvider);
        co_return co_await api->raw(projectId);
    },
    ProviderOptions{true, "rawProjectProvider"});

const ProviderFamily<std::shared_ptr<ProjectActions>, QString> projectActionsProvider(
    [](Ref ref, QString projectId) { return std::make_shared<ProjectActions>(ref, std::move(projectId)); },
    ProviderOptions{true, "projectActionsProvider"});

QCoro::Task<> ProjectActions::save(ProjectForm form, JsonMap raw) const {
    // Not a coroutine itself: the API and the body are worked out before saveIn starts, while
    // `form` and `raw` still exist, and an exception from either leaves this call directly instead
    // of through the task.
    return saveIn(ref_.keepAlive(), ref_, ref_.read(projectsApiProvider), projectId_, form.toBody(raw));
}

QCoro::Task<> ProjectActions::deleteProject() const {
    return deleteIn(ref_.keepAlive(), ref_, ref_.read(projectsApiProvider), projectId_);
}

}  // namespace tallowen
