#pragma once
// The document mode's gutter: a strip left of the text that shows, beside the line under the mouse and the
// line with the caret, an insert button ("+", a menu of the kinds to add below) and a drag handle (a click
// opens the block menu: turn into, duplicate, move up, move down, delete; a drag moves the block with its
// nested lines, a band marking where it lands). One widget paints the buttons of every line; it repaints
// only when the mouse changes lines, the caret moves, the text scrolls or its layout changes.
//
// Keys on the text: the menu key or Shift+F10 opens the block menu of the caret's line; Alt+Shift+Up/Down
// moves the caret's block.
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <optional>

class QTextEdit;

namespace tallowen {

class DocEditorHost;
class TlPopover;

class DocEditorGutter : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 48;
    static constexpr int kButtonWidth = 22;
    static constexpr int kButtonHeight = 26;

    DocEditorGutter(DocEditorHost* editor, QTextEdit* edit);

    // Where a dragged block would land: before the line `target`, or after it and its nested lines.
    struct Drop {
        int target = 0;
        bool after = false;
        bool operator==(const Drop&) const = default;
    };
    // The landing place of the block at `index` for the pointer at `y` (viewport coordinates), or none.
    std::optional<Drop> dropFor(int index, qreal y) const;

    // The rectangles of a line's two buttons, in the gutter's coordinates (empty when the line is out of
    // view).
    QRect insertButtonRect(int line) const;
    QRect handleRect(int line) const;
    // The lines whose buttons show now.
    QList<int> shownLines() const;
    std::optional<Drop> currentDrop() const { return m_drop; }

    // The menus, beside the line's buttons; each toggles (a second call closes the open one).
    void openBlockMenu(int line);
    void openInsertMenu(int line);
    // The menus' content for a line (owned by the caller until shown).
    QWidget* blockMenu(int line);
    QWidget* insertMenu(int line);
    TlPopover* openMenu() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int lineAt(qreal y) const;
    QRectF rowRect(int line) const;
    QRect buttonRect(int line, int slot) const;
    void setHovered(int line);
    void setDrop(std::optional<Drop> drop);
    void place();
    void showMenu(int line, QWidget* content, const QRect& button);
    // Closes the open menu; opens the one `build` makes for `line` unless it was that line's.
    void toggleMenu(int line, QWidget* (DocEditorGutter::*build)(int), QRect button);

    DocEditorHost* m_editor;
    QTextEdit* m_edit;
    QWidget* m_indicator;
    int m_hovered = -1;
    int m_menuLine = -1;
    QPointer<QWidget> m_popover;  // the open menu's popover
    // A press on a handle and the drag it may start.
    int m_pressLine = -1;
    int m_pressSlot = -1;
    QPoint m_pressAt;
    bool m_dragging = false;
    std::optional<Drop> m_drop;
};

}  // namespace tallowen
