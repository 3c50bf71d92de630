#include "features/project_members/application/project_members_controller.h"

#include <memory>

#include "features/project_members/data/project_members_api.h"
#include "features/tasks/application/project_updates.h"

namespace tallowen {

namespace {

// Loads the list again and publishes it, then lets the pickers' member list go.
QCoro::Task<> reloadAfterChange(Container* container, std::shared_ptr<ProjectMembersApi> api, QString projectId) {
    QList<ProjectMember> members = co_await api->list(projectId);
    container->notifier(projectMemberListProvider(projectId)).setData(std::move(members));
    container->invalidate(*projectMembersProvider(projectId));
}

}  // namespace

const AsyncNotifierProviderFamily<ProjectMembersController, QString> projectMemberListProvider(
    ProviderOptions{true, "projectMemberListProvider"});

const FutureProviderFamily<ProjectMemberPage, ProjectMemberPageQuery> projectMembersPageProvider(
    [](Ref ref, ProjectMemberPageQuery query) -> QCoro::Task<ProjectMemberPage> {
        const auto api = ref.watch(projectMembersApiProvider);
        co_return co_await api->page(query);
    },
    ProviderOptions{true, "projectMembersPageProvider"});

QCoro::Task<QList<ProjectMember>> ProjectMembersController::build() {
    const auto api = ref().watch(projectMembersApiProvider);
    co_return co_await api->list(projectId_);
}

QCoro::Task<> ProjectMembersController::add(QString teamMemberId) {
    Container* container = &ref().container();
    const QString projectId = projectId_;
    const auto api = ref().read(projectMembersApiProvider);
    co_await api->add(projectId, teamMemberId);
    co_await reloadAfterChange(container, api, projectId);
}

QCoro::Task<> ProjectMembersController::invite(QString email) {
    Container* container = &ref().container();
    const QString projectId = projectId_;
    const auto api = ref().read(projectMembersApiProvider);
    co_await api->invite(projectId, email);
    co_await reloadAfterChange(container, api, projectId);
}

}  // namespace tallowen
