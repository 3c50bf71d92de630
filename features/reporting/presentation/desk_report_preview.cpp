/*
 * Paints a small chart for each report kind, from numbers squeezed into a range that draws well.
 * The widget prepares ten values in its constructor or in setValues; paintEvent then fits the
 * scene to the widget and passes them on with the entrance progress. Each kind that reads values
 * takes as many as it needs through deskPreviewValues, which leaves values already prepared
 * unchanged. Progress t multiplies bar lengths, or moves a clip edge for the area chart, whose
 * layers are fixed and do not depend on the values.
 */
#include "features/reporting/presentation/desk_report_preview.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_chart_motion.h"

namespace tallowen {

namespace {

constexpr qreal kW = DeskReportPreview::kWidth;
constexpr qreal kH = DeskReportPreview::kHeight;

const QList<double>& sample() {
    static const QList<double> values = {38, 52, 44, 68, 56, 72, 48, 80, 60, 74};
    return values;
}

// Multiplies the colour's own alpha instead of replacing it, so an already translucent track stays
// fainter than a solid colour.
QColor faded(const QColor& color, qreal factor) {
    QColor c = color;
    c.setAlphaF(qBound<qreal>(0, color.alphaF() * factor, 1));
    return c;
}

// A rounded rectangle, skipped when it has no area.
void rect(QPainter& p, qreal x, qreal y, qreal w, qreal h, qreal radius, const QColor& color) {
    // Written as a negated test so that NaN is skipped too. Bars have no height at t = 0 and end
    // here.
    if (!(w > 0) || !(h > 0)) return;
    QPainterPath path;
    // Half the shorter side caps the radius: a bar 2 high asked for radius 3 gets 1.
    const qreal r = qMin(radius, qMin(w, h) / 2);
    path.addRoundedRect(QRectF(x, y, w, h), r, r);
    p.fillPath(path, color);
}

void bars(QPainter& p, const QList<double>& values, const QList<QColor>& colors, qreal t) {
    const int n = int(values.size());
    if (n == 0) return;
    // Eight bars with gaps of 4 give (200 - 28) / 8 = 21.5 each. The colours are picked by
    // remainder below, so their list must not be empty.
    const qreal w = (kW - (n - 1) * 4) / n;
    for (int i = 0; i < n; ++i) {
        // A value of 100 reaches 68 of the 72 units, leaving a little air at the top.
        const qreal h = values.at(i) / 100 * 68 * t;
        rect(p, i * (w + 4), kH - h, w, h, 2, faded(colors.at(i % colors.size()), 0.9));
    }
}

void horizontal(QPainter& p, const QList<double>& values, const QList<QColor>& colors, const QColor& track, qreal t) {
    const int n = int(values.size());
    if (n == 0) return;
    // Four rows with gaps of 6 give (72 - 18) / 4 = 13.5 each.
    const qreal h = (kH - (n - 1) * 6) / n;
    for (int i = 0; i < n; ++i) {
        const qreal y = i * (h + 6);
        rect(p, 0, y, kW, h, 3, track);
        rect(p, 0, y, values.at(i) / 100 * kW * t, h, 3, faded(colors.at(i % colors.size()), 0.9));
    }
}

void dual(QPainter& p, const QList<double>& a, const QList<double>& b, const QColor& ca, const QColor& cb, qreal t) {
    // The shorter list sets the count, so neither is read past its end, and six pairs is the
    // limit.
    const int n = int(qMin<qsizetype>(qMin(a.size(), b.size()), 6));
    if (n == 0) return;
    const qreal slot = (kW - (n - 1) * 8) / n;
    const qreal w = (slot - 2) / 2;
    for (int i = 0; i < n; ++i) {
        const qreal x = i * (slot + 8);
        const qreal ha = a.at(i) / 100 * 68 * t;
        const qreal hb = b.at(i) / 100 * 68 * t;
        rect(p, x, kH - ha, w, ha, 2, faded(ca, 0.55));
        rect(p, x + w + 2, kH - hb, w, hb, 2, faded(cb, 0.95));
    }
}

void pairs(QPainter& p, const QList<double>& a, const QList<double>& b, const QColor& ca, const QColor& cb,
           const QColor& track, qreal t) {
    p.fillRect(QRectF(0, 70.5, kW, 1), track);
    // Five pairs at steps of 42 fill the width exactly: the last starts at 168 and its second bar
    // runs from 185 to 200.
    for (int i = 0; i < 5 && i < a.size() && i < b.size(); ++i) {
        const qreal ha = a.at(i) / 100 * 66 * t;
        const qreal hb = b.at(i) / 100 * 66 * t;
        rect(p, i * 42, 70 - ha, 15, ha, 2, ca);
        rect(p, i * 42 + 17, 70 - hb, 15, hb, 2, cb);
    }
}

void variance(QPainter& p, const QList<double>& values, const DeskPreviewPalette& c, qreal t) {
    QList<int> variances;
    // Starting at 8 keeps small variances from filling the full 32 units and keeps the divisor
    // below from being zero.
    int m = 8;
    for (int i = 0; i < 8 && i < values.size(); ++i) {
        variances.append(deskMilestoneVariance(values.at(i)));
        m = qMax(m, std::abs(variances.last()));
    }
    p.save();
    p.setPen(QPen(faded(c.rule, 0.45), 1.25, Qt::SolidLine, Qt::FlatCap));
    // Dashes of 3 with gaps of 3; the last would run from 198 to 201 and is cut at 200.
    for (qreal x = 0; x < kW; x += 6) p.drawLine(QPointF(x, 40), QPointF(qMin(x + 3, kW), 40));
    p.restore();
    // The width assumes eight slots even when fewer values came in, which leaves the right side
    // empty.
    const qreal w = (kW - 7 * 5) / 8;
    for (int i = 0; i < variances.size(); ++i) {
        const qreal x = i * (w + 5);
        const qreal cx = x + w / 2;
        p.fillRect(QRectF(cx - 0.5, 37, 1, 6), faded(c.rule, 0.35));
        const int v = variances.at(i);
        // The minimum of 4 is applied before t, so even a zero variance shows a stub at the end
        // yet still grows from nothing. Zero counts as upward and amber.
        const qreal h = qMax<qreal>(qreal(std::abs(v)) / m * 32, 4) * t;
        const bool up = v >= 0;
        const QColor color = up ? c.amber : c.green;
        rect(p, x, up ? 40 - h : 40, w, h, 2, faded(color, up ? 0.95 : 0.7));
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QPointF(cx, up ? 40 - h : 40 + h), 2, 2);
    }
}

void stackedArea(QPainter& p, const DeskPreviewPalette& c, qreal t) {
    static const qreal layers[3][10] = {{28, 34, 40, 46, 52, 58, 62, 68, 72, 78},
                                        {18, 22, 26, 30, 34, 38, 40, 44, 46, 50},
                                        {10, 12, 14, 16, 18, 20, 22, 24, 26, 28}};
    const QColor colors[3] = {c.primary, c.blue, c.green};
    p.save();
    // The area is uncovered from left to right: at t = 0.5 only the first 100 units show. The save
    // and restore around it keep the clip from cutting later drawing.
    p.setClipRect(QRectF(0, 0, t * kW, kH));
    for (int layer = 0; layer < 3; ++layer) {
        QPainterPath shape;
        shape.moveTo(0, kH);
        // Every layer is measured from the bottom edge, not from the layer below, so the tallest
        // is painted first and the lower ones stay visible over it. Dividing by 9.0 spreads ten
        // points over the full width without integer division.
        for (int j = 0; j < 10; ++j) shape.lineTo(j / 9.0 * kW, kH - layers[layer][j] / 100 * kH);
        shape.lineTo(kW, kH);
        shape.closeSubpath();
        p.fillPath(shape, faded(colors[layer], 0.35 + 0.12 * layer));
    }
    p.restore();
}

}  // namespace

std::optional<QList<double>> reportSpark(const QList<double>& numbers) {
    if (numbers.isEmpty()) return std::nullopt;
    // Starting at 1 avoids dividing by zero when the numbers are all zero or negative. The search
    // covers the whole list, so a large eleventh number still shrinks the ten that are kept. For
    // example, 5, 20 and 50 become 12, 40 and 100.
    double m = 1;
    for (double v : numbers) m = qMax(m, v);
    QList<double> out;
    for (int i = 0; i < numbers.size() && i < 10; ++i) out.append(qMax(12.0, std::round(numbers.at(i) / m * 100)));
    return out;
}

QList<double> deskPreviewValues(const QList<double>& values, int count) {
    const QList<double>& source = values.isEmpty() ? sample() : values;
    QList<double> out;
    // The remainder repeats a short list: 30 and 3 with a count of 5 give 30, 8, 30, 8, 30. The
    // source cannot be empty here because the sample replaces an empty list.
    for (int i = 0; i < count; ++i) out.append(qBound(8.0, std::round(source.at(i % source.size())), 100.0));
    return out;
}

int deskMilestoneVariance(double value) {
    // std::round takes halves away from zero: 72 gives 8.5 and so 9, while 44 gives 11 / 3 and so
    // -4. Prepared values of 8 to 100 give -16 to 23.
    if (value >= 55) return int(std::round((value - 55) / 2));
    return -int(std::round((55 - value) / 3));
}

DeskPreviewPalette DeskPreviewPalette::of(const QWidget* context) {
    const TlColors& c = TlContext::tl(context);
    const bool dark = TlContext::isDark(context);
    return DeskPreviewPalette{c.primary,
                              c.pictureBlue,
                              c.pictureGreen,
                              c.pictureAmber,
                              dark ? tlWithAlpha(c.onAccent, 0.12) : tlWithAlpha(c.shade, 0.06),
                              c.text2,
                              c.pictureMagenta};
}

bool DeskPreviewPalette::sameAs(const DeskPreviewPalette& other) const {
    return primary == other.primary && track == other.track && rule == other.rule;
}

void deskPaintReportPreview(QPainter& p, AnalyticsReport report, const QList<double>& values,
                            const DeskPreviewPalette& c, qreal t) {
    p.setRenderHint(QPainter::Antialiasing);
    switch (report) {
    case AnalyticsReport::projectHealth: {
        const QList<double> v = deskPreviewValues(values, 5);
        QList<double> a, b;
        for (int i = 0; i < v.size(); ++i) {
            // The lowered side alternates so that neither series leads throughout: 60 then 40 give
            // pairs of 60 and 50, then 26 and 40.
            a.append(i % 2 == 1 ? qMax(v.at(i) - 14, 20.0) : v.at(i));
            b.append(i % 2 == 0 ? qMax(v.at(i) - 10, 18.0) : v.at(i));
        }
        pairs(p, a, b, faded(c.primary, 0.95), faded(c.amber, 0.9), c.track, t);
        break;
    }
    case AnalyticsReport::plannedVsActualTasks: {
        const QList<double> v = deskPreviewValues(values, 6);
        QList<double> a;
        for (double x : v) a.append(qMax(0.85 * x, 30.0));
        dual(p, a, v, c.track, c.primary, t);
        break;
    }
    case AnalyticsReport::plannedVsActualMilestones:
        variance(p, deskPreviewValues(values, 8), c, t);
        break;
    case AnalyticsReport::utilization: {
        const QList<double> v = deskPreviewValues(values, 6);
        // A full-height track bar of 100 stands beside each value as its measure.
        dual(p, QList<double>(v.size(), 100), v, c.track, c.primary, t);
        break;
    }
    case AnalyticsReport::timeReport:
        bars(p, deskPreviewValues(values, 8), {c.primary, c.blue}, t);
        break;
    case AnalyticsReport::budgetTracking: {
        const QList<double> v = deskPreviewValues(values, 5);
        QList<double> a, b;
        for (int i = 0; i < v.size(); ++i) {
            a.append(qBound(45.0, v.at(i) + (i % 3) * 6, 100.0));
            const double lowered = i % 2 == 1 ? v.at(i) - 8 : v.at(i);
            // The second bar stays at least 8 below the first. The first is never under 45, so the
            // limit is at least 37 and the floor of 18 cannot lift the second above it. With 60 at
            // index 1 the pair is 66 and 52.
            b.append(qMax(qMin(lowered, a.last() - 8), 18.0));
        }
        pairs(p, a, b, faded(c.primary, 0.95), faded(c.magenta, 0.92), c.track, t);
        break;
    }
    case AnalyticsReport::velocity: {
        const QList<double> v = deskPreviewValues(values, 6);
        QList<double> a;
        for (double x : v) a.append(qMin(x + 12, 100.0));
        dual(p, a, v, c.blue, c.primary, t);
        break;
    }
    case AnalyticsReport::cumulativeFlow:
        stackedArea(p, c, t);
        break;
    case AnalyticsReport::timeInStatus:
        horizontal(p, deskPreviewValues(values, 4), {c.primary, c.blue, c.amber, c.green}, c.track, t);
        break;
    }
}

DeskReportPreview::DeskReportPreview(AnalyticsReport report, const QList<double>& values, QWidget* parent)
    : QWidget(parent), m_report(report), m_prepared(deskPreviewValues(values, 10)), m_in(new TlChartIn(this, 1000)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Mouse events pass to the widget beneath, so the picture does not swallow clicks meant for
    // its card.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // A picture only: the hub's card carries the label.
    setFocusPolicy(Qt::NoFocus);
}

void DeskReportPreview::setValues(const QList<double>& values) {
    const QList<double> prepared = deskPreviewValues(values, 10);
    // Compares prepared values, so a change lost in rounding, such as 50.2 to 50.4, causes no
    // repaint.
    if (prepared == m_prepared) return;
    m_prepared = prepared;
    update();
}

qreal DeskReportPreview::scale() const {
    return qMin<qreal>(width() / kW, 1);
}

QSize DeskReportPreview::sizeHint() const {
    return QSize(kWidth, kHeight);
}

QSize DeskReportPreview::minimumSizeHint() const {
    return QSize(0, kHeight);
}

void DeskReportPreview::paintEvent(QPaintEvent*) {
    const qreal s = scale();
    if (s <= 0) return;
    QPainter p(this);
    // The shift comes before the scaling and so is in widget pixels. At 150 by 72 the scale is
    // 0.75 and the scene moves down (72 - 54) / 2 = 9.
    p.translate((width() - kW * s) / 2, (height() - kH * s) / 2);
    p.scale(s, s);
    // The palette is read anew at each paint, so theme colours are not held between paints.
    deskPaintReportPreview(p, m_report, m_prepared, DeskPreviewPalette::of(this), m_in->t());
}

}  // namespace tallowen
