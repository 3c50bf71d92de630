/*
 * Shows a time grid far larger than the window by moving two content-sized layers, names and bars,
 * behind two clips that stay put. A change of scale, rows, viewport size or scroll position ends
 * in relayout, which sets the scroll ranges, places the layers from the scroll bars' values and
 * then has the source make the widgets that are missing. The band, the layers and the overlay hold
 * no copy of the dates or offsets: they read them from the chart when they paint. The source is
 * not owned and is called during layout and painting, so it must outlive the chart.
 */
#include "desktop/widgets/time_chart/desk_time_chart.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_tab_order.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

// The band over the bar area: the scale's cells, made once per scale and painted where exposed.
class DeskTimeChart::Scale : public QWidget {
public:
    explicit Scale(DeskTimeChart* chart, QWidget* parent) : QWidget(parent), m_chart(chart) {}

    // Only forgets the cells; the next paint builds them from the chart's first day, day count and
    // zoom, so several resets before a paint cost one build.
    void reset() {
        m_cells.clear();
        m_ready = false;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        p.fillRect(event->rect(), c.surface);
        if (!m_ready) {
            // Midnight in UTC exists on every date, which local time with its clock changes does
            // not ensure.
            const QDateTime first(m_chart->m_first, QTime(0, 0), Qt::UTC);
            m_cells = deskTimeScaleCells(first, m_chart->m_days, m_chart->m_zoom, QLocale(tlCatalogue(this).localeName()));
            m_ready = true;
        }
        // The band itself never moves. Cells are in content coordinates, so the exposed area is
        // shifted into them for the test and the painter is shifted back: at offset 100 a cell
        // starting at 300 is painted at 200.
        const qreal shift = m_chart->scrollX();
        const QRectF dirty = QRectF(event->rect()).translated(shift, 0);
        const TlTextStyle header = tlTextRoles().captionStrong.withColor(c.text).withHeight(1.2);
        const TlTextStyle plain = tlTextRoles().micro.withColor(c.text3).withWeight(500).withHeight(1.2);
        const QFont headerFont = header.font();
        const QFont plainFont = plain.font();
        p.translate(-shift, 0);
        for (const DeskScaleCell& cell : std::as_const(m_cells)) {
            if (cell.rect.right() < dirty.left() || cell.rect.left() > dirty.right()) continue;
            // Rounded down to a whole pixel, so that the line stays sharp when a day's width is
            // fractional.
            p.fillRect(QRectF(std::floor(cell.rect.left()), cell.rect.top(), 1, cell.rect.height()), c.border);
            const qreal inset = cell.compact ? 0 : 6;
            const QRectF box = cell.rect.adjusted(inset, 0, -inset, 0);
            // A cell narrower than its two insets keeps its line but gets no text: 10 px less 12
            // leaves -2.
            if (box.width() <= 0) continue;
            const bool isHeader = cell.kind == DeskScaleCell::header;
            QColor ink = isHeader ? header.color : plain.color;
            if (cell.kind == DeskScaleCell::weekend) ink = tlWithAlpha(c.text3, c.text3.alphaF() * 0.6);
            const QFont& font = isHeader ? headerFont : plainFont;
            const QFontMetricsF fm(font);
            const qreal textWidth = fm.horizontalAdvance(cell.text);
            // Example for a header whose box runs from 306 to 694 with a name 60 px wide: at
            // offset 500 the name moves to 506; at offset 660 it can go no further than 634, which
            // is left of the view, so it is not drawn.
            qreal x = box.left();
            if (!isHeader && textWidth <= box.width()) x = box.center().x() - textWidth / 2;
            // A month's name stays in view while its cell is partly scrolled away.
            if (isHeader && x < shift + 6 && box.right() > shift + 6) x = std::min(shift + 6, box.right() - textWidth);
            // A name the view's edge would cut ("025", "Ju") is left out: the next cell names its own.
            if (x < shift || x + textWidth > shift + width()) continue;
            p.save();
            p.setClipRect(box);
            p.setFont(font);
            p.setPen(ink);
            // Puts the baseline where the text is centred by height: ascent 12 and descent 4 give
            // a baseline 4 px below the middle, with 8 px of text on either side.
            p.drawText(QPointF(x, box.center().y() + (fm.ascent() - fm.descent()) / 2), cell.text);
            p.restore();
        }
        // The line under the band belongs to the view, not to the content, so it is drawn without
        // the scroll shift.
        p.resetTransform();
        p.fillRect(QRectF(0, height() - 1, width(), 1), c.border);
    }

private:
    DeskTimeChart* m_chart;
    QList<DeskScaleCell> m_cells;
    bool m_ready = false;
};

// The layer that moves with the scroll offsets; the bar area's paints today's line and the source's
// under-paint where exposed.
class DeskTimeChart::Layer : public QWidget {
public:
    Layer(DeskTimeChart* chart, bool bars, QWidget* parent) : QWidget(parent), m_chart(chart), m_barsLayer(bars) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        // The names' layer only carries its child widgets.
        if (!m_barsLayer) return;
        QPainter p(this);
        p.setClipRect(event->rect());
        m_chart->m_source->paintUnder(p, event->rect());
        if (m_chart->m_today) {
            // The line starts at the middle of the day: with 20 px a day, the third day starts at
            // 40 and its line at 50. It comes after paintUnder, so the source's fills don't cover
            // it.
            const qreal x = m_chart->xOf(*m_chart->m_today) + m_chart->m_dayWidth / 2;
            p.fillRect(QRectF(x, event->rect().top(), 2, event->rect().height()), TlContext::tl(this).red);
        }
    }

private:
    DeskTimeChart* m_chart;
    bool m_barsLayer;
};

// Over the row widgets: what the source paints on top (arrows, a link being drawn). Lets the pointer pass.
class DeskTimeChart::Over : public QWidget {
public:
    Over(DeskTimeChart* chart, QWidget* parent) : QWidget(parent), m_chart(chart) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        p.setClipRect(event->rect());
        m_chart->m_source->paintOver(p, event->rect());
    }

private:
    DeskTimeChart* m_chart;
};

DeskTimeChart::DeskTimeChart(int nameWidth, DeskTimeChartSource* source, QWidget* parent)
    : QAbstractScrollArea(parent), m_source(source), m_nameWidth(nameWidth) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    // The clips cut off the moving layers, which would otherwise slide over the band and, for the
    // bars, over the name column.
    m_nameClip = new QWidget(viewport());
    m_barClip = new QWidget(viewport());
    m_names = new Layer(this, false, m_nameClip);
    m_bars = new Layer(this, true, m_barClip);
    // A child of the bar layer, so it scrolls with the bars and shares their coordinates.
    m_over = new Over(this, m_bars);
    m_scale = new Scale(this, viewport());
    horizontalScrollBar()->setSingleStep(40);
    verticalScrollBar()->setSingleStep(36);
}

DeskTimeChart::~DeskTimeChart() {
    // Row widgets may call into the source; drop them while it is still there.
    m_made.clear();
    // Deleting a layer deletes the row widgets in it, including dropped ones still waiting for
    // deleteLater; the clear above only forgot the pointers. The bar layer also takes the overlay
    // and the floating widgets along.
    delete m_names;
    delete m_bars;
}

int DeskTimeChart::contentWidth() const {
    // Rounded up so that the end of the last day can be reached: 7 days of 2.5 px give 18, not 17.
    return int(std::ceil(m_days * m_dayWidth));
}

// Strips and floating widgets already made are not remade here; setRows or rebuildRows must follow
// for them to take the new scale.
void DeskTimeChart::setScale(const QDate& first, int dayCount, DeskTimeZoom zoom) {
    if (first == m_first && dayCount == m_days && zoom == m_zoom) return;
    m_first = first;
    m_days = std::max(0, dayCount);
    m_zoom = zoom;
    m_dayWidth = deskZoomDayWidth(zoom);
    m_scale->reset();
    relayout();
}

void DeskTimeChart::setToday(const std::optional<QDate>& today) {
    m_today = today;
    m_bars->update();
}

void DeskTimeChart::setRows(const QList<int>& heights) {
    m_heights = heights;
    m_tops.clear();
    int top = 0;
    for (int h : heights) {
        m_tops.append(top);
        top += h;
    }
    m_total = top;
    rebuildRows();
}

// Drops the focused row as well, unlike syncRows, so a caller that wants the keyboard back on a
// row calls focusRow afterwards.
void DeskTimeChart::rebuildRows() {
    const QList<int> rows = m_made.keys();
    for (int row : rows) dropRow(row);
    m_tabBefore = nullptr;  // rows all made anew come in reading order after what was made before them
    for (const auto& w : std::as_const(m_floating))
        if (w) w->deleteLater();
    m_floating.clear();
    // A null area makes syncFloating ask the source again even though the view has not moved.
    m_floatingArea = QRect();
    relayout();
    m_bars->update();
}

int DeskTimeChart::rowAt(int y) const {
    if (y < 0 || y >= m_total || m_tops.isEmpty()) return -1;
    // Finds the first top beyond y and steps back one: with tops 0, 36 and 72, y 40 finds index 2
    // and gives row 1. Of rows that share a top, the last is given, so a row of no height is
    // passed over.
    const auto it = std::upper_bound(m_tops.cbegin(), m_tops.cend(), y);
    return int(it - m_tops.cbegin()) - 1;
}

qreal DeskTimeChart::xOf(const QDate& day) const {
    // A day before the window's first gives a negative x; nothing is clamped.
    return qreal(m_first.daysTo(day)) * m_dayWidth;
}

int DeskTimeChart::scrollX() const {
    return horizontalScrollBar()->value();
}

int DeskTimeChart::maximumScrollX() const {
    return horizontalScrollBar()->maximum();
}

void DeskTimeChart::scrollToX(int x) {
    horizontalScrollBar()->setValue(std::clamp(x, 0, maximumScrollX()));
}

QWidget* DeskTimeChart::nameOf(int row) const {
    // Reads with value(), since operator[] would add an empty entry for a row that is not made;
    // such a row gives null.
    return m_made.value(row).name;
}

QWidget* DeskTimeChart::stripOf(int row) const {
    return m_made.value(row).strip;
}

QWidget* DeskTimeChart::barLayer() const {
    return m_bars;
}

QWidget* DeskTimeChart::nameLayer() const {
    return m_names;
}

void DeskTimeChart::updateOver() {
    m_over->update();
}

QList<int> DeskTimeChart::madeRows() const {
    QList<int> rows = m_made.keys();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void DeskTimeChart::ensureRowVisible(int row) {
    if (row < 0 || row >= rowCount()) return;
    const int visible = viewport()->height() - kBand;
    QScrollBar* v = verticalScrollBar();
    // Scrolls no further than needed: with 400 px visible from 0, a row at 600 that is 36 high
    // moves the view to 236.
    if (m_tops[row] < v->value()) v->setValue(m_tops[row]);
    else if (m_tops[row] + m_heights[row] > v->value() + visible) v->setValue(m_tops[row] + m_heights[row] - visible);
    // If the view did not have to move, no relayout has run, so the row's widgets are made sure of
    // here.
    syncRows();
}

void DeskTimeChart::focusRow(int row) {
    if (row < 0 || row >= rowCount()) return;
    // Must come first: a row outside the view usually has no name cell to focus until this has
    // made it.
    ensureRowVisible(row);
    if (QWidget* name = nameOf(row)) name->setFocus(Qt::OtherFocusReason);
}

void DeskTimeChart::scrollContentsBy(int, int) {
    // The deltas are ignored, as everything is placed anew from the scroll bars' values; nothing
    // can drift.
    relayout();
}

bool DeskTimeChart::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Resize) relayout();
    return QAbstractScrollArea::viewportEvent(event);
}

void DeskTimeChart::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    const TlColors& c = TlContext::tl(this);
    p.fillRect(event->rect(), c.surface);
    // The empty corner over the names, the line under the band and the divider between names and bars.
    p.fillRect(QRect(0, kBand - 1, m_nameWidth, 1), c.border);
    p.fillRect(QRect(m_nameWidth, 0, 1, viewport()->height()), c.border);
}

void DeskTimeChart::updateRange() {
    // The extra pixel is the divider. A viewport of 800 with names of 250 leaves 549 for the bars,
    // so content of 1000 scrolls up to 451.
    const int barWidth = std::max(0, viewport()->width() - m_nameWidth - 1);
    const int rowsVisible = std::max(0, viewport()->height() - kBand);
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth() - barWidth));
    horizontalScrollBar()->setPageStep(barWidth);
    verticalScrollBar()->setRange(0, std::max(0, m_total - rowsVisible));
    verticalScrollBar()->setPageStep(rowsVisible);
}

void DeskTimeChart::relayout() {
    // Comes before the offsets are read, since a smaller range can pull a scroll bar's value back.
    // That change re-enters relayout through scrollContentsBy, and this run then goes on with the
    // corrected values.
    updateRange();
    const int w = viewport()->width();
    const int h = viewport()->height();
    const int barX = m_nameWidth + 1;
    const int barWidth = std::max(0, w - barX);
    m_nameClip->setGeometry(0, kBand, m_nameWidth, std::max(0, h - kBand));
    m_barClip->setGeometry(barX, kBand, barWidth, std::max(0, h - kBand));
    m_scale->setGeometry(barX, 0, barWidth, kBand);
    const int sx = scrollX();
    const int sy = verticalScrollBar()->value();
    m_names->setGeometry(0, -sy, m_nameWidth, std::max(m_total, 1));
    m_bars->setGeometry(-sx, -sy, std::max(contentWidth(), 1), std::max(m_total, 1));
    m_over->setGeometry(m_bars->rect());
    m_scale->update();
    syncRows();
    syncFloating();
    // Strips and floating widgets made just now were stacked above the overlay, so it is raised
    // last.
    m_over->raise();
}

void DeskTimeChart::dropRow(int row) {
    const Made made = m_made.take(row);
    if (made.name) {
        // Hidden at once because deleteLater waits for the event loop; the delay lets a row be
        // dropped from within one of its own event handlers.
        made.name->hide();
        made.name->deleteLater();
    }
    if (made.strip) {
        made.strip->hide();
        made.strip->deleteLater();
    }
}

void DeskTimeChart::syncRows() {
    const int sy = verticalScrollBar()->value();
    const int visible = std::max(0, viewport()->height() - kBand);
    // One screen of rows past each edge keeps short scrolls from making widgets.
    const int first = rowCount() ? std::max(0, rowAt(std::max(0, sy - 200))) : 0;
    // With rows of 36, offset 1000 and 400 px visible, the rows at 800 to 1600 are wanted: 22 to
    // 44. The limit of m_total - 1 keeps a view near the end from asking below the last row.
    int last = rowAt(std::min(m_total - 1, sy + visible + 200));
    if (last < 0) last = rowCount() - 1;
    QWidget* focus = window()->focusWidget();
    // A copy of the keys, since dropRow removes entries from the hash during the loop.
    const QList<int> rows = m_made.keys();
    for (int row : rows) {
        if (row >= first && row <= last) continue;
        const Made& made = m_made[row];
        // The focused row stays, so the keyboard keeps its place while the view scrolls.
        if (focus && made.name && (made.name == focus || made.name->isAncestorOf(focus))) continue;
        dropRow(row);
    }
    const QList<int> kept = madeRows();
    const int width = std::max(contentWidth(), 1);
    bool madeAny = false;
    for (int row = first; row <= last && row < rowCount(); ++row) {
        // The reference points into the hash, so makeName and makeStrip must not make or drop rows
        // of this chart. A source that gives no name cell is asked again at the next sync.
        Made& made = m_made[row];
        if (!made.name) {
            made.name = m_source->makeName(row);
            if (made.name) {
                made.name->setParent(m_names);
                made.name->setGeometry(0, m_tops[row], m_nameWidth, m_heights[row]);
                made.name->show();
            }
        }
        if (!made.strip) {
            auto* strip = new QWidget(m_bars);
            // Sized before makeStrip so that the source can lay out against it, and shown after it
            // so that the children appear along with the strip.
            strip->setGeometry(0, m_tops[row], width, m_heights[row]);
            made.strip = strip;
            m_source->makeStrip(row, strip);
            strip->show();
            madeAny = true;
        }
    }
    if (madeAny) chainRows(kept.isEmpty() ? -1 : kept.first());
}

void DeskTimeChart::chainRows(int firstKept) {
    // A row made after a scroll joins the end of the window's Tab order: the rows go back, top to bottom, after
    // the stop that stood before them when they were all made (before the topmost row kept, or the top row).
    const QList<int> rows = madeRows();
    if (rows.isEmpty()) return;
    if (!m_tabBefore) {
        // Starts from a kept row because its place in the Tab order is still the right one. With
        // the order search, 5, 6, save and a new row 4 at the end, walking back from 5 finds
        // search, and 4, 5, 6 are chained after it.
        const Made& from = m_made[firstKept >= 0 ? firstKept : rows.first()];
        QList<QWidget*> stops = tlTabStops(from.name);
        stops += tlTabStops(from.strip);
        // A row without stops gives null and skips the walk. The focus chain is a ring, so coming
        // back to the start means that no stop outside the chart was found.
        for (QWidget* w = stops.value(0); w && !m_tabBefore; ) {
            w = w->previousInFocusChain();
            if (w == stops.first()) break;
            if (!isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) m_tabBefore = w;
        }
    }
    QList<QWidget*> parts;
    for (int row : rows) {
        const Made& made = m_made[row];
        parts << made.name << made.strip;
    }
    tlChainTabStops(m_tabBefore, parts);
}

void DeskTimeChart::syncFloating() {
    const QRect visible(scrollX(), verticalScrollBar()->value(), std::max(0, viewport()->width() - m_nameWidth - 1),
                        std::max(0, viewport()->height() - kBand));
    if (!m_floatingArea.isNull() && m_floatingArea.contains(visible)) return;
    for (const auto& w : std::as_const(m_floating))
        if (w) w->deleteLater();
    m_floating.clear();
    // Asks for a view's size more on each side, so short scrolls return early above: a view of 500
    // by 400 at (1000, 800) gets x 500 to 2000 and y 400 to 1600.
    m_floatingArea = visible.adjusted(-visible.width(), -visible.height(), visible.width(), visible.height());
    for (QWidget* w : m_source->makeFloating(m_bars, m_floatingArea)) {
        // Each widget is shown without a check, so the source's list must hold no null pointers.
        w->show();
        m_floating.append(w);
    }
}

}  // namespace tallowen

#include "moc_desk_time_chart.cpp"
