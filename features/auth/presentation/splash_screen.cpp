/*
 * Plays the intro as a chain of timed phases and then shows a progress bar, or an error view when
 * the session check fails. The first show starts the chain: step() arms a timer, enter() starts
 * that phase's tweens and arms the next step, and finish() marks the intro as done. The tweens
 * hold linear progress; the getters put the easing on it, and paintEvent() draws from the getters.
 * Apart from that, rebuild() follows the auth state, so m_finished and m_error together decide
 * whether the bar shows.
 */
#include "features/auth/presentation/splash_screen.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "core/state/state.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_brand.h"
#include "core/theme/tl_motion.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_clock.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_texts.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/presentation/widgets/auth_widgets.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// The intro's geometry: the logo 55 square, the name 164 x 27, 37/3 apart; together 694/3 wide.
constexpr qreal kLogo = 55;
constexpr QSizeF kName{164, 27};
constexpr qreal kLogoNameGap = 37.0 / 3;
// Half the width of the pair: (55 + 37/3 + 164) / 2 = (694/3) / 2 = 347/3, about 115.67. Change it
// together with the logo, the name or the gap, or the pair is no longer centred.
constexpr qreal kPairHalf = 347.0 / 3;

// Builds an easing curve from (0, 0) to (1, 1) with the two given control points.
QEasingCurve bezier(qreal x1, qreal y1, qreal x2, qreal y2) {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

// The curve is built once, on first use. The input is clamped, so progress slightly outside 0 to 1
// cannot leave the curve.
qreal easeIn(qreal t) {
    static const QEasingCurve curve = bezier(0.42, 0, 1, 1);
    return curve.valueForProgress(qBound(0.0, t, 1.0));
}

// The second control point lies above 1, so the result passes 1 before it settles there.
qreal easeOutBack(qreal t) {
    static const QEasingCurve curve = bezier(0.175, 0.885, 0.32, 1.275);
    return curve.valueForProgress(qBound(0.0, t, 1.0));
}

// Four parabolas that meet at 1, where n = d * d. The first rises from 0 to 1 at t = 1/2.75; the
// next three dip to 0.75, 0.9375 and 0.984375 and come back to 1. Example: at t = 1.5/2.75 the
// shifted t is 0 and the result is 0.75.
qreal bounceOut(qreal t) {
    constexpr qreal n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

}  // namespace

qreal splashSoftBounce(qreal t) {
    t = qBound(0.0, t, 1.0);
    // The weights add up to 1, so the curve still starts at 0 and ends at 1. At the first dip, t =
    // 0.545, it gives 0.65 * 0.75 + 0.35 * 0.545 = about 0.68.
    return 0.65 * bounceOut(t) + 0.35 * t;
}

// The indeterminate bar: 72 x 4 with round ends, a `muted` track and a brand-blue stretch that runs across
// it again and again.
class SplashScreen::Bar : public QWidget {
public:
    explicit Bar(QWidget* parent) : QWidget(parent), m_run(new QVariantAnimation(this)) {
        setFixedSize(72, 4);
        m_run->setStartValue(0.0);
        m_run->setEndValue(1.0);
        m_run->setDuration(1400);
        // Loops without end; hideEvent() is what stops it, so a hidden bar causes no repaints.
        m_run->setLoopCount(-1);
        connect(m_run, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
        tlSetAccessibleRole(this, QAccessible::ProgressBar);
    }

protected:
    void showEvent(QShowEvent*) override { m_run->start(); }
    void hideEvent(QHideEvent*) override { m_run->stop(); }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath track;
        track.addRoundedRect(QRectF(rect()), 2, 2);
        painter.fillPath(track, TlContext::tl(this).muted);
        // The stretch enters and leaves past the ends of the track; the clip cuts it to the
        // track's round shape.
        painter.setClipPath(track);
        const qreal t = m_run->currentValue().toReal();
        const qreal length = width() * 0.45;
        // Starts fully left of the track and ends fully right of it, so the jump back at each loop
        // is not seen. With 72 px the stretch is 32.4 long: left is -32.4 at t = 0, 19.8 (centred)
        // at 0.5 and 72 at 1.
        const qreal left = -length + (width() + length) * t;
        QPainterPath run;
        run.addRoundedRect(QRectF(left, 0, length, height()), 2, 2);
        painter.fillPath(run, TlBrand::blue());
    }

private:
    QVariantAnimation* m_run;
};

SplashScreen::SplashScreen(Container& container, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_fade(new TlTween(0, this)),
      m_scale(new TlTween(0, this)),
      m_move(new TlTween(0, this)),
      m_textFade(new TlTween(0, this)),
      m_bar(new Bar(this)) {
    // An explicit hide keeps the bar from appearing together with its parent; rebuild() and
    // finish() show it.
    m_bar->hide();
    for (TlTween* tween : {m_fade, m_scale, m_move, m_textFade})
        connect(tween, &TlTween::changed, this, qOverload<>(&QWidget::update));
    authBindTexts(this, [this](const AppLocalizations& l10n) {
        setAccessibleName(l10n.appName());
        m_bar->setAccessibleName(l10n.loading());
    });
    // The member has to be assigned before the first run on the next line, since rebuild() watches
    // through m_watcher.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    m_watcher->rebuild();
}

SplashScreen::~SplashScreen() = default;

TlErrorState* SplashScreen::errorView() const {
    return static_cast<TlErrorState*>(m_error.data());
}

void SplashScreen::rebuild() {
    const auto auth = m_watcher->watch(authControllerProvider);
    // An error that comes with a value still present does not count as a failed check.
    const bool failed = auth.hasError() && !auth.hasValue();
    // One view serves as long as the failure lasts; a further run with the check still failed
    // leaves it in place.
    if (failed && !m_error) {
        auto* error = new TlErrorState(auth.error(), true, this);
        error->setGeometry(rect());
        connect(error, &TlErrorState::retry, this, [this] { m_container.invalidate(authControllerProvider); });
        error->show();
        m_error = error;
    } else if (!failed && m_error) {
        // Deleted later because this can run from within the view's own retry signal. The pointer
        // is cleared at once, since a QPointer empties only on the real deletion and the bar's
        // visibility below depends on it.
        m_error->deleteLater();
        m_error = nullptr;
    }
    // m_finished stays false when start() skips the intro, so such a screen shows no bar.
    m_bar->setVisible(m_finished && !m_error);
    update();
}

qreal SplashScreen::logoOpacity() const {
    return easeIn(m_fade->value());
}

// Runs from 2 down to 1. As easeOutBack() passes 1 on the way, the scale falls a little below 1
// before it settles.
qreal SplashScreen::logoScale() const {
    return 2.0 + (1.0 - 2.0) * easeOutBack(m_scale->value());
}

qreal SplashScreen::slide() const {
    return splashSoftBounce(m_move->value());
}

qreal SplashScreen::nameOpacity() const {
    return easeIn(m_textFade->value());
}

// Moves the logo from centred alone to the left end of the centred pair. At a width of 800 its
// left edge goes from 372.5 to 284.33; a slide of 0.5 puts it at about 328.4.
QRectF SplashScreen::logoRect() const {
    const qreal w = width(), h = height();
    const qreal from = w / 2 - kLogo / 2;
    const qreal to = w / 2 - kPairHalf;
    return QRectF(from + (to - from) * slide(), h / 2 - kLogo / 2, kLogo, kLogo);
}

// The name does not slide: it fades in at its final place. At a width of 800 it spans 351.67 to
// 515.67, as far from the right edge as the settled logo is from the left. The 9.5 is less than
// half of its height of 27, so the box's middle lies 4 below that of the logo.
QRectF SplashScreen::nameRect() const {
    return QRectF(width() / 2.0 - kPairHalf + kLogo + kLogoNameGap, height() / 2.0 - 9.5, kName.width(),
                  kName.height());
}

void SplashScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A later show of the same screen must not start the chain again.
    if (m_started) return;
    // The intro starts on the turn after the screen is first shown, once its first frame is drawn.
    m_started = true;
    m_timer = tlClock(this).singleShot(0, [this] { start(); });
}

void SplashScreen::paintEvent(QPaintEvent*) {
    if (m_error) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool dark = TlContext::isDark(this);
    const qreal dpr = devicePixelRatioF();
    if (m_logoShown) {
        const QRectF box = logoRect();
        const qreal scale = logoScale();
        // Drawn at the largest scale it reaches, so it stays sharp while it shrinks.
        const QPixmap logo = AuthAssets::picture(AuthAssets::logo(dark), QSize(110, 110), dpr);
        painter.save();
        painter.setOpacity(qBound(0.0, logoOpacity(), 1.0));
        // With the origin at the centre of the box, the scale grows the logo evenly to all sides
        // and leaves its centre where logoRect() puts it.
        painter.translate(box.center());
        painter.scale(scale, scale);
        painter.drawPixmap(QRectF(-kLogo / 2, -kLogo / 2, kLogo, kLogo), logo, QRectF(QPointF(), logo.size()));
        painter.restore();
    }
    if (m_nameShown) {
        const QRectF box = nameRect();
        const QPixmap name = AuthAssets::picture(AuthAssets::name(dark), box.size().toSize(), dpr);
        // The picture keeps its proportions and may be lower than the box, so it is centred by its
        // real height.
        const QSizeF shown = name.deviceIndependentSize();
        painter.setOpacity(qBound(0.0, nameOpacity(), 1.0));
        painter.drawPixmap(QPointF(box.left(), box.top() + (box.height() - shown.height()) / 2), name);
    }
}

// No layout manages these children, so the bar is centred and the error view stretched by hand.
void SplashScreen::resizeEvent(QResizeEvent*) {
    m_bar->move((width() - m_bar->width()) / 2, (height() - m_bar->height()) / 2);
    if (m_error) m_error->setGeometry(rect());
}

bool SplashScreen::event(QEvent* event) {
    if (event->type() == TlThemeChangeEvent::eventType()) update();
    return QWidget::event(event);
}

void SplashScreen::start() {
    // Shown again later in the run: no intro, nothing but the error view should the check fail.
    if (m_container.read(splashIntroDoneProvider)) return;
    // finish() is also the way out with reduced motion: neither logo nor name is painted and the
    // bar can show at once.
    if (TlMotion::isReduced(this)) {
        finish();
        return;
    }
    step(Phase::logoIn, 1000);
}

// m_timer holds the one pending step; a new step takes the place of the old handle.
void SplashScreen::step(Phase next, qint64 afterMs) {
    m_timer = tlClock(this).singleShot(afterMs, [this, next] { enter(next); });
}

// Each phase arms the next, so the waits add up from the start: logoIn at 1000 ms, nameIn at 1850,
// nameFading at 2100, fadingOut at 3050 and finished at 3550. A changed tween length needs the
// wait beside it changed too.
void SplashScreen::enter(Phase phase) {
    m_phase = phase;
    const QEasingCurve linear = TlCurves::linear();
    switch (phase) {
        case Phase::waiting:
            break;
        case Phase::logoIn:
            m_logoShown = true;
            m_fade->animateTo(1, 350, linear);
            m_scale->animateTo(1, 350, linear);
            step(Phase::nameIn, 350 + 500);
            break;
        case Phase::nameIn:
            m_nameShown = true;
            m_move->animateTo(1, 700, linear);
            step(Phase::nameFading, 250);
            break;
        case Phase::nameFading:
            m_textFade->animateTo(1, 400, linear);
            // The slide ends 450 ms from here, with the name's fade; then a pause of 500.
            step(Phase::fadingOut, 450 + 500);
            break;
        case Phase::fadingOut:
            // Each runs back over its own length (350 and 400); the longer one sets the wait.
            m_fade->animateTo(0, 350, linear);
            m_textFade->animateTo(0, 400, linear);
            step(Phase::finished, 400 + 100);
            break;
        case Phase::finished:
            finish();
            break;
    }
    update();
}

// Both the last phase and reduced motion end here, and the guard makes the work happen once. The
// screen's own state is settled before the provider is told, as its listeners may react to the
// change.
void SplashScreen::finish() {
    if (m_finished) return;
    m_finished = true;
    m_phase = Phase::finished;
    m_bar->setVisible(!m_error);
    update();
    // The router leaves "/splash" as soon as the session check has its answer.
    m_container.notifier(splashIntroDoneProvider).finish();
}

}  // namespace tallowen
