#pragma once
// The kit's table over rows of one type: sections, sort headers, resizable and movable columns, the
// sticky first column, selection by click, Shift, Ctrl and keys, dragging rows between sections.
//
// The table shows what the screen gives it and reports every change; it never sorts, filters, pages or
// changes the selection itself:
//
//   auto* table = new TlDataTable<TaskItem>;
//   table->setColumns({{.key = "name", .label = l10n.name(), .text = [](const TaskItem& t) { return t->name; },
//                       .width = 320, .sortable = true},
//                      {.key = "status", .label = l10n.status(), .cell = statusPill, .width = 140}});
//   table->setRowKey([](const TaskItem& t) { return t->id; });
//   table->setRows(tasks);                      // or setSections({...})
//   table->setSelection(selected);              // makes it selectable
//   connect(table, &TlDataTableBase::selectionChanged, this, [this](const QSet<QString>& keys) { ... });
//   table->onOpen([this](const TaskItem& t) { openTask(t); });
//
// Only the rows in view have widgets: they are recycled while scrolling, so 100,000 rows cost what a
// screenful does. Text cells are painted; widget cells (pills, avatars) are built by the column's `cell`
// function, which receives the widget it built before for reuse.
#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>

#include "core/theme/tl_icon.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_table_logic.h"

class QLocale;
class QVariantAnimation;

namespace tallowen {

struct TlTextStyle;
class TlTableHeader;
class TlTableRow;
class TlTableCheckBox;

// Whether a column narrows when the columns are wider than the table. A column that keeps its width (a key,
// a status, a date, a figure) is never the one cut: the free text beside it gives way first, cut with "…"
// and shown whole on hover, and only what is left scrolls sideways.
enum class TlColumnFit {
    automatic,  // a painted text that is no figure narrows; a widget cell or a figure keeps its width
    keep,
    narrow,     // also a widget cell: it must cut its own text (a TlLabel that elides)
};

// What the table needs to know of a column, whatever its rows are.
struct TlColumnSpec {
    QString key;
    QString label;
    double width = 120;
    double minWidth = 64;
    bool numeric = false;
    bool sortable = false;
    bool resizable = false;
    bool movable = false;
    QString tooltip;
    bool widgetCell = false;  // built by `cell`, not painted text
    double labelIndent = 0;   // the header's label starts this far in, over where the cells' text starts
    TlColumnFit fit = TlColumnFit::automatic;
    // Where the columns are wider than the table, a snug column that keeps its width first gives up the room
    // its widest cell and its header leave, before any text is cut.
    bool snug = false;
    TlIcon headerIcon;  // shown in place of a label the column is too narrow for; the label names it on hover
    QString shortLabel;  // likewise, a shorter word for the label ("Fällig" for "Fälligkeitsdatum")
};

// The untyped part of TlDataTable: layout, recycling, painting, input and drags over flat row indexes.
class TlDataTableBase : public QAbstractScrollArea, public TlAccessibleControl {
    Q_OBJECT
public:
    ~TlDataTableBase() override;

    // The current selection makes the table selectable (check boxes); none makes it not.
    void setSelection(const std::optional<QSet<QString>>& selection);
    bool isSelectable() const { return m_selection.has_value(); }
    QSet<QString> selection() const { return m_selection.value_or(QSet<QString>()); }
    void setSort(const std::optional<TlSort>& sort);
    std::optional<TlSort> sort() const { return m_sort; }
    // Whether a sort header reports clicks (`sortRequested`), rows open (`openRequested`), rows have
    // a context menu (`contextMenuRequested`), rows can be dragged (`rowDropped`) and columns moved.
    void setSortEnabled(bool enabled);
    void setOpenEnabled(bool enabled);
    void setContextMenuEnabled(bool enabled);
    void setRowDragEnabled(bool enabled);
    void setColumnMoveEnabled(bool enabled);
    bool isRowDraggable() const { return m_rowDrag; }
    bool isColumnMovable(const QString& key) const;

    void setRowHeight(double height);
    double rowHeight() const { return m_layout.rowHeight; }
    void setStickyFirstColumn(bool sticky);
    // Preset widths by column key; widths set by resizing win over them and live as long as the table.
    void setColumnWidths(const QHash<QString, double>& widths);
    double widthOf(const QString& key) const;
    // Shown centred under the header when there is nothing to list (owned).
    // The shown rows ask their cells again (a state the cells read changed, a control's busy mark): the
    // rows and their widgets stay, with the focus and a scroll position.
    void rebindRows();
    void setEmptyView(QWidget* empty);

    // The state and geometry, for tests and screens.
    const tl_table::Layout& layout() const { return m_layout; }
    const QList<TlColumnSpec>& columnSpecs() const { return m_columns; }
    const tl_table::Cursor& cursorState() const { return m_cursor; }
    std::optional<int> hoveredRow() const { return m_hovered; }
    int rowCount() const { return m_layout.rowCount(); }
    QString keyOf(int row) const;
    // Row widgets made so far (they are recycled: the number stays as large as a screenful).
    int rowWidgetCount() const;
    // The widget showing flat row `row`, when it is in view.
    TlTableRow* rowWidget(int row) const;
    // The widget cell of the row keyed `rowKey` in the column keyed `column`, while that row is in view; else
    // null. A screen finds the cell it made (an open editor) here rather than keeping it when it makes it.
    QWidget* shownCell(const QString& rowKey, const QString& column) const;
    // Section header or footer line widgets in view.
    QWidget* sectionLine(int section, bool footer) const;
    TlTableHeader* header() const { return m_header; }
    TlTableCheckBox* selectAllBox() const;
    tl_table::CheckState selectAllState() const;
    // The painted widths: the last column grows to fill the view; where the columns are wider than it, the
    // ones that may narrow do so first (TlColumnFit).
    QList<double> shownWidths() const;
    double leadingWidth() const;
    // The width of the part that stays while the rest scrolls sideways (0 without a sticky column).
    double pinnedWidth() const;
    // The arrival of the first rows: 0 .. 1 (1 once arrived).
    qreal arrival() const;
    // The place and mark of a row drag in progress.
    std::optional<int> draggedRow() const { return m_draggedRow; }
    std::optional<std::pair<int, bool>> rowDropMark() const { return m_rowMark; }
    std::optional<QString> draggedColumn() const { return m_draggedColumn; }
    std::optional<std::pair<QString, bool>> columnDropMark() const { return m_columnMark; }

    // The actions of the keyboard and the check boxes, as their keys and boxes run them.
    void clickRow(int row, Qt::KeyboardModifiers modifiers);
    void toggleRow(int row);
    void toggleAll();
    void contextClickRow(int row, const QPoint& globalPos);
    void reveal(int row);
    // Scrolls sideways until the column shows beside the pinned part.
    void revealColumn(int column);
    // Presses the widget cell (Return and Space on the cursor cell); false when it takes no press.
    bool activateCell(int row, int column);
    // The row menu under the cursor cell or row, as the Menu key and Shift+F10 open it.
    void openRowMenu(int row);
    // Where the cursor row, or its cursor cell, is in the viewport (empty without a cursor in view).
    QRect cursorRect() const;
    void moveColumnBy(const QString& key, int step);

    QAccessible::Role accessibleRole() const override { return QAccessible::Table; }

signals:
    void sortRequested(const TlSort& sort);
    void selectionChanged(const QSet<QString>& selection);
    void openRequested(int row);
    void contextMenuRequested(int row, const QPoint& globalPos);
    // A row dropped on a place: its section and the position there of the row to place before
    // (-1: the end of the section).
    void rowDropped(int row, int section, int beforeInSection);
    void columnsReordered(const QStringList& keys);

protected:
    explicit TlDataTableBase(QWidget* parent);

    // The typed table answers these.
    virtual QString rowKeyAt(int row) const = 0;
    virtual QString cellText(int row, int column) const = 0;
    virtual QWidget* cellWidget(int row, int column, QWidget* reuse) = 0;
    virtual void decorateRow(int row, QWidget* rowWidget) = 0;
    virtual bool canDragRow(int row) const = 0;
    virtual bool canDropAt(int row, int section, int beforeInSection) const = 0;
    virtual QString beforeKey(int section, int beforeInSection) const = 0;

    // The typed table calls these when its columns, rows or sections change.
    void setColumnSpecs(const QList<TlColumnSpec>& columns);
    void setShape(const std::optional<QList<tl_table::SectionShape>>& sections, int plainRows,
                  const QList<int>& sectionRowCounts);
    // Section header and footer views (owned; a view passed again is kept).
    void setSectionViews(const QList<QWidget*>& headers, const QList<QWidget*>& footers);

    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TlTableRow;
    friend class TlTableHeader;
    friend class TlTableLine;
    friend class TlTableCheckBox;
    friend class TlTableHeaderCell;

    tl_table::SelectionContext selectionContext() const;
    void apply(const tl_table::Outcome& outcome);
    void relayout();
    void updateWidths();
    // The width a snug column needs for its widest cell and its header (measured once per rows and columns).
    double snugWidth(int column);
    void updateRows();
    // Sets the bars' ranges and shows or hides them; true when that laid the table out again.
    bool updateScrollBars();
    void refreshRows();
    void bindRow(TlTableRow* row, int flat);
    void orderTabStops();
    void applyArrival(TlTableRow* row);
    QRect entryRect(int entry) const;
    void startArrival();
    // Tells assistive technology which cell or row has the keyboard.
    void announceCursor();
    // Down on a header goes into the rows: the table takes the keyboard on its cursor row, the first shown
    // row when it has none.
    void enterRowsFromHeader();

    // Row drags (tl_data_table_drag.cpp).
    void beginRowDrag(int row, const QPoint& globalPos);
    void moveRowDrag(const QPoint& globalPos);
    void endRowDrag(const QPoint& globalPos, bool drop);
    std::optional<std::pair<int, bool>> markAt(const QPoint& viewportPos) const;
    void beginColumnDrag(const QString& key, const QPoint& globalPos);
    void moveColumnDrag(const QPoint& globalPos);
    void endColumnDrag(const QPoint& globalPos, bool drop);

    QList<TlColumnSpec> m_columns;
    tl_table::Layout m_layout;
    QList<int> m_sectionRowCounts;
    QList<QPointer<QWidget>> m_headerViews;
    QList<QPointer<QWidget>> m_footerViews;
    QHash<QString, double> m_presetWidths;
    QHash<QString, double> m_resized;
    QList<double> m_fitted;
    QHash<int, double> m_snugWidths;
    double m_contentWidth = 0;
    std::optional<QSet<QString>> m_selection;
    std::optional<TlSort> m_sort;
    bool m_sortEnabled = false;
    bool m_openEnabled = false;
    bool m_contextMenu = false;
    bool m_rowDrag = false;
    bool m_columnMove = false;
    bool m_sticky = false;
    tl_table::Cursor m_cursor;
    QString m_cursorKey;  // the key of the cursor row, to find it again among new rows
    std::optional<int> m_hovered;
    QPointer<QWidget> m_empty;
    TlTableHeader* m_header;
    QList<TlTableRow*> m_rows;          // every row widget made (in view or resting)
    QHash<int, TlTableRow*> m_shown;    // flat row -> widget in view
    QList<class TlTableLine*> m_lines;  // section lines made
    QVariantAnimation* m_entrance;
    bool m_entranceStarted = false;
    bool m_tabStopsStale = false;  // a row was bound since the Tab order was last set
    int m_relayouts = 0;           // layouts begun, to tell whether showing a bar laid the table out
    int m_barLayouts = 0;          // bars being laid out, one inside the other
    std::optional<int> m_draggedRow;
    std::optional<std::pair<int, bool>> m_rowMark;
    QPointer<QWidget> m_floating;
    std::optional<QString> m_draggedColumn;
    std::optional<std::pair<QString, bool>> m_columnMark;
};

template <class Row>
struct TlColumn {
    QString key;
    QString label;
    // A painted text cell (the usual case)...
    std::function<QString(const Row&)> text;
    // ...or a widget cell, given the widget it returned before to reuse; it keeps none of the widgets it makes.
    std::function<QWidget*(const Row&, QWidget* reuse)> cell;
    double width = 120;
    double minWidth = 64;
    bool numeric = false;
    bool sortable = false;
    bool resizable = false;
    bool movable = false;
    QString tooltip;
    // Where the cells' text starts after something of their own (an expander), the header's label too.
    double labelIndent = 0;
    TlColumnFit fit = TlColumnFit::automatic;
    // A column that keeps its width but gives up the room beyond its widest cell and its header where the
    // columns are wider than the table, before any free text is cut (TlColumnSpec::snug).
    bool snug = false;
    // Shown in place of the label where the column is too narrow for it (an icon-only column); the label
    // still names the column for assistive technology and shows on hover.
    TlIcon headerIcon;
    // Likewise, a shorter word of the catalogue for the label, where it fits.
    QString shortLabel;
};

// A column's width that is at least `width` and as wide as its header's label needs (with the sort mark of a
// column that sorts): for a column that keeps its width, whose header would be cut in a longer language.
double tlColumnWidthWithHeader(double width, const QString& label, bool sortable);

// A column's width that is at least `width` and as wide as a cell of `contentWidth` (a pill, a button, a text
// the column must show whole in the language shown) with the cell's insets on either side.
double tlColumnWidthWithCell(double width, double contentWidth);

// A day column's width: at least `width` and as wide as the widest day of the language written in `skeleton`
// and `style` (over every day of a year), with the cell's padding: Portuguese "14 de jan. de 2026" needs more
// than the 120 px an English "Jan 14, 2026" fits in.
double tlDayColumnWidth(double width, const QLocale& locale, const TlTextStyle& style, const char* skeleton = "yMMMd");

template <class Row>
struct TlTableSection {
    QWidget* header = nullptr;  // owned by the table
    QList<Row> rows;
    QWidget* footer = nullptr;  // owned by the table
    bool collapsed = false;
};

template <class Row>
class TlDataTable : public TlDataTableBase {
public:
    explicit TlDataTable(QWidget* parent = nullptr) : TlDataTableBase(parent) {
        QObject::connect(this, &TlDataTableBase::openRequested, this, [this](int row) {
            if (m_open && row >= 0 && row < m_flat.size()) m_open(m_flat.at(row));
        });
        QObject::connect(this, &TlDataTableBase::contextMenuRequested, this, [this](int row, const QPoint& at) {
            if (m_menu && row >= 0 && row < m_flat.size()) m_menu(m_flat.at(row), at);
        });
        QObject::connect(this, &TlDataTableBase::rowDropped, this, [this](int row, int section, int before) {
            if (m_reorder && row >= 0 && row < m_flat.size()) m_reorder(m_flat.at(row), section, beforeRow(section, before));
        });
    }

    void setColumns(const QList<TlColumn<Row>>& columns) {
        m_typedColumns = columns;
        QList<TlColumnSpec> specs;
        for (const TlColumn<Row>& c : columns)
            specs.append(TlColumnSpec{c.key, c.label, c.width, c.minWidth, c.numeric, c.sortable, c.resizable,
                                      c.movable, c.tooltip, bool(c.cell), c.labelIndent, c.fit, c.snug,
                                      c.headerIcon, c.shortLabel});
        setColumnSpecs(specs);
    }
    void setRowKey(std::function<QString(const Row&)> key) { m_key = std::move(key); }
    // A flat table of rows, in display order.
    void setRows(const QList<Row>& rows) {
        m_sections.reset();
        m_flat = rows;
        setSectionViews({}, {});
        setShape(std::nullopt, int(rows.size()), {int(rows.size())});
    }
    // Rows in sections (the flat list holds the rows of expanded sections).
    void setSections(const QList<TlTableSection<Row>>& sections) {
        m_sections = sections;
        m_flat.clear();
        QList<tl_table::SectionShape> shapes;
        QList<int> counts;
        QList<QWidget*> headers;
        QList<QWidget*> footers;
        for (const TlTableSection<Row>& s : sections) {
            if (!s.collapsed) m_flat += s.rows;
            shapes.append({int(s.rows.size()), s.footer != nullptr, s.collapsed});
            counts.append(int(s.rows.size()));
            headers.append(s.header);
            footers.append(s.footer);
        }
        setSectionViews(headers, footers);
        setShape(shapes, 0, counts);
    }
    const Row& rowAt(int flat) const { return m_flat.at(flat); }
    const QList<Row>& rows() const { return m_flat; }

    void onOpen(std::function<void(const Row&)> open) {
        m_open = std::move(open);
        setOpenEnabled(bool(m_open));
    }
    void onContextMenu(std::function<void(const Row&, const QPoint&)> menu) {
        m_menu = std::move(menu);
        setContextMenuEnabled(bool(m_menu));
    }
    // Called whenever a row widget shows a row (a file drop target, a tooltip).
    void setRowDecorator(std::function<void(const Row&, QWidget* rowWidget)> decorate) {
        m_decorate = std::move(decorate);
    }
    void setCanDrag(std::function<bool(const Row&)> canDrag) { m_canDrag = std::move(canDrag); }
    // Rows can be dragged: the row, the section and the row to place before (null: the end).
    void onReorder(std::function<void(const Row&, int section, const Row* before)> reorder) {
        m_reorder = std::move(reorder);
        setRowDragEnabled(bool(m_reorder));
    }
    void setCanDrop(std::function<bool(const Row&, int section, const Row* before)> canDrop) {
        m_canDrop = std::move(canDrop);
    }

protected:
    QString rowKeyAt(int row) const override { return m_key ? m_key(m_flat.at(row)) : QString::number(row); }
    QString cellText(int row, int column) const override {
        const TlColumn<Row>& c = m_typedColumns.at(column);
        return c.text ? c.text(m_flat.at(row)) : QString();
    }
    QWidget* cellWidget(int row, int column, QWidget* reuse) override {
        const TlColumn<Row>& c = m_typedColumns.at(column);
        return c.cell ? c.cell(m_flat.at(row), reuse) : nullptr;
    }
    void decorateRow(int row, QWidget* rowWidget) override {
        if (m_decorate) m_decorate(m_flat.at(row), rowWidget);
    }
    bool canDragRow(int row) const override { return !m_canDrag || m_canDrag(m_flat.at(row)); }
    bool canDropAt(int row, int section, int before) const override {
        return !m_canDrop || m_canDrop(m_flat.at(row), section, beforeRow(section, before));
    }
    QString beforeKey(int section, int before) const override {
        const Row* b = beforeRow(section, before);
        return b && m_key ? m_key(*b) : QString();
    }

private:
    const Row* beforeRow(int section, int before) const {
        if (before < 0) return nullptr;
        if (!m_sections) return before < m_flat.size() ? &m_flat.at(before) : nullptr;
        if (section < 0 || section >= m_sections->size()) return nullptr;
        const QList<Row>& rows = m_sections->at(section).rows;
        return before < rows.size() ? &rows.at(before) : nullptr;
    }

    QList<TlColumn<Row>> m_typedColumns;
    QList<Row> m_flat;
    std::optional<QList<TlTableSection<Row>>> m_sections;
    std::function<QString(const Row&)> m_key;
    std::function<void(const Row&)> m_open;
    std::function<void(const Row&, const QPoint&)> m_menu;
    std::function<void(const Row&, QWidget*)> m_decorate;
    std::function<bool(const Row&)> m_canDrag;
    std::function<void(const Row&, int, const Row*)> m_reorder;
    std::function<bool(const Row&, int, const Row*)> m_canDrop;
};

}  // namespace tallowen
