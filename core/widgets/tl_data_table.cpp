#include "core/widgets/tl_data_table.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

#include "core/theme/tl_motion.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_clock.h"
#include "core/utils/clock.h"
#include "core/widgets/tl_layer.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_tab_order.h"
#include "core/widgets/tl_table_parts.h"

namespace tallowen {

namespace {

constexpr int kArrivingRows = 12;
// The narrowest a free-text column gives way to (its own width when that is less).
constexpr double kNarrowestText = 120;
constexpr int kEntranceMs = 700;

// The widget cell is a drop-down (a control announced as a combo box).
bool isDropDown(TlTableRow* row, int column) {
    auto* control = dynamic_cast<TlAccessibleControl*>(row ? row->cellWidgetAt(column) : nullptr);
    return control && control->accessibleRole() == QAccessible::ComboBox;
}

// The table's focus mark while it has the focus but no cursor row, over the rows.
class FocusOverlay : public QWidget {
public:
    explicit FocusOverlay(TlDataTableBase* table, QWidget* parent) : QWidget(parent), m_table(table) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!tlShowsFocusMark(m_table)) return;
        const auto& c = m_table->cursorState();
        QPainter p(this);
        if (c.cursor && *c.cursor >= 0 && *c.cursor < m_table->rowCount()) {
            // The cursor's cell, or its row, above the cells' own widgets.
            const QRect cursor = m_table->cursorRect();
            if (!cursor.isEmpty()) tlPaintFocusMark(p, this, tlRoundedPath(QRectF(cursor), 6));
            return;
        }
        tlPaintFocusMark(p, this, tlRoundedPath(QRectF(rect()), 4));
    }

private:
    TlDataTableBase* m_table;
};

// A shade at the right edge of the rows while they go on past it (and at the left edge, beside the sticky
// column, while some are scrolled out there), so a person sees that the row continues.
class EdgeCue : public QWidget {
public:
    EdgeCue(TlDataTableBase* table, QWidget* parent) : QWidget(parent), m_table(table) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

    static constexpr int kWidth = 18;

protected:
    void paintEvent(QPaintEvent*) override {
        const QScrollBar* bar = m_table->horizontalScrollBar();
        if (bar->maximum() <= bar->minimum()) return;
        QPainter p(this);
        const QColor shade = tlWithAlpha(TlTheme::of(this).colors().text, 0.16);
        const auto cue = [&](qreal from, qreal to) {
            QLinearGradient gradient(from, 0, to, 0);
            gradient.setColorAt(0, tlWithAlpha(shade, 0));
            gradient.setColorAt(1, shade);
            p.fillRect(QRectF(qMin(from, to), 0, std::abs(to - from), height()), gradient);
        };
        if (bar->value() < bar->maximum()) cue(width() - kWidth, width());
        if (bar->value() > bar->minimum()) {
            const qreal left = m_table->pinnedWidth();
            cue(left + kWidth, left);
        }
    }

private:
    TlDataTableBase* m_table;
};

}  // namespace

TlDataTableBase::TlDataTableBase(QWidget* parent)
    : QAbstractScrollArea(parent), m_header(nullptr), m_entrance(tlProgressAnimation(this, kEntranceMs)) {
    tlEnsureAccessibility();
    tlTrackFocusVisibility();
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_Hover);
    m_header = new TlTableHeader(this);
    setViewportMargins(0, int(tl_table::kLineHeight), 0, 0);
    auto* overlay = new FocusOverlay(this, viewport());
    overlay->setObjectName(QStringLiteral("tl-table-focus"));
    auto* edges = new EdgeCue(this, viewport());
    edges->setObjectName(QStringLiteral("tl-table-edges"));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, edges, qOverload<>(&QWidget::update));
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, edges, qOverload<>(&QWidget::update));
    // A control in a cell that Tab reaches scrolls into view, so the focus never rests where none can see it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now || !viewport()->isAncestorOf(now)) return;
        for (QWidget* w = now; w && w != viewport(); w = w->parentWidget()) {
            auto* row = qobject_cast<TlTableRow*>(w);
            if (!row) continue;
            for (int column = 0; column < m_columns.size(); ++column) {
                QWidget* cell = row->cellWidgetAt(column);
                if (cell && (cell == now || cell->isAncestorOf(now))) {
                    reveal(row->row());
                    revealColumn(column);
                    break;
                }
            }
            return;
        }
    });
    connect(m_entrance, &QVariantAnimation::valueChanged, this, [this] {
        for (TlTableRow* row : std::as_const(m_shown)) applyArrival(row);
    });
    connect(m_entrance, &QVariantAnimation::finished, this, [this] {
        for (TlTableRow* row : std::as_const(m_rows)) {
            TlLayer* layer = TlLayer::find(row);
            if (layer) {
                layer->setOpacity(1);
                layer->setTranslation({});
            }
        }
    });
}

TlDataTableBase::~TlDataTableBase() = default;

void TlDataTableBase::setColumnSpecs(const QList<TlColumnSpec>& columns) {
    m_columns = columns;
    m_snugWidths.clear();
    m_header->rebuild();
    // Every row binds again: a column gets back the cells it made, the cells of a column that went leave.
    for (TlTableRow* row : std::as_const(m_rows)) row->bind(-1);
    m_shown.clear();
    relayout();
}

void TlDataTableBase::setShape(const std::optional<QList<tl_table::SectionShape>>& sections, int plainRows,
                               const QList<int>& sectionRowCounts) {
    m_layout = tl_table::Layout::build(sections, plainRows, m_layout.rowHeight);
    m_sectionRowCounts = sectionRowCounts;
    m_snugWidths.clear();
    // The keyboard's cursor stays on its row when rows move (a change of status moves a row to its new
    // group); a row that is gone leaves the cursor where it was.
    if (m_cursor.cursor && !m_cursorKey.isEmpty() && keyOf(*m_cursor.cursor) != m_cursorKey) {
        for (int row = 0; row < rowCount(); ++row) {
            if (rowKeyAt(row) != m_cursorKey) continue;
            m_cursor.cursor = row;
            m_cursor.anchor = row;
            break;
        }
    }
    if (m_hovered && *m_hovered >= rowCount()) m_hovered.reset();
    // Every shown row may now be another row.
    for (TlTableRow* row : std::as_const(m_shown)) row->bind(-1);
    m_shown.clear();
    relayout();
}

void TlDataTableBase::setSectionViews(const QList<QWidget*>& headers, const QList<QWidget*>& footers) {
    QSet<QWidget*> keep;
    for (QWidget* w : headers + footers)
        if (w) keep.insert(w);
    for (const QPointer<QWidget>& old : m_headerViews + m_footerViews)
        if (old && !keep.contains(old)) old->deleteLater();
    m_headerViews.clear();
    m_footerViews.clear();
    for (QWidget* w : headers) m_headerViews.append(w);
    for (QWidget* w : footers) m_footerViews.append(w);
    for (QWidget* w : keep) {
        if (w->parent() == nullptr) {
            w->setParent(viewport());
            w->hide();
        }
    }
    // The lines show again when the rows are placed. The one holding the keyboard focus (an add row being
    // typed in) stays: hiding it would hand the focus on to the window's next control.
    QWidget* focus = QApplication::focusWidget();
    for (TlTableLine* line : std::as_const(m_lines))
        if (!focus || !line->isAncestorOf(focus)) line->hide();
}

void TlDataTableBase::setSelection(const std::optional<QSet<QString>>& selection) {
    const bool shapeChanged = selection.has_value() != m_selection.has_value();
    m_selection = selection;
    if (shapeChanged) {
        m_header->place();
        relayout();
    } else {
        refreshRows();
    }
    if (TlTableCheckBox* box = selectAllBox()) box->setState(selectAllState());
}

void TlDataTableBase::setSort(const std::optional<TlSort>& sort) {
    m_sort = sort;
    m_header->update();
    for (TlTableHeaderCell* cell : m_header->cells()) cell->update();
}

void TlDataTableBase::setSortEnabled(bool enabled) {
    m_sortEnabled = enabled;
    m_snugWidths.clear();
    m_header->rebuild();
}
void TlDataTableBase::setOpenEnabled(bool enabled) {
    m_openEnabled = enabled;
}
void TlDataTableBase::setContextMenuEnabled(bool enabled) {
    m_contextMenu = enabled;
}
void TlDataTableBase::setRowDragEnabled(bool enabled) {
    m_rowDrag = enabled;
    m_header->place();
    relayout();
}
void TlDataTableBase::setColumnMoveEnabled(bool enabled) {
    m_columnMove = enabled;
    m_header->rebuild();
}

bool TlDataTableBase::isColumnMovable(const QString& key) const {
    if (!m_columnMove) return false;
    for (const TlColumnSpec& c : m_columns)
        if (c.key == key) return c.movable;
    return false;
}

void TlDataTableBase::setRowHeight(double height) {
    m_layout.rowHeight = height;
    QList<tl_table::SectionShape> shapes;
    if (m_layout.sectioned) {
        for (int s = 0; s < m_sectionRowCounts.size(); ++s) {
            bool footer = false;
            bool collapsed = true;
            for (const tl_table::Entry& e : m_layout.entries) {
                if (e.kind == tl_table::EntryKind::footer && e.index == s) footer = true;
                if (e.kind == tl_table::EntryKind::row && m_layout.sectionOfRow.at(e.index) == s) collapsed = false;
            }
            shapes.append({m_sectionRowCounts.at(s), footer, collapsed && m_sectionRowCounts.at(s) > 0});
        }
        setShape(shapes, 0, m_sectionRowCounts);
    } else {
        setShape(std::nullopt, rowCount(), m_sectionRowCounts);
    }
}

void TlDataTableBase::setStickyFirstColumn(bool sticky) {
    m_sticky = sticky;
    refreshRows();
}

void TlDataTableBase::setColumnWidths(const QHash<QString, double>& widths) {
    m_presetWidths = widths;
    relayout();
}

double TlDataTableBase::widthOf(const QString& key) const {
    if (auto it = m_resized.constFind(key); it != m_resized.constEnd()) return *it;
    if (auto it = m_presetWidths.constFind(key); it != m_presetWidths.constEnd()) return *it;
    for (const TlColumnSpec& c : m_columns)
        if (c.key == key) return c.width;
    return 0;
}

void TlDataTableBase::setEmptyView(QWidget* empty) {
    // The old view may be what asked for the new one (its button cleared the filters).
    if (m_empty != empty) tl_table::retire(m_empty, empty, this);
    m_empty = empty;
    if (empty) empty->setParent(viewport());
    relayout();
}

QString TlDataTableBase::keyOf(int row) const {
    return row >= 0 && row < rowCount() ? rowKeyAt(row) : QString();
}

int TlDataTableBase::rowWidgetCount() const {
    return int(m_rows.size());
}

TlTableRow* TlDataTableBase::rowWidget(int row) const {
    return m_shown.value(row, nullptr);
}

QWidget* TlDataTableBase::shownCell(const QString& rowKey, const QString& column) const {
    int at = -1;
    for (int c = 0; c < m_columns.size() && at < 0; ++c)
        if (m_columns.at(c).key == column) at = c;
    if (at < 0) return nullptr;
    for (auto it = m_shown.constBegin(); it != m_shown.constEnd(); ++it)
        if (it.value()->row() == it.key() && rowKeyAt(it.key()) == rowKey) return it.value()->cellWidgetAt(at);
    return nullptr;
}

QWidget* TlDataTableBase::sectionLine(int section, bool footer) const {
    for (TlTableLine* line : m_lines)
        if (line->section() == section && line->isFooter() == footer && line->isVisible()) return line;
    return nullptr;
}

TlTableCheckBox* TlDataTableBase::selectAllBox() const {
    return m_header->selectAll();
}

tl_table::CheckState TlDataTableBase::selectAllState() const {
    return tl_table::selectAllState(selectionContext());
}

double TlDataTableBase::leadingWidth() const {
    return (isSelectable() ? 40 : 0) + (m_rowDrag ? 18 : 0);
}

QList<double> TlDataTableBase::shownWidths() const {
    return m_fitted;
}

double TlDataTableBase::snugWidth(int column) {
    const auto known = m_snugWidths.constFind(column);
    if (known != m_snugWidths.constEnd()) return *known;
    const TlColumnSpec& spec = m_columns.at(column);
    double widest = 0;
    if (!spec.widgetCell) {
        widest = tl_table::widestCellText(rowCount(), [this, column](int row) { return cellText(row, column); },
                                          spec.numeric);
    } else {
        // The cells are made once more, each into the one widget, only to be measured. A factory returns what
        // it makes (it keeps none of it), or a widget it passed before; one that is already placed elsewhere is
        // only measured. A scratch cell is made here and never shown, so no handler of its own can be running
        // (measuring may run inside a cell's handler, but of a cell in view): it goes at once. Left to the event
        // loop, each kept its posted events (its layout's request, its deletion) waiting with all the others,
        // and posting or deleting the next looked through them all: a column of 5,000 factory cells took a second.
        QWidget* scratch = nullptr;
        for (int row = 0; row < rowCount(); ++row) {
            QWidget* made = cellWidget(row, column, scratch);
            if (!made) continue;
            if (made != scratch && !made->parent()) {
                delete scratch;
                scratch = made;
                scratch->hide();
                scratch->setParent(this);
            }
            widest = qMax(widest, double(made->sizeHint().width()));
        }
        delete scratch;
    }
    const double snug = tl_table::snugWidth(spec, widest, m_sortEnabled && spec.sortable);
    m_snugWidths.insert(column, snug);
    return snug;
}

void TlDataTableBase::updateWidths() {
    QList<double> widths;
    QList<double> least;
    QList<double> utmost;
    QList<bool> snugs;
    double wanted = leadingWidth();
    for (const TlColumnSpec& c : m_columns) {
        const double width = widthOf(c.key);
        widths.append(width);
        wanted += width;
        // A width the user dragged is kept as dragged.
        const bool dragged = m_resized.contains(c.key);
        const bool narrows = !dragged && (c.fit == TlColumnFit::narrow ||
                                          (c.fit == TlColumnFit::automatic && !c.widgetCell && !c.numeric));
        least.append(narrows ? qMin(width, qMax(c.minWidth, kNarrowestText)) : width);
        utmost.append(narrows ? qMin(width, c.minWidth) : width);
        snugs.append(!dragged && !narrows && c.snug);
    }
    const double available = viewport()->width();
    const auto total = [this](const QList<double>& fitted) {
        double sum = leadingWidth();
        for (double w : fitted) sum += w;
        return sum;
    };
    if (wanted > available && snugs.contains(true)) {
        // The room a snug column leaves beside its widest cell goes first: nothing is cut for it. Only then
        // does free text narrow, from the widths the snug columns were left with.
        QList<double> snugLeast = widths;
        for (int i = 0; i < widths.size(); ++i)
            if (snugs[i]) snugLeast[i] = qMin(widths[i], snugWidth(i));
        const QList<double> spared = tl_table::fittedWidths(widths, leadingWidth(), available, snugLeast);
        if (total(spared) <= available + 0.5) {
            m_fitted = spared;
        } else {
            for (int i = 0; i < widths.size(); ++i) {
                if (!snugs[i]) continue;
                widths[i] = snugLeast[i];
                least[i] = snugLeast[i];
                utmost[i] = snugLeast[i];
            }
            m_fitted = tl_table::fittedWidths(widths, leadingWidth(), available, least);
        }
    } else {
        m_fitted = tl_table::fittedWidths(widths, leadingWidth(), available, least);
    }
    // Free text narrower than its usual least, down to the column's own minimum, only where that spares a
    // sideways scroll: the key, the status and a row's actions then stay in view. A table that scrolls anyway
    // keeps its texts readable.
    if (total(m_fitted) > available + 0.5) {
        const QList<double> tighter = tl_table::fittedWidths(widths, leadingWidth(), available, utmost);
        if (total(tighter) <= available + 0.5) m_fitted = tighter;
    }
    m_contentWidth = total(m_fitted);
}

qreal TlDataTableBase::arrival() const {
    return m_entrance->currentValue().toReal();
}

tl_table::SelectionContext TlDataTableBase::selectionContext() const {
    tl_table::SelectionContext ctx;
    ctx.selectable = isSelectable();
    ctx.canOpen = m_openEnabled;
    ctx.rowCount = rowCount();
    ctx.columnCount = int(m_columns.size());
    ctx.keyAt = [this](int row) { return rowKeyAt(row); };
    ctx.selection = selection();
    return ctx;
}

void TlDataTableBase::apply(const tl_table::Outcome& outcome) {
    QPointer<TlDataTableBase> self = this;
    m_cursorKey = m_cursor.cursor ? keyOf(*m_cursor.cursor) : QString();
    refreshRows();
    if (outcome.reveal) reveal(*outcome.reveal);
    if (outcome.selection && isSelectable()) emit selectionChanged(*outcome.selection);
    if (!self) return;
    if (outcome.open) emit openRequested(*outcome.open);
}

void TlDataTableBase::clickRow(int row, Qt::KeyboardModifiers modifiers) {
    if (row < 0 || row >= rowCount()) return;
    setFocus(Qt::MouseFocusReason);
    apply(tl_table::click(m_cursor, selectionContext(), row, modifiers, tlClock(this).elapsedMs()));
}

void TlDataTableBase::toggleRow(int row) {
    if (!isSelectable()) return;
    apply(tl_table::toggle(m_cursor, selectionContext(), row));
}

void TlDataTableBase::toggleAll() {
    if (!isSelectable() || rowCount() == 0) return;
    apply(tl_table::toggleAll(selectionContext()));
}

void TlDataTableBase::contextClickRow(int row, const QPoint& globalPos) {
    if (!m_contextMenu || row < 0 || row >= rowCount()) return;
    const tl_table::Outcome outcome = tl_table::contextClick(selectionContext(), row);
    QPointer<TlDataTableBase> self = this;
    if (outcome.selection) emit selectionChanged(*outcome.selection);
    if (self) emit contextMenuRequested(row, globalPos);
}

void TlDataTableBase::reveal(int row) {
    if (row < 0 || row >= rowCount()) return;
    const double top = m_layout.rowTops.at(row);
    QScrollBar* bar = verticalScrollBar();
    const int height = viewport()->height();
    if (top < bar->value())
        bar->setValue(int(std::floor(top)));
    else if (top + m_layout.rowHeight > bar->value() + height)
        bar->setValue(int(std::ceil(top + m_layout.rowHeight - height)));
}

void TlDataTableBase::keyPressEvent(QKeyEvent* event) {
    QWidget* focus = QApplication::focusWidget();
    const bool typing = focus && focus != this && isAncestorOf(focus) &&
                        ((qobject_cast<QLineEdit*>(focus) && !qobject_cast<QLineEdit*>(focus)->isReadOnly()) ||
                         (qobject_cast<QTextEdit*>(focus) && !qobject_cast<QTextEdit*>(focus)->isReadOnly()) ||
                         (qobject_cast<QPlainTextEdit*>(focus) && !qobject_cast<QPlainTextEdit*>(focus)->isReadOnly()));
    const int k = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (!typing && rowCount() > 0) {
        const bool cursorValid = m_cursor.cursor && *m_cursor.cursor >= 0 && *m_cursor.cursor < rowCount();
        // The row menu: the Menu key, or Shift+F10 as on other desktops.
        if (m_contextMenu && ((k == Qt::Key_Menu && mods == Qt::NoModifier) ||
                              (k == Qt::Key_F10 && mods == Qt::ShiftModifier))) {
            event->accept();
            if (!cursorValid) m_cursor.cursor = 0;
            m_cursorKey = keyOf(*m_cursor.cursor);
            openRowMenu(*m_cursor.cursor);
            return;
        }
        // Return and Space press the cursor cell when it takes a press (a picker, an editor).
        const bool press = k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space;
        if (press && cursorValid && m_cursor.column && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
            activateCell(*m_cursor.cursor, *m_cursor.column)) {
            event->accept();
            return;
        }
        // Alt+Down opens a drop-down cell, as it opens a drop-down anywhere else.
        if (k == Qt::Key_Down && mods == Qt::AltModifier && cursorValid && m_cursor.column &&
            isDropDown(rowWidget(*m_cursor.cursor), *m_cursor.column) && activateCell(*m_cursor.cursor, *m_cursor.column)) {
            event->accept();
            return;
        }
    }
    const std::optional<int> columnBefore = m_cursor.column;
    const std::optional<int> rowBefore = m_cursor.cursor;
    const tl_table::Outcome outcome = tl_table::key(m_cursor, selectionContext(), k, event->modifiers(), typing);
    if (!outcome.handled) {
        // Left for enclosing handlers and the shell's menus.
        event->ignore();
        return;
    }
    event->accept();
    QPointer<TlDataTableBase> self = this;
    if (m_cursor.column) revealColumn(*m_cursor.column);
    apply(outcome);
    if (self && (m_cursor.column != columnBefore || m_cursor.cursor != rowBefore)) announceCursor();
}

double TlDataTableBase::pinnedWidth() const {
    return m_sticky && !m_fitted.isEmpty() ? leadingWidth() + m_fitted.first() : 0;
}

void TlDataTableBase::revealColumn(int column) {
    if (column < 0 || column >= m_fitted.size()) return;
    if (column == 0 && m_sticky) return;  // pinned
    double left = leadingWidth();
    for (int c = 0; c < column; ++c) left += m_fitted.at(c);
    const double right = left + m_fitted.at(column);
    QScrollBar* bar = horizontalScrollBar();
    const double from = left - pinnedWidth();
    if (from < bar->value())
        bar->setValue(int(std::floor(from)));
    else if (right > bar->value() + viewport()->width())
        bar->setValue(int(std::ceil(right - viewport()->width())));
}

QRect TlDataTableBase::cursorRect() const {
    if (!m_cursor.cursor) return {};
    TlTableRow* row = rowWidget(*m_cursor.cursor);
    if (!row || !row->isVisible()) return {};
    const QRect view = viewport()->rect();
    if (m_cursor.column && *m_cursor.column >= 0 && *m_cursor.column < m_columns.size()) {
        const int column = *m_cursor.column;
        QRect cell = row->cellRect(column).toAlignedRect().translated(row->pos()).adjusted(1, 2, -1, -2);
        // A cell scrolled partly under the pinned part shows only beside it.
        if (column > 0 && m_sticky) cell.setLeft(qMax(cell.left(), int(std::ceil(pinnedWidth()))));
        return cell.intersected(view);
    }
    return QRect(0, row->y(), view.width(), row->height()).adjusted(1, 1, -1, -1).intersected(view);
}

bool TlDataTableBase::activateCell(int row, int column) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns.size()) return false;
    if (!m_columns.at(column).widgetCell) return false;
    reveal(row);
    revealColumn(column);
    TlTableRow* rowView = rowWidget(row);
    QWidget* cell = rowView ? rowView->cellWidgetAt(column) : nullptr;
    if (!cell || !cell->isEnabled()) return false;
    if (auto* control = dynamic_cast<TlAccessibleControl*>(cell)) {
        if (!control->accessibleActions().contains(QAccessibleActionInterface::pressAction())) return false;
        control->doAccessibleAction(QAccessibleActionInterface::pressAction());
        return true;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(cell)) {
        button->click();
        return true;
    }
    return false;
}

void TlDataTableBase::openRowMenu(int row) {
    if (!m_contextMenu || row < 0 || row >= rowCount()) return;
    reveal(row);
    if (m_cursor.cursor == row && m_cursor.column) revealColumn(*m_cursor.column);
    refreshRows();
    QPoint at;
    if (TlTableRow* rowView = rowWidget(row)) {
        const QRect cursor = m_cursor.cursor == row ? cursorRect() : QRect();
        at = cursor.isEmpty() ? viewport()->mapToGlobal(QPoint(int(pinnedWidth() > 0 ? leadingWidth() : 0), rowView->geometry().bottom()))
                              : viewport()->mapToGlobal(cursor.bottomLeft());
    } else {
        at = viewport()->mapToGlobal(QPoint(0, 0));
    }
    contextClickRow(row, at);
}

void TlDataTableBase::announceCursor() {
    if (!m_cursor.cursor) return;
    TlTableRow* row = rowWidget(*m_cursor.cursor);
    if (!row) return;
    QWidget* target = row;
    if (m_cursor.column)
        if (QWidget* cell = row->cellWidgetAt(*m_cursor.column)) target = cell;
    QAccessibleEvent focus(target, QAccessible::Focus);
    tlNotifyAccessible(&focus);
}

void TlDataTableBase::enterRowsFromHeader() {
    if (rowCount() <= 0) return;
    if (!m_cursor.cursor || *m_cursor.cursor < 0 || *m_cursor.cursor >= rowCount()) m_cursor.cursor = 0;
    m_cursor.column.reset();
    m_cursorKey = keyOf(*m_cursor.cursor);
    setFocus(Qt::TabFocusReason);
    refreshRows();
    reveal(*m_cursor.cursor);
    announceCursor();
}

void TlDataTableBase::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    refreshRows();
}

void TlDataTableBase::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    refreshRows();
}

bool TlDataTableBase::event(QEvent* event) {
    if (event->type() == TlThemeChangeEvent::eventType()) {
        refreshRows();
        m_header->update();
    }
    return QAbstractScrollArea::event(event);
}

bool TlDataTableBase::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Paint) {
        QPainter p(viewport());
        p.fillRect(viewport()->rect(), TlTheme::of(this).colors().surface);
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void TlDataTableBase::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void TlDataTableBase::scrollContentsBy(int dx, int) {
    updateRows();
    m_header->place();
    // A moved row would keep its old first cell: the sticky cell follows the scroll.
    if (dx != 0 && m_sticky) {
        for (TlTableRow* row : std::as_const(m_shown)) row->place();
        refreshRows();
    }
}

void TlDataTableBase::relayout() {
    ++m_relayouts;
    // The bars first: the viewport they leave is what the columns fill and the rows are placed in. When a bar
    // shows or goes, the table is laid out again at the new size, and that layout is the one that counts.
    if (updateScrollBars()) return;
    updateWidths();
    const QRect area = viewport()->geometry();
    m_header->setGeometry(area.left(), area.top() - int(tl_table::kLineHeight), area.width(),
                          int(tl_table::kLineHeight));
    m_header->place();
    if (TlTableCheckBox* box = selectAllBox()) box->setState(selectAllState());
    if (m_empty) {
        m_empty->setVisible(!m_layout.hasContent);
        const QSize hint = m_empty->sizeHint().boundedTo(viewport()->size());
        m_empty->setGeometry(QRect(QPoint((viewport()->width() - hint.width()) / 2,
                                          (viewport()->height() - hint.height()) / 2),
                                   hint));
    }
    if (QWidget* overlay = viewport()->findChild<QWidget*>(QStringLiteral("tl-table-focus")))
        overlay->setGeometry(viewport()->rect());
    if (QWidget* edges = viewport()->findChild<QWidget*>(QStringLiteral("tl-table-edges")))
        edges->setGeometry(viewport()->rect());
    for (TlTableRow* row : std::as_const(m_shown)) row->place();
    updateRows();
}

bool TlDataTableBase::updateScrollBars() {
    // The columns fitted to the present viewport: what is left over them scrolls.
    updateWidths();
    const double total = m_contentWidth;
    const int viewW = viewport()->width();
    const int viewH = viewport()->height();
    // Nothing to scroll to while the table shows its empty view.
    const int wider = m_layout.hasContent ? int(std::ceil(total)) - viewW : 0;
    horizontalScrollBar()->setRange(0, qMax(0, wider));
    horizontalScrollBar()->setPageStep(viewW);
    horizontalScrollBar()->setSingleStep(24);
    verticalScrollBar()->setRange(0, qMax(0, int(std::ceil(m_layout.height())) - viewH));
    verticalScrollBar()->setPageStep(viewH);
    verticalScrollBar()->setSingleStep(int(m_layout.rowHeight));
    // The scroll area shows a bar whose range now scrolls (and hides one that no longer does) only on the next
    // turn, and the rows placed now would all be placed again at the narrower viewport then: the bars are
    // laid out at once. A bar that shows can make the other one needed, hence the bound on the depth.
    const auto misplaced = [](const QScrollBar* bar, Qt::ScrollBarPolicy policy, const QAbstractScrollArea* area) {
        return policy == Qt::ScrollBarAsNeeded && bar->isVisibleTo(area) != (bar->maximum() > bar->minimum());
    };
    if (m_barLayouts >= 2 || (!misplaced(verticalScrollBar(), verticalScrollBarPolicy(), this) &&
                              !misplaced(horizontalScrollBar(), horizontalScrollBarPolicy(), this)))
        return false;
    const int before = m_relayouts;
    ++m_barLayouts;
    QEvent request(QEvent::LayoutRequest);
    QAbstractScrollArea::event(&request);
    --m_barLayouts;
    // A shown viewport that changed size was laid out again inside (its resize event arrives at once).
    return m_relayouts != before;
}

QRect TlDataTableBase::entryRect(int entry) const {
    const int top = int(m_layout.entryTops.at(entry)) - verticalScrollBar()->value();
    const double width = qMax<double>(m_contentWidth, viewport()->width());
    return QRect(-horizontalScrollBar()->value(), top, int(std::ceil(width)), int(m_layout.extentOf(entry)));
}

void TlDataTableBase::updateRows() {
    const int offset = verticalScrollBar()->value();
    const int height = viewport()->height();
    int first = m_layout.entryAt(offset);
    int last = m_layout.entryAt(offset + qMax(0, height - 1));
    if (!m_layout.hasContent || first < 0) first = 0, last = -1;

    // Rows that left the view rest, ready for another row.
    QHash<int, TlTableRow*> kept;
    QSet<TlTableRow*> keptWidgets;
    QList<TlTableRow*> free;
    for (int e = first; e <= last; ++e) {
        const tl_table::Entry& entry = m_layout.entries.at(e);
        if (entry.kind != tl_table::EntryKind::row) continue;
        if (TlTableRow* row = m_shown.value(entry.index, nullptr)) {
            kept.insert(entry.index, row);
            keptWidgets.insert(row);
        }
    }
    for (TlTableRow* row : std::as_const(m_rows))
        if (!keptWidgets.contains(row)) free.append(row);
    // A row that comes back (new rows set, a row moved to another group) gets the widget that showed it last,
    // so its cells, an open editor in one and the focus stay what they were.
    QHash<QString, TlTableRow*> freeByKey;
    for (TlTableRow* row : std::as_const(free))
        if (!row->lastKey().isEmpty()) freeByKey.insert(row->lastKey(), row);
    QHash<int, TlTableRow*> returning;
    if (!freeByKey.isEmpty()) {
        for (int e = first; e <= last; ++e) {
            const tl_table::Entry& entry = m_layout.entries.at(e);
            if (entry.kind != tl_table::EntryKind::row || kept.contains(entry.index)) continue;
            if (TlTableRow* row = freeByKey.take(rowKeyAt(entry.index))) {
                returning.insert(entry.index, row);
                free.removeOne(row);
            }
        }
    }
    m_shown = kept;
    for (TlTableLine* line : std::as_const(m_lines)) line->setEntry(-1);

    for (int e = first; e <= last; ++e) {
        const tl_table::Entry& entry = m_layout.entries.at(e);
        const QRect rect = entryRect(e);
        if (entry.kind == tl_table::EntryKind::row) {
            TlTableRow* row = m_shown.value(entry.index, nullptr);
            if (!row) {
                if (TlTableRow* back = returning.value(entry.index, nullptr)) {
                    row = back;
                } else if (!free.isEmpty()) {
                    row = free.takeLast();
                } else {
                    row = new TlTableRow(this);
                    m_rows.append(row);
                }
                m_shown.insert(entry.index, row);
                row->setGeometry(rect);
                bindRow(row, entry.index);
            } else if (row->geometry() != rect) {
                row->setGeometry(rect);
                row->place();
            }
            row->show();
            continue;
        }
        const bool footer = entry.kind == tl_table::EntryKind::footer;
        TlTableLine* line = nullptr;
        for (TlTableLine* l : std::as_const(m_lines))
            if (l->section() == entry.index && l->isFooter() == footer) line = l;
        if (!line) {
            line = new TlTableLine(this, entry.index, footer);
            m_lines.append(line);
        }
        const auto& views = footer ? m_footerViews : m_headerViews;
        QWidget* view = views.value(entry.index);
        if (line->view() != view || line->isHidden()) m_tabStopsStale = true;
        line->setView(view);
        line->setEntry(e);
        line->setGeometry(QRect(0, rect.top(), viewport()->width(), rect.height()));
        line->show();
        line->update();
    }
    for (TlTableRow* row : free) {
        if (row->row() < 0 && row->isHidden()) continue;
        row->hide();
        row->bind(-1);
    }
    for (TlTableLine* line : std::as_const(m_lines))
        if (line->entry() < 0) line->hide();
    if (QWidget* edges = viewport()->findChild<QWidget*>(QStringLiteral("tl-table-edges"))) edges->raise();
    if (QWidget* overlay = viewport()->findChild<QWidget*>(QStringLiteral("tl-table-focus"))) {
        overlay->raise();
        overlay->update();
    }
    if (m_floating) m_floating->raise();
    if (!m_entranceStarted && !m_shown.isEmpty()) startArrival();
    // The Tab order is set again at the next Tab press anywhere, not on every scroll step.
    if (m_tabStopsStale) qApp->installEventFilter(this);
}

bool TlDataTableBase::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && m_tabStopsStale) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) orderTabStops();
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void TlDataTableBase::orderTabStops() {
    // Cells are made when rows are bound, after the controls around the table (a pager under it), and rows
    // are reused out of order: Tab goes from the table to the header, then the shown rows top to bottom,
    // before whatever follows the table.
    m_tabStopsStale = false;
    qApp->removeEventFilter(this);
    QList<QWidget*> shown;
    for (TlTableRow* row : std::as_const(m_shown)) shown << row;
    for (TlTableLine* line : std::as_const(m_lines))
        if (line->entry() >= 0) shown << line;  // section headers and footers
    std::sort(shown.begin(), shown.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    QList<QWidget*> parts{m_header};
    parts << shown;
    QWidget* previous = this;
    for (QWidget* part : std::as_const(parts)) {
        QList<QWidget*> stops = tlTabStops(part);
        stops.removeOne(part);
        // Left to right within a row, whatever order its cells were made in.
        std::stable_sort(stops.begin(), stops.end(), [part](QWidget* a, QWidget* b) {
            return a->mapTo(part, QPoint()).x() < b->mapTo(part, QPoint()).x();
        });
        for (QWidget* stop : std::as_const(stops)) {
            QWidget::setTabOrder(previous, stop);
            previous = stop;
        }
    }
}

void TlDataTableBase::bindRow(TlTableRow* row, int flat) {
    m_tabStopsStale = true;
    row->bind(flat);
    applyArrival(row);
}

void TlDataTableBase::applyArrival(TlTableRow* row) {
    const int flat = row->row();
    if (flat < 0) return;
    // The first rows arrive once per table: each 28 ms after the one above, over 350 ms.
    if (flat < kArrivingRows && m_entrance->currentTime() < m_entrance->duration()) {
        const double v = arrival();
        const double t = qBound(0.0, (v - 0.04 * flat) / 0.5, 1.0);
        const double e = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t);
        TlLayer* layer = TlLayer::of(row);
        layer->setOpacity(e);
        layer->setTranslation(QPointF(0, (1 - e) * 10));
    } else if (TlLayer* layer = TlLayer::find(row)) {
        layer->setOpacity(1);
        layer->setTranslation({});
    }
}

void TlDataTableBase::startArrival() {
    m_entranceStarted = true;
    TlMotion::playFromNextFrame(viewport(), m_entrance);
    for (TlTableRow* row : std::as_const(m_shown)) applyArrival(row);
}

void TlDataTableBase::rebindRows() {
    for (TlTableRow* row : std::as_const(m_shown))
        if (row->row() >= 0) bindRow(row, row->row());
}

void TlDataTableBase::refreshRows() {
    for (TlTableRow* row : std::as_const(m_shown)) row->update();
    for (TlTableLine* line : std::as_const(m_lines)) line->update();
    if (QWidget* overlay = viewport()->findChild<QWidget*>(QStringLiteral("tl-table-focus"))) overlay->update();
    if (TlTableCheckBox* box = selectAllBox()) box->setState(selectAllState());
}

void TlDataTableBase::moveColumnBy(const QString& key, int step) {
    QStringList keys;
    QList<bool> movable;
    for (const TlColumnSpec& c : m_columns) {
        keys.append(c.key);
        movable.append(c.movable && m_columnMove);
    }
    if (const auto order = tl_table::moveColumnBy(keys, movable, key, step)) emit columnsReordered(*order);
}

}  // namespace tallowen
