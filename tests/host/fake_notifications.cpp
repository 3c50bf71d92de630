/*
 * Answers desktop notification calls on a test's bus and keeps what clients posted, so that a test
 * can check it. serve() makes the object reachable, Notify() logs to `posted` and hands out ids,
 * and a close request comes back as a signal.
 */
#include "tests/host/fake_notifications.h"

namespace tallowen::test {

bool FakeNotifications::serve(QDBusConnection bus) {
    // The object is exported before the name is claimed, so a client that sees the name finds the
    // object behind it. A failed export leaves the name unclaimed.
    return bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                              QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) &&
           bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

uint FakeNotifications::Notify(const QString& appName, uint replacesId, const QString& appIcon,
                               const QString& summary, const QString& body, const QStringList& actions,
                               const QVariantMap& hints, int expireTimeout) {
    // A replacement keeps its id and uses up no number: replacesId 0, 0, 1, 0 gives ids 1, 2, 1,
    // 3.
    const uint id = replacesId != 0 ? replacesId : nextId_++;
    posted.append(Posted{appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout, id});
    return id;
}

QStringList FakeNotifications::GetCapabilities() {
    return capabilities;
}

void FakeNotifications::CloseNotification(uint id) {
    // The signal goes out for any id, even one never posted, and `posted` keeps its entries.
    emit NotificationClosed(id, 3);
}

QString FakeNotifications::GetServerInformation(QString& vendor, QString& version, QString& specVersion) {
    vendor = QStringLiteral("tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("fake");
}

}  // namespace tallowen::test
