#pragma once
// The comment thread of a task: CommentsSection lists the comments under a heading with their number and,
// when the panel was opened for one comment, scrolls to it and flashes it once. CommentBubble draws one
// comment: author, age, "edited", the text with its @mentions, files, reaction chips, and its actions
// (react, copy the text, delete one's own comment) by right click or the menu key.
#include <QColor>
#include <QHash>
#include <QPointer>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "core/utils/tl_tone.h"
#include "features/tasks/data/task_comment.h"
#include "features/tasks/data/task_key.h"

class QLabel;
class QVBoxLayout;
class QVariantAnimation;

namespace tallowen {

class AppLocalizations;
class Container;
class StateWatcher;
class TlLabel;
struct TlIcon;

// One piece of a comment's text: a mention ("@" and a member's name) or plain text.
struct MentionSpan {
    QString text;
    bool mention = false;
    bool operator==(const MentionSpan&) const = default;
};
// The text cut into plain pieces and mentions of the given names (case-sensitive; a longer name wins over
// a shorter one it starts with; empty names are ignored).
QList<MentionSpan> mentionSpans(const QString& text, const QStringList& names);
// The pieces as rich text for a label: every piece escaped, mentions bold in `color`, line breaks kept.
QString mentionHtml(const QList<MentionSpan>& spans, const QColor& color);

QString reactionLabel(const AppLocalizations& l10n, ReactionType type);
TlTone reactionTone(ReactionType type);
TlIcon reactionIcon(ReactionType type);

class CommentBubble : public QWidget {
    Q_OBJECT
public:
    CommentBubble(Container& container, TaskKey key, TaskComment comment, QStringList memberNames,
                  QWidget* parent = nullptr);

    const TaskComment& comment() const { return m_comment; }
    const QStringList& memberNames() const { return m_names; }
    // The shown texts, for tests: the header line and the comment's text (empty when none is shown).
    QString headerText() const;
    QString bodyText() const;
    // The reaction chips shown, in order, as (wire name, count).
    QList<std::pair<QString, int>> shownReactions() const;
    bool hasActions() const { return !m_comment->isDeleted; }
    // Opens the actions sheet (right click, the menu key).
    void showActions();
    // Runs what the actions sheet closed with: "react:<type>", "copy" or "delete".
    void runAction(const QString& action);

    // The background that marks the comment a link led to, fading out 1600 ms after it is first shown.
    void flash();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool isMine() const;
    // The rich texts in the theme's colours (they are made again when the theme changes).
    void paintTexts();
    std::optional<ReactionType> myReaction() const;
    void react(ReactionType type);

    Container& m_container;
    TaskKey m_key;
    TaskComment m_comment;
    QStringList m_names;
    QWidget* m_box;
    QLabel* m_header;
    QLabel* m_text = nullptr;
    QWidget* m_reactions = nullptr;
    qreal m_highlight = 0;
    bool m_flashPending = false;
    QVariantAnimation* m_fade = nullptr;
};

class CommentsSection : public QWidget {
    Q_OBJECT
public:
    CommentsSection(Container& container, TaskKey key, std::optional<QString> revealId, QWidget* parent = nullptr);
    ~CommentsSection() override;

    QString headingText() const;
    QList<CommentBubble*> bubbles() const;
    bool hasRevealed() const { return m_revealed; }
    // How often the section scrolled to the comment to reveal (at most once).
    int revealCount() const { return m_revealCount; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    // Shows bubbles for the first `count` comments of the list, and the rest later.
    void placeBubbles(int count);
    void reveal(CommentBubble* bubble);

    Container& m_container;
    TaskKey m_key;
    std::optional<QString> m_revealId;
    StateWatcher* m_watcher;
    TlLabel* m_heading;
    QVBoxLayout* m_list;
    QWidget* m_state = nullptr;  // spinner, error or empty text
    QHash<QString, CommentBubble*> m_bubbles;
    QList<CommentBubble*> m_order;
    QList<TaskComment> m_comments;
    QStringList m_names;
    bool m_batchPending = false;
    bool m_revealed = false;
    int m_revealCount = 0;
    bool m_windowWasInactive = false;
    QPointer<QWidget> m_watchedWindow;
};

}  // namespace tallowen
