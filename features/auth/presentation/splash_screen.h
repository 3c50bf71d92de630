#pragma once
// The first screen of a run ("/splash"): a short intro (the logo fades and scales in, slides left with a
// soft bounce while the name fades in beside it, then both fade out), then a small progress bar until the
// stored session has been checked. It never navigates: it marks the intro as done and the router's
// redirect decides when to leave. A failed session check shows the error with a retry instead.
//
// Timing runs on the window's clock (tlClock), so tests drive the whole sequence with a fake clock:
//   wait 1000 ms; logo in (350); wait 500; name in: slide 700 with the name fading in from 250 on (400);
//   wait 500; both fade out (400); wait 100; finished. 3550 ms in all; none with reduced motion.
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include "core/utils/clock.h"

namespace tallowen {

class Container;
class StateWatcher;
class TlErrorState;
class TlTween;

// The slide's easing: 0.65 × the standard bounce-out + 0.35 × t (the linear share damps the bounce).
qreal splashSoftBounce(qreal t);

class SplashScreen : public QWidget {
    Q_OBJECT
public:
    // The parts of the intro, in the order they happen.
    enum class Phase { waiting, logoIn, nameIn, nameFading, fadingOut, finished };

    explicit SplashScreen(Container& container, QWidget* parent = nullptr);
    ~SplashScreen() override;

    Phase phase() const { return m_phase; }
    bool logoShown() const { return m_logoShown; }
    bool nameShown() const { return m_nameShown; }
    bool isFinished() const { return m_finished; }
    // The error view of a failed session check, else null.
    TlErrorState* errorView() const;
    QWidget* progressBar() const { return m_bar; }

    // The curved values the intro paints with: opacity of the logo, its scale (2 down to 1), the slide
    // (0 centred alone, 1 centred as a pair) and the name's opacity.
    qreal logoOpacity() const;
    qreal logoScale() const;
    qreal slide() const;
    qreal nameOpacity() const;
    // Where the logo (unscaled, at the current slide) and the name are painted.
    QRectF logoRect() const;
    QRectF nameRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    class Bar;
    void rebuild();
    void start();
    void step(Phase next, qint64 afterMs);
    void enter(Phase phase);
    void finish();

    Container& m_container;
    StateWatcher* m_watcher;
    TlTween* m_fade;
    TlTween* m_scale;
    TlTween* m_move;
    TlTween* m_textFade;
    QWidget* m_bar;
    QPointer<QWidget> m_error;
    TimerHandle m_timer;
    Phase m_phase = Phase::waiting;
    bool m_started = false;
    bool m_logoShown = false;
    bool m_nameShown = false;
    bool m_finished = false;
};

}  // namespace tallowen
