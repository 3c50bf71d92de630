#pragma once
// The comment thread of a task: CommentsSection lists the comments under a heading with their number and,
// when the panel was opened for one comment, scrolls to it and flashes it once. Inside a scroll area only the
// comments in view (and half a view around it) have a bubble; the others stand at their height, estimated
// from their text until a bubble has measured it. CommentBubble draws one
// comment: author, age, "edited", the text with its @mentions, files, reaction chips, and its actions
// (react, copy the text, delete one's own comment) by right click or the menu key.
#include <QColor>
#include <QHash>
#include <QPointer>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>
#include <memory>
#include <optional>

#include "core/utils/tl_tone.h"
#include "features/tasks/data/task_comment.h"
#include "features/tasks/data/task_key.h"

class QLabel;
class QLayout;
class QScrollArea;
class QTimer;
class QVBoxLayout;
class QVariantAnimation;

namespace tallowen {

class AppLocalizations;
class Container;
class StateWatcher;
class TlAvatar;
class TlKeyedChildren;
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

// A comment's rich text (its header line, or its text, which can be selected by mouse and keys and copied):
// one document, laid out once for each width it is measured or shown at. A rich label lays its whole text out
// again for each size it is asked and each time it paints after one, which in a bubble made as it scrolls
// into view costs many layouts in that frame.
class CommentText : public QWidget {
public:
    CommentText(bool selectable, QWidget* parent);
    void setText(const QString& text, bool rich);
    // Whether the text can be selected and takes the focus (a deleted comment's note cannot).
    void setSelectable(bool selectable);
    QString plainText() const { return m_doc.toPlainText(); }
    // The text's colour where the text names none, and the selection's.
    void setColors(const QColor& text, const QColor& selection, const QColor& selectedText);
    QString selectedText() const;

    bool hasHeightForWidth() const override { return true; }
    // Heights are kept for the last few widths a layout asked, so that asking again lays nothing out.
    int heightForWidth(int width) const override;
    // Only the width counts in a layout (the height comes from heightForWidth): no layout for it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {1, fontMetrics().height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void layOut(int width) const;
    int positionAt(const QPointF& point) const;

    bool m_selectable;
    mutable QTextDocument m_doc;
    mutable int m_width = -1;
    mutable std::pair<int, int> m_known[3];
    mutable int m_count = 0;
    mutable int m_next = 0;
    QString m_source;
    bool m_rich = false;
    QTextCursor m_cursor;
    bool m_dragging = false;
    QColor m_color;
    QColor m_selection;
    QColor m_selectedText;
};

class CommentBubble : public QWidget {
    Q_OBJECT
public:
    CommentBubble(Container& container, TaskKey key, TaskComment comment, QStringList memberNames,
                  QWidget* parent = nullptr);

    // Shows another comment, or the same one changed, in this bubble's widgets: texts whose source is the
    // same keep their layout, files and reactions are made again only when they differ.
    void bind(TaskComment comment, QStringList memberNames);
    // Whether the bubble's actions sheet or a question it asked is open: its comment must stay the same.
    bool isBusy() const { return m_busy.use_count() > 1; }

    const TaskComment& comment() const { return m_comment; }
    const QStringList& memberNames() const { return m_names; }
    // The box that takes the focus (the menu key opens the actions from it).
    QWidget* box() const { return m_box; }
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
    void showFiles();
    void showReactions();

    Container& m_container;
    TaskKey m_key;
    TaskComment m_comment;
    QStringList m_names;
    QWidget* m_box;
    QLayout* m_column;
    TlAvatar* m_avatar;
    CommentText* m_header;
    CommentText* m_text;
    QWidget* m_files;
    QWidget* m_reactions;
    TlKeyedChildren* m_reactionChips = nullptr;
    // What the files and reactions shown were made from (none before the first comment: both stand hidden).
    QList<CommentAttachment> m_shownFiles;
    QList<CommentReactionEntry> m_shownReactions;
    std::optional<ReactionType> m_shownMine;
    bool m_hasText = false;
    std::shared_ptr<char> m_busy = std::make_shared<char>();
    qreal m_highlight = 0;
    bool m_flashPending = false;
    QVariantAnimation* m_fade = nullptr;
    // What the texts were last made with: a bubble shown again in the same theme and language keeps them.
    const void* m_paintedTheme = nullptr;
    bool m_paintedDark = false;
    QString m_paintedLocale;
};

class CommentsSection : public QWidget {
    Q_OBJECT
public:
    CommentsSection(Container& container, TaskKey key, std::optional<QString> revealId, QWidget* parent = nullptr);
    ~CommentsSection() override;

    QString headingText() const;
    // The bubbles made, in the thread's order: those of the comments in and around the view of the scroll
    // area the section stands in, or of every comment outside one.
    QList<CommentBubble*> bubbles() const;
    bool hasRevealed() const { return m_revealed; }
    // How often the section scrolled to the comment to reveal (at most once).
    int revealCount() const { return m_revealCount; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // A comment of the thread and its height at the rows' width: estimated, or measured by its bubble.
    struct Row {
        TaskComment comment;
        int textLength = 0;  // characters of the shown text, for the estimate
        int height = 0;
        bool measured = false;
    };

    void rebuild();
    // Gives the rows in view their bubbles (re-binding bubbles whose rows left the pages around the view, or
    // making new ones), measures the new ones and places every bubble at its row; with `fillAhead`, also
    // one step of the rows of the pages around the view, the rest after the next turn of the event loop.
    // A change of height above the view moves the view with it.
    void placeRows(bool fillAhead = false);
    // One pass of it: whether it moved the view.
    bool placeRowsOnce(bool fillAhead);
    // What a pass looks at: the rows' tops, the part of the area in view, and the reach around it within which
    // rows have bubbles.
    struct RowsView {
        QScrollArea* scroll = nullptr;
        int width = 0;
        QList<int> tops;
        QRect view;
        int from = 0;
        int to = 0;
    };
    // Each row's bubble during a pass, and the rows that are to have one or give theirs up.
    struct RowBubbles {
        QList<CommentBubble*> at;
        QList<int> spare;  // rows whose bubbles are spare
        QList<int> now;    // rows in view without a bubble
        QList<int> ahead;  // rows within reach without a bubble, the nearest ahead of the scrolling first
    };
    // The steps of a pass. The scroll area the section stands in, its scroll bar followed.
    QScrollArea* followScrollArea();
    // Estimates the rows' heights again at a new width.
    void fitRowsToWidth(int width);
    QList<int> rowTops() const;
    // Also notes the way the view moved since the last pass.
    RowsView viewOfRows(QScrollArea* scroll, int width);
    RowBubbles sortBubbles(const RowsView& rows);
    // Binds spare bubbles, or makes new ones, for the rows in view and (with `fillAhead`) a step of those within
    // reach; schedules the next step, or drops the spares once none is needed.
    void giveBubbles(RowBubbles& bubbles, bool fillAhead);
    // Measures the new bubbles, keeps them by comment and sets them at their rows in the thread's Tab order:
    // whether a height changed.
    bool setBubblesAtRows(RowsView& rows, const QList<CommentBubble*>& at);
    // One step of filling the pages around the view, once the events waiting are done (with `afterFrame`,
    // once the frame of a change has painted; with `viewChanged` as well, a step already due waits for it).
    void scheduleFill(bool afterFrame, bool viewChanged);
    int estimatedHeight(const Row& row, int width) const;
    // The rows' height at a width: their known heights at the width they were placed at, estimates otherwise.
    int rowsHeight(int width) const;
    QScrollArea* scrollArea() const;
    void reveal(CommentBubble* bubble);

    Container& m_container;
    TaskKey m_key;
    std::optional<QString> m_revealId;
    StateWatcher* m_watcher;
    TlLabel* m_heading;
    QVBoxLayout* m_list;
    QWidget* m_state = nullptr;  // spinner, error or empty text
    QWidget* m_rowsArea;         // holds the bubbles at their rows' places
    QHash<QString, CommentBubble*> m_bubbles;
    QList<CommentBubble*> m_order;
    QList<Row> m_rows;
    QStringList m_names;
    int m_rowsWidth = -1;  // the width the rows' heights are for
    // The fonts' measures the estimates take (read once the section first estimates).
    struct Metrics {
        qreal headerLine;
        qreal bodyLine;
        qreal charWidth;
    };
    mutable std::optional<Metrics> m_metrics;
    bool m_placing = false;
    QTimer* m_fill;  // the next step of filling the pages around the view
    bool m_fillAfterPaint = false;
    int m_lastViewTop = 0;
    int m_direction = 1;  // the way the view last moved: down (1) or up (-1)
    QPointer<QScrollArea> m_scroll;
    QPointer<CommentBubble> m_revealTarget;
    bool m_revealed = false;
    int m_revealCount = 0;
    bool m_windowWasInactive = false;
    QPointer<QWidget> m_watchedWindow;
};

}  // namespace tallowen
