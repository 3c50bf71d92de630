#include "core/widgets/tl_icon_button.h"

#include <QPainter>
#include <cmath>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_layer.h"

namespace tallowen {

TlIconButton::TlIconButton(const TlIcon& icon, const QString& tooltip, qreal size, QWidget* parent)
    : TlButtonBase(0.92, parent), m_icon(icon), m_size(size) {
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateShadows();
}

void TlIconButton::setIcon(const TlIcon& icon) {
    m_icon = icon;
    update();
}

void TlIconButton::setStyle(std::optional<TlIconButtonStyle> style) {
    m_style = style;
    updateShadows();
    update();
}

void TlIconButton::setRaised(bool raised) {
    m_raised = raised;
    updateShadows();
    update();
}

TlIconButtonStyle TlIconButton::effectiveStyle() const {
    return m_style.value_or(m_raised ? TlIconButtonStyle::surface : TlIconButtonStyle::ghost);
}

void TlIconButton::setButtonSize(qreal size) {
    m_size = size;
    updateGeometry();
    updateShadows();
    update();
}

void TlIconButton::setIconSize(std::optional<qreal> size) {
    m_iconSize = size;
    update();
}

void TlIconButton::setIconColorRole(TlColorRole role) {
    m_iconRole = role;
    update();
}

void TlIconButton::setIconColor(std::optional<QColor> color) {
    m_iconColor = std::move(color);
    update();
}

QSize TlIconButton::sizeHint() const {
    const int side = int(std::ceil(m_size));
    return QSize(side, side);
}

void TlIconButton::updateShadows() {
    TlShadowList shadows;
    switch (effectiveStyle()) {
        case TlIconButtonStyle::surface:
            shadows = TlTheme::of(this).colors().shadowSm;
            break;
        case TlIconButtonStyle::accent:
            shadows.append(
                TlShadow{tlWithAlpha(TlTheme::of(this).colors().accentBright, 0.6), {0, 6}, 16, -6});
            break;
        default:
            break;
    }
    TlLayer::of(this)->setShadows(shadows, cornerRadius(), QRectF(0, 0, m_size, m_size));
}

void TlIconButton::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QColor fill = Qt::transparent;
    QColor iconColor = c.text;
    switch (effectiveStyle()) {
        case TlIconButtonStyle::surface:
            fill = c.surface;
            break;
        case TlIconButtonStyle::ghost:
            break;
        case TlIconButtonStyle::fill:
            fill = c.surface2;
            break;
        case TlIconButtonStyle::accent:
            fill = c.primary;
            iconColor = c.onAccent;
            break;
    }
    if (m_iconRole) iconColor = c.*m_iconRole;
    if (m_iconColor) iconColor = *m_iconColor;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, m_size, m_size);
    const QPainterPath shape = tlRoundedPath(box, cornerRadius());
    p.fillPath(shape, fill);
    tlPaintInk(p, this, shape, inkState());
    if (!isEnabled()) p.setOpacity(0.38);
    m_icon.paint(p, box, effectiveIconSize(), iconColor);
}

}  // namespace tallowen
