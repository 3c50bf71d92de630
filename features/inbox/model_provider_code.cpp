// The code of this library's providers, compiled here once for the files that read them (their headers
// declare it compiled elsewhere: "Compiled once" in core/state/providers.h). A provider added to a header with
// its TALLOWEN_EXTERN_... line gets its type's lines here.

#include "features/inbox/application/incoming_notifications.h"
#include "features/inbox/application/notifications_controller.h"
#include "features/inbox/data/notifications_api.h"

namespace tallowen {

TALLOWEN_STATE_CODE(std::optional<QString>);
TALLOWEN_PLAIN_CODE(std::optional<QString>);
TALLOWEN_ASYNC_CODE(NotificationsController::Value);
TALLOWEN_ASYNC_NOTIFIER_CODE(NotificationsController);
TALLOWEN_FAMILY_CODE(notificationsProvider);
TALLOWEN_ASYNC_CODE(UnreadCountController::Value);
TALLOWEN_ASYNC_NOTIFIER_CODE(UnreadCountController);
TALLOWEN_STATE_CODE(InboxFilterController::State);
TALLOWEN_NOTIFIER_CODE(InboxFilterController);
TALLOWEN_ASYNC_CODE(NotificationSettingsController::Value);
TALLOWEN_ASYNC_NOTIFIER_CODE(NotificationSettingsController);
TALLOWEN_STATE_CODE(NotificationSettings);
TALLOWEN_PLAIN_CODE(NotificationSettings);
TALLOWEN_ASYNC_CODE(PushPermissionController::Value);
TALLOWEN_ASYNC_NOTIFIER_CODE(PushPermissionController);
TALLOWEN_STATE_CODE(std::shared_ptr<IncomingNotificationStream>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<IncomingNotificationStream>);
TALLOWEN_STATE_CODE(std::shared_ptr<NotificationsApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<NotificationsApi>);

}  // namespace tallowen
