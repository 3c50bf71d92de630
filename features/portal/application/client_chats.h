#pragma once
// The observable values over the client chats: the chat list, one chat's messages, the active clients and
// a client's projects. Each is fetched when first watched and dropped when nothing watches it.
#include <QList>
#include <QString>

#include "core/state/state.h"
#include "features/portal/data/client_chats_api.h"

namespace tallowen {

extern const FutureProvider<QList<ClientChat>> clientChatsProvider;
TALLOWEN_EXTERN_FUTURE(clientChatsProvider);
extern const FutureProviderFamily<QList<ClientChatMessage>, ChatMessagesKey> clientChatMessagesProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(clientChatMessagesProvider);
extern const FutureProvider<QList<PortalRef>> chatClientsProvider;
TALLOWEN_EXTERN_FUTURE(chatClientsProvider);
// By client id.
extern const FutureProviderFamily<QList<PortalRef>, QString> chatClientProjectsProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(chatClientProjectsProvider);

}  // namespace tallowen
