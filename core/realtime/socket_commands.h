#pragma once
// Requests over the realtime socket: a request answered by a broadcast reply event, a command answered
// by an acknowledgement, and a plain send; plus the project commands built on them.
#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "core/realtime/socket_event.h"
#include "core/realtime/socket_providers.h"

namespace tallowen {

class SocketCommands {
public:
    using SocketSource = std::function<QCoro::Task<SocketPtr>()>;
    using Accept = std::function<bool(const OrderedJson& reply)>;

    struct RequestOptions {
        std::optional<QString> errorEvent;   // an event name whose accepted payloads refuse the request
        std::optional<SocketEvent> replyOn;  // replies arrive under this event instead of the sent one
    };

    static constexpr qint64 timeoutMs = 10000;
    static constexpr qint64 emptyReplyGraceMs = 1500;

    SocketCommands(SocketSource socket, Clock& clock) : socket_(std::move(socket)), clock_(clock) {}

    // Sends `event` and gives the first reply that `accept` takes. `payload` is a map; it travels as its
    // JSON text when `encode`, else as the map.
    QCoro::Task<OrderedJson> request(SocketEvent event, OrderedJson payload, bool encode, Accept accept,
                                     RequestOptions options = {});
    // As request, offering only map replies to `accept`; the result is the accepted map.
    QCoro::Task<OrderedJson> requestMap(SocketEvent event, OrderedJson payload, Accept accept,
                                        RequestOptions options = {}, bool encode = true);
    // Sends the payload's JSON text with an acknowledgement; completes on {"success": true}.
    QCoro::Task<> requestAck(SocketEvent event, OrderedJson payload);
    // Sends the payload map without any answer; without a connected socket nothing is sent.
    QCoro::Task<> emitEvent(SocketEvent event, OrderedJson payload);

    QCoro::Task<> setProjectStatus(QString projectId, QString statusId);
    QCoro::Task<> setProjectHealth(QString projectId, QString healthId);
    QCoro::Task<> setProjectCategory(QString projectId, QString categoryId);
    QCoro::Task<> setProjectDate(QString projectId, QString date, bool start);
    // The reply list of the project's subscribers.
    QCoro::Task<OrderedJson> setProjectSubscribed(QString projectId, bool subscribe, QString teamMemberId,
                                                  QString userId);
    // The reply map; refusals for incomplete dependencies and phase guards fail with their codes.
    QCoro::Task<OrderedJson> changeTaskStatus(QString taskId, QString statusId,
                                              std::optional<QString> parentTaskId, QString teamId);

    // Reply decoding: a text that starts with "{" or "[" and parses becomes the parsed value.
    static OrderedJson decodeReply(const OrderedJson& raw);

    // Pieces of accept rules. Values compare as JSON: the number 5 is not the text "5".
    // Whether `reply` is a map whose `key` holds `expected`.
    static bool fieldEquals(const OrderedJson& reply, const char* key, const OrderedJson& expected);
    // Whether `reply` is a map with `key` (whatever its value).
    static bool hasField(const OrderedJson& reply, const char* key);
    // The text under `key` of a map reply; none when it is missing or not a text.
    static std::optional<QString> textField(const OrderedJson& reply, const char* key);

private:
    QCoro::Task<SocketPtr> connectedSocket();

    SocketSource socket_;
    Clock& clock_;
};

extern const Provider<std::shared_ptr<SocketCommands>> socketCommandsProvider;
TALLOWEN_EXTERN_PROVIDER(socketCommandsProvider);

}  // namespace tallowen
