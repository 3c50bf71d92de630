/*
 * Holds its two colours as pointers to members of TlColors and resolves them against the theme at
 * each paint, so a setter only swaps a pointer and asks for a repaint.
 */
#include "core/widgets/tl_outline_box.h"

#include <QPainter>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_paint.h"

namespace tallowen {

TlOutlineBox::TlOutlineBox(qreal radius, QWidget* parent) : QWidget(parent), m_radius(radius) {}

void TlOutlineBox::setFill(TlColorRole fill) {
    if (fill == m_fill) return;
    m_fill = fill;
    update();
}

void TlOutlineBox::setBorder(TlColorRole border) {
    if (border == m_border) return;
    m_border = border;
    update();
}

void TlOutlineBox::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards keeps the 1 px pen inside the widget.
    const QPainterPath path = tlRoundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius);
    p.fillPath(path, c.*m_fill);
    p.strokePath(path, QPen(c.*m_border, 1));
}

}  // namespace tallowen
