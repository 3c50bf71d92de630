#pragma once
// The text field of the block editor: a QTextEdit that keeps each line's fields and each character's style
// through typing, pasting and the keys of lists, code and dividers, draws the markers of lists, to-dos,
// quotes and dividers, and hands the suggestion menus and shortcuts to its editor (DocEditorHost).
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <optional>

#include "features/docs/presentation/doc_editor_base.h"
#include "features/docs/presentation/doc_format_bubble.h"

class QMimeData;

namespace tallowen {

class DocEditorHost;
class DocMentionChips;

class DocTextEdit : public QTextEdit {
public:
    explicit DocTextEdit(QWidget* parent);
    ~DocTextEdit() override { delete bubble; }

    // The format bubble over a selection: shown once a double click selected a word or a drag selected
    // text, hidden by the next press, a collapsed selection, scrolling, Escape or the focus leaving.
    QPointer<DocFormatBubble> bubble;
    bool bubbleMode = false;  // the keyboard's menu key shows the bubble rather than the text menu
    bool dragging = false;
    void showBubble();
    void hideBubble();
    bool bubbleShown() const { return bubble && bubble->isVisible(); }

    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    // Lines a newer client wrote stay as they are: while the caret or the selection is on one, the field
    // takes no typing, pasting or dropping; the caret still moves and the text can be copied.
    void lockKeptLines();

    bool locked = false;  // the whole text is read only (set by the editor's owner)

    // Room at the left of the text for the document mode's gutter.
    void setGutterWidth(int width) { setViewportMargins(width, 0, 0, 0); }

    // As tall as the text, from about four lines up to a screenful; beyond that the text scrolls.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {120, 96}; }

    DocTextLook look;

    DocEditorHost* editor = nullptr;
    DocMentionChips* chips = nullptr;

    // Ticks or unticks a to-do line: a click on its box, Space at the line's start or Ctrl+Return in it.
    // Nothing changes in a read-only text or on a kept line; true when the tick changed.
    bool toggleCheck(const QTextBlock& block);
    // What assistive technology meets for the to-do line under the caret: a check box named "Toggle to-do"
    // with the line's state, announced as the focused item when the caret comes onto the line (the keyboard
    // focus stays in the text). Hidden on other lines.
    QWidget* todoBox() const;

    // The mention character at `position` when it is one that opens a task.
    bool opensTaskAt(int position, QString* id = nullptr) const;

    // The task chip under a point of the viewport, if any.
    std::optional<QString> taskChipAt(const QPointF& pos) const;

    // Overrides stay public: the editor calls the line operations below.
    bool event(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

    // Tab and Shift+Tab (Ctrl, Alt and Meta left to the window). On a code line Tab types two spaces.
    bool tabKey(QKeyEvent* event);

    // Moves a line and the lines nested under it one level in (+1) or out (-1). In, a line goes only under a
    // list item, quote or callout at its own level above it; levels run from 0 to 6.
    bool indent(const QTextBlock& block, int delta);

    // Keys on a divider, which holds no text: Enter adds a paragraph below, Backspace and Delete remove the
    // divider; typed text is not taken (a divider's text would be lost on saving).
    bool dividerKey(QKeyEvent* event);

    // Text typed right after a mention is plain text, not part of the mention.
    void dropMentionFromTyping();

    // After the text changed by a key: the line's prefix shortcut, then the suggestion menu.
    void afterEdit(bool typed);
    void mouseMoveEvent(QMouseEvent* event) override;

    // Enter in a code line: a line break, or, on an empty last line of the block, a paragraph below.
    void codeEnter();
    void setLineFields(QTextBlock block, const DocLineFields& fields);

    // Removes a whole block (a divider) from the document.
    void removeBlock(QTextBlock block);

    // The characters of `block` made plain text of a code line (mentions written out).
    void plainForCode(QTextBlock block);
    void backspaceAtStart();
    void deleteAtEnd();
    void insertFromMimeData(const QMimeData* source) override;

    // Copied text carries each mention written out ("@" and the name), not the object character.
    QMimeData* createMimeDataFromSelection() const override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QTextBlock markerBlockAt(const QPointF& pos) const;
    // Places the to-do box over the caret line's marker (or hides it) and announces a change of line.
    void followCaretLine();
    QWidget* m_todoBox = nullptr;
    QTextBlock m_todoLine;  // the to-do line the box stood for when last placed

    // A new line after the caret: a fresh id, the same kind (a heading is followed by a paragraph), never
    // ticked. Return on an empty list item turns it into a paragraph instead.
    void newLine();

    // The new line takes the kind of the line it was split from; a heading, quote or callout split at its end
    // is followed by a paragraph.
    void splitBlock(QTextCursor& cursor);
};

}  // namespace tallowen
