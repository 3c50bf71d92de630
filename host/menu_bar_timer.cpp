/*
 * Mirrors a clock text into a tray icon and its menu, and sends the menu's choices back over the
 * channel. Each update refreshes the tooltip and the clock row, while the menu is replaced only
 * when its key changes. Replaced menus stay listed until the event loop deletes them, so the
 * destructor can delete any that are left.
 */
#include "host/menu_bar_timer.h"

#include <QAction>
#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

#include "host/activation.h"

namespace tallowen {

MenuBarTimer::MenuBarTimer(ChannelEndpoint& channel, QWidget* window, QObject* parent)
    : QObject(parent), channel_(&channel), window_(window) {}

MenuBarTimer::~MenuBarTimer() {
    item_.reset();
    // The tray icon does not own its context menu, so the menus are deleted here. Guarded pointers
    // are null for those already gone, and deleting null does nothing.
    delete menu_.data();
    for (const QPointer<QMenu>& old : retired_) delete old.data();
}

void MenuBarTimer::update(const std::optional<QString>& clock, const QString& task, const QString& stop,
                          const QString& open) {
    if (!clock) {
        item_.reset();
        dropMenu();
        menuKey_.reset();
        title_.clear();
        return;
    }
    if (!item_) {
        item_ = std::make_unique<QSystemTrayIcon>(QIcon(QStringLiteral(":/tallowen/icons/timer.svg")));
        // The tray has no title of its own: a click opens the menu, as the menu bar's item does.
        connect(item_.get(), &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason why) {
                    if (why == QSystemTrayIcon::Trigger && menu_) menu_->popup(QCursor::pos());
                });
        item_->show();
    }
    title_ = QStringLiteral(" ") + *clock;
    item_->setToolTip(*clock);
    if (clockAction_) clockAction_->setText(*clock);

    // The separator keeps different texts from joining into one key, as "ab" + "c" and "a" + "bc"
    // would.
    const QString key = task + QChar(0x0001) + stop + QChar(0x0001) + open;
    // An unset key equals no text, so the first update after the icon appears builds the menu even
    // when all three texts are empty.
    if (menuKey_ == key) return;
    menuKey_ = key;
    rebuildMenu(task, stop, open);
    // The rebuilt menu starts with an empty clock row; the setText above reached only the old one.
    clockAction_->setText(*clock);
}

void MenuBarTimer::rebuildMenu(const QString& task, const QString& stop, const QString& open) {
    dropMenu();
    auto* menu = new QMenu;
    clockAction_ = menu->addAction(QString());
    clockAction_->setEnabled(false);
    if (!task.isEmpty()) menu->addAction(task)->setEnabled(false);
    menu->addSeparator();
    connect(menu->addAction(stop), &QAction::triggered, this, &MenuBarTimer::stopTimer);
    connect(menu->addAction(open), &QAction::triggered, this, &MenuBarTimer::openApp);
    menu_ = menu;
    item_->setContextMenu(menu);
}

void MenuBarTimer::dropMenu() {
    // The old menu may be open right now: it goes when the event loop is back.
    if (menu_) {
        menu_->deleteLater();
        // Entries whose menu is already deleted are removed here, so the list does not grow with
        // every rebuild.
        retired_.removeIf([](const QPointer<QMenu>& old) { return old.isNull(); });
        retired_.append(menu_);
    }
    menu_ = nullptr;
    clockAction_ = nullptr;
}

void MenuBarTimer::stopTimer() {
    if (channel_) channel_->invokeMethod(QStringLiteral("menuBarStop"));
}

void MenuBarTimer::openApp() {
    bringToFront(window_);
    if (channel_) channel_->invokeMethod(QStringLiteral("menuBarOpen"));
}

}  // namespace tallowen
