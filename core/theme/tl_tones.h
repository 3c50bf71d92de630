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
// 45% toward black (light); otherwise the tone's pair from the palette.
TlPillColors tlPillColors(const TlColors& colors, bool dark, TlTone tone,
                          const std::optional<QColor>& color = std::nullopt);

// The tone's pair from the palette (background, foreground).
TlPillColors tlToneColors(const TlColors& colors, TlTone tone);

}  // namespace tallowen
