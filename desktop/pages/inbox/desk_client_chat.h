#pragma once
// The conversation with one portal client: the header with the client and Refresh, the messages grouped by
// day (painted by a delegate as they scroll into view, the newest at the bottom), and the composer, which
// sends on Enter (Shift+Enter breaks the line). A message can be quoted into the composer or turned into a
// task in one of the client's projects. Also the two dialogs that begin a chat: the client picker and the
// subject and first message.
#include <QCoroTask>
#include <QList>
#include <QListView>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/state/state.h"
#include "desktop/pages/inbox/inbox_rules.h"
#include "features/portal/data/client_chats_api.h"


namespace tallowen {

class Container;
class TlStateLayout;
class StateWatcher;
class TlButton;
class TlIconButton;
class TlTextArea;
class ChatMessagesModel;
class ChatMessageDelegate;

// The message list: a day line or a message per row. The focused (current) or hovered message shows its
// two actions beside its bubble; Ctrl+C copies the current message's text.
class ChatMessageList : public QListView {
    Q_OBJECT
public:
    explicit ChatMessageList(QWidget* parent = nullptr);
    ~ChatMessageList() override;

    void setLines(const QList<ClientChatMessage>& messages, const QList<ChatLine>& lines);
    const QList<ChatLine>& lines() const;
    const QList<ClientChatMessage>& messages() const;
    bool isAtBottom() const;
    void scrollToBottomNow();
    // The message whose actions show (hovered, else the current one).
    std::optional<int> actionsLine() const { return m_actionsLine; }
    QWidget* actions() const { return m_actions; }
    TlIconButton* replyButton() const { return m_reply; }
    TlIconButton* convertButton() const { return m_convert; }
    // The bubble of a line, in viewport coordinates.
    QRect bubbleRect(int line) const;

signals:
    void replyRequested(int message);
    void convertRequested(int message);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void placeActions();
    std::optional<int> messageLine(int line) const;

    ChatMessagesModel* m_model = nullptr;
    ChatMessageDelegate* m_delegate = nullptr;
    QWidget* m_actions = nullptr;
    TlIconButton* m_reply = nullptr;
    TlIconButton* m_convert = nullptr;
    std::optional<int> m_hovered;
    std::optional<int> m_actionsLine;
};

class DeskClientChat : public QWidget {
    Q_OBJECT
public:
    DeskClientChat(Container& container, ClientChat chat,
                   std::function<void(const QString& taskId, const QString& projectId)> onTaskCreated,
                   QWidget* parent = nullptr);
    ~DeskClientChat() override;

    const ClientChat& chat() const { return m_chat; }
    ChatMessageList* list() const { return m_list; }
    TlTextArea* composer() const { return m_composer; }
    TlButton* sendButton() const { return m_send; }
    TlIconButton* refreshButton() const { return m_refresh; }
    QWidget* stateView() const;
    bool isSending() const { return m_sending; }
    bool isConverting() const { return m_converting; }

    void send();
    void refresh();
    void reply(int message);
    void convert(int message);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void showView(QWidget* view);
    void updateSendButton();
    QCoro::Task<> convertTask(QString text);

    Container& m_container;
    ClientChat m_chat;
    ChatMessagesKey m_key;
    std::function<void(const QString&, const QString&)> m_onTaskCreated;
    StateWatcher* m_watcher = nullptr;
    TlStateLayout* m_stack = nullptr;  // the list, or a state view in its place
    ChatMessageList* m_list = nullptr;
    TlTextArea* m_composer = nullptr;
    TlButton* m_send = nullptr;
    TlIconButton* m_refresh = nullptr;
    bool m_sending = false;
    bool m_converting = false;
    bool m_shownOnce = false;
    Subscription m_resumed;
};

// Asks for a client; the clients of `withChat` are marked. None when dismissed.
QCoro::Task<std::optional<PortalRef>> showClientChatPicker(QWidget* context, Container& container,
                                                           QSet<QString> withChat);
// Asks for a subject and a first message and starts the chat. Once the chat started, whatever became of the
// dialog meanwhile, `started` gets the new chat's id (empty when the service named none).
void showStartClientChat(QWidget* context, Container& container, PortalRef client,
                         std::function<void(const QString&)> started);

}  // namespace tallowen
