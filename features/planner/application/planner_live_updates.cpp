/*
 * Turns socket events, reconnections, local task writes and resumes into one shared, delayed
 * refresh of the planner's data. The project list is reduced to a sorted id text; the live-updates
 * build watches that text and one room per id, then wires its sources to a common trigger. The
 * trigger goes through a debouncer whose callback invalidates the cached values. The projects are
 * among them, so a refresh can change the id text and with it the joined rooms. Disposal cancels a
 * pending refresh and removes the socket handlers.
 */
#include "features/planner/application/planner_live_updates.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <memory>

#include "core/network/network_providers.h"
#include "core/realtime/socket_io_client.h"
#include "core/realtime/socket_providers.h"
#include "core/state/app_lifecycle.h"
#include "core/utils/debouncer.h"
#include "features/planner/data/planner_api.h"
#include "features/tasks/application/project_updates.h"

namespace tallowen {

QList<SocketEvent> plannerRefreshEvents() {
    return {SocketEvent::projectUpdatesAvailable, SocketEvent::taskStatusChange,
            SocketEvent::taskStartDateChange,     SocketEvent::taskEndDateChange,
            SocketEvent::taskTimeEstimationChange, SocketEvent::taskAssigneesChange,
            SocketEvent::quickAssigneesUpdate,    SocketEvent::quickTask,
            SocketEvent::taskPriorityChange,      SocketEvent::taskPhaseChange,
            SocketEvent::taskBillableChange,      SocketEvent::taskTimeLogUpdated,
            SocketEvent::taskProgressUpdated,     SocketEvent::taskRecurringChange,
            SocketEvent::taskTimerStart,          SocketEvent::taskTimerStop};
}

const Provider<QString> plannerProjectIdsProvider(
    [](Ref ref) {
        const AsyncValue<QList<TimelineProject>> projects = ref.watch(plannerProjectsProvider);
        if (projects.hasError() || !projects.hasValue()) return QString();
        QSet<QString> seen;
        QStringList ids;
        for (const TimelineProject& project : projects.value()) {
            if (!seen.contains(project.id)) seen.insert(project.id), ids << project.id;
        }
        // Sorting comes before the cut, so the ids that survive depend on the ids alone and not on
        // the order of the list: of 130 projects the 100 lowest stay, and a reordered list gives
        // the same text.
        std::sort(ids.begin(), ids.end());
        if (ids.size() > kPlannerMaxRooms) ids.resize(kPlannerMaxRooms);
        return ids.join(u',');
    },
    ProviderOptions{.name = "plannerProjectIdsProvider"});

const Provider<bool> plannerLiveUpdatesProvider(
    [](Ref ref) {
        // The rooms stay joined while this build lives; the room values join, re-join after a reconnect
        // and leave.
        const QString ids = ref.watch(plannerProjectIdsProvider);
        // Without SkipEmptyParts an empty text would split into one empty id, and a room would be
        // watched for it.
        for (const QString& id : ids.split(u',', Qt::SkipEmptyParts)) (void)ref.watch(projectRoomProvider(id));

        Clock* clock = ref.read(realtimeClockProvider);
        // The dispose callback below owns the debouncer, while the trigger holds it weakly; a
        // source that fires after that owner is gone finds nothing to call.
        auto debouncer = std::make_shared<Debouncer>(*clock, kPlannerRefreshQuietMs);
        std::weak_ptr<Debouncer> weak = debouncer;
        auto trigger = [weak, ref] {
            const auto live = weak.lock();
            if (!live) return;
            // Triggers at 0, 200 and 450 ms lead to a single refresh at 750 ms, by which time this
            // provider may be disposed, hence the mounted check.
            live->call([ref] {
                if (!ref.mounted()) return;
                Container& scope = ref.container();
                scope.invalidateFamily(&plannerTasksProvider);
                scope.invalidateFamily(&plannerCapacityProvider);
                scope.invalidate(plannerMembersProvider);
                scope.invalidate(plannerProjectsProvider);
            });
        };

        ref.listen(taskWritesSignalProvider, [trigger](const int*, const int&) { trigger(); });
        // A resume counts only after the application was hidden, not after a mere loss of focus.
        auto hidden = std::make_shared<bool>(false);
        ref.listen(appHiddenProvider, [hidden](const int*, const int&) { *hidden = true; });
        ref.listen(appResumedProvider, [hidden, trigger](const int*, const int&) {
            if (*hidden) trigger();
            *hidden = false;
        });
        ref.onDispose([debouncer] { debouncer->cancel(); });

        // Watched after the write and resume listeners are set, so those still refresh the planner
        // while there is no socket; a new socket runs the build again and registers the handlers
        // on it.
        const AsyncValue<SocketPtr> current = ref.watch(socketProvider);
        const SocketPtr socket = current.hasData() ? current.value() : nullptr;
        if (!socket) return true;

        QList<SocketIoClient::HandlerId> handlers;
        for (const SocketEvent event : plannerRefreshEvents()) {
            handlers << socket->on(wire(event), [trigger](const OrderedJson&) { trigger(); });
        }
        // The first connection after setting up, made while the socket was down, is no reason to refresh;
        // every later one is (events may have been missed meanwhile).
        auto connectedBefore = std::make_shared<bool>(socket->isConnected());
        handlers << socket->onConnect([connectedBefore, trigger] {
            if (*connectedBefore) trigger();
            *connectedBefore = true;
        });
        std::weak_ptr<SocketIoClient> weakSocket = socket;
        ref.onDispose([weakSocket, handlers] {
            if (const auto live = weakSocket.lock()) {
                for (const auto id : handlers) live->off(id);
            }
        });
        return true;
    },
    ProviderOptions{.name = "plannerLiveUpdatesProvider"});

}  // namespace tallowen
