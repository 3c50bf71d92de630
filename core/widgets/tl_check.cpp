/*
 * Paints a round check button and a square check box from animated numbers rather than straight
 * from their checked flag. A state change stores the flag, sends a fill tween to 0 or 1 and
 * notifies assistive technology; the tween's steps schedule the repaints. Painting reads the fill
 * twice, clamped for colours and with its overshoot for the size of the tick. The round check adds
 * a press scale and a pulse ring, which run on their own.
 */
#include "core/widgets/tl_check.h"

#include <QPainter>
#include <QVariantAnimation>

#include "core/theme/tl_icon.h"
#include "core/theme/tl_motion.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_paint.h"

namespace tallowen {

namespace {
constexpr int kFillMs = 220;
}

TlCheck::TlCheck(bool checked, QWidget* parent)
    : TlButtonBase(1, parent),
      m_press(new TlTween(1, this)),
      m_fill(new TlTween(checked ? 1 : 0, this)),
      m_pulse(tlProgressAnimation(this, 420)) {
    setCheckable(true);  // reports the state to assistive technology; taps never toggle it
    // The base setter stores the first state without the animation, pulse and notification of
    // TlCheck::setChecked; the fill tween already starts at its end value.
    QAbstractButton::setChecked(checked);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    for (TlTween* t : {m_press, m_fill}) connect(t, &TlTween::changed, this, [this] { update(); });
    connect(m_pulse, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void TlCheck::setChecked(bool checked) {
    if (checked == isChecked()) return;
    QAbstractButton::setChecked(checked);
    m_fill->animateTo(checked ? 1 : 0, TlMotion::of(this, kFillMs), TlCurves::easeOutBack());
    if (checked && !TlMotion::isReduced(this) && isVisible()) {
        // start() does nothing on a running animation, so stopping first is what makes a quick
        // second check play the pulse from its beginning.
        m_pulse->stop();
        m_pulse->start();
    } else if (!checked) {
        m_pulse->stop();
    }
    QAccessible::State changed;
    // The set bit names which state changed, not its new value, so it is true for unchecking as
    // well.
    changed.checked = true;
    tlNotifyStateChanged(this, changed);
    update();
}

void TlCheck::setIdleColor(const QColor& color) {
    m_idle = color;
    update();
}

void TlCheck::setInteractive(bool interactive) {
    m_interactive = interactive;
    if (interactive)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    const bool hadFocus = hasFocus();
    setFocusPolicy(interactive ? Qt::TabFocus : Qt::NoFocus);
    // A check that stops taking input while focused hands the focus on.
    if (hadFocus && !interactive) focusNextChild();
    update();
}

void TlCheck::pressedChanged(bool pressed) {
    // Circle and tick shrink to 0.86 while held; the widget and its tap target keep their size.
    m_press->animateTo(pressed ? 0.86 : 1, TlMotion::of(this, 120), TlCurves::standard());
}

qreal TlCheck::circleScale() const {
    return m_press->value();
}
bool TlCheck::isPulsing() const {
    return m_pulse->state() == QAbstractAnimation::Running;
}
qreal TlCheck::fill() const {
    return m_fill->value();
}

void TlCheck::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    if (m_interactive) {
        QPainterPath round;
        round.addEllipse(centre, 22, 22);
        TlInkState ink = inkState();
        // The ink leaves the press out, as the shrinking circle already shows it.
        ink.pressed = false;
        tlPaintInk(p, this, round, ink);
    }
    if (isPulsing()) {
        const qreal t = TlCurves::easeOutCubic().valueForProgress(m_pulse->currentValue().toReal());
        // The ring grows from 24 to 42 pixels across, inside the 44-pixel target, while its alpha
        // falls from 0.45 to 0. The radius is cut by 1 so that the 2-wide pen stays within d.
        const qreal d = 24 + 18 * t;
        p.setPen(QPen(tlWithAlpha(c.green, (1 - t) * 0.45), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, d / 2 - 1, d / 2 - 1);
    }
    // With the origin at the centre, scaling shrinks the circle about its middle. Ink and pulse
    // are painted before this and keep their size.
    p.translate(centre);
    p.scale(m_press->value(), m_press->value());
    // The easing passes 1 on its way in, and colour mixing and alpha need a value from 0 to 1.
    const qreal f = qBound(0.0, m_fill->value(), 1.0);
    const QColor idle = m_idle.isValid() ? m_idle : c.control;
    const QRectF circle(-12, -12, 24, 24);
    p.setPen(Qt::NoPen);
    p.setBrush(tlWithAlpha(c.controlOn, f));
    p.drawEllipse(circle);
    p.setPen(QPen(tlLerpColor(idle, c.controlOn, f), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(circle.adjusted(1, 1, -1, -1));
    const qreal tick = qMax(0.0, m_fill->value());  // ease-out-back overshoots past 1
    if (tick > 0) {
        // This multiplies with the press scale: a fill of 0.5 while held at 0.86 draws the tick at
        // 0.43 of its size.
        p.scale(tick, tick);
        TlIcons::check.paint(p, QRectF(-8, -8, 16, 16), 16, c.onAccent);
    }
}

// The fill starts at its end value, so a box created checked appears filled without an animation.
TlCheckBox::TlCheckBox(bool checked, QWidget* parent)
    : QWidget(parent), m_checked(checked), m_fill(new TlTween(checked ? 1 : 0, this)) {
    tlEnsureAccessibility();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_fill, &TlTween::changed, this, [this] { update(); });
}

void TlCheckBox::setChecked(bool checked) {
    if (checked == m_checked) return;
    m_checked = checked;
    m_fill->animateTo(checked ? 1 : 0, TlMotion::of(this, kFillMs), TlCurves::easeOutBack());
    QAccessible::State changed;
    changed.checked = true;
    tlNotifyStateChanged(this, changed);
    update();
}

qreal TlCheckBox::fill() const {
    return m_fill->value();
}

void TlCheckBox::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal f = qBound(0.0, m_fill->value(), 1.0);
    // Drawn at 24 px and scaled to the size its owner gives it (a field row sets 18).
    const qreal scale = qMin(width(), height()) / 24.0;
    // All that follows is in 24-unit coordinates: at 18 pixels the scale is 0.75 and the 2-wide
    // border comes out 1.5 wide.
    p.scale(scale, scale);
    const QRectF box(0, 0, 24, 24);
    p.fillPath(tlRoundedPath(box, 8), tlWithAlpha(c.primary, f));
    // The border fades out as the fill fades in. Its inset of 1 with radius 7 follows the outer
    // radius of 8.
    if (f < 1) {
        p.setPen(QPen(tlWithAlpha(c.control, 1 - f), 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tlRoundedPath(box.adjusted(1, 1, -1, -1), 7));
    }
    const qreal tick = qMax(0.0, m_fill->value());
    if (tick > 0) {
        // Moving the origin to the middle makes the tick grow from there and not from the top-left
        // corner.
        p.translate(box.center());
        p.scale(tick, tick);
        TlIcons::check.paint(p, QRectF(-8, -8, 16, 16), 16, c.onAccent);
    }
    // Owners that let it take the focus (a row's check box) get the kit's focus mark with it.
    p.resetTransform();
    // The transform is reset by now, so the outline is given in widget pixels, with 24 * scale as
    // its side.
    if (tlShowsFocusMark(this))
        tlPaintFocusMark(p, this, tlRoundedPath(QRectF(0, 0, 24 * scale, 24 * scale), 8 * scale));
}

}  // namespace tallowen
