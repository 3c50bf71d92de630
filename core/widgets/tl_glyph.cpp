#include "core/widgets/tl_glyph.h"

#include <QPainter>

#include "core/theme/tl_theme.h"

namespace tallowen {

TlGlyph::TlGlyph(const TlIcon& icon, qreal size, TlColorRole color, int pad, QWidget* parent)
    : QWidget(parent), m_icon(icon), m_size(size), m_color(color) {
    setFixedSize(int(size) + pad, int(size) + pad);
}

void TlGlyph::setIcon(const TlIcon& icon) {
    m_icon = icon;
    update();
}

void TlGlyph::paintEvent(QPaintEvent*) {
    QPainter p(this);
    m_icon.paint(p, QRectF(rect()), m_size, TlTheme::of(this).colors().*m_color);
}

}  // namespace tallowen
