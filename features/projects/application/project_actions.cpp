#include "features/projects/application/project_actions.h"

#include "features/projects/application/pinned_projects.h"
#include "features/projects/application/project_list_state.h"
#include "features/projects/data/projects_api.h"

namespace tallowen {

namespace {

// `hold` keeps the actions value until the coroutine ends, on success and failure alike.
QCoro::Task<> saveIn([[maybe_unused]] KeepAliveLink hold, Container* container, std::shared_ptr<ProjectsApi> api, QString projectId,
                     JsonMap body) {
    co_await api->update(projectId, std::move(body));
    container->invalidate(*rawProjectProvider(projectId));
    container->invalidate(*projectDetailProvider(projectId));
    container->invalidate(projectsProvider);
}

QCoro::Task<> deleteIn([[maybe_unused]] KeepAliveLink hold, Container* container, std::shared_ptr<ProjectsApi> api,
                       QString projectId) {
    co_await api->deleteProject(projectId);
    container->notifier(pinnedProjectsProvider).unpin(projectId);
    container->invalidate(projectsProvider);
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

KeepAliveLink ProjectActions::hold() const {
    return ref_.mounted() ? ref_.keepAlive() : KeepAliveLink();
}

QCoro::Task<> ProjectActions::save(ProjectForm form, JsonMap raw) const {
    return saveIn(hold(), container_, container_->read(projectsApiProvider), projectId_, form.toBody(raw));
}

QCoro::Task<> ProjectActions::deleteProject() const {
    return deleteIn(hold(), container_, container_->read(projectsApiProvider), projectId_);
}

}  // namespace tallowen
