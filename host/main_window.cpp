/*
 * Builds the window in a fixed order: the frame, the channel, the services that send over its host
 * end, and last the handlers that let links and method calls in. The channel, the bridge and the
 * timer are children of the window, so Qt deletes them with it. The frame is read once at
 * construction and written on each close event.
 */
#include "host/main_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

#include "host/app_delegate.h"
#include "host/menu_bar_timer.h"
#include "host/method_channel.h"
#include "host/notification_bridge.h"
#include "host/window_calls.h"

namespace tallowen {

MainWindow::MainWindow(AppDelegate* delegate, LauncherBadge* badge, QSettings* settings, QDBusConnection bus)
    : delegate_(delegate), settings_(settings) {
    setMinimumSize(kMinimumSize);
    restoreFrame();
    setWindowTitle(QStringLiteral("Tallowen"));

    channel_ = new LocalMethodChannel(QString::fromLatin1(kWindowChannelName), this);
    ChannelEndpoint& host = *channel_->hostEnd();
    notifications_ = new NotificationBridge(host, this, std::move(bus), this);
    menuBarTimer_ = new MenuBarTimer(host, this, this);

    if (delegate_) {
        // The delegate keeps this handler after the constructor returns, so it holds guarded
        // pointers that turn null once the window or channel is gone.
        QPointer<ChannelEndpoint> channel(&host);
        QPointer<MainWindow> window(this);
        delegate_->setLinkHandler([channel, window, delegate](const QString& link) {
            if (channel) forwardLink(*channel, *delegate, window, link);
        });
    }
    WindowCallContext context{QPointer<QWidget>(this), notifications_, menuBarTimer_, delegate_, badge};
    host.setMethodCallHandler(
        [context](const QString& method, const QVariant& argument, ChannelResult result) {
            handleWindowCall(context, method, argument, std::move(result));
        });
}

MainWindow::~MainWindow() {
    // Links that arrive after the window are held again.
    if (delegate_) delegate_->setLinkHandler({});
}

ChannelEndpoint* MainWindow::libraryChannel() const {
    return channel_->libraryEnd();
}
ChannelEndpoint* MainWindow::hostChannel() const {
    return channel_->hostEnd();
}

// An available area of 1920x1040 at (0, 0) gives 1440x900 at (240, 70); one of 1280x720 is filled
// completely.
QRect MainWindow::initialFrame(const QRect& available) {
    const QSize size(std::min(available.width(), kPreferredSize.width()),
                     std::min(available.height(), kPreferredSize.height()));
    return QRect(available.x() + (available.width() - size.width()) / 2,
                 available.y() + (available.height() - size.height()) / 2, size.width(), size.height());
}

void MainWindow::restoreFrame() {
    if (settings_) {
        const QByteArray saved = settings_->value(QLatin1String(kFrameKey)).toByteArray();
        // A missing frame, or bytes that Qt refuses, falls through to the first-run frame.
        if (!saved.isEmpty() && restoreGeometry(saved)) return;
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        setGeometry(initialFrame(screen->availableGeometry()));
    }
}

void MainWindow::saveFrame() {
    if (!settings_) return;
    settings_->setValue(QLatin1String(kFrameKey), saveGeometry());
    // Writes the frame out now instead of waiting for the settings object's own later flush.
    settings_->sync();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    saveFrame();
    QMainWindow::closeEvent(event);
}

}  // namespace tallowen
