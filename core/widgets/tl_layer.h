#pragma once
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QTransform>
#include <optional>

#include "core/theme/tl_colors.h"

class QWidget;

namespace tallowen {

class TlLayerEffect;
class TlShadowUnderlay;

// The visual layer of a widget and its whole subtree: opacity, scale (about the widget's centre),
// translation and a clip, plus the shadows its box casts. This is the one way the kit fades, moves,
// scales and reveals widgets, because Qt Widgets cannot transform a subtree natively:
//
//  - While the layer is not at rest (opacity 1, scale 1, no translation, no clip) a QGraphicsEffect
//    on the widget paints a snapshot of the subtree (Qt re-renders it only when something in it
//    changes) with that opacity and transform. At rest the effect is removed, so idle widgets paint
//    directly, with crisp text and no extra cost.
//  - Shadows are painted by an underlay: a mouse-transparent sibling just below the widget, in the
//    parent's coordinates, so they can reach outside the widget's own rectangle (a parent clips
//    them, so containers leave room around shadowed controls). The underlay follows the widget's
//    geometry, visibility, stacking and layer state.
//
// Each widget has at most one layer (a child object of the widget, made on first use).
class TlLayer : public QObject {
    Q_OBJECT
public:
    static TlLayer* of(QWidget* target);
    static TlLayer* find(const QWidget* target);
    ~TlLayer() override;

    QWidget* target() const;

    qreal opacity() const { return m_opacity; }
    void setOpacity(qreal opacity);
    qreal scale() const { return m_scale; }
    void setScale(qreal scale);
    QPointF translation() const { return m_translation; }
    void setTranslation(const QPointF& translation);
    // A clip rectangle in the widget's coordinates; none shows everything.
    std::optional<QRectF> clip() const { return m_clip; }
    void setClip(const std::optional<QRectF>& clip);

    bool isAtRest() const;
    // Widget coordinates to painted coordinates: scale about the centre, then translation.
    QTransform transform() const;

    // The shadows of a rounded box; `box` in widget coordinates, empty for the whole widget.
    void setShadows(const TlShadowList& shadows, qreal radius, const QRectF& box = {});
    const TlShadowList& shadows() const { return m_shadows; }
    qreal shadowRadius() const { return m_radius; }
    QRectF shadowBox() const;
    // The underlay widget, when shadows are set and the widget has a parent (for tests).
    QWidget* underlay() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TlLayer(QWidget* target);
    void sync();
    void syncUnderlay();

    QWidget* m_target;
    qreal m_opacity = 1;
    qreal m_scale = 1;
    QPointF m_translation;
    std::optional<QRectF> m_clip;
    TlShadowList m_shadows;
    qreal m_radius = 0;
    QRectF m_box;
    QPointer<TlLayerEffect> m_effect;
    QPointer<TlShadowUnderlay> m_underlay;
};

}  // namespace tallowen
