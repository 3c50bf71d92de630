#pragma once
// The small pieces the custom reports' files share: a fixed-style label, the text style, a centred note
// and the bordered card.
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"

namespace tallowen {

inline TlLabel* crText(const QString& text, const TlTextStyle& style, TlColorRole role) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style, role);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

inline TlTextStyle crStyle(qreal size, int weight = 400) {
    return TlTextStyle{size, weight, 1.3, 0, {}, false};
}

inline QWidget* crCentredText(const QString& text, TlColorRole role) {
    auto* label = crText(text, crStyle(13), role);
    label->setAlignment(Qt::AlignCenter);
    label->setWrapping(true);
    return label;
}

// A box with a 1 px border and rounded corners on the surface.
class CrCard : public QWidget {
public:
    explicit CrCard(qreal radius = 14) : m_radius(radius) {}

protected:
    void paintEvent(QPaintEvent*) override {
        const TlColors& c = TlContext::tl(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPainterPath path = tlRoundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius);
        p.fillPath(path, c.surface);
        p.strokePath(path, QPen(c.border, 1));
    }

private:
    qreal m_radius;
};

}  // namespace tallowen
