#pragma once
// The host's side of "tallowen/window": the handler of calls from the library and the link forwarder.

#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

#include "host/window_channel.h"

class QWidget;

namespace tallowen {

class AppDelegate;
class LauncherBadge;
class MenuBarTimer;
class NotificationBridge;

// What the calls act on. Held weakly: a call that needs the window or one of its services does nothing once
// it is gone.
struct WindowCallContext {
    QPointer<QWidget> window;
    QPointer<NotificationBridge> notifications;
    QPointer<MenuBarTimer> menuBarTimer;
    AppDelegate* delegate = nullptr;
    LauncherBadge* badge = nullptr;
};

// Handles one call from the library and answers it: null for the known methods, NotImplemented for any
// other name.
void handleWindowCall(const WindowCallContext& context, const QString& method, const QVariant& argument,
                      ChannelResult result);

// Brings the window to the front and sends "openLink" with the link. When the library does not confirm
// that it took the link (no handler yet, or nobody listening), the link is held as the delegate's pending
// link until the library collects it with "takePendingLink".
void forwardLink(ChannelEndpoint& channel, AppDelegate& delegate, QWidget* window, const QString& link);

// The argument as a map of text to text; none for anything else, a map with any other value included.
std::optional<QMap<QString, QString>> stringMap(const QVariant& argument);

}  // namespace tallowen
