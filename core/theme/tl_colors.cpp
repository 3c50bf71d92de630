/*
 * Builds the light and dark palettes and does the colour arithmetic around them: blending,
 * layering, contrast and parsing of colour texts. Each palette is made once, on first use, and
 * then shared by reference. The contrast helpers build on one another: tlOver flattens translucent
 * colours, tlLuminance weighs the opaque result, tlContrast compares two of them, and tlReadableOn
 * and tlBarRim search for a colour that meets a ratio. Colours are plain values throughout, so no
 * function alters its inputs.
 */
#include "core/theme/tl_colors.h"

#include <cmath>

namespace tallowen {

namespace {

// fromRgba keeps the top byte as alpha, whereas QColor's constructor from a QRgb ignores it. The
// scrim, glass and shadow colours depend on that byte.
QColor argb(quint32 value) {
    return QColor::fromRgba(value);
}

// The colours both themes share: marks on fills, and the levels and states whose light colours read on
// dark surfaces as well.
void addFixedColours(TlColors& c) {
    c.onAccent = argb(0xFFFFFFFF);
    c.accentBright = argb(0xFF067EFC);
    c.danger = argb(0xFFD92D20);
    c.shade = argb(0xFF000000);
    c.noColour = argb(0xFFA9A9A9);
    c.live = argb(0xFF32D583);
    c.redOnFill = argb(0xFFFF6B6B);
    c.priorityLow = argb(0xFF75C997);
    c.priorityMedium = argb(0xFFFBC84C);
    c.priorityHigh = argb(0xFFF37070);
    c.progressDone = argb(0xFF75C997);
    c.progressActive = argb(0xFF70A6F3);
    c.progressTodo = argb(0xFFA9A9A9);
    c.pictureBlue = argb(0xFF69B1FF);
    c.pictureGreen = argb(0xFF52C41A);
    c.pictureAmber = argb(0xFFFAAD14);
    c.pictureMagenta = argb(0xFFEB2F96);
}

// A default QColor is invalid, so a role left out here or in makeDark stays invalid in that theme.
// priorityCritical is set apart because addFixedColours does not cover it.
TlColors makeLight() {
    TlColors c;
    c.background = argb(0xFFF4F4F6);
    c.surface = argb(0xFFFFFFFF);
    c.surface2 = argb(0xFFF1F1F4);
    c.muted = argb(0xFFE3E3E8);
    c.control = argb(0xFF85858E);
    c.controlOn = argb(0xFF0C9759);
    c.text = argb(0xFF18181B);
    c.text2 = argb(0xFF48484F);
    c.text3 = argb(0xFF6B6B73);
    c.border = argb(0xFFE8E8EC);
    c.primary = argb(0xFF0670E6);
    c.primaryPressed = argb(0xFF055DC0);
    c.primarySoft = argb(0xFFE7F1FF);
    c.primaryText = argb(0xFF0560C8);
    c.green = argb(0xFF12B76A);
    c.greenSoft = argb(0xFFE7F7EE);
    c.greenText = argb(0xFF067647);
    c.amber = argb(0xFFF79009);
    c.amberSoft = argb(0xFFFFF4E3);
    c.amberText = argb(0xFFB54708);
    c.red = argb(0xFFF04438);
    c.redSoft = argb(0xFFFEF0EF);
    c.redText = argb(0xFFB42318);
    c.violet = argb(0xFF7A5AF8);
    c.violetSoft = argb(0xFFF1EDFF);
    c.violetText = argb(0xFF5925DC);
    c.critSoft = argb(0xFFF8E1E1);
    c.critText = argb(0xFF7A1414);
    c.divider = argb(0xFFE9ECF1);
    c.ink = argb(0xFF1C1C1F);
    c.scrim = argb(0x6B101828);
    c.glass = argb(0xD6FFFFFF);
    addFixedColours(c);
    c.priorityCritical = argb(0xFF8B1A1A);
    // Each entry reads colour, offset, blur, spread. The first is a shadow moved 1 down, blurred
    // by 2, not grown, at alpha 0x0A (10 of 255, about 4%).
    c.shadowSm = {{argb(0x0A101828), {0, 1}, 2, 0}, {argb(0x0F101828), {0, 1}, 3, 0}};
    c.shadowMd = {{argb(0x0A101828), {0, 2}, 4, 0}, {argb(0x14101828), {0, 10}, 24, 0}};
    c.shadowLg = {{argb(0x0F101828), {0, 8}, 16, 0}, {argb(0x29101828), {0, 24}, 48, 0}};
    return c;
}

TlColors makeDark() {
    TlColors c;
    c.background = argb(0xFF0F0F11);
    c.surface = argb(0xFF1A1A1D);
    c.surface2 = argb(0xFF242428);
    c.muted = argb(0xFF303035);
    c.control = argb(0xFF70707A);
    c.controlOn = argb(0xFF0C9759);
    c.text = argb(0xFFF4F4F5);
    c.text2 = argb(0xFFC6C6CC);
    c.text3 = argb(0xFF9A9AA3);
    c.border = argb(0xFF2C2C31);
    c.primary = argb(0xFF1A73E8);
    c.primaryPressed = argb(0xFF155FC0);
    c.primarySoft = argb(0xFF14294A);
    c.primaryText = argb(0xFF7AB6FF);
    c.green = argb(0xFF12B76A);
    c.greenSoft = argb(0xFF0F2A1E);
    c.greenText = argb(0xFF6FDBA4);
    c.amber = argb(0xFFF79009);
    c.amberSoft = argb(0xFF2E2210);
    c.amberText = argb(0xFFFDB75B);
    c.red = argb(0xFFF04438);
    c.redSoft = argb(0xFF331614);
    c.redText = argb(0xFFFF9A92);
    c.violet = argb(0xFF7A5AF8);
    c.violetSoft = argb(0xFF221C3D);
    c.violetText = argb(0xFFB9A6FF);
    c.critSoft = argb(0xFF2F1515);
    c.critText = argb(0xFFFF8F8F);
    c.divider = argb(0xFF303035);
    c.ink = argb(0xFF232327);
    c.scrim = argb(0x99000000);
    c.glass = argb(0xDB1A1A1D);
    addFixedColours(c);
    // The light theme's dark red would sink into the dark surfaces (1.9:1): a red that still reads as
    // deeper than the high priority's.
    c.priorityCritical = argb(0xFFD12F2F);
    // One layer per list, against two in the light theme. The lists therefore have no
    // entry-by-entry match, and lerp takes one side's list whole.
    c.shadowSm = {{argb(0x66000000), {0, 1}, 2, 0}};
    c.shadowMd = {{argb(0x73000000), {0, 8}, 24, 0}};
    c.shadowLg = {{argb(0x99000000), {0, 24}, 48, 0}};
    return c;
}

// Rounds to the nearest step instead of cutting off: from 10 to 20 at 0.25 is 12.5, which gives
// 13.
int lerpChannel(int a, int b, double t) {
    return qBound(0, int(std::lround(a + (b - a) * t)), 255);
}

// Accepts ASCII digits only and returns -1 for anything else, so callers must test the sign before
// using the value. 'c' gives 99 - 97 + 10 = 12.
int hexDigit(QChar ch) {
    const char16_t u = ch.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

}  // namespace

const TlColors& TlColors::light() {
    // A function-local static is initialised once, even when threads race for the first call, and
    // the returned reference stays valid until static destruction at exit.
    static const TlColors colors = makeLight();
    return colors;
}

const TlColors& TlColors::dark() {
    static const TlColors colors = makeDark();
    return colors;
}

QColor tlLerpColor(const QColor& a, const QColor& b, double t) {
    // NaN must be caught before the clamp, whose comparisons are meaningless for it. Choosing 1
    // agrees with the shadow switch in TlColors::lerp, which also takes the other side.
    if (std::isnan(t)) t = 1;
    t = qBound(0.0, t, 1.0);
    // The ends return the original objects rather than colours rebuilt from 8-bit channels. A
    // palette blended at 0 or 1 thus compares equal to its source.
    if (t == 0) return a;
    if (t == 1) return b;
    return QColor(lerpChannel(a.red(), b.red(), t), lerpChannel(a.green(), b.green(), t),
                  lerpChannel(a.blue(), b.blue(), t), lerpChannel(a.alpha(), b.alpha(), t));
}

// Replaces the alpha and does not multiply it: a half-transparent colour given 0.25 ends at 0.25,
// not 0.125.
QColor tlWithAlpha(const QColor& color, double alpha) {
    QColor c = color;
    c.setAlphaF(float(qBound(0.0, alpha, 1.0)));
    return c;
}

TlColors TlColors::lerp(const TlColors* other, double t) const {
    if (!other) return *this;
    const TlColors& o = *other;
    TlColors r;
    constexpr TlColorRole roles[] = {
        &TlColors::background, &TlColors::surface,        &TlColors::surface2,    &TlColors::muted,
        &TlColors::control,    &TlColors::controlOn,
        &TlColors::text,       &TlColors::text2,          &TlColors::text3,       &TlColors::border,
        &TlColors::primary,    &TlColors::primaryPressed, &TlColors::primarySoft, &TlColors::primaryText,
        &TlColors::green,      &TlColors::greenSoft,      &TlColors::greenText,   &TlColors::amber,
        &TlColors::amberSoft,  &TlColors::amberText,      &TlColors::red,         &TlColors::redSoft,
        &TlColors::redText,    &TlColors::violet,         &TlColors::violetSoft,  &TlColors::violetText,
        &TlColors::critSoft,   &TlColors::critText,       &TlColors::divider,     &TlColors::ink,
        &TlColors::scrim,      &TlColors::glass,          &TlColors::onAccent,    &TlColors::accentBright,
        &TlColors::danger,     &TlColors::shade,          &TlColors::noColour,    &TlColors::live,
        &TlColors::redOnFill,  &TlColors::priorityLow,    &TlColors::priorityMedium,
        &TlColors::priorityHigh, &TlColors::priorityCritical,
        &TlColors::progressDone, &TlColors::progressActive, &TlColors::progressTodo,
        &TlColors::pictureBlue, &TlColors::pictureGreen, &TlColors::pictureAmber, &TlColors::pictureMagenta};
    // Guards the length of the list, not the struct: a new colour field must be added to the list
    // and the count raised, or blended palettes would carry an invalid colour in that role.
    static_assert(std::size(roles) == 50);
    for (TlColorRole role : roles) r.*role = tlLerpColor(this->*role, o.*role, t);
    const bool mine = t < 0.5;  // false for NaN as well
    r.shadowSm = mine ? shadowSm : o.shadowSm;
    r.shadowMd = mine ? shadowMd : o.shadowMd;
    r.shadowLg = mine ? shadowLg : o.shadowLg;
    return r;
}

// Undoes the sRGB curve per channel before weighting, because light adds up linearly: a channel of
// 0.5 counts as about 0.21. The weights sum to 1, so white gives 1. Alpha is not read, so flatten
// a translucent colour first, as tlContrast does.
double tlLuminance(const QColor& color) {
    const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

// Ignores the alpha of `below`. Black at alpha 102 (0.4) over white gives 0.6 * 255 = 153 per
// channel.
QColor tlOver(const QColor& top, const QColor& below) {
    const double a = top.alphaF();
    const auto mix = [a](double t, double b) { return qBound(0, int(std::lround((t * a + b * (1 - a)) * 255)), 255); };
    return QColor(mix(top.redF(), below.redF()), mix(top.greenF(), below.greenF()), mix(top.blueF(), below.blueF()));
}

double tlContrast(const QColor& a, const QColor& b) {
    // `b` is flattened first, over `a` if that is opaque and otherwise over white; then `a` is
    // laid over the result. When both are translucent, swapping the arguments can therefore change
    // the ratio.
    const QColor opaqueB = b.alpha() == 255 ? b : tlOver(b, a.alpha() == 255 ? a : QColor(Qt::white));
    const QColor opaqueA = a.alpha() == 255 ? a : tlOver(a, opaqueB);
    const double la = tlLuminance(opaqueA);
    const double lb = tlLuminance(opaqueB);
    // The 0.05 keeps the divisor above zero and caps the ratio: black against white is 1.05 / 0.05
    // = 21.
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor tlReadableOn(const QColor& ink, const QColor& ground, double ratio) {
    const QColor solid = tlOver(ink, ground);
    // The ratio is measured on the flattened ink, but the original is returned, so a translucent
    // ink that passes stays translucent. Every other return is opaque.
    if (tlContrast(solid, ground) >= ratio) return ink;
    // Whichever end of the scale can reach the ratio against this ground: black on light grounds.
    const QColor end = tlContrast(QColor(Qt::black), ground) >= tlContrast(QColor(Qt::white), ground)
                           ? QColor(Qt::black)
                           : QColor(Qt::white);
    // Walks in steps of 2.5% and stops at the first that passes, so step 10 is a quarter of the
    // way. The result can overshoot the exact point by up to one step.
    for (int step = 1; step <= 40; ++step) {
        const QColor moved = tlLerpColor(solid, end, step / 40.0);
        if (tlContrast(moved, ground) >= ratio) return moved;
    }
    // Reached only when even the pure end misses the ratio, since step 40 is the end itself.
    // Against an opaque ground the ratios of black and white multiply to 21, so the better one is
    // at least about 4.58, and a request for 3.0 is always met before this.
    return end;
}

QColor tlBarRim(const QColor& fill, const QColor& ink, const QList<QColor>& grounds) {
    // Starts true, so an empty list of grounds yields no rim.
    bool shows = true;
    for (const QColor& ground : grounds) shows = shows && tlContrast(fill, ground) >= 3.0;
    if (shows) return {};
    QColor rim = tlOver(ink, grounds.isEmpty() ? QColor(Qt::white) : grounds.first());
    // Each pass starts from the rim the previous one left, so the shifts add up. Grounds of
    // similar lightness push it the same way.
    for (const QColor& ground : grounds) rim = tlReadableOn(rim, ground, 3.0);
    return rim;
}

QColor tlDefaultHexFallback() {
    // The same value as noColour in both palettes: an unreadable colour text looks like a missing
    // colour.
    return QColor::fromRgba(0xFFA9A9A9);
}

QColor colorFromHex(const QString& text, const QColor& fallback) {
    if (text.isNull()) return fallback;
    QString s = text;
    const qsizetype hash = s.indexOf(u'#');
    if (hash >= 0) s.remove(hash, 1);
    // Trimming follows the removal of "#", so blanks behind the sign go too: "# abc" becomes
    // "abc".
    s = s.trimmed();
    if (s.size() == 3) {
        QString doubled;
        // Doubles each digit in place: "abc" becomes "aabbcc", not "abcabc".
        for (QChar ch : s) doubled.append(ch).append(ch);
        s = doubled;
    } else if (s.size() == 8) {
        s.truncate(6);
    }
    // Only six digits remain for a readable colour; any other length is a typo and falls back
    // rather than turning into a transparent colour.
    if (s.size() != 6) return fallback;
    quint32 rgb = 0;
    for (QChar ch : s) {
        const int d = hexDigit(ch);
        if (d < 0) return fallback;
        // Each digit shifts the earlier ones up by four bits: '1' then 'a' gives 0x1A. Six digits
        // fill the low 24 bits and leave the top byte free for the opaque alpha added below.
        rgb = (rgb << 4) | quint32(d);
    }
    return QColor::fromRgba(0xFF000000u | rgb);
}

}  // namespace tallowen
