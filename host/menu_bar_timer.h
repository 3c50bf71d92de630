#pragma once
// The running timer in the desktop's system tray: an icon whose menu shows the clock and the task, with
// items to stop the timer and to open the window. The library drives it through "setMenuBarTimer" and
// hears back "menuBarStop" and "menuBarOpen".

#include <QAction>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

#include "host/window_channel.h"

class QSystemTrayIcon;
class QWidget;

namespace tallowen {

class MenuBarTimer : public QObject {
    Q_OBJECT

public:
    MenuBarTimer(ChannelEndpoint& channel, QWidget* window, QObject* parent = nullptr);
    ~MenuBarTimer() override;

    // No clock removes the icon. Otherwise shows the icon (creating it when hidden) with the clock; the
    // menu is rebuilt only when the task, stop or open text changed, so an open menu is not replaced
    // every second.
    void update(const std::optional<QString>& clock, const QString& task, const QString& stop,
                const QString& open);

    // Menu actions.
    void stopTimer();
    void openApp();

    // The current state, for the tray and for tests.
    QSystemTrayIcon* item() const { return item_.get(); }
    QMenu* menu() const { return menu_.data(); }
    const std::optional<QString>& menuKey() const { return menuKey_; }
    const QString& title() const { return title_; }

private:
    void rebuildMenu(const QString& task, const QString& stop, const QString& open);
    void dropMenu();

    QPointer<ChannelEndpoint> channel_;
    QPointer<QWidget> window_;
    std::unique_ptr<QSystemTrayIcon> item_;
    QPointer<QMenu> menu_;
    QList<QPointer<QMenu>> retired_;  // replaced menus waiting for deleteLater
    QPointer<QAction> clockAction_;
    std::optional<QString> menuKey_;
    QString title_;
};

}  // namespace tallowen
