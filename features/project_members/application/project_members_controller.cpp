#include "features/project_members/application/project_members_controller.h"

#include <memory>

#include "core/utils/async.h"
#include "features/project_members/data/project_members_api.h"
#include "features/tasks/application/project_updates.h"

namespace tallowen {

const AsyncNotifierProviderFamily<ProjectMembersController, QString> projectMemberListProvider(
    ProviderOptions{true, "projectMemberListProvider"});

const FutureProviderFamily<ProjectMemberPage, ProjectMemberPageQuery> projectMembersPageProvider(
    [](Ref ref, ProjectMemberPageQuery query) -> QCoro::Task<ProjectMemberPage> {
        const auto api = ref.watch(projectMembersApiProvider);
        co_return co_await api->page(query);
    },
    ProviderOptions{true, "projectMembersPageProvider"});

void invalidateProjectMembers(Container& container, const QString& projectId) {
    container.invalidateFamily(&projectMembersPageProvider);
    container.invalidate(*projectMemberListProvider(projectId));
    container.invalidate(*projectMembersProvider(projectId));
}

QCoro::Task<QList<ProjectMember>> ProjectMembersController::build() {
    const auto api = ref().watch(projectMembersApiProvider);
    co_return co_await api->list(projectId_);
}

QCoro::Task<> ProjectMembersController::add(QString teamMemberId) {
    auto edit = this->edit();
    const auto api = ref().read(projectMembersApiProvider);
    co_await api->add(projectId_, teamMemberId);
    co_await refreshAfterWrite("members", reloadAfterChange(edit, api), QStringLiteral("reloading the members after adding one"));
}

QCoro::Task<> ProjectMembersController::invite(QString email) {
    auto edit = this->edit();
    const auto api = ref().read(projectMembersApiProvider);
    co_await api->invite(projectId_, email);
    co_await refreshAfterWrite("members", reloadAfterChange(edit, api), QStringLiteral("reloading the members after an invitation"));
}

QCoro::Task<> ProjectMembersController::reloadAfterChange(Edit& edit, std::shared_ptr<ProjectMembersApi> api) {
    QList<ProjectMember> members = co_await api->list(projectId_);
    // The old list stays until this one is in; a reload that came meanwhile wins.
    edit.setData(std::move(members));
    container().invalidate(*projectMembersProvider(projectId_));
}

}  // namespace tallowen
