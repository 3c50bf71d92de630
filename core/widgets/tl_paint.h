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

// Painting helpers shared by the kit's self-painting controls.

// A rounded rectangle path (radius clamped to half the shorter side).
QPainterPath tlRoundedPath(const QRectF& rect, qreal radius);

// One line of text in `style` (its colour unless `color` is valid), vertically centred in `rect`
// within a line box of the style's line height, elided at the right when too wide.
void tlDrawTextLine(QPainter& painter, const QRectF& rect, const TlTextStyle& style, const QString& text,
                    Qt::Alignment horizontal = Qt::AlignLeft, const QColor& color = QColor());

// Natural width of one line of text in `style`.
qreal tlTextWidth(const TlTextStyle& style, const QString& text);

// The default ink reaction of tap surfaces: a hover overlay, a focus overlay for keyboard focus and
// a splash overlay while pressed, filled into `shape`.
struct TlInkState {
    bool hovered = false;
    bool pressed = false;
    bool keyboardFocus = false;
};
void tlPaintInk(QPainter& painter, const QWidget* widget, const QPainterPath& shape, const TlInkState& state);

// Whether a focus-in came from the keyboard (tab, back-tab, shortcut), which shows the focus overlay.
bool tlIsKeyboardFocus(const QFocusEvent* event);

}  // namespace tallowen
