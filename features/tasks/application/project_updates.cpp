/*
 * Ties provider builds to a project's realtime room and supplies the project's option lists and
 * permissions. A listening build first watches the room provider, which joins, then registers a
 * filtered handler on the same watched socket; matching events pass through a debouncer before the
 * caller's change runs. Dispose callbacks undo the handlers and the membership, so a rebuild
 * starts afresh. The option lists are plain fetches that do not follow room events themselves.
 */
#include "features/tasks/application/project_updates.h"

#include <memory>

#include "core/json/json_writer.h"
#include "core/realtime/socket_providers.h"
#include "core/utils/debouncer.h"
#include "features/auth/application/auth_controller.h"
#include "features/projects/application/project_actions.h"
#include "features/tasks/data/tasks_api.h"

namespace tallowen {

namespace {

// The socket of the signed-in user, watched; none while signed out or while a new one is being made.
SocketPtr watchSocket(const Ref& ref) {
    const AsyncValue<SocketPtr> current = ref.watch(socketProvider);
    return current.hasData() ? current.value() : nullptr;
}

OrderedJson roomMessage(const char* type, const QString& projectId) {
    return {{"type", type}, {"id", jsonOf(projectId)}};
}

// Runs `change` once `kLiveRefreshQuietMs` after the last payload of `event` that `matches` takes, while the
// build of `ref` lives.
void followEvent(const Ref& ref, const SocketPtr& socket, SocketEvent event,
                 std::function<bool(const OrderedJson&)> matches, std::function<void()> change) {
    // Read rather than watched, so the clock does not become a reason to rebuild the caller.
    Clock* clock = ref.read(realtimeClockProvider);
    auto debouncer = std::make_shared<Debouncer>(*clock, kLiveRefreshQuietMs);
    auto action = std::make_shared<const std::function<void()>>(std::move(change));
    // The handler is registered with the socket, so it holds the debouncer weakly; the strong
    // reference sits in the dispose callback, which ties the debouncer to the build.
    std::weak_ptr<Debouncer> weakDebouncer = debouncer;
    const auto handler = socket->on(wire(event), [weakDebouncer, action, matches](const OrderedJson& payload) {
        // Filtering comes before the debouncer, so events about other tasks do not prolong the
        // wait. An empty `matches` takes every payload. With matching events at 0, 400 and 900 ms,
        // the change runs once, at 1500 ms.
        if (matches && !matches(payload)) return;
        if (const auto live = weakDebouncer.lock()) live->call([action] { (*action)(); });
    });
    // Weak, so that this listener does not keep a replaced socket alive; if the socket is gone,
    // there is no handler left to take off.
    std::weak_ptr<SocketIoClient> weakSocket = socket;
    ref.onDispose([debouncer, weakSocket, handler] {
        // Drops a change still waiting out its quiet time, which would otherwise run for a build
        // that has ended.
        debouncer->cancel();
        if (const auto live = weakSocket.lock()) live->off(handler);
    });
}

}  // namespace

const ProviderFamily<bool, QString> projectRoomProvider(
    [](Ref ref, QString projectId) {
        const SocketPtr socket = watchSocket(ref);
        // The socket is already watched here, so this provider is built again, and joins, once
        // there is one. The value tells only whether a socket existed, not whether the join was
        // sent or accepted.
        if (!socket) return false;
        const OrderedJson join = roomMessage("join", projectId);
        const QString name = wire(SocketEvent::joinOrLeaveProjectRoom);
        // An open connection needs the join now; a socket still connecting sends it from the hook
        // below.
        if (socket->isConnected()) socket->send(name, join);
        // Every reconnection is a new session on the service: join again.
        std::weak_ptr<SocketIoClient> weak = socket;
        const auto hook = socket->onConnect([weak, name, join] {
            if (const auto live = weak.lock()) live->send(name, join);
        });
        ref.onDispose([weak, hook, name, leave = roomMessage("leave", projectId)] {
            const auto live = weak.lock();
            if (!live) return;
            // The hook goes before the leave is sent, so a later reconnection cannot join the room
            // again for a value that no longer exists.
            live->off(hook);
            // Without a connection there is no session to leave, and the next one starts outside
            // the room.
            if (live->isConnected()) live->send(name, leave);
        });
        return true;
    },
    ProviderOptions{.name = "projectRoomProvider"});

void listenForProjectUpdates(const Ref& ref, const QString& projectId, std::function<void()> change) {
    (void)ref.watch(projectRoomProvider(projectId));
    const SocketPtr socket = watchSocket(ref);
    // Both watches above stay in place, so the caller's build runs again and registers its handler
    // when a socket appears.
    if (!socket) return;
    // Whatever the announcement carries, the whole project may have changed.
    followEvent(ref, socket, SocketEvent::projectUpdatesAvailable, {}, std::move(change));
}

void listenForTaskUpdates(const Ref& ref, const QString& projectId, const QString& taskId, SocketEvent event,
                          std::function<void()> change) {
    (void)ref.watch(projectRoomProvider(projectId));
    const SocketPtr socket = watchSocket(ref);
    if (!socket) return;
    // The payload is compared whole with the id as JSON: for task "t1" the payload "t1" matches,
    // while an object such as {"id": "t1"} does not.
    followEvent(
        ref, socket, event, [task = jsonOf(taskId)](const OrderedJson& payload) { return payload == task; },
        std::move(change));
}

const FutureProviderFamily<QList<TaskLabel>, QString> projectLabelsProvider(
    [](Ref ref, QString projectId) -> QCoro::Task<QList<TaskLabel>> {
        // Watched before the first suspension, so the dependency is in place while the request
        // runs. The loaders below follow the same order.
        const auto api = ref.watch(tasksApiProvider);
        co_return co_await api->labels(projectId);
    },
    ProviderOptions{.name = "projectLabelsProvider"});

const FutureProviderFamily<QList<TaskMember>, QString> projectMembersProvider(
    [](Ref ref, QString projectId) -> QCoro::Task<QList<TaskMember>> {
        const auto api = ref.watch(tasksApiProvider);
        co_return co_await api->teamMembers(projectId);
    },
    ProviderOptions{.name = "projectMembersProvider"});

const FutureProviderFamily<QList<PhaseOption>, QString> projectPhasesProvider(
    [](Ref ref, QString projectId) -> QCoro::Task<QList<PhaseOption>> {
        const auto api = ref.watch(tasksApiProvider);
        co_return co_await api->phases(projectId);
    },
    ProviderOptions{.name = "projectPhasesProvider"});

const FutureProviderFamily<QList<StatusOption>, QString> taskStatusesProvider(
    [](Ref ref, QString projectId) -> QCoro::Task<QList<StatusOption>> {
        const auto api = ref.watch(tasksApiProvider);
        co_return co_await api->statuses(projectId);
    },
    ProviderOptions{.name = "taskStatusesProvider"});

const FutureProvider<QList<PriorityOption>> taskPrioritiesProvider(
    [](Ref ref) -> QCoro::Task<QList<PriorityOption>> {
        const auto api = ref.watch(tasksApiProvider);
        // Takes no project id, so one loaded list serves every project.
        co_return co_await api->priorities();
    },
    ProviderOptions{.autoDispose = false, .name = "taskPrioritiesProvider"});

const ProviderFamily<ProjectPermissions, QString> projectPermissionsProvider(
    [](Ref ref, QString projectId) {
        const AsyncValue<ProjectDetail> detail = ref.watch(projectDetailProvider(projectId));
        const ProjectDetail* project = detail.valueOrNull();
        // Returning here leaves the user unwatched until a project is loaded.
        // `currentUserProvider` throws when nobody is signed in, so that error cannot arise while
        // the detail is still missing.
        if (!project) return ProjectPermissions();
        const AuthUser user = ref.watch(currentUserProvider);
        return ProjectPermissions::resolve(*project, ProjectPermissions::User{.isGuest = user->isGuest,
                                                                              .owner = user->owner,
                                                                              .isAdmin = user->isAdmin,
                                                                              .teamMemberId = user->teamMemberId});
    },
    ProviderOptions{.name = "projectPermissionsProvider"});

}  // namespace tallowen
