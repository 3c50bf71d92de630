/*
 * Wraps a built screen in a page without margins and starts the entrance its kind asks for. The
 * page keeps only the screen and its key; ZoomIn belongs to the screen and goes with it.
 */
#include "desktop/navigation/desk_route_page.h"

#include <QVBoxLayout>
#include <QVariantAnimation>

#include "core/theme/tl_motion.h"
#include "core/widgets/tl_layer.h"
#include "core/widgets/tl_motion_widgets.h"

namespace tallowen {

namespace {

// The theme's page transition: fades in while growing from 85% to full size.
class ZoomIn : public QObject {
public:
    explicit ZoomIn(QWidget* target) : QObject(target), m_target(target) {
        m_controller = tlProgressAnimation(this, 300, TlCurves::standard());
        connect(m_controller, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { apply(v.toReal()); });
        // Sets opacity 0 and scale 0.85 at once, before the animation delivers a value.
        apply(0);
        TlMotion::playAfterFirstFrame(target, m_controller);
    }
    ~ZoomIn() override {
        // An effect removed early leaves the screen fully visible; when the screen itself is being
        // destroyed, the pointer is already null.
        if (m_target) apply(1);
    }

private:
    void apply(qreal t) {
        if (!m_target) return;
        TlLayer* layer = TlLayer::of(m_target);
        layer->setOpacity(t);
        // Half way, the scale is 0.85 + 0.15 * 0.5 = 0.925.
        layer->setScale(t >= 1 ? 1 : 0.85 + 0.15 * t);
    }

    QPointer<QWidget> m_target;
    QVariantAnimation* m_controller;
};

}  // namespace

DeskRoutePage::DeskRoutePage(QWidget* screen, DeskPageKind kind, QString key, QWidget* parent)
    : QWidget(parent), m_screen(screen), m_key(std::move(key)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(screen);
    if (kind == DeskPageKind::plain) {
        new ZoomIn(screen);
    } else {
        new TlEntrance(screen, QPointF(0, 8), 0, 220);
    }
}

}  // namespace tallowen

#include "moc_desk_route_page.cpp"
