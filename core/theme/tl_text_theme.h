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

// The twelve styles of the kit, built from a palette.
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

    static TlTextTheme from(const TlColors& colors);
};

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
