// Client chats: the chat and message readers, the client id a chat id carries, the request bodies, and the
// calls over a scripted service (paths with encoded ids, the envelope of a send).
#include "features/portal/data/client_chats_api.h"

#include <gtest/gtest.h>

#include "core/json/json_error.h"
#include "core/json/json_reader.h"
#include "core/network/network_providers.h"
#include "core/utils/errors.h"
#include "features/portal/application/client_chats.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

QList<ClientChat> chatsOf(const char* json) {
    const JsonDocument doc = JsonDocument::parse(QByteArray(json));
    return ClientChatsApi::readChats(doc.root());
}

QList<ClientChatMessage> messagesOf(const char* json) {
    const JsonDocument doc = JsonDocument::parse(QByteArray(json));
    return ClientChatsApi::readMessages(doc.root());
}

TEST(ClientIdOfChat, DayTailsOnly) {
    const struct {
        const char* chatId;
        std::optional<QString> clientId;
    } table[] = {
        {"3f2a-91c0-2024-05-17", QStringLiteral("3f2a-91c0")},
        {"acme-2024-05-17", QStringLiteral("acme")},
        {"acme-2024-5-17", std::nullopt},   // one-digit month
        {"2024-05-17", std::nullopt},       // three pieces only
        {"-2024-05-17", QString()},         // an empty client id before the day
        {"acme-2024-05-17x", std::nullopt},
        {"acme-２０２４-05-17", std::nullopt},  // digits other than 0 to 9
        {"acme-٢٠٢٤-05-17", std::nullopt},
        {"a-b-c-d-2026-01-02", QStringLiteral("a-b-c-d")},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.chatId);
        EXPECT_EQ(clientIdOfChat(QString::fromUtf8(row.chatId)), row.clientId);
    }
}

TEST(ClientChatReader, KeysFallbacksAndLeftOutChats) {
    const QList<ClientChat> chats = chatsOf(R"({"chats": [
        {"id": "3f2a-91c0-2024-05-17", "clientName": "Tom &amp; Jerry", "lastMessage": "a &lt;b&gt;",
         "lastMessageAt": "2026-01-02T10:00:00Z", "unreadCount": 2.5},
        {"id": 7, "clientId": 12, "title": "Titled", "lastMessageTime": "2026-01-03", "unreadCount": " 0x10 "},
        {"id": "acme-2024-5-17", "lastMessage": null, "lastMessageAt": "soon", "unreadCount": "7.0"},
        {"id": ""},
        {"clientName": "no id"},
        5
    ]})");
    ASSERT_EQ(chats.size(), 3);
    EXPECT_EQ(chats[0].id, "3f2a-91c0-2024-05-17");
    EXPECT_EQ(chats[0].clientId, "3f2a-91c0");
    EXPECT_EQ(chats[0].clientName, "Tom & Jerry");
    EXPECT_EQ(chats[0].lastMessage, QStringLiteral("a <b>"));
    EXPECT_EQ(chats[0].lastAt, QDateTime(QDate(2026, 1, 2), QTime(10, 0), Qt::UTC));
    EXPECT_EQ(chats[0].unreadCount, 3);
    EXPECT_EQ(chats[1].id, "7");
    EXPECT_EQ(chats[1].clientId, "12");
    EXPECT_EQ(chats[1].clientName, "Titled");
    EXPECT_EQ(chats[1].lastAt, QDateTime(QDate(2026, 1, 3), QTime(0, 0)));
    EXPECT_EQ(chats[1].unreadCount, 16);
    EXPECT_EQ(chats[2].clientId, "");
    EXPECT_EQ(chats[2].clientName, "");
    EXPECT_EQ(chats[2].lastMessage, std::nullopt);
    EXPECT_EQ(chats[2].lastAt, std::nullopt);
    EXPECT_EQ(chats[2].unreadCount, 0);

    // A bare list is the chat list too.
    EXPECT_EQ(chatsOf(R"([{"id": "c1", "clientId": "k"}])").size(), 1);
    EXPECT_TRUE(chatsOf(R"("nothing")").isEmpty());
}

TEST(ClientChatReader, MessagesSidesTextsAndTheStrictFileAddress) {
    const QList<ClientChatMessage> messages = messagesOf(R"({"messages": [
        {"id": "m1", "senderType": "client", "content": "Fish &amp; chips", "created_at": "2026-01-02T10:00:00Z"},
        {"id": 2, "isFromClient": "true", "senderType": "team", "message": "Hi", "content": "ignored",
         "sender_name": "Ann &amp; Bo", "fileUrl": "https://files/x.pdf"},
        {"isFromClient": true, "message": 42, "createdAt": "later", "file_url": null}
    ]})");
    ASSERT_EQ(messages.size(), 3);
    EXPECT_TRUE(messages[0].isFromClient);
    EXPECT_EQ(messages[0].text, "Fish &amp; chips");  // message texts are kept as written
    EXPECT_EQ(messages[0].at, QDateTime(QDate(2026, 1, 2), QTime(10, 0), Qt::UTC));
    EXPECT_FALSE(messages[1].isFromClient);
    EXPECT_EQ(messages[1].id, "2");
    EXPECT_EQ(messages[1].text, "Hi");
    EXPECT_EQ(messages[1].senderName, "Ann & Bo");
    EXPECT_EQ(messages[1].fileUrl, QStringLiteral("https://files/x.pdf"));
    EXPECT_TRUE(messages[2].isFromClient);
    EXPECT_EQ(messages[2].id, "null");
    EXPECT_EQ(messages[2].text, "42");
    EXPECT_EQ(messages[2].at, std::nullopt);
    EXPECT_EQ(messages[2].fileUrl, std::nullopt);

    for (const char* bad : {R"([{"id": "m", "fileUrl": 3}])", R"([{"id": "m", "file_url": {"a": 1}}])"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(messagesOf(bad), JsonError);
    }
}

TEST(ClientChatBodies, SendAndStartGolden) {
    EXPECT_EQ(ClientChatsApi::sendBody("  hello there \n").toStdString(), R"({"content":"hello there","attachments":[]})");
    EXPECT_EQ(ClientChatsApi::startBody("k1", "  first message ", "  Subject  ").toStdString(),
              R"({"clientId":"k1","recipientType":"team","recipientId":"organization","subject":"Subject",)"
              R"("message":"first message"})");
}

class ClientChatsCalls : public ::testing::Test {
protected:
    ClientChatsCalls() {
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        container = std::make_unique<Container>(test::scriptedScope(transport));
    }
    std::shared_ptr<ClientChatsApi> api() { return container->read(clientChatsApiProvider); }

    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::unique_ptr<Container> container;
};

TEST_F(ClientChatsCalls, PathsQueriesAndReplies) {
    transport->on("GET", "/api/v1/clients/portal/chats/a%2Fb%20c/messages",
                  FakeReply::json(200, R"({"done": true, "body": {"messages": [{"id": "m1", "message": "x"}]}})"));
    const QList<ClientChatMessage> messages = test::waitFor(api()->messages("a/b c", "k 1"));
    ASSERT_EQ(messages.size(), 1);
    const HttpRequest read = transport->requestsTo("GET", "/api/v1/clients/portal/chats/a%2Fb%20c/messages").last();
    EXPECT_EQ(read.query, HttpQuery({{QStringLiteral("clientId"), QStringLiteral("k 1")}}));

    transport->on("GET", "/api/v1/clients/portal/clients",
                  FakeReply::json(200, R"({"done": true, "body": {"clients": [{"id": 4, "name": "A &amp; B"}]}})"));
    EXPECT_EQ(test::waitFor(api()->clients()), QList<PortalRef>({PortalRef{"4", "A & B"}}));
    EXPECT_EQ(transport->requestsTo("GET", "/api/v1/clients/portal/clients").last().query,
              HttpQuery({{"page", "1"}, {"limit", "100"}, {"status", "active"}}));

    transport->on("GET", "/api/v1/clients/portal/clients/k%2F1/projects",
                  FakeReply::json(200, R"({"done": true, "body": {"projects": [{"id": "p1", "name": "One"}]}})"));
    EXPECT_EQ(test::waitFor(api()->clientProjects("k/1")), QList<PortalRef>({PortalRef{"p1", "One"}}));

    transport->on("POST", "/api/v1/clients/portal/chats", FakeReply::json(200, R"({"done": true, "body": {"chatId": 9}})"));
    EXPECT_EQ(test::waitFor(api()->start("k1", "m", "sub")), "9");
    transport->on("POST", "/api/v1/clients/portal/chats", FakeReply::json(200, R"({"done": true, "body": {}})"));
    EXPECT_EQ(test::waitFor(api()->start("k1", "m", "sub")), "");
}

TEST_F(ClientChatsCalls, ARefusedSendFails) {
    const QString path = QStringLiteral("/api/v1/clients/portal/chats/c1/messages");
    transport->on("POST", path, FakeReply::json(200, R"({"done": true, "body": null})"));
    EXPECT_NO_THROW(test::waitFor(api()->send("c1", "k1", " hi ")));
    EXPECT_EQ(transport->requestsTo("POST", path).last().body->toStdString(), R"({"content":"hi","attachments":[]})");
    // A message the service refused is not taken as sent.
    transport->on("POST", path, FakeReply::json(200, R"({"done": false, "message": "Closed"})"));
    EXPECT_THROW(test::waitFor(api()->send("c1", "k1", "hi")), AppException);
}

}  // namespace
}  // namespace tallowen
