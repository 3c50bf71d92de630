/*
 * Talks to the chat service and turns its JSON into the chat types. Each call builds a path, a
 * query and perhaps a body, awaits the reply, unwraps the envelope and hands the rest to one of
 * the static readers, which need no network. The readers accept two spellings for several keys,
 * and lists that come either bare or under a named key. Calls share nothing but the HTTP client,
 * so they may run in any order.
 */
#include "features/portal/data/client_chats_api.h"

#include <QRegularExpression>
#include <QStringList>

#include "core/json/json_error.h"
#include "core/json/json_writer.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "features/portal/data/portal_readers.h"

namespace tallowen {

namespace {

const QString kChats = QStringLiteral("/api/v1/clients/portal/chats");
const QString kClients = QStringLiteral("/api/v1/clients/portal/clients");

// The first of two keys that holds a value (null counts as none).
JsonValue either(const JsonValue& item, const char* first, const char* second) {
    // Only null or absent moves on to the second key. An empty text under the first key counts as
    // a value and wins.
    const JsonValue value = item[first];
    return value.isNullOrAbsent() ? item[second] : value;
}

std::vector<JsonValue> listUnder(const JsonValue& body, const char* key) {
    // An object is searched under the key; anything else is read as the list itself, so {"chats":
    // [...]} and a bare [...] give the same result.
    return body.isObject() ? asJsonList(body[key]) : asJsonList(body);
}

QString chatPath(const QString& chatId) {
    return kChats + u'/' + encodePathSegment(chatId) + QStringLiteral("/messages");
}

}  // namespace

// Counts from the end, because the client id may hold hyphens itself. "acme-7-2024-03-09" splits
// into five pieces; the last three join to "2024-03-09" and match the day, and the first two give
// "acme-7".
std::optional<QString> clientIdOfChat(const QString& chatId) {
    const QStringList pieces = chatId.split(u'-');
    // The day alone takes three pieces, so an id with a client in front has at least four.
    if (pieces.size() < 4) return std::nullopt;
    // Checks the shape only, not the calendar: "2024-99-99" passes. Static, so the pattern is
    // built once and not for each chat.
    static const QRegularExpression day(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    const QString tail = pieces.mid(pieces.size() - 3).join(u'-');
    if (!day.match(tail).hasMatch()) return std::nullopt;
    return pieces.mid(0, pieces.size() - 3).join(u'-');
}

const Provider<std::shared_ptr<ClientChatsApi>> clientChatsApiProvider(
    [](Ref ref) { return std::make_shared<ClientChatsApi>(ref.watch(dioProvider)); },
    ProviderOptions{.autoDispose = false, .name = "clientChatsApiProvider"});

QList<ClientChat> ClientChatsApi::readChats(const JsonValue& body) {
    QList<ClientChat> chats;
    for (const JsonValue& item : listUnder(body, "chats")) {
        const JsonValue id = item["id"];
        // Entries without a usable id are left out, here and after the conversion below, since a
        // chat's messages can only be asked for by id. The rest of the list is still read.
        if (id.isAbsent()) continue;
        ClientChat chat;
        chat.id = portalId(id);
        if (chat.id.isEmpty()) continue;
        const JsonValue clientId = item["clientId"];
        // A client id sent by the service wins. Otherwise it is taken from the chat id, and it
        // stays empty when that has another form.
        if (!clientId.isNullOrAbsent()) chat.clientId = portalId(clientId);
        else chat.clientId = clientIdOfChat(chat.id).value_or(QString());
        chat.clientName = portalText(either(item, "clientName", "title"));
        const JsonValue last = item["lastMessage"];
        if (!last.isNullOrAbsent()) chat.lastMessage = portalText(last);
        chat.lastAt = portalDate(either(item, "lastMessageAt", "lastMessageTime"));
        chat.unreadCount = portalInt(item["unreadCount"]);
        chats.push_back(std::move(chat));
    }
    return chats;
}

QList<ClientChatMessage> ClientChatsApi::readMessages(const JsonValue& body) {
    QList<ClientChatMessage> messages;
    for (const JsonValue& item : listUnder(body, "messages")) {
        ClientChatMessage message;
        message.id = portalId(item["id"]);
        message.senderName = portalText(either(item, "senderName", "sender_name"));
        const JsonValue fromClient = item["isFromClient"];
        const JsonValue senderType = item["senderType"];
        // Either mark is enough. Only a real boolean true or exactly "client" counts, so a 1 or
        // "Client" leaves the message on the team's side.
        message.isFromClient = (fromClient.isBool() && fromClient.toBool()) ||
                               (senderType.isString() && senderType.toString() == QLatin1String("client"));
        const JsonValue text = either(item, "message", "content");
        message.text = portalOptionalRawText(text).value_or(QString());
        message.at = portalDate(either(item, "createdAt", "created_at"));
        const JsonValue file = either(item, "fileUrl", "file_url");
        // The address stays unset on null or absent. The throw below ends the reading of the whole
        // list, not just of this message.
        if (file.isString()) message.fileUrl = file.toString();
        else if (!file.isNullOrAbsent()) throw JsonError(file.path(), "expected a text or nothing");
        messages.push_back(std::move(message));
    }
    return messages;
}

QList<PortalRef> ClientChatsApi::readRefs(const JsonValue& bodyMap, const char* key) {
    QList<PortalRef> refs;
    // A reply that is not an object gives an empty list instead of an error.
    if (!bodyMap.isObject()) return refs;
    for (const JsonValue& item : asJsonList(bodyMap[key])) refs.push_back(PortalRef{portalId(item["id"]), portalText(item["name"])});
    return refs;
}

QByteArray ClientChatsApi::sendBody(const QString& content) {
    JsonObjectWriter body;
    // The attachments key is written even though this call has no files to send: its value is an
    // empty list.
    body.set("content", content.trimmed()).set("attachments", OrderedJson::array());
    return body.toBytes();
}

QByteArray ClientChatsApi::startBody(const QString& clientId, const QString& message, const QString& subject) {
    JsonObjectWriter body;
    // The recipient is fixed: a chat started here is addressed to the team of the organization,
    // never to one member.
    body.set("clientId", clientId).set("recipientType", QStringLiteral("team"));
    body.set("recipientId", QStringLiteral("organization")).set("subject", subject.trimmed());
    body.set("message", message.trimmed());
    return body.toBytes();
}

QCoro::Task<QList<ClientChat>> ClientChatsApi::list() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kChats);
    co_return readChats(ApiEnvelope::body(reply));
}

QCoro::Task<QList<ClientChatMessage>> ClientChatsApi::messages(QString chatId, QString clientId) const {
    const QString path = chatPath(chatId);
    // The client id travels in the query here and in send, while the chat id is part of the path.
    const HttpQuery query{{QStringLiteral("clientId"), clientId}};
    const HttpResponse reply = co_await apiCall(client_, "GET", path, query);
    co_return readMessages(ApiEnvelope::body(reply));
}

QCoro::Task<> ClientChatsApi::send(QString chatId, QString clientId, QString content) const {
    // The reply is read like every other write's, so a message the service refused is not taken as sent.
    return apiWrite(client_, "POST", chatPath(chatId), HttpQuery{{QStringLiteral("clientId"), clientId}},
                    sendBody(content));
}

QCoro::Task<QString> ClientChatsApi::start(QString clientId, QString message, QString subject) const {
    // Body and query are named locals, so they live in the coroutine's frame until the reply has
    // arrived.
    const QByteArray body = startBody(clientId, message, subject);
    const HttpQuery query;
    const HttpResponse reply = co_await apiCall(client_, "POST", kChats, query, body);
    const JsonValue map = ApiEnvelope::bodyMap(reply);
    // A reply without a chat id is not an error at this point: the chat was accepted, and the
    // caller gets an empty id to test for.
    const JsonValue chatId = map.isObject() ? map["chatId"] : JsonValue();
    co_return chatId.isNullOrAbsent() ? QString() : portalId(chatId);
}

QCoro::Task<QList<PortalRef>> ClientChatsApi::clients() const {
    const HttpQuery query{{QStringLiteral("page"), QStringLiteral("1")},
                          {QStringLiteral("limit"), QStringLiteral("100")},
                          {QStringLiteral("status"), QStringLiteral("active")}};
    const HttpResponse reply = co_await apiCall(client_, "GET", kClients, query);
    co_return readRefs(ApiEnvelope::bodyMap(reply), "clients");
}

QCoro::Task<QList<PortalRef>> ClientChatsApi::clientProjects(QString clientId) const {
    const QString path = kClients + u'/' + encodePathSegment(clientId) + QStringLiteral("/projects");
    const HttpResponse reply = co_await apiCall(client_, "GET", path);
    co_return readRefs(ApiEnvelope::bodyMap(reply), "projects");
}

}  // namespace tallowen
