/*
 * Breaks a list of layout items into lines in one greedy pass, place(), which setGeometry() runs
 * to move the items and heightForWidth() runs only to measure, so both wrap by the same rules. The
 * layout owns the items in its list: takeAt() hands one over to the caller, and the destructor
 * deletes those left. Empty items, such as hidden widgets, take neither room nor spacing.
 */
#include "core/widgets/tl_wrap_layout.h"

#include <QWidget>

namespace tallowen {

TlWrapLayout::TlWrapLayout(QWidget* parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent), m_hSpacing(horizontalSpacing), m_vSpacing(verticalSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

TlWrapLayout::~TlWrapLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void TlWrapLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
    invalidate();
}

void TlWrapLayout::insertWidget(int index, QWidget* widget) {
    addChildWidget(widget);
    // A negative index puts the widget first.
    m_items.insert(qBound(qsizetype(0), qsizetype(index), m_items.size()), new QWidgetItem(widget));
    invalidate();
}

QLayoutItem* TlWrapLayout::takeAt(int index) {
    if (index < 0 || index >= m_items.size()) return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

int TlWrapLayout::heightForWidth(int width) const {
    // A parent layout asks with its own width, also for a host of a fixed or bounded width that will
    // never be that wide: wrap at the width the host can have.
    if (const QWidget* host = parentWidget()) {
        const QMargins m = host->contentsMargins();
        width = qMin(width, host->maximumWidth() - m.left() - m.right());
    }
    return place(QRect(0, 0, width, 0), false);
}

QSize TlWrapLayout::sizeHint() const {
    // On one line.
    int width = 0;
    int height = 0;
    int shown = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty()) continue;
        const QSize hint = item->sizeHint();
        width += hint.width() + (shown++ > 0 ? m_hSpacing : 0);
        height = qMax(height, hint.height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

// As wide as the widest item only, since wrapping can give each item a line of its own.
QSize TlWrapLayout::minimumSize() const {
    QSize size;
    for (QLayoutItem* item : m_items) size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void TlWrapLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    place(rect, true);
}

int TlWrapLayout::place(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    struct Placed {
        QLayoutItem* item;
        QSize size;
        int x;
    };
    QList<Placed> line;
    int y = area.y();
    int lineHeight = 0;
    int x = area.x();
    auto flush = [&] {
        if (apply) {
            for (const Placed& p : line)
                p.item->setGeometry(QRect(QPoint(p.x, m_top ? y : y + (lineHeight - p.size.height()) / 2), p.size));
        }
        y += lineHeight + m_vSpacing;
        line.clear();
        lineHeight = 0;
        x = area.x();
    };
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty()) continue;
        // The minimum is applied last, so it wins over a smaller maximum.
        QSize size = item->sizeHint().boundedTo(item->maximumSize()).expandedTo(item->minimumSize());
        size.setWidth(qMin(size.width(), qMax(area.width(), 1)));
        // right() is x + width - 1, hence the + 1. In an area 100 wide with spacing 8, two items
        // of 46 share a line (54 + 46 = 100), while two of 47 wrap. An item that starts a line
        // never wraps.
        if (!line.isEmpty() && x + size.width() > area.right() + 1) flush();
        line.append({item, size, x});
        x += size.width() + m_hSpacing;
        lineHeight = qMax(lineHeight, size.height());
    }
    if (!line.isEmpty()) flush();
    // Each flush adds a spacing, so the last one comes off: two lines of 20 with spacing 8 use 56
    // - 8 = 48. Without shown items this is negative and counts as 0.
    const int used = y - m_vSpacing - area.y();
    const QMargins m = contentsMargins();
    return qMax(used, 0) + m.top() + m.bottom();
}

}  // namespace tallowen
