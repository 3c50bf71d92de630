#pragma once
// The notifications panel: a side panel over the right edge of the window with the unread or read
// notifications, the pending invitations into other teams, and what can be done with them (open, mark
// read, delete, accept, join). It opens from the toolbar's bell.
//
//   showDeskNotifications(this, container);
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/widgets/tl_button_base.h"
#include "features/inbox/data/app_notification.h"
#include "features/teams/data/team.h"

class QScrollArea;
class QVBoxLayout;

namespace tallowen {

class Container;
class DeskSegmented;
class StateWatcher;
class TlCheckBox;
class TlIconButton;
class TlKeyedChildren;
class TlLabel;

// Where a notification leads: a client portal address of the web application without its "/tallowen"
// ("/tallowen/client-portal/x" gives "/client-portal/x"), else the location of its target; none otherwise.
std::optional<QString> deskNotificationRoute(const AppNotification& notification);

// An underlined text that acts as a button ("Mark as read", "Read & Join").
class DeskTextLink : public TlButtonBase {
    Q_OBJECT
public:
    DeskTextLink(const QString& text, QWidget* parent = nullptr);
    void setUnderlined(bool underlined);
    void setBusy(bool busy);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool inputBlocked() const override { return m_busy; }

private:
    bool m_underlined = true;
    bool m_busy = false;
};

// A sentence with bold runs ("<b>Ann</b> has assigned you to <b>Fix</b>"): plain runs in `text2`, bold runs
// in `text` at weight 700, 13.5 at line height 1.4, wrapped.
class DeskSpanLabel : public QLabel {
public:
    explicit DeskSpanLabel(QWidget* parent = nullptr);
    void setMessage(const QString& message);
    QString message() const { return m_message; }

protected:
    bool event(QEvent* event) override;

private:
    void render();
    QString m_message;
};

// One notification. The whole card opens it when it leads somewhere.
class DeskNotificationCard : public QWidget {
    Q_OBJECT
public:
    explicit DeskNotificationCard(QWidget* parent = nullptr);
    void setNotification(const AppNotification& notification, bool unreadView, const QString& message,
                         const QString& when);
    const AppNotification& notification() const { return m_notification; }
    bool clickable() const { return m_clickable; }
    bool hovered() const { return m_hover; }
    DeskSpanLabel* message() const { return m_message; }
    TlLabel* teamLine() const { return m_team; }
    DeskTextLink* markReadLink() const { return m_markRead; }
    TlIconButton* deleteButton() const { return m_delete; }

signals:
    void openRequested();
    void markReadRequested();
    void deleteRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void syncDelete();

    AppNotification m_notification;
    bool m_clickable = false;
    bool m_hover = false;
    QWidget* m_teamRow;
    TlLabel* m_team;
    DeskSpanLabel* m_message;
    TlIconButton* m_delete;
    TlLabel* m_project;
    DeskTextLink* m_markRead;
    TlLabel* m_when;
};

// A pending invitation into another team: accept it, or accept and switch to the team.
class DeskInviteCard : public QWidget {
    Q_OBJECT
public:
    DeskInviteCard(Container& container, const TeamInvite& invite, std::function<void()> onClose,
                   QWidget* parent = nullptr);
    const TeamInvite& invite() const { return m_invite; }
    bool busy() const { return m_busy; }
    DeskTextLink* acceptLink() const { return m_accept; }
    DeskTextLink* joinLink() const { return m_join; }
    void accept();
    void join();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setBusy(bool busy);
    void retranslate();

    Container& m_container;
    TeamInvite m_invite;
    std::function<void()> m_onClose;
    DeskSpanLabel* m_text;
    DeskTextLink* m_accept;
    DeskTextLink* m_join;
    QWidget* m_spinner;
    bool m_busy = false;
};

class DeskNotificationsPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 400;

    DeskNotificationsPanel(Container& container, std::function<void()> onClose, QWidget* parent = nullptr);
    ~DeskNotificationsPanel() override;

    TlLabel* title() const { return m_title; }
    DeskSegmented* filter() const { return m_filter; }
    DeskTextLink* markAllLink() const { return m_markAll; }
    // The client-activity row; null for people who are neither owner nor administrator.
    TlCheckBox* clientActivityBox() const { return m_clientBox; }
    bool clientActivity() const { return m_clientActivity; }
    void setClientActivity(bool on);
    // The cards in the order shown.
    QList<DeskNotificationCard*> cards() const;
    QList<DeskInviteCard*> inviteCards() const;
    // What the body shows: "error", "loading", "empty" or "list".
    QString bodyState() const { return m_bodyState; }

    void open(const AppNotification& notification);
    void markRead(const AppNotification& notification);
    void remove(const AppNotification& notification);
    void markAllRead();
    void openSettings();
    // Runs the close action (the panel's route closes).
    void close();
    void setCloseAction(std::function<void()> onClose) { m_onClose = std::move(onClose); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void showBody(const QString& state, QWidget* widget);

    Container& m_container;
    std::function<void()> m_onClose;
    StateWatcher* m_watcher;
    TlLabel* m_title;
    TlIconButton* m_settings;
    TlIconButton* m_close;
    DeskSegmented* m_filter;
    DeskTextLink* m_markAll;
    QWidget* m_clientRow;
    TlCheckBox* m_clientBox = nullptr;
    TlLabel* m_clientLabel;
    QVBoxLayout* m_bodyLayout;
    QPointer<QWidget> m_bodyWidget;
    QString m_bodyState;
    QScrollArea* m_scroll;
    QWidget* m_listContent;
    QVBoxLayout* m_list;
    TlKeyedChildren* m_cards = nullptr;  // the invitations', then the notifications' cards, by id
    bool m_clientActivity = false;
    bool m_unreadView = true;
};

// Opens the panel over the window of `context`; Escape, the scrim and the close button close it.
void showDeskNotifications(QWidget* context, Container& container);

}  // namespace tallowen
