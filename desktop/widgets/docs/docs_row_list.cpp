#include "desktop/widgets/docs/docs_row_list.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>

namespace tallowen {

namespace {

// Rows made above and below the view, so that a scroll step or a focus move finds its row ready.
constexpr int kMarginRows = 2;
// The band at the top and bottom edge where a drag scrolls the list, and the fastest step (px per tick).
constexpr int kEdgeBand = 36;
constexpr int kMaxStep = 18;
constexpr int kTickMs = 16;

}  // namespace

DocsRowList::DocsRowList(QWidget* parent) : QScrollArea(parent), m_content(new QWidget) {
    setWidgetResizable(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setWidget(m_content);
    // The list shows the sidebar's own background (the scroll area fills the widget it takes).
    m_content->setAutoFillBackground(false);
    m_autoScroll.setInterval(kTickMs);
    connect(&m_autoScroll, &QTimer::timeout, this, [this] { autoScrollStep(); });
}

void DocsRowList::setSideMargins(int left, int right) {
    m_left = left;
    m_right = right;
}

void DocsRowList::clear() {
    stopAutoScroll();
    for (const Entry& entry : std::as_const(m_entries)) {
        if (!entry.widget) continue;
        entry.widget->hide();
        entry.widget->deleteLater();
    }
    m_entries.clear();
    m_rowIds.clear();
    m_rowEntry.clear();
}

void DocsRowList::addWidget(QWidget* widget, Qt::Alignment alignment) {
    widget->setParent(m_content);
    Entry entry;
    entry.widget = widget;
    entry.alignment = alignment;
    m_entries.append(entry);
}

void DocsRowList::addSpacing(int height) {
    Entry entry;
    entry.height = height;
    m_entries.append(entry);
}

void DocsRowList::addRow(const QString& id) {
    Entry entry;
    entry.height = m_rowHeight;
    entry.rowIndex = int(m_rowIds.size());
    m_rowEntry.insert(id, int(m_entries.size()));
    m_rowIds.append(id);
    m_entries.append(entry);
}

void DocsRowList::finish() {
    layoutEntries();
    for (const Entry& entry : std::as_const(m_entries))
        if (entry.widget) entry.widget->show();
    // Rows kept from the filling before: handed what they show now and put at their place in the Tab chain.
    for (const QString& id : m_made.keys()) {
        QWidget* row = m_made.child(id);
        if (!row || !m_rowEntry.contains(id)) continue;
        if (m_update) m_update(id, row);
        placeRow(id, row);
    }
    updateMadeRows();
}

QHash<QString, QWidget*> DocsRowList::madeRows() const {
    QHash<QString, QWidget*> made;
    for (const QString& id : m_made.keys())
        if (QWidget* row = m_made.child(id)) made.insert(id, row);
    return made;
}

QString DocsRowList::idOf(const QWidget* widget) const {
    if (!widget) return {};
    for (const QString& id : m_made.keys())
        if (m_made.child(id) == widget) return id;
    return {};
}

QRect DocsRowList::rowRect(const QString& id) const {
    const auto at = m_rowEntry.constFind(id);
    if (at == m_rowEntry.constEnd()) return {};
    const int width = qMax(0, m_content->width() - m_left - m_right);
    return {m_left, m_entries[*at].top, width, m_rowHeight};
}

bool DocsRowList::focusRow(const QString& id) {
    QWidget* row = revealRow(id);
    if (row) row->setFocus(Qt::OtherFocusReason);
    return row != nullptr;
}

QWidget* DocsRowList::revealRow(const QString& id) {
    const QRect rect = rowRect(id);
    if (rect.isEmpty()) return nullptr;
    QScrollBar* bar = verticalScrollBar();
    const int view = viewport()->height();
    if (rect.top() < bar->value()) {
        bar->setValue(rect.top());
    } else if (rect.bottom() + 1 > bar->value() + view) {
        bar->setValue(rect.bottom() + 1 - view);
    }
    updateMadeRows();
    if (QWidget* row = m_made.child(id)) return row;
    // Out of reach of the view (a view of no height): made all the same.
    bool made = false;
    QWidget* row = m_made.take(id, [&]() -> QWidget* {
        made = true;
        return m_factory ? m_factory(id) : nullptr;
    });
    if (row && made) placeRow(id, row);
    return row;
}

void DocsRowList::layoutEntries() {
    const int width = viewport()->width();
    const int inner = qMax(0, width - m_left - m_right);
    int y = 0;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        Entry& entry = m_entries[i];
        if (i > 0) y += m_spacing;
        entry.top = y;
        if (QWidget* widget = entry.widget) {
            int h = widget->hasHeightForWidth() ? widget->heightForWidth(inner) : widget->sizeHint().height();
            h = qBound(widget->minimumHeight(), h, widget->maximumHeight());
            int w = inner;
            int x = m_left;
            if (entry.alignment & (Qt::AlignHCenter | Qt::AlignLeft | Qt::AlignRight)) {
                w = qMin(inner, qMax(widget->minimumWidth(), widget->sizeHint().width()));
                if (entry.alignment & Qt::AlignHCenter) x = m_left + (inner - w) / 2;
                if (entry.alignment & Qt::AlignRight) x = m_left + inner - w;
            }
            widget->setGeometry(x, y, w, h);
            entry.height = h;
        }
        y += entry.height;
    }
    m_content->resize(width, y);
    for (const QString& id : m_made.keys())
        if (QWidget* row = m_made.child(id); row && m_rowEntry.contains(id)) row->setGeometry(rowRect(id));
}

void DocsRowList::placeRow(const QString& id, QWidget* row) {
    if (row->parentWidget() != m_content) row->setParent(m_content);
    row->setGeometry(rowRect(id));
    // Keyboard order follows the list: the row goes after the entry above it.
    const int entry = m_rowEntry.value(id);
    QWidget* before = m_content;
    for (int i = entry - 1; i >= 0; --i) {
        const Entry& above = m_entries[i];
        QWidget* widget = above.widget ? above.widget : above.rowIndex >= 0 ? m_made.child(m_rowIds[above.rowIndex]) : nullptr;
        if (widget) {
            before = widget;
            break;
        }
    }
    // The row and its own buttons move as one piece, after the last widget of the entry above.
    QList<QWidget*> piece{row};
    for (QWidget* next = row->nextInFocusChain(); next != row && row->isAncestorOf(next); next = next->nextInFocusChain())
        piece.append(next);
    QWidget* after = before;
    if (before != m_content)
        while (before->isAncestorOf(after->nextInFocusChain())) after = after->nextInFocusChain();
    for (QWidget* widget : std::as_const(piece)) {
        QWidget::setTabOrder(after, widget);
        after = widget;
    }
    row->show();
}

void DocsRowList::updateMadeRows() {
    // One pass of the kept rows: the rows in the band (made when new), and those out of it that must stay;
    // the others go. A row whose page is no longer listed goes whatever it holds.
    QList<QString> wanted;
    if (!m_rowIds.isEmpty()) {
        const int top = verticalScrollBar()->value() - kMarginRows * (m_rowHeight + m_spacing);
        const int bottom = verticalScrollBar()->value() + viewport()->height() + kMarginRows * (m_rowHeight + m_spacing);
        // The first entry that ends below the band's top, by the entries' order.
        const auto first = std::partition_point(m_entries.cbegin(), m_entries.cend(),
                                                [&](const Entry& entry) { return entry.top + entry.height <= top; });
        for (auto it = first; it != m_entries.cend() && it->top < bottom; ++it)
            if (it->rowIndex >= 0) wanted.append(m_rowIds[it->rowIndex]);
    }
    for (const QString& id : m_made.keys())
        if (m_made.child(id) && m_rowEntry.contains(id) && !wanted.contains(id) && m_keep && m_keep(id)) wanted.append(id);
    for (const QString& id : std::as_const(wanted)) {
        bool made = false;
        QWidget* row = m_made.take(id, [&]() -> QWidget* {
            made = true;
            return m_factory ? m_factory(id) : nullptr;
        });
        if (row && made) placeRow(id, row);
    }
    m_made.endPass();
}

void DocsRowList::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    if (event->size().width() != event->oldSize().width() || m_content->width() != viewport()->width()) layoutEntries();
    updateMadeRows();
}

void DocsRowList::scrollContentsBy(int dx, int dy) {
    QScrollArea::scrollContentsBy(dx, dy);
    if (dy) updateMadeRows();
}

int DocsRowList::autoScrollSpeed() const {
    // Negative up, positive down; faster the closer the pointer is to (or the further past) the edge.
    const QPoint at = viewport()->mapFromGlobal(m_dragAt);
    const int height = viewport()->height();
    // Only over the list's column: a drag taken off to the side leaves the list where it is.
    if (height <= 0 || at.x() < 0 || at.x() >= viewport()->width()) return 0;
    const int band = qMin(kEdgeBand, height / 3);
    QScrollBar* bar = verticalScrollBar();
    if (at.y() < band && bar->value() > bar->minimum()) {
        const int depth = qMin(band, band - at.y());
        return -qMax(1, kMaxStep * depth / qMax(1, band));
    }
    if (at.y() >= height - band && bar->value() < bar->maximum()) {
        const int depth = qMin(band, at.y() - (height - band) + 1);
        return qMax(1, kMaxStep * depth / qMax(1, band));
    }
    return 0;
}

void DocsRowList::dragAt(QPoint globalPos) {
    m_dragAt = globalPos;
    if (autoScrollSpeed() == 0) {
        stopAutoScroll();
    } else if (!m_autoScroll.isActive()) {
        m_autoScroll.start();
    }
}

void DocsRowList::stopAutoScroll() { m_autoScroll.stop(); }

void DocsRowList::autoScrollStep() {
    const int speed = autoScrollSpeed();
    if (speed == 0) {
        stopAutoScroll();
        return;
    }
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->value() + speed);
    if (m_autoScrolled) m_autoScrolled(m_dragAt);
    if (autoScrollSpeed() == 0) stopAutoScroll();
}

}  // namespace tallowen

#include "moc_docs_row_list.cpp"
