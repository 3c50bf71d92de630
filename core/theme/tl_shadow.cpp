#include "core/theme/tl_shadow.h"

#include <QPainter>
#include <QPixmapCache>
#include <QVarLengthArray>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace tallowen {

namespace {

// Three box blurs approximate a Gaussian of the given sigma (each pass is linear in the pixels).
std::vector<int> boxSizes(qreal sigma) {
    constexpr int n = 3;
    const qreal ideal = std::sqrt(12 * sigma * sigma / n + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0) --lower;
    const int upper = lower + 2;
    const qreal m = (12 * sigma * sigma - n * lower * lower - 4 * n * lower - 3 * n) / (-4 * lower - 4);
    const int count = int(std::lround(m));
    std::vector<int> sizes;
    for (int i = 0; i < n; ++i) sizes.push_back(i < count ? lower : upper);
    return sizes;
}

// One box pass of radius r over an alpha plane of w x h, along its rows or its columns. Each line is copied
// into `line` between r + 1 zeros on either side, so the running sum reads past the ends without a test per
// pixel (this runs for every shadow of a new size, at every pixel of its picture).
void boxPass(const float* src, float* dst, int w, int h, int r, bool horizontal, std::vector<float>& line) {
    const int len = horizontal ? w : h;
    const int lines = horizontal ? h : w;
    const size_t along = horizontal ? 1 : size_t(w);  // from one pixel of a line to the next
    const size_t across = horizontal ? size_t(w) : 1;  // from one line to the next
    const float scale = 1.0f / float(2 * r + 1);
    const int pad = r + 1;
    line.assign(size_t(len) + 2 * size_t(pad), 0.0f);
    float* const p = line.data() + pad;
    for (int l = 0; l < lines; ++l) {
        const float* in = src + size_t(l) * across;
        float* out = dst + size_t(l) * across;
        for (int i = 0; i < len; ++i) p[i] = in[size_t(i) * along];
        float acc = 0;
        for (int i = -r; i <= r; ++i) acc += p[i];
        for (int i = 0; i < len; ++i) {
            out[size_t(i) * along] = acc * scale;
            acc += p[i + r + 1] - p[i - r];
        }
    }
}

}  // namespace

QImage tlBlurMask(const QImage& mask, qreal sigma, const QColor& color) {
    const QImage alpha = mask.convertToFormat(QImage::Format_Alpha8);
    const int w = alpha.width();
    const int h = alpha.height();
    std::vector<float> a(size_t(w) * h), b(a.size()), line;
    for (int y = 0; y < h; ++y) {
        const uchar* from = alpha.constScanLine(y);
        float* to = a.data() + size_t(y) * w;
        for (int x = 0; x < w; ++x) to[x] = from[x] / 255.0f;
    }
    if (sigma > 0) {
        for (int size : boxSizes(sigma)) {
            const int r = (size - 1) / 2;
            boxPass(a.data(), b.data(), w, h, r, true, line);
            boxPass(b.data(), a.data(), w, h, r, false, line);
        }
    }
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    const QRgb base = color.rgba();
    for (int y = 0; y < h; ++y) {
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        const float* from = a.data() + size_t(y) * w;
        for (int x = 0; x < w; ++x) {
            const float value = qBound(0.0f, from[x], 1.0f) * float(qAlpha(base));
            to[x] = qPremultiply(qRgba(qRed(base), qGreen(base), qBlue(base), int(std::lround(value))));
        }
    }
    return out;
}

namespace {

// A blurred rounded rectangle in `color`: the shape (size in device pixels) sits `margin` pixels in
// from every edge of the image.
QPixmap renderShadow(QSizeF shape, qreal radius, qreal sigma, int margin, const QColor& color, qreal dpr) {
    const int w = int(std::ceil(shape.width())) + 2 * margin;
    const int h = int(std::ceil(shape.height())) + 2 * margin;
    QImage mask(w, h, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(margin, margin, shape.width(), shape.height()), radius, radius);
    }
    QPixmap pm = QPixmap::fromImage(tlBlurMask(mask, sigma, color));
    pm.setDevicePixelRatio(dpr);
    return pm;
}

// The parts of a cached shadow's key.
struct ShadowKeyParts {
    QLatin1String kind;
    qreal width, height, radius, sigma;
    QRgb rgba;
    qreal dpr;
    bool operator==(const ShadowKeyParts&) const = default;
};

QString cacheKey(const char* kind, QSizeF size, qreal radius, qreal sigma, const QColor& color, qreal dpr) {
    // Writing out a key costs more than blitting a small shadow: the last few are kept, as a screen paints
    // the same few shadows over and over.
    static std::array<std::pair<ShadowKeyParts, QString>, 8> recent;
    static size_t next = 0;
    const ShadowKeyParts parts{QLatin1String(kind), size.width(), size.height(), radius, sigma, color.rgba(), dpr};
    for (const auto& [known, text] : recent) {
        if (!text.isEmpty() && known == parts) return text;
    }
    QString text = QStringLiteral("tl-shadow/%1/%2x%3/%4/%5/%6/%7")
                       .arg(QLatin1String(kind))
                       .arg(size.width(), 0, 'f', 1)
                       .arg(size.height(), 0, 'f', 1)
                       .arg(radius, 0, 'f', 2)
                       .arg(sigma, 0, 'f', 2)
                       .arg(color.rgba(), 8, 16, QLatin1Char('0'))
                       .arg(dpr, 0, 'f', 2);
    recent[next] = {parts, text};
    next = (next + 1) % recent.size();
    return text;
}

// The parts of `piece` outside `hole` (at most four bands: above, below, then left and right beside it).
QVarLengthArray<QRect, 4> partsAroundHole(const QRect& piece, const QRect& hole) {
    const QRect cut = piece & hole;
    if (cut.isEmpty()) return {piece};
    QVarLengthArray<QRect, 4> parts;
    if (cut.top() > piece.top()) parts.append(QRect(piece.left(), piece.top(), piece.width(), cut.top() - piece.top()));
    if (cut.bottom() < piece.bottom())
        parts.append(QRect(piece.left(), cut.bottom() + 1, piece.width(), piece.bottom() - cut.bottom()));
    if (cut.left() > piece.left()) parts.append(QRect(piece.left(), cut.top(), cut.left() - piece.left(), cut.height()));
    if (cut.right() < piece.right())
        parts.append(QRect(cut.right() + 1, cut.top(), piece.right() - cut.right(), cut.height()));
    return parts;
}

// `covered` (logical) as the device pixels it holds whole, counted from the target's corner; empty when the
// painter cannot leave them out without changing a pixel (see tlPaintShadows).
QRect wholeCoveredPixels(const QPainter& p, const QRectF& target, const QRectF& covered, qreal dpr) {
    if (covered.isEmpty()) return {};
    const QPointF origin = p.deviceTransform().map(target.topLeft());
    const auto whole = [](qreal v) { return std::abs(v - std::round(v)) < 1e-3; };
    if (!whole(origin.x()) || !whole(origin.y())) return {};
    const QRectF from = covered.translated(-target.topLeft());
    const int left = int(std::ceil(from.left() * dpr - 1e-3));
    const int top = int(std::ceil(from.top() * dpr - 1e-3));
    const int right = int(std::floor(from.right() * dpr + 1e-3));
    const int bottom = int(std::floor(from.bottom() * dpr + 1e-3));
    if (right <= left || bottom <= top) return {};
    return QRect(left, top, right - left, bottom - top);
}

void paintBlurred(QPainter& p, const QRectF& rect, qreal radius, qreal sigmaLogical, const QColor& color,
                  const QRectF& covered) {
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const qreal sigma = sigmaLogical * dpr;
    const int margin = int(std::ceil(3 * sigma));
    const qreal r = radius * dpr;
    const qreal marginLogical = margin / dpr;
    const int k = int(std::ceil(r)) + 2 * margin;  // corner slice, device pixels
    const QSizeF device(rect.width() * dpr, rect.height() * dpr);
    const QRectF target = rect.adjusted(-marginLogical, -marginLogical, marginLogical, marginLogical);
    // Every piece is blitted or filled at whole device pixels from the target's corner, so a piece cut around
    // the covered pixels leaves the rest as it was.
    const QRect hole = wholeCoveredPixels(p, target, covered, dpr);
    const auto blit = [&](const QPixmap& from, int x, int y, const QRect& source) {
        for (const QRect& part : partsAroundHole(QRect(QPoint(x, y), source.size()), hole))
            p.drawPixmap(target.topLeft() + QPointF(part.topLeft()) / dpr, from, part.translated(source.topLeft() - QPoint(x, y)));
    };

    if (device.width() < 2 * k - 2 * margin + 2 || device.height() < 2 * k - 2 * margin + 2) {
        // Too small for nine slices: one pixmap of the exact size.
        const QSizeF shape(std::round(device.width()), std::round(device.height()));
        const QString key = cacheKey("full", shape, r, sigma, color, dpr);
        QPixmap pm;
        if (!QPixmapCache::find(key, &pm)) {
            pm = renderShadow(shape, r, sigma, margin, color, dpr);
            QPixmapCache::insert(key, pm);
        }
        if (hole.isEmpty() || QSizeF(pm.size()) != target.size() * dpr) {
            p.drawPixmap(target, pm, QRectF(QPointF(0, 0), QSizeF(pm.size())));
        } else {
            blit(pm, 0, 0, pm.rect());
        }
        return;
    }

    // Nine slices, none of them stretched (a stretched slice is drawn pixel by pixel through the scaler): two
    // strips of the blurred shape, one wide and one tall, whose middles are kLength pixels long, give the
    // corners and the edges, which are blitted from them at their own size, a strip's length at a time. The
    // middle lies a whole blur away from every edge and holds the shadow's colour alone: a fill.
    constexpr int kLength = 512;
    const int inner = 2 * k - 2 * margin;  // the shape's size beside a strip's middle
    const QString wideKey = cacheKey("wide", QSizeF(inner + kLength, inner + 1), r, sigma, color, dpr);
    const QString tallKey = cacheKey("tall", QSizeF(inner + 1, inner + kLength), r, sigma, color, dpr);
    QPixmap wide, tall;
    if (!QPixmapCache::find(wideKey, &wide)) {
        wide = renderShadow(QSizeF(inner + kLength, inner + 1), r, sigma, margin, color, dpr);
        QPixmapCache::insert(wideKey, wide);
    }
    if (!QPixmapCache::find(tallKey, &tall)) {
        tall = renderShadow(QSizeF(inner + 1, inner + kLength), r, sigma, margin, color, dpr);
        QPixmapCache::insert(tallKey, tall);
    }
    // In device pixels from the target's corner.
    const int w = qMax(2 * k, int(std::lround(target.width() * dpr)));
    const int h = qMax(2 * k, int(std::lround(target.height() * dpr)));
    blit(wide, 0, 0, QRect(0, 0, k, k));
    blit(wide, w - k, 0, QRect(k + kLength, 0, k, k));
    blit(wide, 0, h - k, QRect(0, k + 1, k, k));
    blit(wide, w - k, h - k, QRect(k + kLength, k + 1, k, k));
    for (int x = k; x < w - k; x += kLength) {
        const int length = qMin(kLength, w - k - x);
        blit(wide, x, 0, QRect(k, 0, length, k));
        blit(wide, x, h - k, QRect(k, k + 1, length, k));
    }
    for (int y = k; y < h - k; y += kLength) {
        const int length = qMin(kLength, h - k - y);
        blit(tall, 0, y, QRect(0, k, k, length));
        blit(tall, w - k, y, QRect(k + 1, k, k, length));
    }
    if (w > 2 * k && h > 2 * k) {
        for (const QRect& part : partsAroundHole(QRect(k, k, w - 2 * k, h - 2 * k), hole))
            p.fillRect(QRectF(target.topLeft() + QPointF(part.topLeft()) / dpr, QSizeF(part.size()) / dpr), color);
    }
}

}  // namespace

void tlPaintShadows(QPainter& p, const QRectF& box, qreal radius, const TlShadowList& shadows,
                    qreal opacity, const QRectF& covered) {
    if (shadows.isEmpty() || opacity <= 0) return;
    // What is under the covered rectangle shows only where the caller's fill lets it through. A piece drawn
    // through a scale (more device pixels than points) is filtered at its edges: cut there, it would show.
    const bool leaveCovered = !covered.isEmpty() && p.opacity() >= 1 &&
                              p.compositionMode() == QPainter::CompositionMode_SourceOver &&
                              p.deviceTransform().type() <= QTransform::TxTranslate;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setOpacity(p.opacity() * qMin(opacity, 1.0));
    for (const TlShadow& s : shadows) {
        if (s.color.alpha() == 0) continue;
        const QRectF rect = box.translated(s.offset).adjusted(-s.spread, -s.spread, s.spread, s.spread);
        if (rect.width() <= 0 || rect.height() <= 0) continue;
        const qreal r = qBound(0.0, radius, qMin(rect.width(), rect.height()) / 2);
        const qreal sigma = tlBlurSigma(s.blur);
        if (sigma <= 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(s.color);
            p.drawRoundedRect(rect, r, r);
        } else {
            paintBlurred(p, rect, r, sigma, s.color, leaveCovered ? covered : QRectF());
        }
    }
    p.restore();
}

QMarginsF tlShadowExtent(const TlShadowList& shadows) {
    QMarginsF m;
    for (const TlShadow& s : shadows) {
        const qreal reach = s.spread + std::ceil(3 * tlBlurSigma(s.blur));
        m.setLeft(qMax(m.left(), reach - s.offset.x()));
        m.setRight(qMax(m.right(), reach + s.offset.x()));
        m.setTop(qMax(m.top(), reach - s.offset.y()));
        m.setBottom(qMax(m.bottom(), reach + s.offset.y()));
    }
    return m;
}

}  // namespace tallowen
