#include "desktop/shell/desk_shell_sources.h"

#include "core/state/state.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_texts.h"
#include "features/projects/application/project_actions.h"
#include "features/projects/data/project_detail.h"
#include "features/teams/presentation/invite_team_sheet.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

using L = AppLocalizations;

// The running timers, the notifications and their settings and the saved reports belong to areas still to
// be built; each replaces its line here with a watch of its own value.

const Provider<QList<DeskRunningTimer>> deskRunningTimersProvider(
    [](Ref) { return QList<DeskRunningTimer>(); }, ProviderOptions{true, "deskRunningTimersProvider"});

const Provider<int> deskUnreadBadgeProvider([](Ref) { return 0; }, ProviderOptions{true, "deskUnreadBadgeProvider"});

// The project's detail while it is loaded (kept while it reloads); none while loading or failed.
const ProviderFamily<std::optional<DeskOpenProject>, QString> deskOpenProjectProvider(
    [](Ref ref, QString id) -> std::optional<DeskOpenProject> {
        const AsyncValue<ProjectDetail> detail = ref.watch(projectDetailProvider(id));
        if (!detail.hasValue() || detail.hasError()) return std::nullopt;
        return DeskOpenProject{detail.value()->name, detail.value()->projectManagerId};
    },
    ProviderOptions{true, "deskOpenProjectProvider"});

const Provider<QList<DeskSavedReport>> deskSavedReportsProvider([](Ref) { return QList<DeskSavedReport>(); },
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
        openers.quickAddTask = deskNotYetOpener(&L::deskMenuNewTask);
        openers.notifications = deskNotYetOpener(&L::deskNotificationsButton);
        openers.newProject = deskNotYetOpener(&L::newProject);
        openers.addClient = deskNotYetOpener(&L::deskNewClient);
        openers.addExpense = deskNotYetOpener(&L::deskNewExpense);
        openers.timeOff = deskNotYetOpener(&L::deskMarkTimeOff);
        openers.inviteTeam = showInviteTeamDialog;
        const DeskOpeners::Open palette = deskNotYetOpener(&L::deskMenuJumpTo);
        openers.jumpPalette = [palette](QWidget* context, Container& container,
                                        std::function<void(std::optional<QString>)>) { palette(context, container); };
        const DeskOpeners::Open stop = deskNotYetOpener(&L::stopTimer);
        openers.stopTimer = [stop](QWidget* context, Container& container, QString) { stop(context, container); };
        return openers;
    },
    ProviderOptions{false, "deskOpenersProvider"});

}  // namespace tallowen
