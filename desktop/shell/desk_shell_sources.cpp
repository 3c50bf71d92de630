#include "desktop/shell/desk_shell_sources.h"

#include "core/state/state.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_texts.h"
#include "features/inbox/application/notifications_controller.h"
#include "features/projects/application/project_actions.h"
#include "features/projects/data/project_detail.h"
#include "features/reporting/data/analytics_api.h"
#include "features/time/application/running_timers.h"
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

// Until start-up puts in the application's openers (deskOpenersOverride, desk_openers.h), every one opens
// nothing.
const Provider<DeskOpeners> deskOpenersProvider(
    [](Ref) {
        DeskOpeners openers;
        openers.quickAddTask = openers.notifications = openers.newProject = openers.addClient = openers.addExpense =
            openers.timeOff = openers.inviteTeam = [](QWidget*, Container&) {};
        openers.jumpPalette = [](QWidget*, Container&, std::function<void(std::optional<QString>)> done) {
            if (done) done(std::nullopt);
        };
        openers.releaseNotes = [](QWidget*, Container&, QString) {};
        openers.stopTimer = [](QWidget*, Container&, QString) {};
        return openers;
    },
    ProviderOptions{false, "deskOpenersProvider"});

}  // namespace tallowen
