#include "desktop/pages/reporting/analytics/parts/stacked_area.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/theme/tl_theme.h"
#include "core/utils/number_texts.h"
#include "core/widgets/tl_chart_motion.h"
#include "core/widgets/tl_texts.h"

namespace tallowen {

AnalyticsStackedArea::AnalyticsStackedArea(const QStringList& dates, const QList<AnalyticsAreaSeries>& series,
                                           QWidget* parent)
    : QWidget(parent), m_dates(dates), m_series(series),
      m_axis(DeskGroupedBars::axisFor(totals(series, dates.size()))) {
    setFixedHeight(kHeight);
    setMinimumWidth(120);
    m_in = new TlChartIn(this);
    setAccessibleName(accessibleText());
    setFocusPolicy(Qt::NoFocus);
}

QList<double> AnalyticsStackedArea::totals(const QList<AnalyticsAreaSeries>& series, qsizetype dates) {
    QList<double> sums(dates, 0.0);
    for (const AnalyticsAreaSeries& s : series) {
        for (qsizetype i = 0; i < dates && i < s.values.size(); ++i) sums[i] += s.values[i];
    }
    return sums;
}

int AnalyticsStackedArea::labelStep(qsizetype dates) {
    return qMax(1, int((dates + 9) / 10));
}

QList<double> AnalyticsStackedArea::ticks(const DeskAxisRange& axis) {
    QList<double> out;
    if (axis.step <= 0) return out;
    for (double tick = axis.bottom; tick <= axis.top + axis.step / 2; tick += axis.step) out.append(tick);
    return out;
}

qreal AnalyticsStackedArea::xOf(int index, qsizetype count, qreal width) {
    if (count <= 1) return width / 2;
    return width * index / qreal(count - 1);
}

qreal AnalyticsStackedArea::yOf(double value) const {
    const double span = m_axis.top - m_axis.bottom;
    if (span <= 0) return kPlotHeight;
    return kPlotHeight * (m_axis.top - value) / span;
}

QString AnalyticsStackedArea::accessibleText() const {
    QStringList parts;
    for (const AnalyticsAreaSeries& s : m_series) {
        const double last = s.values.isEmpty() ? 0 : s.values.last();
        parts.append(s.name + QLatin1Char(' ') + QString::number(std::llround(last)));
    }
    return parts.join(QStringLiteral(", "));
}

void AnalyticsStackedArea::paintEvent(QPaintEvent*) {
    const TlColors& c = TlContext::tl(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal plotWidth = qMax<qreal>(1, width() - kPlotLeft);
    const QFont font = tlTextRoles().micro.font();
    p.setFont(font);
    p.translate(0, kTopRoom);
    const QLocale locale = tlLocale(this);

    for (double tick : ticks(m_axis)) {
        const qreal y = yOf(tick);
        p.setPen(QPen(c.border, 1));
        p.drawLine(QPointF(kPlotLeft, y), QPointF(width(), y));
        p.setPen(c.text3);
        p.drawText(QRectF(0, y - 8, 36, 16), Qt::AlignRight | Qt::AlignVCenter, compactNumber(tick, locale));
    }
    const qsizetype n = m_dates.size();
    const int step = labelStep(n);
    p.setPen(c.text3);
    const QFontMetricsF metrics(font);
    qreal lastEnd = -1e9;
    for (int i = 0; i < n; i += step) {
        const QString& text = m_dates[i];
        const qreal half = metrics.horizontalAdvance(text) / 2;
        // The first and last labels are moved in from the edges rather than cut there.
        const qreal x = deskLabelCentre(kPlotLeft + xOf(i, n, plotWidth), 2 * half, 0, width());
        // In a narrow chart a label that would run into the one before is left out.
        if (x - half < lastEnd + 4) continue;
        lastEnd = x + half;
        p.drawText(QRectF(x - qMax<qreal>(30, half), 282, qMax<qreal>(60, 2 * half), 16), Qt::AlignHCenter | Qt::AlignTop,
                   text);
    }

    // The areas, revealed from the left.
    if (m_series.isEmpty()) return;
    p.save();
    p.translate(kPlotLeft, 0);
    p.setClipRect(QRectF(-4, -4, plotWidth * m_in->t() + 4, kPlotHeight + 8), Qt::IntersectClip);
    const QPaintDevice* target = p.paintEngine() ? p.paintEngine()->paintDevice() : nullptr;
    const int kind = target ? target->devType() : QInternal::Widget;
    if (kind == QInternal::Printer || kind == QInternal::Picture) {
        fillAreas(p, plotWidth, false);  // kept as shapes where the picture is not pixels
    } else {
        const qreal ratio = target ? target->devicePixelRatioF() : devicePixelRatioF();
        p.drawImage(QPointF(-4, -4), layers(plotWidth, ratio));
    }
    p.restore();
}

namespace {

// Columns of the plot each area is filled in: a shape of 25 layers' 730 points filled whole overflowed the
// rasterizer's cells and was walked again band after band (8 ms a layer); cut at whole pixels, the columns
// meet without a seam.
constexpr int kAreaColumn = 64;

// The y of a layer's edge at `x`, on the line between the samples around it.
qreal edgeAt(const QList<QPointF>& edge, qsizetype after, qreal x) {
    const QPointF a = edge[after];
    const QPointF b = edge[std::min(after + 1, edge.size() - 1)];
    if (b.x() <= a.x()) return a.y();
    return a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x());
}

}  // namespace

const QList<AnalyticsStackedArea::AreaEdges>& AnalyticsStackedArea::paths(qreal plotWidth) {
    if (plotWidth == m_pathsWidth) return m_paths;
    m_paths.clear();
    m_pathsWidth = plotWidth;
    const qsizetype n = m_dates.size();
    const qsizetype count = m_series.isEmpty() ? 0 : m_series.first().values.size();
    if (count == 0) return m_paths;
    QList<double> base(count, 0.0);
    QList<double> top(count, 0.0);
    QList<qreal> xs(count);
    for (qsizetype j = 0; j < count; ++j) xs[j] = xOf(int(j), n, plotWidth);
    for (const AnalyticsAreaSeries& s : m_series) {
        for (qsizetype j = 0; j < count; ++j) top[j] = base[j] + (j < s.values.size() ? s.values[j] : 0);
        AreaEdges edges;
        edges.top.reserve(count);
        edges.base.reserve(count);
        for (qsizetype j = 0; j < count; ++j) {
            edges.top.append(QPointF(xs[j], yOf(top[j])));
            edges.base.append(QPointF(xs[j], yOf(base[j])));
        }
        m_paths.append(std::move(edges));
        std::swap(base, top);
    }
    return m_paths;
}

void AnalyticsStackedArea::fillAreas(QPainter& p, qreal plotWidth, bool inColumns) {
    const QList<AreaEdges>& areas = paths(plotWidth);
    for (qsizetype i = 0; i < areas.size() && i < m_series.size(); ++i) {
        QColor fill = m_series[i].color;
        fill.setAlphaF(0.75);
        const AreaEdges& area = areas[i];
        const qsizetype count = area.top.size();
        if (count == 0) continue;
        if (!inColumns || count < 2) {
            QPolygonF shape = area.top;
            for (qsizetype j = count - 1; j >= 0; --j) shape.append(area.base[j]);
            QPainterPath path;
            path.addPolygon(shape);
            path.closeSubpath();
            p.fillPath(path, fill);
            continue;
        }
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        const qreal first = area.top.first().x();
        const qreal last = area.top.last().x();
        qsizetype from = 0;  // the sample at or before the column's left edge
        for (qreal left = std::floor(first); left < last; left += kAreaColumn) {
            const qreal right = std::min(left + kAreaColumn, last);
            const qreal a = std::max(left, first);
            while (from + 1 < count && area.top[from + 1].x() <= a) ++from;
            qsizetype to = from;  // the last sample before the column's right edge
            while (to + 1 < count && area.top[to + 1].x() < right) ++to;
            QPolygonF shape;
            shape.reserve(int(2 * (to - from) + 4));
            shape.append(QPointF(a, edgeAt(area.top, from, a)));
            for (qsizetype j = from + 1; j <= to; ++j) shape.append(area.top[j]);
            shape.append(QPointF(right, edgeAt(area.top, to, right)));
            shape.append(QPointF(right, edgeAt(area.base, to, right)));
            for (qsizetype j = to; j > from; --j) shape.append(area.base[j]);
            shape.append(QPointF(a, edgeAt(area.base, from, a)));
            p.drawPolygon(shape);
        }
    }
}

const QImage& AnalyticsStackedArea::layers(qreal plotWidth, qreal ratio) {
    if (plotWidth == m_layersWidth && ratio == m_layers.devicePixelRatio() && !m_layers.isNull()) return m_layers;
    m_layersWidth = plotWidth;
    const QSizeF logical(plotWidth + 8, kPlotHeight + 8);
    m_layers = QImage((logical * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    m_layers.setDevicePixelRatio(ratio);
    m_layers.fill(Qt::transparent);
    QPainter p(&m_layers);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(4, 4);
    fillAreas(p, plotWidth, true);
    return m_layers;
}

}  // namespace tallowen

#include "moc_stacked_area.cpp"
