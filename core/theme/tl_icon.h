#pragma once
#include <QColor>
#include <QRectF>

class QPainter;

namespace tallowen {

// An icon of the Material Icons font (Debian's fonts-material-design-icons-iconfont), named by its
// code point. Icons are single-colour glyphs: the control that draws one chooses the colour.
// Code points: /usr/share/fonts-material-design-icons-iconfont/css/material-design-icons.css.
struct TlIcon {
    char32_t codepoint = 0;

    constexpr TlIcon() = default;
    constexpr explicit TlIcon(char32_t cp) : codepoint(cp) {}
    bool isNull() const { return codepoint == 0; }

    // Paints the glyph `size` logical pixels square, centred in `rect`, in `color`.
    void paint(QPainter& painter, const QRectF& rect, qreal size, const QColor& color) const;

    friend bool operator==(const TlIcon&, const TlIcon&) = default;
};

// The icons the kit itself uses; screens add the ones they need beside them.
namespace TlIcons {
inline constexpr TlIcon search{0xe8b6};
inline constexpr TlIcon close{0xe5cd};
inline constexpr TlIcon visibility{0xe8f4};
inline constexpr TlIcon visibilityOff{0xe8f5};
inline constexpr TlIcon chevronLeft{0xe5cb};
inline constexpr TlIcon chevronRight{0xe5cc};
inline constexpr TlIcon check{0xe5ca};
inline constexpr TlIcon add{0xe145};
inline constexpr TlIcon expandMore{0xe5cf};
inline constexpr TlIcon moreHoriz{0xe5d3};
inline constexpr TlIcon star{0xe838};
inline constexpr TlIcon bolt{0xea0b};
inline constexpr TlIcon folder{0xe2c7};
inline constexpr TlIcon timer{0xe425};
inline constexpr TlIcon edit{0xe3c9};
inline constexpr TlIcon deleteIcon{0xe872};
inline constexpr TlIcon notifications{0xe7f4};
inline constexpr TlIcon settings{0xe8b8};
inline constexpr TlIcon person{0xe7fd};
}  // namespace TlIcons

// The family name of the icon font ("Material Icons"); empty when it is not installed.
QString tlIconFontFamily();

}  // namespace tallowen
