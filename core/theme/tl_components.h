#pragma once
#include <QColor>
#include <QMarginsF>
#include <QPalette>
#include <QSizeF>

#include "core/theme/tl_text_theme.h"

namespace tallowen {

struct TlColors;

// The colour roles of the whole interface (the Material 3 names), derived from the palette. Stock Qt
// widgets receive them through the QPalette that tlPaletteFor() builds.
struct TlColorScheme {
    bool dark = false;
    QColor primary, onPrimary, secondary, onSecondary, error, onError;
    QColor surface, onSurface, primaryContainer, onPrimaryContainer, errorContainer, onErrorContainer;
    QColor surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh;
    QColor onSurfaceVariant, outline, outlineVariant, scrim;

    static TlColorScheme from(const TlColors& colors, bool dark);
};

// Filled input fields: the one look of every form control (text, number, date and picker fields, drop-downs,
// text areas, and the stock line edits and combo boxes the style paints). Two densities share it: the form's
// (a label above a 56-high box, radius 14) and the dense one of filter rows, table cells and panel rows (32
// high, radius 9). Idle: the fill alone; focused: the focused fill inside a 2-pixel primary ring drawn inside
// the box, so no parent can clip it; an error: a red ring.
struct TlInputTheme {
    QColor fill;  // idle
    QColor focusedFill;
    QMarginsF padding{16, 17, 16, 17};
    qreal radius = 14;
    qreal denseRadius = 9;
    int height = 56;
    int denseHeight = 32;
    QColor focusedBorder;
    QColor errorBorder;
    qreal borderWidth = 1.5;  // the error ring
    qreal focusWidth = 2;     // the focus ring
    TlTextStyle hint;
    TlTextStyle error;
};

struct TlDividerTheme {
    QColor color;
    qreal thickness = 1;
    qreal space = 1;
};

struct TlAppBarTheme {
    QColor background;
    QColor foreground;
    TlTextStyle title;
};

// The stock-looking buttons of screens that do not use TlButton.
struct TlFilledButtonTheme {
    qreal minHeight = 52;
    qreal radius = 16;
    TlTextStyle label;
};
struct TlOutlinedButtonTheme {
    qreal minHeight = 52;
    qreal radius = 16;
    QColor foreground;
    QColor side;
    qreal sideWidth = 1.5;
    TlTextStyle label;
};
struct TlTextButtonTheme {
    QColor foreground;
    TlTextStyle label;
};

struct TlSheetTheme {
    QColor background;
    QColor barrier;
    qreal topRadius = 30;  // bottom corners square
    QSizeF handle{40, 5};
    QColor handleColor;
};

struct TlDialogTheme {
    QColor background;
    QColor barrier;
    qreal radius = 28;
};

struct TlSwitchTheme {
    QColor thumb;
    QColor trackOn;
    QColor trackOff;
};

// The floating notice bar.
struct TlNoticeBarTheme {
    QColor background;
    QColor action;
    TlTextStyle content;
    qreal radius = 16;
};

struct TlSelectionTheme {
    QColor cursor;
    QColor handle;
    QColor selection;
};

// Hover, focus and press overlays of tap surfaces ("ink").
struct TlInkTheme {
    QColor hover;
    QColor focus;
    QColor splash;
};

// The spacing of pages, in logical pixels: the page builder helpers (tl_page.h) take every gap from
// here, so all pages space alike and change together.
struct TlMetrics {
    int pageMargin = 24;     // around a page's content
    int sectionGap = 28;     // before a section title (not the first)
    int titleGap = 10;       // between a section title and its content
    int blockGap = 16;       // between blocks of a section (cards, rows, fields)
    int rowGap = 12;         // between the items of a row
    int gridGap = 16;        // between the cards of a grid
    int fieldGap = 6;        // between a field and its error line
    int dividerMargin = 8;   // above and below a divider
};

struct TlComponentThemes {
    TlInputTheme input;
    TlDividerTheme divider;
    TlAppBarTheme appBar;
    TlFilledButtonTheme filledButton;
    TlOutlinedButtonTheme outlinedButton;
    TlTextButtonTheme textButton;
    TlSheetTheme sheet;
    TlDialogTheme dialog;
    TlSwitchTheme switches;
    TlNoticeBarTheme noticeBar;
    TlSelectionTheme selection;
    TlInkTheme ink;
    QColor progress;

    static TlComponentThemes from(const TlColors& colors, bool dark, const TlTextTheme& text);
};

// The QPalette of stock widgets for a palette.
QPalette tlPaletteFor(const TlColors& colors, bool dark);

}  // namespace tallowen
