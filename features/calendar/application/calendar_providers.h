#pragma once
// The values of the calendar (my work) that other areas read: the active team's projects and clients.
#include <QList>

#include "core/state/state.h"
#include "features/home/data/home_api.h"

namespace tallowen {

// The active team's projects, for pickers and filters; disposed when nothing watches it, reloaded when the
// active team changes. A failed request leaves it in error.
extern const FutureProvider<QList<TeamProjectLookup>> calendarProjectsProvider;
TALLOWEN_EXTERN_FUTURE(calendarProjectsProvider);
// The active team's clients (id and name), for filters; disposed when nothing watches it.
extern const FutureProvider<QList<ClientLookup>> calendarClientsProvider;
TALLOWEN_EXTERN_FUTURE(calendarClientsProvider);

}  // namespace tallowen
