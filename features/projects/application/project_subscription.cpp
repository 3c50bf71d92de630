/*
 * Runs two awaits in a fixed order, the socket command first and the detail reload after its
 * reply, so that the reload asks for the state after the change.
 */
#include "features/projects/application/project_subscription.h"

#include "core/json/json_writer.h"
#include "core/realtime/socket_commands.h"
#include "core/state/state.h"
#include "features/auth/application/auth_controller.h"
#include "features/projects/application/project_actions.h"

namespace tallowen {

QCoro::Task<> setProjectSubscription(Container& container, QString projectId, bool subscribe) {
    const AuthUser user = container.read(currentUserProvider);
    // Must stay ahead of the command, which dereferences the id.
    if (!user->teamMemberId) co_return;
    const auto commands = container.read(socketCommandsProvider);
    const OrderedJson subscribers =
        co_await commands->setProjectSubscribed(projectId, subscribe, *user->teamMemberId, user->id);
    Q_UNUSED(subscribers);
    const auto detail = projectDetailProvider(projectId);
    // Without this the await below could be answered by the detail already loaded.
    container.invalidate(*detail);
    co_await container.future(detail);
}

}  // namespace tallowen
