/*
 * Paints a progress bar and a percentage ring from fractions held within 0 to 1. Each keeps a
 * target value apart from the animated one: setters change the target and the accessible text at
 * once, while painting reads the value shown at that moment. Colours left unset are looked up in
 * the theme during painting.
 */
#include "core/widgets/tl_progress.h"

#include <QPainter>
#include <cmath>

#include "core/theme/tl_motion.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_chart_motion.h"
#include "core/widgets/tl_paint.h"

namespace tallowen {

namespace {
double clamp01(double v) {
    // NaN, as from 0 / 0 when a total is empty, counts as no progress; qBound() alone would not
    // reliably catch it.
    return std::isnan(v) ? 0 : qBound(0.0, v, 1.0);
}
}  // namespace

TlProgressBar::TlProgressBar(double value, qreal thickness, QWidget* parent)
    : QWidget(parent), m_value(new TlChartValue(this, clamp01(value))), m_thickness(thickness) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(TlProgressRing::percentText(clamp01(value)));
}

double TlProgressBar::value() const {
    return m_value->value();
}

void TlProgressBar::setValue(double value) {
    m_value->setValue(clamp01(value));
    // Uses the target, so the announced percentage does not run through the animation's steps.
    setAccessibleName(TlProgressRing::percentText(clamp01(value)));
}

void TlProgressBar::setColor(const std::optional<QColor>& color) {
    m_color = color;
    update();
}

void TlProgressBar::setColorRole(TlColorRole role) {
    m_colorRole = role;
    update();
}

double TlProgressBar::shownValue() const {
    return m_value->current();
}

QSize TlProgressBar::sizeHint() const {
    return QSize(120, int(std::ceil(m_thickness)));
}

void TlProgressBar::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track(0, (height() - m_thickness) / 2, width(), m_thickness);
    const QPainterPath capsule = tlRoundedPath(track, 999);
    tlPaintTrack(p, track, c);
    const double shown = clamp01(shownValue());
    if (shown <= 0) return;
    // The fill is a plain rectangle. The clip gives it the track's rounded ends, even when it is
    // narrower than the rounding, while its leading edge stays straight.
    p.setClipPath(capsule);
    // An explicit colour wins, then the role, then primary. The role is a pointer to a palette
    // member, so it is resolved against the current theme at each paint.
    p.fillRect(QRectF(track.left(), track.top(), track.width() * shown, track.height()),
               m_color.value_or(m_colorRole ? c.*m_colorRole : c.primary));
}

TlProgressRing::TlProgressRing(double value, qreal size, qreal stroke, const QColor& color, QWidget* parent)
    : QWidget(parent),
      m_target(clamp01(value)),
      m_size(size),
      m_stroke(stroke),
      m_color(color),
      m_shown(new TlTween(m_target, this)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_shown, &TlTween::changed, this, [this] { update(); });
    updateAccessible();
}

QString TlProgressRing::percentText(double fraction) {
    // 0.456 gives "46%".
    return QString::number(qRound64(clamp01(fraction) * 100)) + u'%';
}

void TlProgressRing::setValue(double value) {
    value = clamp01(value);
    // A repeated value returns here, so it does not restart an animation already heading there.
    if (value == m_target) return;
    m_target = value;
    // A fixed time: the ring's count is information, not decoration.
    m_shown->animateTo(value, isVisible() ? 700 : 0, TlCurves::easeOutCubic());
    updateAccessible();
}

double TlProgressRing::shownValue() const {
    return m_shown->value();
}

void TlProgressRing::setCaption(const QString& caption) {
    m_caption = caption;
    updateAccessible();
}

void TlProgressRing::updateAccessible() {
    setAccessibleName(m_caption);
    // The caption is the name and the target percentage the description, so both setters refresh
    // them together.
    setAccessibleDescription(percentText(m_target));
}

void TlProgressRing::setTrackColor(const std::optional<QColor>& color) {
    m_track = color;
    update();
}

void TlProgressRing::setLabelColor(const std::optional<QColor>& color) {
    m_label = color;
    update();
}

void TlProgressRing::setColor(const QColor& color) {
    m_color = color;
    update();
}

QSize TlProgressRing::sizeHint() const {
    const int side = int(std::ceil(m_size));
    return QSize(side, side);
}

void TlProgressRing::paintEvent(QPaintEvent*) {
    const TlTheme& theme = TlTheme::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0, 0, m_size, m_size);
    // The pen is centred on its path, so the ring is inset by half the stroke: with size 48 and
    // stroke 4 the path runs from 2 to 46 and the paint just reaches the edges.
    const QRectF ring = square.adjusted(m_stroke / 2, m_stroke / 2, -m_stroke / 2, -m_stroke / 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(m_track.value_or(theme.colors().surface2), m_stroke, Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(ring);
    const double shown = clamp01(shownValue());
    // At zero the round caps would still leave a dot at the top.
    if (shown > 0) {
        p.setPen(QPen(m_color, m_stroke, Qt::SolidLine, Qt::RoundCap));
        // From the top, clockwise: Qt's angles run counter-clockwise in 1/16 degrees.
        p.drawArc(ring, 90 * 16, -int(std::lround(shown * 360 * 16)));
    }
    // The label scales with the ring, 22 for a size of 100; tabular digits keep it from jittering
    // while it counts.
    TlTextStyle label = theme.text().titleMedium.withSize(0.22 * m_size).withTabular();
    if (m_label) label.color = *m_label;
    tlDrawTextLine(p, square, label, percentText(shown), Qt::AlignHCenter);
}

}  // namespace tallowen
