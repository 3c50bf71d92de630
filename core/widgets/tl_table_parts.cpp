/*
 * Draws and drives the visible pieces of a data table: pooled rows, section lines, the header with
 * its cells, and the check box, plus helpers that measure column widths. The pieces keep little
 * state of their own; they read columns, widths, selection, hover and drag marks from the table
 * and send clicks, drags and sort requests back to it. Rows use content coordinates and add the
 * scroll offset for what is pinned, while the header subtracts it for what scrolls. Widgets that
 * are replaced leave through retire(), which needs the successor to exist already so that the
 * focus can move to it.
 */
#include "core/widgets/tl_table_parts.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/theme/tl_icon.h"
#include "core/utils/date_texts.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_discard.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_tab_order.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

const TlTextStyle kCellStyle = tlTextRoles().body;
const TlTextStyle kHeaderStyle = tlTextRoles().overline;
constexpr double kCellInset = 10;
// The gap before the arrow and the arrow's own size, as the header cell paints them.
constexpr double kSortArrow = 3 + 13;
constexpr double kHeaderIconSize = 16;

}  // namespace

namespace tl_table {

// Lets a widget go without losing the keyboard: the focus moves to the same stop in the successor,
// then to its first stop, then to the fallback. Nothing happens for null or for a widget already
// discarded.
void retire(QWidget* widget, QWidget* successor, QWidget* fallback) {
    if (!widget || tlIsDiscarded(widget)) return;
    // Read before the discard, while the widget can still hold the focus.
    const TlFocusPlace place = tlFocusPlace({widget});
    if (place.held()) {
        // The stop is -1 when the focused widget was no Tab stop, hence the clamp to 0; the second
        // try covers a successor with fewer stops or a disabled one at that place.
        const bool moved = successor && (tlRefocus(successor, qMax<qsizetype>(0, place.stop)) || tlRefocus(successor, 0));
        if (!moved && fallback) fallback->setFocus(Qt::OtherFocusReason);
    }
    tlDiscard(widget);
}

double cellTextWidth(const QString& text, bool numeric) {
    return tlTextWidth(numeric ? kCellStyle.withTabular() : kCellStyle, text);
}

double widestCellText(int count, const std::function<QString(int)>& text, bool numeric) {
    // Built once for all the rows, as only the text differs between them.
    const QFontMetricsF metrics((numeric ? kCellStyle.withTabular() : kCellStyle).font());
    double widest = 0;
    for (int i = 0; i < count; ++i) widest = qMax(widest, metrics.horizontalAdvance(text(i)));
    return widest;
}

double snugWidth(const TlColumnSpec& spec, double widestCell, bool sorts) {
    const double label = tlTextWidth(kHeaderStyle, spec.label) + (sorts ? kSortArrow : 0);
    // With minWidth 60, width 200, a widest cell of 83.2 and a label of 50 this gives 84 + 20 =
    // 104. The upper bound is raised to minWidth so that the bounds stay in order when width is
    // the smaller one.
    return qBound(spec.minWidth, std::ceil(qMax(widestCell, label)) + 2 * kCellInset, qMax(spec.minWidth, spec.width));
}

}  // namespace tl_table

double tlColumnWidthWithHeader(double width, const QString& label, bool sortable) {
    // Room for the sort arrow is reserved on a sortable column even while it is not sorted, so
    // that sorting it later does not cut the label.
    return qMax(width, std::ceil(tlTextWidth(kHeaderStyle, label) + (sortable ? kSortArrow : 0)) + 2 * kCellInset);
}

double tlColumnWidthWithCell(double width, double contentWidth) {
    return qMax(width, std::ceil(contentWidth) + 2 * kCellInset);
}

double tlDayColumnWidth(double width, const QLocale& locale, const TlTextStyle& style, const char* skeleton) {
    // Every day of a year, measured once per language, pattern and font.
    static QHash<QString, double> widestDays;
    // Everything the measured width depends on has to be in this key; the cache is never emptied.
    const QString key = locale.name() + u'|' + QLatin1String(skeleton) + u'|' + style.font().key();
    auto known = widestDays.constFind(key);
    if (known == widestDays.constEnd()) {
        double widest = 0;
        for (QDate day(2026, 1, 1); day.year() == 2026; day = day.addDays(1))
            widest = qMax(widest, tlTextWidth(style, formatDateSkeleton(day, skeleton, locale)));
        // insert() gives back the new entry, so the line below reads `known` alike for a cached
        // and a fresh width.
        known = widestDays.insert(key, widest);
    }
    return qMax(width, std::ceil(*known) + 2 * kCellInset);
}

// ---- Check box ----

TlTableCheckBox::TlTableCheckBox(const QString& label, QWidget* parent) : TlButtonBase(1, parent) {
    setAccessibleName(label);
    // The same 28 by 28 that TlTableRow::checkRect() uses, so painted boxes and this widget match
    // in size.
    setFixedSize(28, 28);
}

void TlTableCheckBox::setState(tl_table::CheckState state) {
    if (state == m_state) return;
    m_state = state;
    // These flags name the states that may have changed, not their new values, which
    // accessibleState() reports.
    QAccessible::State changed;
    changed.checked = true;
    changed.checkStateMixed = true;
    tlNotifyStateChanged(this, changed);
    update();
}

void TlTableCheckBox::accessibleState(QAccessible::State& state) const {
    TlButtonBase::accessibleState(state);
    state.checkable = true;
    state.checked = m_state == tl_table::CheckState::checked;
    state.checkStateMixed = m_state == tl_table::CheckState::mixed;
}

QStringList TlTableCheckBox::accessibleActions() const {
    if (!isEnabled()) return {};
    return {QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::pressAction()};
}

// Static, so that a row can paint its box without owning a check box widget. The painter's state
// is saved and restored, since the row goes on painting with it.
void TlTableCheckBox::paintBox(QPainter& p, const QWidget* widget, const QRectF& area, tl_table::CheckState state) {
    const TlColors& c = TlTheme::of(widget).colors();
    const QRectF box(area.center().x() - 7.5, area.center().y() - 7.5, 15, 15);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (state == tl_table::CheckState::unchecked) {
        p.fillPath(tlRoundedPath(box, 4), c.surface);
        p.setPen(QPen(c.control, 1.5));
        p.setBrush(Qt::NoBrush);
        // Inset by half the 1.5 pen, which keeps the outline within the filled box; the radius
        // shrinks by the same 0.75.
        p.drawPath(tlRoundedPath(box.adjusted(0.75, 0.75, -0.75, -0.75), 3.25));
    } else {
        p.fillPath(tlRoundedPath(box, 4), c.primary);
        const TlIcon icon = state == tl_table::CheckState::checked ? TlIcons::check : TlIcons::remove;
        icon.paint(p, box, 11, c.onAccent);
    }
    p.restore();
}

void TlTableCheckBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!isEnabled()) p.setOpacity(0.45);
    paintBox(p, this, QRectF(rect()), m_state);
    TlInkState ink = inkState();
    // The box shows no press or hover of its own; what else the ink state holds is still painted.
    ink.pressed = false;
    ink.hovered = false;
    tlPaintInk(p, this, tlRoundedPath(QRectF(rect()).adjusted(3, 3, -3, -3), 6), ink);
}

// ---- Row ----

TlTableRow::TlTableRow(TlDataTableBase* table) : QWidget(table->viewport()), m_table(table) {
    // Qt does not clear the background of an opaque widget, so paintEvent() has to fill the whole
    // row itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_Hover);
    // Starts without a row; bind() does not show it, which is left to the caller.
    hide();
}

// Points this reusable widget at a row and refreshes its cells and texts. A negative row parks it:
// the cell widgets stay for the next use, and painting and mouse handling return early.
void TlTableRow::bind(int row) {
    m_row = row;
    // A rebind between press and release drops the pending click, which was meant for what the row
    // showed before.
    m_press = Press::none;
    const QList<TlColumnSpec>& columns = m_table->columnSpecs();
    if (row < 0) {
        m_texts.clear();
        return;
    }
    m_key = m_table->keyOf(row);
    // A cell belongs to the column it was made for: after a change of columns each column is handed back its
    // own cell to reuse, and the cells of columns that went leave.
    QStringList keys;
    for (const TlColumnSpec& column : columns) keys.append(column.key);
    // Going from columns a, b, c to c, a moves the cell of c to place 0 and that of a to place 1,
    // and retires the one of b.
    if (keys != m_cellKeys) {
        QList<QWidget*> cells(columns.size(), nullptr);
        for (int old = 0; old < m_cells.size(); ++old) {
            const int c = keys.indexOf(m_cellKeys.value(old));
            if (c >= 0 && !cells[c]) cells[c] = m_cells[old];
            else retire(m_cells[old], nullptr);
        }
        m_cells = cells;
        m_cellKeys = keys;
    }
    m_texts.resize(columns.size());
    for (int c = 0; c < columns.size(); ++c) {
        QWidget* old = m_cells.at(c);
        if (columns.at(c).widgetCell) {
            // The table gets the old cell and may give it back refilled, give another one, or give
            // none.
            QWidget* cell = m_table->cellWidget(row, c, old);
            // setParent() hides a widget, so the show() below is needed after it.
            if (cell && cell->parent() != this) cell->setParent(this);
            m_cells[c] = cell;
            if (cell) {
                cell->setAttribute(Qt::WA_TransparentForMouseEvents, false);
                cell->show();
            }
            // The old cell leaves only once the new one is in place and shown, so that it can take
            // over the focus. With no new cell the focus goes to the table.
            if (cell != old) retire(old, cell);
            // Keeps a text from an earlier binding out of the row's accessible name.
            m_texts[c].clear();
        } else {
            m_cells[c] = nullptr;
            retire(old, nullptr);
            m_texts[c] = m_table->cellText(row, c);
        }
    }
    // New cells have no geometry of their own until this runs.
    place();
    m_table->decorateRow(row, this);
    update();
}

void TlTableRow::retire(QWidget* cell, QWidget* successor) {
    // The table is the fallback, so the arrow keys go on working when a focused cell disappears.
    tl_table::retire(cell, successor, m_table);
}

double TlTableRow::pinnedShift() const {
    // With a sticky first column, the grip and the check box stay with it.
    return m_table->m_sticky ? m_table->horizontalScrollBar()->value() : 0;
}

QRectF TlTableRow::gripRect() const {
    // An empty rectangle contains no point, so callers can test it without asking whether rows can
    // be dragged.
    return m_table->isRowDraggable() ? QRectF(pinnedShift(), 0, 18, height()) : QRectF();
}

QRectF TlTableRow::checkRect() const {
    if (!m_table->isSelectable()) return QRectF();
    // With the 18 wide grip the box covers 24 to 52, without it 6 to 34.
    const double x = m_table->isRowDraggable() ? 18 : 0;
    return QRectF(pinnedShift() + x + 6, (height() - 28) / 2.0, 28, 28);
}

// The cell's place in the row's content coordinates. A sticky first column is moved by the scroll
// offset, which holds it still on the screen while the row slides under it.
QRectF TlTableRow::cellRect(int column) const {
    const QList<double> widths = m_table->shownWidths();
    double x = m_table->leadingWidth();
    for (int c = 0; c < column && c < widths.size(); ++c) x += widths.at(c);
    QRectF r(x, 0, widths.value(column), height());
    if (column == 0 && m_table->m_sticky) r.translate(m_table->horizontalScrollBar()->value(), 0);
    return r;
}

QString TlTableRow::cutTextAt(const QPoint& pos) const {
    const QList<TlColumnSpec>& columns = m_table->columnSpecs();
    const int scrolled = m_table->horizontalScrollBar()->value();
    // The sticky first cell lies over what scrolls under it.
    QList<int> order;
    if (m_table->m_sticky && !columns.isEmpty()) order.append(0);
    for (int col = order.isEmpty() ? 0 : 1; col < columns.size(); ++col) order.append(col);
    for (const int col : order) {
        QRectF r = cellRect(col);
        // The pinned grip and check box lie left of the first cell and also cover what scrolls
        // below; widening the cell over them stops a hidden column from being found there.
        if (col == 0 && m_table->m_sticky) r.setLeft(scrolled);
        if (!r.contains(pos)) continue;
        if (columns.at(col).widgetCell) {
            // A label of a widget cell that lets the pointer through (a name beside its dot), cut short.
            QWidget* cell = m_cells.value(col);
            if (!cell) return QString();
            QList<TlLabel*> labels = cell->findChildren<TlLabel*>();
            if (auto* own = qobject_cast<TlLabel*>(cell)) labels.prepend(own);
            for (const TlLabel* label : std::as_const(labels)) {
                if (!label->isVisible() || !label->rect().contains(label->mapFrom(this, pos))) continue;
                // The first visible label under the pointer decides; one that has a tooltip of its
                // own gives nothing here.
                return label->toolTip().isEmpty() && label->isCut() ? label->text() : QString();
            }
            return QString();
        }
        const QString text = m_texts.value(col);
        TlTextStyle style = kCellStyle;
        if (columns.at(col).numeric) style = style.withTabular();
        // Half a pixel of tolerance for rounding: in a 120 wide column with 100 of room a text of
        // 100.4 counts as whole and one of 100.6 as cut.
        return tlTextWidth(style, text) > cellRect(col).width() - 2 * kCellInset + 0.5 ? text : QString();
    }
    return QString();
}

bool TlTableRow::event(QEvent* e) {
    // A text the column cuts short shows whole on hover (unless the screen gave the row a tooltip).
    if (e->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        auto* help = static_cast<QHelpEvent*>(e);
        const QString cut = cutTextAt(help->pos());
        if (cut.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(help->globalPos(), cut, this);
        // Handled even without a cut text, so the base class does not act on the event as well.
        return true;
    }
    return QWidget::event(e);
}

void TlTableRow::place() {
    // With a sticky first column, cells that scroll under it are cut at its right edge.
    const bool sticky = m_table->m_sticky && !m_cells.isEmpty();
    const double stickyRight = sticky ? cellRect(0).right() : 0;
    for (int c = 0; c < m_cells.size(); ++c) {
        QWidget* cell = m_cells.at(c);
        if (!cell) continue;
        const QRectF r = cellRect(c).adjusted(kCellInset, 0, -kCellInset, 0);
        const QSize hint = cell->sizeHint();
        // A size hint can be zero or negative; the cell gets at least one pixel and at most the
        // row's height.
        const int h = qMin(int(r.height()), qMax(hint.height(), 1));
        const bool numeric = m_table->columnSpecs().value(c).numeric;
        // A numeric cell takes no more than its hint and sits at the right edge, in line with
        // right-aligned texts; others fill the column.
        const int w = numeric ? qMin(int(r.width()), hint.width()) : int(r.width());
        const int x = numeric ? int(r.right()) - w : int(r.left());
        const QRect geometry(x, int(r.center().y() - h / 2.0), qMax(0, w), h);
        cell->setGeometry(geometry);
        if (c == 0) {
            // Keeps the first cell above its siblings, which can slide under it when it is sticky.
            cell->raise();
        } else if (sticky && geometry.left() < stickyRight) {
            // With the sticky edge at 150, a cell at 130 that is 60 wide has 20 hidden and is
            // masked to its last 40. Once the hidden part reaches the full width the cell is not
            // shown at all.
            const int hidden = int(std::ceil(stickyRight)) - geometry.left();
            cell->setVisible(hidden < geometry.width());
            cell->setMask(QRegion(hidden, 0, qMax(0, geometry.width() - hidden), geometry.height()));
        } else {
            // Undoes an earlier mask and hiding once the cell has scrolled clear of the sticky
            // column.
            cell->clearMask();
            cell->setVisible(true);
        }
    }
}

void TlTableRow::paintEvent(QPaintEvent*) {
    if (m_row < 0) return;
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    const QString key = m_table->keyOf(m_row);
    const bool selected = m_table->isSelectable() && m_table->m_selection->contains(key);
    const bool hovered = m_table->m_hovered == m_row;
    const bool dragged = m_table->m_draggedRow == m_row;
    // Selection wins over hover, so a selected row does not change under the pointer.
    const QColor fill = selected ? c.primarySoft : hovered ? c.surface2 : c.surface;
    // Soft fills are see-through in the dark theme: lay them on the surface.
    p.fillRect(rect(), c.surface);
    p.fillRect(rect(), fill);
    p.fillRect(QRectF(0, height() - 1, width(), 1), c.border);
    if (dragged) p.setOpacity(0.4);
    const QList<TlColumnSpec>& columns = m_table->columnSpecs();
    const int scrolled = m_table->horizontalScrollBar()->value();
    const bool sticky = m_table->m_sticky && !columns.isEmpty();
    // Called once per paint: before the cells normally, but after the pinned background when the
    // column is sticky, or that fill would cover it.
    const auto paintLeading = [&] {
        if (m_table->isRowDraggable() && m_table->canDragRow(m_row) && (hovered || dragged))
            TlIcons::dragIndicator.paint(p, gripRect(), 16, c.text3);
        if (m_table->isSelectable())
            TlTableCheckBox::paintBox(p, this, checkRect(),
                                      selected ? tl_table::CheckState::checked : tl_table::CheckState::unchecked);
    };
    if (!sticky) paintLeading();
    auto paintText = [&](int col, const QRectF& r) {
        if (columns.at(col).widgetCell) return;
        TlTextStyle style = kCellStyle.withColor(c.text);
        if (columns.at(col).numeric) style = style.withTabular();
        tlDrawTextLine(p, r.adjusted(kCellInset, 0, -kCellInset, 0), style, m_texts.value(col),
                       columns.at(col).numeric ? Qt::AlignRight : Qt::AlignLeft);
    };
    // The sticky first cell goes last, over what scrolls under it.
    for (int col = sticky ? 1 : 0; col < columns.size(); ++col) {
        const QRectF r = cellRect(col);
        // Columns wholly outside the viewport are skipped; both sides are compared in content
        // coordinates.
        if (r.right() < scrolled || r.left() > scrolled + m_table->viewport()->width()) continue;
        paintText(col, r);
    }
    if (sticky) {
        const QRectF r = cellRect(0);
        // The leading part and the first cell move as one, on the row's opaque colour above its divider,
        // with a line once scrolled.
        const QRectF pinned(scrolled, 0, r.right() - scrolled, height() - 1);
        const qreal opacity = p.opacity();
        // Full opacity also for a dragged row: at 0.4 the texts that scroll under the pinned part
        // would show through its background.
        p.setOpacity(1);
        p.fillRect(pinned, c.surface);
        p.fillRect(pinned, fill);
        if (scrolled > 0) p.fillRect(QRectF(r.right() - 1, 0, 1, height() - 1), c.border);
        p.setOpacity(opacity);
        paintLeading();
        paintText(0, r);
    }
    p.setOpacity(1);
    const auto& cursor = m_table->cursorState();
    // The keyboard's mark is the table's (over the cells); a click leaves this thin line.
    if (cursor.cursor == m_row && m_table->hasFocus() && !tlShowsFocusMark(m_table)) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(c.primary, 1.5));
        p.setBrush(Qt::NoBrush);
        // Cut to the visible part of the row, so that the left and right sides of the frame stay
        // in sight while scrolled; 0.75 is half the pen.
        p.drawRect(QRectF(rect()).adjusted(0.75 + scrolled, 0.75, -0.75, -0.75).intersected(
            QRectF(scrolled, 0, m_table->viewport()->width(), height()).adjusted(0.75, 0.75, -0.75, -0.75)));
    }
    // The mark pairs an entry, not a row, with the edge to draw on, hence the lookup; entries also
    // count section lines.
    if (m_table->m_rowMark && m_table->m_rowMark->first == m_table->layout().entryOfRow(m_row)) {
        const double y = m_table->m_rowMark->second ? height() - 2 : 0;
        p.fillRect(QRectF(scrolled, y, m_table->viewport()->width(), 2), c.primary);
    }
}

void TlTableRow::mousePressEvent(QMouseEvent* e) {
    if (m_row < 0) return;
    e->accept();
    // The context click acts on the press, and m_press stays as it was, so releasing the right
    // button does nothing more.
    if (e->button() == Qt::RightButton) {
        m_table->contextClickRow(m_row, e->globalPosition().toPoint());
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    m_pressPos = e->position().toPoint();
    // A grip on a row that cannot be dragged falls through and counts as part of the row.
    if (gripRect().contains(e->position()) && m_table->canDragRow(m_row))
        m_press = Press::grip;
    else if (checkRect().contains(e->position()))
        m_press = Press::check;
    else
        m_press = Press::row;
}

void TlTableRow::mouseDoubleClickEvent(QMouseEvent* e) {
    // The second click of a pair: the table times double clicks itself.
    mousePressEvent(e);
}

void TlTableRow::mouseMoveEvent(QMouseEvent* e) {
    if (m_press != Press::grip) return;
    // The drag starts only past the system's drag distance, so a slightly shaky click on the grip
    // stays a click.
    if (!m_dragging && (e->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        m_dragging = true;
        m_table->beginRowDrag(m_row, e->globalPosition().toPoint());
    }
    // Runs for the move that starts the drag too, so the table has a position from the beginning.
    if (m_dragging) m_table->moveRowDrag(e->globalPosition().toPoint());
}

void TlTableRow::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const Press press = m_press;
    // Cleared before the table is called, as its handlers can bind this row anew.
    m_press = Press::none;
    if (m_dragging) {
        m_dragging = false;
        m_table->endRowDrag(e->globalPosition().toPoint(), true);
        return;
    }
    // Letting go outside the row cancels the click.
    if (!rect().contains(e->position().toPoint()) || m_row < 0) return;
    if (press == Press::check)
        m_table->toggleRow(m_row);
    else if (press == Press::row || press == Press::grip)
        m_table->clickRow(m_row, e->modifiers());
}

void TlTableRow::enterEvent(QEnterEvent* e) {
    QWidget::enterEvent(e);
    if (m_row < 0) return;
    // The hovered row is kept in the table as an index, so paintEvent() can compare it with
    // whatever row is bound.
    m_table->m_hovered = m_row;
    update();
}

void TlTableRow::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    // Cleared only while it still names this row, so that an index set by another row is kept.
    if (m_table->m_hovered == m_row) m_table->m_hovered.reset();
    update();
}

QAccessible::Role TlTableRow::accessibleRole() const {
    // A row that can be opened presents itself as a button, in step with the press action it then
    // offers.
    return m_table->m_openEnabled ? QAccessible::Button : QAccessible::Row;
}

QString TlTableRow::accessibleNameText() const {
    QStringList parts;
    // Widget cells have an empty text here and so add nothing to the name.
    for (const QString& t : m_texts)
        if (!t.isEmpty()) parts.append(t);
    return parts.join(QStringLiteral(", "));
}

void TlTableRow::accessibleState(QAccessible::State& state) const {
    if (!m_table->isSelectable() || m_row < 0) return;
    state.selectable = true;
    state.selected = m_table->m_selection->contains(m_table->keyOf(m_row));
}

QStringList TlTableRow::accessibleActions() const {
    QStringList actions;
    if (m_table->m_openEnabled) actions.append(QAccessibleActionInterface::pressAction());
    if (m_table->isSelectable()) actions.append(QAccessibleActionInterface::toggleAction());
    return actions;
}

void TlTableRow::doAccessibleAction(const QString& name) {
    if (m_row < 0) return;
    // Asks for the open directly, without the cursor, selection and double-click timing of a mouse
    // click.
    if (name == QAccessibleActionInterface::pressAction() && m_table->m_openEnabled)
        emit m_table->openRequested(m_row);
    else if (name == QAccessibleActionInterface::toggleAction())
        m_table->toggleRow(m_row);
}

// ---- Section lines ----

TlTableLine::TlTableLine(TlDataTableBase* table, int section, bool footer)
    : QWidget(table->viewport()), m_table(table), m_section(section), m_footer(footer) {
    // As for rows, paintEvent() must cover the whole line.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Takes a view into the line and lets the previous one go. The old view is not deleted but handed
// hidden to the viewport, so it can be placed again later.
void TlTableLine::setView(QWidget* view) {
    // Setting the same view again must change nothing, or it would be hidden and shown for no
    // reason.
    if (view == m_view) return;
    if (m_view) m_view->removeEventFilter(this);
    // A view that has meanwhile been given to another parent is left alone there.
    if (m_view && m_view->parent() == this) {
        m_view->hide();
        m_view->setParent(m_table->viewport());
        m_view->hide();
    }
    m_view = view;
    if (view) {
        view->setParent(this);
        view->show();
        // The view's height follows its size hint, which changes after it is placed: parts it adds
        // while shown count only once they show themselves, on a later turn.
        view->installEventFilter(this);
        // The handler does not read its event, so null is enough to run the placement again.
        resizeEvent(nullptr);
    }
}

bool TlTableLine::eventFilter(QObject* watched, QEvent* event) {
    // Only watches: the event goes on to the view through the base class's result.
    if (watched == m_view && event->type() == QEvent::LayoutRequest) resizeEvent(nullptr);
    return QWidget::eventFilter(watched, event);
}

void TlTableLine::resizeEvent(QResizeEvent*) {
    if (!m_view) return;
    const int h = qMin(height() - 1, std::max({1, m_view->sizeHint().height(), m_view->minimumHeight()}));
    m_view->setGeometry(int(kCellInset), (height() - 1 - h) / 2, qMax(0, width() - 2 * int(kCellInset)), h);
}

void TlTableLine::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.fillRect(rect(), c.surface);
    if (!m_footer) p.fillRect(rect(), c.surface2);
    p.fillRect(QRectF(0, height() - 1, width(), 1), c.border);
    // The mark's first part is compared with the line's entry, and its second part picks the
    // bottom edge over the top one.
    if (m_table->rowDropMark() && m_table->rowDropMark()->first == m_entry) {
        const double y = m_table->rowDropMark()->second ? height() - 2 : 0;
        p.fillRect(QRectF(0, y, width(), 2), c.primary);
    }
}

// ---- Header ----

TlTableHeader::TlTableHeader(TlDataTableBase* table)
    : QWidget(table), m_table(table), m_selectAll(new TlTableCheckBox(tlCatalogue(table).deskSelectAllRows(), this)) {
    // The box does not check itself; it asks the table, and its state is set from outside through
    // setState().
    connect(m_selectAll, &QAbstractButton::clicked, table, [table] { table->toggleAll(); });
}

// Gives null when no column has this key.
TlTableHeaderCell* TlTableHeader::cell(const QString& key) const {
    for (TlTableHeaderCell* c : m_cells)
        if (c->key() == key) return c;
    return nullptr;
}

void TlTableHeader::rebuild() {
    // A header's own click can re-set the columns (a sort that changes them): the old cells leave as cells
    // do, and the focus on one goes to the new header of its column.
    const QList<TlTableHeaderCell*> old = std::exchange(m_cells, {});
    // The new cells are all made while the old ones still exist, since retire() needs both to
    // carry the focus across.
    for (int i = 0; i < m_table->columnSpecs().size(); ++i) {
        auto* cell = new TlTableHeaderCell(m_table, i, this);
        // A child added to a parent that is already visible stays hidden until it is shown.
        cell->show();
        m_cells.append(cell);
    }
    for (TlTableHeaderCell* gone : old) {
        TlTableHeaderCell* successor = nullptr;
        for (TlTableHeaderCell* cell : std::as_const(m_cells))
            if (cell->key() == gone->m_key) successor = cell;
        // Without a column of the same key there is no successor, and a focused header gives the
        // focus to the table. Old cells are matched by their stored key, because their column
        // index may now stand for another column.
        tl_table::retire(gone, successor, m_table);
    }
    place();
}

// Lays out the header for the present scroll offset and widths. The header is a child of the table
// and not of the viewport, so it does not scroll along and each position is shifted here.
void TlTableHeader::place() {
    const int scrolled = m_table->horizontalScrollBar()->value();
    const bool selectable = m_table->isSelectable();
    m_selectAll->setVisible(selectable);
    m_selectAll->setAccessibleName(tlCatalogue(m_table).deskSelectAllRows());
    m_selectAll->setEnabled(m_table->rowCount() > 0);
    const bool sticky = m_table->m_sticky && !m_cells.isEmpty();
    // The same 18 and 6 as in TlTableRow::checkRect(), which lines the select-all box up with the
    // boxes of the rows.
    const double lead = m_table->isRowDraggable() ? 18 : 0;
    // The select-all box stays with a sticky first column: the pinned part moves as one.
    m_selectAll->move(int(lead + 6 - (sticky ? 0 : scrolled)), (height() - 28) / 2);
    const QList<double> widths = m_table->shownWidths();
    const double pinned = sticky ? m_table->pinnedWidth() : 0;
    double x = m_table->leadingWidth();
    for (int i = 0; i < m_cells.size(); ++i) {
        const double w = widths.value(i);
        double left = x - scrolled;
        if (i == 0 && sticky) left = x;
        // One pixel at the bottom is left free for the divider that paintEvent() draws.
        const QRect geometry(int(std::round(left)), 0, int(std::round(w)), height() - 1);
        m_cells[i]->setGeometry(geometry);
        // Headers that scroll under the pinned part are cut at its right edge, as the rows' cells are.
        if (i > 0 && sticky && geometry.left() < pinned) {
            // With the pinned part ending at 150, a header at 120 that is 100 wide loses its first
            // 30; at 100 or more hidden it disappears.
            const int hidden = int(std::ceil(pinned)) - geometry.left();
            m_cells[i]->setVisible(hidden < geometry.width());
            m_cells[i]->setMask(QRegion(hidden, 0, qMax(0, geometry.width() - hidden), geometry.height()));
        } else if (i > 0) {
            m_cells[i]->clearMask();
            m_cells[i]->setVisible(true);
        }
        x += w;
    }
    if (sticky) {
        // The order matters: the first header goes above those that slide under it, then the box
        // above that one.
        m_cells.first()->raise();
        m_selectAll->raise();
    }
    update();
}

void TlTableHeader::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.fillRect(rect(), c.surface);
    p.fillRect(QRectF(0, height() - 1, width(), 1), c.border);
}

TlTableHeaderCell::TlTableHeaderCell(TlDataTableBase* table, int column, QWidget* parent)
    : TlButtonBase(1, parent), m_table(table), m_column(column), m_key(table->columnSpecs().value(column).key) {
    // Brings move events without a pressed button, which event() needs to switch the cursor over
    // the resize handle.
    setMouseTracking(true);
    const TlColumnSpec& spec = table->columnSpecs().at(column);
    setText(spec.label);
    // Headers that do not sort have nothing to trigger by key and are left out of the Tab chain.
    setFocusPolicy(sorts() ? Qt::TabFocus : Qt::NoFocus);
    if (!sorts()) unsetCursor();
    const AppLocalizations& l10n = tlCatalogue(table);
    setToolTip(!spec.tooltip.isEmpty() ? spec.tooltip : sorts() ? l10n.deskSortBy(spec.label) : QString());
    if (table->isColumnMovable(spec.key)) setAccessibleDescription(l10n.deskDragToMoveColumn());
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Asked again on each click, since sorting can be turned off after the cell was made.
        if (!sorts()) return;
        const QString k = key();
        const std::optional<TlSort> current = m_table->sort();
        // Only a request: the sort shown changes when the table is given the new one. Clicking the
        // sorted column flips its direction, and another column starts ascending.
        emit m_table->sortRequested(current ? current->toggledFor(k) : TlSort{k, true});
    });
}

QString TlTableHeaderCell::key() const {
    // The key taken at construction, which stays right for this cell even after the table's
    // columns have changed.
    return m_key;
}

bool TlTableHeaderCell::sorts() const {
    return m_table->m_sortEnabled && m_table->columnSpecs().value(m_column).sortable;
}

QRectF TlTableHeaderCell::resizeHandle() const {
    // An empty rectangle contains no point, so a fixed column gets neither the resize cursor nor a
    // resize.
    if (!m_table->columnSpecs().value(m_column).resizable) return QRectF();
    return QRectF(width() - 8, 0, 8, height());
}

QAccessible::Role TlTableHeaderCell::accessibleRole() const {
    return sorts() ? QAccessible::Button : QAccessible::ColumnHeader;
}

QString TlTableHeaderCell::accessibleNameText() const {
    return text();
}

QStringList TlTableHeaderCell::accessibleActions() const {
    QStringList actions;
    if (sorts()) actions.append(QAccessibleActionInterface::pressAction());
    if (m_table->isColumnMovable(key())) {
        const AppLocalizations& l10n = tlCatalogue(m_table);
        // The translated texts serve as the action names; doAccessibleAction() compares with the
        // same ones, so both must use the table's catalogue.
        actions << l10n.moveLeft() << l10n.moveRight();
    }
    return actions;
}

void TlTableHeaderCell::doAccessibleAction(const QString& name) {
    const AppLocalizations& l10n = tlCatalogue(m_table);
    if (name == QAccessibleActionInterface::pressAction() && sorts())
        click();
    else if (name == l10n.moveLeft())
        m_table->moveColumnBy(key(), -1);
    else if (name == l10n.moveRight())
        m_table->moveColumnBy(key(), 1);
}

bool TlTableHeaderCell::labelCut() const {
    const TlColumnSpec& spec = m_table->columnSpecs().at(m_column);
    const bool sorted = m_table->sort() && m_table->sort()->key == key();
    // A left-aligned sorted column 100 wide without indent leaves 100 - 20 - 16 = 64 for its
    // label. shownLabel() repeats this sum, and the two must stay equal.
    const double room = width() - 2 * kCellInset - (spec.numeric ? 0 : spec.labelIndent) - (sorted ? kSortArrow : 0);
    return tlTextWidth(kHeaderStyle, spec.label) > room + 0.5;
}

// Picks what fits: the full label, else nothing when the header icon stands in for it, else the
// short label if that fits, else the full label again, to be drawn in the room there is.
QString TlTableHeaderCell::shownLabel() const {
    const TlColumnSpec& spec = m_table->columnSpecs().at(m_column);
    if (!labelCut()) return spec.label;
    if (!spec.headerIcon.isNull()) return QString();
    const bool sorted = m_table->sort() && m_table->sort()->key == key();
    const double room = width() - 2 * kCellInset - (spec.numeric ? 0 : spec.labelIndent) - (sorted ? kSortArrow : 0);
    return !spec.shortLabel.isEmpty() && tlTextWidth(kHeaderStyle, spec.shortLabel) <= room + 0.5 ? spec.shortLabel
                                                                                                  : spec.label;
}

void TlTableHeaderCell::keyPressEvent(QKeyEvent* e) {
    // Down leaves the headers for the rows, as a person expects of a table (a button would pass the focus on
    // to the next header).
    if (e->key() == Qt::Key_Down && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && m_table->rowCount() > 0) {
        e->accept();
        m_table->enterRowsFromHeader();
        return;
    }
    TlButtonBase::keyPressEvent(e);
}

bool TlTableHeaderCell::event(QEvent* e) {
    // A label the column cuts short (or shows as its icon) is shown whole on hover.
    if (e->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        auto* help = static_cast<QHelpEvent*>(e);
        if (labelCut()) QToolTip::showText(help->globalPos(), m_table->columnSpecs().at(m_column).label, this);
        else QToolTip::hideText();
        return true;
    }
    // A header reached by Tab scrolls into view, or its focus mark would be out of sight.
    if (e->type() == QEvent::FocusIn) m_table->revealColumn(m_column);
    if (e->type() == QEvent::HoverMove || e->type() == QEvent::MouseMove) {
        // Hover and mouse events share this base class, so one cast serves both.
        const QPointF pos = static_cast<QSinglePointEvent*>(e)->position();
        // During a resize the pointer can run off the handle, and the cursor must not flicker
        // back.
        if (resizeHandle().contains(pos) || m_press == Press::resize)
            setCursor(Qt::SplitHCursor);
        else if (sorts())
            setCursor(Qt::PointingHandCursor);
        else
            unsetCursor();
    }
    return TlButtonBase::event(e);
}

void TlTableHeaderCell::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // Kept in global coordinates, because the cell itself changes size or place while the mouse
    // moves.
    m_pressPos = e->globalPosition();
    if (resizeHandle().contains(e->position())) {
        m_press = Press::resize;
        // Each move is measured from this width and the press position, so rounding does not add
        // up over a long drag.
        m_startWidth = m_table->widthOf(key());
        e->accept();
        return;
    }
    m_press = Press::cell;
    // Without sorting the button never goes down, so no click follows.
    if (sorts()) TlButtonBase::mousePressEvent(e);
}

void TlTableHeaderCell::mouseMoveEvent(QMouseEvent* e) {
    if (m_press == Press::resize) {
        const TlColumnSpec& spec = m_table->columnSpecs().at(m_column);
        const double moved = e->globalPosition().x() - m_pressPos.x();
        // From 120 with a least width of 60, moving 80 to the left gives 40 and is held at 60. The
        // width is stored by column key, so it is independent of the column's place.
        m_table->m_resized.insert(key(), qMax(spec.minWidth, m_startWidth + moved));
        m_table->relayout();
        return;
    }
    if (m_press == Press::cell && m_table->isColumnMovable(key())) {
        if (!m_dragging &&
            (e->globalPosition() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
            m_dragging = true;
            // Lifts the button, so it is not painted as pressed and its press cannot end in a
            // click.
            setDown(false);
            m_table->beginColumnDrag(key(), e->globalPosition().toPoint());
        }
        if (m_dragging) {
            m_table->moveColumnDrag(e->globalPosition().toPoint());
            // Keeps the move from the button, which could set itself down again while the pointer
            // is over it.
            return;
        }
    }
    if (sorts()) TlButtonBase::mouseMoveEvent(e);
}

void TlTableHeaderCell::mouseReleaseEvent(QMouseEvent* e) {
    const Press press = m_press;
    m_press = Press::none;
    // The width was already applied during the moves, and the press never reached the button.
    if (press == Press::resize) return;
    if (m_dragging) {
        m_dragging = false;
        m_table->endColumnDrag(e->globalPosition().toPoint(), true);
        // The release is not passed on, so dropping a column does not sort it as well.
        return;
    }
    if (sorts()) TlButtonBase::mouseReleaseEvent(e);
}

void TlTableHeaderCell::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    const TlColumnSpec& spec = m_table->columnSpecs().at(m_column);
    QPainter p(this);
    p.fillRect(rect(), c.surface);
    // Continues the line that the rows draw at the edge of the sticky column once scrolled.
    if (m_column == 0 && m_table->m_sticky && m_table->horizontalScrollBar()->value() > 0)
        p.fillRect(QRectF(width() - 1, 0, 1, height()), c.border);
    if (sorts()) {
        TlInkState ink = inkState();
        ink.pressed = false;
        tlPaintInk(p, this, tlRoundedPath(QRectF(rect()).adjusted(2, 4, -2, -4), 6), ink);
    }
    if (m_table->draggedColumn() == key()) p.setOpacity(0.4);
    const QRectF content = QRectF(rect()).adjusted(kCellInset + (spec.numeric ? 0 : spec.labelIndent), 0, -kCellInset, 0);
    const bool sorted = m_table->sort() && m_table->sort()->key == key();
    const double arrow = sorted ? kSortArrow : 0;
    const TlTextStyle style = kHeaderStyle.withColor(c.text3);
    const bool iconOnly = labelCut() && !spec.headerIcon.isNull();
    const QString label = shownLabel();
    // The label gives way to the arrow, which keeps its full room in a narrow column.
    const double labelW = iconOnly ? kHeaderIconSize : qMin(content.width() - arrow, tlTextWidth(style, label));
    const double total = labelW + arrow;
    // A numeric header aligns label and arrow as one block: 100 wide with a label of 40, the
    // content ends at 90, so the label starts at 90 - 56 = 34 and the arrow fills 77 to 90.
    const double x = spec.numeric ? content.right() - total : content.left();
    if (iconOnly)
        spec.headerIcon.paint(p, QRectF(x, (height() - kHeaderIconSize) / 2.0, kHeaderIconSize, kHeaderIconSize),
                              kHeaderIconSize, c.text3);
    else
        tlDrawTextLine(p, QRectF(x, 0, labelW, height()), style, label);
    if (sorted) {
        const TlIcon icon = m_table->sort()->ascending ? TlIcons::arrowUpward : TlIcons::arrowDownward;
        icon.paint(p, QRectF(x + labelW + 3, (height() - 13) / 2.0, 13, 13), 13, c.text2);
    }
    p.setOpacity(1);
    // A one pixel line in the middle of the 8 wide resize handle, drawn after the opacity is back
    // to full so that a dragged header keeps it.
    if (spec.resizable) p.fillRect(QRectF(width() - 4.5, (height() - 16) / 2.0, 1, 16), c.border);
    if (m_table->columnDropMark() && m_table->columnDropMark()->first == key()) {
        // The mark's second part picks the right edge over the left one.
        const double bx = m_table->columnDropMark()->second ? width() - 2 : 0;
        p.fillRect(QRectF(bx, 4, 2, height() - 8), c.primary);
    }
}

}  // namespace tallowen
