#pragma once
// The inbox at "/home/inbox": the update conversations of the member's projects and the chats with portal
// clients in one list (segments All, Projects and Clients with their unread totals, a search), and the
// chosen conversation beside it: a project's updates thread with its pinned messages, or a client chat.
// New project and client chats start from the list's header; tasks open in the side panel.
#include <QListView>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "desktop/pages/inbox/inbox_rules.h"

namespace tallowen {

class Container;
class DeskClientChat;
class DeskSearchField;
class DeskSegmented;
class DeskSidePanel;
class DeskUpdatesThread;
class StateWatcher;
class TlIconButton;
class TlStatePart;
class InboxRowsModel;

// The conversation rows, painted by a delegate as they scroll into view. A row is chosen by a click, or by
// Return or Space on the current row.
class InboxList : public QListView {
    Q_OBJECT
public:
    explicit InboxList(QWidget* parent = nullptr);
    // `timeOf` gives a row's time label; it is asked only for the rows painted, once each until the next
    // call.
    using TimeOf = std::function<QString(const std::optional<QDateTime>&)>;
    void setRows(const QList<InboxRow>& rows, bool tagged, const QString& selectedId, TimeOf timeOf);
    const QList<InboxRow>& rows() const;
    // The row's time label, as painted.
    QString timeText(int row) const;

signals:
    void chosen(const InboxRow& row);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    InboxRowsModel* m_model;
};

class DeskInboxPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskInboxPage(Container& container, QWidget* parent = nullptr);
    ~DeskInboxPage() override;

    InboxTab tab() const { return m_tab; }
    void setTab(InboxTab tab);
    const QString& search() const { return m_search; }
    void setSearch(const QString& text);
    void chooseProject(const InboxProjectRef& project);
    void chooseChat(const ClientChat& chat);
    // What the right side shows now.
    const InboxShown& shown() const { return m_shown; }
    // Starts a chat: a client chat on the clients segment, a project chat elsewhere.
    void newChat();
    void openTask(const QString& projectId, const QString& taskId);
    void closeTask();

    InboxList* list() const { return m_list; }
    DeskSearchField* searchField() const { return m_searchField; }
    DeskSegmented* segments() const { return m_segments; }
    TlIconButton* newChatButton() const { return m_newChat; }
    QWidget* listState() const;
    DeskClientChat* clientChat() const;
    DeskUpdatesThread* updatesThread() const;
    QWidget* pinnedPanel() const { return m_pinned; }
    DeskSidePanel* sidePanel() const;
    const std::optional<std::pair<QString, QString>>& openedTask() const { return m_task; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void showRight();
    // Shows the pinned panel while a project is shown and the page is wide enough to hold it beside the list
    // and a usable conversation; a narrower page leaves it out rather than laying the panels over each other.
    void fitPinned();
    void showListState(bool shown);
    void newProjectChat();
    void newClientChat();
    void showTaskPanel();

    Container& m_container;
    StateWatcher* m_watcher = nullptr;
    InboxTab m_tab = InboxTab::all;
    QString m_search;
    std::optional<InboxProjectRef> m_project;
    std::optional<ClientChat> m_chat;
    InboxShown m_shown;
    // The conversations and sorted chats of the last rebuild.
    QList<InboxConversation> m_conversations;
    QList<ClientChat> m_chats;
    bool m_starting = false;

    QWidget* m_listPanel = nullptr;
    QWidget* m_rightPanel = nullptr;
    QWidget* m_pinned = nullptr;
    DeskSearchField* m_searchField = nullptr;
    DeskSegmented* m_segments = nullptr;
    TlIconButton* m_newChat = nullptr;
    InboxList* m_list = nullptr;
    QWidget* m_listArea = nullptr;
    TlStatePart* m_listState;
    QWidget* m_right = nullptr;  // the content of the conversation panel
    QString m_rightKey;
    QPointer<QWidget> m_chatPane;  // a DeskClientChat
    QPointer<QWidget> m_thread;    // a DeskUpdatesThread
    std::optional<std::pair<QString, QString>> m_task;  // project id, task id
    QPointer<QWidget> m_sidePanel;  // a DeskSidePanel
};

}  // namespace tallowen
