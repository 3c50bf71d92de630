/*
 * Picks background and text colour pairs for pills and tiles, and a text colour for fills. Named
 * tones map straight to palette pairs, with no contrast check here; custom colours are mixed and
 * then passed through tlReadableOn with one shared contrast target. Nothing is stored, so callers
 * must ask again when the palette changes.
 */
#include "core/theme/tl_tones.h"

#include "core/theme/tl_colors.h"

namespace tallowen {

namespace {
constexpr double kTextContrast = 4.5;
}  // namespace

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
    // A value outside the listed tones falls back to the gray pair.
    return {c.surface2, c.text2};
}

TlPillColors tlPillColors(const TlColors& colors, bool dark, TlTone tone,
                          const std::optional<QColor>& color) {
    if (!color) return tlToneColors(colors, tone);
    // Stays translucent in the result, so the foreground has to be judged against its composite
    // over a backdrop.
    const QColor background = tlWithAlpha(*color, dark ? 0.22 : 0.16);
    QColor foreground =
        dark ? tlLerpColor(*color, QColor(Qt::white), 0.35) : tlLerpColor(*color, QColor(Qt::black), 0.45);
    // Pills sit on cards and on the page: the text reads on the pill over either.
    for (const QColor& below : {colors.surface, colors.background})
        foreground = tlReadableOn(foreground, tlOver(background, below), kTextContrast);
    return {background, foreground};
}

QColor tlTextOnFill(const QColor& fill) {
    // A translucent fill is judged as it looks over white.
    return tlReadableOn(QColor::fromRgba(0xFF1B1B1F), tlOver(fill, QColor(Qt::white)), kTextContrast);
}

TlPillColors tlTileColors(const QColor& fill) {
    const QColor white(Qt::white);
    const QColor solid = tlOver(fill, white);
    if (tlContrast(white, solid) >= kTextContrast) return {solid, white};
    // White text at a contrast of 3.8, say, is kept by darkening the tile in 1% steps, stopping at
    // the first that reaches 4.5; at 2.5 the fill stays and the text turns dark.
    if (tlContrast(white, solid) >= 3) {
        for (int step = 1; step <= 20; ++step) {
            const QColor darker = tlLerpColor(solid, QColor(Qt::black), step / 100.0);
            if (tlContrast(white, darker) >= kTextContrast) return {darker, white};
        }
    }
    // Also reached when 20% darkening was not enough; the undarkened fill is returned then.
    return {solid, tlReadableOn(tlLerpColor(solid, QColor(Qt::black), 0.55), solid, kTextContrast)};
}

}  // namespace tallowen
