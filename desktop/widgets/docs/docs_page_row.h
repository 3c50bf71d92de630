#pragma once
// One row of the docs sidebar's page tree: drag handle, document icon, title, favourite star and the button
// of the row's menu. The star and the menu button show while the row is hovered, has the keyboard focus
// (itself or one of its buttons), has its menu open, or is the open page; a favourite keeps its star.
// Dragging the row (pointer held and moved) reports the pointer so that the page can show where it drops.
#include <QAbstractButton>
#include <QPoint>
#include <QString>

namespace tallowen {

class TlIconButton;
class TlLabel;

class DocsPageRow : public QAbstractButton {
    Q_OBJECT
public:
    struct Options {
        QString id;
        QString title;  // as shown (a blank title already replaced)
        int depth = 1;
        bool selected = false;
        bool favorite = false;
        bool favoriteBusy = false;
        QString starTip;     // the star's tooltip and name
        QString menuTip;     // the menu button's tooltip and name
        QString handleTip;   // the drag handle's tooltip
    };
    explicit DocsPageRow(const Options& options, QWidget* parent = nullptr);
    // Hands a kept row what it shows now (its id stays).
    void setOptions(const Options& options);

    const QString& id() const { return m_id; }
    bool isSelected() const { return m_selected; }
    bool actionsShown() const;
    TlIconButton* starButton() const { return m_star; }
    TlIconButton* menuButton() const { return m_menu; }
    QWidget* dragHandle() const { return m_handle; }

    // Whether a drag may start from this row (not while it is being renamed).
    void setDraggable(bool draggable) { m_draggable = draggable; }
    // An acceptable drag is over the row: the drop background.
    void setDropHover(bool hover);
    bool dropHover() const { return m_dropHover; }
    // The row is the one being dragged: drawn faded in place.
    void setDragged(bool dragged);
    void setMenuOpen(bool open);

    QSize sizeHint() const override;

Q_SIGNALS:
    // The pointer went down on the row, at this horizontal window position.
    void pointerDown(int windowX);
    void dragStarted(QPoint globalPos);
    void dragMoved(QPoint globalPos);
    // The pointer was released (drop) or Escape ended the drag (no drop).
    void dragEnded(QPoint globalPos, int windowX, bool drop);
    void starClicked();
    void menuClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override {}
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateActions();
    bool focusWithin() const;

    QString m_id;
    bool m_selected;
    bool m_favorite;
    bool m_hovered = false;
    bool m_menuOpen = false;
    bool m_dropHover = false;
    bool m_draggable = true;
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_pressAt;
    QWidget* m_handle;
    QWidget* m_docIcon;
    TlLabel* m_title;
    TlIconButton* m_star;
    TlIconButton* m_menu;
};

// The card that follows the pointer while a row is dragged: the page's title on a raised surface.
class DocsDragCard : public QWidget {
public:
    DocsDragCard(const QString& title, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
};

}  // namespace tallowen
