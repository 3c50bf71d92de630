#pragma once
#include <QColor>
#include <QFont>
#include <QString>

namespace tallowen {

struct TlColors;

// One text style. Sizes are logical pixels (at the desktop's standard 96 dpi; a larger desktop text
// scale grows them), `height` is the line height as a multiple of the size (0: the font's own), and
// `letterSpacing` is in logical pixels. `weight` uses the CSS scale (400 regular, 700 bold).
struct TlTextStyle {
    qreal size = 15;
    int weight = 400;
    qreal height = 0;
    qreal letterSpacing = 0;
    QColor color;
    bool tabular = false;  // digits of equal width, for counters and clocks

    QFont font() const;
    // Height of one line in logical pixels: `height` times the font's actual size (which grows with
    // the desktop's text scale), or the font's own line height.
    qreal lineHeight() const;

    TlTextStyle withColor(const QColor& c) const {
        TlTextStyle s = *this;
        s.color = c;
        return s;
    }
    TlTextStyle withSize(qreal v) const {
        TlTextStyle s = *this;
        s.size = v;
        return s;
    }
    TlTextStyle withWeight(int w) const {
        TlTextStyle s = *this;
        s.weight = w;
        return s;
    }
    TlTextStyle withHeight(qreal h) const {
        TlTextStyle s = *this;
        s.height = h;
        return s;
    }
    TlTextStyle withTabular(bool on = true) const {
        TlTextStyle s = *this;
        s.tabular = on;
        return s;
    }

    friend bool operator==(const TlTextStyle&, const TlTextStyle&) = default;
};

// The text styles of the theme, built from a palette. The first twelve are the kit's controls' own (fields,
// dialogs, state views); the roles after them are what screens use: pick a role by what the text is, never a
// size. Every role is in the palette's `text` colour; a screen gives the colour role it needs beside it
// (`TlLabel::setStyleRole(&TlTextTheme::caption, &TlColors::text3)`) or with `withColor` where it paints.
struct TlTextTheme {
    TlTextStyle displaySmall;
    TlTextStyle headlineMedium;
    TlTextStyle headlineSmall;
    TlTextStyle titleLarge;
    TlTextStyle titleMedium;
    TlTextStyle titleSmall;
    TlTextStyle bodyLarge;
    TlTextStyle bodyMedium;
    TlTextStyle bodySmall;
    TlTextStyle labelLarge;
    TlTextStyle labelMedium;
    TlTextStyle labelSmall;

    // The screens' roles, smallest first (sizes in logical pixels, weights on the CSS scale).
    TlTextStyle micro;            // 11/400: chart ticks, dense meta, legends
    TlTextStyle microStrong;      // 11/700: badges, counters, short tags
    TlTextStyle overline;         // 11/700, spaced: headings in capitals over a group or a column
    TlTextStyle caption;          // 12/400: secondary lines, hints, dates beside a name
    TlTextStyle captionEmphasis;  // 12/500: chips, small controls' labels
    TlTextStyle captionStrong;    // 12/600: column headers, small names
    TlTextStyle body;             // 13/400: the text of rows, cells and cards
    TlTextStyle bodyEmphasis;     // 13/500: controls' labels, a row's value
    TlTextStyle bodyStrong;       // 13/600: a row's name, a cell that leads
    TlTextStyle lead;             // 14/400: a paragraph of its own, a message, an empty list's words
    TlTextStyle leadEmphasis;     // 14/500: a task's or item's name in a card
    TlTextStyle heading;          // 14/700: a card's or a row's title
    TlTextStyle section;          // 15/700: a section's heading on a page
    TlTextStyle title;            // 18/800: a dialog's, panel's or sheet's title
    TlTextStyle headline;         // 22/800: a page's title
    TlTextStyle figureSmall;      // 18/800, tabular: a figure in a row of several
    TlTextStyle figure;           // 22/800, tabular: a card's figure
    TlTextStyle figureLarge;      // 28/800, tabular: a figure that leads a page or panel
    TlTextStyle display;          // 40/800, tabular: the one large number of a screen (a clock, a total)

    static TlTextTheme from(const TlColors& colors);
};

// The theme's text styles without a palette (every colour invalid: a label shows it in the palette's text
// colour). For code that paints or measures outside a widget's theme: `tlTextRoles().caption.font()`.
const TlTextTheme& tlTextRoles();

// The interface font ("Inter", from the fonts-inter package; fontconfig's nearest face when missing) and its
// tabular twin ("Inter Tabular", generated at build time and embedded; the interface font when it cannot be
// loaded). The first call of tlTabularFontFamily registers the embedded fonts.
QString tlFontFamily();
QString tlTabularFontFamily();
// Registers the embedded fonts once; the theme calls it right after its window's first frame (which it need
// not wait for), harmless to call again.
void tlEnsureFonts();

// A font of `px` logical pixels and CSS `weight` in the interface font (or the tabular one).
QFont tlFont(qreal px, int weight, bool tabular = false);

// An extra scale of all text on top of the desktop's own (1 by default). The gallery renders with 1.5
// to check that larger text neither clips nor overlaps; the desktop's text scale needs no call.
void tlSetTextScale(qreal scale);
qreal tlTextScale();

}  // namespace tallowen
