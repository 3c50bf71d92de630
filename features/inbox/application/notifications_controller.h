#pragma once
// The member's notifications as observable values: the unread and read lists with marking read and
// deleting, the unread count, the filter the notifications panel shows, the notification settings and the
// push-permission state. Every value here is kept until the application ends; the loaded ones reload for
// a new team (the team-data reset) and for another signed-in user, and hold nothing while signed out.
//
//   co_await container.notifier(*notificationsProvider(InboxFilter::unread)).markRead(notification);
//   const int unread = container.read(unreadCountProvider).valueOr(0);
#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

#include "core/state/state.h"
#include "features/inbox/data/app_notification.h"

namespace tallowen {

// The id of the signed-in user (kept while the sign-in state reloads), none while signed out. The lists,
// the count and the settings reload when it changes, not on other changes of the user.
extern const Provider<std::optional<QString>> notificationsUserIdProvider;
TALLOWEN_EXTERN_PROVIDER(notificationsUserIdProvider);

// One list of notifications. The writes are optimistic: the list and the unread count change at once,
// and a failed request takes back only its own change (notifications that arrived meanwhile stay) and
// rethrows.
class NotificationsController : public AsyncNotifier<QList<AppNotification>> {
public:
    explicit NotificationsController(InboxFilter filter) : filter_(filter) {}
    QCoro::Task<QList<AppNotification>> build() override;

    // Only for an unread notification on the unread list (else nothing, no request): drops it, lowers the
    // count by one, and after success reloads the read list.
    QCoro::Task<> markRead(AppNotification notification);
    // Empties the list and lowers the count by the number of items; after success reloads the read list.
    QCoro::Task<> readAll();
    // Drops the notification; on the unread list also lowers the count by one.
    QCoro::Task<> remove(AppNotification notification);

    InboxFilter filter() const { return filter_; }

private:
    // Puts back the notifications `taken` removed from `held`, keeping what changed meanwhile.
    void restore(Edit& edit, const AsyncValue<QList<AppNotification>>& held, const QList<AppNotification>& taken);

    InboxFilter filter_;
};

extern const AsyncNotifierProviderFamily<NotificationsController, InboxFilter> notificationsProvider;
TALLOWEN_EXTERN_ASYNC_NOTIFIER_FAMILY(notificationsProvider);

// The number of unread notifications; reloads when the application returns to the foreground.
class UnreadCountController : public AsyncNotifier<int> {
public:
    QCoro::Task<int> build() override;
    // Adds `delta` (never below 0); nothing while the count has no value.
    void adjust(int delta);
};

extern const AsyncNotifierProvider<UnreadCountController> unreadCountProvider;
TALLOWEN_EXTERN_ASYNC_NOTIFIER(unreadCountProvider);

// The list the notifications panel shows; unread at first.
class InboxFilterController : public Notifier<InboxFilter> {
public:
    InboxFilter build() override { return InboxFilter::unread; }
    void set(InboxFilter filter) { setState(filter); }
};

extern const NotifierProvider<InboxFilterController> inboxFilterProvider;
TALLOWEN_EXTERN_NOTIFIER(inboxFilterProvider);

// The member's settings; also reloads after a team switch. All off while signed out.
class NotificationSettingsController : public AsyncNotifier<NotificationSettings> {
public:
    QCoro::Task<NotificationSettings> build() override;
    // Shows `settings` at once and saves them; the value becomes what the service stored. A failure puts
    // the earlier value back (unless something newer came meanwhile) and rethrows.
    QCoro::Task<> save(NotificationSettings settings);
};

extern const AsyncNotifierProvider<NotificationSettingsController> notificationSettingsProvider;
TALLOWEN_EXTERN_ASYNC_NOTIFIER(notificationSettingsProvider);

// The settings in force: the current (or last) value, else the defaults (pop-ups and the count on). The
// banner, the desktop notifications and the unread badges read this one.
extern const Provider<NotificationSettings> effectiveNotificationSettingsProvider;
TALLOWEN_EXTERN_PROVIDER(effectiveNotificationSettingsProvider);

// Always `notAsked`: the host asks the system for permission when it posts. Kept over a team switch.
class PushPermissionController : public AsyncNotifier<PushPermission> {
public:
    QCoro::Task<PushPermission> build() override;
};

extern const AsyncNotifierProvider<PushPermissionController> pushPermissionProvider;
TALLOWEN_EXTERN_ASYNC_NOTIFIER(pushPermissionProvider);

}  // namespace tallowen
