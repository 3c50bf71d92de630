/*
 * Drives the animations of a summary card and builds the small widgets drawn on it: style dots,
 * counting numbers, stat columns, a thin rule, legend entries and tiles. SummaryMotion watches the
 * card and its window through an event filter, and changes of style, theme, visibility or window
 * state pass through syncLoop, which decides whether the ambient loop runs. Colours come from an
 * object kept on an ancestor widget: a piece searches upwards for the nearest one and is told by a
 * custom event when it changes. A click on a dot or a finished swipe only reports the choice
 * through a callback. The style shown changes once setCurrent or update is called with it.
 */
#include "features/home/presentation/summary_card_state.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_motion.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_cards.h"
#include "core/widgets/tl_motion_widgets.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_wrap_layout.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// The dots are laid out in this order, and dotWidth uses int(style) as an index into lists filled
// in it. The enum values therefore have to run from 0 to 3 in the same order, or a dot would be
// painted with another one's width.
constexpr SummaryStyle kStyles[] = {SummaryStyle::tiles, SummaryStyle::orbit, SummaryStyle::dial,
                                    SummaryStyle::classic};
constexpr int kDotsMs = 240;
constexpr int kCountMs = 1000;

// A piece read out as one element with the given name; its parts are not read one by one.
class SummaryLeafAccessible : public QAccessibleWidget {
public:
    SummaryLeafAccessible(QWidget* w, QAccessible::Role role, std::function<QString()> name)
        : QAccessibleWidget(w, role), m_name(std::move(name)) {}
    QString text(QAccessible::Text t) const override {
        // The name is asked for again on each request, so a reader hears the current label and
        // number without anything being pushed to this object when they change.
        if (t == QAccessible::Name) return m_name();
        return QAccessibleWidget::text(t);
    }
    // The four child queries have to agree that there are no children. If one were left to the
    // base class, it would report the inner labels again.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

private:
    std::function<QString()> m_name;
};

// Qt calls this with the class names of an object's meta-object chain, so the strings below must
// match the namespaced names of the Q_OBJECT classes exactly. After renaming or moving a class
// without changing its string, the widget would no longer get this leaf interface. The matched
// name is also what makes the static_cast in each lambda valid.
QAccessibleInterface* summaryLeafFactory(const QString& className, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (!w) return nullptr;
    if (className == QLatin1String("tallowen::SummaryOrbitStat"))
        return new SummaryLeafAccessible(w, QAccessible::StaticText,
                                         [w] { return static_cast<SummaryOrbitStat*>(w)->accessibleText(); });
    if (className == QLatin1String("tallowen::SummaryTile"))
        return new SummaryLeafAccessible(w, QAccessible::StaticText,
                                         [w] { return static_cast<SummaryTile*>(w)->accessibleText(); });
    // Null tells Qt that this factory does not handle the class, and the search goes on elsewhere.
    return nullptr;
}

// Called from the constructors of the pieces that need it. The static local runs its body on the
// first call only, so the factory is registered once however many pieces are built.
void installSummaryAccessibility() {
    static const bool installed = [] {
        tlEnsureAccessibility();
        QAccessible::installFactory(summaryLeafFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

// Tells when a piece has to look up its colours again. Besides an explicit change, a new parent
// can put another holder above the piece, and Show catches a piece that was built before it was
// placed under its holder.
bool isInkEvent(const QEvent* event) {
    return event->type() == SummaryInk::changeEventType() || event->type() == QEvent::ParentChange ||
           event->type() == QEvent::Show;
}

// One dot of the style dots: a little box around the painted dot takes the taps.
// The name of a style as its dot is announced.
QString summaryStyleName(const AppLocalizations& l10n, SummaryStyle style) {
    switch (style) {
        case SummaryStyle::tiles:
            return l10n.summaryStyleTiles();
        case SummaryStyle::orbit:
            return l10n.summaryStyleOrbit();
        case SummaryStyle::dial:
            return l10n.summaryStyleDial();
        case SummaryStyle::classic:
            // Classic leaves the switch and is returned below, so the function has a result on
            // every path.
            break;
    }
    return l10n.summaryStyleClassic();
}

// Holds no look of its own: width and colour are asked from the owner on each paint, so the owner
// has to call update() on the dot when either changes.
class StyleDot : public QAbstractButton {
public:
    StyleDot(SummaryStyleDots* owner, SummaryStyle style) : QAbstractButton(owner), m_owner(owner), m_style(style) {
        // The box keeps its size while the dot inside grows or shrinks, so neighbouring dots do
        // not shift during the animation.
        setFixedSize(22, 17);
        setFocusPolicy(Qt::TabFocus);
        tlBindTexts(this, [this](const AppLocalizations& l10n) { setAccessibleName(summaryStyleName(l10n, m_style)); });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal w = m_owner->dotWidth(m_style);
        // Centres the dot in the 22 by 17 box. A current dot 14 wide starts at x = (22 - 14) / 2 =
        // 4, one 5 wide at 8.5, and both at y = (17 - 5) / 2 = 6.
        const QRectF dot((width() - w) / 2, (height() - 5) / 2.0, w, 5);
        // Painted before the dot so that the dot lies on top of the mark.
        if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, tlRoundedPath(QRectF(rect()), 6));
        p.setPen(Qt::NoPen);
        p.setBrush(m_owner->dotColor(m_style));
        p.drawRoundedRect(dot, 3, 3);
    }

private:
    SummaryStyleDots* m_owner;
    SummaryStyle m_style;
};

}  // namespace


// ---- motion

SummaryMotion::SummaryMotion(QWidget* card, SummaryStyle style, int completed)
    : QObject(card),
      m_card(card),
      m_style(style),
      m_completed(completed),
      m_loop(tlProgressAnimation(this, kLoopMs)),
      m_intro(tlProgressAnimation(this, kIntroMs)),
      m_burst(tlProgressAnimation(this, kBurstMs)),
      m_turn(new TlTween(0, this)) {
    m_loop->setLoopCount(-1);
    // Only the card is watched from here on. Its window is picked up at Show, since the card may
    // not yet sit in its final window when this object is built.
    card->installEventFilter(this);
}

bool SummaryMotion::eventFilter(QObject* watched, QEvent* event) {
    // A card that is not seen does no work: its loop pauses while it is hidden, while its window is minimised
    // and while another window is active.
    if (watched == m_card) {
        switch (event->type()) {
        case QEvent::Show: {
            // Has to come before syncLoop, so that later state changes of the window the card is
            // now in are heard.
            watchWindow();
            // Shown while another window is active (the card hidden, it heard nothing of the change): still until
            // its window is active again.
            const QWidget* active = QApplication::activeWindow();
            // With no active window in this application the pointer is null, and the card then
            // counts as active.
            m_inactive = active && active != m_card->window();
            syncLoop();
            break;
        }
        case QEvent::Hide:
            syncLoop();
            break;
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            m_inactive = event->type() == QEvent::WindowDeactivate;
            syncLoop();
            break;
        default:
            break;
        }
    } else if (watched == m_window && event->type() == QEvent::WindowStateChange) {
        syncLoop();
    }
    // The filter only observes: events go on to the card and the window as usual.
    return QObject::eventFilter(watched, event);
}

// Moves the filter to the window the card is in now and does nothing if that is already watched. A
// card that is its own window already carries the filter. m_window is a QPointer, so a window
// destroyed in the meantime reads as null and is not touched.
void SummaryMotion::watchWindow() {
    QWidget* window = m_card->window();
    if (window == m_window || window == m_card) return;
    if (m_window) m_window->removeEventFilter(this);
    m_window = window;
    window->installEventFilter(this);
}

bool SummaryMotion::reduced() const {
    return TlMotion::isReduced(m_card);
}

// Can be called repeatedly: the entrance starts only if it is stopped at time 0, that is, if it
// has not played yet. A later theme change therefore does not replay it.
void SummaryMotion::dependenciesChanged() {
    if (reduced()) {
        m_intro->stop();
        // Jumping to the end shows the finished entrance. It also leaves the time above 0, so
        // turning reduced motion off later does not start the entrance late.
        m_intro->setCurrentTime(m_intro->duration());
        m_burst->stop();
    } else if (m_intro->state() == QAbstractAnimation::Stopped && m_intro->currentTime() == 0) {
        m_intro->start();
    }
    syncLoop();
}

// Brings the loop into the state that fits the current style, motion setting and visibility. It
// works from the animation's present state, so calling it again without a change does nothing. The
// state checks also matter to Qt, which warns when a stopped animation is paused or a running one
// resumed.
void SummaryMotion::syncLoop() {
    const bool loops = m_style != SummaryStyle::classic && !reduced();
    const bool seen = m_card->isVisible() && !m_inactive && !(m_card->window()->windowState() & Qt::WindowMinimized);
    const QAbstractAnimation::State state = m_loop->state();
    if (!loops) {
        // Stopping gives up the position, as Qt starts a stopped animation from time 0, whereas
        // the pause below keeps it.
        if (state != QAbstractAnimation::Stopped) m_loop->stop();
    } else if (!seen) {
        // Goes on where it stood once seen again.
        if (state == QAbstractAnimation::Running) m_loop->pause();
    } else if (state == QAbstractAnimation::Paused) {
        m_loop->resume();
    } else if (state == QAbstractAnimation::Stopped) {
        m_loop->start();
    }
}

// Both comparisons are made before the fields are overwritten, and the fields are stored before
// syncLoop, which reads m_style. They are stored under reduced motion too, so a rise that happened
// then does not set off a burst at a later call.
void SummaryMotion::update(SummaryStyle style, int completed) {
    const bool styleChanged = style != m_style;
    const bool rose = completed > m_completed;
    m_style = style;
    m_completed = completed;
    syncLoop();
    if (reduced()) return;
    if (rose) playBurst();
    if (styleChanged) replayIntro();
}

void SummaryMotion::replayIntro() {
    if (reduced()) {
        m_intro->setCurrentTime(m_intro->duration());
        return;
    }
    m_intro->stop();
    m_intro->setCurrentTime(0);
    m_intro->start();
}

void SummaryMotion::playBurst() {
    if (reduced()) return;
    m_burst->stop();
    m_burst->setCurrentTime(0);
    m_burst->start();
}

// Turns a drag into a share of the card's width: 150 px on a card 300 px wide gives 0.5, and -400
// px is held at -1. A width of zero or less is ignored, which also avoids dividing by zero.
void SummaryMotion::dragUpdate(qreal distance, qreal width) {
    if (width <= 0) return;
    m_turn->jumpTo(std::clamp(distance / width, -1.0, 1.0));
}

// Speed is checked before distance, and both limits are exclusive. A turn of 0.4 released at 100
// px/s gives -1, while the same turn released at -800 px/s gives +1. A turn of exactly 0.3 with a
// slow release gives 0 and settles back.
int SummaryMotion::releaseStep(qreal turn, qreal velocity) {
    // A fling goes the way it was thrown, even against a turn already past the threshold.
    if (std::abs(velocity) > kFlingSpeed) return velocity > 0 ? -1 : 1;
    if (std::abs(turn) > kTurnThreshold) return turn > 0 ? -1 : 1;
    return 0;
}

void SummaryMotion::dragEnd(qreal velocity, const std::function<void(int)>& step) {
    const int delta = releaseStep(m_turn->value(), velocity);
    const int ms = TlMotion::of(m_card, kTurnMs);
    if (delta == 0) {
        m_turn->animateTo(0, ms);
        return;
    }
    // Dragged right (delta -1) the card turns over to the right, and the other way round.
    const qreal target = delta < 0 ? 1 : -1;
    // The turn goes back to 0 before the step is reported, so the face chosen by the callback
    // starts out flat instead of turned over. An empty callback is allowed and only resets the
    // turn.
    auto done = [this, delta, step] {
        m_turn->jumpTo(0);
        if (step) step(delta);
    };
    // With no duration there is nothing to wait for: the turn still passes through its end value,
    // and the step is reported before this method returns.
    if (ms == 0) {
        m_turn->jumpTo(target);
        done();
        return;
    }
    // The slot must run once only, otherwise the end of a later settle-back would report this step
    // again. It therefore cuts its own connection. The handle lives on the heap because connect
    // returns it only after the lambda that needs it has been built.
    auto* connection = new QMetaObject::Connection;
    *connection = connect(m_turn, &TlTween::finished, this, [connection, done] {
        QObject::disconnect(*connection);
        delete connection;
        done();
    });
    m_turn->animateTo(target, ms);
}

// ---- ink

int SummaryInk::changeEventType() {
    // Registered on first use and kept, so senders and receivers compare against the same number
    // for the life of the process.
    static const int type = QEvent::registerEventType();
    return type;
}

SummaryInkColors SummaryInk::hero(const TlColors& c) {
    return {c.onAccent, tlWithAlpha(c.onAccent, 0.7), tlWithAlpha(c.onAccent, 0.12),
            tlWithAlpha(c.onAccent, 0.12)};
}

SummaryInkColors SummaryInk::flat(const QWidget* themed) {
    const TlColors& c = TlTheme::of(themed).colors();
    return {c.text, c.text3, c.border, c.surface2};
}

// The colours live in a direct child object of the holder, created on the first call and reused
// afterwards, so a holder has one set and Qt deletes it with the holder. Equal colours return
// early and cause no repaints.
void SummaryInk::set(QWidget* holder, const SummaryInkColors& colors) {
    SummaryInk* ink = holder->findChild<SummaryInk*>(QString(), Qt::FindDirectChildrenOnly);
    if (!ink) ink = new SummaryInk(holder);
    if (ink->m_colors == colors) return;
    ink->m_colors = colors;
    // The search covers widgets at every depth below the holder, but not the holder itself.
    // Widgets under a nested holder get the event too, and find their own nearer colours again
    // when they look them up.
    const QList<QWidget*> under = holder->findChildren<QWidget*>();
    for (QWidget* w : under) {
        QEvent changed{QEvent::Type(changeEventType())};
        QCoreApplication::sendEvent(w, &changed);
    }
}

// Walks from the widget itself up through its parents and takes the first holder found, so an
// inner holder wins over an outer one.
const SummaryInkColors& SummaryInk::colorsOf(const QWidget* w) {
    for (const QWidget* at = w; at; at = at->parentWidget()) {
        if (auto* ink = at->findChild<SummaryInk*>(QString(), Qt::FindDirectChildrenOnly)) return ink->m_colors;
    }
    // Built once from the light palette and then kept, so these colours do not follow a theme
    // change.
    static const SummaryInkColors fallback = hero(TlColors::light());
    return fallback;
}

QColor SummaryInk::inkOf(const QWidget* w) {
    return colorsOf(w).ink;
}
QColor SummaryInk::ink2Of(const QWidget* w) {
    return colorsOf(w).ink2;
}
QColor SummaryInk::ruleOf(const QWidget* w) {
    return colorsOf(w).rule;
}
QColor SummaryInk::panelOf(const QWidget* w) {
    return colorsOf(w).panel;
}

// ---- style dots

SummaryStyleDots::SummaryStyleDots(SummaryStyle current, std::function<void(SummaryStyle)> select,
                                   std::optional<QColor> fixedColor, QWidget* parent)
    : QWidget(parent), m_current(current), m_select(std::move(select)), m_fixed(fixedColor) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // A fixed colour also selects the compact form: without the stretches and with a fixed width
    // the row is as wide as its dots. Otherwise the dots are centred in the space available.
    if (!m_fixed) row->addStretch(1);
    for (SummaryStyle style : kStyles) {
        // Starts at the final width, so the setCurrent call below has no distance to animate when
        // the dots first appear.
        auto* tween = new TlTween(style == current ? 14 : 5, this);
        auto* dot = new StyleDot(this, style);
        connect(tween, &TlTween::changed, dot, [dot] { dot->update(); });
        connect(dot, &QAbstractButton::clicked, this, [this, style] {
            // m_current is left alone here. The highlight moves when setCurrent is called, so a
            // choice that is not taken up leaves the dots as they were.
            if (style != m_current && m_select) m_select(style);
        });
        m_widths << tween;
        m_dots << dot;
        row->addWidget(dot);
    }
    if (!m_fixed) row->addStretch(1);
    // Needs both lists filled, as it goes through them by index. It gives the dots their enabled
    // state and cursor.
    setCurrent(current);
    setSizePolicy(m_fixed ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SummaryStyleDots::setCurrent(SummaryStyle style) {
    m_current = style;
    for (int i = 0; i < 4; ++i) {
        const bool isCurrent = kStyles[i] == style;
        m_widths[i]->animateTo(isCurrent ? 14 : 5, TlMotion::of(this, kDotsMs));
        QAbstractButton* dot = m_dots[i];
        // The current dot has no action.
        dot->setEnabled(!isCurrent);
        dot->setCursor(isCurrent ? Qt::ArrowCursor : Qt::PointingHandCursor);
        dot->update();
    }
}

qreal SummaryStyleDots::dotWidth(SummaryStyle style) const {
    return m_widths[int(style)]->value();
}

QColor SummaryStyleDots::dotColor(SummaryStyle style) const {
    const bool isCurrent = style == m_current;
    if (m_fixed) return isCurrent ? *m_fixed : tlWithAlpha(*m_fixed, 0.35);
    return isCurrent ? SummaryInk::inkOf(this) : SummaryInk::ruleOf(this);
}

// The dots do not react to colour events themselves, so their owner asks them to repaint.
bool SummaryStyleDots::event(QEvent* event) {
    if (isInkEvent(event))
        for (QAbstractButton* dot : m_dots) dot->update();
    return QWidget::event(event);
}

// ---- count-up

SummaryCountUp::SummaryCountUp(int value, const TlTextStyle& style, QWidget* parent)
    : TlLabel(QString::number(value), parent),
      m_value(value),
      m_from(value),
      m_anim(tlProgressAnimation(this, kCountMs, TlCurves::easeOutCubic())) {
    setFixedStyle(style);
    // Figures of equal width keep the number from jittering sideways while it counts.
    setTabular(true);
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void SummaryCountUp::setValue(int value) {
    if (value == m_value) return;
    // Read before m_value changes and before the animation stops, because shownValue depends on
    // both. Going from 3 to 11, the number shows 3 + 8 * 0.5 = 7 at half progress. If 20 arrives
    // at that moment, it counts on from 7 instead of jumping to 11 or back to 3.
    m_from = shownValue();
    m_value = value;
    setText(QString::number(value));  // the final text: what assistive technology reads and the width
    m_anim->stop();
    const int ms = TlMotion::of(this, kCountMs);
    if (ms == 0) {
        m_anim->setCurrentTime(m_anim->duration());
    } else {
        m_anim->setCurrentTime(0);
        m_anim->start();
    }
    update();
}

int SummaryCountUp::shownValue() const {
    // Outside a running count the target itself is returned, which makes the first value and the
    // end of a count exact, with no rounding.
    if (m_anim->state() != QAbstractAnimation::Running) return m_value;
    const qreal t = m_anim->currentValue().toReal();
    return int(std::lround(m_from + (m_value - m_from) * t));
}

// The painted text differs from text(): the label holds the final number while this one is still
// counting.
QString SummaryCountUp::displayText() const {
    return QString::number(shownValue());
}

// ---- stat column

SummaryOrbitStat::SummaryOrbitStat(int position, int value, const QString& label, const QColor& dotColor,
                                   bool outlined, std::optional<QColor> numberColor, QWidget* parent)
    : QWidget(parent),
      m_number(new SummaryCountUp(value, tlTextRoles().figure.withHeight(1.1))),
      m_label(new TlLabel(label)),
      m_numberColor(numberColor) {
    installSummaryAccessibility();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    m_dot = new QWidget;
    m_dot->setFixedSize(8, 8);
    // Paints the dot as an event filter, which spares a separate widget class. It is a child of
    // the dot and goes away with it.
    struct DotPainter : QObject {
        QColor color;
        bool outlined;
        DotPainter(QObject* parent, QColor c, bool o) : QObject(parent), color(c), outlined(o) {}
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() != QEvent::Paint) return false;
            auto* w = static_cast<QWidget*>(o);
            QPainter p(w);
            p.setRenderHint(QPainter::Antialiasing);
            if (outlined) {
                p.setPen(QPen(color, 1.5));
                p.setBrush(Qt::NoBrush);
                // The inset of 0.75 is half the pen width, so the outer edge of the ring runs from
                // 0 to 0.75 + 6.5 + 0.75 = 8 and matches the size of the filled dot.
                p.drawEllipse(QRectF(0.75, 0.75, 6.5, 6.5));
            } else {
                p.setPen(Qt::NoPen);
                p.setBrush(color);
                p.drawEllipse(QRectF(0, 0, 8, 8));
            }
            // Marks the paint event as handled, so the plain widget does not paint as well.
            return true;
        }
    };
    m_dot->installEventFilter(new DotPainter(m_dot, dotColor, outlined));
    row->addWidget(m_dot, 0, Qt::AlignVCenter);
    row->addWidget(m_number, 0, Qt::AlignVCenter);
    row->addStretch(1);
    column->addLayout(row);
    m_label->setStyleRole(&TlTextTheme::micro);
    m_label->setWrapping(true, 2);
    m_label->setWholeWords(true);
    column->addWidget(m_label);
    m_fade = new TlFadeIn(this, position + 2);
    // Gives the labels a first colour. If the column has no parent yet this is the fallback, and
    // the events in isInkEvent bring the right colour later.
    applyInk();
}

void SummaryOrbitStat::setValue(int value, const QString& label) {
    m_number->setValue(value);
    m_label->setText(label);
}

QString SummaryOrbitStat::accessibleText() const {
    // Uses the target value and not the number painted at the moment, so a reader does not hear a
    // figure from the middle of a count.
    return m_label->text() + QLatin1Char(' ') + QString::number(m_number->value());
}

void SummaryOrbitStat::applyInk() {
    // A colour given for the number wins over the face's ink, but the label follows the face in
    // either case.
    m_number->setColorOverride(m_numberColor ? *m_numberColor : SummaryInk::inkOf(this));
    m_label->setColorOverride(SummaryInk::ink2Of(this));
}

bool SummaryOrbitStat::event(QEvent* event) {
    if (isInkEvent(event)) applyInk();
    return QWidget::event(event);
}

// ---- rule and focus key

SummaryHeroRule::SummaryHeroRule(QWidget* parent) : QWidget(parent) {
    setFixedWidth(1);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void SummaryHeroRule::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A little shorter than the stat columns beside it.
    const int inset = std::min(6, height() / 8);
    p.fillRect(QRect(0, inset, 1, height() - 2 * inset), SummaryInk::ruleOf(this));
}

bool SummaryHeroRule::event(QEvent* event) {
    // The colour is looked up on each paint, so nothing is stored here and a repaint is enough.
    if (event->type() == SummaryInk::changeEventType()) update();
    return QWidget::event(event);
}

SummaryFocusKey::SummaryFocusKey(const QColor& color, const QString& text, QWidget* parent)
    : QWidget(parent), m_label(new TlLabel(text)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* dot = new QWidget;
    dot->setFixedSize(7, 7);
    dot->setAutoFillBackground(false);
    struct Dot : QObject {
        QColor color;
        Dot(QObject* parent, QColor c) : QObject(parent), color(c) {}
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() != QEvent::Paint) return false;
            QPainter p(static_cast<QWidget*>(o));
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            p.drawEllipse(QRectF(0, 0, 7, 7));
            return true;
        }
    };
    // The filter belongs to the dot and lives as long as it does. The colour is fixed at
    // construction, while the text colour follows the face.
    dot->installEventFilter(new Dot(dot, color));
    row->addWidget(dot, 0, Qt::AlignVCenter);
    m_label->setStyleRole(&TlTextTheme::micro);
    m_label->setMinimumWidth(0);
    m_label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    row->addWidget(m_label, 1, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    m_label->setColorOverride(SummaryInk::ink2Of(this));
}

bool SummaryFocusKey::event(QEvent* event) {
    if (isInkEvent(event)) m_label->setColorOverride(SummaryInk::ink2Of(this));
    return QWidget::event(event);
}

// ---- classic tile

SummaryTile::SummaryTile(const QString& label, const std::optional<QString>& value, std::optional<QColor> color,
                         const std::optional<QList<Pair>>& pairs, QWidget* parent)
    : QWidget(parent), m_label(new TlLabel(label)) {
    installSummaryAccessibility();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new TlCard;
    outer->addWidget(card);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_label->setStyleRole(&TlTextTheme::bodySmall, &TlColors::text3);
    m_label->setWrapping(true, 2);
    column->addWidget(m_label);
    const auto colored = [&color](TlLabel* l) {
        if (color) l->setColorOverride(*color);
    };
    // If pairs are given, value is not used. Without pairs, a missing value becomes an empty
    // label, so m_values still has one entry.
    if (!pairs) {
        auto* v = new TlLabel(value.value_or(QString()));
        v->setFixedStyle(tlTextRoles().figure.withHeight(1.0), &TlColors::text);
        colored(v);
        m_values << v;
        column->addWidget(v);
    } else {
        auto* wrap = new QWidget;
        auto* flow = new TlWrapLayout(wrap, 14, 4);
        for (const Pair& pair : *pairs) {
            auto* item = new QWidget;
            auto* itemColumn = new QVBoxLayout(item);
            itemColumn->setContentsMargins(0, 0, 0, 0);
            itemColumn->setSpacing(0);
            auto* v = new TlLabel(pair.second);
            v->setStyleRole(&TlTextTheme::figureSmall, &TlColors::text);
            colored(v);
            auto* l = new TlLabel(pair.first);
            l->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
            itemColumn->addWidget(v);
            itemColumn->addWidget(l);
            // Both lists grow together in this loop, so the same index gives a pair's value and
            // its label. accessibleText relies on that.
            m_values << v;
            m_pairLabels << l;
            flow->addWidget(item);
        }
        column->addWidget(wrap);
    }
    card->setChild(content);
}

// Joins the texts in reading order. A tile "Tasks" with the pairs ("Open", "3") and ("Done", "5")
// reads "Tasks Open 3 Done 5". In the single-value form m_pairLabels is empty, so the index check
// skips it and the result is the label followed by the value.
QString SummaryTile::accessibleText() const {
    QStringList parts{m_label->text()};
    for (int i = 0; i < m_values.size(); ++i) {
        if (i < m_pairLabels.size()) parts << m_pairLabels[i]->text();
        parts << m_values[i]->text();
    }
    return parts.join(QLatin1Char(' '));
}

}  // namespace tallowen
