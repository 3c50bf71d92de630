/*
 * Connects the time-entries page to its API: each provider watches the shared API object and
 * returns the answer of one call. The grouped, flat and summary values are keyed by the whole
 * query, while the context, status names, clients and people take no key. `invalidateTimeEntries`
 * drops the keyed ones together after a change.
 */
#include "features/time/application/time_entries_providers.h"

#include "features/time/data/time_entries_api.h"

namespace tallowen {

// The lambda captures nothing and takes the query by value, so the coroutine frame owns what it
// needs while the request is pending. Keep it so: captures of a coroutine lambda live in the
// lambda object, not in the frame.
const FutureProviderFamily<TimeEntriesGroups, TimeEntriesQuery> timeEntriesGroupedProvider(
    [](Ref ref, TimeEntriesQuery query) -> QCoro::Task<TimeEntriesGroups> {
        const auto api = ref.watch(timeEntriesApiProvider);
        co_return co_await api->grouped(query);
    },
    ProviderOptions{.name = "timeEntriesGroupedProvider"});

const FutureProviderFamily<TimeEntriesPage, TimeEntriesQuery> timeEntriesFlatProvider(
    [](Ref ref, TimeEntriesQuery query) -> QCoro::Task<TimeEntriesPage> {
        const auto api = ref.watch(timeEntriesApiProvider);
        co_return co_await api->entries(query);
    },
    ProviderOptions{.name = "timeEntriesFlatProvider"});

const FutureProviderFamily<TimeEntriesSummary, TimeEntriesQuery> timeEntriesSummaryProvider(
    [](Ref ref, TimeEntriesQuery query) -> QCoro::Task<TimeEntriesSummary> {
        const auto api = ref.watch(timeEntriesApiProvider);
        co_return co_await api->summary(query);
    },
    ProviderOptions{.name = "timeEntriesSummaryProvider"});

const FutureProvider<TimeEntriesContext> timeEntriesContextProvider(
    [](Ref ref) -> QCoro::Task<TimeEntriesContext> {
        const auto api = ref.watch(timeEntriesApiProvider);
        co_return co_await api->context();
    },
    ProviderOptions{.name = "timeEntriesContextProvider"});

const FutureProvider<QList<QString>> timeEntriesStatusNamesProvider(
    [](Ref ref) -> QCoro::Task<QList<QString>> {
        const auto api = ref.watch(timeEntriesApiProvider);
        co_return co_await api->statusNames();
    },
    ProviderOptions{.name = "timeEntriesStatusNamesProvider"});

const FutureProvider<QList<NamedItem>> timeEntriesClientsProvider(
    [](Ref ref) -> QCoro::Task<QList<NamedItem>> {
        const auto api = ref.watch(timeEntriesApiProvider);
        co_return co_await api->clients();
    },
    ProviderOptions{.name = "timeEntriesClientsProvider"});

const FutureProvider<QList<NamedItem>> timeEntriesPeopleProvider(
    [](Ref ref) -> QCoro::Task<QList<NamedItem>> {
        const auto api = ref.watch(timeEntriesApiProvider);
        co_return co_await api->people();
    },
    ProviderOptions{.name = "timeEntriesPeopleProvider"});

// The three show the same entries in different forms, so leaving one out would let totals and rows
// disagree. Context, status names, clients and people are not invalidated here and keep their
// loaded values.
void invalidateTimeEntries(Container& container) {
    container.invalidateFamily(&timeEntriesGroupedProvider);
    container.invalidateFamily(&timeEntriesFlatProvider);
    container.invalidateFamily(&timeEntriesSummaryProvider);
}

}  // namespace tallowen
