#pragma once
// The realtime socket of the signed-in user and the per-event streams, as observable values.
#include <QString>
#include <memory>
#include <optional>

#include "core/realtime/socket_event.h"
#include "core/realtime/socket_event_stream.h"
#include "core/realtime/socket_io_client.h"
#include "core/state/state.h"

namespace tallowen {

using SocketPtr = std::shared_ptr<SocketIoClient>;

// The signed-in user's id, or none while nobody is signed in. None here; start-up (desktop/app/bootstrap.cpp)
// makes it follow the user id of the sign-in controller's state (also while that state reloads or failed
// and still carries the previous user), so the socket is rebuilt only when the user changes.
extern const Provider<std::optional<QString>> socketUserIdProvider;
TALLOWEN_EXTERN_PROVIDER(socketUserIdProvider);

// The clock of reconnection delays and command time-outs; the scope's clockProvider unless replaced.
extern const Provider<Clock*> realtimeClockProvider;
TALLOWEN_EXTERN_PROVIDER(realtimeClockProvider);

// Address and reconnection settings of the socket; the cookie header is filled in per socket.
extern const Provider<SocketOptions> socketSettingsProvider;
TALLOWEN_EXTERN_PROVIDER(socketSettingsProvider);

// The socket of the signed-in user: none while nobody is signed in. Published at once (before it has
// connected); sends "0" with the user id on every connect, and "1" before it is closed when connected.
// Kept for as long as the user stays signed in.
extern const FutureProvider<SocketPtr> socketProvider;
TALLOWEN_EXTERN_FUTURE(socketProvider);

// One stream per event of the current socket; without a socket the stream never delivers. A member is
// rebuilt, its old stream closed, when the socket value changes (sign-in, sign-out, a new socket) and when
// a team switch resets the team's values; values that watch a member follow it. Not disposed otherwise.
extern const ProviderFamily<std::shared_ptr<SocketEventStream>, SocketEvent> socketEventProvider;
TALLOWEN_EXTERN_PROVIDER_FAMILY(socketEventProvider);

}  // namespace tallowen
