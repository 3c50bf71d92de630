/*
 * Loads the lookup lists of projects and clients for the active team, with one home API request
 * for each list.
 */
#include "features/calendar/application/calendar_providers.h"

#include "features/teams/application/teams_controller.h"

namespace tallowen {

const FutureProvider<QList<TeamProjectLookup>> calendarProjectsProvider(
    [](Ref ref) -> QCoro::Task<QList<TeamProjectLookup>> {
        // The id itself is not used: this watch alone ties the list to the active team.
        ref.watch(activeTeamIdProvider);
        const auto api = ref.watch(homeApiProvider);
        co_return co_await api->teamProjects();
    },
    ProviderOptions{.name = "calendarProjectsProvider"});

const FutureProvider<QList<ClientLookup>> calendarClientsProvider(
    [](Ref ref) -> QCoro::Task<QList<ClientLookup>> {
        ref.watch(activeTeamIdProvider);
        const auto api = ref.watch(homeApiProvider);
        co_return co_await api->clients();
    },
    ProviderOptions{.name = "calendarClientsProvider"});

}  // namespace tallowen
