#include "core/theme/tl_motion.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include "core/theme/tl_first_frame.h"
#include "core/theme/tl_theme.h"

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

int TlMotion::of(const QWidget* context, int ms) {
    // A widget that is not on screen changes at once: nobody would see the animation.
    if (!context || !context->isVisible()) return 0;
    return isReduced(context) ? 0 : ms;
}

bool TlMotion::isReduced(const QWidget* context) {
    return TlTheme::of(context).reduceMotion();
}

namespace {

// Sent to a widget whose frame was drawn without painting it.
QEvent::Type frameDrawnEvent() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

// Waits for the first paint of a widget, then starts the animation on the next event-loop turn.
class FirstFrameStarter : public QObject {
public:
    static constexpr const char* kName = "tlFirstFrameStarter";

    FirstFrameStarter(QWidget* context, QVariantAnimation* animation)
        : QObject(animation), m_context(context), m_animation(animation) {
        setObjectName(QLatin1String(kName));
        context->installEventFilter(this);
        context->update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_context && (event->type() == QEvent::Paint || event->type() == frameDrawnEvent()) &&
            !m_fired) {
            m_fired = true;
            m_context->removeEventFilter(this);
            QPointer<QVariantAnimation> animation = m_animation;
            QPointer<QWidget> context = m_context;
            QTimer::singleShot(0, animation, [animation, context] {
                if (!animation) return;
                if (animation->state() == QAbstractAnimation::Running || animation->currentTime() != 0)
                    return;
                // The widget may have joined a window with reduced motion since it was made.
                if (context && TlMotion::isReduced(context))
                    animation->setCurrentTime(animation->duration());
                else
                    animation->start();
            });
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> m_context;
    QPointer<QVariantAnimation> m_animation;
    bool m_fired = false;
};

}  // namespace

QVariantAnimation* tlProgressAnimation(QObject* owner, int ms, const QEasingCurve& curve) {
    auto* a = new QVariantAnimation(owner);
    a->setStartValue(0.0);
    a->setEndValue(1.0);
    a->setDuration(qMax(0, ms));
    a->setEasingCurve(curve);
    return a;
}

void TlMotion::playAfterFirstFrame(QWidget* context, QVariantAnimation* animation) {
    if (!context || !animation) return;
    if (isReduced(context)) {
        animation->setCurrentTime(animation->duration());
        return;
    }
    new FirstFrameStarter(context, animation);
}

void TlMotion::settle(QWidget* root) {
    if (!root) return;
    QList<QPointer<QVariantAnimation>> animations;
    for (QVariantAnimation* a : root->findChildren<QVariantAnimation*>()) animations.append(a);
    for (const QPointer<QVariantAnimation>& a : animations) {
        if (!a || a->loopCount() != 1) continue;
        const bool running = a->state() == QAbstractAnimation::Running;
        // An entrance not yet started keeps its starter until the first paint; at its end it is not started.
        const bool waiting = !running && a->currentTime() == 0 &&
                             a->findChild<QObject*>(QLatin1String(FirstFrameStarter::kName), Qt::FindDirectChildrenOnly);
        if (running || waiting) a->setCurrentTime(a->totalDuration());
    }
}

void tlFrameDrawnWithout(QWidget* context) {
    if (!context) return;
    QEvent drawn(frameDrawnEvent());
    QCoreApplication::sendEvent(context, &drawn);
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
            if (m_anim->state() == QAbstractAnimation::Running) setValue(v.toReal());
        });
        connect(m_anim, &QVariantAnimation::finished, this, [this] {
            setValue(m_target);
            emit finished();
        });
    }
    m_anim->stop();
    m_anim->setStartValue(m_value);
    m_anim->setEndValue(target);
    m_anim->setDuration(ms);
    m_anim->setEasingCurve(curve);
    m_anim->start();
}

}  // namespace tallowen
