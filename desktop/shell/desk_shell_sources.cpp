#include "desktop/shell/desk_shell_sources.h"

#include "desktop/shell/desk_shell.h"

#include "core/state/state.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_texts.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/calendar/desk_time_off_dialog.h"
#include "desktop/pages/client_portal/clients/add_client_wizard.h"
#include "desktop/pages/finance/desk_fin_expenses.h"
#include "desktop/shell/desk_jump_palette.h"
#include "desktop/shell/desk_notifications_panel.h"
#include "desktop/pages/projects/desk_new_project_dialog.h"
#include "features/auth/application/auth_controller.h"
#include "features/inbox/application/notifications_controller.h"
#include "features/projects/application/project_actions.h"
#include "features/projects/data/project_detail.h"
#include "features/reporting/data/analytics_api.h"
#include "features/tasks/presentation/widgets/quick_add_sheet.h"
#include "features/teams/presentation/invite_team_sheet.h"
#include "core/utils/async.h"
#include "features/time/application/running_timers.h"
#include "features/time/presentation/timer_views.h"
#include "features/whats_new/presentation/desk_whats_new.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

using L = AppLocalizations;

// The signed-in user's running timers as the time area has them (the last known list over a reload); none
// before the first load.
const Provider<QList<DeskRunningTimer>> deskRunningTimersProvider(
    [](Ref ref) {
        QList<DeskRunningTimer> timers;
        const AsyncValue<QList<RunningTimer>> running = ref.watch(runningTimersProvider);
        if (const QList<RunningTimer>* list = running.valueOrNull()) {
            for (const RunningTimer& timer : *list) {
                timers.append(
                    {timer->taskId, timer->taskName, timer->projectId, timer->projectName, timer->startTime});
            }
        }
        return timers;
    },
    ProviderOptions{true, "deskRunningTimersProvider"});

const Provider<int> deskUnreadBadgeProvider(
    [](Ref ref) {
        if (!ref.watch(effectiveNotificationSettingsProvider)->showUnreadItemsCount) return 0;
        const AsyncValue<int> unread = ref.watch(unreadCountProvider);
        return unread.hasData() || unread.isRefreshing() ? unread.value() : 0;
    },
    ProviderOptions{true, "deskUnreadBadgeProvider"});

// The project's detail while it is loaded (kept while it reloads); none while loading or failed.
const ProviderFamily<std::optional<DeskOpenProject>, QString> deskOpenProjectProvider(
    [](Ref ref, QString id) -> std::optional<DeskOpenProject> {
        const AsyncValue<ProjectDetail> detail = ref.watch(projectDetailProvider(id));
        if (!detail.hasValue() || detail.hasError()) return std::nullopt;
        return DeskOpenProject{detail.value()->name, detail.value()->projectManagerId};
    },
    ProviderOptions{true, "deskOpenProjectProvider"});

// The saved analytics templates, in the service's order; empty while they load or after a failure.
const Provider<QList<DeskSavedReport>> deskSavedReportsProvider(
    [](Ref ref) {
        QList<DeskSavedReport> reports;
        const AsyncValue<QList<AnalyticsTemplate>> templates = ref.watch(analyticsTemplatesProvider);
        if (const QList<AnalyticsTemplate>* list = templates.valueOrNull(); list && !templates.hasError()) {
            for (const AnalyticsTemplate& t : *list) reports.append({t.id, t.name});
        }
        return reports;
    },
    ProviderOptions{true, "deskSavedReportsProvider"});

DeskOpeners::Open deskNotYetOpener(DeskLabel label) {
    return [label](QWidget* context, Container&) {
        const AppLocalizations& l10n = tlCatalogue(context);
        TlMessenger::of(context).show(l10n.deskComingSoonTitle(deskLabel(l10n, label)));
    };
}

const Provider<DeskOpeners> deskOpenersProvider(
    [](Ref) {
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
    },
    ProviderOptions{false, "deskOpenersProvider"});

}  // namespace tallowen
