#pragma once
// System notifications through the desktop's notification service (org.freedesktop.Notifications). A
// click on a notification brings the window to the front and hands its payload back to the library as
// "notificationTapped".

#include <QDBusConnection>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "host/window_channel.h"

class QWidget;

namespace tallowen {

class NotificationBridge : public QObject {
    Q_OBJECT

public:
    NotificationBridge(ChannelEndpoint& channel, QWidget* window, QDBusConnection bus,
                       QObject* parent = nullptr);

    // Posts a notification at once. Asks the service for its capabilities first; when the service cannot
    // be reached nothing is posted and nothing is reported. A notification whose identifier is still
    // shown replaces it.
    void postNotification(const QString& identifier, const QString& title, const QString& body,
                          const QString& payload);

    static constexpr char kService[] = "org.freedesktop.Notifications";
    static constexpr char kPath[] = "/org/freedesktop/Notifications";
    static constexpr char kInterface[] = "org.freedesktop.Notifications";
    static constexpr char kDefaultAction[] = "default";

private slots:
    void onActionInvoked(uint id, const QString& actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    struct Posted {
        QString identifier;
        QString payload;
    };

    void send(const QString& identifier, const QString& title, const QString& body, const QString& payload,
              bool markup);
    void remember(uint id, const QString& identifier, const QString& payload);
    void forget(uint id);

    QPointer<ChannelEndpoint> channel_;
    QPointer<QWidget> window_;
    QDBusConnection bus_;
    QHash<uint, Posted> posted_;     // by the service's id
    QHash<QString, uint> shownIds_;  // the service's id of each identifier
    QList<uint> order_;              // oldest first, to bound the two tables
};

}  // namespace tallowen
