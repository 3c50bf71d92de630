/*
 * Checks the reading of colour text, the light and dark palettes, the blend between them, and the
 * pill colours and text styles drawn from them. Colours are mostly compared as 32-bit values with
 * alpha in the top byte, so a lost or changed alpha shows up as well. The palettes come as shared
 * references from light() and dark(); the later tests take their expected colours from these, so a
 * changed palette value fails in the palette test rather than in all of them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_tones.h"

namespace tallowen {
namespace {

struct HexCase {
    const char* name;
    // A QString rather than a char pointer, so that a null string and an empty one can be separate
    // rows.
    QString text;
    QRgb expected;
};

TEST(ColorFromHex, ReadsServiceColoursAndFallsBackOnAnythingElse) {
    const QRgb fallback = 0xFFA9A9A9;
    // The text is trimmed, its first hash removed wherever it stands, and the rest must be 3, 6 or
    // 8 hex digits. Three are doubled (abc gives AABBCC), and of eight the last two are dropped.
    // "1a7#3e8" therefore becomes six valid digits, while "##abc" keeps a hash and fails.
    // "+12345", "0x1234" and "12 456" are six characters long, so the length alone would let them
    // through.
    const HexCase cases[] = {
        {"absent", QString(), fallback},
        {"empty", QStringLiteral(""), fallback},
        {"blank", QStringLiteral("   "), fallback},
        {"not hex", QStringLiteral("zzz"), fallback},
        {"three digits", QStringLiteral("#abc"), 0xFFAABBCC},
        {"six digits, spaces around", QStringLiteral("  #1A73E8 "), 0xFF1A73E8},
        {"six digits, lower case, no hash", QStringLiteral("13c2c2"), 0xFF13C2C2},
        {"eight digits lose their alpha", QStringLiteral("1A73E880"), 0xFF1A73E8},
        {"eight digits with hash", QStringLiteral("#00000000"), 0xFF000000},
        // Typos of other lengths no longer turn into invisible colours.
        {"five digits", QStringLiteral("12345"), fallback},
        {"four digits", QStringLiteral("#1234"), fallback},
        {"seven digits", QStringLiteral("#1234567"), fallback},
        {"nine digits", QStringLiteral("123456789"), fallback},
        {"only the first hash goes", QStringLiteral("##abc"), fallback},
        {"a hash inside", QStringLiteral("1a7#3e8"), 0xFF1A73E8},
        {"a sign is not a digit", QStringLiteral("+12345"), fallback},
        {"a 0x prefix is not a digit", QStringLiteral("0x1234"), fallback},
        {"inner space", QStringLiteral("12 456"), fallback},
    };
    for (const HexCase& c : cases) {
        const QColor color = colorFromHex(c.text);
        EXPECT_EQ(color.rgba(), c.expected) << c.name;
        // The result is opaque in each row, even for "#00000000", which gives solid black.
        EXPECT_EQ(color.alpha(), 255) << c.name;
    }
}

TEST(ColorFromHex, UsesTheGivenFallback) {
    const QColor primary = TlColors::light().primary;
    EXPECT_EQ(colorFromHex(QStringLiteral("nope"), primary), primary);
    EXPECT_EQ(colorFromHex(QString(), primary), primary);
    EXPECT_EQ(colorFromHex(QStringLiteral("#fff"), primary).rgba(), 0xFFFFFFFFu);
}

TEST(TlColors, PalettesHoldTheirValues) {
    const TlColors& l = TlColors::light();
    const TlColors& d = TlColors::dark();
    EXPECT_EQ(l.background.rgba(), 0xFFF4F4F6u);
    EXPECT_EQ(d.background.rgba(), 0xFF0F0F11u);
    EXPECT_EQ(l.scrim.rgba(), 0x6B101828u);
    EXPECT_EQ(d.glass.rgba(), 0xDB1A1A1Du);
    EXPECT_EQ(l.divider.rgba(), 0xFFE9ECF1u);
    // The size is asserted first because the next line indexes the list, which must not happen
    // past its end.
    ASSERT_EQ(l.shadowMd.size(), 2);
    EXPECT_EQ(l.shadowMd[1], (TlShadow{QColor::fromRgba(0x14101828), {0, 10}, 24, 0}));
    ASSERT_EQ(d.shadowLg.size(), 1);
    EXPECT_EQ(d.shadowLg[0], (TlShadow{QColor::fromRgba(0x99000000), {0, 24}, 48, 0}));
}

TEST(TlColors, LerpBlendsColoursAndSwitchesShadowsHalfWay) {
    const TlColors& l = TlColors::light();
    const TlColors& d = TlColors::dark();
    // With no other palette the receiver comes back unchanged, whatever the position.
    EXPECT_EQ(l.lerp(nullptr, 0.7), l);
    EXPECT_EQ(l.lerp(&d, 0), l);
    EXPECT_EQ(l.lerp(&d, 1), d);

    // Half-way between F4 and 0F is 129.5, which is rounded up to 130; the scrim's alpha is
    // blended too, (107 + 153) / 2 = 130.
    const TlColors mid = l.lerp(&d, 0.5);
    // background F4F4F6 -> 0F0F11: each channel half-way.
    EXPECT_EQ(mid.background.red(), (0xF4 + 0x0F + 1) / 2);
    EXPECT_EQ(mid.scrim.alpha(), qRound((0x6B + 0x99) / 2.0));

    struct ShadowCase {
        double t;
        bool receiver;
    };
    // Shadows are not blended: below 0.5 they are the receiver's, from 0.5 on the other palette's.
    // Comparisons with NaN are false, so a test for "below 0.5" sends it to the other palette as
    // well.
    const ShadowCase cases[] = {{0.0, true},
                                {0.49, true},
                                {0.5, false},
                                {0.9, false},
                                {std::numeric_limits<double>::quiet_NaN(), false}};
    for (const ShadowCase& c : cases) {
        const TlColors r = l.lerp(&d, c.t);
        EXPECT_EQ(r.shadowSm, c.receiver ? l.shadowSm : d.shadowSm) << c.t;
        EXPECT_EQ(r.shadowLg, c.receiver ? l.shadowLg : d.shadowLg) << c.t;
    }
}

TEST(TlPillColors, ExplicitColourIsTintedPerBrightness) {
    const QColor blue = QColor::fromRgba(0xFF0670E6);
    // The explicit blue outranks the gray tone passed beside it. The background keeps its red,
    // green and blue and changes alpha alone; the tolerance leaves room for alpha kept in steps of
    // 1/255, where 0.16 becomes 41/255, about 0.161.
    const TlPillColors light = tlPillColors(TlColors::light(), false, TlTone::gray, blue);
    EXPECT_NEAR(light.background.alphaF(), 0.16, 0.005);
    EXPECT_EQ(light.background.rgb(), blue.rgb());
    EXPECT_LT(light.foreground.lightness(), blue.lightness());
    EXPECT_EQ(light.foreground, tlLerpColor(blue, Qt::black, 0.45));

    const TlPillColors dark = tlPillColors(TlColors::dark(), true, TlTone::gray, blue);
    EXPECT_NEAR(dark.background.alphaF(), 0.22, 0.005);
    // On dark the text has to be lighter than the given colour, on light darker, so that it stands
    // out from its own tint.
    EXPECT_GT(dark.foreground.lightness(), blue.lightness());
}

TEST(TlPillColors, TonesReadThePalette) {
    const TlColors& c = TlColors::dark();
    // Without an explicit colour the pair comes straight from the palette. Gray has no soft pair
    // of its own here and takes surface2 with text2.
    EXPECT_EQ(tlPillColors(c, true, TlTone::blue), (TlPillColors{c.primarySoft, c.primaryText}));
    EXPECT_EQ(tlPillColors(c, true, TlTone::crit), (TlPillColors{c.critSoft, c.critText}));
    EXPECT_EQ(tlPillColors(c, true, TlTone::gray), (TlPillColors{c.surface2, c.text2}));
}

TEST(TlTextTheme, StylesFollowTheScale) {
    const TlTextTheme t = TlTextTheme::from(TlColors::light());
    struct Row {
        const char* name;
        TlTextStyle style;
        qreal size;
        int weight;
        qreal height;
        qreal spacing;
        QColor color;
    };
    const TlColors& c = TlColors::light();
    // Colours differ by role: bodySmall uses text3 and labelMedium text2, the other three rows the
    // main text colour.
    const Row rows[] = {
        {"displaySmall", t.displaySmall, 30, 700, 1.1, -0.75, c.text},
        {"titleMedium", t.titleMedium, 17, 700, 1.3, -0.17, c.text},
        {"bodySmall", t.bodySmall, 12.5, 400, 1.3, 0, c.text3},
        {"labelMedium", t.labelMedium, 13, 500, 1.3, 0, c.text2},
        {"labelSmall", t.labelSmall, 12, 700, 1.3, 0.2, c.text},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.style.size, r.size) << r.name;
        EXPECT_EQ(r.style.weight, r.weight) << r.name;
        EXPECT_EQ(r.style.height, r.height) << r.name;
        EXPECT_EQ(r.style.letterSpacing, r.spacing) << r.name;
        EXPECT_EQ(r.style.color, r.color) << r.name;
        // The height is a factor of the size, 12.5 * 1.3 = 16.25 for bodySmall. The product may
        // carry a rounding error, so it gets a tolerance, while the stored values above are
        // compared exactly.
        EXPECT_NEAR(r.style.lineHeight(), r.size * r.height, 1e-9) << r.name;
    }
}

}  // namespace
}  // namespace tallowen
