#pragma once
// A project's realtime room and the live refresh of the values that show its tasks, and the project's task
// options (labels, members, phases, statuses, priorities).
//
// While any value watches `projectRoomProvider(projectId)` the client is a member of the project's room,
// in which the service announces changes of the project's tasks ("22"). A loaded value follows them by
// calling `listenForProjectUpdates` in its build:
//
//   listenForProjectUpdates(ref, projectId, [ref] { ref.invalidateSelf(); });
//
// Both functions watch the socket and the room, so the calling value is also rebuilt whenever the socket
// changes (sign-in, sign-out, a new socket). Without a socket nothing is joined or listened to.
#include <QList>
#include <QString>
#include <functional>

#include "core/realtime/socket_event.h"
#include "core/state/state.h"
#include "features/tasks/data/project_permissions.h"
#include "features/tasks/data/task_options.h"

namespace tallowen {

// How long the announcements must pause before a value follows them.
inline constexpr qint64 kLiveRefreshQuietMs = 600;

// The room of a project, keyed by project id: joined ("21" {"type": "join", "id"}) when the first value that
// watches it is built and again after every reconnection, left ("21" {"type": "leave", "id"}) when the last
// one goes. Watched for its effect only.
extern const ProviderFamily<bool, QString> projectRoomProvider;
TALLOWEN_EXTERN_PROVIDER_FAMILY(projectRoomProvider);

// Runs `change` 600 ms after the last of a burst of the project's change announcements, for as long as the
// build of `ref` lives (a change never runs after it). Call it inside a build.
void listenForProjectUpdates(const Ref& ref, const QString& projectId, std::function<void()> change);

// The same for one kind of change of one task: `event` whose payload is the bare task id; events about
// other tasks are ignored. The project's room is kept joined meanwhile.
void listenForTaskUpdates(const Ref& ref, const QString& projectId, const QString& taskId, SocketEvent event,
                          std::function<void()> change);

// A project's task options, by project id; each reloads when the HTTP client is rebuilt.
extern const FutureProviderFamily<QList<TaskLabel>, QString> projectLabelsProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(projectLabelsProvider);
// Without members whose invitation is pending.
extern const FutureProviderFamily<QList<TaskMember>, QString> projectMembersProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(projectMembersProvider);
extern const FutureProviderFamily<QList<PhaseOption>, QString> projectPhasesProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(projectPhasesProvider);
extern const FutureProviderFamily<QList<StatusOption>, QString> taskStatusesProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(taskStatusesProvider);
// The team's priorities: one value, not disposed automatically (a team switch reloads it).
extern const FutureProvider<QList<PriorityOption>> taskPrioritiesProvider;
TALLOWEN_EXTERN_FUTURE(taskPrioritiesProvider);

// What the signed-in user may do in the project, by project id: nothing at all while the project's detail
// has no value (loading or failed), else ProjectPermissions::resolve of the detail and the user.
extern const ProviderFamily<ProjectPermissions, QString> projectPermissionsProvider;
TALLOWEN_EXTERN_PROVIDER_FAMILY(projectPermissionsProvider);

}  // namespace tallowen
