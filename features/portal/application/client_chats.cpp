/*
 * Defines the four chat providers as thin asynchronous steps: each takes the API object from
 * clientChatsApiProvider through its ref, awaits one call on it and passes the result on
 * unchanged. Nothing is caught here, so an exception thrown by a call leaves through the returned
 * task.
 */
#include "features/portal/application/client_chats.h"

namespace tallowen {

const FutureProvider<QList<ClientChat>> clientChatsProvider(
    [](Ref ref) -> QCoro::Task<QList<ClientChat>> {
        const auto api = ref.watch(clientChatsApiProvider);
        co_return co_await api->list();
    },
    ProviderOptions{.name = "clientChatsProvider"});

// The key is taken by value, so the coroutine's frame owns it and both ids stay valid while the
// request is awaited.
const FutureProviderFamily<QList<ClientChatMessage>, ChatMessagesKey> clientChatMessagesProvider(
    [](Ref ref, ChatMessagesKey key) -> QCoro::Task<QList<ClientChatMessage>> {
        const auto api = ref.watch(clientChatsApiProvider);
        co_return co_await api->messages(key.chatId, key.clientId);
    },
    ProviderOptions{.name = "clientChatMessagesProvider"});

const FutureProvider<QList<PortalRef>> chatClientsProvider(
    [](Ref ref) -> QCoro::Task<QList<PortalRef>> {
        const auto api = ref.watch(clientChatsApiProvider);
        co_return co_await api->clients();
    },
    ProviderOptions{.name = "chatClientsProvider"});

const FutureProviderFamily<QList<PortalRef>, QString> chatClientProjectsProvider(
    [](Ref ref, QString clientId) -> QCoro::Task<QList<PortalRef>> {
        const auto api = ref.watch(clientChatsApiProvider);
        co_return co_await api->clientProjects(clientId);
    },
    ProviderOptions{.name = "chatClientProjectsProvider"});

}  // namespace tallowen
