#pragma once
// Keeps the Home page current while it is shown: the rooms of the projects in the Home task list, the
// task and project announcements of the realtime channel, this application's own task writes, reconnections
// and coming back after being hidden, each answered 600 ms after the last one by reloading the Home values.
#include <QString>

#include "core/state/state.h"

namespace tallowen {

// How long the triggers must pause before the Home values reload.
inline constexpr qint64 kHomeRefreshQuietMs = 600;
// At most this many project rooms are joined for Home.
inline constexpr int kHomeMaxRooms = 40;

// The distinct project ids of the Home task list in ascending text order, the first 40, joined with ",".
extern const Provider<QString> homeProjectIdsProvider;
TALLOWEN_EXTERN_PROVIDER(homeProjectIdsProvider);

// Watched for its effect while a Home page is shown; the value means nothing.
extern const Provider<bool> homeLiveUpdatesProvider;
TALLOWEN_EXTERN_PROVIDER(homeLiveUpdatesProvider);

// The reload after realtime changes: the Home task list and the values that follow task statuses and
// due dates.
void refreshHomeTasks(Container& container);

}  // namespace tallowen
