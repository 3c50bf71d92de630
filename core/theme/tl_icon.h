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
inline constexpr TlIcon checkCircle{0xe86c};
inline constexpr TlIcon error{0xe000};
inline constexpr TlIcon errorOutline{0xe001};
inline constexpr TlIcon cloudOff{0xe2c1};
inline constexpr TlIcon refresh{0xe5d5};
inline constexpr TlIcon dragIndicator{0xe945};
inline constexpr TlIcon arrowUpward{0xe5d8};
inline constexpr TlIcon arrowDownward{0xe5db};
inline constexpr TlIcon remove{0xe15b};
inline constexpr TlIcon download{0xf090};
// The empty views' icons (each names a picture of deskEmptyArt).
inline constexpr TlIcon taskAlt{0xe2e6};
inline constexpr TlIcon checklist{0xe6b1};
inline constexpr TlIcon factCheck{0xf0c5};
inline constexpr TlIcon viewKanban{0xeb7f};
inline constexpr TlIcon accountTree{0xe97a};
inline constexpr TlIcon flag{0xe153};
inline constexpr TlIcon directionsRun{0xe566};
inline constexpr TlIcon bookmarkBorder{0xe867};
inline constexpr TlIcon schedule{0xe8b5};
inline constexpr TlIcon hourglassEmpty{0xe88b};
inline constexpr TlIcon eventRepeat{0xeb7b};
inline constexpr TlIcon viewTimeline{0xeb85};
inline constexpr TlIcon timeline{0xe922};
inline constexpr TlIcon event{0xe878};
inline constexpr TlIcon calendarToday{0xe935};
inline constexpr TlIcon calendarMonth{0xebcc};
inline constexpr TlIcon notificationsNone{0xe7f5};
inline constexpr TlIcon inbox{0xe156};
inline constexpr TlIcon forum{0xe0bf};
inline constexpr TlIcon chatBubbleOutline{0xe0cb};
// Drawn by the kit (the icon font has only the filled forms): the outlined eye of password fields.
inline constexpr TlIcon visibilityOutlined{0xF0001};
inline constexpr TlIcon visibilityOffOutlined{0xF0002};
}  // namespace TlIcons

// The family name of the icon font ("Material Icons"); empty when it is not installed.
QString tlIconFontFamily();

}  // namespace tallowen
