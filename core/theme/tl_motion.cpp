#include "core/theme/tl_motion.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>
#include <algorithm>

#include "core/theme/tl_first_frame.h"
#include "core/theme/tl_theme.h"

namespace tallowen {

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

// Waits for the first paint of a widget, then starts the animation on the next event-loop turn. It stays
// until the animation has started, marked "tlFired" once the paint came, so that whoever waits for the window
// to come to rest (TlMotion::settle, the screen tests' settling) sees a start that is still to come.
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
            setProperty("tlFired", true);
            m_context->removeEventFilter(this);
            QPointer<QVariantAnimation> animation = m_animation;
            QPointer<QWidget> context = m_context;
            QPointer<FirstFrameStarter> self = this;
            QTimer::singleShot(0, animation, [animation, context, self] {
                if (self) self->deleteLater();
                if (!animation) return;
                if (animation->state() == QAbstractAnimation::Running || animation->currentTime() != 0)
                    return;
                // The widget may have joined a window with reduced motion since it was made.
                if (context && TlMotion::isReduced(context))
                    animation->setCurrentTime(animation->duration());
                else
                    animation->start();
            });
        }
        return false;
    }

private:
    QPointer<QWidget> m_context;
    QPointer<QVariantAnimation> m_animation;
    bool m_fired = false;
};

}  // namespace

void TlMotion::playAfterFirstFrame(QWidget* context, QVariantAnimation* animation) {
    if (!context || !animation) return;
    if (isReduced(context)) {
        animation->setCurrentTime(animation->duration());
        return;
    }
    new FirstFrameStarter(context, animation);
}

void TlMotion::playFromNextFrame(QWidget* context, QVariantAnimation* animation) {
    if (!context || !animation) return;
    if (!context->isVisible()) {
        playAfterFirstFrame(context, animation);
        return;
    }
    if (isReduced(context)) {
        animation->setCurrentTime(animation->duration());
        return;
    }
    if (animation->state() == QAbstractAnimation::Running || animation->currentTime() != 0) return;
    constexpr int kFrameMs = 16;
    animation->start();
    animation->setCurrentTime(std::min(kFrameMs, animation->duration()));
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

}  // namespace tallowen
