/*
 * Serves discussions from portalDiscussionsApiProvider and the preview as a client user from
 * portalPreviewApiProvider. Each provider awaits one call for its key and returns the reply
 * unchanged; an exception from the call passes through to whoever awaits the task.
 */
#include "features/portal/application/portal_discussions.h"

namespace tallowen {

const FutureProviderFamily<ThreadPage, ThreadQuery> portalThreadsProvider(
    [](Ref ref, ThreadQuery query) -> QCoro::Task<ThreadPage> {
        const auto api = ref.watch(portalDiscussionsApiProvider);
        co_return co_await api->list(query);
    },
    ProviderOptions{.name = "portalThreadsProvider"});

const FutureProviderFamily<PortalThread, QString> portalThreadProvider(
    [](Ref ref, QString threadId) -> QCoro::Task<PortalThread> {
        const auto api = ref.watch(portalDiscussionsApiProvider);
        co_return co_await api->get(threadId);
    },
    ProviderOptions{.name = "portalThreadProvider"});

// The key is a project id, while the thread provider above takes a thread id. Both are QString, so
// a mix-up compiles and shows only in the request.
const FutureProviderFamily<ThreadOptions, QString> portalThreadOptionsProvider(
    [](Ref ref, QString projectId) -> QCoro::Task<ThreadOptions> {
        const auto api = ref.watch(portalDiscussionsApiProvider);
        co_return co_await api->options(projectId);
    },
    ProviderOptions{.name = "portalThreadOptionsProvider"});

const FutureProvider<QList<PreviewUser>> portalPreviewUsersProvider(
    [](Ref ref) -> QCoro::Task<QList<PreviewUser>> {
        const auto api = ref.watch(portalPreviewApiProvider);
        co_return co_await api->users();
    },
    ProviderOptions{.name = "portalPreviewUsersProvider"});

const FutureProviderFamily<ClientPreview, QString> portalPreviewProvider(
    [](Ref ref, QString userId) -> QCoro::Task<ClientPreview> {
        const auto api = ref.watch(portalPreviewApiProvider);
        co_return co_await api->preview(userId);
    },
    ProviderOptions{.name = "portalPreviewProvider"});

// Keyed by user and project together, because the detail is the project as that user sees it: the
// same project previewed as two users makes two keys and two requests.
const FutureProviderFamily<PreviewProjectDetail, PreviewProjectKey> portalPreviewProjectProvider(
    [](Ref ref, PreviewProjectKey key) -> QCoro::Task<PreviewProjectDetail> {
        const auto api = ref.watch(portalPreviewApiProvider);
        co_return co_await api->project(key.userId, key.projectId);
    },
    ProviderOptions{.name = "portalPreviewProjectProvider"});

}  // namespace tallowen
