/*
 * Draws a grouped bar chart and answers questions about its geometry from the same functions that
 * paint it. The value axis is worked out from the bars and the line together, yOf turns values
 * into heights on it, and bars, ticks and line points all go through yOf. The layout runs from top
 * to bottom: the legend wraps to the width, the plot keeps a fixed height, and the label row grows
 * when labels are turned, so the height depends on the width. Nothing is cached between calls; the
 * two entrance animations only supply the progress used while painting.
 */
#include "core/widgets/desk_grouped_bars.h"

#include <QFontMetricsF>
#include <algorithm>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>

#include "core/theme/tl_theme.h"
#include "core/utils/number_texts.h"
#include "core/widgets/tl_chart_motion.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr qreal kLegendGap = 10;      // between the legend and the plot box
constexpr qreal kLegendSpacing = 14;  // between legend entries
// With a pitch of 18, full-size bars of one group stand 4 px apart. barRectAt shrinks both in the
// same ratio.
constexpr qreal kBarWidth = 14;
constexpr qreal kBarPitch = 18;
// Tick texts end at 44, which leaves 8 px before the plot's grid lines begin at kLabelColumn, 52.
constexpr qreal kTickBox = 44;
constexpr qreal kMutedFill = 0.22;  // the fill of faded (projected) bars, inside their full-colour rim

// Shared by legendLayout and paintLegend: the measured and the painted text must use one font, or
// entries would be cut or overlap.
QFont legendFont() {
    return tlFont(12, 400);
}

// Shared by labelPlan and paintLabels for the same reason, since the plan's elided texts and row
// height hold only for this font.
QFont groupLabelFont() {
    return tlFont(11, 400);
}

constexpr qreal kLabelGap = 8;     // the least room between two labels side by side
constexpr qreal kTurnCos = 0.70710678118654752;  // cos and sin of the 45 degrees of turned labels

// A rectangle whose two corners away from the zero line are rounded.
QPainterPath barPath(const QRectF& r, bool roundTop) {
    // Half the shorter side caps the radius, so the arcs never cross: a bar 14 by 2 gets radius 1,
    // one 14 by 50 gets 4.
    const qreal radius = qMin<qreal>(4, qMin(r.width(), r.height()) / 2);
    QPainterPath path;
    if (radius <= 0) {
        path.addRect(r);
        return path;
    }
    const qreal d = radius * 2;
    if (roundTop) {
        path.moveTo(r.left(), r.bottom());
        path.lineTo(r.left(), r.top() + radius);
        // Qt measures arc angles counter-clockwise from three o'clock, so 180 with a sweep of -90
        // runs clockwise from the left edge to the top.
        path.arcTo(QRectF(r.left(), r.top(), d, d), 180, -90);
        path.lineTo(r.right() - radius, r.top());
        path.arcTo(QRectF(r.right() - d, r.top(), d, d), 90, -90);
        path.lineTo(r.right(), r.bottom());
    } else {
        path.moveTo(r.left(), r.top());
        path.lineTo(r.right(), r.top());
        path.lineTo(r.right(), r.bottom() - radius);
        path.arcTo(QRectF(r.right() - d, r.bottom() - d, d, d), 0, -90);
        path.lineTo(r.left() + radius, r.bottom());
        path.arcTo(QRectF(r.left(), r.bottom() - d, d, d), 270, -90);
    }
    path.closeSubpath();
    return path;
}

// A series shorter than the label list counts as 0 for the groups it lacks, so such a group still
// gets a 2 px stub and a tooltip.
double valueAt(const QList<double>& values, int index) {
    return index >= 0 && index < values.size() ? values.at(index) : 0.0;
}

}  // namespace

// The height is held at one pixel more than the label row at the least, so the plot keeps a
// positive height. The spoken text is built last because it reads the labels, the series and the
// format.
DeskGroupedBars::DeskGroupedBars(const QStringList& labels, const QList<DeskBarSeries>& series,
                                 DeskNumberFormat format, qreal height, QWidget* parent)
    : QWidget(parent),
      m_labels(labels),
      m_series(series),
      m_format(std::move(format)),
      m_height(qMax<qreal>(height, kLabelRow + 1)),
      m_bars(new TlChartIn(this, 1000)),
      m_lineIn(new TlChartIn(this, 1000)) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMouseTracking(true);
    updateAccessibleText();
}

// The list may be shorter than the labels; groups past its end are painted unmuted.
void DeskGroupedBars::setMuted(const QList<bool>& muted) {
    m_muted = muted;
    updateGeometry();
    update();
}

void DeskGroupedBars::setMutedLabel(const QString& label) {
    m_mutedLabel = label;
    updateGeometry();
    update();
}

// The line takes part in the axis and the legend, so setting it can rescale the bars and change
// the height the widget asks for.
void DeskGroupedBars::setLine(const std::optional<DeskLineSeries>& line) {
    m_line = line;
    updateGeometry();
    update();
}

// Splits the range into four raw steps and rounds that up to 1, 2, 5 or 10 times its power of ten.
// A range of 130 gives raw 32.5, magnitude 10, ratio 3.25, and so a step of 50. The negated test
// also catches NaN.
double DeskGroupedBars::niceStep(double range) {
    if (!(range > 0)) return 1;
    const double raw = range / 4;
    const double exponent = std::floor(std::log(raw) / 2.302585092994046);
    const double magnitude = std::pow(10.0, exponent);
    const double r = raw / magnitude;
    // 10 stays when the ratio is above 5. It also covers a logarithm rounded just below a whole
    // number, where the ratio comes out near 10 and the step is still right.
    double factor = 10;
    if (r <= 1)
        factor = 1;
    else if (r <= 2)
        factor = 2;
    else if (r <= 5)
        factor = 5;
    return factor * magnitude;
}

// Starts both ends at 0 and widens them to whole steps. For 130 and -20 the range is 150 and the
// step 50, which gives a top of 150 and a bottom of -50. Infinite and NaN values are left out, as
// one would spoil the whole axis.
DeskAxisRange DeskGroupedBars::axisFor(const QList<double>& values) {
    double low = 0;
    double high = 0;
    for (double v : values) {
        if (!std::isfinite(v)) continue;
        low = qMin(low, v);
        high = qMax(high, v);
    }
    double range = high - low;
    // With no values, or only zeros, a range of 1 stands in, which gives the axis 0 to 0.5 in one
    // step.
    if (range == 0) range = 1;
    const double step = niceStep(range);
    double top = std::ceil(high / step) * step;
    // When no value is above 0 the axis still gets one step over the zero line. This also keeps
    // top above bottom, which yOf needs for its division.
    if (top == 0) top = step;
    const double bottom = std::floor(low / step) * step;
    return DeskAxisRange{top, bottom == 0 ? 0.0 : bottom, step};
}

// Muted groups count like the others, and the line's missing values are skipped. The axis is
// computed anew at each call, so it follows the setters without any refresh.
DeskAxisRange DeskGroupedBars::axis() const {
    QList<double> all;
    for (const DeskBarSeries& s : m_series) all += s.values;
    if (m_line) {
        for (const std::optional<double>& v : m_line->values)
            if (v) all.append(*v);
    }
    return axisFor(all);
}

QList<DeskGroupedBars::LegendEntry> DeskGroupedBars::legendEntries() const {
    QList<LegendEntry> entries;
    for (const DeskBarSeries& s : m_series) entries.append({LegendEntry::square, s.color, s.label});
    // A line without a single value draws nothing, so the legend does not name it (the velocity's rolling
    // average has none before the third sprint).
    if (m_line && std::any_of(m_line->values.begin(), m_line->values.end(), [](const auto& v) { return v.has_value(); }))
        entries.append({LegendEntry::rule, m_line->color, m_line->label});
    // The colour stays unset because paintLegend draws this entry in the theme's text colour, not
    // in that of a series.
    if (!m_mutedLabel.isEmpty()) entries.append({LegendEntry::mutedSquare, QColor(), m_mutedLabel});
    return entries;
}

// Places entries from left to right and starts a new row when one would cross the width. In 200
// px, three entries of 90 stand at 0, at 104 and, as 208 + 90 is too far, at 0 in the second row.
// The rectangles match legendEntries index by index.
QList<QRectF> DeskGroupedBars::legendLayout(qreal width) const {
    const QFontMetricsF fm(legendFont());
    const qreal rowHeight = std::ceil(qMax<qreal>(14, fm.height()));
    QList<QRectF> rects;
    qreal x = 0;
    qreal y = 0;
    for (const LegendEntry& e : legendEntries()) {
        const qreal icon = e.icon == LegendEntry::rule ? 14 : 11;
        const qreal gap = e.icon == LegendEntry::rule ? 4 : 5;
        const qreal w = qMin(width, icon + gap + std::ceil(fm.horizontalAdvance(e.label)));
        // The test for x above 0 keeps the first entry of a row where it is, so an entry as wide
        // as the legend does not leave an empty row before it.
        if (x > 0 && x + w > width) {
            x = 0;
            y += rowHeight;
        }
        rects.append(QRectF(x, y, w, rowHeight));
        x += w + kLegendSpacing;
    }
    return rects;
}

QStringList DeskGroupedBars::legendLabels() const {
    QStringList labels;
    for (const LegendEntry& e : legendEntries()) labels.append(e.label);
    return labels;
}

// Rows are only added downwards, so the last rectangle ends the legend. With no entries the height
// is 0, though kLegendGap still stands above the plot.
qreal DeskGroupedBars::legendHeight(qreal width) const {
    const QList<QRectF> rects = legendLayout(width);
    return rects.isEmpty() ? 0 : rects.last().bottom();
}

// Tries three layouts in order: all labels upright, all turned by 45 degrees, then only every
// step-th one upright. heightForWidth and paintLabels both call it, so the room asked for and the
// labels drawn agree as long as the width is the same.
DeskGroupedBars::LabelPlan DeskGroupedBars::labelPlan(qreal width) const {
    LabelPlan plan;
    const qsizetype n = m_labels.size();
    if (n == 0) return plan;
    const QFontMetricsF fm(groupLabelFont());
    // At 480 px with 12 groups a column is 428 / 12, about 35.7 px, so labels up to about 27 px
    // wide stay upright.
    const qreal column = (width - kLabelColumn) / n;
    qreal widest = 0;
    for (const QString& label : m_labels) widest = qMax(widest, fm.horizontalAdvance(label));
    plan.texts = m_labels;
    if (widest + kLabelGap <= column) return plan;
    // Turned, neighbours stand column * cos apart across their lines: enough for one line of text.
    const qreal lineHeight = fm.height();
    if (column * kTurnCos >= lineHeight + 2) {
        plan.turned = true;
        qreal longest = 0;
        for (int g = 0; g < n; ++g) {
            // The label ends under its column and runs down to the left; it never runs past the widget's edge.
            const qreal anchor = kLabelColumn + column * (g + 0.5);
            // A turned text reaches left by its length times the cosine. Dividing the anchor's
            // distance from the edge by the cosine gives the longest text that fits, less one line
            // height for the text's own thickness.
            const qreal room = qMin(kTurnedLabelMax, anchor / kTurnCos - lineHeight);
            plan.texts[g] = fm.elidedText(m_labels.at(g), Qt::ElideRight, qMax<qreal>(0, room));
            longest = qMax(longest, fm.horizontalAdvance(plan.texts.at(g)));
        }
        // The 6 is the gap paintLabels leaves under the plot. With a longest text of 60 and a line
        // height of 14 the row is 6 + 74 * 0.707, rounded up to 59.
        plan.rowHeight = qMax(kLabelRow, std::ceil(6 + (longest + lineHeight) * kTurnCos));
        return plan;
    }
    // Too many groups for that: every step-th label, each as long as the room of `step` columns allows.
    plan.step = deskLabelStep(column, qMin(widest, kTurnedLabelMax), kLabelGap);
    const qreal room = plan.step * column - kLabelGap;
    for (int g = 0; g < n; ++g)
        plan.texts[g] = g % plan.step == 0 ? fm.elidedText(m_labels.at(g), Qt::ElideRight, room) : QString();
    return plan;
}

// m_height already holds one plain label row, so only the excess of a turned row is added: a row
// of 59 makes the chart 37 px taller and leaves the plot as high as before.
int DeskGroupedBars::heightForWidth(int width) const {
    return int(std::ceil(legendHeight(width) + kLegendGap + m_height + labelPlan(width).rowHeight - kLabelRow));
}

QSize DeskGroupedBars::sizeHint() const {
    return QSize(480, heightForWidth(480));
}

QSize DeskGroupedBars::minimumSizeHint() const {
    // The least height is the one at any width wide enough for the legend on one line; the real height
    // at a width comes from heightForWidth.
    return QSize(int(kLabelColumn) + 60, heightForWidth(QWIDGETSIZE_MAX));
}

QRectF DeskGroupedBars::plotRect() const {
    // Spans the full width, including the tick column at the left. Bars, grid and line add
    // kLabelColumn themselves.
    return QRectF(0, legendHeight(width()) + kLegendGap, width(), m_height - kLabelRow);
}

// Linear from the top edge down. On an axis from 150 to -50 with a plot of 198 px, the value 100
// lies 50 / 200 * 198 = 49.5 px below the top.
qreal DeskGroupedBars::yOf(double value) const {
    const DeskAxisRange a = axis();
    const QRectF plot = plotRect();
    const double span = a.top - a.bottom;
    return plot.top() + (a.top - value) / span * plot.height();
}

QList<double> DeskGroupedBars::tickValues() const {
    const DeskAxisRange a = axis();
    QList<double> ticks;
    for (int i = 0;; ++i) {
        const double v = a.bottom + i * a.step;
        // The half step of tolerance keeps the top tick when adding up steps lands a hair above
        // the top.
        if (v > a.top + a.step / 2) break;
        // Rounding residue next to zero becomes exactly 0, because paintEvent finds the zero line
        // by comparing with 0.
        ticks.append(std::abs(v) < a.step * 1e-9 ? 0.0 : v);
    }
    return ticks;
}

// Returns 0 without labels, which avoids a division by zero.
qreal DeskGroupedBars::columnWidth() const {
    return m_labels.isEmpty() ? 0 : (width() - kLabelColumn) / m_labels.size();
}

// The bar at progress t: it grows from the zero line, upwards for values from 0 and downwards
// below. Indexes out of range give an empty rectangle.
QRectF DeskGroupedBars::barRectAt(int s, int g, qreal t) const {
    if (s < 0 || s >= m_series.size() || g < 0 || g >= m_labels.size()) return {};
    const double v = valueAt(m_series.at(s).values, g);
    const qreal top = yOf(qMax(v, 0.0));
    const qreal bottom = yOf(qMin(v, 0.0));
    // The minimum of 2 px keeps a zero or tiny value visible. It is applied before t, so the stub
    // grows in as well.
    const qreal drawn = qMax<qreal>(bottom - top, 2) * t;
    const qreal zero = yOf(0);
    // Kept as a real number so that (n - 1) / 2 below is not cut to a whole one: two series stand
    // half a pitch left and right of the centre.
    const qreal n = m_series.size();
    // Many groups in a narrow chart: the bars of a group narrow with their column (a tenth of it left between
    // groups), so they never run into the next group or past the plot's edge.
    const qreal pitch = qMin(kBarPitch, columnWidth() * 0.9 / qMax<qreal>(1, n));
    // Three series in a column of 35.7 px get a pitch of 10.7 and bars about 8.3 px wide.
    const qreal barWidth = qMin(kBarWidth, pitch * kBarWidth / kBarPitch);
    const qreal center = kLabelColumn + columnWidth() * (g + 0.5) + (s - (n - 1) / 2) * pitch;
    const qreal y = v >= 0 ? zero - drawn : zero;
    return QRectF(center - barWidth / 2, y, barWidth, drawn);
}

QRectF DeskGroupedBars::barRect(int series, int group) const {
    return barRectAt(series, group, m_bars->t());
}

// Tests the bars at full size, so a tooltip is there even while they are still growing. Outside
// every bar the result is empty.
QString DeskGroupedBars::tooltipAt(const QPoint& pos) const {
    // The last bar painted lies on top.
    for (int g = int(m_labels.size()) - 1; g >= 0; --g) {
        for (int s = int(m_series.size()) - 1; s >= 0; --s) {
            if (!barRectAt(s, g, 1).contains(pos)) continue;
            const double v = valueAt(m_series.at(s).values, g);
            return m_series.at(s).label + QStringLiteral(" · ") + m_labels.at(g) + QStringLiteral(": ") +
                   valueText(g, v);
        }
    }
    return {};
}

// Positions at full progress; missing values are left out, so the result can be shorter than the
// line's value list.
QList<QPointF> DeskGroupedBars::linePoints() const {
    QList<QPointF> points;
    if (!m_line || m_line->values.isEmpty()) return points;
    const qreal w = width() - kLabelColumn;
    const qreal n = m_line->values.size();
    for (int i = 0; i < m_line->values.size(); ++i) {
        const std::optional<double>& v = m_line->values.at(i);
        // The spacing comes from the line's own count, so points stand over their groups only when
        // the line has one entry per label. paintLine uses the same formula.
        if (v) points.append(QPointF(kLabelColumn + w / n * (i + 0.5), yOf(*v)));
    }
    return points;
}

// The group's own format comes first, then the chart's, then the plain number in the widget's
// locale. Tooltips and the accessible description share it and so read alike.
QString DeskGroupedBars::valueText(int group, double value) const {
    if (group < m_groupFormats.size() && m_groupFormats.at(group)) return m_groupFormats.at(group)(value);
    return m_format ? m_format(value) : deskAxisNumberIn(value, tlLocale(this));
}

// The description was already written by the constructor and must be rebuilt here. Tooltips ask
// for the format when shown, and the axis texts do not use it, so no repaint is needed.
void DeskGroupedBars::setGroupFormats(const QList<DeskNumberFormat>& formats) {
    m_groupFormats = formats;
    updateAccessibleText();
}

void DeskGroupedBars::updateAccessibleText() {
    QStringList parts;
    for (const DeskBarSeries& s : m_series) {
        for (int g = 0; g < m_labels.size(); ++g) {
            const double v = valueAt(s.values, g);
            parts.append(s.label + QStringLiteral(" · ") + m_labels.at(g) + QStringLiteral(": ") + valueText(g, v));
        }
    }
    setAccessibleDescription(parts.join(QStringLiteral("; ")));
}

bool DeskGroupedBars::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = tooltipAt(help->pos());
        if (text.isEmpty()) {
            QToolTip::hideText();
            // Ignoring the event lets Qt offer the tooltip request to the parent widget, even
            // though true is returned.
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, this);
        }
        return true;
    }
    return QWidget::event(event);
}

// Walks entries and rectangles in parallel. The icon widths and gaps added to x must equal those
// in legendLayout, 14 + 4 for the line and 11 + 5 for squares, or the text would no longer fit its
// rectangle.
void DeskGroupedBars::paintLegend(QPainter& p) {
    const TlColors& c = TlTheme::of(this).colors();
    const QList<LegendEntry> entries = legendEntries();
    const QList<QRectF> rects = legendLayout(width());
    const QFont font = legendFont();
    const QFontMetricsF fm(font);
    p.setFont(font);
    for (int i = 0; i < entries.size(); ++i) {
        const LegendEntry& e = entries.at(i);
        const QRectF r = rects.at(i);
        const qreal cy = r.center().y();
        qreal x = r.left();
        if (e.icon == LegendEntry::rule) {
            p.fillRect(QRectF(x, cy - 1, 14, 2), e.color);
            x += 14 + 4;
        } else if (e.icon == LegendEntry::mutedSquare) {
            // Drawn as the faded bars are: a light fill inside a rim in full colour.
            const QRectF box(x + 0.75, cy - 4.75, 9.5, 9.5);
            p.fillPath(tlRoundedPath(box, 2), tlWithAlpha(c.text2, kMutedFill));
            p.strokePath(tlRoundedPath(box, 2), QPen(c.text2, 1.5));
            x += 11 + 5;
        } else {
            p.fillPath(tlRoundedPath(QRectF(x, cy - 5.5, 11, 11), 2.5), e.color);
            x += 11 + 5;
        }
        p.setPen(c.text2);
        // The half pixel of slack keeps rounding from eliding a text that was given exactly its
        // own width.
        const QString text = fm.elidedText(e.label, Qt::ElideRight, qMax<qreal>(0, r.right() - x + 0.5));
        p.drawText(QPointF(x, cy + (fm.ascent() - fm.descent()) / 2), text);
    }
}

void DeskGroupedBars::paintLabels(QPainter& p, const QRectF& plot) {
    const LabelPlan plan = labelPlan(width());
    const qreal column = columnWidth();
    const QFont font = groupLabelFont();
    const QFontMetricsF fm(font);
    p.save();
    p.setFont(font);
    p.setPen(TlTheme::of(this).colors().text3);
    for (int g = 0; g < plan.texts.size(); ++g) {
        const QString& text = plan.texts.at(g);
        if (text.isEmpty()) continue;
        const qreal centre = kLabelColumn + column * (g + 0.5);
        const qreal w = fm.horizontalAdvance(text);
        if (plan.turned) {
            // The text's end stands under the column's centre; the text runs down to the left.
            p.save();
            // Moves the origin to the end of the text, 6 px under the plot. The shift to the right
            // by half the line height times the cosine allows for the thickness of the slanted
            // line.
            p.translate(centre + fm.height() * kTurnCos / 2, plot.bottom() + 6);
            p.rotate(-45);
            // Starting at -w makes the text end at the origin, and the vertical offset centres the
            // line of text on it.
            p.drawText(QPointF(-w, fm.ascent() - fm.height() / 2), text);
            p.restore();
            continue;
        }
        const qreal x = deskLabelCentre(centre, w, 0, width()) - w / 2;
        p.drawText(QPointF(x, plot.bottom() + (kLabelRow - fm.height()) / 2 + fm.ascent()), text);
    }
    p.restore();
}

// Draws the whole line at each frame and reveals it from left to right by a clip that widens with
// t, so the points themselves do not move.
void DeskGroupedBars::paintLine(QPainter& p, qreal t) {
    if (!m_line || m_line->values.isEmpty()) return;
    const QRectF plot = plotRect();
    const qreal w = width() - kLabelColumn;
    p.save();
    p.translate(kLabelColumn, plot.top());
    // The clip ends at t * w. The 4 px above, below and at the left leave room for dots of radius
    // 3 on the plot's edges.
    p.setClipRect(QRectF(-4, -4, t * w + 4, plot.height() + 8));
    const qreal n = m_line->values.size();
    const QColor color = m_line->color;
    std::optional<QPointF> previous;
    for (int i = 0; i < m_line->values.size(); ++i) {
        const std::optional<double>& v = m_line->values.at(i);
        if (!v) {
            // Forgetting the last point breaks the line here; a value between two gaps stands as a
            // lone dot.
            previous.reset();
            continue;
        }
        const QPointF point(w / n * (i + 0.5), yOf(*v) - plot.top());
        if (previous) {
            p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(*previous, point);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(point, 3, 3);
        previous = point;
    }
    p.restore();
}

// Paints from back to front: the grid under the bars, and the line over them. Colours are read
// from the theme at each paint.
void DeskGroupedBars::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintLegend(p);

    const QRectF plot = plotRect();
    const QLocale locale(tlCatalogue(this).localeName());
    const QFont tickFont = tlFont(10.5, 400);
    const QFontMetricsF tickMetrics(tickFont);
    p.setFont(tickFont);
    for (double v : tickValues()) {
        const qreal y = yOf(v);
        if (v == 0)
            p.fillRect(QRectF(kLabelColumn, y - 0.6, width() - kLabelColumn, 1.2), tlWithAlpha(c.text3, 0.5));
        else
            p.fillRect(QRectF(kLabelColumn, std::floor(y), width() - kLabelColumn, 1), c.border);
        // Tick texts are right-aligned to the end of their box, and a longer one is elided so that
        // it cannot reach the plot.
        const QString text = tickMetrics.elidedText(compactNumber(v, locale), Qt::ElideRight, kTickBox);
        p.setPen(c.text3);
        p.drawText(QPointF(kTickBox - tickMetrics.horizontalAdvance(text), y - 8 + tickMetrics.ascent()), text);
    }

    paintLabels(p, plot);

    const qreal t = m_bars->t();
    for (int g = 0; g < m_labels.size(); ++g) {
        const bool muted = g < m_muted.size() && m_muted.at(g);
        for (int s = 0; s < m_series.size(); ++s) {
            const QRectF r = barRectAt(s, g, t);
            if (r.height() <= 0) continue;
            const QColor color = m_series.at(s).color;
            // The same test as in barRectAt, so the rounded end is the one away from zero; a zero
            // value counts as upward.
            const bool up = valueAt(m_series.at(s).values, g) >= 0;
            if (!muted) {
                p.fillPath(barPath(r, up), color);
                continue;
            }
            // A faded bar keeps a rim in its full colour, so it stands out from the card as much as the
            // others do; only its fill is light.
            p.fillPath(barPath(r, up), tlWithAlpha(color, color.alphaF() * kMutedFill));
            // The inset of half the pen's width keeps the rim inside the bar. A bar of 1.5 px or
            // less would have no height left after it, so it gets the fill alone.
            if (r.height() > 1.5) p.strokePath(barPath(r.adjusted(0.75, 0.75, -0.75, -0.75), up), QPen(color, 1.5));
        }
    }
    paintLine(p, m_lineIn->t());
}

}  // namespace tallowen
