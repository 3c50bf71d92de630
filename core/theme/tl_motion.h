#pragma once
#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <functional>

class QVariantAnimation;
class QWidget;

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

// The one place that decides whether the interface moves. With reduce motion on (the desktop's
// setting, or the theme's switch) every duration taken through of() is zero.
class TlMotion {
public:
    // `ms`, or 0 when motion is reduced for the widget's window or the widget is not visible (a
    // change before the widget is shown is not animated).
    static int of(const QWidget* context, int ms);
    static bool isReduced(const QWidget* context);
    // Plays a one-time entrance: with reduce motion the animation is set to its end at once;
    // otherwise it starts forward after the context has been painted once, provided it is still at
    // its start and not running. An animation destroyed before then is simply never started.
    static void playAfterFirstFrame(QWidget* context, QVariantAnimation* animation);
    // Brings every one-time animation under `root` to its end now: those running and the entrances still
    // waiting for their first frame (loops are left alone). A capture drawn right after (an export) shows
    // the state the screen comes to rest in, not a moment of an entrance.
    static void settle(QWidget* root);
};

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
