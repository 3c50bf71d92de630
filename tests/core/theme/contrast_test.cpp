#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_components.h"
#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_tones.h"

namespace tallowen {
namespace {

QColor hexColor(const char* text) {
    return colorFromHex(QString::fromLatin1(text));
}

struct ThemeCase {
    const char* name;
    const TlColors* colors;
    bool dark;
};

QList<ThemeCase> bothThemes() {
    return {{"light", &TlColors::light(), false}, {"dark", &TlColors::dark(), true}};
}

TEST(Contrast, MeasuresAsTheAccessibilityGuidelinesDo) {
    struct Case {
        QColor a, b;
        double expected;
    };
    const Case cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::white, 1.0},
        {hexColor("#767676"), Qt::white, 4.54},  // the classic lightest gray for body text on white
        {hexColor("#0670E6"), Qt::white, 4.70},
        // A translucent colour counts as laid over the other: half black over white is #7F7F7F.
        {QColor(0, 0, 0, 128), Qt::white, 4.00},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(tlContrast(c.a, c.b), c.expected, 0.02) << c.a.name(QColor::HexArgb).toStdString();
        EXPECT_NEAR(tlContrast(c.b, c.a), c.expected, 0.02) << "either order";
    }
}

TEST(Contrast, ReadableOnMovesInkOnlyAsFarAsNeeded) {
    const QColor white(Qt::white);
    // Already readable: unchanged.
    EXPECT_EQ(tlReadableOn(hexColor("#18181B"), white, 4.5), hexColor("#18181B"));
    // Too light on white: darkened until it reads, not further than black.
    const QColor darkened = tlReadableOn(hexColor("#a855f7"), white, 7);
    EXPECT_GE(tlContrast(darkened, white), 7);
    EXPECT_LT(tlContrast(darkened, white), 21);
    // On a dark ground the ink goes towards white.
    const QColor lightened = tlReadableOn(hexColor("#3b82f6"), hexColor("#0F0F11"), 7);
    EXPECT_GE(tlContrast(lightened, hexColor("#0F0F11")), 7);
    EXPECT_GT(lightened.lightness(), hexColor("#3b82f6").lightness());
}

// Every boundary that tells where a control is and what state it is in, against every ground a
// control stands on, reaches 3:1 in both themes.
TEST(Contrast, ControlBoundariesReachThreeToOneInBothThemes) {
    for (const ThemeCase& theme : bothThemes()) {
        const TlColors& c = *theme.colors;
        const TlComponentThemes components = TlComponentThemes::from(c, theme.dark, TlTextTheme::from(c));
        const struct {
            const char* name;
            QColor color;
        } boundaries[] = {
            {"check box border", c.control},
            {"ticked check", c.controlOn},
            {"checked box fill", c.primary},
            {"switch track off", components.switches.trackOff},
            {"switch track on", components.switches.trackOn},
            {"empty progress track rim", c.control},
        };
        const struct {
            const char* name;
            QColor color;
        } grounds[] = {{"background", c.background}, {"surface", c.surface}, {"surface2", c.surface2}};
        for (const auto& boundary : boundaries) {
            for (const auto& ground : grounds) {
                EXPECT_GE(tlContrast(boundary.color, ground.color), 3.0)
                    << theme.name << ": " << boundary.name << " on " << ground.name;
            }
        }
        // The switch's white thumb stays visible on the track either way.
        EXPECT_GE(tlContrast(components.switches.thumb, components.switches.trackOff), 3.0) << theme.name;
        EXPECT_GE(tlContrast(components.switches.thumb, components.switches.trackOn), 3.0) << theme.name;
    }
}

// Pill text reads at 4.5:1 on the pill, whether the pill sits on a card or on the page: the palette's
// tones and the colours the service sends for statuses and labels ("Review" was 4.34:1 in light).
TEST(Contrast, PillTextsReachFourAndAHalfInBothThemes) {
    const TlTone tones[] = {TlTone::blue, TlTone::green, TlTone::amber, TlTone::red,
                            TlTone::crit, TlTone::violet, TlTone::gray};
    const char* serviceColours[] = {"#a855f7", "#94a3b8", "#3b82f6", "#22c55e", "#eab308", "#facc15", "#f59e0b",
                                    "#ef4444", "#0ea5e9", "#e11d48", "#0d9488", "#ffffff", "#000000", "#164c9b"};
    for (const ThemeCase& theme : bothThemes()) {
        const TlColors& c = *theme.colors;
        QList<std::pair<std::string, TlPillColors>> pills;
        for (TlTone tone : tones) pills.append({"tone " + std::to_string(int(tone)), tlPillColors(c, theme.dark, tone)});
        for (const char* hex : serviceColours)
            pills.append({hex, tlPillColors(c, theme.dark, TlTone::gray, hexColor(hex))});
        for (const auto& [name, pill] : pills) {
            for (const QColor& below : {c.surface, c.background}) {
                EXPECT_GE(tlContrast(pill.foreground, tlOver(pill.background, below)), 4.5)
                    << theme.name << ": " << name << " over " << below.name().toStdString();
            }
        }
    }
}

// The levels and states the screens colour by meaning (priority dots and flags, work-state bars and
// pieces) stay apart from one another and show on the card surface in both themes. The dark forms reach
// 3:1 on every dark ground (the light theme's dark red sank to 1.9:1 there); the light forms are the
// swatches people know from the service, always drawn beside a name or a count, and only need to show.
TEST(Contrast, PriorityLevelsAndWorkStatesStayApartAndShowOnTheirGroundInBothThemes) {
    const struct {
        const char* name;
        QList<TlColorRole> members;
    } groups[] = {
        {"priority",
         {&TlColors::priorityLow, &TlColors::priorityMedium, &TlColors::priorityHigh,
          &TlColors::priorityCritical}},
        {"work state", {&TlColors::progressDone, &TlColors::progressActive, &TlColors::progressTodo}},
    };
    const auto distance = [](const QColor& a, const QColor& b) {
        const int dr = a.red() - b.red(), dg = a.green() - b.green(), db = a.blue() - b.blue();
        return std::sqrt(double(dr * dr + dg * dg + db * db));
    };
    for (const ThemeCase& theme : bothThemes()) {
        const TlColors& c = *theme.colors;
        const double least = theme.dark ? 3.0 : 1.5;
        for (const auto& group : groups) {
            for (qsizetype i = 0; i < group.members.size(); ++i) {
                const QColor colour = c.*group.members[i];
                EXPECT_EQ(colour.alpha(), 255) << theme.name << ": " << group.name << " " << i;
                EXPECT_GE(tlContrast(colour, c.surface), least)
                    << theme.name << ": " << group.name << " " << i;
                if (theme.dark) {
                    for (const QColor& ground : {c.background, c.surface2})
                        EXPECT_GE(tlContrast(colour, ground), 3.0)
                            << group.name << " " << i << " on a dark ground";
                }
                for (qsizetype j = i + 1; j < group.members.size(); ++j)
                    EXPECT_GE(distance(colour, c.*group.members[j]), 60)
                        << theme.name << ": " << group.name << " " << i << " and " << j;
            }
        }
    }
    // The light theme keeps the service's swatches.
    EXPECT_EQ(TlColors::light().priorityCritical, hexColor("#8B1A1A"));
    EXPECT_EQ(TlColors::light().progressActive, hexColor("#70A6F3"));

    // The work states of date bars (a project's done, doing and remaining shares, open and done tasks, faded
    // phases) show where they start and end at 3:1 on the timeline's and the roadmap's grounds in both themes:
    // by their fill, or else by their rim. The remaining share in a project's own colour at 30 % was 1.2 to
    // 1.9:1 on the dark surface, and the light green of a done share 2.6:1 on white.
    const char* projectColours[] = {"#6366f1", "#164c9b", "#0ea5e9", "#f43f5e", "#14b8a6", "#eab308",
                                    "#75c9c0", "#bf4949", "#a9a9a9", "#ffffff", "#000000"};
    for (const ThemeCase& theme : bothThemes()) {
        const TlColors& c = *theme.colors;
        const QList<QColor> grounds{c.surface, tlOver(tlWithAlpha(c.surface2, 0.5), c.surface)};
        QList<std::pair<QColor, QColor>> bars{{c.green, c.green}, {c.primary, c.primary}};  // fill, its colour
        for (const char* hex : projectColours) {
            for (double alpha : {0.3, 0.35, 0.75, 0.85}) bars.append({tlWithAlpha(hexColor(hex), alpha), hexColor(hex)});
        }
        for (const auto& [fill, ink] : bars) {
            const QColor rim = tlBarRim(fill, ink, grounds);
            for (const QColor& ground : grounds) {
                const double edge = rim.isValid() ? tlContrast(rim, ground) : tlContrast(fill, ground);
                EXPECT_GE(edge, 3.0) << theme.name << ": " << ink.name().toStdString() << " at " << fill.alphaF();
            }
            // A fill that shows by itself gets no rim.
            bool shows = true;
            for (const QColor& ground : grounds) shows = shows && tlContrast(fill, ground) >= 3.0;
            EXPECT_EQ(rim.isValid(), !shows) << theme.name << ": " << ink.name().toStdString();
            // A rim keeps the bar's hue where it can: it is the colour itself when that reads.
            bool inkShows = true;
            for (const QColor& ground : grounds) inkShows = inkShows && tlContrast(ink, ground) >= 3.0;
            if (rim.isValid() && inkShows) EXPECT_EQ(rim, ink) << theme.name << ": " << ink.name().toStdString();
        }
    }
    EXPECT_FALSE(tlBarRim(TlColors::dark().primary, TlColors::dark().primary, {TlColors::dark().surface}).isValid());
}

// Initials on coloured tiles (projects, teams, people) and status names on solid status colours read
// at 4.5:1; a colour that already carries white keeps its fill.
TEST(Contrast, InitialsAndStatusNamesOnColoursReachFourAndAHalf) {
    const char* fills[] = {"#eab308", "#0ea5e9", "#6366f1", "#164c9b", "#f43f5e", "#14b8a6", "#8b5cf6", "#64748b",
                           "#78716c", "#EF6820", "#DC6803", "#0E9384", "#067EFC", "#4B2BD8", "#ffffff", "#000000"};
    for (const char* hex : fills) {
        const QColor fill = hexColor(hex);
        const TlPillColors tile = tlTileColors(fill);
        EXPECT_GE(tlContrast(tile.foreground, tile.background), 4.5) << hex;
        EXPECT_GE(tlContrast(tlTextOnFill(fill), fill), 4.5) << hex;
    }
    EXPECT_EQ(tlTileColors(hexColor("#164c9b")), (TlPillColors{hexColor("#164c9b"), QColor(Qt::white)}));
    // Yellow keeps its fill and gets a dark letter of its own hue.
    const TlPillColors yellow = tlTileColors(hexColor("#eab308"));
    EXPECT_EQ(yellow.background, hexColor("#eab308"));
    EXPECT_LT(yellow.foreground.lightness(), 100);
    // A mid colour just short of 4.5 with white stays white on a slightly darker fill.
    const TlPillColors indigo = tlTileColors(hexColor("#6366f1"));
    EXPECT_EQ(indigo.foreground, QColor(Qt::white));
    EXPECT_LT(indigo.background.lightness(), hexColor("#6366f1").lightness());
}

}  // namespace
}  // namespace tallowen
