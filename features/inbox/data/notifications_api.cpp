/*
 * Turns each inbox operation into one HTTP request through the shared client and reads the body of
 * the reply's envelope into records. Operations with a result go through apiCall and unpack a
 * list, a map or a bare value; those without one go through apiWrite. The object keeps nothing but
 * the client, so lists and counts already held by callers do not change when a notification is
 * marked or removed here.
 */
#include "features/inbox/data/notifications_api.h"

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"

namespace tallowen {

const Provider<std::shared_ptr<NotificationsApi>> notificationsApiProvider(
    [](Ref ref) { return std::make_shared<NotificationsApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "notificationsApiProvider"});

namespace {

QString notificationPath(const QString& id) {
    // The id comes from the service's lists; encoded so that it always names one segment.
    return QStringLiteral("/api/v1/notifications/") + encodePathSegment(id);
}

}  // namespace

// list(true) sends the filter "Read" and list(false) sends "Unread".
QCoro::Task<QList<AppNotification>> NotificationsApi::list(bool read) const {
    HttpQuery query{{QStringLiteral("filter"), inboxFilterQuery(read ? InboxFilter::read : InboxFilter::unread)}};
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/notifications"), query);
    co_return readEach<AppNotification>(ApiEnvelope::bodyList(reply));
}

// The body is the bare number itself, not an object with a count key.
QCoro::Task<int> NotificationsApi::unreadCount() const {
    const HttpResponse reply =
        co_await apiCall(client_, "GET", QStringLiteral("/api/v1/notifications/unread-count"));
    co_return record_json::looseInt(ApiEnvelope::body(reply));
}

// The id is taken by value so that it lives in the coroutine's frame and not in the caller's.
QCoro::Task<> NotificationsApi::markRead(QString id) const {
    co_await apiWrite(client_, "PUT", notificationPath(id));
}

QCoro::Task<> NotificationsApi::readAll() const {
    co_await apiWrite(client_, "PUT", QStringLiteral("/api/v1/notifications/read-all"));
}

// Uses the same path as markRead; only the verb tells deleting from marking.
QCoro::Task<> NotificationsApi::remove(QString id) const {
    co_await apiWrite(client_, "DELETE", notificationPath(id));
}

QCoro::Task<NotificationSettings> NotificationsApi::settings() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/settings/notifications"));
    co_return NotificationSettings::fromJson(ApiEnvelope::bodyMap(reply));
}

// The result is read from the reply, not copied from the argument, so it can differ from what was
// sent.
QCoro::Task<NotificationSettings> NotificationsApi::updateSettings(NotificationSettings settings) const {
    const QByteArray body = settings.toJson().toBytes();
    const HttpResponse reply = co_await apiCall(client_, "PUT", QStringLiteral("/api/v1/settings/notifications"),
                                                HttpQuery(), body);
    co_return NotificationSettings::fromJson(ApiEnvelope::bodyMap(reply));
}

}  // namespace tallowen
