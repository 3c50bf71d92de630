#pragma once
// The application's side of the window channel "tallowen/window": operations that send calls to the host
// program and three streams fed by the calls the host sends. Without a host (the library run alone) every
// call has no effect and `takePendingLink` yields none.

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace tallowen {

class ChannelEndpoint;

// A broadcast stream of texts from the host. Each event reaches the listeners present when it is
// delivered, in a later turn of the event loop than the host's call; nobody gets it later.
class DeskWindowStream : public QObject {
    Q_OBJECT

public:
    // Drops its listener when destroyed.
    class [[nodiscard]] Subscription {
    public:
        Subscription() = default;
        explicit Subscription(QMetaObject::Connection connection) : connection_(std::move(connection)) {}
        Subscription(Subscription&& other) noexcept : connection_(std::exchange(other.connection_, {})) {}
        Subscription& operator=(Subscription&& other) noexcept {
            if (this != &other) {
                cancel();
                connection_ = std::exchange(other.connection_, {});
            }
            return *this;
        }
        ~Subscription() { cancel(); }
        void cancel() { QObject::disconnect(connection_); }
        explicit operator bool() const { return bool(connection_); }

    private:
        QMetaObject::Connection connection_;
    };

    // Calls `listener` for each event from now on, until the subscription is dropped or `context` ends.
    Subscription listen(QObject* context, std::function<void(const QString&)> listener);
    bool hasListeners() const;

    // Delivers the value to the listeners in a later turn of the event loop.
    void add(const QString& value);

signals:
    void delivered(const QString& value);
};

class DeskWindow {
public:
    // Joins the library to the host's end of the channel; null detaches it. The entry does this once.
    static void attach(ChannelEndpoint* channel);

    static void startDrag();
    static void zoom();
    // Asks the host to bring the window to the front (after a sign-in in the browser).
    static void focus();
    // Shows the count as the launcher badge: none below 1, the number up to 99, "99+" from 100.
    static void setBadge(int count);
    static void notify(const QString& id, const QString& title, const QString& body, const QString& payload);
    // With a clock shows or updates the tray timer; without one removes it.
    static void setMenuBarTimer(const std::optional<QString>& clock, const QString& task = {},
                                const QString& stop = {}, const QString& open = {});
    // Asks the host for the link it holds; `done` gets it, or none when there is none or no host. `done`
    // is not called when `context` has ended by then.
    static void takePendingLink(QObject* context, std::function<void(std::optional<QString>)> done);

    // Links of the "tallowen" scheme opened while the application runs.
    static DeskWindowStream& links();
    // Payloads of clicked notifications.
    static DeskWindowStream& taps();
    // "stop" and "open", the choices of the tray timer's menu.
    static DeskWindowStream& menuBarActions();

    static std::optional<QString> badgeText(int count);

private:
    static void call(const QString& method, const QVariant& argument = {});
    static void installHandler();
};

}  // namespace tallowen
