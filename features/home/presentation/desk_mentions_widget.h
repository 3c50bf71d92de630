#pragma once
// The desktop Home card of the comments that mention the member. Each entry opens its task through the
// page; under each entry a "Reply" link opens an inline reply form in its place, one entry at a time.
// While the card is on screen the list reloads every two minutes; an open form stays open (with what
// was typed) under the same mention across a reload.
//
//   auto* card = new DeskMentionsWidget(container, HomeColumn::side, openTask, menuActions);
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/utils/clock.h"
#include "features/home/data/home_api.h"
#include "features/home/presentation/desk_home_card.h"

namespace tallowen {

class Container;
class StateWatcher;
class TlButton;
class TlLabel;
class TlTextArea;
class TlKeyedChildren;
class TlTextButton;
struct CommentMention;

using DeskOpenTask = std::function<void(const QString& taskId, const QString& projectId)>;

// What a reply to a mention starts with: "@", the author's name and a space.
QString mentionReplyPrefill(const HomeMention& mention);
// Whether the reply says anything beyond the first "@" and author's name.
bool mentionReplyHasText(const HomeMention& mention, const QString& text);
// The author, mentioned only while the text still holds the tag and the author's member id is known.
QList<CommentMention> mentionReplyMentions(const HomeMention& mention, const QString& text);

// The inline reply to one mention, posted as a comment on the mention's task. `done` runs after a
// success and on Escape or Cancel.
class DeskMentionReplyForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 5000;

    DeskMentionReplyForm(Container& container, HomeMention mention, std::function<void()> done,
                         QWidget* parent = nullptr);

    const HomeMention& mention() const { return m_mention; }
    TlTextArea* field() const { return m_field; }
    TlButton* replyButton() const { return m_reply; }
    TlTextButton* cancelButton() const { return m_cancel; }
    bool isSending() const { return m_sending; }
    // Posts the reply (nothing while a post runs or when there is nothing to say).
    void send();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void textChanged();
    void setSending(bool sending);

    Container& m_container;
    HomeMention m_mention;
    std::function<void()> m_done;
    TlTextArea* m_field;
    TlLabel* m_note;
    TlTextButton* m_cancel;
    TlButton* m_reply;
    bool m_sending = false;
    bool m_focusedOnce = false;
};

class DeskMentionsWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kRefreshMs = 120 * 1000;

    DeskMentionsWidget(Container& container, HomeColumn column, DeskOpenTask onOpenTask,
                       DeskWidgetMenuActions menuActions = {}, QWidget* parent = nullptr);
    ~DeskMentionsWidget() override;

    DeskHomeCard* card() const { return m_card; }
    DeskHomeStates<QList<HomeMention>>* states() const { return m_states; }
    // The mention whose reply form is open.
    std::optional<QString> replying() const { return m_replying; }
    void setReplying(const std::optional<QString>& mentionId);
    DeskMentionReplyForm* replyForm() const { return m_form; }
    // The reply link under a mention (null while its form is open or when it is not listed).
    TlTextButton* replyLink(const QString& mentionId) const;
    bool isRefreshing() const { return m_refresh.isActive(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuild();
    QWidget* buildList(const QList<HomeMention>& mentions, QWidget* shown);
    QWidget* buildEntry(const HomeMention& mention);

    Container& m_container;
    DeskOpenTask m_onOpenTask;
    StateWatcher* m_watcher;
    DeskHomeCard* m_card;
    DeskHomeStates<QList<HomeMention>>* m_states;
    QList<HomeMention> m_mentions;
    std::optional<QString> m_replying;
    QPointer<DeskMentionReplyForm> m_form;
    QPointer<TlKeyedChildren> m_rows;  // in the list shown: an entry and the line under it per mention
    QList<QPair<QString, QPointer<TlTextButton>>> m_links;
    TimerHandle m_refresh;
};

}  // namespace tallowen
