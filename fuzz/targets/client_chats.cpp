// The readers of the client chats: the chat list, a chat's messages and the client and project lists.
// Promises: a reader either gives its list or throws JsonError (never another error, and only the
// messages' file address may throw); two readings of the same JSON are equal; every listed chat has an id.
#include <QByteArray>
#include <optional>
#include <string>
#include <string_view>

#include "core/json/json_error.h"
#include "core/json/json_reader.h"
#include "features/portal/data/client_chats_api.h"
#include "fuzz/fuzz_target.h"

namespace tallowen::fuzz {
namespace {

constexpr const char* kTarget = "client_chats";

void readAll(const JsonValue& json, const JsonValue& twin) {
    const QList<ClientChat> chats = ClientChatsApi::readChats(json);
    FUZZ_CHECK(chats == ClientChatsApi::readChats(twin));
    for (const ClientChat& chat : chats) FUZZ_CHECK(!chat.id.isEmpty());
    std::optional<QList<ClientChatMessage>> messages, again;
    try {
        messages = ClientChatsApi::readMessages(json);
    } catch (const JsonError&) {
    }
    try {
        again = ClientChatsApi::readMessages(twin);
    } catch (const JsonError&) {
    }
    FUZZ_CHECK(messages == again);
    FUZZ_CHECK(ClientChatsApi::readRefs(json, "clients") == ClientChatsApi::readRefs(twin, "clients"));
    const std::optional<QString> clientId = clientIdOfChat(json.isString() ? json.toString() : QString());
    if (clientId) FUZZ_CHECK(json.toString().startsWith(*clientId));
}

}  // namespace

int client_chats(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    forEachRecordPlace(text, readAll);
    return 0;
}

}  // namespace tallowen::fuzz
