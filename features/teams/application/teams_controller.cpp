#include "features/teams/application/teams_controller.h"

#include <memory>
#include <utility>

#include "core/state/team_data_reset.h"
#include "core/utils/errors.h"
#include "core/utils/log.h"
#include "features/auth/application/auth_controller.h"
#include "features/teams/data/teams_api.h"

namespace tallowen {

const Provider<std::optional<QString>> activeTeamIdProvider(
    [](Ref ref) -> std::optional<QString> {
        const AsyncValue<std::optional<AuthUser>> auth = ref.watch(authControllerProvider);
        const std::optional<AuthUser>* user = auth.valueOrNull();  // kept over a reload or a failed one
        if (!user || !user->has_value()) return std::nullopt;
        return (**user)->teamId;
    },
    ProviderOptions{true, "activeTeamIdProvider"});

const Provider<TeamDataReset*> teamDataResetProvider([](Ref) { return &TeamDataReset::instance(); },
                                                     ProviderOptions{false, "teamDataResetProvider"});

const AsyncNotifierProvider<TeamsController> teamsProvider(ProviderOptions{false, "teamsProvider"});

const AsyncNotifierProvider<TeamInvitesController> teamInvitesProvider(
    ProviderOptions{false, "teamInvitesProvider"});

QCoro::Task<QList<Team>> TeamsController::build() {
    const Ref ref = this->ref();
    ref.watch(activeTeamIdProvider);
    const auto api = ref.watch(teamsApiProvider);
    co_return co_await api->teams();
}

QCoro::Task<> TeamsController::switchTo(Team team) {
    if (team->active) co_return;
    auto edit = this->edit();

    const AsyncValue<QList<Team>> remembered = edit.state();
    QList<Team> marked;
    if (remembered.hasValue()) {
        for (const Team& each : remembered.value()) {
            const bool active = each->id == team->id;
            marked.push_back(each->active == active ? each : each.copyWith([&](TeamFields& f) { f.active = active; }));
        }
    }
    edit.setData(marked);

    const auto api = container().read(teamsApiProvider);
    TeamDataReset* const reset = container().read(teamDataResetProvider);

    bool activated = false;
    std::exception_ptr failure;
    try {
        co_await api->activate(team->id);
        activated = true;
        co_await container().notifier(authControllerProvider).refresh();
        reset->invalidateAll(container());
    } catch (const CancelledException&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return;

    if (!activated) {
        // Dropped when a reload or another write came meanwhile: the newer list stays.
        edit.setState(remembered);
        std::rethrow_exception(failure);
    }
    // The service already works in the new team: showing the old one as active again would be false, and
    // the values loaded for the old team no longer match what the service answers. Reload the user and
    // the teams from the service and let the old team's values go.
    logLine("teams", QStringLiteral("switch: session check after activation failed: ") +
                         AppException::from(failure)->text());
    Container& scope = container();
    reset->invalidateAll(scope);
    scope.invalidate(authControllerProvider);
    scope.invalidate(teamsProvider);
    std::rethrow_exception(failure);
}

QCoro::Task<> TeamsController::switchToId(QString teamId) {
    const auto edit = this->edit();
    // Once no longer loading; after an invalidation (an accepted invitation) this waits for the reload.
    const QList<Team> teams = co_await future();
    for (const Team& team : teams) {
        if (team->id == teamId) {
            co_await switchTo(team);
            co_return;
        }
    }
    throw ForbiddenException();
}

QCoro::Task<QList<TeamInvite>> TeamInvitesController::build() {
    const auto api = ref().read(teamsApiProvider);
    co_return co_await api->invites();
}

QCoro::Task<> TeamInvitesController::accept(TeamInvite invite) {
    auto edit = this->edit();
    const auto api = container().read(teamsApiProvider);
    co_await api->acceptInvite(invite);

    const AsyncValue<QList<TeamInvite>>& current = edit.state();
    QList<TeamInvite> remaining;
    if (current.hasValue()) {
        for (const TeamInvite& each : current.value()) {
            if (each->id != invite->id) remaining.push_back(each);
        }
    }
    // A reload that began meanwhile may have been answered before the acceptance: load once more.
    if (!edit.setData(remaining)) container().invalidate(teamInvitesProvider);
    container().invalidate(teamsProvider);
}

QCoro::Task<> TeamInvitesController::join(TeamInvite invite) {
    const auto edit = this->edit();
    co_await accept(invite);
    co_await container().notifier(teamsProvider).switchToId(invite->teamId);
}

}  // namespace tallowen
