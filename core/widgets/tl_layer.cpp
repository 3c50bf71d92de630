#include "core/widgets/tl_layer.h"

#include <QEvent>
#include <QGraphicsEffect>
#include <QPainter>
#include <QSplitter>
#include <QWidget>
#include <cmath>

#include "core/theme/tl_first_frame.h"
#include "core/theme/tl_shadow.h"

namespace tallowen {

class TlLayerEffect : public QGraphicsEffect {
public:
    explicit TlLayerEffect(TlLayer* layer) : m_layer(layer) {}

    void changed() {
        updateBoundingRect();
        update();
    }

    QRectF boundingRectFor(const QRectF& rect) const override {
        if (!m_layer) return rect;
        return rect.united(m_layer->transform().mapRect(rect));
    }

protected:
    void draw(QPainter* painter) override {
        // Painted from a snapshot even at rest (until the effect goes on the next turn): drawing the widget
        // straight through drawSource() paints the effects of widgets inside it onto a device this painter
        // already holds, which Qt refuses, so those widgets would be missing from the frame.
        const bool rest = !m_layer || m_layer->isAtRest();
        if (!rest && m_layer->opacity() <= 0) {
            // Nothing to see: the widget is not rendered at all (rows waiting for their entrance would
            // otherwise each be painted into a pixmap every frame). Entrances waiting for its first
            // frame still learn that one was drawn.
            tlFrameDrawnWithout(m_layer->target());
            return;
        }
        QPoint offset;
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        if (pixmap.isNull()) return;
        if (rest) {
            painter->drawPixmap(offset, pixmap);
            return;
        }
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->setOpacity(painter->opacity() * m_layer->opacity());
        if (const auto clip = m_layer->clip())
            painter->setClipRect(m_layer->transform().mapRect(*clip), Qt::IntersectClip);
        painter->setTransform(m_layer->transform(), true);
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }

private:
    QPointer<TlLayer> m_layer;
};

class TlShadowUnderlay : public QWidget {
public:
    TlShadowUnderlay(TlLayer* layer, QWidget* parent) : QWidget(parent), m_layer(layer) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setObjectName(QStringLiteral("tl-shadow-underlay"));
    }

    // The shadowed box in the parent's coordinates, with the layer's transform applied.
    QRectF paintedBox() const {
        QWidget* target = m_layer->target();
        const QRectF box = m_layer->transform().mapRect(m_layer->shadowBox());
        return box.translated(target->pos());
    }

    void follow() {
        const QRectF box = paintedBox();
        const QMarginsF extent = tlShadowExtent(m_layer->shadows()) + QMarginsF(1, 1, 1, 1);
        setGeometry(box.marginsAdded(extent).toAlignedRect());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_layer) return;
        QPainter p(this);
        p.translate(-QPointF(pos()));
        const qreal radius = m_layer->shadowRadius() * m_layer->scale();
        tlPaintShadows(p, paintedBox(), radius, m_layer->shadows(), m_layer->opacity());
    }

private:
    QPointer<TlLayer> m_layer;
};

TlLayer::TlLayer(QWidget* target) : QObject(target), m_target(target) {
    setObjectName(QStringLiteral("tl-layer"));
    target->installEventFilter(this);
}

TlLayer::~TlLayer() {
    delete m_underlay.data();
}

TlLayer* TlLayer::of(QWidget* target) {
    if (TlLayer* existing = find(target)) return existing;
    return new TlLayer(target);
}

TlLayer* TlLayer::find(const QWidget* target) {
    if (!target) return nullptr;
    return target->findChild<TlLayer*>(QStringLiteral("tl-layer"), Qt::FindDirectChildrenOnly);
}

QWidget* TlLayer::target() const {
    return m_target;
}
QWidget* TlLayer::underlay() const {
    return m_underlay;
}

void TlLayer::setOpacity(qreal opacity) {
    opacity = qBound(0.0, opacity, 1.0);
    if (opacity == m_opacity) return;
    m_opacity = opacity;
    sync();
}

void TlLayer::setScale(qreal scale) {
    if (scale == m_scale) return;
    m_scale = scale;
    sync();
}

void TlLayer::setTranslation(const QPointF& translation) {
    if (translation == m_translation) return;
    m_translation = translation;
    sync();
}

void TlLayer::setClip(const std::optional<QRectF>& clip) {
    if (clip == m_clip) return;
    m_clip = clip;
    sync();
}

bool TlLayer::isAtRest() const {
    return m_opacity >= 1 && m_scale == 1 && m_translation.isNull() && !m_clip;
}

QTransform TlLayer::transform() const {
    const QPointF c = QRectF(m_target->rect()).center();
    QTransform t;
    t.translate(m_translation.x() + c.x(), m_translation.y() + c.y());
    t.scale(m_scale, m_scale);
    t.translate(-c.x(), -c.y());
    return t;
}

QRectF TlLayer::shadowBox() const {
    return m_box.isEmpty() ? QRectF(m_target->rect()) : m_box;
}

void TlLayer::setShadows(const TlShadowList& shadows, qreal radius, const QRectF& box) {
    if (shadows == m_shadows && radius == m_radius && box == m_box) return;
    m_shadows = shadows;
    m_radius = radius;
    m_box = box;
    syncUnderlay();
}

void TlLayer::sync() {
    const bool rest = isAtRest();
    QGraphicsEffect* current = m_target->graphicsEffect();
    if (rest) {
        // Removed on the next turn of the event loop: this may run while the effect is painting
        // (a paint that ends a press), and an effect must not be deleted inside its own draw().
        // Until then it paints the widget as it is.
        if (m_effect && current == m_effect) {
            m_effect->changed();
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (isAtRest() && m_effect && m_target->graphicsEffect() == m_effect)
                        m_target->setGraphicsEffect(nullptr);
                },
                Qt::QueuedConnection);
        }
    } else if (!m_effect) {
        // A widget carrying some other effect keeps it; it is then shown without the layer.
        if (!current) {
            m_effect = new TlLayerEffect(this);
            m_target->setGraphicsEffect(m_effect);
        }
    } else {
        m_effect->changed();
    }
    if (m_underlay) m_underlay->follow();
}

void TlLayer::syncUnderlay() {
    QWidget* parent = m_target->parentWidget();
    // A splitter adopts every child widget as a pane, so no underlay goes there (nor on windows).
    const bool possible =
        !m_shadows.isEmpty() && parent && !m_target->isWindow() && !qobject_cast<QSplitter*>(parent);
    if (!possible) {
        delete m_underlay.data();
        return;
    }
    if (!m_underlay) m_underlay = new TlShadowUnderlay(this, parent);
    if (m_underlay->parentWidget() != parent) m_underlay->setParent(parent);
    m_underlay->stackUnder(m_target);
    m_underlay->follow();
    m_underlay->setVisible(!m_target->isHidden());
}

bool TlLayer::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_target) return false;
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            if (m_effect) m_effect->changed();
            if (m_underlay) m_underlay->follow();
            break;
        case QEvent::Show:
        case QEvent::Hide:
        // Hidden before it was ever shown: no Hide event, only this one.
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::ParentChange:
        case QEvent::ZOrderChange:
            if (!m_shadows.isEmpty()) syncUnderlay();
            break;
        default:
            break;
    }
    return false;
}

}  // namespace tallowen
