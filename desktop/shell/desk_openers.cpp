#include "desktop/shell/desk_openers.h"

#include "core/state/state.h"
#include "core/utils/async.h"
#include "core/widgets/tl_overlay.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/widgets/desk_time_off_dialog.h"
#include "desktop/pages/client_portal/clients/add_client_wizard.h"
#include "desktop/pages/finance/desk_fin_expenses.h"
#include "desktop/pages/projects/desk_new_project_dialog.h"
#include "desktop/shell/desk_jump_palette.h"
#include "desktop/shell/desk_notifications_panel.h"
#include "desktop/shell/desk_shell.h"
#include "desktop/shell/desk_shell_sources.h"
#include "features/auth/application/auth_controller.h"
#include "features/tasks/presentation/widgets/quick_add_sheet.h"
#include "features/teams/presentation/invite_team_sheet.h"
#include "features/time/presentation/timer_views.h"
#include "features/whats_new/presentation/desk_whats_new.h"

namespace tallowen {

Override deskOpenersOverride() {
    return deskOpenersProvider.overrideWith([](Ref) {
        DeskOpeners openers;
        openers.quickAddTask = [](QWidget* context, Container& container) {
            QuickAddOptions options;
            // Inside a project the new task goes there unless the person picks another.
            options.projectId = deskOpenProjectId(container.read(deskRouterProvider)->location());
            options.navigate = [&container](const QString& location) {
                container.read(deskRouterProvider)->go(location);
            };
            showQuickAddSheet(context, container, std::move(options));
        };
        openers.notifications = [](QWidget* context, Container& container) {
            showDeskNotifications(context, container);
        };
        openers.releaseNotes = showDeskWhatsNewById;
        openers.newProject = showNewProjectDialog;
        openers.addClient = [](QWidget* context, Container& container) {
            launch("portal", showAddClientDialog(context, container));
        };
        openers.addExpense = [](QWidget* context, Container& container) {
            launch("finance", showAddExpenseDialog(context, container));
        };
        openers.timeOff = [](QWidget* context, Container& container) { showTimeOffDialog(context, container); };
        openers.inviteTeam = showInviteTeamDialog;
        openers.jumpPalette = [](QWidget* context, Container& container,
                                 std::function<void(std::optional<QString>)> done) {
            TlOverlayRoute* route = openJumpPalette(context, container, container.read(currentUserProvider));
            QObject::connect(route, &TlOverlayRoute::closed, context,
                             [done](const QVariant& value) { done(tlRouteValue<QString>(value)); });
        };
        openers.stopTimer = [](QWidget* context, Container& container, QString taskId) {
            launch("time", stopTimer(context, container, std::move(taskId)));
        };
        return openers;
    });
}

}  // namespace tallowen
