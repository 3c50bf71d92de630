/*
 * Creates a task over the task socket, optionally assigns it to the signed-in user, and then marks
 * the project's list and the home list for reload. The assignment needs the id that the creation
 * returns, and the invalidations follow both writes so that the reloads see their outcome. The
 * home list is reached through a provider that yields null by default, so nothing here depends on
 * the home page.
 */
#include "features/tasks/application/quick_add.h"

#include "core/utils/description_codec.h"
#include "core/utils/errors.h"
#include "features/auth/application/auth_controller.h"
#include "features/tasks/application/task_list_controller.h"
#include "features/tasks/data/task_socket.h"

namespace tallowen {

namespace {

// Both parameters are taken by value: they live in the coroutine frame and stay valid across the
// waits.
QCoro::Task<QuickAddResult> quickAdd(Ref ref, QuickAddRequest request) {
    const auto socket = ref.read(taskSocketProvider);
    const AuthUser user = ref.read(currentUserProvider);
    const QString teamId = user->teamId.value_or(QString());
    NewTask task{.name = request.name,
                 .projectId = request.projectId,
                 .reporterId = user->id,
                 .teamId = teamId,
                 .priorityId = request.priorityId,
                 .endDate = request.endDate,
                 .descriptionHtml = DescriptionCodec::toHtml(request.description)};
    const QString taskId = co_await socket->create(std::move(task));
    QuickAddResult result{.assignError = nullptr, .taskId = taskId};
    // The member id is dereferenced in the call below, so its presence is checked first.
    if (request.assignToMe && user->teamMemberId) {
        try {
            co_await socket->setAssignee(true, request.projectId, user->id, taskId, teamId, *user->teamMemberId);
        } catch (const CancelledException&) {
            // Cancellation is not an assignment failure: it ends the operation here, before the
            // lists are touched.
            throw;
        } catch (...) {
            result.assignError = std::current_exception();
        }
    }
    // Also reached after a failed assignment, because the task exists by then.
    ref.invalidate(*taskListProvider(request.projectId));
    invalidateHomeTasks(ref);
    co_return result;
}

}  // namespace

const Provider<QuickAdd> quickAddProvider(
    [](Ref ref) -> QuickAdd {
        return [ref](QuickAddRequest request) { return quickAdd(ref, std::move(request)); };
    },
    ProviderOptions{.autoDispose = false, .name = "quickAddProvider"});

const Provider<const ProviderBase*> homeTasksTargetProvider([](Ref) -> const ProviderBase* { return nullptr; },
                                                            ProviderOptions{.name = "homeTasksTargetProvider"});

void invalidateHomeTasks(const Ref& ref) {
    if (const ProviderBase* homeTasks = ref.read(homeTasksTargetProvider)) ref.invalidate(*homeTasks);
}

}  // namespace tallowen
