#include "core/theme/tl_tones.h"

#include "core/theme/tl_colors.h"

namespace tallowen {

TlPillColors tlToneColors(const TlColors& c, TlTone tone) {
    switch (tone) {
        case TlTone::blue:
            return {c.primarySoft, c.primaryText};
        case TlTone::green:
            return {c.greenSoft, c.greenText};
        case TlTone::amber:
            return {c.amberSoft, c.amberText};
        case TlTone::red:
            return {c.redSoft, c.redText};
        case TlTone::crit:
            return {c.critSoft, c.critText};
        case TlTone::violet:
            return {c.violetSoft, c.violetText};
        case TlTone::gray:
            return {c.surface2, c.text2};
    }
    return {c.surface2, c.text2};
}

TlPillColors tlPillColors(const TlColors& colors, bool dark, TlTone tone,
                          const std::optional<QColor>& color) {
    if (!color) return tlToneColors(colors, tone);
    const QColor background = tlWithAlpha(*color, dark ? 0.22 : 0.16);
    const QColor foreground =
        dark ? tlLerpColor(*color, QColor(Qt::white), 0.35) : tlLerpColor(*color, QColor(Qt::black), 0.45);
    return {background, foreground};
}

}  // namespace tallowen
