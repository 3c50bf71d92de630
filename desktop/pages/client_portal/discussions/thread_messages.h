#pragma once
// The messages of a portal discussion thread: a scrolling column that makes widgets only for the messages
// in view (a long thread costs the widgets of one screen), each a box tinted by its kind with its author,
// text, mentions, files and the emoji reactions. A message's reactions keep their state across refreshes
// and scrolling: a toggle shows at once, and its answer (or its failure) lands wherever the message is.
#include <QAbstractScrollArea>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "features/portal/data/portal_discussions_api.h"

namespace tallowen {

class Container;
class TlIconButton;
class TlKeyedChildren;

// The one reaction the signed-in user has on a message moves to `emoji`, or is taken back when it already
// is `emoji`. A reaction left with nobody is dropped; a new emoji goes at the end.
QList<MessageReaction> toggledReactions(const QList<MessageReaction>& reactions, const QString& emoji);

// The ten emoji a person can react with, in the picker's order.
const QList<QString>& threadReactionEmoji();

// The reactions of one message as shown, and the toggles under way. A toggle shows its guess at once;
// an answer replaces the list unless a later toggle has answered already; a failure puts back the list
// from before it, but only while no later toggle has answered (the latest answer stays).
class DeskCpReactions : public QObject {
    Q_OBJECT
public:
    using Toggle = std::function<QCoro::Task<QList<MessageReaction>>(QString messageId, QString emoji)>;

    DeskCpReactions(QString messageId, QList<MessageReaction> reactions, Toggle toggle,
                    std::function<void()> onFailed, QObject* parent = nullptr);

    const QString& messageId() const { return m_messageId; }
    const QList<MessageReaction>& reactions() const { return m_reactions; }
    bool isBusy() const { return m_running > 0; }
    void toggle(const QString& emoji);
    // The message as fetched again: its reactions are taken unless a toggle is under way.
    void takeStored(const QList<MessageReaction>& reactions);

signals:
    void changed();

private:
    QString m_messageId;
    QList<MessageReaction> m_reactions;
    Toggle m_toggle;
    std::function<void()> m_onFailed;
    int m_nextTicket = 0;
    int m_answered = 0;  // the latest toggle whose answer was taken
    int m_running = 0;
};

// The chips of one message's reactions and the add-reaction button with its picker.
class DeskCpReactionRow : public QWidget {
    Q_OBJECT
public:
    explicit DeskCpReactionRow(DeskCpReactions* reactions, QWidget* parent = nullptr);
    QList<QWidget*> chips() const;
    TlIconButton* addButton() const { return m_add; }
    // The open picker (none when closed).
    QWidget* picker() const { return m_picker; }
    void togglePicker();

private:
    void rebuild();

    QPointer<DeskCpReactions> m_reactions;
    QList<QWidget*> m_chips;
    TlKeyedChildren* m_chipList = nullptr;
    TlIconButton* m_add = nullptr;
    QPointer<QWidget> m_picker;
};

class DeskCpThreadMessages : public QAbstractScrollArea {
    Q_OBJECT
public:
    DeskCpThreadMessages(Container& container, DeskCpReactions::Toggle toggle, std::function<void()> onToggleFailed,
                         QWidget* parent = nullptr);

    void setMessages(const QList<ThreadMessage>& messages);
    const QList<ThreadMessage>& shownMessages() const { return m_messages; }
    // The message boxes alive now, in order (those in view and a little around).
    QList<QWidget*> liveBoxes() const;
    // The box of a message when it is alive.
    QWidget* boxOf(const QString& messageId) const;
    DeskCpReactions* reactionsOf(const QString& messageId);
    int contentHeight() const;
    // Brings message `index` into view.
    void revealMessage(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

private:
    void relayout();
    void placeBoxes();
    int heightOf(int index) const;
    int estimate(const ThreadMessage& message) const;
    QWidget* makeBox(const ThreadMessage& message);

    Container& m_container;
    DeskCpReactions::Toggle m_toggle;
    std::function<void()> m_onToggleFailed;
    QList<ThreadMessage> m_messages;
    QHash<QString, DeskCpReactions*> m_reactions;
    // Measured heights at the width they were measured for.
    QHash<QString, int> m_heights;
    int m_measuredWidth = -1;
    QHash<QString, int> m_indexOf;
    QList<int> m_tops;  // m_messages.size() + 1 entries
    QHash<QString, QWidget*> m_boxes;
    bool m_placing = false;
};

}  // namespace tallowen
