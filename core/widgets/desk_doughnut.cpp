/*
 * Draws two ring charts, a plain one stroked along a circle and one of filled segments that
 * answers the pointer. Both start at the top, run clockwise and scale their sweeps by an opening
 * animation. In the second, a pointer position is turned into a slice index, which drives the
 * tween that pulls the segment out and the label shown beside the pointer. Hit testing and
 * painting derive their angles from the same sum, so a change to one has to be made in the other.
 */
#include "core/widgets/desk_doughnut.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "core/theme/tl_motion.h"
#include "core/theme/tl_theme.h"
#include "core/utils/number_texts.h"
#include "core/widgets/tl_chart_motion.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_texts.h"

namespace tallowen {

namespace {

constexpr qreal kPi = 3.14159265358979323846;
constexpr qreal kTwoPi = 2 * kPi;
constexpr qreal kPull = 4;       // how far the hovered segment moves out, and the margin left for it
constexpr int kHoverMs = 160;

// Qt measures angles in degrees counter-clockwise; the charts think in radians clockwise (y down).
qreal qtDegrees(qreal radians) {
    // The start angle -pi/2 becomes 90, the top in Qt's terms, and a positive sweep becomes
    // negative, which Qt draws clockwise.
    return -radians * 180 / kPi;
}

// A ring segment: the outer arc from `start` over `sweep`, back along the inner arc.
QPainterPath ringPath(const QPointF& c, qreal outer, qreal inner, qreal start, qreal sweep) {
    QPainterPath path;
    const QRectF o(c.x() - outer, c.y() - outer, 2 * outer, 2 * outer);
    const QRectF i(c.x() - inner, c.y() - inner, 2 * inner, 2 * inner);
    // Moves to the start of the arc without drawing; arcTo alone would first draw a line from the
    // path's origin.
    path.arcMoveTo(o, qtDegrees(start));
    path.arcTo(o, qtDegrees(start), qtDegrees(sweep));
    // Starts at the end angle and runs backwards. arcTo adds the straight edge between the arcs,
    // and closing the path adds the other one.
    path.arcTo(i, qtDegrees(start + sweep), -qtDegrees(sweep));
    path.closeSubpath();
    return path;
}

double total(const QList<DeskDoughnutSlice>& slices) {
    double sum = 0;
    // Negative values count as 0, so they cannot shrink the sum and push the other shares past a
    // full turn.
    for (const DeskDoughnutSlice& s : slices) sum += qMax(s.value, 0.0);
    return sum;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The ring

qreal DeskDonutPainter::radius(const QSizeF& size) const {
    // The radius of the stroke's middle line: a side of 100 with a stroke of 20 gives 40, so the
    // outer edge lands on 50.
    return (qMin(size.width(), size.height()) - strokeWidth) / 2;
}

QList<DeskArc> DeskDonutPainter::arcs(const QSizeF& size) const {
    QList<DeskArc> out;
    // The divisor is the given total, not the sum of the counts. Counts that add up to 75 of 100
    // leave a quarter of the track visible.
    if (total < 1) return out;
    const qreal r = radius(size);
    const qreal p = std::isnan(progress) ? 0 : qBound<qreal>(0, progress, 1);
    qreal a = -kPi / 2;
    for (const DeskDonutSlice& slice : slices) {
        if (slice.count <= 0) continue;
        const qreal sweep = qreal(slice.count) / total * kTwoPi * p;
        // The gap is a length along the ring, and dividing by the radius turns it into an angle: 2
        // px at radius 40 is 0.05 radians. A slice smaller than the gap keeps an entry with sweep
        // 0, which paint skips.
        const qreal drawn = r > 0 ? qMax<qreal>(sweep - gap / r, 0) : 0;
        out.append(DeskArc{a, drawn, slice.color});
        // Advances by the full sweep, so the gaps do not shift the slices after them.
        a += sweep;
    }
    return out;
}

void DeskDonutPainter::paint(QPainter& p, const QSizeF& size) const {
    const qreal r = radius(size);
    if (r <= 0) return;
    const QPointF c(size.width() / 2, size.height() / 2);
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(trackColor, strokeWidth));
    p.drawEllipse(box);
    for (const DeskArc& arc : arcs(size)) {
        if (arc.sweep <= 0) continue;
        // Qt's default square cap would run half a stroke width past both ends and cover the gaps.
        p.setPen(QPen(arc.color, strokeWidth, Qt::SolidLine, Qt::FlatCap));
        QPainterPath path;
        path.arcMoveTo(box, qtDegrees(arc.start));
        path.arcTo(box, qtDegrees(arc.start), qtDegrees(arc.sweep));
        p.drawPath(path);
    }
    p.restore();
}

bool DeskDonutPainter::shouldRepaint(const DeskDonutPainter& old) const {
    // The slices are compared by their shared buffer, not item by item, so an equal list built
    // anew costs one extra repaint.
    return total != old.total || trackColor != old.trackColor || slices.constData() != old.slices.constData() ||
           strokeWidth != old.strokeWidth || progress != old.progress || gap != old.gap;
}

DeskDonutView::DeskDonutView(const DeskDonutPainter& painter, qreal side, QWidget* parent)
    : QWidget(parent), m_painter(painter), m_side(side), m_in(new TlChartIn(this, 1000)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void DeskDonutView::setPainter(const DeskDonutPainter& painter) {
    // Compared before the assignment, after which there would be no difference left to find.
    const bool repaint = painter.shouldRepaint(m_painter);
    m_painter = painter;
    if (repaint) update();
}

QSize DeskDonutView::sizeHint() const {
    const int side = int(std::ceil(m_side));
    return QSize(side, side);
}

void DeskDonutView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    DeskDonutPainter frame = m_painter;
    // The frame is a copy, so the animation never overwrites the progress that was set; the
    // smaller of the two is drawn.
    frame.progress = qMin<qreal>(m_painter.progress, m_in->t());
    frame.paint(p, size());
}

// ---------------------------------------------------------------------------------------------------
// The doughnut

// The small dark label beside the pointer: a colour square and "label: value" in white. It lives in
// the window, so it may stand beyond the chart, and lets the pointer through.
class DeskDoughnut::Tooltip : public QWidget {
public:
    explicit Tooltip(QWidget* window) : QWidget(window) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }
    void set(const QColor& color, const QString& text) {
        m_color = color;
        m_text = text;
        // The size depends on the text and no layout manages this widget, so it is resized after
        // each new text.
        resize(sizeHint());
        update();
    }
    QString text() const { return m_text; }
    QSize sizeHint() const override {
        const QFontMetricsF fm(tlFont(12, 400));
        // Padding, square, gap, text and padding: a text 50 px wide gives 82. paintEvent uses the
        // same offsets.
        const qreal w = 8 + 10 + 6 + fm.horizontalAdvance(m_text) + 8;
        const qreal h = 6 + qMax<qreal>(10, fm.height()) + 6;
        return QSize(int(std::ceil(w)), int(std::ceil(h)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TlColors& c = TlTheme::of(this).colors();
        p.fillPath(tlRoundedPath(rect(), 6), tlWithAlpha(c.shade, 0.8));
        const qreal cy = height() / 2.0;
        const QRectF swatch(8, cy - 5, 10, 10);
        p.fillRect(swatch, m_color);
        p.setPen(QPen(c.onAccent, 1));
        p.drawRect(swatch.adjusted(0.5, 0.5, -0.5, -0.5));
        const QFont font = tlFont(12, 400);
        const QFontMetricsF fm(font);
        p.setFont(font);
        // Places the baseline so that the text is centred on cy: with an ascent of 11 and a
        // descent of 3 it sits 4 px below.
        p.drawText(QPointF(8 + 10 + 6, cy + (fm.ascent() - fm.descent()) / 2), m_text);
    }

private:
    QColor m_color;
    QString m_text;
};

DeskDoughnut::DeskDoughnut(const QList<DeskDoughnutSlice>& slices, qreal size, qreal hole, DeskNumberFormat format,
                           QWidget* parent)
    : QWidget(parent),
      m_slices(slices),
      m_size(size),
      m_hole(hole),
      m_format(std::move(format)),
      m_in(new TlChartIn(this, 1000)),
      m_hover(new TlTween(0, this)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Without tracking, Qt sends move events only while a button is pressed.
    setMouseTracking(true);
    connect(m_hover, &TlTween::changed, this, [this](qreal h) {
        // The segment stays marked as pulled until the tween is back at 0, so it glides home after
        // the pointer has left.
        if (h <= 0 && !m_hovered) m_pulled = -1;
        update();
    });
    updateAccessibleText();
}

DeskDoughnut::~DeskDoughnut() {
    // The label is a child of the window, so it would outlive a chart that is removed on its own.
    delete m_tooltip;
}

void DeskDoughnut::setSlices(const QList<DeskDoughnutSlice>& slices) {
    m_slices = slices;
    // A shorter list may no longer hold the hovered index. An index that still exists stays
    // hovered, and the label then shows the new slice at that place.
    if (m_hovered && *m_hovered >= m_slices.size()) setHovered(std::nullopt);
    updateTooltip();
    updateAccessibleText();
    update();
}

std::optional<int> DeskDoughnut::sliceAt(const QList<DeskDoughnutSlice>& slices, qreal size, qreal hole,
                                         const QPointF& pos) {
    const double sum = total(slices);
    if (!(sum > 0)) return std::nullopt;
    const QPointF d = pos - QPointF(size / 2, size / 2);
    const qreal distance = std::hypot(d.x(), d.y());
    // Tests against the ring at rest, not the pulled segment. A size of 200 with a hole of 0.6
    // accepts distances from 57.6 to 96.
    const qreal outer = size / 2 - kPull;
    if (distance > outer || distance < outer * hole) return std::nullopt;
    // atan2 has its zero at the right; the quarter turn moves it to the top, where the slices
    // start. The upper left quarter comes out negative and is wrapped below.
    qreal angle = std::atan2(d.y(), d.x()) + kPi / 2;
    if (angle < 0) angle += kTwoPi;
    qreal start = 0;
    for (int i = 0; i < slices.size(); ++i) {
        const qreal sweep = qMax(slices.at(i).value, 0.0) / sum * kTwoPi;
        // The start belongs to the slice and the end does not, so an angle on a border matches
        // only the later one.
        if (sweep > 0 && angle >= start && angle < start + sweep) return i;
        start += sweep;
    }
    return std::nullopt;
}

QString DeskDoughnut::valueText(double value, const DeskNumberFormat& format, const QLocale& locale) {
    if (format) {
        const QString text = format(value);
        // A null text means the formatter declines and the default below applies; an empty but
        // non-null text is taken as it is.
        if (!text.isNull()) return text;
    }
    return patternNumber(value, value != std::floor(value) ? QStringLiteral("0.0") : QStringLiteral("0"), locale);
}

qreal DeskDoughnut::hoverAmount() const {
    return m_hover->value();
}

QWidget* DeskDoughnut::tooltip() const {
    return m_tooltip && m_tooltip->isVisible() ? m_tooltip.data() : nullptr;
}

QString DeskDoughnut::tooltipText() const {
    return m_tooltip && m_tooltip->isVisible() ? m_tooltip->text() : QString();
}

QSize DeskDoughnut::sizeHint() const {
    const int side = int(std::ceil(m_size));
    return QSize(side, side);
}

void DeskDoughnut::hoverAt(const QPointF& pos) {
    // Set first, because updateTooltip places the label from it.
    m_pointer = pos;
    setHovered(sliceAt(m_slices, m_size, m_hole, pos));
    updateTooltip();
    update();
}

void DeskDoughnut::setHovered(std::optional<int> index) {
    const bool was = m_hovered.has_value();
    m_hovered = index;
    if (index) m_pulled = *index;
    // The tween runs only when hovering begins or ends. Moving from one segment to its neighbour
    // just hands over the current pull.
    if (was != index.has_value())
        m_hover->animateTo(index ? 1 : 0, TlMotion::of(this, kHoverMs), TlCurves::linear());
    // If the tween already rests at 0, it may report no change that would clear the index.
    if (!index && m_hover->value() <= 0) m_pulled = -1;
}

void DeskDoughnut::updateTooltip() {
    QWidget* host = window();
    // A chart that is itself the window has no host to carry the label, so none is shown.
    const bool show = m_hovered && *m_hovered < m_slices.size() && host && host != this;
    if (!show) {
        if (m_tooltip) m_tooltip->hide();
        return;
    }
    // Created at the first hover and then reused; later calls only hide, fill and move it.
    if (!m_tooltip) m_tooltip = new Tooltip(host);
    const DeskDoughnutSlice& slice = m_slices.at(*m_hovered);
    m_tooltip->set(slice.color, slice.label + QStringLiteral(": ") + valueText(slice.value, m_format, tlLocale(this)));
    m_tooltip->move(mapTo(host, (m_pointer + QPointF(12, -14)).toPoint()));
    m_tooltip->show();
    // Keeps the label above widgets added to the window after it.
    m_tooltip->raise();
}

void DeskDoughnut::updateAccessibleText() {
    const QLocale locale = tlLocale(this);
    QStringList parts;
    for (const DeskDoughnutSlice& s : m_slices) parts.append(s.label + QStringLiteral(": ") + valueText(s.value, m_format, locale));
    setAccessibleDescription(parts.join(QStringLiteral("; ")));
}

void DeskDoughnut::mouseMoveEvent(QMouseEvent* event) {
    hoverAt(event->position());
    QWidget::mouseMoveEvent(event);
}

void DeskDoughnut::leaveEvent(QEvent* event) {
    setHovered(std::nullopt);
    updateTooltip();
    update();
    QWidget::leaveEvent(event);
}

void DeskDoughnut::hideEvent(QHideEvent* event) {
    // The label belongs to the window, so hiding the chart does not hide it.
    if (m_tooltip) m_tooltip->hide();
    QWidget::hideEvent(event);
}

void DeskDoughnut::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The margin leaves room for a pulled segment, which would otherwise be clipped at the
    // widget's edge.
    const qreal outer = qMin(width(), height()) / 2.0 - kPull;
    if (outer <= 0) return;
    const qreal inner = m_hole * outer;
    const QPointF center(width() / 2.0, height() / 2.0);
    const double sum = total(m_slices);
    if (!(sum > 0)) {
        // With no positive value, one full ring in the border colour stands in for the segments.
        p.fillPath(ringPath(center, outer, inner, 0, kTwoPi), c.border);
        return;
    }
    const qreal t = m_in->t();
    const qreal h = m_hover->value();
    qreal a = -kPi / 2;
    for (int i = 0; i < m_slices.size(); ++i) {
        const DeskDoughnutSlice& slice = m_slices.at(i);
        if (slice.value <= 0) continue;
        // All segments open together from the top: at t = 0.5 they fill half a turn in their final
        // proportions.
        const qreal sweep = slice.value / sum * kTwoPi * t;
        QPointF c0 = center;
        if (i == m_pulled) {
            // The segment moves along its middle angle, by 2 px when the tween is at 0.5.
            const qreal mid = a + sweep / 2;
            c0 += QPointF(std::cos(mid), std::sin(mid)) * (kPull * h);
        }
        const QPainterPath shape = ringPath(c0, outer, inner, a, sweep);
        p.fillPath(shape, slice.color);
        // Drawn in the surface colour, the outline reads as a gap between neighbours.
        p.strokePath(shape, QPen(c.surface, 2));
        a += sweep;
    }
}

}  // namespace tallowen
