/*
 * Turns mouse events on a target widget, or direct setPressed() calls, into one pressed flag and
 * animates the target's layer scale from it. Both routes end in setPressed(), which drops repeats,
 * starts the tween and emits the signal; the tween then writes its values to the layer. The event
 * filter only observes, so the target still receives its own events.
 */
#include "core/widgets/tl_pressable.h"

#include <QMouseEvent>
#include <QWidget>

#include "core/theme/tl_motion.h"
#include "core/widgets/tl_layer.h"

namespace tallowen {

TlPressable::TlPressable(QWidget* target, qreal scale, bool trackPointer)
    : QObject(target), m_target(target), m_scale(scale), m_tween(new TlTween(1, this)) {
    if (trackPointer) target->installEventFilter(this);
    connect(m_tween, &TlTween::changed, this, [this](qreal s) {
        if (m_target) TlLayer::of(m_target)->setScale(s);
    });
}

void TlPressable::setEnabled(bool enabled) {
    if (enabled == m_enabled) return;
    if (!enabled) setPressed(false);
    m_enabled = enabled;
}

void TlPressable::setPressed(bool pressed) {
    if (pressed == m_pressed) return;
    if (pressed && !m_enabled) return;
    m_pressed = pressed;
    if (m_target) m_tween->animateTo(pressed ? m_scale : 1.0, TlMotion::of(m_target, TlDurations::press));
    emit pressedChanged(pressed);
}

bool TlPressable::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_target) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        // Qt sends this instead of a second press when clicks come quickly, so without it that
        // press would give no feedback.
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) setPressed(true);
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) setPressed(false);
            break;
        case QEvent::Hide:
        case QEvent::WindowDeactivate:
            // The release may never arrive here after this, which would leave the widget shrunk.
            setPressed(false);
            break;
        case QEvent::EnabledChange:
            if (!m_target->isEnabled()) setPressed(false);
            break;
        default:
            break;
    }
    return false;
}

}  // namespace tallowen
