#include "core/widgets/tl_motion_widgets.h"

#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

#include "core/theme/tl_motion.h"
#include "core/theme/tl_theme.h"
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

TlLiveDot::TlLiveDot(qreal size, QWidget* parent)
    : QWidget(parent), m_size(size), m_controller(tlProgressAnimation(this, TlDurations::liveDot)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_controller->setLoopCount(-1);
    connect(m_controller, &QVariantAnimation::valueChanged, this, [this] { updateGlow(); });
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
    return m_controller->currentValue().toReal();
}
bool TlLiveDot::isPulsing() const {
    return m_controller->state() == QAbstractAnimation::Running;
}

void TlLiveDot::sync() {
    if (TlMotion::isReduced(this) || !isVisible()) {
        if (m_controller->state() == QAbstractAnimation::Running) m_controller->pause();
    } else if (m_controller->state() == QAbstractAnimation::Paused) {
        m_controller->resume();
    } else if (m_controller->state() == QAbstractAnimation::Stopped) {
        m_controller->start();
    }
    updateGlow();
}

void TlLiveDot::updateGlow() {
    // The glow moves in steps of 1/32 of the cycle (50 ms): a soft pulse needs no more, and each step
    // repaints what lies under the glow. Between steps the layer sees the same shadows and does nothing.
    constexpr qreal kSteps = 32;
    const qreal t = std::floor(cycle() * kSteps) / kSteps;
    TlShadowList glow;
    if (glowOpacity(t) > 0)
        glow.append(TlShadow{QColor(0x32, 0xD5, 0x83, int(255 * glowOpacity(t))), {0, 0}, 0, glowSpread(t)});
    TlLayer::of(this)->setShadows(glow, m_size / 2, QRectF(0, 0, m_size, m_size));
}

void TlLiveDot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x32, 0xD5, 0x83));
    p.drawEllipse(QRectF(0, 0, m_size, m_size));
}

bool TlLiveDot::event(QEvent* e) {
    const bool r = QWidget::event(e);
    if (e->type() == QEvent::Show || e->type() == QEvent::Hide ||
        e->type() == TlThemeChangeEvent::eventType())
        sync();
    return r;
}

}  // namespace tallowen
