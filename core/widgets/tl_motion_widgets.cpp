#include "core/widgets/tl_motion_widgets.h"

#include <QEvent>
#include <QPointer>
#include <QRegion>
#include <cmath>
#include <QPainter>
#include <QVariantAnimation>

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

namespace {

constexpr qreal kGlowReach = 8;   // the widest the glow grows beyond the dot
constexpr qreal kGlowSteps = 32;  // per cycle: a soft pulse needs no more
const QColor kLiveGreen(0x32, 0xD5, 0x83);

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
    void applyMask() {
        if (m_backdrop.isValid()) setMask(QRegion(rect(), QRegion::Ellipse));
        else clearMask();
    }
    qreal step = 0;

protected:
    void resizeEvent(QResizeEvent*) override { applyMask(); }
    void paintEvent(QPaintEvent*) override {
        if (!m_dot) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_backdrop.isValid()) p.fillRect(rect(), m_backdrop);
        p.setPen(Qt::NoPen);
        const QRectF dot(QPointF(m_dot->pos() - pos()), QSizeF(m_dot->m_size, m_dot->m_size));
        if (const qreal opacity = TlLiveDot::glowOpacity(step); opacity > 0) {
            QColor color = kLiveGreen;
            color.setAlphaF(float(opacity));
            const qreal radius = m_dot->m_size / 2 + TlLiveDot::glowSpread(step);
            p.setBrush(color);
            p.drawEllipse(dot.center(), radius, radius);
        }
        p.setBrush(kLiveGreen);
        p.drawEllipse(dot);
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
    const qreal run = qreal(tlClock(this).elapsedMs() - m_since) / TlDurations::liveDot;
    return run + m_from - std::floor(run + m_from);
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
    if (TlMotion::isReduced(this) || !isVisible()) {
        // Stands where it was.
        if (isPulsing()) {
            m_from = cycle();
            m_tick = {};
        }
    } else if (!isPulsing()) {
        Clock& clock = tlClock(this);
        m_since = clock.elapsedMs();
        m_tick = clock.repeating(qint64(TlDurations::liveDot / kGlowSteps), [this] { updateGlow(); });
    }
    updateGlow();
}

void TlLiveDot::updateGlow() {
    // The glow moves in steps of 1/32 of the cycle (50 ms); between steps, and while it has faded, there is
    // nothing to paint.
    const qreal step = std::floor(cycle() * kGlowSteps) / kGlowSteps;
    if (!m_glow) return;
    const bool seen = glowOpacity(step) > 0 || glowOpacity(m_glow->step) > 0;
    m_glow->step = step;
    if (step != m_shownStep && seen) m_glow->update();
    m_shownStep = step;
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
        m_glow->step = std::floor(cycle() * kGlowSteps) / kGlowSteps;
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
    p.setBrush(kLiveGreen);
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
    if (e->type() == QEvent::Show || e->type() == QEvent::Hide || e->type() == TlThemeChangeEvent::eventType()) sync();
    return r;
}

}  // namespace tallowen
