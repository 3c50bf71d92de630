#pragma once
// The notifications that arrive over the realtime socket, as one broadcast stream per socket. A new
// notification, an invitation into a team and the member's own removal from a team also reload the
// unread count (and the unread list, the invitations or the teams) before they are delivered.
//
//   auto stream = container.read(incomingNotificationsProvider);
//   listening = IncomingNotificationStream::listen(stream, [](const IncomingNotification& n) { ... });
#include <QtGlobal>
#include <functional>
#include <map>
#include <memory>

#include "core/state/state.h"
#include "features/inbox/data/app_notification.h"

namespace tallowen {

class IncomingNotificationStream {
public:
    using Listener = std::function<void(const IncomingNotification&)>;

    // A listener's registration; dropping it removes the listener.
    class [[nodiscard]] Listening {
    public:
        Listening() = default;
        Listening(std::weak_ptr<IncomingNotificationStream> stream, quint64 id) : stream_(std::move(stream)), id_(id) {}
        Listening(Listening&& other) noexcept : stream_(std::move(other.stream_)), id_(other.id_) {}
        Listening& operator=(Listening&& other) noexcept {
            if (this != &other) {
                cancel();
                stream_ = std::move(other.stream_);
                id_ = other.id_;
            }
            return *this;
        }
        Listening(const Listening&) = delete;
        Listening& operator=(const Listening&) = delete;
        ~Listening() { cancel(); }
        void cancel() {
            if (auto stream = stream_.lock()) stream->listeners_.erase(id_);
            stream_.reset();
        }

    private:
        std::weak_ptr<IncomingNotificationStream> stream_;
        quint64 id_ = 0;
    };

    static Listening listen(const std::shared_ptr<IncomingNotificationStream>& self, Listener listener);

    // Delivers the notification in a later turn of the event loop to the listeners present then.
    static void add(const std::shared_ptr<IncomingNotificationStream>& self, IncomingNotification notification);
    // Nothing is delivered any more, also what was added but not yet delivered.
    void close();
    bool closed() const { return closed_; }
    int listenerCount() const { return int(listeners_.size()); }

private:
    void deliver(const IncomingNotification& notification);

    std::map<quint64, Listener> listeners_;
    quint64 nextId_ = 1;
    bool closed_ = false;
};

// The stream of the current socket: silent without one, closed and made anew whenever the socket changes
// (sign-in, sign-out, a new connection) or the team's values are reset. Listeners follow this value and
// listen again to each new stream.
extern const Provider<std::shared_ptr<IncomingNotificationStream>> incomingNotificationsProvider;

}  // namespace tallowen
