#pragma once
// The notifications that arrive over the realtime socket, as one broadcast stream per socket. A new
// notification, an invitation into a team and the member's own removal from a team also reload the
// unread count (and the unread list, the invitations or the teams) before they are delivered.
//
//   auto stream = container.read(incomingNotificationsProvider);
//   listening = IncomingNotificationStream::listen(stream, [](const IncomingNotification& n) { ... });
#include <memory>

#include "core/state/state.h"
#include "core/utils/broadcast_stream.h"
#include "features/inbox/data/app_notification.h"

namespace tallowen {

using IncomingNotificationStream = BroadcastStream<IncomingNotification>;

// Delivers the notification in a later turn of the event loop to the listeners present then; nothing once
// the stream is closed or gone.
void postIncomingNotification(const std::shared_ptr<IncomingNotificationStream>& stream,
                              IncomingNotification notification);

// The stream of the current socket: silent without one, closed and made anew whenever the socket changes
// (sign-in, sign-out, a new connection) or the team's values are reset. Listeners follow this value and
// listen again to each new stream.
extern const Provider<std::shared_ptr<IncomingNotificationStream>> incomingNotificationsProvider;
TALLOWEN_EXTERN_PROVIDER(incomingNotificationsProvider);

}  // namespace tallowen
