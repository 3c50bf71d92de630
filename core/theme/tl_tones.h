#pragma once
#include <QColor>
#include <optional>

#include "core/utils/tl_tone.h"

namespace tallowen {

struct TlColors;

struct TlPillColors {
    QColor background;
    QColor foreground;
    friend bool operator==(const TlPillColors&, const TlPillColors&) = default;
};

// The two colours of a pill or tag: an explicit colour (a status or label colour from the service)
// gives that colour at alpha 0.22 (dark) or 0.16 (light) behind it mixed 35% toward white (dark) or
// 45% toward black (light), taken further where that text would stay under 4.5:1 on the pill laid
// over the surface or the background; otherwise the tone's pair from the palette.
TlPillColors tlPillColors(const TlColors& colors, bool dark, TlTone tone,
                          const std::optional<QColor>& color = std::nullopt);

// The tone's pair from the palette (background, foreground).
TlPillColors tlToneColors(const TlColors& colors, TlTone tone);

// The fill and letter of a coloured tile with an initial (project and team icons, avatars), readable at
// 4.5:1: a white letter where the colour allows it; a mid colour a little darkened under a white
// letter; a light colour (yellow, sky) keeps its fill under a letter of its own hue darkened.
TlPillColors tlTileColors(const QColor& fill);

// Text on a solid status colour (the status cell of a task row): near-black, taken to white on dark
// colours, at 4.5:1.
QColor tlTextOnFill(const QColor& fill);

}  // namespace tallowen
