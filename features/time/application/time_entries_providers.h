#pragma once
// The values the time-entries page watches. Every change of the query is a new key, so a new request;
// after an edit or a deletion the page invalidates the grouped, flat and summary values of every key
// (`invalidateTimeEntries`).
#include <QList>
#include <QString>

#include "core/state/state.h"
#include "features/time/data/time_entries.h"
#include "features/time/data/time_entries_query.h"

namespace tallowen {

// Each disposed when nothing watches it.
extern const FutureProviderFamily<TimeEntriesGroups, TimeEntriesQuery> timeEntriesGroupedProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(timeEntriesGroupedProvider);
extern const FutureProviderFamily<TimeEntriesPage, TimeEntriesQuery> timeEntriesFlatProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(timeEntriesFlatProvider);
extern const FutureProviderFamily<TimeEntriesSummary, TimeEntriesQuery> timeEntriesSummaryProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(timeEntriesSummaryProvider);
extern const FutureProvider<TimeEntriesContext> timeEntriesContextProvider;
TALLOWEN_EXTERN_FUTURE(timeEntriesContextProvider);
extern const FutureProvider<QList<QString>> timeEntriesStatusNamesProvider;
TALLOWEN_EXTERN_FUTURE(timeEntriesStatusNamesProvider);
extern const FutureProvider<QList<NamedItem>> timeEntriesClientsProvider;
TALLOWEN_EXTERN_FUTURE(timeEntriesClientsProvider);
extern const FutureProvider<QList<NamedItem>> timeEntriesPeopleProvider;
TALLOWEN_EXTERN_FUTURE(timeEntriesPeopleProvider);

// Invalidates the grouped, flat and summary values of every query.
void invalidateTimeEntries(Container& container);

}  // namespace tallowen
