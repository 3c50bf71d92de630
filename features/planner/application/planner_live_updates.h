#pragma once
// Keeps the planner's values fresh while a planner page is shown: the rooms of the planner's projects
// stay joined, and sixteen task and project events, a reconnection of the socket, a task write of this
// client and the application coming back after it was hidden each refresh the planner once, 300 ms after
// the last of them.
#include <QList>
#include <QString>

#include "core/realtime/socket_event.h"
#include "core/state/providers.h"

namespace tallowen {

// How long the triggers must pause before the planner refreshes.
inline constexpr qint64 kPlannerRefreshQuietMs = 300;
// The most project rooms the planner keeps joined.
inline constexpr int kPlannerMaxRooms = 100;

// The events that refresh the planner, in the order they are registered.
QList<SocketEvent> plannerRefreshEvents();

// The ids of the loaded timeline projects, each once, in ascending text order, the first 100, joined with
// ","; empty while they load or when they failed.
extern const Provider<QString> plannerProjectIdsProvider;
TALLOWEN_EXTERN_PROVIDER(plannerProjectIdsProvider);

// Watched for its effect by the planner pages. Its refresh invalidates the planner's tasks, capacity,
// members and projects (never its settings).
extern const Provider<bool> plannerLiveUpdatesProvider;
TALLOWEN_EXTERN_PROVIDER(plannerLiveUpdatesProvider);

}  // namespace tallowen
