/*
 * Posts notifications over D-Bus and turns a click on one into a "notificationTapped" call with
 * its payload. Posting takes two asynchronous steps, a query for capabilities and then Notify, and
 * only the second reply gives the id that later signals refer to. posted_ finds an entry by id,
 * shownIds_ finds the latest id of an identifier, and order_ lists ids from oldest to newest;
 * remember and forget keep the three in step.
 */
#include "host/notification_bridge.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDebug>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include "host/activation.h"

namespace tallowen {

namespace {
// Entries kept for notifications the service never reported closed.
constexpr qsizetype kMaxRemembered = 256;

QDBusMessage serviceCall(const QString& method) {
    return QDBusMessage::createMethodCall(QLatin1String(NotificationBridge::kService),
                                          QLatin1String(NotificationBridge::kPath),
                                          QLatin1String(NotificationBridge::kInterface), method);
}
}  // namespace

NotificationBridge::NotificationBridge(ChannelEndpoint& channel, QWidget* window, QDBusConnection bus,
                                       QObject* parent)
    : QObject(parent), channel_(&channel), window_(window), bus_(std::move(bus)) {
    // Subscribing by the service's name makes the bus deliver only signals sent by its current owner.
    bus_.connect(QLatin1String(kService), QLatin1String(kPath), QLatin1String(kInterface),
                 QStringLiteral("ActionInvoked"), this, SLOT(onActionInvoked(uint, QString)));
    bus_.connect(QLatin1String(kService), QLatin1String(kPath), QLatin1String(kInterface),
                 QStringLiteral("NotificationClosed"), this, SLOT(onNotificationClosed(uint, uint)));
}

void NotificationBridge::postNotification(const QString& identifier, const QString& title,
                                          const QString& body, const QString& payload) {
    if (!bus_.isConnected()) return;
    // Asked anew for each notification, so the answer comes from the service that runs now. The
    // watcher is a child of the bridge, so no reply is handled after the bridge is gone.
    auto* watcher =
        new QDBusPendingCallWatcher(bus_.asyncCall(serviceCall(QStringLiteral("GetCapabilities"))), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, identifier, title, body, payload](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                QDBusPendingReply<QStringList> reply = *call;
                if (reply.isError()) {
                    qDebug().noquote()
                        << "[host] notification service unavailable:" << reply.error().message();
                    return;
                }
                // Only a service that reads the body as markup may get escaped text; another would
                // show the escapes literally.
                send(identifier, title, body, payload, reply.value().contains(QStringLiteral("body-markup")));
            });
}

void NotificationBridge::send(const QString& identifier, const QString& title, const QString& body,
                              const QString& payload, bool markup) {
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("tallowen"));
    hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    QDBusMessage notify = serviceCall(QStringLiteral("Notify"));
    // The second argument is the id to replace: the one remembered for this identifier, or 0 for a
    // new notification. The final -1 leaves the display time to the service.
    notify << QStringLiteral("Tallowen") << shownIds_.value(identifier, 0u) << QStringLiteral("tallowen")
           << title << (markup ? body.toHtmlEscaped() : body)
           << QStringList{QLatin1String(kDefaultAction), QStringLiteral("Open")} << hints << qint32(-1);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(notify), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, identifier, payload](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                QDBusPendingReply<uint> reply = *call;
                if (reply.isError()) {
                    qDebug().noquote() << "[host] notification not posted:" << reply.error().message();
                    return;
                }
                remember(reply.value(), identifier, payload);
            });
}

void NotificationBridge::remember(uint id, const QString& identifier, const QString& payload) {
    // If "a" was shown as 7 and the service answers 9, entry 7 is dropped here. If it answers 7
    // again, the forget(id) below removes the old entry, so the id is listed once, as the newest.
    if (const auto previous = shownIds_.constFind(identifier);
        previous != shownIds_.cend() && *previous != id) {
        forget(*previous);
    }
    forget(id);
    posted_.insert(id, Posted{identifier, payload});
    shownIds_.insert(identifier, id);
    // Every id in order_ must also be in posted_: forget returns early for an unknown id, and the
    // loop below would then never shrink the list. The 257th entry pushes out the oldest.
    order_.append(id);
    while (order_.size() > kMaxRemembered) forget(order_.front());
}

void NotificationBridge::forget(uint id) {
    const auto it = posted_.constFind(id);
    if (it == posted_.cend()) return;
    // The identifier may already point to a newer id, which must survive when the older one is
    // forgotten.
    if (shownIds_.value(it->identifier) == id) shownIds_.remove(it->identifier);
    posted_.erase(it);
    order_.removeOne(id);
}

void NotificationBridge::onActionInvoked(uint id, const QString& actionKey) {
    const auto it = posted_.constFind(id);
    if (it == posted_.cend() || actionKey != QLatin1String(kDefaultAction)) return;  // not ours
    // Copied because the entry may be forgotten before the queued turn runs, for instance when the
    // service reports the notification closed right after the click.
    const QString payload = it->payload;
    // The window and the channel are touched in a turn of their own, after the bus callback returns.
    QMetaObject::invokeMethod(
        this,
        [this, payload] {
            bringToFront(window_);
            if (channel_) channel_->invokeMethod(QStringLiteral("notificationTapped"), payload);
        },
        Qt::QueuedConnection);
}

void NotificationBridge::onNotificationClosed(uint id, uint) {
    // The reason for closing does not matter here, and ids that are not remembered are ignored by
    // forget.
    forget(id);
}

}  // namespace tallowen
