#pragma once
#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include "core/theme/tl_text_theme.h"

class QFocusEvent;
class QPainter;
class QWidget;

namespace tallowen {

class TlTheme;
struct TlColors;

// Painting helpers shared by the kit's self-painting controls.

// A rounded rectangle path (radius clamped to half the shorter side).
QPainterPath tlRoundedPath(const QRectF& rect, qreal radius);

// One line of text in `style` (its colour unless `color` is valid), vertically centred in `rect`
// within a line box of the style's line height, elided at the right when too wide.
void tlDrawTextLine(QPainter& painter, const QRectF& rect, const TlTextStyle& style, const QString& text,
                    Qt::Alignment horizontal = Qt::AlignLeft, const QColor& color = QColor());

// The empty track of a progress bar: the `surface2` capsule with a `control` rim, so an empty bar still
// shows where it is.
void tlPaintTrack(QPainter& painter, const QRectF& rect, const TlColors& colors);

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

// Whether a focused control shows its focus mark: the focus is there and the person last used the
// keyboard (as a browser's :focus-visible). Clicking hides the marks, a key shows them again; a window
// that is activated again keeps the state it had.
bool tlShowsFocusMark(const QWidget* widget);
// Installs the tracker behind tlShowsFocusMark (the theme does it for its window; harmless again).
void tlTrackFocusVisibility();
// Whether the last input was from the keyboard.
bool tlKeyboardInputMode();

}  // namespace tallowen
