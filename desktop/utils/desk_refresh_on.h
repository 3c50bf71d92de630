#pragma once
// Re-loading a screen on realtime events:
//
//   deskRefreshOn(this, container, {SocketEvent::projectStatusChange, SocketEvent::taskStatusChange},
//                 [this] { watcher_->container().invalidate(overviewProvider); });
//
// The callback runs once per event of a listed kind (no debounce), for as long as the returned object lives;
// it is a child of `owner`, so it ends with the screen (delete it to stop earlier). Listening neither opens
// nor closes the realtime connection; a new socket (after sign-in or a team switch) is followed.
#include <QList>
#include <QObject>
#include <functional>

#include "core/realtime/socket_event.h"

namespace tallowen {

class Container;

QObject* deskRefreshOn(QObject* owner, Container& container, const QList<SocketEvent>& kinds,
                       std::function<void()> callback);

}  // namespace tallowen
