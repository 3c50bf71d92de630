#pragma once
// The widgets inside TlDataTable: recycled rows, section lines, the header row with its cells, and
// the table's check box. Only the table and its tests include this.
#include <QPointer>
#include <functional>
#include <QWidget>

#include "core/widgets/tl_button_base.h"
#include "core/widgets/tl_table_logic.h"

namespace tallowen {

class TlDataTableBase;
struct TlColumnSpec;

namespace tl_table {
// Takes a cell, a header cell or a view out of the table. It may be the very control whose own signal or key
// press led here (an editor that Return commits re-sets the table's rows), so it is never freed at once: it
// hands the keyboard focus it held to the same place in `successor` (else its first stop, else `fallback`),
// and is hidden at once and deleted on the next turn of the event loop (tlDiscard).
void retire(QWidget* widget, QWidget* successor, QWidget* fallback);
// The width of a painted cell's text.
double cellTextWidth(const QString& text, bool numeric);
// The widest of the cell texts `text(i)` gives for i in [0, count), measured without keeping their shapes (a
// column measured over thousands of rows would push the lines being drawn out of the kit's cache).
double widestCellText(int count, const std::function<QString(int)>& text, bool numeric);
// The width a column needs for its widest cell (`widestCell`, without the cell's insets) and its header's
// label (and the sort mark when it sorts), within its minimum and its width.
double snugWidth(const TlColumnSpec& spec, double widestCell, bool sorts);
}  // namespace tl_table

// The table's check box: 15 square in a 28 square target; checked, mixed or unchecked.
class TlTableCheckBox : public TlButtonBase {
    Q_OBJECT
public:
    TlTableCheckBox(const QString& label, QWidget* parent);
    void setState(tl_table::CheckState state);
    tl_table::CheckState state() const { return m_state; }
    QSize sizeHint() const override { return QSize(28, 28); }
    QAccessible::Role accessibleRole() const override { return QAccessible::CheckBox; }
    void accessibleState(QAccessible::State& state) const override;
    QStringList accessibleActions() const override;

    // Paints a box of the given state centred in `area` (rows paint theirs without a widget).
    static void paintBox(QPainter& painter, const QWidget* widget, const QRectF& area, tl_table::CheckState state);

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override {}

private:
    tl_table::CheckState m_state = tl_table::CheckState::unchecked;
};

// One data row in view. It paints its background, grip, check box and text cells, holds the widget
// cells, and hands clicks, hovers and drags to the table. It is recycled for another row as the table
// scrolls.
class TlTableRow : public QWidget, public TlAccessibleControl {
    Q_OBJECT
public:
    explicit TlTableRow(TlDataTableBase* table);

    int row() const { return m_row; }
    // The key of the row it showed last (also once unbound): the table hands it that row again first.
    QString lastKey() const { return m_key; }
    void bind(int row);
    void place();  // cell widgets after a change of widths or scroll
    QString cellTextAt(int column) const { return m_texts.value(column); }
    QWidget* cellWidgetAt(int column) const { return m_cells.value(column); }
    // Where things are, in row coordinates.
    QRectF gripRect() const;
    QRectF checkRect() const;
    QRectF cellRect(int column) const;
    // How far the pinned part (grip, check box, sticky first cell) is moved to stay in view.
    double pinnedShift() const;
    // The whole text of the painted cell at `pos` when its column cuts it short (shown on hover); else empty.
    QString cutTextAt(const QPoint& pos) const;

    QAccessible::Role accessibleRole() const override;
    QString accessibleNameText() const override;
    void accessibleState(QAccessible::State& state) const override;
    QStringList accessibleActions() const override;
    void doAccessibleAction(const QString& name) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Takes a cell out of the row (see tlRetireCell); the focus it held goes to `successor`.
    void retire(QWidget* cell, QWidget* successor);

    TlDataTableBase* m_table;
    int m_row = -1;
    QString m_key;
    QStringList m_texts;
    QList<QWidget*> m_cells;
    QStringList m_cellKeys;  // the column each cell was made for
    enum class Press { none, row, check, grip } m_press = Press::none;
    QPoint m_pressPos;
    bool m_dragging = false;
};

// A section's header or footer line: it holds the screen's view for it.
class TlTableLine : public QWidget {
    Q_OBJECT
public:
    TlTableLine(TlDataTableBase* table, int section, bool footer);
    int section() const { return m_section; }
    bool isFooter() const { return m_footer; }
    int entry() const { return m_entry; }
    void setEntry(int entry) { m_entry = entry; }
    void setView(QWidget* view);
    QWidget* view() const { return m_view; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TlDataTableBase* m_table;
    int m_section;
    bool m_footer;
    int m_entry = -1;
    QPointer<QWidget> m_view;
};

class TlTableHeaderCell;

// The header row: 36 high, the select-all box, and one cell per column, scrolled with the body.
class TlTableHeader : public QWidget {
    Q_OBJECT
public:
    explicit TlTableHeader(TlDataTableBase* table);
    void rebuild();  // after the columns change
    void place();    // after widths or scrolling change
    TlTableCheckBox* selectAll() const { return m_selectAll; }
    TlTableHeaderCell* cell(const QString& key) const;
    QList<TlTableHeaderCell*> cells() const { return m_cells; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TlDataTableBase* m_table;
    TlTableCheckBox* m_selectAll;
    QList<TlTableHeaderCell*> m_cells;
};

// One column's header: a sort button when the column sorts, the drag source of a movable column, and
// its resize handle.
class TlTableHeaderCell : public TlButtonBase {
    Q_OBJECT
public:
    TlTableHeaderCell(TlDataTableBase* table, int column, QWidget* parent);
    int column() const { return m_column; }
    QString key() const;
    QRectF resizeHandle() const;

    QSize sizeHint() const override { return QSize(64, 36); }
    QAccessible::Role accessibleRole() const override;
    QString accessibleNameText() const override;
    QStringList accessibleActions() const override;
    void doAccessibleAction(const QString& name) override;
    // What the header shows: the label, else its shorter word where the label is cut and the word fits, or
    // nothing beside the column's icon.
    QString shownLabel() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool sorts() const;
    // Whether the label is wider than the room the column leaves it.
    bool labelCut() const;
    friend class TlTableHeader;
    TlDataTableBase* m_table;
    int m_column;
    QString m_key;  // the column's key when made (a header left over from a change of columns keeps it)
    enum class Press { none, cell, resize } m_press = Press::none;
    QPointF m_pressPos;
    double m_startWidth = 0;
    bool m_dragging = false;
};

}  // namespace tallowen
