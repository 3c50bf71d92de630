#include "desktop/pages/reporting/analytics/parts/stacked_area.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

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
        fillAreas(p, plotWidth);  // kept as shapes where the picture is not pixels
    } else {
        const qreal ratio = target ? target->devicePixelRatioF() : devicePixelRatioF();
        p.drawImage(QPointF(-4, -4), layers(plotWidth, ratio));
    }
    p.restore();
}

namespace {

// The share of a pixel's square (one row of one column) that lies below an edge crossing the column as a
// straight line from `y0` at its left to `y1` at its right, `y0` and `y1` measured from the row's top.
// The integral over the column of the clamped depth below the edge, in closed form.
float shareBelow(float y0, float y1) {
    const auto ramp = [](float u) { return u <= 0 ? 0.0f : u >= 1 ? u - 0.5f : u * u / 2; };
    const float c = 1 - y0;
    const float d = y1 - y0;
    if (std::abs(d) < 1e-4f) return std::clamp(c - d / 2, 0.0f, 1.0f);
    return (ramp(c) - ramp(c - d)) / d;
}

// The y of a layer's edge at `x`, on the line between the samples around it; `after` walks forward
// with `x` (the sample at or before it).
qreal edgeAt(const QList<QPointF>& edge, qsizetype& after, qreal x) {
    while (after + 1 < edge.size() && edge[after + 1].x() <= x) ++after;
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

void AnalyticsStackedArea::fillAreas(QPainter& p, qreal plotWidth) {
    const QList<AreaEdges>& areas = paths(plotWidth);
    for (qsizetype i = 0; i < areas.size() && i < m_series.size(); ++i) {
        const AreaEdges& area = areas[i];
        if (area.top.isEmpty()) continue;
        QPolygonF shape = area.top;
        for (qsizetype j = area.base.size() - 1; j >= 0; --j) shape.append(area.base[j]);
        QPainterPath path;
        path.addPolygon(shape);
        path.closeSubpath();
        p.fillPath(path, fillOf(m_series[i].color));
    }
}

QColor AnalyticsStackedArea::fillOf(QColor color) {
    color.setAlphaF(0.75);
    return color;
}

// The layers are filled column by column of device pixels, each layer's edges taken as straight within a
// column and every pixel given the share of its square that each layer covers: the layers meet without a
// seam, and the whole picture costs one pass over its pixels (a rasterizer's polygons of 25 layers took
// 50 ms and more at a chart's width).
const QImage& AnalyticsStackedArea::layers(qreal plotWidth, qreal ratio) {
    if (plotWidth == m_layersWidth && ratio == m_layers.devicePixelRatio() && !m_layers.isNull()) return m_layers;
    m_layersWidth = plotWidth;
    const QSizeF logical(plotWidth + 8, kPlotHeight + 8);
    m_layers = QImage((logical * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    m_layers.setDevicePixelRatio(ratio);
    m_layers.fill(Qt::transparent);
    const QList<AreaEdges>& areas = paths(plotWidth);
    const int width = m_layers.width();
    const int height = m_layers.height();
    if (areas.isEmpty() || areas.first().top.size() < 2 || width <= 0 || height <= 0) return m_layers;

    struct Fill {
        float r, g, b, a;
    };
    const auto channel = [](float v) { return uint(std::clamp(int(v + 0.5f), 0, 255)); };
    const auto pixelOf = [&channel](const Fill& f) {
        const uint a = channel(f.a);
        const auto within = [a, &channel](float v) { return std::min(a, channel(v)); };
        return QRgb((a << 24) | (within(f.r) << 16) | (within(f.g) << 8) | within(f.b));
    };
    std::vector<Fill> fills;
    std::vector<QRgb> solids;  // a layer's pixel where it covers the whole pixel
    for (qsizetype i = 0; i < areas.size() && i < m_series.size(); ++i) {
        const QColor c = fillOf(m_series[i].color);
        const float a = float(c.alphaF());
        fills.push_back({float(c.redF()) * a * 255, float(c.greenF()) * a * 255, float(c.blueF()) * a * 255, a * 255});
        solids.push_back(pixelOf(fills.back()));
    }
    // The colour sums of a column's pixels on an edge, premultiplied, and which rows hold one.
    std::vector<Fill> column(size_t(height), Fill{0, 0, 0, 0});
    std::vector<uchar> onEdge(size_t(height), 0);
    std::vector<qsizetype> cursors(2 * fills.size(), 0);
    uchar* const pixels = m_layers.bits();
    const qsizetype stride = m_layers.bytesPerLine();
    const qreal first = areas.first().top.first().x();
    const qreal last = areas.first().top.last().x();
    const auto device = [ratio](qreal y) { return float((y + 4) * ratio); };
    const int fromColumn = std::max(0, int(std::floor((first + 4) * ratio)));
    const int toColumn = std::min(width, int(std::ceil((last + 4) * ratio)));
    for (int x = fromColumn; x < toColumn; ++x) {
        // The column's span in the plot's pixels, cut to the dates.
        const qreal left = std::max(first, x / ratio - 4);
        const qreal right = std::min(last, (x + 1) / ratio - 4);
        if (right <= left) continue;
        const float across = float((right - left) * ratio);  // the share of the column's width filled
        const bool whole = across >= 0.999f;
        QRgb* const at = reinterpret_cast<QRgb*>(pixels) + x;
        const auto pixel = [at, stride](int y) -> QRgb& { return *reinterpret_cast<QRgb*>(reinterpret_cast<uchar*>(at) + y * stride); };
        int low = height, high = -1;
        for (size_t i = 0; i < fills.size(); ++i) {
            const AreaEdges& area = areas[qsizetype(i)];
            qsizetype& topAt = cursors[2 * i];
            qsizetype& baseAt = cursors[2 * i + 1];
            float top0 = device(edgeAt(area.top, topAt, left)), top1 = device(edgeAt(area.top, topAt, right));
            float base0 = device(edgeAt(area.base, baseAt, left)), base1 = device(edgeAt(area.base, baseAt, right));
            if (top0 + top1 > base0 + base1) std::swap(top0, base0), std::swap(top1, base1);
            const int from = std::clamp(int(std::floor(std::min(top0, top1))), 0, height);
            const int topDone = std::clamp(int(std::ceil(std::max(top0, top1))), from, height);
            const int baseFrom = std::clamp(int(std::floor(std::min(base0, base1))), from, height);
            const int to = std::clamp(int(std::ceil(std::max(base0, base1))), baseFrom, height);
            if (to <= from) continue;
            const Fill& fill = fills[i];
            const auto add = [&](int y, float share) {
                if (share <= 0) return;
                Fill& sum = column[size_t(y)];
                sum.r += fill.r * share;
                sum.g += fill.g * share;
                sum.b += fill.b * share;
                sum.a += fill.a * share;
                onEdge[size_t(y)] = 1;
                low = std::min(low, y);
                high = std::max(high, y);
            };
            // The rows the top edge crosses (and the base, in a layer thinner than a pixel or two), the rows
            // wholly inside the layer, the rows the base crosses.
            for (int y = from; y < topDone; ++y) {
                const float past = y >= baseFrom ? shareBelow(base0 - y, base1 - y) : 0.0f;
                add(y, (shareBelow(top0 - y, top1 - y) - past) * across);
            }
            const QRgb solid = solids[i];
            for (int y = topDone; y < baseFrom; ++y) {
                if (whole) pixel(y) = solid;
                else add(y, across);
            }
            for (int y = std::max(topDone, baseFrom); y < to; ++y) add(y, (1.0f - shareBelow(base0 - y, base1 - y)) * across);
        }
        for (int y = low; y <= high; ++y) {
            if (!onEdge[size_t(y)]) continue;
            Fill& sum = column[size_t(y)];
            pixel(y) = pixelOf(sum);
            sum = Fill{0, 0, 0, 0};
            onEdge[size_t(y)] = 0;
        }
    }
    return m_layers;
}

}  // namespace tallowen

#include "moc_stacked_area.cpp"
