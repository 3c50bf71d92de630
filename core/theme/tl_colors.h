#pragma once
#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>

namespace tallowen {

// One box shadow: a copy of the box's rounded shape moved by `offset`, grown by `spread` (negative
// shrinks it), blurred by `blur` (the toolkit's blur radius; sigma = blur * 0.57735 + 0.5), in `color`.
struct TlShadow {
    QColor color;
    QPointF offset;
    qreal blur = 0;
    qreal spread = 0;

    friend bool operator==(const TlShadow&, const TlShadow&) = default;
};
using TlShadowList = QList<TlShadow>;

// The palette. Exactly two constant instances exist (light() and dark()); blended records only live
// while the theme animates from one to the other. Every colour of every screen comes from here.
struct TlColors {
    QColor background;      // page and app-bar background
    QColor surface;         // cards, panels, sheets, dialogs
    QColor surface2;        // idle input fill, secondary button, gray tone, progress tracks
    QColor muted;           // outline, drag handle, hover fills
    QColor control;         // boundary of idle controls: box borders, switch track off, empty progress
                            // tracks (3:1 against background, surface and surface2)
    QColor controlOn;       // the green of controls that are on: switch track, ticked check (3:1 likewise)
    QColor text;            // main text
    QColor text2;           // secondary text
    QColor text3;           // tertiary text, hints, small body text
    QColor border;          // borders and divider lines
    QColor primary;         // the blue accent
    QColor primaryPressed;  // the accent while pressed
    QColor primarySoft;     // soft blue background
    QColor primaryText;     // blue text and links
    QColor green;
    QColor greenSoft;
    QColor greenText;
    QColor amber;
    QColor amberSoft;
    QColor amberText;
    QColor red;
    QColor redSoft;
    QColor redText;
    QColor violet;
    QColor violetSoft;
    QColor violetText;
    QColor critSoft;  // the critical tone
    QColor critText;
    QColor divider;  // track of the segmented control
    QColor ink;      // strong dark fill: hero cards, the floating notice bar
    QColor scrim;    // barrier behind dialogs and sheets
    QColor glass;    // translucent surface (not read by the kit)
    QColor onAccent;      // text and marks on a solid accent, status or ink fill
    QColor accentBright;  // the bright accent blue: the glow under accent controls, the team's tile
    QColor danger;        // fill of destructive buttons, under onAccent text
    QColor shade;         // the black of painted shadows, of dimming and of the backdrop behind media
    QColor noColour;      // a dot or bar for service data that came without a colour
    QColor live;          // the dot of something running now (a timer, a live view)
    QColor redOnFill;     // red that reads on the accent and ink fills: a running timer's pulse, time over
    // Task priorities by value (0 or less, 1, 2, 3 and above): dots, swatches and flags.
    QColor priorityLow;
    QColor priorityMedium;
    QColor priorityHigh;
    QColor priorityCritical;
    // Work states of progress bars and pieces.
    QColor progressDone;
    QColor progressActive;
    QColor progressTodo;
    // The hues of the report pictures (the small charts that show what a report holds), beside the accent.
    QColor pictureBlue;
    QColor pictureGreen;
    QColor pictureAmber;
    QColor pictureMagenta;
    TlShadowList shadowSm;
    TlShadowList shadowMd;
    TlShadowList shadowLg;

    static const TlColors& light();
    static const TlColors& dark();

    // Blends towards `other` at fraction t: every colour linearly, the shadow lists switch at 0.5
    // (below 0.5 the receiver's, otherwise, and for a t that is not a number, the other's).
    // Without `other` the receiver is returned unchanged.
    TlColors lerp(const TlColors* other, double t) const;

    friend bool operator==(const TlColors&, const TlColors&) = default;
};

// A colour field of the palette, for widgets that take "which colour" as a parameter:
// `TlColorRole role = &TlColors::text3; colors.*role`.
using TlColorRole = QColor TlColors::*;

// Linear interpolation of each ARGB channel (the toolkit's colour lerp), t clamped to 0..1.
QColor tlLerpColor(const QColor& a, const QColor& b, double t);

// `color` with its alpha set to `alpha` (0..1).
QColor tlWithAlpha(const QColor& color, double alpha);

// Relative luminance of an opaque colour (sRGB, 0 for black to 1 for white).
double tlLuminance(const QColor& color);

// The contrast ratio of two colours (1 to 21); a translucent colour counts as laid over the other.
double tlContrast(const QColor& a, const QColor& b);

// `top` laid over the opaque `below` (source-over); the result is opaque.
QColor tlOver(const QColor& top, const QColor& below);

// `ink` moved towards black (on a light ground) or white (on a dark one) just far enough to reach
// `ratio` against the opaque `ground`; unchanged when it already does.
QColor tlReadableOn(const QColor& ink, const QColor& ground, double ratio);

// The rim a bar filled with `fill` needs to show on each of `grounds` at 3:1 (a translucent fill counts as
// laid over each): none (an invalid colour) when the fill itself does, else `ink` moved towards black or white
// just far enough to reach 3:1 on every ground. Faint bars that carry meaning (the remaining share of a
// project, a done task, a faded phase) keep their light fill and show where they start and end by this rim.
QColor tlBarRim(const QColor& fill, const QColor& ink, const QList<QColor>& grounds);

// The default fallback of colorFromHex: opaque mid gray (FFA9A9A9).
QColor tlDefaultHexFallback();

// A colour from a colour text sent by the service ("#1a73e8", "abc", "1A73E880"): the first "#" is
// removed, white space trimmed, 3 digits are doubled, 8 digits lose their alpha pair; the result is
// always opaque. An absent (null), empty, unreadable or odd-length text gives `fallback`.
QColor colorFromHex(const QString& text, const QColor& fallback = tlDefaultHexFallback());

}  // namespace tallowen
