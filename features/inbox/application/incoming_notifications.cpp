/*
 * Turns the payloads of three socket events into notifications for the listeners of one stream. A
 * handler first invalidates the providers its event makes stale, then hands the payload to a
 * shared publish step, which drops it unless incomingOf finds a message in it; a payload without a
 * message can therefore still cause the reloads. Delivery goes through a zero-delay timer, so
 * listeners run after the socket handler has returned. The stream, the handlers and their
 * listenings belong to one build of the provider and end together in its dispose callback.
 */
#include "features/inbox/application/incoming_notifications.h"

#include <QTimer>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/json/json_reader.h"
#include "core/json/json_writer.h"
#include "core/realtime/socket_providers.h"
#include "features/inbox/application/notifications_controller.h"
#include "features/teams/application/teams_controller.h"

namespace tallowen {

void postIncomingNotification(const std::shared_ptr<IncomingNotificationStream>& stream,
                              IncomingNotification notification) {
    if (stream->closed()) return;
    // Only a weak reference waits in the timer, so a pending delivery does not keep a discarded
    // stream alive. The notification itself travels inside the callback.
    std::weak_ptr<IncomingNotificationStream> weak = stream;
    QTimer::singleShot(0, [weak, notification = std::move(notification)] {
        if (auto live = weak.lock()) live->add(notification);
    });
}

namespace {

// The notification a payload announces, or none: only an object with a non-empty text "message" counts.
std::optional<IncomingNotification> incomingOf(const OrderedJson& payload) {
    if (!payload.is_object()) return std::nullopt;
    // The payload is written out and parsed again because the shared readers used below,
    // readMessageParams and targetFromData, take a JsonValue and not the socket's OrderedJson.
    const JsonDocument document = JsonDocument::parse(toJsonBytes(payload));
    const JsonValue data = document.root();
    const JsonValue message = data["message"];
    if (!message.isString() || message.toString().isEmpty()) return std::nullopt;
    IncomingNotification incoming;
    incoming.message = message.toString();
    if (const JsonValue key = data["message_key"]; key.isString()) incoming.messageKey = key.toString();
    incoming.messageParams = readMessageParams(data);
    incoming.target = targetFromData(data);
    if (const JsonValue team = data["team"]; team.isString()) incoming.team = team.toString();
    return incoming;
}

// A removal of somebody else from a team: the payload names another user.
bool removesAnotherUser(const OrderedJson& payload, const std::optional<QString>& userId) {
    // A payload that is no object, or that names nobody, is treated as the member's own removal.
    if (!payload.is_object()) return false;
    const auto removed = payload.find("removedUserId");
    if (removed == payload.end() || removed->is_null()) return false;
    // An id sent as a number is compared by its JSON text, so 42 matches the user id "42".
    const QString removedId =
        removed->is_string() ? QString::fromStdString(removed->get<std::string>()) : QString::fromStdString(removed->dump());
    // With nobody signed in, a named removal counts as somebody else's and the caller ignores it.
    return !userId || removedId != *userId;
}

}  // namespace

const Provider<std::shared_ptr<IncomingNotificationStream>> incomingNotificationsProvider(
    [](Ref ref) {
        auto stream = std::make_shared<IncomingNotificationStream>();
        // Each member follows the socket: silent without one, made anew with a new one.
        const auto notifications = ref.watch(socketEventProvider(SocketEvent::notificationsUpdate));
        const auto invitations = ref.watch(socketEventProvider(SocketEvent::teamInvitation));
        const auto removals = ref.watch(socketEventProvider(SocketEvent::teamMemberRemoved));

        const auto publish = [stream](const OrderedJson& payload) {
            if (std::optional<IncomingNotification> incoming = incomingOf(payload))
                postIncomingNotification(stream, std::move(*incoming));
        };
        auto listenings = std::make_shared<std::vector<SocketEventStream::Listening>>();
        listenings->push_back(SocketEventStream::listen(notifications, [ref, publish](const OrderedJson& payload) {
            ref.invalidate(unreadCountProvider);
            ref.invalidate(*notificationsProvider(InboxFilter::unread));
            publish(payload);
        }));
        listenings->push_back(SocketEventStream::listen(invitations, [ref, publish](const OrderedJson& payload) {
            ref.invalidate(unreadCountProvider);
            ref.invalidate(teamInvitesProvider);
            publish(payload);
        }));
        listenings->push_back(SocketEventStream::listen(removals, [ref, publish](const OrderedJson& payload) {
            // Leaves before any reload. The user id is read when the event arrives and not
            // watched, so a new id does not by itself rebuild the stream.
            if (removesAnotherUser(payload, ref.read(notificationsUserIdProvider))) return;
            ref.invalidate(unreadCountProvider);
            ref.invalidate(teamsProvider);
            publish(payload);
        }));
        ref.onDispose([stream, listenings] {
            // The listenings are dropped before the stream closes, so the handlers are detached by
            // the time it ends.
            listenings->clear();
            stream->close();
        });
        return stream;
    },
    ProviderOptions{false, "incomingNotificationsProvider"});

}  // namespace tallowen
