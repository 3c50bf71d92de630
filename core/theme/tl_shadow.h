#pragma once
#include <QImage>
#include <QRectF>

#include "core/theme/tl_colors.h"

class QPainter;

namespace tallowen {

// Paints box shadows for a rounded box in list order. Blurred shadows come from cached pixmaps
// (nine-sliced when the box is large enough, so one small pixmap serves every size); a shadow
// without blur is a plain filled shape. `opacity` multiplies every shadow's alpha.
// `covered` is a rectangle that the caller fills with an opaque colour right after (the inside of the box it
// casts the shadow for, whose every pixel is fully covered): the blurred shadows leave out what lies under it,
// so that only the ring around the shape is blitted. It is ignored unless the painter draws at full opacity,
// by source-over, onto device pixels one to one and moved by whole ones, where leaving it out changes no pixel.
void tlPaintShadows(QPainter& painter, const QRectF& box, qreal radius, const TlShadowList& shadows,
                    qreal opacity = 1, const QRectF& covered = QRectF());

// How far the shadows reach beyond the box on each side (left, top, right, bottom, as positive
// distances), so a widget knows which area they may paint.
QMarginsF tlShadowExtent(const TlShadowList& shadows);

// The alpha of `mask` blurred with a Gaussian of `sigma` (device pixels) and filled with `color`:
// the shadow of any shape (a glyph, a path) drawn into the mask.
QImage tlBlurMask(const QImage& mask, qreal sigma, const QColor& color);

// The toolkit's conversion of a blur radius to a Gaussian sigma.
inline qreal tlBlurSigma(qreal blur) {
    return blur > 0 ? blur * 0.57735 + 0.5 : 0;
}

}  // namespace tallowen
