#pragma once
// The signed-in application's link to the host program's native surfaces, over the window channel: the
// tray timer shows the running timer's clock (pushed every second), the launcher badge shows the unread
// count, a desktop notification is posted for each notification that arrives while the window is not
// active, and what the user clicks in such a notification, links of the "tallowen" scheme and a link held
// while signed out are opened. It shows nothing; the shell owns one while it is shown.
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

#include "core/state/container.h"
#include "core/utils/clock.h"
#include "desktop/shell/desk_shell_sources.h"
#include "desktop/shell/desk_window.h"
#include "features/inbox/application/incoming_notifications.h"

class QWidget;

namespace tallowen {

class DeskNativeAlerts : public QObject {
public:
    // `context` is the widget notices and navigation go through (the shell).
    DeskNativeAlerts(Container& container, QWidget* context);
    // Removes the tray timer and the badge.
    ~DeskNativeAlerts() override;

    // Whether the application's window is the active one (then the in-window banner serves instead of a
    // desktop notification). By default the application's state; tests put in their own.
    void setWindowActive(std::function<bool()> active) { m_windowActive = std::move(active); }

    // The steps, also reached by the host's calls.
    void notify(const IncomingNotification& notification);
    void tapped(const QString& payload);
    void openLink(const QString& address);
    void menuBarAction(const QString& action);

    // The payload a desktop notification carries back when clicked: the target's team, project, task and
    // comment, and its document under "params".
    static QString payloadOf(const NotificationTarget& target);
    // The body of a desktop notification: the localised text without tags and entities, trimmed.
    static QString bodyOf(const QString& localized);

private:
    void syncMenuBar(const QList<DeskRunningTimer>& timers);
    void pushClock();
    void follow(const std::shared_ptr<IncomingNotificationStream>& stream);

    Container& m_container;
    QPointer<QWidget> m_context;
    Clock& m_clock;
    std::function<bool()> m_windowActive;
    Subscription m_incoming;
    Subscription m_pending;
    Subscription m_badge;
    Subscription m_timers;
    IncomingNotificationStream::Listening m_arrivals;
    DeskWindowStream::Subscription m_taps;
    DeskWindowStream::Subscription m_links;
    DeskWindowStream::Subscription m_menu;
    std::optional<DeskRunningTimer> m_main;
    TimerHandle m_ticker;
};

}  // namespace tallowen
