/*
 * Connects the portal's client and project screens to two API objects: organizations, client
 * users, workspace, activity and the project picker go through portalClientsApiProvider, the
 * portal projects through portalProjectsApiProvider. Each provider awaits a single call with its
 * key and returns the reply as it came, without catching errors or combining results.
 */
#include "features/portal/application/portal_clients.h"

namespace tallowen {

const FutureProviderFamily<QList<PickableProject>, PickableProjectsKey> portalPickableProjectsProvider(
    [](Ref ref, PickableProjectsKey key) -> QCoro::Task<QList<PickableProject>> {
        const auto api = ref.watch(portalClientsApiProvider);
        co_return co_await api->pickableProjects(key.organizationId, key.search);
    },
    ProviderOptions{.name = "portalPickableProjectsProvider"});

// Organizations and client users share the key type ClientListQuery, but each family makes its own
// request, so equal queries give unrelated pages.
const FutureProviderFamily<ClientOrganizationPage, ClientListQuery> portalOrganizationsProvider(
    [](Ref ref, ClientListQuery query) -> QCoro::Task<ClientOrganizationPage> {
        const auto api = ref.watch(portalClientsApiProvider);
        co_return co_await api->organizations(query);
    },
    ProviderOptions{.name = "portalOrganizationsProvider"});

const FutureProviderFamily<ClientUserPage, ClientListQuery> portalClientUsersProvider(
    [](Ref ref, ClientListQuery query) -> QCoro::Task<ClientUserPage> {
        const auto api = ref.watch(portalClientsApiProvider);
        co_return co_await api->users(query);
    },
    ProviderOptions{.name = "portalClientUsersProvider"});

const FutureProviderFamily<ClientWorkspace, QString> portalClientWorkspaceProvider(
    [](Ref ref, QString organizationId) -> QCoro::Task<ClientWorkspace> {
        const auto api = ref.watch(portalClientsApiProvider);
        co_return co_await api->workspace(organizationId);
    },
    ProviderOptions{.name = "portalClientWorkspaceProvider"});

// Keyed by the same organization id as the workspace but fetched by a separate call, so refreshing
// one does not bring the other up to date.
const FutureProviderFamily<QList<ClientActivityEntry>, QString> portalClientActivityProvider(
    [](Ref ref, QString organizationId) -> QCoro::Task<QList<ClientActivityEntry>> {
        const auto api = ref.watch(portalClientsApiProvider);
        co_return co_await api->recentActivity(organizationId);
    },
    ProviderOptions{.name = "portalClientActivityProvider"});

const FutureProviderFamily<PortalProjectPage, PortalProjectQuery> portalProjectsProvider(
    [](Ref ref, PortalProjectQuery query) -> QCoro::Task<PortalProjectPage> {
        const auto api = ref.watch(portalProjectsApiProvider);
        co_return co_await api->list(query);
    },
    ProviderOptions{.name = "portalProjectsProvider"});

// A plain QString key, as in the organization families above, but here it is a project id; the
// compiler cannot tell the two apart. The project is fetched on its own and not taken from a
// loaded page, so a change to it concerns both this provider and the pages that list it.
const FutureProviderFamily<PortalProject, QString> portalProjectProvider(
    [](Ref ref, QString projectId) -> QCoro::Task<PortalProject> {
        const auto api = ref.watch(portalProjectsApiProvider);
        co_return co_await api->get(projectId);
    },
    ProviderOptions{.name = "portalProjectProvider"});

}  // namespace tallowen
