#pragma once
#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include "core/theme/tl_text_theme.h"

class QFocusEvent;
class QPainter;
class QRegion;
class QWidget;

namespace tallowen {

class TlTheme;
struct TlColors;

// Painting helpers shared by the kit's self-painting controls.

// A rounded rectangle path (radius clamped to half the shorter side).
QPainterPath tlRoundedPath(const QRectF& rect, qreal radius);

// The region of a rounded rectangle, for the mask of a popup window that the window system does not blend
// (opaque, without a compositor): its corners are cut instead of square.
QRegion tlRoundedRegion(const QRect& rect, qreal radius);

// The opaque surface of a menu or a drop-down's list, cut to `kMenuRadius` by the window's mask
// (tlRoundedRegion): the surface colour framed by the control boundary, so it stands apart from the page
// where no shadow can be drawn. `themed` gives the theme (the control that opened it).
constexpr qreal kTlMenuRadius = 12;
void tlPaintMenuSurface(QPainter& painter, const QWidget* themed, const QRect& rect);

// One line of text in `style` (its colour unless `color` is valid), vertically centred in `rect`
// within a line box of the style's line height, elided at the right when too wide (the whole text then shows on
// hover over that part of the widget painted on: tl_cut_texts.h).
void tlDrawTextLine(QPainter& painter, const QRectF& rect, const TlTextStyle& style, const QString& text,
                    Qt::Alignment horizontal = Qt::AlignLeft, const QColor& color = QColor());

// The empty track of a progress bar: the `surface2` capsule with a `control` rim, so an empty bar still
// shows where it is.
void tlPaintTrack(QPainter& painter, const QRectF& rect, const TlColors& colors);

// The rim of a faint bar (tlBarRim): 1.5 px in `rim` along the inside of `shape`'s edge, where it lies in
// `part` (one share of a bar split into shares; all of it when `part` is empty). An invalid `rim` paints nothing.
void tlPaintBarRim(QPainter& painter, const QPainterPath& shape, const QColor& rim, const QRectF& part = {});

// Natural width of one line of text in `style`.
qreal tlTextWidth(const TlTextStyle& style, const QString& text);

// The default ink reaction of tap surfaces: a hover overlay and a splash overlay while pressed,
// filled into `shape`, and the focus mark (tlPaintFocusMark) while focused from the keyboard.
struct TlInkState {
    bool hovered = false;
    bool pressed = false;
    bool keyboardFocus = false;
};
void tlPaintInk(QPainter& painter, const QWidget* widget, const QPainterPath& shape, const TlInkState& state);
// What a control's flat `fill` shows once tlPaintInk has painted `state` over it (the focus mark aside): the
// colour a child standing on that fill paints as its backdrop.
QColor tlUnderInk(const QWidget* widget, const QColor& fill, const TlInkState& state);

// The focus mark of every kit control: a 2-pixel `primary` ring along the inside of `shape` with a
// 1.5-pixel `surface` gap inside it, so it stands out (3:1 or more) against the page, against the
// control's own fill and against a selected (inverted) control.
void tlPaintFocusMark(QPainter& painter, const QWidget* widget, const QPainterPath& shape);

// The box of every form control (TlInputTheme): `focus` runs from 0 (idle) to 1 (focused) while the ring
// fades in; `dense` picks the radius of the dense density. A box narrower or lower than twice the radius
// keeps a pill shape.
struct TlInputBoxState {
    qreal focus = 0;
    bool error = false;
    bool dense = false;
    bool enabled = true;
};
void tlPaintInputBox(QPainter& painter, const QWidget* widget, const QRectF& box, const TlInputBoxState& state);
// The radius of the box `tlPaintInputBox` paints for that density.
qreal tlInputRadius(const QWidget* widget, bool dense);

// Whether a focused control shows its focus mark: the focus is there and the person last used the
// keyboard (as a browser's :focus-visible). Clicking hides the marks, a key shows them again; a window
// that is activated again keeps the state it had.
bool tlShowsFocusMark(const QWidget* widget);
// Installs the tracker behind tlShowsFocusMark (the theme does it for its window; harmless again).
void tlTrackFocusVisibility();
// Whether the last input was from the keyboard.
bool tlKeyboardInputMode();

}  // namespace tallowen
