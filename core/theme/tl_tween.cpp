/*
 * Builds easing curves and eases single numbers toward a target over time. A tween keeps its
 * current value apart from its target, creates one animation on the first timed run and reuses it
 * afterwards. Steps pass through setValue, which signals only when the number really changes.
 */
#include "core/theme/tl_tween.h"

#include <QVariantAnimation>

namespace tallowen {

namespace TlCurves {

static QEasingCurve bezier(qreal x1, qreal y1, qreal x2, qreal y2) {
    QEasingCurve c(QEasingCurve::BezierSpline);
    c.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return c;
}

QEasingCurve standard() {
    static const QEasingCurve c = bezier(0.2, 0.8, 0.2, 1.0);
    return c;
}
QEasingCurve easeOut() {
    static const QEasingCurve c = bezier(0.0, 0.0, 0.58, 1.0);
    return c;
}
QEasingCurve easeOutCubic() {
    return QEasingCurve(QEasingCurve::OutCubic);
}
QEasingCurve easeOutQuart() {
    return QEasingCurve(QEasingCurve::OutQuart);
}
QEasingCurve easeOutBack() {
    return QEasingCurve(QEasingCurve::OutBack);
}
QEasingCurve linear() {
    return QEasingCurve(QEasingCurve::Linear);
}

}  // namespace TlCurves

// Returned stopped, so the caller has to start it.
QVariantAnimation* tlProgressAnimation(QObject* owner, int ms, const QEasingCurve& curve) {
    auto* a = new QVariantAnimation(owner);
    a->setStartValue(0.0);
    a->setEndValue(1.0);
    a->setDuration(qMax(0, ms));
    a->setEasingCurve(curve);
    return a;
}

TlTween::TlTween(qreal value, QObject* parent) : QObject(parent), m_value(value), m_target(value) {}

bool TlTween::isRunning() const {
    return m_anim && m_anim->state() == QAbstractAnimation::Running;
}

void TlTween::setValue(qreal v) {
    if (v == m_value) return;
    m_value = v;
    emit changed(v);
}

void TlTween::jumpTo(qreal value) {
    if (m_anim) m_anim->stop();
    m_target = value;
    m_lastDuration = 0;
    setValue(value);
}

void TlTween::animateTo(qreal target, int ms, const QEasingCurve& curve) {
    // Asking again for the target already being approached neither restarts the easing nor emits
    // finished.
    if (target == m_target && (isRunning() || m_value == target)) return;
    if (ms <= 0) {
        jumpTo(target);
        emit finished();
        return;
    }
    m_target = target;
    m_lastDuration = ms;
    if (!m_anim) {
        m_anim = new QVariantAnimation(this);
        connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            // Setting the start or end value of a stopped animation can itself emit valueChanged;
            // the state check keeps that from moving the value.
            if (m_anim->state() == QAbstractAnimation::Running) setValue(v.toReal());
        });
        connect(m_anim, &QVariantAnimation::finished, this, [this] {
            setValue(m_target);
            emit finished();
        });
    }
    m_anim->stop();
    // Turned back at 0.4 on the way to 1, it runs from 0.4 to 0 over the full ms.
    m_anim->setStartValue(m_value);
    m_anim->setEndValue(target);
    m_anim->setDuration(ms);
    m_anim->setEasingCurve(curve);
    m_anim->start();
}

}  // namespace tallowen
