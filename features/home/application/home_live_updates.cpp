/*
 * Joins the rooms of the projects on Home and turns several kinds of trigger into one delayed
 * reload. Each trigger calls the same schedule function, whose debouncer ends in refreshHomeTasks.
 * That reload invalidates the task list, from which the project ids and so the rooms are derived
 * again.
 */
#include "features/home/application/home_live_updates.h"

#include <QStringList>
#include <algorithm>

#include "core/network/network_providers.h"
#include "core/realtime/socket_event.h"
#include "core/realtime/socket_providers.h"
#include "core/state/app_lifecycle.h"
#include "core/state/clock_provider.h"
#include "core/utils/debouncer.h"
#include "features/calendar/application/calendar_state.h"
#include "features/home/application/home_providers.h"
#include "features/home/application/home_tasks_controller.h"
#include "features/home/application/my_tasks_state.h"
#include "features/tasks/application/project_updates.h"

namespace tallowen {

namespace {

// The announcements that may change what a Home card shows; their payloads are not read.
constexpr SocketEvent kHomeEvents[] = {
    SocketEvent::projectUpdatesAvailable, SocketEvent::notificationsUpdate,  SocketEvent::taskStatusChange,
    SocketEvent::taskEndDateChange,       SocketEvent::taskStartDateChange,  SocketEvent::taskDueTimeChange,
    SocketEvent::taskAssigneesChange,     SocketEvent::quickAssigneesUpdate, SocketEvent::taskNameChange,
    SocketEvent::taskPriorityChange,      SocketEvent::quickTask,
};

// One build's working state.
struct LiveState {
    // The flags start afresh with each build of homeLiveUpdatesProvider.
    explicit LiveState(Clock& clock) : debouncer(clock, kHomeRefreshQuietMs) {}
    Debouncer debouncer;
    bool hidden = false;
    bool wasConnected = false;
};

}  // namespace

const Provider<QString> homeProjectIdsProvider(
    [](Ref ref) -> QString {
        const AsyncValue<QList<HomeTask>> tasks = ref.watch(homeTasksProvider);
        QStringList ids;
        if (tasks.hasValue()) {
            for (const HomeTask& task : tasks.value()) ids.push_back(task->projectId);
        }
        // Sorting before the cut makes the result independent of task order: projects b, a, b give
        // "a,b", and the same 40 are picked each time. The ids must not contain a comma, as the
        // reader splits on it.
        ids.sort();
        ids.removeDuplicates();
        if (ids.size() > kHomeMaxRooms) ids.resize(kHomeMaxRooms);
        return ids.join(QLatin1Char(','));
    },
    ProviderOptions{.name = "homeProjectIdsProvider"});

const Provider<bool> homeLiveUpdatesProvider(
    [](Ref ref) -> bool {
        const QString ids = ref.watch(homeProjectIdsProvider);
        for (const QString& id : ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            (void)ref.watch(projectRoomProvider(id));
        }

        auto state = std::make_shared<LiveState>(*ref.read(clockProvider));
        // Callbacks hold the state weakly and do nothing once it is gone.
        const std::weak_ptr<LiveState> weak = state;
        const auto schedule = [weak, ref] {
            const auto live = weak.lock();
            if (!live) return;
            live->debouncer.call([ref] {
                if (ref.mounted()) refreshHomeTasks(ref.container());
            });
        };
        // This closure is the state's only lasting owner. Without it the state would die at the
        // end of the build and no trigger would work.
        ref.onDispose([state] { state->debouncer.cancel(); });

        ref.listen(taskWritesSignalProvider, [schedule](const auto&, const auto&) { schedule(); });
        ref.listen(appHiddenProvider, [weak](const auto&, const auto&) {
            if (const auto live = weak.lock()) live->hidden = true;
        });
        ref.listen(appResumedProvider, [weak, schedule](const auto&, const auto&) {
            const auto live = weak.lock();
            // Resuming counts only after the application was really hidden.
            if (!live || !live->hidden) return;
            live->hidden = false;
            schedule();
        });

        const AsyncValue<SocketPtr> socketValue = ref.watch(socketProvider);
        const SocketPtr socket = socketValue.hasData() ? socketValue.value() : nullptr;
        // Without a socket, own writes and resuming still trigger reloads, as they were hooked up
        // above.
        if (!socket) return true;

        QList<SocketIoClient::HandlerId> handlers;
        for (const SocketEvent event : kHomeEvents) {
            handlers.push_back(socket->on(wire(event), [schedule](const OrderedJson&) { schedule(); }));
        }
        // Tells a reconnection from a first connection. If the socket is not yet connected here,
        // the first connect only sets the flag; later ones reload, since announcements may have
        // been missed meanwhile.
        state->wasConnected = socket->isConnected();
        const auto connectHook = socket->onConnect([weak, schedule] {
            const auto live = weak.lock();
            if (!live) return;
            if (live->wasConnected) schedule();
            live->wasConnected = true;
        });
        const std::weak_ptr<SocketIoClient> weakSocket = socket;
        // The socket can outlive this build, so its handlers are taken off; otherwise each rebuild
        // would add another set. The weak pointer keeps this closure from prolonging the socket's
        // life.
        ref.onDispose([weakSocket, handlers, connectHook] {
            const auto live = weakSocket.lock();
            if (!live) return;
            for (const auto& handler : handlers) live->off(handler);
            live->off(connectHook);
        });
        return true;
    },
    ProviderOptions{.name = "homeLiveUpdatesProvider"});

// Values that watch homeTasksProvider, such as the due-date groups, follow by themselves; a Home
// value with its own source needs its line here.
void refreshHomeTasks(Container& container) {
    container.invalidate(homeTasksProvider);
    refreshHomeProgress(container);
    container.invalidate(prioritiesProvider);
    container.invalidate(assignedByMeProvider);
    container.invalidateFamily(&deskAssignedByMePageProvider);
    container.invalidate(recentTasksProvider);
    container.invalidate(myTasksPageProvider);
    container.invalidate(calendarTasksProvider);
}

}  // namespace tallowen
