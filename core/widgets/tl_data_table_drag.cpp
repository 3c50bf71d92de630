// Dragging rows between places and columns between columns, inside one table.
#include <QPainter>
#include <QPixmap>
#include <cmath>
#include <QScrollBar>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_layer.h"
#include "core/widgets/tl_table_parts.h"

namespace tallowen {

namespace {

// The widest a dragged row's card gets, in pixels, unless the first column alone is wider;
// beginRowDrag narrows it to what is in view.
constexpr int kDragImageWidth = 560;

// The raised card that follows the pointer while a row or a column is dragged.
class FloatingCopy : public QWidget {
public:
    // Given an image, the card paints that and ignores the text. Without one it writes the text:
    // centred in the small heading style for a column, left-aligned in the body style for a row.
    FloatingCopy(QWidget* parent, const QString& text, const QSize& size, qreal radius, bool centred,
                 const QPixmap& image = {})
        : QWidget(parent), m_text(text), m_radius(radius), m_centred(centred), m_image(image) {
        // The card lies under the pointer, so mouse events have to pass through it to what is
        // beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        resize(size);
        TlLayer::of(this)->setShadows(TlTheme::of(this).colors().shadowMd, radius);
        // A child made after its window is on screen stays hidden until it is shown.
        show();
        raise();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlTheme::of(this).colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(tlRoundedPath(QRectF(rect()), m_radius), c.surface);
        if (!m_image.isNull()) {
            // The image is a plain rectangle, so it is clipped to the card's rounded corners.
            p.setClipPath(tlRoundedPath(QRectF(rect()), m_radius));
            p.drawPixmap(0, 0, m_image);
            return;
        }
        const TlTextStyle style = m_centred ? tlTextRoles().overline.withColor(c.text3)
                                            : tlTextRoles().body.withColor(c.text);
        tlDrawTextLine(p, QRectF(rect()).adjusted(10, 0, -10, 0), style, m_text,
                       m_centred ? Qt::AlignHCenter : Qt::AlignLeft);
    }

private:
    QString m_text;
    qreal m_radius;
    bool m_centred;
    QPixmap m_image;
};

}  // namespace

void TlDataTableBase::beginRowDrag(int row, const QPoint& globalPos) {
    if (!m_rowDrag || row < 0 || row >= rowCount()) return;
    // The card shows the row as it looks, from what is in view (at most a wide card's worth), taken
    // before the row fades to mark its place.
    QPixmap image;
    // The size for a row that has no widget at the moment: the first column's width, or 120
    // without columns, and the plain row height. Such a card shows the first cell's text.
    QSize size(int(shownWidths().value(0, 120)), int(m_layout.rowHeight));
    if (TlTableRow* view = rowWidget(row)) {
        const int scrolled = horizontalScrollBar()->value();
        const int shown = qMin(viewport()->width(), int(std::ceil(m_contentWidth)) - scrolled);
        // Takes 560, but no more than is in view and no less than the first column. With a first
        // column of 200, 900 in view gives 560 and 400 in view gives 400.
        size = QSize(qBound(size.width(), kDragImageWidth, qMax(size.width(), shown)), view->height() - 1);
        image = view->grab(QRect(scrolled, 0, size.width(), size.height()));
    }
    // Set before moveRowDrag, which does nothing while no row is being dragged.
    m_draggedRow = row;
    m_rowMark.reset();
    delete m_floating;
    m_floating = new FloatingCopy(window(), cellText(row, 0), size, 8, false, image);
    moveRowDrag(globalPos);
    // moveRowDrag refreshes the rows just when the mark changes, so the dragged row needs this
    // call to fade even if there is no mark yet.
    refreshRows();
}

// Gives the entry under the point and whether the lower side of it is meant, or nothing where a
// drop is impossible: outside the viewport, past the last entry, or where canDropAt refuses.
std::optional<std::pair<int, bool>> TlDataTableBase::markAt(const QPoint& viewportPos) const {
    if (!m_draggedRow || !viewport()->rect().contains(viewportPos) || m_layout.entries.isEmpty()) return std::nullopt;
    // Entry positions count from the top of the content, so the scroll offset is added: a point at
    // 30 with the table scrolled by 400 is looked up at 430.
    const double y = viewportPos.y() + verticalScrollBar()->value();
    if (y >= m_layout.height()) return std::nullopt;
    const int entry = m_layout.entryAt(y);
    const tl_table::EntryKind kind = m_layout.entries.at(entry).kind;
    const bool below = tl_table::isBelow(kind, y - m_layout.entryTops.at(entry), m_layout.extentOf(entry));
    const tl_table::DropPlace place = tl_table::dropPlace(m_layout, m_sectionRowCounts, entry, below);
    if (!canDropAt(*m_draggedRow, place.section, place.before)) return std::nullopt;
    return std::make_pair(entry, below);
}

void TlDataTableBase::moveRowDrag(const QPoint& globalPos) {
    if (!m_draggedRow) return;
    if (m_floating) {
        // Keeps the pointer 12 pixels in and 20 down from the card's corner. The card is a child
        // of the window, hence the window's coordinates.
        m_floating->move(m_floating->parentWidget()->mapFromGlobal(globalPos) - QPoint(12, 20));
        m_floating->raise();
    }
    const auto mark = markAt(viewport()->mapFromGlobal(globalPos));
    // Most pointer moves stay on the same half of an entry; they move the card without refreshing
    // the rows.
    if (mark == m_rowMark) return;
    m_rowMark = mark;
    refreshRows();
}

void TlDataTableBase::endRowDrag(const QPoint& globalPos, bool drop) {
    if (!m_draggedRow) return;
    const int row = *m_draggedRow;
    // The place is taken again from where the pointer let go.
    const auto mark = drop ? markAt(viewport()->mapFromGlobal(globalPos)) : std::nullopt;
    // The mark above had to be taken first, since markAt answers nothing once the dragged row is
    // reset. The drag state is then cleared before the signal, so its receivers find no drag going
    // on.
    m_draggedRow.reset();
    m_rowMark.reset();
    delete m_floating;
    m_floating = nullptr;
    refreshRows();
    if (!mark) return;
    const tl_table::DropPlace place = tl_table::dropPlace(m_layout, m_sectionRowCounts, mark->first, mark->second);
    // Dropping a row just above or below itself changes nothing.
    if (place.before >= 0 && beforeKey(place.section, place.before) == keyOf(row)) return;
    // A negative `before` skips the comparison above and is passed on as it is, so receivers have
    // to handle it.
    emit rowDropped(row, place.section, place.before);
}

void TlDataTableBase::beginColumnDrag(const QString& key, const QPoint& globalPos) {
    if (!isColumnMovable(key)) return;
    m_draggedColumn = key;
    m_columnMark.reset();
    delete m_floating;
    QString label;
    for (const TlColumnSpec& c : m_columns)
        if (c.key == key) label = c.label;
    m_floating = new FloatingCopy(window(), label, QSize(int(widthOf(key)), int(tl_table::kLineHeight)), 6, true);
    moveColumnDrag(globalPos);
    // The mark is often still empty here, as the pointer is on the dragged column itself, and
    // moveColumnDrag then repaints nothing.
    for (TlTableHeaderCell* cell : m_header->cells()) cell->update();
}

void TlDataTableBase::moveColumnDrag(const QPoint& globalPos) {
    if (!m_draggedColumn) return;
    if (m_floating) {
        m_floating->move(m_floating->parentWidget()->mapFromGlobal(globalPos) - QPoint(12, 18));
        m_floating->raise();
    }
    std::optional<std::pair<QString, bool>> mark;
    for (TlTableHeaderCell* cell : m_header->cells()) {
        const QPoint local = cell->mapFromGlobal(globalPos);
        if (!cell->rect().contains(local) || !isColumnMovable(cell->key()) || cell->key() == *m_draggedColumn)
            continue;
        // The mark names a column and the side of it: in a cell 100 wide, x = 50 still means
        // before it and 51 means after it.
        mark = std::make_pair(cell->key(), local.x() > cell->width() / 2.0);
    }
    if (mark == m_columnMark) return;
    m_columnMark = mark;
    for (TlTableHeaderCell* cell : m_header->cells()) cell->update();
}

void TlDataTableBase::endColumnDrag(const QPoint& globalPos, bool drop) {
    if (!m_draggedColumn) return;
    // Brings the mark up to the point of release; it is then copied, because the resets below
    // clear it.
    moveColumnDrag(globalPos);
    const QString dragged = *m_draggedColumn;
    const auto mark = m_columnMark;
    m_draggedColumn.reset();
    m_columnMark.reset();
    delete m_floating;
    m_floating = nullptr;
    for (TlTableHeaderCell* cell : m_header->cells()) cell->update();
    if (!drop || !mark) return;
    QStringList keys;
    // The new order is worked out from the keys of all columns, and receivers get the whole list
    // rather than a single move.
    for (const TlColumnSpec& c : m_columns) keys.append(c.key);
    emit columnsReordered(tl_table::moveColumn(keys, dragged, mark->first, mark->second));
}

}  // namespace tallowen
