#include "core/widgets/tl_motion_widgets.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/theme/tl_motion.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_clock.h"
#include "core/widgets/tl_layer.h"

namespace tallowen {

namespace {

// A removed entrance or fade-in leaves its widget in place.
void settle(QWidget* target) {
    if (!target) return;
    TlLayer* layer = TlLayer::of(target);
    layer->setOpacity(1);
    layer->setTranslation({});
}

}  // namespace

TlEntrance::TlEntrance(QWidget* target, const QPointF& offset, qreal fromOpacity, int ms)
    : QObject(target),
      m_target(target),
      m_offset(offset),
      m_fromOpacity(fromOpacity),
      m_controller(tlProgressAnimation(this, ms, TlCurves::easeOutCubic())) {
    connect(m_controller, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { apply(v.toReal()); });
    apply(0);
    TlMotion::playAfterFirstFrame(target, m_controller);
    if (ms == 0) apply(1);
}

TlEntrance::~TlEntrance() {
    settle(m_target);
}

void TlEntrance::apply(qreal v) {
    m_value = v;
    if (!m_target) return;
    TlLayer* layer = TlLayer::of(m_target);
    layer->setOpacity(m_fromOpacity + (1 - m_fromOpacity) * v);
    layer->setTranslation(v >= 1 ? QPointF() : m_offset * (1 - v));
}

TlFadeIn::TlFadeIn(QWidget* target, int index)
    : QObject(target),
      m_target(target),
      m_delay(delayFor(index)),
      m_controller(tlProgressAnimation(this, TlDurations::fadeIn + m_delay)) {
    connect(m_controller, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { apply(v.toReal()); });
    apply(0);
    TlMotion::playAfterFirstFrame(target, m_controller);
}

TlFadeIn::~TlFadeIn() {
    settle(m_target);
}

void TlFadeIn::apply(qreal raw) {
    // The motion runs over the part of the controller after the delay.
    const qreal begin = qreal(m_delay) / (TlDurations::fadeIn + m_delay);
    const qreal local = raw >= 1 ? 1 : qBound(0.0, (raw - begin) / (1 - begin), 1.0);
    m_value = TlCurves::standard().valueForProgress(local);
    if (!m_target) return;
    TlLayer* layer = TlLayer::of(m_target);
    layer->setOpacity(m_value);
    layer->setTranslation(m_value >= 1 ? QPointF() : QPointF(0, 0.04 * m_target->height() * (1 - m_value)));
}

TlStateSwitcher::TlStateSwitcher(QWidget* parent) : QWidget(parent) {}

int TlStateSwitcher::outgoingCount() const {
    int n = 0;
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w != m_current && w->property("tlOutgoing").toBool()) ++n;
    return n;
}

void TlStateSwitcher::place(QWidget* child) {
    QSize size = this->size().boundedTo(child->maximumSize());
    child->setGeometry(QRect(QPoint((width() - size.width()) / 2, 0), size));
}

void TlStateSwitcher::takeTabPlace(QWidget* child) {
    // A widget given a parent goes to the end of the window's focus chain: a list that arrives after the
    // button below it would be reached by Tab after that button. Its controls move to where it stands.
    QList<QWidget*> controls;
    if (child->focusPolicy() & Qt::TabFocus) controls.append(child);
    for (QWidget* w = child->nextInFocusChain(); w && w != child; w = w->nextInFocusChain())
        if (child->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus)) controls.append(w);
    if (controls.isEmpty()) return;
    // After the last control that comes before this switcher (a control without focus cannot lead the order).
    // The chain starts at the window, so the walk stops there: a switcher first in its window is left alone.
    QWidget* previous = nullptr;
    for (QWidget* w = previousInFocusChain(); w && w != this && w != window(); w = w->previousInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && !isAncestorOf(w)) {
            previous = w;
            break;
        }
    }
    if (!previous) return;
    for (QWidget* control : controls) {
        QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

void TlStateSwitcher::setChild(const QVariant& key, QWidget* child) {
    QWidget* old = m_current;
    const bool sameKey = old && key == m_key;
    m_key = key;
    m_current = child;
    if (child) {
        child->setParent(this);
        place(child);
        child->show();
        child->raise();
        takeTabPlace(child);
    }
    updateGeometry();
    if (!old) return;
    const int ms = TlMotion::of(this, TlDurations::switcher);
    if (sameKey || ms == 0) {
        delete old;
        return;
    }
    // The old child fades out beneath the new one, which fades in.
    old->setProperty("tlOutgoing", true);
    old->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* out = new TlTween(1, old);
    connect(out, &TlTween::changed, old, [old](qreal v) { TlLayer::of(old)->setOpacity(v); });
    connect(out, &TlTween::finished, old, &QObject::deleteLater);
    out->animateTo(0, ms, TlCurves::easeOut());
    if (child) {
        auto* in = new TlTween(0, child);
        TlLayer::of(child)->setOpacity(0);
        connect(in, &TlTween::changed, child, [child](qreal v) { TlLayer::of(child)->setOpacity(v); });
        in->animateTo(1, ms, TlCurves::standard());
    }
}

QSize TlStateSwitcher::sizeHint() const {
    return m_current ? m_current->sizeHint() : QSize(0, 0);
}
QSize TlStateSwitcher::minimumSizeHint() const {
    return m_current ? m_current->minimumSizeHint() : QSize(0, 0);
}

bool TlStateSwitcher::hasHeightForWidth() const {
    return m_current && m_current->hasHeightForWidth();
}

int TlStateSwitcher::heightForWidth(int width) const {
    if (!m_current) return -1;
    return m_current->heightForWidth(qMin(width, m_current->maximumWidth()));
}

bool TlStateSwitcher::event(QEvent* event) {
    // The shown child's size changed (new texts, a new row): the switcher's own size follows it.
    if (event->type() == QEvent::LayoutRequest) updateGeometry();
    return QWidget::event(event);
}

void TlStateSwitcher::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->isWindow()) place(w);
}

// --- TlDotBeat ---------------------------------------------------------------------------------------------

namespace {

// One clock's beat: a repeating timer while any dot steps on it, or one wait while they all rest.
class DotBeat {
public:
    explicit DotBeat(Clock& clock) : m_clock(clock) {}

    quint64 add(std::function<qint64()> step) {
        m_steps.push_back({++m_lastId, std::move(step)});
        // A dot that joins moves from the next beat on, even while the others rest.
        if (!m_firing && (!m_tick.isActive() || m_resting)) beat();
        return m_lastId;
    }
    // True when the beat has no dot left and may go (never while it fires: it goes once the round ends).
    bool remove(quint64 id) {
        for (auto it = m_steps.begin(); it != m_steps.end(); ++it) {
            if (it->id != id) continue;
            if (m_firing) it->step = nullptr;
            else m_steps.erase(it);
            break;
        }
        return !m_firing && m_steps.empty();
    }
    int count() const {
        return int(std::count_if(m_steps.begin(), m_steps.end(), [](const Member& m) { return bool(m.step); }));
    }

private:
    struct Member {
        quint64 id;
        std::function<qint64()> step;
    };
    void beat() {
        m_resting = false;
        m_tick = m_clock.repeating(TlDotBeat::stepMs, [this] { fire(); });
    }
    void fire();

    Clock& m_clock;
    TimerHandle m_tick;
    std::vector<Member> m_steps;
    quint64 m_lastId = 0;
    bool m_firing = false;
    bool m_resting = false;
};

std::unordered_map<const Clock*, std::unique_ptr<DotBeat>>& dotBeats() {
    static std::unordered_map<const Clock*, std::unique_ptr<DotBeat>> beats;
    return beats;
}

void DotBeat::fire() {
    m_firing = true;
    // The soonest moment a dot changes next: none sooner than the next beat.
    const qint64 now = m_clock.elapsedMs();
    qint64 next = std::numeric_limits<qint64>::max();
    // By index: a step may make a dot that joins (appended) or drop one (left empty until the round ends).
    for (std::size_t i = 0; i < m_steps.size(); ++i) {
        if (!m_steps[i].step) continue;
        const std::function<qint64()> step = m_steps[i].step;
        next = std::min(next, std::max(step(), now + TlDotBeat::stepMs));
    }
    m_firing = false;
    std::erase_if(m_steps, [](const Member& m) { return !m.step; });
    if (m_steps.empty()) {
        dotBeats().erase(&m_clock);  // the beat, and this with it, is gone
        return;
    }
    if (next > now + TlDotBeat::stepMs) {
        // Every dot rests (a faded glow): one wake when the first moves again, then the beat anew.
        m_resting = true;
        m_tick = m_clock.singleShot(next - now, [this] {
            beat();
            fire();
        });
    } else if (m_resting) {
        beat();
    }
}

class BeatMembership final : public TimerHandle::Impl {
public:
    BeatMembership(const Clock* clock, quint64 id) : m_clock(clock), m_id(id) {}
    void cancel() override {
        if (!m_clock) return;
        auto& beats = dotBeats();
        if (const auto found = beats.find(m_clock); found != beats.end() && found->second->remove(m_id))
            beats.erase(found);
        m_clock = nullptr;
    }
    bool isActive() const override { return m_clock != nullptr; }

private:
    const Clock* m_clock;
    quint64 m_id;
};

}  // namespace

TimerHandle TlDotBeat::join(Clock& clock, std::function<qint64()> step) {
    std::unique_ptr<DotBeat>& beat = dotBeats()[&clock];
    if (!beat) beat = std::make_unique<DotBeat>(clock);
    return TimerHandle(std::make_unique<BeatMembership>(&clock, beat->add(std::move(step))));
}

int TlDotBeat::dotsOn(const Clock& clock) {
    const auto found = dotBeats().find(&clock);
    return found == dotBeats().end() ? 0 : found->second->count();
}

// --- TlLiveDot ---------------------------------------------------------------------------------------------

namespace {

constexpr qreal kGlowReach = 8;  // the widest the glow grows beyond the dot
// Steps per cycle: one a beat.
constexpr int kGlowSteps = TlDurations::liveDot / TlDotBeat::stepMs;

int glowStepOf(qreal cycle) {
    return qBound(0, int(std::floor(cycle * kGlowSteps)), kGlowSteps - 1);
}

// The glow and the dot at a step of the cycle, on a clear ground, drawn once per dot size and device pixel
// ratio: a step of a shown glow copies its frame and draws nothing anew. The steps after the glow has faded
// share the frame of the dot alone. (The live green is the same in both themes.)
const QImage& glowFrame(const QColor& green, qreal size, qreal dpr, int step) {
    struct Frames {
        QColor green;
        qreal size;
        qreal dpr;
        std::vector<QImage> images;  // by step; the last: the dot alone
    };
    static std::vector<Frames> made;
    auto found = std::find_if(made.begin(), made.end(), [&](const Frames& f) {
        return f.green == green && f.size == size && f.dpr == dpr;
    });
    if (found == made.end())
        found = made.insert(made.end(), Frames{green, size, dpr, std::vector<QImage>(kGlowSteps + 1)});
    const qreal opacity = TlLiveDot::glowOpacity(qreal(step) / kGlowSteps);
    QImage& image = found->images[opacity > 0 ? std::size_t(step) : std::size_t(kGlowSteps)];
    if (!image.isNull()) return image;
    const qreal side = size + 2 * kGlowReach;
    image = QImage(QSize(int(std::ceil(side * dpr)), int(std::ceil(side * dpr))), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF dot(kGlowReach, kGlowReach, size, size);
    if (opacity > 0) {
        QColor color = green;
        color.setAlphaF(float(opacity));
        const qreal radius = size / 2 + TlLiveDot::glowSpread(qreal(step) / kGlowSteps);
        p.setBrush(color);
        p.drawEllipse(dot.center(), radius, radius);
    }
    p.setBrush(green);
    p.drawEllipse(dot);
    return image;
}

}  // namespace

class TlLiveDot::Glow : public QWidget {
public:
    Glow(TlLiveDot* dot, QWidget* parent) : QWidget(parent), m_dot(dot) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setObjectName(QStringLiteral("tl-live-glow"));
    }
    // Opaque inside the glow's round when the colour beneath is known.
    void setBackdrop(const QColor& color) {
        m_backdrop = color;
        setAttribute(Qt::WA_OpaquePaintEvent, color.isValid());
        applyMask();
        update();
    }
    // Three bands of rectangles around the glow's round: every pixel the glow paints, and beyond it no further
    // than a quarter of its radius (the corners of the square stay out). A round's region holds a rectangle
    // for every other line, and a step pays for each one: in the clip of its paint and in the copies of the
    // frame to the screen.
    void applyMask() {
        if (!m_backdrop.isValid()) {
            clearMask();
            return;
        }
        const int radius = width() / 2;
        const int band = qRound(radius * 2.0 / 3);
        const int half = int(std::ceil(std::sqrt(qreal(radius * radius - band * band))));
        setMask(QRegion(0, radius - band, width(), 2 * band) + QRegion(radius - half, 0, 2 * half, height()));
    }
    int step = 0;

protected:
    void resizeEvent(QResizeEvent*) override { applyMask(); }
    void paintEvent(QPaintEvent*) override {
        if (!m_dot) return;
        QPainter p(this);
        if (m_backdrop.isValid()) p.fillRect(rect(), m_backdrop);
        p.drawImage(m_dot->pos() - pos() - QPoint(int(kGlowReach), int(kGlowReach)),
                    glowFrame(TlTheme::of(this).colors().live, m_dot->m_size, devicePixelRatioF(), step));
    }

private:
    QPointer<TlLiveDot> m_dot;
    QColor m_backdrop;
};

TlLiveDot::TlLiveDot(qreal size, QWidget* parent) : QWidget(parent), m_size(size) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

TlLiveDot::~TlLiveDot() {
    delete m_glow.data();
}

QSize TlLiveDot::sizeHint() const {
    return QSize(int(std::ceil(m_size)), int(std::ceil(m_size)));
}

qreal TlLiveDot::glowSpread(qreal cycle) {
    return 8 * qBound(0.0, cycle / 0.7, 1.0);
}
qreal TlLiveDot::glowOpacity(qreal cycle) {
    return (1 - qBound(0.0, cycle / 0.7, 1.0)) * 0.6;
}
qreal TlLiveDot::cycle() const {
    if (!isPulsing()) return m_from;
    // Every dot of a clock is at one point of its cycle, so they all rest at once and the beat sleeps meanwhile.
    const qint64 at = tlClock(this).elapsedMs() % TlDurations::liveDot;
    return qreal(at < 0 ? at + TlDurations::liveDot : at) / TlDurations::liveDot;
}
bool TlLiveDot::isPulsing() const {
    return m_tick.isActive();
}

QWidget* TlLiveDot::glow() const {
    return m_glow;
}

void TlLiveDot::setBackdrop(const QColor& color) {
    if (color == m_backdrop) return;
    m_backdrop = color;
    if (m_glow) m_glow->setBackdrop(color);
}

void TlLiveDot::sync() {
    if (TlMotion::isReduced(this) || !m_shown) {
        // Stands where it was.
        if (isPulsing()) {
            m_from = cycle();
            m_tick = {};
        }
    } else if (!isPulsing()) {
        m_tick = TlDotBeat::join(tlClock(this), [this] { return updateGlow(); });
    }
    updateGlow();
}

qint64 TlLiveDot::updateGlow() {
    // The glow moves a step a beat; while it has faded there is nothing to paint until the next cycle. The step
    // asks for a paint, so every dot and clock stepping on the beat is painted in one frame of the window.
    const qreal at = cycle();
    const int step = glowStepOf(at);
    if (m_glow) {
        const bool seen = glowOpacity(qreal(step) / kGlowSteps) > 0 || glowOpacity(qreal(m_glow->step) / kGlowSteps) > 0;
        m_glow->step = step;
        if (step != m_shownStep && seen) m_glow->update();
    }
    m_shownStep = step;
    if (!m_glow || glowOpacity(qreal(step) / kGlowSteps) > 0) return 0;
    // At rest: the next change comes with the next cycle.
    return tlClock(this).elapsedMs() + qMax<qint64>(1, qint64(std::ceil((1 - at) * TlDurations::liveDot)));
}

void TlLiveDot::followGlow() {
    QWidget* parent = parentWidget();
    if (!parent || isWindow()) {
        delete m_glow.data();
        return;
    }
    if (!m_glow) {
        m_glow = new Glow(this, parent);
        m_glow->setBackdrop(m_backdrop);
        m_glow->step = glowStepOf(cycle());
    } else if (m_glow->parentWidget() != parent) {
        m_glow->setParent(parent);
    }
    const int reach = int(std::ceil(kGlowReach));
    m_glow->setGeometry(geometry().adjusted(-reach, -reach, reach, reach));
    // Just above the dot, in the dot's place among its siblings. (Restacking the dot sends it a z-order
    // change, which comes back here with the order already right.)
    const QObjectList& siblings = parent->children();
    if (siblings.indexOf(m_glow.data()) != siblings.indexOf(this) + 1) {
        m_glow->stackUnder(this);
        stackUnder(m_glow);
    }
    m_glow->setVisible(!isHidden());
}

void TlLiveDot::paintEvent(QPaintEvent*) {
    // The glow above paints the dot while there is one.
    if (m_glow) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(TlTheme::of(this).colors().live);
    p.drawEllipse(QRectF(0, 0, m_size, m_size));
}

bool TlLiveDot::event(QEvent* e) {
    const bool r = QWidget::event(e);
    switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::ParentChange:
        case QEvent::ZOrderChange:
            followGlow();
            break;
        default:
            break;
    }
    // Show and Hide come also when the window is restored or minimised (spontaneous: the dot stays "visible").
    if (e->type() == QEvent::Show || e->type() == QEvent::Hide) m_shown = e->type() == QEvent::Show;
    if (e->type() == QEvent::Show || e->type() == QEvent::Hide || e->type() == TlThemeChangeEvent::eventType()) sync();
    return r;
}

}  // namespace tallowen
