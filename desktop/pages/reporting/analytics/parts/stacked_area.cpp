#include "desktop/pages/reporting/analytics/parts/stacked_area.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "core/theme/tl_theme.h"
#include "core/utils/number_texts.h"
#include "core/widgets/tl_chart_motion.h"

namespace tallowen {

namespace {

QFont chartFont(qreal size) {
    QFont font;
    font.setPixelSize(qMax(1, int(std::lround(size))));
    return font;
}

}  // namespace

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
    const QFont font = chartFont(10.5);
    p.setFont(font);
    p.translate(0, kTopRoom);

    for (double tick : ticks(m_axis)) {
        const qreal y = yOf(tick);
        p.setPen(QPen(c.border, 1));
        p.drawLine(QPointF(kPlotLeft, y), QPointF(width(), y));
        p.setPen(c.text3);
        p.drawText(QRectF(0, y - 8, 36, 16), Qt::AlignRight | Qt::AlignVCenter, compactNumber(tick, QLocale()));
    }
    const qsizetype n = m_dates.size();
    const int step = labelStep(n);
    p.setPen(c.text3);
    const QFontMetricsF metrics(font);
    qreal lastEnd = -1e9;
    for (int i = 0; i < n; i += step) {
        const qreal x = kPlotLeft + xOf(i, n, plotWidth);
        const QString& text = m_dates[i];
        const qreal half = metrics.horizontalAdvance(text) / 2;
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
    p.setClipRect(QRectF(-4, -4, plotWidth * m_in->t() + 4, kPlotHeight + 8));
    const qsizetype count = m_series.first().values.size();
    QList<double> base(count, 0.0);
    for (const AnalyticsAreaSeries& s : m_series) {
        QList<double> top(count, 0.0);
        for (qsizetype j = 0; j < count; ++j) top[j] = base[j] + (j < s.values.size() ? s.values[j] : 0);
        if (count > 0) {
            QPainterPath path;
            path.moveTo(xOf(0, n, plotWidth), yOf(top[0]));
            for (qsizetype j = 1; j < count; ++j) path.lineTo(xOf(int(j), n, plotWidth), yOf(top[j]));
            for (qsizetype j = count - 1; j >= 0; --j) path.lineTo(xOf(int(j), n, plotWidth), yOf(base[j]));
            path.closeSubpath();
            QColor fill = s.color;
            fill.setAlphaF(0.75);
            p.fillPath(path, fill);
        }
        base = top;
    }
    p.restore();
}

}  // namespace tallowen

#include "moc_stacked_area.cpp"
