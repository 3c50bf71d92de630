#pragma once
// The REST client of the member's notifications: the read and unread lists, the unread count, marking
// read, deleting, and the notification settings.
#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>

#include "core/state/providers.h"
#include "features/inbox/data/app_notification.h"

namespace tallowen {

class HttpClient;

// Stateless: one request per operation through the shared HTTP client; a refused envelope raises
// RequestException with the service's message. Ids go into paths percent-encoded.
class NotificationsApi {
public:
    explicit NotificationsApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    // The read list when `read`, else the unread one, in the service's order.
    QCoro::Task<QList<AppNotification>> list(bool read) const;
    QCoro::Task<int> unreadCount() const;
    QCoro::Task<> markRead(QString id) const;
    QCoro::Task<> readAll() const;
    QCoro::Task<> remove(QString id) const;
    QCoro::Task<NotificationSettings> settings() const;
    // The settings the service stored.
    QCoro::Task<NotificationSettings> updateSettings(NotificationSettings settings) const;

private:
    std::shared_ptr<HttpClient> client_;
};

// Rebuilt when the shared client changes.
extern const Provider<std::shared_ptr<NotificationsApi>> notificationsApiProvider;
TALLOWEN_EXTERN_PROVIDER(notificationsApiProvider);

}  // namespace tallowen
