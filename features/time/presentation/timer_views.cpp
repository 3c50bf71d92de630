/*
 * Shows running task timers as a chip, a hero card and a full list, and carries out their start,
 * stop and open actions. The three views watch runningTimersProvider through a StateWatcher; a
 * press launches startTimer or stopTimer, which call the provider's notifier, and the changed list
 * reaches the views through their watchers. The seconds travel another way: a TimerClock works out
 * its text from its timer and the time of clockProvider, and a TlDotBeat subscription wakes it
 * while it is shown. A parent hands its dot and clock the colour beneath them from its own
 * paintEvent, so a tick can repaint the small widget alone.
 */
#include "features/time/presentation/timer_views.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "core/state/clock_provider.h"
#include "core/state/state_watcher.h"
#include "core/theme/tl_theme.h"
#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "core/utils/routes.h"
#include "core/widgets/tl_bar.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_cards.h"
#include "core/widgets/tl_clock.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_glyph.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_motion_widgets.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_window.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "features/time/application/running_timers.h"
#include "features/time/application/time_math.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kPlay{0xe037};
constexpr TlIcon kStop{0xe047};
constexpr TlIcon kTimer{0xe425};

// Mouse events pass through to the parent, so a press on the text counts as a press on the row or
// card that holds it. An invalid colour, the default, sets no override.
TlLabel* timerLabel(const TlTextStyle& style, const QColor& color = {}) {
    auto* label = new TlLabel;
    label->setFixedStyle(style);
    if (color.isValid()) label->setColorOverride(color);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// The red dot of a running chip: its opacity swings between 35% and 100%, 900 ms each way, stepping on the kit's
// dot beat while shown in a window that is not minimised; it stands at full opacity when motion is reduced. The
// dot is drawn once per device pixel ratio and copied at the step's opacity. On a known backdrop (the chip's
// colour) it paints that too and is opaque, so a step repaints the dot alone.
class PulseDot : public QWidget {
public:
    explicit PulseDot(QWidget* parent = nullptr) : QWidget(parent) {
        setFixedSize(8, 8);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // TimerChip calls this from its paintEvent, so an unchanged colour has to return early;
    // otherwise each paint of the chip would ask for another. The opaque attribute promises Qt
    // that the whole rectangle gets filled, which paintEvent does under the same condition, a
    // valid colour.
    void setBackdrop(const QColor& color) {
        if (color == m_backdrop) return;
        m_backdrop = color;
        setAttribute(Qt::WA_OpaquePaintEvent, color.isValid());
        update();
    }

protected:
    bool event(QEvent* e) override {
        const bool handled = QWidget::event(e);
        // Show and Hide come also when the window is restored or minimised.
        if (e->type() == QEvent::Show || e->type() == QEvent::Hide) m_onScreen = e->type() == QEvent::Show;
        // A theme change is handled like showing and hiding because it can turn reduced motion on
        // or off.
        if (e->type() == QEvent::Show || e->type() == QEvent::Hide || e->type() == TlThemeChangeEvent::eventType())
            sync();
        return handled;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (m_backdrop.isValid()) p.fillRect(rect(), m_backdrop);
        p.setOpacity(m_shown);
        p.drawImage(QPoint(), dotImage(TlTheme::of(this).colors().redOnFill, devicePixelRatioF()));
    }

private:
    static constexpr int kSweepMs = 900;
    static constexpr int kLevels = 20;  // opacity in steps of 5%
    // Brings the subscription in line with what the dot should be doing, and does nothing when
    // they already agree, so it may be called as often as events arrive. On stopping, the opacity
    // goes back to 1; a dot halted in mid-swing would otherwise stay dim under reduced motion.
    void sync() {
        const bool moving = m_onScreen && !TlTheme::of(this).reduceMotion();
        if (moving == m_tick.isActive()) return;
        if (moving) {
            // The step returns the clock's elapsed time for its next turn, as tickTimerClock does
            // with a later moment; zero names no later moment, so the dot has nothing to wait for
            // between beats.
            m_tick = TlDotBeat::join(tlClock(this), [this] {
                step();
                return qint64(0);
            });
        } else {
            m_tick = {};
            if (m_shown != 1) {
                m_shown = 1;
                update();
            }
        }
    }
    void step() {
        // Down from full to 35% and back up, each way one sweep; every pulse of a clock at one point of its swing.
        const qreal t = std::fmod(qreal(tlClock(this).elapsedMs()) / kSweepMs, 2.0);
        const qreal swing = t < 1 ? t : 2 - t;
        // Rounding to twentieths keeps steps that change nothing visible from repainting. At 1620
        // ms the sweep position is 1.8, the swing 0.2 and the raw opacity 0.87, which becomes
        // 17/20, or 0.85. The lowest point is exactly 7/20.
        const qreal shown = std::round((1.0 - 0.65 * swing) * kLevels) / kLevels;
        if (shown == m_shown) return;
        m_shown = shown;
        update();  // in the frame of everything else stepping on the beat
    }
    // The images are shared by all dots and kept for the life of the process, one per pair of
    // colour and pixel ratio. The returned reference points into the vector, so a later call that
    // adds an entry can invalidate it: draw with it at once and do not store it. At a ratio of 1.5
    // the image is 12 by 12 pixels, still drawn in 8 by 8 logical units.
    static const QImage& dotImage(const QColor& red, qreal dpr) {
        struct Made {
            QColor red;
            qreal dpr;
            QImage image;
        };
        static std::vector<Made> made;
        for (const Made& m : made)
            if (m.red == red && m.dpr == dpr) return m.image;
        QImage image(QSize(int(std::ceil(8 * dpr)), int(std::ceil(8 * dpr))), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(red);
        p.drawEllipse(QRectF(0, 0, 8, 8));
        // The painter has to let go of the image before the image is moved into the cache; it
        // would otherwise still be active on a device whose pixels have gone elsewhere.
        p.end();
        return made.emplace_back(Made{red, dpr, std::move(image)}).image;
    }

    TimerHandle m_tick;
    qreal m_shown = 1;
    // Taken from the events because isVisible() stays true for a minimised window.
    bool m_onScreen = false;
    QColor m_backdrop;
};

std::optional<RunningTimer> runningFor(const QList<RunningTimer>& timers, const QString& taskId) {
    for (const RunningTimer& timer : timers) {
        if (timer->taskId == taskId) return timer;
    }
    return std::nullopt;
}

}  // namespace

// --- actions -----------------------------------------------------------------------------------------------

QCoro::Task<> startTimer(QWidget* context, Container& container, RunningTimer prototype) {
    // The widget can be destroyed while the coroutine waits, so it is held by a QPointer and
    // tested before it is used for an error message. The catalogue handle is shared, which keeps
    // the texts alive without the widget.
    QPointer<QWidget> page(context);
    const std::shared_ptr<const AppLocalizations> l10n = tlCatalogueHandle(context);
    std::optional<RunningTimer> other;
    // A single read, not a subscription. If the list has no value, no question is asked and the
    // start goes ahead. A timer on the prototype's own task does not count as another: with A and
    // B running, starting B asks about A, while with B alone nothing is asked.
    const AsyncValue<QList<RunningTimer>> running = container.read(runningTimersProvider);
    if (const QList<RunningTimer>* timers = running.valueOrNull()) {
        for (const RunningTimer& timer : *timers) {
            if (timer->taskId != prototype->taskId) {
                other = timer;
                break;
            }
        }
    }
    try {
        if (other) {
            if (!page) co_return;
            // Named before the await: GCC 12 mishandles temporaries made inside a co_await expression.
            TlConfirmOptions options{.message = l10n->switchTimerBody((*other)->taskName), .icon = kTimer,
                                     .tone = TlTone::amber};
            QWidget* asking = page.data();
            const QString confirm = l10n->stopAndStart();
            const QString title = l10n->switchTimerTitle();
            const bool confirmed = co_await showTlConfirm(asking, confirm, title, std::move(options));
            if (!confirmed) co_return;
        }
        // The same call is made with or without another timer, which is not stopped in this
        // function. It needs no widget, so the page is not tested again after the answer. The
        // container is held by reference and has to outlive the coroutine.
        co_await container.notifier(runningTimersProvider).start(prototype);
    } catch (const CancelledException&) {
        // Cancellation ends quietly; the general handler below would show it as an error.
        co_return;
    } catch (...) {
        if (page) showErrorSnack(page, std::current_exception());
    }
}

// The messenger is taken before the wait because the calling widget may be gone afterwards: a
// RunningTimerRow passes itself, and its row is built anew from a list that no longer holds the
// stopped timer. The notice then still has somewhere to go, while an error is shown only if the
// widget lives.
QCoro::Task<> stopTimer(QWidget* context, Container& container, QString taskId) {
    QPointer<QWidget> page(context);
    const TlMessenger messenger = TlMessenger::of(context);
    const std::shared_ptr<const AppLocalizations> l10n = tlCatalogueHandle(context);
    auto& timers = container.notifier(runningTimersProvider);
    // Measured before the stop, while the timer can still be looked up. If none is found the stop
    // is requested all the same, but no notice with a logged time follows.
    std::optional<std::chrono::milliseconds> elapsed;
    if (const std::optional<RunningTimer> timer = timers.timerFor(taskId))
        elapsed = (*timer).elapsed(container.read(clockProvider)->now());
    try {
        co_await timers.stop(taskId);
    } catch (const CancelledException&) {
        co_return;
    } catch (...) {
        if (page) showErrorSnack(page, std::current_exception());
        co_return;
    }
    if (elapsed) messenger.show(l10n->timerStoppedLogged(TimeMath::shortText(*elapsed)));
}

// Does nothing for a timer without a project, without a callback, or when either id fails the
// route check. The project is tested first because the later conditions dereference it, and both
// ids are checked before they become part of a route.
void openTimerTask(const RunningTimer& timer, const TimerGo& go) {
    if (!timer->projectId || !go) return;
    if (!Routes::isSafeId(*timer->projectId) || !Routes::isSafeId(timer->taskId)) return;
    go(Routes::task(*timer->projectId, timer->taskId));
}

// --- TimerClock --------------------------------------------------------------------------------------------

TimerHandle tickTimerClock(Clock& clock, std::function<QDateTime()> start, std::function<void()> changed) {
    // The second shown and the time until the next, from the timer's start.
    const auto read = [&clock, start = std::move(start)] {
        const QDateTime from = start();
        // An invalid start counts as zero elapsed, and a start in the future holds the shown
        // second at 0 instead of going negative. An elapsed 61,250 ms gives second 61.
        const qint64 ms = from.isValid() ? from.msecsTo(clock.now()) : 0;
        const qint64 second = ms < 0 ? 0 : ms / 1000;
        return std::pair(second, TimeMath::untilNextSecond(std::chrono::milliseconds(ms)));
    };
    // Kept outside the step, which the beat may copy to call it.
    auto shown = std::make_shared<qint64>(read().first);
    return TlDotBeat::join(clock, [&clock, read, changed = std::move(changed), shown] {
        const auto [second, wait] = read();
        if (second != *shown) {
            *shown = second;
            changed();
        }
        // The seconds come from now(), but the next turn is stated on the elapsedMs() scale. With
        // elapsedMs() at 5,000 and 750 ms left in the second, the step returns 5,750. Working the
        // wait out anew each time keeps late steps from adding up.
        return clock.elapsedMs() + wait.count();
    });
}

TimerClock::TimerClock(Container& container, RunningTimer timer, TlTextStyle style, QWidget* parent)
    : QWidget(parent), m_container(container), m_timer(std::move(timer)), m_style(std::move(style)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // With a fixed policy both ways the layout goes by sizeHint(), so a change that can widen the
    // text has to call updateGeometry() or the end of the clock is cut off.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The same timer returns early, which lets the owners pass it on every rebuild without cost. A
// visible clock joins the beat again for the new start; a hidden one has no subscription and picks
// the new timer up in showEvent().
void TimerClock::setTimer(const RunningTimer& timer) {
    if (timer == m_timer) return;
    m_timer = timer;
    // Its seconds turn at a moment of their own.
    if (m_tick.isActive()) followSeconds();
    updateGeometry();
    update();
}

void TimerClock::followSeconds() {
    m_tick = tickTimerClock(*m_container.read(clockProvider), [this] { return m_timer->startTime; }, [this] {
        // Digits share one cell width, so a text of unchanged length keeps its width and an
        // ordinary tick needs no layout. A new layout is asked for when the text outgrows the
        // widget, as when the hours gain a digit; a tick does not shrink it.
        if (sizeHint().width() > width()) updateGeometry();
        update();
    });
}

void TimerClock::setColor(const QColor& color) {
    m_color = color;
    update();
}

// An invalid colour withdraws the opaque promise, and Qt then paints the parent under the clock at
// each tick. HeroCard uses this where the clock touches its ring.
void TimerClock::setBackdrop(const QColor& color) {
    if (color == m_backdrop) return;
    m_backdrop = color;
    setAttribute(Qt::WA_OpaquePaintEvent, color.isValid());
    update();
}

QString TimerClock::text() const {
    return TimeMath::clock(m_timer.elapsed(m_container.read(clockProvider)->now()));
}

namespace {

// The width of a cell: the widest digit; separators keep their own advance.
qreal digitCell(const QFontMetricsF& fm) {
    // In many fonts a 1 is narrower than an 8. Giving each digit the widest one's room keeps the
    // rest of the text from shifting as the seconds change, even in a style without tabular
    // figures.
    qreal cell = 0;
    for (QChar digit = u'0'; digit <= u'9'; digit = QChar(digit.unicode() + 1))
        cell = std::max(cell, fm.horizontalAdvance(digit));
    return cell;
}

// Has to add up the same advances that paintEvent() steps by, or the text and the widget's width
// part ways. With cells of 10 and colons of 4, "1:05:09" takes 5 × 10 + 2 × 4 = 58, and sizeHint()
// makes that 59.
qreal clockWidth(const QString& text, const QFontMetricsF& fm) {
    const qreal cell = digitCell(fm);
    qreal width = 0;
    for (const QChar c : text) width += c.isDigit() ? cell : fm.horizontalAdvance(c);
    return width;
}

}  // namespace

QSize TimerClock::sizeHint() const {
    const QFontMetricsF fm(m_style.font());
    const qreal line = m_style.height > 0 ? m_style.lineHeight() : fm.height();
    return {int(std::ceil(clockWidth(text(), fm))) + 1, int(std::ceil(line))};
}

void TimerClock::paintEvent(QPaintEvent*) {
    ++m_paints;
    const QString shown = text();
    QPainter p(this);
    if (m_backdrop.isValid()) p.fillRect(rect(), m_backdrop);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = m_style.font();
    p.setFont(font);
    // The colour set on the clock comes first, then the style's own, then the theme's text colour,
    // looked up at paint time so that it follows a theme change.
    QColor color = m_color.isValid() ? m_color : m_style.color;
    if (!color.isValid()) color = TlTheme::of(this).colors().text;
    p.setPen(color);
    const QFontMetricsF fm(font);
    const qreal cell = digitCell(fm);
    // drawText() with a point takes the baseline, not the top. In a widget 30 high with a font
    // height of 24 and an ascent of 19, the line starts at 3 and the baseline lies at 22.
    const qreal baseline = (height() - fm.height()) / 2 + fm.ascent();
    qreal x = 0;
    for (const QChar c : shown) {
        const qreal advance = c.isDigit() ? cell : fm.horizontalAdvance(c);
        const qreal own = fm.horizontalAdvance(c);
        // A narrow digit is centred in its cell: 6 wide in a cell of 10, it starts 2 in. A
        // separator's advance is its own width, so it gets no offset.
        p.drawText(QPointF(x + (advance - own) / 2, baseline), QString(c));
        x += advance;
    }
}

void TimerClock::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    followSeconds();
    // The text may be out of date after a time hidden, and joining the beat reports only later
    // changes.
    update();
}

void TimerClock::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // An empty handle ends the subscription, so a hidden clock costs no wake-ups; showEvent()
    // joins again.
    m_tick = {};
}

// --- TimerChip ---------------------------------------------------------------------------------------------

TimerChip::TimerChip(Container& container, RunningTimer prototype, QWidget* parent)
    : TlButtonBase(0.97, parent),
      m_container(container),
      m_prototype(std::move(prototype)),
      m_clock(new TimerClock(
          container, m_prototype,
          tlTextRoles().heading.withColor(TlContext::tl(parent).onAccent).withTabular().withHeight(1.2))),
      m_label(timerLabel(tlTextRoles().heading.withHeight(1.2))),
      m_dot(new PulseDot),
      m_play(new TlGlyph(kPlay, 18, &TlColors::text, 0)),
      m_fill(new QVariantAnimation(this)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMinimumHeight(36);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 6, 16, 6);
    row->setSpacing(8);
    row->addStretch(1);
    row->addWidget(m_dot, 0, Qt::AlignVCenter);
    row->addWidget(m_play, 0, Qt::AlignVCenter);
    row->addWidget(m_clock, 0, Qt::AlignVCenter);
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    row->addStretch(1);
    // The dot, the clock and the label set this for themselves; the glyph needs it here so that a
    // press on it reaches the chip.
    m_play->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_fill->setDuration(200);
    m_fill->setStartValue(0.0);
    m_fill->setEndValue(1.0);
    connect(m_fill, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(this, &QAbstractButton::clicked, this, [this] { activate(); });
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        m_label->setText(l10n.startTimer());
        setText(isRunning() ? l10n.stopTimer() : l10n.startTimer());
    });
    m_watcher->rebuild();
    // A chip whose timer already runs opens filled instead of blending in. The time 200 is the
    // whole duration and gives the value 1.
    m_fill->setCurrentTime(isRunning() ? 200 : 0);
}

TimerChip::~TimerChip() = default;

void TimerChip::rebuild() {
    const AsyncValue<QList<RunningTimer>> timers = m_watcher->watch(runningTimersProvider);
    std::optional<RunningTimer> running;
    if (const QList<RunningTimer>* list = timers.valueOrNull()) running = runningFor(*list, m_prototype->taskId);
    // Read before m_running is replaced. The comparison below then sees just a turn between
    // stopped and running, and a list change that concerns other tasks leaves the fill alone.
    const bool was = isRunning();
    m_running = running;
    if (running) m_clock->setTimer(*running);
    m_dot->setVisible(bool(running));
    m_clock->setVisible(bool(running));
    m_play->setVisible(!running);
    m_label->setVisible(!running);
    const AppLocalizations& l10n = tlCatalogue(this);
    setText(running ? l10n.stopTimer() : l10n.startTimer());
    if (was != isRunning()) {
        m_fill->stop();
        // Starting plays the fill from 0 to 1 and stopping plays it back. Under reduced motion or
        // while hidden, the time is set straight to that direction's end.
        m_fill->setDirection(isRunning() ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
        if (TlTheme::of(this).reduceMotion() || !isVisible()) m_fill->setCurrentTime(isRunning() ? 200 : 0);
        else m_fill->start();
    }
    updateGeometry();
    update();
}

void TimerChip::activate() {
    // The latest list decides, not the fill, so a press during the blend already acts on the new
    // state.
    if (m_running) launch("time", stopTimer(this, m_container, m_prototype->taskId));
    else launch("time", tallowen::startTimer(this, m_container, m_prototype));
}

QString TimerChip::accessibleNameText() const {
    return text();
}

QSize TimerChip::sizeHint() const {
    const QSize inner = layout() ? layout()->sizeHint() : QSize(120, 36);
    return {inner.width(), std::max(36, inner.height())};
}

void TimerChip::themeChanged() {
    update();
}

void TimerChip::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    const qreal t = m_fill->currentValue().isValid() ? m_fill->currentValue().toDouble() : (isRunning() ? 1 : 0);
    // Each channel, alpha included, moves in a straight line from a to b: at t = 0.25, a red of
    // 0.8 going to 0.4 gives 0.7.
    const auto mix = [t](const QColor& a, const QColor& b) {
        return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                                float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
    };
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen is 1 wide and centred on the path, so the inset of half a pixel keeps the border
    // inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = tlRoundedPath(box, box.height() / 2);
    const QColor fill = mix(c.surface, c.primary);
    p.setPen(QPen(mix(c.border, c.primary), 1));
    p.setBrush(fill);
    p.drawPath(shape);
    tlPaintInk(p, this, shape, inkState());
    // The dot and the clock tick on the chip's colour.
    const QColor under = tlUnderInk(this, fill, inkState());
    // Qt paints children after their parent, so both get the colour of this very frame, in
    // mid-blend too. The cast holds because the constructor makes m_dot a PulseDot.
    static_cast<PulseDot*>(m_dot)->setBackdrop(under);
    m_clock->setBackdrop(under);
}

// --- RunningTimerHero --------------------------------------------------------------------------------------

namespace {

// The hero's card: a tap elsewhere than its buttons opens the subject's task. Its live dot and its clock stand on
// the card's flat colour, so their steps and ticks repaint their own pixels and not the card and its shadow; a
// clock that reaches the card's ring (a narrow card) is painted over the card instead.
class HeroCard : public TlHeroCard {
public:
    using TlHeroCard::TlHeroCard;
    QString label;
    QPointer<TlLiveDot> dot;
    QPointer<TimerClock> clock;
    QString accessibleNameText() const override { return label; }

protected:
    void paintEvent(QPaintEvent* event) override {
        TlHeroCard::paintEvent(event);
        const QColor flat = tlUnderInk(this, TlTheme::of(this).colors().ink, inkState());
        if (dot) dot->setBackdrop(flat);
        if (clock) {
            // The clock lies inside nested widgets, so its corner is mapped into the card's
            // coordinates before it is compared with the ring.
            const QRectF at(QPointF(clock->mapTo(this, QPoint())), QSizeF(clock->size()));
            clock->setBackdrop(ringBounds().intersects(at) ? QColor() : flat);
        }
    }
};

// The project's name on the hero: white at 12%, fully rounded.
class HeroPill : public TlLabel {
public:
    HeroPill() {
        setFixedStyle(tlTextRoles().captionStrong.withHeight(1.2));
        setColorOverride(TlContext::tl(this).onAccent);
        setContentsMargins(10, 3, 10, 3);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            // The braces end this painter before the label's own paintEvent runs, since a widget
            // can have just one active painter at a time.
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(tlWithAlpha(TlContext::tl(this).onAccent, 0.12));
            p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        }
        TlLabel::paintEvent(event);
    }
};

}  // namespace

RunningTimerHero::RunningTimerHero(Container& container, TimerGo go, QWidget* parent)
    : QWidget(parent), m_container(container), m_go(std::move(go)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new HeroCard;
    card->setTappable(true);
    m_card = card;
    outer->addWidget(card);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* dot = new TlLiveDot(8);
    card->dot = dot;
    header->addWidget(dot, 0, Qt::AlignVCenter);
    // The hero's ink is dark in both themes.
    const QColor white = TlContext::tl(this).onAccent;
    m_header = timerLabel(tlTextRoles().bodyStrong, tlWithAlpha(white, 0.7));
    header->addWidget(m_header, 0, Qt::AlignVCenter);
    header->addStretch(1);
    m_project = new HeroPill;
    m_project->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    header->addWidget(m_project, 0, Qt::AlignVCenter);
    column->addLayout(header);
    // Starts with an empty timer; rebuild() supplies the real one before it shows the hero.
    m_clock =
        new TimerClock(container, RunningTimer(), tlTextRoles().display.withColor(white).withHeight(1.0));
    card->clock = m_clock;
    column->addWidget(m_clock);
    m_title = timerLabel(tlTextRoles().section, tlWithAlpha(white, 0.7));
    column->addWidget(m_title);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_stop = new TlButton(QString(), TlButtonVariant::white);
    m_stop->setCompact(true);
    m_stop->setLeadingIcon(kStop);
    m_stop->setExpand(true);
    m_all = new TlButton(QString(), TlButtonVariant::glass);
    m_all->setCompact(true);
    m_all->setExpand(true);
    buttons->addWidget(m_stop, 1);
    buttons->addWidget(m_all, 1);
    column->addSpacing(6);
    column->addLayout(buttons);
    card->setChild(content);
    connect(card, &TlSurface::tapped, this, [this] {
        if (m_subject) openTimerTask(*m_subject, m_go);
    });
    connect(m_stop, &QAbstractButton::clicked, this, [this] {
        if (m_subject) launch("time", stopTimer(this, m_container, (*m_subject)->taskId));
    });
    connect(m_all, &QAbstractButton::clicked, this, [this] {
        if (m_go) m_go(QStringLiteral("/timers"));
    });
    // Created after the widgets because rebuild() writes to them. A language change runs the whole
    // rebuild, as the texts depend on the list as well as on the catalogue.
    m_watcher = new StateWatcher(container, this, [this] { rebuild(); });
    tlBindTexts(this, [this](const AppLocalizations&) { m_watcher->rebuild(); });
}

RunningTimerHero::~RunningTimerHero() = default;

void RunningTimerHero::rebuild() {
    const AsyncValue<QList<RunningTimer>> timers = m_watcher->watch(runningTimersProvider);
    const QList<RunningTimer>* list = timers.valueOrNull();
    // A list without a value and an empty list both hide the hero. Clearing the subject also
    // disarms the tap and stop handlers, which test it when they run.
    if (!list || list->isEmpty()) {
        m_subject.reset();
        setVisible(false);
        return;
    }
    const AppLocalizations& l10n = tlCatalogue(this);
    const RunningTimer& subject = list->first();
    // Kept as a copy, because `subject` refers into a list that lasts only for this rebuild. The
    // first timer in the list is the one the card shows, opens and stops.
    m_subject = subject;
    m_header->setText(list->size() == 1 ? l10n.timerRunning() : l10n.openTimers(int(list->size())));
    m_project->setText(subject->projectName);
    m_project->setVisible(!subject->projectName.isEmpty());
    m_clock->setTimer(subject);
    // A subtask is shown after its parent: parent "Release" and task "Tests" give "Release ·
    // Tests". A missing or empty parent name leaves the task name alone, without the separator.
    m_title->setText(subject->parentTaskName && !subject->parentTaskName->isEmpty()
                         ? *subject->parentTaskName + QStringLiteral(" · ") + subject->taskName
                         : subject->taskName);
    m_stop->setText(l10n.stopAndLog());
    m_all->setText(l10n.runningTimers());
    m_all->setVisible(list->size() > 1);
    static_cast<HeroCard*>(m_card)->label = l10n.timerRunningOn(subject->taskName);
    setVisible(true);
}

// --- RunningTimersScreen -----------------------------------------------------------------------------------

namespace {

// One running timer: its clock, task and project; a tap opens the task, the stop button stops and logs.
class RunningTimerRow : public TlButtonBase {
public:
    RunningTimerRow(Container& container, const RunningTimer& timer, const TimerGo& go, const AppLocalizations& l10n)
        : TlButtonBase(1), m_timer(timer) {
        setText(timer->taskName);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 12, 10, 12);
        row->setSpacing(14);
        m_clock = new TimerClock(container, timer, tlTextRoles().section.withTabular());
        row->addWidget(m_clock, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* title = timerLabel(tlTextRoles().section);
        title->setText(timer->taskName);
        texts->addWidget(title);
        auto* subtitle = timerLabel(tlTextRoles().body);
        subtitle->setStyleRole(&TlTextTheme::body, &TlColors::text2);
        subtitle->setText(timer->projectName);
        subtitle->setVisible(!timer->projectName.isEmpty());
        texts->addWidget(subtitle);
        row->addLayout(texts, 1);
        // The button takes its own presses, while the clock and the labels let theirs through, so
        // stopping a timer does not also open its task.
        m_stop = new TlIconButton(kStop, l10n.stopAndLog(), 36);
        m_stop->setIconColorRole(&TlColors::red);
        row->addWidget(m_stop, 0, Qt::AlignVCenter);
        connect(this, &QAbstractButton::clicked, this, [this, go] { openTimerTask(m_timer, go); });
        connect(m_stop, &QAbstractButton::clicked, this, [this, &container] {
            launch("time", stopTimer(this, container, m_timer->taskId));
        });
    }
    TlIconButton* stopButton() const { return m_stop; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        tlPaintInk(p, this, tlRoundedPath(QRectF(rect()), 0), inkState());
        // The clock ticks on the list card's surface.
        m_clock->setBackdrop(tlUnderInk(this, TlTheme::of(this).colors().surface, inkState()));
    }

private:
    RunningTimer m_timer;
    TimerClock* m_clock;
    TlIconButton* m_stop;
};

}  // namespace

RunningTimersScreen::RunningTimersScreen(Container& container, TimerGo go, QWidget* parent)
    : QWidget(parent), m_container(container), m_go(std::move(go)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The title stands over the timers' column, its start in line with the card's.
    auto* page = new QWidget;
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    pageColumn->setSpacing(0);
    auto* bar = new TlBar(QString());
    if (QLayout* barRow = bar->layout()) barRow->setContentsMargins(8, 4, 16, 6);
    pageColumn->addWidget(bar);
    auto* view = new AsyncValueView<QList<RunningTimer>>([this](const QList<RunningTimer>& timers, QWidget*) -> QWidget* {
        const AppLocalizations& l10n = tlCatalogue(this);
        if (timers.isEmpty()) {
            auto* holder = new QWidget;
            auto* inner = new QVBoxLayout(holder);
            inner->setContentsMargins(0, 80, 0, 0);
            inner->addWidget(new TlEmptyState(l10n.noRunningTimers(), {.message = l10n.noRunningTimersBody(), .icon = kTimer}));
            inner->addStretch(1);
            return holder;
        }
        auto* card = new TlListCard;
        for (const RunningTimer& timer : timers) card->addRow(new RunningTimerRow(m_container, timer, m_go, l10n));
        auto* holder = new QWidget;
        auto* inner = new QVBoxLayout(holder);
        inner->setContentsMargins(16, 16, 16, 16);
        inner->addWidget(card);
        // The stretch takes the spare height, so a short list stays at the top instead of being
        // spread out.
        inner->addStretch(1);
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        // Lets the holder follow the width of the scroll area; without it the holder would keep
        // the size of its hint.
        scroll->setWidgetResizable(true);
        scroll->setWidget(holder);
        return scroll;
    });
    view->setRetryEnabled(true);
    // Invalidating the provider is all a retry does; the outcome reaches the view through the
    // watcher, like any other change.
    connect(view, &AsyncValueViewBase::retryRequested, this, [this] { m_container.invalidate(runningTimersProvider); });
    m_view = view;
    pageColumn->addWidget(view, 1);
    column->addWidget(new TlReadableWidth(page, 680), 1);
    m_watcher = new StateWatcher(container, this, [this, view] { view->setValue(m_watcher->watch(runningTimersProvider)); });
    tlBindTexts(this, [bar](const AppLocalizations& l10n) { bar->setTitle(l10n.runningTimers()); });
    // The first run waits until m_watcher is assigned, because the callback itself calls through
    // that member.
    m_watcher->rebuild();
}

RunningTimersScreen::~RunningTimersScreen() = default;

// Returns whatever the view shows at the moment, which for an empty list is the holder of the
// empty state and not a scroll area. The builder makes new widgets for each list, so the pointer
// should be fetched anew after a change.
QWidget* RunningTimersScreen::list() const {
    return static_cast<AsyncValueViewBase*>(m_view)->shown();
}

}  // namespace tallowen
