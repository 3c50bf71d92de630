/*
 * Turns a notification's target into a router location and goes there, at once when the target
 * names no team or the active one, otherwise after an asynchronous team switch.
 */
#include "desktop/shell/desk_notification_open.h"

#include <QWidget>

#include "core/state/state.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_notice.h"
#include "desktop/navigation/desk_router.h"
#include "features/inbox/application/notification_texts.h"
#include "features/teams/application/teams_controller.h"

namespace tallowen {

void openNotification(QWidget* context, Container& container, const NotificationTarget& target) {
    const std::optional<QString> route = routeFor(target);
    if (!route) return;
    // Taken now: the location is opened even when the context goes during the switch.
    std::shared_ptr<DeskRouter> router = container.read(deskRouterProvider);
    const auto go = [router, location = *route] { router->go(location); };
    const std::optional<QString> active = container.read(activeTeamIdProvider);
    if (!target.teamId || target.teamId == active) {
        go();
        return;
    }
    QPointer<QWidget> shown(context);
    // The values are passed as parameters, not captured: parameters are copied into the
    // coroutine's frame, while captures would go with the temporary lambda at the end of this
    // statement.
    launch("notifications", [](Container* scope, QString teamId, std::function<void()> go,
                               QPointer<QWidget> shown) -> QCoro::Task<> {
        try {
            co_await scope->notifier(teamsProvider).switchToId(teamId);
        } catch (const CancelledException&) {
            // A cancellation is passed on without a notice, and the location stays unopened.
            throw;
        } catch (const AppException& error) {
            if (shown) TlMessenger::of(shown).error(error);
            co_return;
        }
        go();
    }(&container, *target.teamId, go, shown));
}

}  // namespace tallowen
