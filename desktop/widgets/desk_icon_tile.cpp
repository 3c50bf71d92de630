/*
 * Paints a rounded tile with an icon centred on its area, at a fixed size.
 */
#include "desktop/widgets/desk_icon_tile.h"

#include <QPainter>
#include <QPainterPath>

#include "core/theme/tl_theme.h"

namespace tallowen {

DeskIconTile::DeskIconTile(const TlIcon& icon, QWidget* parent) : QWidget(parent), m_icon(icon) {
    setFixedSize(72, 72);
}

void DeskIconTile::paintEvent(QPaintEvent*) {
    // Looked up at each paint rather than stored, so a repaint uses the colours current at that
    // moment.
    const TlColors& tl = TlContext::tl(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(rect()), 22, 22);
    painter.fillPath(tile, tl.primarySoft);
    m_icon.paint(painter, QRectF(rect()), 30, tl.primaryText);
}

}  // namespace tallowen

#include "moc_desk_icon_tile.cpp"
