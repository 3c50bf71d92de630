#include "features/teams/application/teams_controller.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <coroutine>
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

    const AsyncValue<QList<Team>> remembered = state();
    QList<Team> marked;
    if (remembered.hasValue()) {
        for (const Team& each : remembered.value()) {
            const bool active = each->id == team->id;
            marked.push_back(each->active == active ? each : each.copyWith([&](TeamFields& f) { f.active = active; }));
        }
    }
    setData(marked);

    const std::shared_ptr<bool> alive = alive_;
    const Ref ref = this->ref();
    Container& container = ref.container();
    const auto api = ref.read(teamsApiProvider);
    TeamDataReset* const reset = ref.read(teamDataResetProvider);

    bool activated = false;
    std::exception_ptr failure;
    try {
        co_await api->activate(team->id);
        activated = true;
        if (*alive) co_await container.notifier(authControllerProvider).refresh();
        if (*alive) reset->invalidateAll(container);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive) throw CancelledException();
    if (!failure) co_return;

    if (!activated) {
        setState(remembered);
        std::rethrow_exception(failure);
    }
    // The service already works in the new team: showing the old one as active again would be false, and
    // the values loaded for the old team no longer match what the service answers. Reload the user and
    // the teams from the service and let the old team's values go.
    logLine("teams", QStringLiteral("switch: session check after activation failed: ") +
                         AppException::from(failure)->text());
    reset->invalidateAll(container);
    container.invalidate(authControllerProvider);
    container.invalidate(teamsProvider);
    std::rethrow_exception(failure);
}

namespace {

// One coroutine waiting for a change; `fire` resumes it on a later turn of the event loop.
class Wake : public std::enable_shared_from_this<Wake> {
public:
    void fire() {
        fired_ = true;
        if (!waiter_) return;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weak = weak_from_this()] {
                const auto self = weak.lock();
                if (!self) return;
                if (const auto handle = std::exchange(self->waiter_, {})) handle.resume();
            },
            Qt::QueuedConnection);
    }

    struct Awaiter {
        std::shared_ptr<Wake> wake;
        bool await_ready() const noexcept { return std::exchange(wake->fired_, false); }
        void await_suspend(std::coroutine_handle<> handle) { wake->waiter_ = handle; }
        void await_resume() const noexcept { wake->fired_ = false; }
        ~Awaiter() {
            if (wake) wake->waiter_ = {};  // a frame destroyed while waiting is never resumed
        }
    };
    Awaiter wait() { return Awaiter{shared_from_this()}; }

private:
    std::coroutine_handle<> waiter_;
    bool fired_ = false;
};

// The teams once they are no longer loading (brought up to date first: after an invalidation this waits
// for the reload); rethrows the error of a failed load.
QCoro::Task<QList<Team>> loadedTeams(Container& container) {
    const auto wake = std::make_shared<Wake>();
    const Subscription changes =
        container.listen(teamsProvider, [wake](const auto*, const AsyncValue<QList<Team>>& next) {
            if (!next.isLoading()) wake->fire();
        });
    for (;;) {
        const AsyncValue<QList<Team>> teams = container.read(teamsProvider);
        if (teams.hasError()) std::rethrow_exception(teams.error());
        if (!teams.isLoading()) co_return teams.value();
        co_await wake->wait();
    }
}

}  // namespace

QCoro::Task<> TeamsController::switchToId(QString teamId) {
    const std::shared_ptr<bool> alive = alive_;
    const QList<Team> teams = co_await loadedTeams(ref().container());
    if (!*alive) throw CancelledException();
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
    const std::shared_ptr<bool> alive = alive_;
    const Ref ref = this->ref();
    Container& container = ref.container();
    const auto api = ref.read(teamsApiProvider);
    co_await api->acceptInvite(invite);
    if (!*alive) throw CancelledException();

    const AsyncValue<QList<TeamInvite>>& current = state();
    QList<TeamInvite> remaining;
    if (current.hasValue()) {
        for (const TeamInvite& each : current.value()) {
            if (each->id != invite->id) remaining.push_back(each);
        }
    }
    setData(remaining);
    container.invalidate(teamsProvider);
}

QCoro::Task<> TeamInvitesController::join(TeamInvite invite) {
    const std::shared_ptr<bool> alive = alive_;
    Container& container = ref().container();
    co_await accept(invite);
    if (!*alive) throw CancelledException();
    co_await container.notifier(teamsProvider).switchToId(invite->teamId);
}

}  // namespace tallowen
