#pragma once
// The kit's animated numbers and their timing: the curves, the durations, the progress clock and the tween.
// They know nothing of the theme; whether a widget moves at all is decided by TlMotion (tl_motion.h).
#include <QEasingCurve>
#include <QObject>

class QVariantAnimation;

namespace tallowen {

// The kit's curves. `standard` is the cubic Bezier (0.2, 0.8, 0.2, 1.0): a fast start and a long
// soft landing; every "standard curve" of the kit is exactly this one.
namespace TlCurves {
QEasingCurve standard();
QEasingCurve easeOut();  // cubic Bezier (0, 0, 0.58, 1)
QEasingCurve easeOutCubic();
QEasingCurve easeOutQuart();
QEasingCurve easeOutBack();
QEasingCurve linear();
}  // namespace TlCurves

// The durations used across the kit, in milliseconds.
namespace TlDurations {
inline constexpr int press = 160;     // press feedback, dialog and notice exit
inline constexpr int switcher = 240;  // state switches, notice entrance, option rows
inline constexpr int dialog = 260;    // desktop dialog entrance
inline constexpr int panel = 280;     // side panel entrance
inline constexpr int fadeIn = 420;
inline constexpr int shimmer = 1400;
inline constexpr int liveDot = 1600;
inline constexpr int themeChange = 200;
}  // namespace TlDurations

// A controller whose value runs from 0 to 1 over `ms` on `curve`, a child of `owner`: the clock of
// the kit's entrances, pulses and count-ups, which read their progress from it.
QVariantAnimation* tlProgressAnimation(QObject* owner, int ms,
                                       const QEasingCurve& curve = TlCurves::linear());

// One animated number, the runner behind every kit animation: animateTo() eases from the current
// value to a target over a duration on a curve, jumpTo() sets it at once. A duration of 0 (reduced
// motion) sets the value synchronously. `changed` fires on every step.
class TlTween : public QObject {
    Q_OBJECT
public:
    explicit TlTween(qreal value = 0, QObject* parent = nullptr);

    qreal value() const { return m_value; }
    qreal target() const { return m_target; }
    bool isRunning() const;

    void animateTo(qreal target, int ms, const QEasingCurve& curve = TlCurves::standard());
    void jumpTo(qreal value);
    // The duration of the last animateTo() (0 when it jumped), for tests.
    int lastDuration() const { return m_lastDuration; }

signals:
    void changed(qreal value);
    void finished();

private:
    void setValue(qreal v);

    qreal m_value = 0;
    qreal m_target = 0;
    int m_lastDuration = 0;
    QVariantAnimation* m_anim = nullptr;
};

}  // namespace tallowen
