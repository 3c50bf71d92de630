#pragma once
// The one main window: its frame (kept across runs), the window channel and the native services the
// library reaches through it.

#include <QDBusConnection>
#include <QMainWindow>
#include <QPointer>
#include <QRect>

#include "host/window_channel.h"

class QSettings;

namespace tallowen {

class AppDelegate;
class LauncherBadge;
class LocalMethodChannel;
class MenuBarTimer;
class NotificationBridge;

class MainWindow : public QMainWindow {
public:
    static constexpr QSize kMinimumSize{1100, 700};
    static constexpr QSize kPreferredSize{1440, 900};
    static constexpr char kFrameKey[] = "TallowenMainWindow/geometry";

    // Sets the window up: frame, channel, notification bridge, tray timer, the delegate's link forwarder
    // and the channel's call handler. `settings` keeps the frame across runs; `delegate` and `badge` must
    // outlive the window; `bus` is the session bus, or another bus in tests.
    MainWindow(AppDelegate* delegate, LauncherBadge* badge, QSettings* settings, QDBusConnection bus);
    ~MainWindow() override;

    // The library's end of "tallowen/window".
    ChannelEndpoint* libraryChannel() const;
    ChannelEndpoint* hostChannel() const;

    NotificationBridge* notifications() const { return notifications_; }
    MenuBarTimer* menuBarTimer() const { return menuBarTimer_; }

    // The frame of a first run: the preferred size bounded by the screen's available area, centred in it.
    static QRect initialFrame(const QRect& available);

    void saveFrame();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void restoreFrame();

    AppDelegate* delegate_;
    QSettings* settings_;
    LocalMethodChannel* channel_ = nullptr;
    NotificationBridge* notifications_ = nullptr;
    MenuBarTimer* menuBarTimer_ = nullptr;
};

}  // namespace tallowen
