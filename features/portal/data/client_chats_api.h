#pragma once
// The direct chats between the team and its portal clients ("/api/v1/clients/portal/chats" and
// "/api/v1/clients/portal/clients", camel-case keys): the chat list, a chat's messages, sending, starting a
// chat, the active clients and a client's projects.
#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

#include "core/state/providers.h"
#include "features/portal/data/portal_types.h"

namespace tallowen {

class HttpClient;
class JsonValue;

// One conversation with a client.
struct ClientChat {
    QString id;
    QString clientId;
    QString clientName;
    std::optional<QString> lastMessage;
    std::optional<QDateTime> lastAt;
    int unreadCount = 0;
    friend bool operator==(const ClientChat&, const ClientChat&) = default;
};

// One message of a chat. The text is kept as the service wrote it.
struct ClientChatMessage {
    QString id;
    QString senderName;
    bool isFromClient = false;
    QString text;
    std::optional<QDateTime> at;
    std::optional<QString> fileUrl;
    friend bool operator==(const ClientChatMessage&, const ClientChatMessage&) = default;
};

// The key of a chat's messages.
struct ChatMessagesKey {
    QString chatId;
    QString clientId;
    friend bool operator==(const ChatMessagesKey&, const ChatMessagesKey&) = default;
    friend size_t qHash(const ChatMessagesKey& key, size_t seed = 0) noexcept {
        return qHashMulti(seed, key.chatId, key.clientId);
    }
};

// The client id a chat id carries: chat ids are a client id (which may hold hyphens), a hyphen and the day
// as yyyy-mm-dd in ASCII digits. None when the id has no such form.
std::optional<QString> clientIdOfChat(const QString& chatId);

// Stateless; every failure reaches the caller.
class ClientChatsApi {
public:
    explicit ClientChatsApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    QCoro::Task<QList<ClientChat>> list() const;
    QCoro::Task<QList<ClientChatMessage>> messages(QString chatId, QString clientId) const;
    // The content goes trimmed. A refusal of the service fails like any other write.
    QCoro::Task<> send(QString chatId, QString clientId, QString content) const;
    // The new chat's id; empty when the reply names none.
    QCoro::Task<QString> start(QString clientId, QString message, QString subject) const;
    // The first 100 active clients.
    QCoro::Task<QList<PortalRef>> clients() const;
    QCoro::Task<QList<PortalRef>> clientProjects(QString clientId) const;

    // The readers and bodies of the calls above, for them and their tests. The body is the unwrapped
    // reply; readMessages throws JsonError when a message's file address is not a text.
    static QList<ClientChat> readChats(const JsonValue& body);
    static QList<ClientChatMessage> readMessages(const JsonValue& body);
    // A client, or one of a client's projects: "id" and the decoded "name".
    static QList<PortalRef> readRefs(const JsonValue& bodyMap, const char* key);
    static QByteArray sendBody(const QString& content);
    static QByteArray startBody(const QString& clientId, const QString& message, const QString& subject);

private:
    std::shared_ptr<HttpClient> client_;
};

// Kept alive; rebuilt when the HTTP client changes.
extern const Provider<std::shared_ptr<ClientChatsApi>> clientChatsApiProvider;
TALLOWEN_EXTERN_PROVIDER(clientChatsApiProvider);

}  // namespace tallowen
