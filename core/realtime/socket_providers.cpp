/*
 * Ties one socket to the signed-in user's id and hands its events out through one stream per
 * event. A change of the id invalidates the socket value, whose dispose callback logs out and
 * closes; the next build opens a socket for the new user. The streams watch the socket value, so
 * they are rebuilt with it and register their handler on the new socket.
 */
#include "core/realtime/socket_providers.h"

#include "core/json/json_writer.h"
#include "core/network/cookie_jar.h"
#include "core/network/network_providers.h"
#include "core/state/clock_provider.h"

namespace tallowen {

const Provider<std::optional<QString>> socketUserIdProvider(
    [](Ref) -> std::optional<QString> { return std::nullopt; }, ProviderOptions{.name = "socketUserIdProvider"});

const Provider<Clock*> realtimeClockProvider([](Ref ref) { return ref.watch(clockProvider); },
                                             ProviderOptions{.name = "realtimeClockProvider"});

const Provider<SocketOptions> socketSettingsProvider(
    [](Ref ref) {
        SocketOptions options;
        options.baseUrl = ref.watch(httpConfigProvider).baseUrl;
        return options;
    },
    ProviderOptions{.name = "socketSettingsProvider"});

const FutureProvider<SocketPtr> socketProvider(
    [](Ref ref) -> QCoro::Task<SocketPtr> {
        const std::optional<QString> userId = ref.watch(socketUserIdProvider);
        // Sign-out and a change of user close the socket at once, even while nobody reads it.
        ref.listen(socketUserIdProvider, [ref](const std::optional<QString>*, const std::optional<QString>&) {
            ref.invalidateSelf();
        });
        if (!userId) co_return SocketPtr();
        // Settings, cookies and clock are read, not watched: a change in them leaves a running
        // socket alone and counts from the next build on.
        SocketOptions options = ref.read(socketSettingsProvider);
        if (const auto jar = ref.read(cookieJarProvider)) options.cookieHeader = jar->cookieHeader(options.baseUrl);
        Clock* clock = ref.read(realtimeClockProvider);

        SocketPtr socket(new SocketIoClient(std::move(options), *clock), &deleteSocketSafely);
        const OrderedJson user = jsonOf(*userId);
        // The socket keeps this handler, so a shared pointer in it would be a cycle that keeps the
        // socket alive.
        std::weak_ptr<SocketIoClient> weak = socket;
        (void)socket->onConnect([weak, user] {
            if (const auto live = weak.lock()) live->send(wire(SocketEvent::login), user);
        });
        // The id is captured because the provider may already give the next user when this runs.
        // The logout must go out before close().
        ref.onDispose([socket, user] {
            if (socket->isConnected()) socket->send(wire(SocketEvent::logout), user);
            socket->close();
        });
        // Opened last, so that the login handler and the dispose callback are in place before it
        // connects.
        socket->open();
        co_return socket;
    },
    ProviderOptions{.autoDispose = false, .name = "socketProvider"});

const ProviderFamily<std::shared_ptr<SocketEventStream>, SocketEvent> socketEventProvider(
    [](Ref ref, SocketEvent event) {
        auto stream = std::make_shared<SocketEventStream>();
        const AsyncValue<SocketPtr> current = ref.watch(socketProvider);
        // hasData() holds for fresh data only, so an old socket kept over a reload or a failure is
        // not used.
        const SocketPtr socket = current.hasData() ? current.value() : nullptr;
        if (!socket) {
            ref.onDispose([stream] { stream->close(); });
            return stream;
        }
        std::weak_ptr<SocketEventStream> weakStream = stream;
        const auto id = socket->on(wire(event), [weakStream](const OrderedJson& payload) {
            if (const auto live = weakStream.lock()) live->add(payload);
        });
        std::weak_ptr<SocketIoClient> weakSocket = socket;
        // The handler goes before the stream closes, so no event reaches a closed stream. The
        // socket may be gone already, hence the weak pointer.
        ref.onDispose([weakSocket, id, stream] {
            if (const auto live = weakSocket.lock()) live->off(id);
            stream->close();
        });
        return stream;
    },
    ProviderOptions{.autoDispose = false, .name = "socketEventProvider", .resetWithTeam = true});

}  // namespace tallowen
