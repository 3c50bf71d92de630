#pragma once
// Opening where a notification leads, switching to its team first when it belongs to another one.
#include "features/inbox/data/app_notification.h"

class QWidget;

namespace tallowen {

class Container;

// Goes to the target's location (nothing when it has none). When the target names a team other than the
// active one, the team is switched first; a failed switch is shown as an error notice over `context`
// (while it still exists) and nothing is opened.
void openNotification(QWidget* context, Container& container, const NotificationTarget& target);

}  // namespace tallowen
