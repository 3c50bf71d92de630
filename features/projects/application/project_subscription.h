#pragma once
// Following a project: the signed-in person subscribes to (or unsubscribes from) its notifications.
#include <QCoroTask>
#include <QString>

namespace tallowen {

class Container;

// Sends the change over the realtime channel, then reloads the project's detail and waits for it, so its
// "subscribed" shows the result. Sends nothing for a person without a team-member id.
QCoro::Task<> setProjectSubscription(Container& container, QString projectId, bool subscribe);

}  // namespace tallowen
