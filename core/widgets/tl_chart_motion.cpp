/*
 * Drives chart entrances from a linear progress animation: one object owns the controller and
 * eases its raw value, a second turns that value into a clip on a widget's layer, and a third
 * multiplies it into a tweened number. A controller step first schedules the owner's repaint and
 * then emits the eased value, on which the other two act.
 */
#include "core/widgets/tl_chart_motion.h"

#include <QVariantAnimation>
#include <QWidget>

#include "core/theme/tl_motion.h"
#include "core/widgets/tl_layer.h"

namespace tallowen {

TlChartIn::TlChartIn(QWidget* owner, int ms)
    : QObject(owner), m_owner(owner), m_controller(tlProgressAnimation(this, ms)) {
    connect(m_controller, &QVariantAnimation::valueChanged, this, [this] {
        if (m_owner) m_owner->update();
        emit progressed(t());
    });
    TlMotion::playAfterFirstFrame(owner, m_controller);
}

qreal TlChartIn::t() const {
    const qreal raw = m_controller->currentValue().toReal();
    // The end returns exactly 1, so the `t >= 1` test in TlChartGrow::apply is sure to remove the
    // clip.
    return raw >= 1 ? 1 : TlCurves::easeOutQuart().valueForProgress(raw);
}

TlChartGrow::TlChartGrow(QWidget* target, bool vertical, int ms)
    : QObject(target), m_target(target), m_vertical(vertical), m_in(new TlChartIn(target, ms)) {
    connect(m_in, &TlChartIn::progressed, this, &TlChartGrow::apply);
    // Sets the starting clip at once, without waiting for the controller's first step.
    apply(m_in->t());
}

void TlChartGrow::apply(qreal t) {
    if (!m_target) return;
    TlLayer* layer = TlLayer::of(m_target);
    if (t >= 1) {
        layer->setClip(std::nullopt);
        return;
    }
    const QRectF r(m_target->rect());
    // With height 200 and t = 0.25 the vertical clip is 50 high from y = 150, so the bottom edge
    // stays put.
    if (m_vertical)
        layer->setClip(QRectF(0, (1 - t) * r.height(), r.width(), t * r.height()));
    else
        layer->setClip(QRectF(0, 0, t * r.width(), r.height()));
}

TlChartValue::TlChartValue(QWidget* owner, double value, int ms)
    : QObject(owner),
      m_owner(owner),
      m_target(value),
      m_ms(ms),
      m_in(new TlChartIn(owner, ms)),
      m_tween(new TlTween(value, this)) {
    connect(m_in, &TlChartIn::progressed, this, [this] { emit changed(current()); });
    connect(m_tween, &TlTween::changed, this, [this] {
        if (m_owner) m_owner->update();
        emit changed(current());
    });
}

void TlChartValue::setValue(double value) {
    // Compared with the target, not the shown number, so repeating a value during its slide does
    // not restart it.
    if (value == m_target) return;
    m_target = value;
    m_tween->animateTo(value, TlMotion::of(m_owner, m_ms), TlCurves::easeOutQuart());
}

double TlChartValue::current() const {
    // A change during the entrance combines both motions: a tween at 80 with t at 0.5 shows 40.
    return m_tween->value() * m_in->t();
}

}  // namespace tallowen
