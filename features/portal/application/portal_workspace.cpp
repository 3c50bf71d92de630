/*
 * Supplies the parts of a project's workspace as separate fetches over one shared workspace API
 * object. Because each part is its own family, a screen loads only what it watches, and one part
 * can fail or be invalidated without touching the others. A write that affects several parts
 * therefore needs each of their families invalidated.
 */
#include "features/portal/application/portal_workspace.h"

namespace tallowen {

const FutureProviderFamily<ProjectAccess, QString> portalProjectAccessProvider(
    [](Ref ref, QString projectId) -> QCoro::Task<ProjectAccess> {
        const auto api = ref.watch(portalProjectWorkspaceApiProvider);
        co_return co_await api->access(projectId);
    },
    ProviderOptions{.name = "portalProjectAccessProvider"});

const FutureProviderFamily<ClientProjectOverview, QString> portalProjectOverviewProvider(
    [](Ref ref, QString projectId) -> QCoro::Task<ClientProjectOverview> {
        const auto api = ref.watch(portalProjectWorkspaceApiProvider);
        co_return co_await api->overview(projectId);
    },
    ProviderOptions{.name = "portalProjectOverviewProvider"});

const FutureProviderFamily<QList<PortalMilestone>, QString> portalProjectMilestonesProvider(
    [](Ref ref, QString projectId) -> QCoro::Task<QList<PortalMilestone>> {
        const auto api = ref.watch(portalProjectWorkspaceApiProvider);
        co_return co_await api->milestones(projectId);
    },
    ProviderOptions{.name = "portalProjectMilestonesProvider"});

// Only the query reaches the call, so it has to carry everything that picks the page.
const FutureProviderFamily<PortalTaskPage, PortalTaskQuery> portalProjectTasksProvider(
    [](Ref ref, PortalTaskQuery query) -> QCoro::Task<PortalTaskPage> {
        const auto api = ref.watch(portalProjectWorkspaceApiProvider);
        co_return co_await api->tasks(query);
    },
    ProviderOptions{.name = "portalProjectTasksProvider"});

const FutureProviderFamily<QList<PortalFile>, PortalFilesKey> portalProjectFilesProvider(
    [](Ref ref, PortalFilesKey key) -> QCoro::Task<QList<PortalFile>> {
        const auto api = ref.watch(portalProjectWorkspaceApiProvider);
        // The category is part of the key, so each category of a project's files is fetched and
        // held separately.
        co_return co_await api->files(key.projectId, key.category);
    },
    ProviderOptions{.name = "portalProjectFilesProvider"});

// Does not watch the files above: invalidating a project's files leaves versions already fetched
// as they were.
const FutureProviderFamily<QList<PortalFileVersion>, QString> portalFileVersionsProvider(
    [](Ref ref, QString fileId) -> QCoro::Task<QList<PortalFileVersion>> {
        const auto api = ref.watch(portalProjectWorkspaceApiProvider);
        co_return co_await api->versions(fileId);
    },
    ProviderOptions{.name = "portalFileVersionsProvider"});

}  // namespace tallowen
