#include "features/tasks/application/project_updates.h"

#include "features/tasks/data/tasks_api.h"

namespace tallowen {

const FutureProviderFamily<QList<TaskMember>, QString> projectMembersProvider(
    [](Ref ref, QString projectId) -> QCoro::Task<QList<TaskMember>> {
        const auto api = ref.watch(tasksApiProvider);
        co_return co_await api->teamMembers(projectId);
    },
    ProviderOptions{.name = "projectMembersProvider"});

}  // namespace tallowen
