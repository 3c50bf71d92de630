#pragma once
#include <QRectF>

#include "core/theme/tl_colors.h"

class QPainter;

namespace tallowen {

// Paints box shadows for a rounded box in list order. Blurred shadows come from cached pixmaps
// (nine-sliced when the box is large enough, so one small pixmap serves every size); a shadow
// without blur is a plain filled shape. `opacity` multiplies every shadow's alpha.
void tlPaintShadows(QPainter& painter, const QRectF& box, qreal radius, const TlShadowList& shadows,
                    qreal opacity = 1);

// How far the shadows reach beyond the box on each side (left, top, right, bottom, as positive
// distances), so a widget knows which area they may paint.
QMarginsF tlShadowExtent(const TlShadowList& shadows);

// The toolkit's conversion of a blur radius to a Gaussian sigma.
inline qreal tlBlurSigma(qreal blur) {
    return blur > 0 ? blur * 0.57735 + 0.5 : 0;
}

}  // namespace tallowen
