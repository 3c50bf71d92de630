#include "features/home/presentation/summary_painters.h"

#include <QCache>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QVariantAnimation>
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_motion.h"
#include "core/theme/tl_shadow.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_label.h"
#include "features/home/presentation/summary_card_state.h"

namespace tallowen {

namespace {

constexpr qreal kPi = 3.14159265358979323846;
constexpr qreal kTau = 2 * kPi;
constexpr int kMaxRows = 3;
constexpr int kMaxRingDots = 14;
constexpr int kDialTicks = 48;
// The knob's glow is drawn once at this radius and scaled to the radius of the moment.
constexpr qreal kGlowRadius = 24;
constexpr qreal kGlowSigma = 10;

qreal frac(qreal x) {
    return x - std::floor(x);
}

qreal ease(const QEasingCurve& curve, qreal t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return curve.valueForProgress(t);
}

// The kit's curves are built once; valueForProgress is cheap, the construction is not.
const QEasingCurve& easeOutBack() {
    static const QEasingCurve curve = TlCurves::easeOutBack();
    return curve;
}
const QEasingCurve& easeOutCubic() {
    static const QEasingCurve curve = TlCurves::easeOutCubic();
    return curve;
}
const QEasingCurve& easeOutPlain() {
    static const QEasingCurve curve = TlCurves::easeOut();
    return curve;
}

QColor withOpacity(const QColor& color, qreal opacity) {
    QColor c = color;
    c.setAlphaF(float(std::clamp(opacity, 0.0, 1.0) * color.alphaF()));
    return c;
}

void fillCircle(QPainter& p, const QPointF& centre, qreal radius, const QColor& color) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(centre, radius, radius);
}

// ---- cached layers
//
// The heroes repaint on every tick of a loop, so what they draw is drawn once into images and blitted: the
// parts that stand still after the entrance as one layer, each moving disc and tile as a small picture of
// its size and colour, moved and faded by the painter. Pictures are kept by what they show and the pixel
// ratio, in one cache of a few megabytes.

// What a picture shows: its kind and the values it is drawn from (colours as their RGBA, lengths in 1/1024
// pixel); cheap to make and compare, as a frame looks up a few hundred.
enum class Picture : quint8 { disc, glowDot, pulseRing, orbitStill, orbitBase, sun, dialUnlit, dialTick, tileDone, tileShape, tileCheck, tileOpen, tileHalo,
                              tileFill, tileLate, tileGhost };

struct PictureKey {
    Picture kind;
    std::array<qint64, 7> values{};
    friend bool operator==(const PictureKey&, const PictureKey&) = default;
};

size_t qHash(const PictureKey& key, size_t seed = 0) {
    return qHashRange(key.values.begin(), key.values.end(), ::qHash(int(key.kind), seed));
}

qint64 fixed(qreal value) {
    return qRound64(value * 1024);
}

qint64 rgba(const QColor& color) {
    return qint64(color.rgba());
}

QCache<PictureKey, QImage>& pictures() {
    static QCache<PictureKey, QImage> cache(16 * 1024 * 1024);
    return cache;
}

qreal deviceRatio(const QPainter& p) {
    return p.device() ? p.device()->devicePixelRatioF() : 1;
}

// The picture under `key`, made by `draw` on an image of `size` (logical pixels) at `dpr`: transparent, or
// opaque in `backdrop` when that is given (an opaque picture is copied, not blended, when drawn).
template <class Draw>
const QImage& picture(const PictureKey& key, QSizeF size, qreal dpr, Draw draw, const QColor& backdrop = QColor()) {
    if (const QImage* known = pictures().object(key)) return *known;
    auto* image = new QImage(std::max(1, int(std::ceil(size.width() * dpr))), std::max(1, int(std::ceil(size.height() * dpr))),
                             backdrop.isValid() ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image->setDevicePixelRatio(dpr);
    image->fill(backdrop.isValid() ? backdrop : QColor(Qt::transparent));
    {
        QPainter ip(image);
        ip.setRenderHint(QPainter::Antialiasing);
        draw(ip);
    }
    const qsizetype cost = std::max<qsizetype>(1, image->sizeInBytes());
    if (cost > pictures().maxCost()) {
        // Larger than the whole cache: kept for this frame only.
        static QImage once;
        once = std::move(*image);
        delete image;
        return once;
    }
    pictures().insert(key, image, cost);
    return *image;
}

// A picture's corner at the whole device pixel at or before `logical`; `half` is what remains to the nearest
// half device pixel (0 or 1), by which the picture moves what it shows.
qreal devicePlace(qreal logical, qreal dpr, int& half) {
    const qreal device = logical * dpr;
    qreal whole = std::floor(device);
    half = int(std::round((device - whole) * 2));
    if (half == 2) {
        whole += 1;
        half = 0;
    }
    return whole / dpr;
}

// One line of text as a one-line label paints it in `area` (its contents), aligned as the label is: without the
// shapes' smoothing, as a label draws its glyphs.
void paintLabelLine(QPainter& p, const QRectF& area, Qt::Alignment alignment, const TlTextStyle& style,
                    const QString& text) {
    const QFont font = style.font();
    const QFontMetricsF fm(font);
    const qreal lineHeight = style.lineHeight();
    const qreal advance = fm.horizontalAdvance(text);
    const qreal top = alignment & Qt::AlignVCenter ? area.center().y() - lineHeight / 2
                      : alignment & Qt::AlignBottom ? area.bottom() - lineHeight
                                                    : area.top();
    const qreal left = alignment & Qt::AlignHCenter ? area.center().x() - advance / 2
                       : alignment & Qt::AlignRight ? area.right() - advance
                                                    : area.left();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setFont(font);
    p.setPen(style.color);
    p.drawText(QPointF(left, top + (lineHeight - (fm.ascent() + fm.descent())) / 2 + fm.ascent()), text);
    p.restore();
}

// A disc of `radius` in `color`, blitted at `centre` with `opacity`: the disc is drawn once per radius (to a
// quarter pixel), colour, opacity, pixel ratio and placement within a device pixel (to a half), so a blit at the
// nearest device pixel shows what drawing it there would.
//
// With a `halo`, the disc stands on a wider one of that radius (to a quarter pixel) and strength `haloOpacity`
// in one picture, the disc drawn at `opacity` over it: what two blits would show, in one.
void blitDisc(QPainter& p, const QPointF& centre, qreal radius, const QColor& color, qreal opacity, qreal halo = 0,
              qreal haloOpacity = 0) {
    if (radius <= 0 || opacity <= 0) return;
    const qreal dpr = deviceRatio(p);
    const qreal r = std::round(radius * 4) / 4;
    const qreal h = std::round(halo * 4) / 4;
    const qreal pad = std::ceil(std::max(r, h)) + 1;
    int hx = 0, hy = 0;
    const QPointF corner(devicePlace(centre.x() - pad, dpr, hx), devicePlace(centre.y() - pad, dpr, hy));
    const bool haloed = h > 0;
    // The strength is drawn into the picture (to the 255 steps of its alpha): a blit of a picture as it is
    // costs about half one that fades it on the way.
    const int strength = int(std::round(std::min<qreal>(1, opacity) * 255));
    if (strength == 0) return;
    const PictureKey key = haloed ? PictureKey{Picture::glowDot, {rgba(color), fixed(r), fixed(h), fixed(haloOpacity) * 2048 + fixed(opacity),
                                                                  fixed(dpr), hx, hy}}
                                  : PictureKey{Picture::disc, {rgba(color), fixed(r), fixed(dpr), hx, hy, strength}};
    const QImage& disc = picture(key, QSizeF(2 * pad + 1, 2 * pad + 1), dpr, [&](QPainter& ip) {
        const QPointF at(pad + hx / (2 * dpr), pad + hy / (2 * dpr));
        ip.setPen(Qt::NoPen);
        if (haloed) {
            ip.setBrush(withOpacity(color, haloOpacity));
            ip.drawEllipse(at, h, h);
        }
        ip.setBrush(withOpacity(color, haloed ? opacity : strength / 255.0));
        ip.drawEllipse(at, r, r);
    });
    p.drawImage(corner, disc);
}

// A thin ring as a pen of `width` strokes it, laid as rings one device pixel wide side by side: the raster
// engine draws those several times faster than a wide stroke, and at the light opacities of the orbit's
// pulse and burst the eye sees the same ring.
void paintThinRing(QPainter& p, const QPointF& centre, qreal radius, qreal width, const QColor& color) {
    const qreal dpr = deviceRatio(p);
    const int passes = std::max(1, int(std::round(width * dpr)));
    QPen pen(color, 0);
    pen.setCosmetic(true);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    for (int k = 0; k < passes; ++k) {
        const qreal r = radius + (k - (passes - 1) / 2.0) / dpr;
        if (r > 0) p.drawEllipse(centre, r, r);
    }
}

// The pulse ring's frames: a ring 1.5 px wide, its radius in kPulseSteps steps from 38 to 84 px over one pulse,
// faded by the step, drawn once per step, colour, pixel ratio and placement within a device pixel, and copied
// as it is. The ring is kept as the four bands around its empty middle (top and bottom, left and right), which
// hold a little more than a third of its square's pixels.
constexpr int kPulseSteps = 64;
constexpr qreal kPulseFrom = 38;
constexpr qreal kPulseSpan = 46;
constexpr qreal kPulseWidth = 1.5;

// A picture kept as pieces of what it shows, each placed in device pixels from the picture's corner: a blit
// touches the pieces' pixels only, not the empty parts between them.
struct PiecedPicture {
    struct Piece {
        QPoint at;
        QImage image;
    };
    QList<Piece> pieces;
    qsizetype cost = 1;

    // The parts of `image` within `cuts` (rectangles that do not overlap).
    static PiecedPicture of(const QImage& image, const QList<QRect>& cuts) {
        PiecedPicture out;
        for (const QRect& cut : cuts) {
            const QRect part = cut & image.rect();
            if (part.isEmpty()) continue;  // (copy() of an empty rectangle would copy the whole picture)
            Piece piece{part.topLeft(), image.copy(part)};
            piece.image.setDevicePixelRatio(image.devicePixelRatio());
            out.cost += piece.image.sizeInBytes();
            out.pieces.append(std::move(piece));
        }
        return out;
    }
    void draw(QPainter& p, const QPointF& corner, qreal dpr) const {
        for (const Piece& piece : pieces) p.drawImage(corner + QPointF(piece.at) / dpr, piece.image);
    }
};

// The runs of 16-pixel blocks of `image` that hold anything, row of blocks by row of blocks.
QList<QRect> filledBlocks(const QImage& image) {
    constexpr int kBlock = 16;
    const int width = image.width();
    const auto filled = [&](int x, int y) {
        for (int row = y; row < std::min(y + kBlock, image.height()); ++row) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(row));
            for (int col = x; col < std::min(x + kBlock, width); ++col)
                if (qAlpha(line[col]) != 0) return true;
        }
        return false;
    };
    QList<QRect> runs;
    for (int y = 0; y < image.height(); y += kBlock) {
        int from = -1;
        for (int x = 0; x < width; x += kBlock) {
            const bool here = filled(x, y);
            if (here && from < 0) from = x;
            if (!here && from >= 0) {
                runs.append(QRect(from, y, x - from, kBlock));
                from = -1;
            }
        }
        if (from >= 0) runs.append(QRect(from, y, width - from, kBlock));
    }
    return runs;  // (the last row of blocks is cut to the picture by PiecedPicture::of)
}

// The pulse ring's frames and the orbit's still lines.
QCache<PictureKey, PiecedPicture>& piecedPictures() {
    // One pulse's frames take about 9 MB at a pixel ratio of 2 (2.4 MB at 1).
    static QCache<PictureKey, PiecedPicture> cache(20 * 1024 * 1024);
    return cache;
}

int& pulseFramesMade() {
    static int made = 0;
    return made;
}

}  // namespace

void summaryPaintPulseRing(QPainter& p, const QPointF& centre, qreal pulse, const QColor& color) {
    if (pulse >= 1 || color.alpha() == 0) return;
    const int step = std::clamp(int(pulse * kPulseSteps), 0, kPulseSteps - 1);
    const qreal radius = kPulseFrom + kPulseSpan * step / kPulseSteps;
    const QColor shown = withOpacity(color, 1 - qreal(step) / kPulseSteps);
    const qreal dpr = deviceRatio(p);
    const qreal pad = std::ceil(radius + kPulseWidth) + 1;
    int hx = 0, hy = 0;
    const QPointF corner(devicePlace(centre.x() - pad, dpr, hx), devicePlace(centre.y() - pad, dpr, hy));
    const PictureKey key{Picture::pulseRing, {rgba(color), step, fixed(dpr), hx, hy}};
    const PiecedPicture* frame = piecedPictures().object(key);
    if (!frame) {
        const int side = int(std::ceil((2 * pad + 1) * dpr));
        QImage ring(side, side, QImage::Format_ARGB32_Premultiplied);
        ring.setDevicePixelRatio(dpr);
        ring.fill(Qt::transparent);
        const QPointF at(pad + hx / (2 * dpr), pad + hy / (2 * dpr));
        {
            QPainter rp(&ring);
            rp.setRenderHint(QPainter::Antialiasing);
            paintThinRing(rp, at, radius, kPulseWidth, shown);
        }
        // The square inside the ring's inner edge (less a pixel for its smoothing) is empty; the bands around it
        // are cut at its sides, the top and bottom ones to the columns the ring reaches there.
        const QPoint mid(int(at.x() * dpr), int(at.y() * dpr));
        const qreal inner = std::max<qreal>(0, (radius - kPulseWidth - 1) * dpr);
        const qreal outer = (radius + kPulseWidth + 1) * dpr;
        const int k = std::max(0, int(std::floor(inner / std::sqrt(2.0))) - 1);
        const int reach = std::min(side, int(std::ceil(std::sqrt(std::max<qreal>(0, outer * outer - qreal(k) * k)))) + 2);
        auto* made = new PiecedPicture(PiecedPicture::of(
            ring, {QRect(QPoint(mid.x() - reach, 0), QPoint(mid.x() + reach, mid.y() - k - 1)),
                   QRect(QPoint(mid.x() - reach, mid.y() + k), QPoint(mid.x() + reach, side - 1)),
                   QRect(QPoint(0, mid.y() - k), QPoint(mid.x() - k - 1, mid.y() + k - 1)),
                   QRect(QPoint(mid.x() + k, mid.y() - k), QPoint(side - 1, mid.y() + k - 1))}));
        ++pulseFramesMade();
        const qsizetype cost = made->cost;
        if (!piecedPictures().insert(key, made, cost)) {
            // Larger than the whole cache (the cache has deleted it): drawn for this frame only.
            paintThinRing(p, centre, radius, kPulseWidth, shown);
            return;
        }
        frame = made;
    }
    frame->draw(p, corner, dpr);
}

int summaryPulseRingFramesMade() {
    return pulseFramesMade();
}

namespace {

// One ring's arc (the upper half for the back layer, the lower for the front), in the rotated frame
// centred on the card's centre.
void paintRingArc(QPainter& p, bool front, const QColor& foreground, qreal radius) {
    if (radius <= 0) return;
    const QRectF ellipse(-radius, -0.3 * radius, 2 * radius, 0.6 * radius);
    p.setPen(QPen(withOpacity(foreground, front ? 0.2 : 0.09), 1));
    p.setBrush(Qt::NoBrush);
    // Qt counts angles counter-clockwise in sixteenths of a degree: the lower half runs clockwise from
    // 3 o'clock, the upper half clockwise from 9 o'clock.
    if (front) {
        p.drawArc(ellipse, 0, -180 * 16);
    } else {
        p.drawArc(ellipse, 180 * 16, -180 * 16);
    }
}

// The dots of one ring with their trails and glows, on the layer their side of the ring belongs to. `frame`
// maps the rotated ring frame to the card.
void paintRingDots(QPainter& p, const QTransform& frame, bool front, const QColor& color, int count, qreal direction,
                   qreal phase, qreal radius, qreal loop) {
    if (radius <= 0) return;
    const int k = summaryRingDotCount(count);
    const qreal sign = direction < 0 ? -1 : 1;
    for (int i = 0; i < k; ++i) {
        const qreal theta = kTau * i / k + phase + (0.9 / k) * std::sin(12.9898 * i) + kTau * loop * direction;
        const qreal s = std::sin(theta);
        if ((s >= 0) != front) continue;
        // The dot's depth in 32 steps, so its glow and core are one picture per step.
        const qreal u = std::round((0.5 * s + 0.5) * 32) / 32;
        const qreal depth = u * 0.55 + 0.45;
        const qreal size = u * 2.2 + 2.6;
        const auto at = [&](qreal x) { return frame.map(QPointF(radius * std::cos(x), 0.3 * radius * std::sin(x))); };
        for (int j = 4; j >= 1; --j)
            blitDisc(p, at(theta - sign * 0.055 * j), (1 - 0.16 * j) * size, color, (0.26 - 0.05 * j) * depth);
        blitDisc(p, at(theta), size, color, depth, 2.4 * size, 0.16 * depth);
    }
}

// The orbit's glow: a disc with a radial gradient, the same on every frame, so it is drawn once per
// radius, colour and pixel ratio.
const QImage& orbitGlow(qreal radius, const SummaryHeroColors& colors, qreal dpr) {
    struct Cache {
        qreal radius = 0;
        QColor accent;
        qreal opacity = -1;
        qreal dpr = 0;
        QImage image;
    };
    static Cache cache;
    if (cache.radius != radius || cache.accent != colors.accent || cache.opacity != colors.glowOpacity ||
        cache.dpr != dpr) {
        const int side = int(std::ceil(2 * radius * dpr));
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter gp(&image);
        gp.setRenderHint(QPainter::Antialiasing);
        const QPointF centre(side / 2.0, side / 2.0);
        QRadialGradient glow(centre, side / 2.0);
        glow.setColorAt(0, withOpacity(colors.accent, colors.glowOpacity));
        glow.setColorAt(1, withOpacity(colors.accent, 0));
        gp.setPen(Qt::NoPen);
        gp.setBrush(glow);
        gp.drawEllipse(centre, side / 2.0, side / 2.0);
        gp.end();
        cache = {radius, colors.accent, colors.glowOpacity, dpr, image};
    }
    return cache.image;
}

}  // namespace

qreal summaryDoneFraction(int tasks, int completed) {
    const int whole = std::max(tasks, completed);
    if (whole <= 0) return 0;
    return qreal(completed) / whole;
}

int summaryOpenCount(int tasks, int completed) {
    return std::max(0, std::max(tasks, completed) - completed);
}

int summaryTileColumns(int width) {
    return std::max(1, int(std::floor((width + 7) / 31.0)));
}

int summaryTilesHeight(int tiles, int columns) {
    const int rows = std::max(1, (tiles + std::max(1, columns) - 1) / std::max(1, columns));
    return rows * 24 + (rows - 1) * 7;
}

QList<SummaryTileKind> summaryTilePlan(int done, int open, int late, int columns) {
    columns = std::max(1, columns);
    done = std::max(0, done);
    open = std::max(0, open);
    late = std::max(0, late);
    QList<SummaryTileKind> tiles;
    const qint64 sum = qint64(done) + open + late;
    if (sum == 0) {
        tiles.fill(SummaryTileKind::ghost, columns);
        return tiles;
    }
    const qint64 capacity = qint64(columns) * kMaxRows;
    int counts[3] = {done, open, late};
    if (sum > capacity) {
        for (int& c : counts)
            if (c > 0) c = int(std::max<qint64>(1, qint64(c) * capacity / sum));
        // Rounding every group up to one tile may still overflow: take from the largest group.
        while (counts[0] + counts[1] + counts[2] > capacity) {
            int* largest = std::max_element(std::begin(counts), std::end(counts));
            if (*largest <= 1) break;
            --*largest;
        }
    }
    const SummaryTileKind kinds[3] = {SummaryTileKind::done, SummaryTileKind::open, SummaryTileKind::late};
    for (int g = 0; g < 3; ++g)
        for (int i = 0; i < counts[g]; ++i) tiles.append(kinds[g]);
    return tiles;
}

int summaryBumpIndex(int completed, int tiles) {
    return std::min(completed, tiles) - 1;
}

qreal summaryTileEntrance(qreal intro, int index, int count) {
    return std::clamp((intro * (count + 8) - index) / 8.0, 0.0, 1.0);
}

int summaryRingDotCount(int count) {
    return std::clamp(count, 0, kMaxRingDots);
}

int summaryDialLitTicks(qreal f) {
    if (f <= 0) return 0;
    return std::min(kDialTicks, int(std::floor(47 * f + 1e-9)) + 1);
}

SummaryFocusSegments summaryFocusSegments(qreal width, qreal height, qreal share, bool hasTime) {
    SummaryFocusSegments s;
    const qreal r = height / 2;
    const qreal end = width - r;
    if (!hasTime) {
        s.track = true;
        s.trackFrom = r;
        s.trackTo = end;
        return s;
    }
    const qreal clamped = std::clamp(share, 0.0, 1.0);
    const qreal d = r + (end - r) * clamped;
    if (share < 1) {
        s.hasNonBillable = true;
        s.nonBillableFrom = std::min(d + 10, end);
        s.nonBillableTo = end;
    }
    if (share > 0) {
        s.hasBillable = true;
        s.billableFrom = r;
        s.billableTo = std::max(d, r);
    }
    return s;
}

// ---- the base of the animated heroes

SummaryHeroView::SummaryHeroView(QWidget* parent) : QWidget(parent) {
    // Painted in full on every tick: nothing beneath needs to be drawn first.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void SummaryHeroView::setBackdrop(const QColor& color) {
    m_backdrop = color;
    setAttribute(Qt::WA_OpaquePaintEvent, color.isValid() && color.alpha() == 255);
    update();
}

QColor SummaryHeroView::backdrop() const {
    return testAttribute(Qt::WA_OpaquePaintEvent) ? m_backdrop : QColor();
}

void SummaryHeroView::follow(QVariantAnimation* loop, QVariantAnimation* intro, QVariantAnimation* burst) {
    for (QVariantAnimation* a : {m_loop.data(), m_intro.data(), m_burst.data()})
        if (a) disconnect(a, nullptr, this, nullptr);
    m_loop = loop;
    m_intro = intro;
    m_burst = burst;
    for (QVariantAnimation* a : {loop, intro, burst}) {
        if (!a) continue;
        if (a == loop) {
            connect(a, &QVariantAnimation::valueChanged, this, [this] { loopTicked(); });
        } else {
            connect(a, &QVariantAnimation::valueChanged, this, [this] { update(); });
        }
        connect(a, &QAbstractAnimation::stateChanged, this, [this] { update(); });
    }
    update();
}

void SummaryHeroView::loopTicked() {
    if (m_loopFrameMs > 0 && m_loop) {
        const qint64 frame =
            (qint64(m_loop->currentLoop()) * m_loop->duration() + m_loop->currentTime()) / m_loopFrameMs;
        if (frame == m_loopFrame) return;
        m_loopFrame = frame;
    }
    update();
}

void SummaryHeroView::setColors(const SummaryHeroColors& colors) {
    if (colors == m_colors) return;
    m_colors = colors;
    update();
}

void SummaryHeroView::setMotion(const SummaryMotionValues& motion) {
    m_fixed = motion;
    update();
}

SummaryMotionValues SummaryHeroView::motion() const {
    SummaryMotionValues m = m_fixed;
    if (m_loop) m.loop = m_loop->currentValue().toReal();
    if (m_intro) m.intro = m_intro->currentValue().toReal();
    if (m_burst) {
        m.burstRunning = m_burst->state() == QAbstractAnimation::Running;
        m.burst = m_burst->currentValue().toReal();
    }
    return m;
}

// ---- orbit

namespace {

// The sun: a glowing disc of radius `r` at `c`, its glow 30 pixels wider.
void paintSun(QPainter& p, const QPointF& c, qreal r, const QColor& fill, const QColor& shade,
              const QColor& light) {
    QRadialGradient glow(c, r + 30);
    glow.setColorAt(0, tlWithAlpha(fill, 0.65));
    glow.setColorAt(r / (r + 30), tlWithAlpha(fill, 0.4));
    glow.setColorAt(1, tlWithAlpha(fill, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(c, r + 30, r + 30);
    QRadialGradient disc(c + QPointF(-0.35 * r, -0.45 * r), 2 * r);
    disc.setColorAt(0, tlLerpColor(fill, light, 0.5));
    disc.setColorAt(0.55, fill);
    disc.setColorAt(1, shade);
    p.setBrush(disc);
    p.drawEllipse(c, r, r);
}

}  // namespace

SummaryOrbitView::SummaryOrbitView(int completed, QWidget* parent)
    : SummaryHeroView(parent), m_count(new SummaryCountUp(completed, tlTextRoles().figureLarge.withHeight(1.0), this)) {
    setFixedHeight(176);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The count is painted here, over the sun; the label only counts.
    m_count->setColorOverride(TlTheme::of(this).colors().onAccent);
    m_count->setFixedWidth(kCountWidth);
    m_count->hide();
    connect(m_count->controller(), &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void SummaryOrbitView::setCounts(int open, int overdue, qreal doneFraction) {
    if (open == m_open && overdue == m_overdue && doneFraction == m_fraction) return;
    m_open = open;
    m_overdue = overdue;
    m_fraction = doneFraction;
    update();
}

void SummaryOrbitView::setSunColors(const QColor& fill, const QColor& shade) {
    m_sunFill = fill;
    m_sunShade = shade;
    update();
}

void SummaryOrbitView::setCompleted(int completed) {
    m_count->setValue(completed);
    update();
}

int SummaryOrbitView::shownCompleted() const {
    return m_count->shownValue();
}

void SummaryOrbitView::setBump(std::function<qreal()> scale) {
    m_bump = std::move(scale);
}

void SummaryOrbitView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintOrbit(p, QSizeF(size()));
}

void SummaryOrbitView::paintOrbit(QPainter& p, const QSizeF& size) const {
    const SummaryMotionValues m = motion();
    paintLayer(p, size, false, m_open, m_overdue, m_fraction, m_colors, m, backdrop());
    // The sun in its box, centred as a layout centres it; scaled about its centre while a flight bumps it.
    const qreal dpr = deviceRatio(p);
    const QPointF corner(std::floor((size.width() - kSunBox) / 2), std::floor((size.height() - kSunBox) / 2));
    const QRectF box(corner, QSizeF(kSunBox, kSunBox));
    const qreal bump = m_bump ? m_bump() : 1;
    p.save();
    if (bump != 1) {
        // Within its box, as the target bumps what it holds.
        p.setClipRect(box, Qt::IntersectClip);
        p.translate(box.center());
        p.scale(bump, bump);
        p.translate(-box.center());
    }
    const qreal scale = (m.intro * 0.6 + 0.4) * (1 + 0.025 * std::sin(m.loop * kTau * 12) + 0.14 * std::sin(m.burst * kPi));
    const qreal half = kSunBox / 2.0;
    if (m.intro >= 1 && bump == 1) {
        // After the entrance the sun breathes, and swells in a burst: a picture per eighth of a pixel of its
        // radius (half a pixel in a burst, which passes every radius in a few frames).
        const qreal steps = m.burstRunning ? 2 : 8;
        const qreal r = std::round(36 * scale * steps) / steps;
        const PictureKey key{Picture::sun, {fixed(r), rgba(m_sunFill), rgba(m_sunShade), fixed(dpr)}};
        p.drawImage(corner, picture(key, box.size(), dpr, [&](QPainter& q) {
                        paintSun(q, QPointF(half, half), r, m_sunFill, m_sunShade, m_colors.light);
                    }));
    } else {
        p.setClipRect(box, Qt::IntersectClip);
        paintSun(p, box.center(), 36 * scale, m_sunFill, m_sunShade, m_colors.light);
    }
    // The count, laid out as a centred label of its width. Its glyphs come from the font engine's own cache
    // of pictures; drawn here, on the sun, they are blended as a label's are.
    const TlTextStyle style = m_count->resolvedStyle();
    const qreal lineHeight = std::ceil(style.lineHeight());
    const QPointF labelAt = corner + QPointF(int(kSunBox - kCountWidth) / 2, int(kSunBox - lineHeight) / 2);
    paintLabelLine(p, QRectF(labelAt, QSizeF(kCountWidth, lineHeight)), Qt::AlignCenter, style,
                   QString::number(m_count->shownValue()));
    p.restore();
    paintLayer(p, size, true, m_open, m_overdue, m_fraction, m_colors, m);
}

void SummaryOrbitView::paintLayer(QPainter& p, const QSizeF& size, bool front, int open, int overdue,
                                  qreal doneFraction, const SummaryHeroColors& colors, const SummaryMotionValues& m,
                                  const QColor& backdrop) {
    const qreal w = size.width();
    const qreal h = size.height();
    const QPointF c(w / 2, h / 2);
    const qreal t = ease(easeOutBack(), m.intro);
    const qreal radius = std::min(0.46 * w, 1.25 * h);
    const QColor light = tlLerpColor(colors.accent, colors.light, 0.4);
    const qreal dpr = deviceRatio(p);
    const qreal inner = 0.62 * radius * t;
    const qreal outer = radius * t;
    const qreal sweep = kTau * std::clamp(doneFraction, 0.0, 1.0) * m.intro;
    const bool opaque = !front && backdrop.isValid();
    // The rings' frame: centred on the card, turned a little.
    QTransform frame;
    frame.translate(c.x(), c.y());
    frame.rotate(-0.16 * 180 / kPi);
    // What stands still once the entrance is over: the glow (back) or the track and the progress arc (front),
    // and the rings' halves; drawn once into a picture of the part of the card they cover (of all of it, on
    // the backdrop, for an opaque back layer).
    const QRectF glowBox(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
    const auto still = [&](QPainter& q) {
        if (front) {
            q.setBrush(Qt::NoBrush);
            q.setPen(QPen(withOpacity(colors.foreground, 0.1), 2, Qt::SolidLine, Qt::RoundCap));
            q.drawEllipse(c, 46, 46);
            if (sweep > 0) {
                q.setPen(
                    QPen(tlLerpColor(colors.accent, colors.light, 0.55), 3, Qt::SolidLine, Qt::RoundCap));
                // From the top, clockwise on screen: Qt counts angles counter-clockwise.
                q.drawArc(QRectF(c.x() - 46, c.y() - 46, 92, 92), 90 * 16, -int(std::round(sweep * 180 / kPi * 16)));
            }
        } else if (radius > 0) {
            q.drawImage(glowBox, orbitGlow(radius, colors, dpr));
        }
        q.save();
        q.setTransform(frame, true);
        paintRingArc(q, front, colors.foreground, inner);
        paintRingArc(q, front, colors.foreground, outer);
        q.restore();
    };
    // The stars twinkle beneath the glow; over an opaque layer they are drawn after it, at the strength
    // that leaves what shows through the glow as it was.
    const auto stars = [&] {
        const qreal glowAlpha = colors.glowOpacity * colors.accent.alphaF();
        for (int i = 0; i < 28; ++i) {
            const qreal x = frac(std::sin(78.233 * i) * 43758.5453) * w;
            const qreal y = frac(std::sin(12.9898 * i) * 24634.6345) * h;
            const qreal s = std::sin(m.loop * kTau * (i % 5 + 6) + i);
            qreal under = 1;
            if (opaque && radius > 0)
                under = 1 - glowAlpha * std::max(0.0, 1 - QLineF(c, QPointF(x, y)).length() / radius);
            blitDisc(p, QPointF(x, y), 0.6 + 0.4 * (i % 3), colors.foreground, ((0.5 * s + 0.5) * 0.3 + 0.08) * under);
        }
    };
    if (!front && !opaque) stars();
    if (opaque && m.intro < 1) {
        p.fillRect(QRectF(QPointF(0, 0), size), backdrop);
        still(p);
    } else if (opaque) {
        const PictureKey key{Picture::orbitBase, {fixed(w) * 65536 + fixed(h), rgba(colors.foreground),
                                                  rgba(colors.accent) * 4096 + fixed(colors.glowOpacity),
                                                  rgba(backdrop), fixed(radius), fixed(dpr)}};
        p.drawImage(QPointF(0, 0), picture(key, size, dpr, still, backdrop));
    } else if (m.intro >= 1) {
        // The back layer's glow and upper halves, or the front's track, arc and lower halves.
        const QRectF halves = front ? QRectF(-outer, 0, 2 * outer, 0.3 * outer) : QRectF(-outer, -0.3 * outer, 2 * outer, 0.3 * outer);
        QRectF box = (front ? QRectF(c.x() - 48, c.y() - 48, 96, 96) : glowBox).united(frame.mapRect(halves)).adjusted(-2, -2, 2, 2);
        box &= QRectF(QPointF(0, 0), size);
        // At a whole device pixel, so the blit puts every line where drawing would.
        box.setTopLeft(QPointF(std::floor(box.left() * dpr) / dpr, std::floor(box.top() * dpr) / dpr));
        const PictureKey key{Picture::orbitStill, {front, fixed(w) * 65536 + fixed(h), rgba(colors.foreground),
                                                   rgba(colors.accent) * 4096 + fixed(colors.glowOpacity), fixed(sweep),
                                                   fixed(radius), fixed(dpr)}};
        // Kept as the blocks its thin lines cross: most of its box is empty.
        const PiecedPicture* lines = piecedPictures().object(key);
        if (!lines) {
            QImage image(std::max(1, int(std::ceil(box.width() * dpr))), std::max(1, int(std::ceil(box.height() * dpr))),
                         QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(dpr);
            image.fill(Qt::transparent);
            {
                QPainter q(&image);
                q.setRenderHint(QPainter::Antialiasing);
                q.translate(-box.topLeft());
                still(q);
            }
            auto* made = new PiecedPicture(PiecedPicture::of(image, filledBlocks(image)));
            const qsizetype cost = made->cost;
            if (piecedPictures().insert(key, made, cost)) lines = made;
        }
        if (lines) {
            lines->draw(p, box.topLeft(), dpr);
        } else {
            still(p);  // larger than the whole cache
        }
    } else {
        still(p);
    }
    if (opaque) stars();
    if (!front) {
        const qreal pulse = frac(12 * m.loop);
        summaryPaintPulseRing(p, c, pulse, withOpacity(light, 0.22));
        if (m.burstRunning)
            paintThinRing(p, c, 38 + ease(easeOutCubic(), m.burst) * radius, 2.5, withOpacity(light, (1 - m.burst) * 0.7));
    }
    paintRingDots(p, frame, front, colors.foreground, open, 2, 0.6, inner, m.loop);
    paintRingDots(p, frame, front, colors.overdue, overdue, -1, 2.4, outer, m.loop);
}

// ---- dial

SummaryDialView::SummaryDialView(QWidget* parent) : SummaryHeroView(parent) {
    setFixedHeight(186);
}

void SummaryDialView::setDoneFraction(qreal fraction) {
    if (fraction == m_fraction) return;
    m_fraction = fraction;
    update();
}

bool SummaryDialView::hasKnob() const {
    return std::clamp(m_fraction, 0.0, 1.0) * ease(easeOutCubic(), motion().intro) > 0;
}

const QImage& SummaryDialView::glow() const {
    if (m_glow.isNull() || m_glowColor != m_colors.accent) {
        // A disc in the accent at half opacity, blurred once; painted scaled to the radius of the frame.
        const int margin = int(std::ceil(3 * kGlowSigma));
        const int side = int(2 * (kGlowRadius + margin));
        QImage mask(side, side, QImage::Format_ARGB32_Premultiplied);
        mask.fill(Qt::transparent);
        {
            QPainter mp(&mask);
            mp.setRenderHint(QPainter::Antialiasing);
            fillCircle(mp, QPointF(side / 2.0, side / 2.0), kGlowRadius, Qt::black);
        }
        m_glow = tlBlurMask(mask, kGlowSigma, withOpacity(m_colors.accent, 0.5));
        m_glowColor = m_colors.accent;
    }
    return m_glow;
}

void SummaryDialView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) m_glow = QImage();
    SummaryHeroView::changeEvent(event);
}

void SummaryDialView::setCaptions(const QList<TlLabel*>& captions) {
    m_captions.clear();
    for (TlLabel* caption : captions) {
        QSizePolicy policy = caption->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        caption->setSizePolicy(policy);
        caption->hide();
        if (auto* count = qobject_cast<SummaryCountUp*>(caption))
            connect(count->controller(), &QVariantAnimation::valueChanged, this, [this] { update(); });
        m_captions.append(caption);
    }
    update();
}

void SummaryDialView::paintCaptions(QPainter& p) const {
    for (const QPointer<TlLabel>& caption : m_captions) {
        if (!caption) continue;
        const auto* count = qobject_cast<const SummaryCountUp*>(caption.data());
        const QString text = count ? QString::number(count->shownValue()) : caption->text();
        const QPoint at = mapFrom(window(), caption->mapTo(window(), QPoint(0, 0)));
        const TlTextStyle style = caption->resolvedStyle();
        const QRectF area = QRectF(caption->contentsRect()).translated(at);
        paintLabelLine(p, area, caption->alignment(), style,
                       QFontMetricsF(style.font()).elidedText(text, Qt::ElideRight, area.width() + 0.5));
    }
}

void SummaryDialView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (const QColor fill = backdrop(); fill.isValid()) p.fillRect(rect(), fill);
    p.setRenderHint(QPainter::Antialiasing);
    paintDial(p, QSizeF(size()));
    paintCaptions(p);
}


void SummaryDialView::paintDial(QPainter& p, const QSizeF& size) const {
    const SummaryMotionValues m = motion();
    const qreal half = size.width() / 2;
    const qreal c = std::min(half - 26, 118.0);
    if (c <= 0) return;
    const QPointF centre(half, 22 + c);
    const qreal f = std::clamp(m_fraction, 0.0, 1.0) * ease(easeOutCubic(), std::clamp(m.intro, 0.0, 1.0));
    const qreal b = m.burstRunning ? std::sin(kPi * m.burst) : 0;
    const QColor light = tlLerpColor(m_colors.accent, m_colors.light, 0.55);
    const int lit = summaryDialLitTicks(f);
    const qreal dpr = deviceRatio(p);
    const auto tick = [&](int i, QPointF& from, QPointF& to) {
        const qreal h = 0.86 * kPi + 1.28 * kPi * i / 47;
        const qreal length = (i < lit ? 15 : 9) + (i % 6 == 0 ? 4 : 0) + 4 * b;
        const QPointF dir(std::cos(h), std::sin(h));
        from = centre + dir * (c - length);
        to = centre + dir * c;
    };
    QPen pen;
    pen.setCapStyle(Qt::RoundCap);
    // The unlit ticks stand still between bursts: one picture of them all.
    const PictureKey key{Picture::dialUnlit, {fixed(size.width()), fixed(size.height()), lit, fixed(b), rgba(m_colors.foreground),
                                              fixed(dpr)}};
    QRectF box = QRectF(centre - QPointF(c + 3, c + 3), QSizeF(2 * c + 6, 2 * c + 6)) & QRectF(QPointF(0, 0), size);
    box.setTopLeft(QPointF(std::floor(box.left() * dpr) / dpr, std::floor(box.top() * dpr) / dpr));
    p.drawImage(box.topLeft(), picture(key, box.size(), dpr, [&](QPainter& ip) {
        ip.translate(-box.topLeft());
        QPen unlit = pen;
        unlit.setWidthF(2);
        for (int i = lit; i < kDialTicks; ++i) {
            QPointF from, to;
            tick(i, from, to);
            unlit.setColor(withOpacity(m_colors.foreground, i % 6 == 0 ? 0.22 : 0.12));
            ip.setPen(unlit);
            ip.drawLine(from, to);
        }
    }));
    // Each lit tick shimmers on its own: a picture of it at full strength, blitted at its opacity.
    for (int i = 0; i < lit; ++i) {
        QPointF from, to;
        tick(i, from, to);
        const qreal w = std::sin(0.55 * i - kTau * 14 * m.loop);
        const qreal opacity = std::max(0.5 * w + 0.5, b) * 0.28 + 0.72;
        const QColor color = tlLerpColor(m_colors.accent, light, i / 48.0);
        // The picture's corner at a whole device pixel, so the blit puts the line where drawing would.
        const QRectF bounds = QRectF(from, to).normalized().adjusted(-3, -3, 3, 3);
        const QPointF corner(std::floor(bounds.left() * dpr) / dpr, std::floor(bounds.top() * dpr) / dpr);
        const PictureKey tickKey{Picture::dialTick, {rgba(color), fixed(from.x()), fixed(from.y()), fixed(to.x()), fixed(to.y()),
                                                     fixed(dpr)}};
        const QImage& image = picture(tickKey, bounds.size() + QSizeF(1, 1), dpr, [&](QPainter& ip) {
            QPen shown = pen;
            shown.setWidthF(3.2);
            shown.setColor(color);
            ip.setPen(shown);
            ip.drawLine(from - corner, to - corner);
        });
        const qreal before = p.opacity();
        p.setOpacity(before * opacity);
        p.drawImage(corner, image);
        p.setOpacity(before);
    }
    if (f > 0) {
        const qreal angle = 0.86 * kPi + 1.28 * kPi * f;
        const QPointF knob = centre + QPointF(std::cos(angle), std::sin(angle)) * (c + 9);
        const qreal radius = (0.5 * std::sin(kTau * 24 * m.loop) + 0.5) * 3 + 13 + 8 * b;
        const QImage& image = glow();
        const qreal scale = radius / kGlowRadius;
        const QSizeF drawn(image.width() * scale, image.height() * scale);
        p.drawImage(QRectF(knob - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), image);
        blitDisc(p, knob, 4.5, m_colors.light, 1);
    }
}

// ---- tiles

SummaryTilesView::SummaryTilesView(QWidget* parent) : SummaryHeroView(parent) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void SummaryTilesView::setCounts(int done, int open, int late, int completed) {
    if (done == m_done && open == m_open && late == m_late && completed == m_completed) return;
    m_done = done;
    m_open = open;
    m_late = late;
    m_completed = completed;
    updateGeometry();
    update();
}

QList<SummaryTileKind> SummaryTilesView::plan() const {
    return summaryTilePlan(m_done, m_open, m_late, columns());
}

int SummaryTilesView::heightForWidth(int width) const {
    const int columns = summaryTileColumns(width);
    return summaryTilesHeight(int(summaryTilePlan(m_done, m_open, m_late, columns).size()), columns);
}

QSize SummaryTilesView::sizeHint() const {
    return {360, heightForWidth(360)};
}

void SummaryTilesView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (height() != heightForWidth(width())) updateGeometry();
}

void SummaryTilesView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (const QColor fill = backdrop(); fill.isValid()) p.fillRect(rect(), fill);
    p.setRenderHint(QPainter::Antialiasing);
    const QList<SummaryTileKind> tiles = plan();
    paintTiles(p, tiles, columns(), summaryBumpIndex(m_completed, int(tiles.size())), m_colors, motion());
}

namespace {

// The parts of a tile of side 24 g around `centre` at entrance e (the check is drawn as far as e has come).
// A tile at rest (g and e 1) is drawn from pictures of these parts; one entering or bumping, directly.
QPainterPath tileShape(const QPointF& centre, qreal g) {
    const qreal side = 24 * g;
    const QRectF box(centre.x() - side / 2, centre.y() - side / 2, side, side);
    QPainterPath shape;
    shape.addRoundedRect(box, 7 * g, 7 * g);
    return shape;
}

void paintDoneFill(QPainter& p, const QPointF& centre, qreal g, const SummaryHeroColors& colors) {
    const QPainterPath shape = tileShape(centre, g);
    const QRectF box = shape.boundingRect();
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0, tlLerpColor(colors.accent, colors.light, 0.32));
    fill.setColorAt(1, colors.accent);
    p.setPen(Qt::NoPen);
    p.fillPath(shape, fill);
}

void paintCheck(QPainter& p, const QPointF& centre, qreal g, qreal e, const QColor& color) {
    const QPointF a = centre + QPointF(-5 * g, 0.5 * g);
    const QPointF b = centre + QPointF(-1.5 * g, 4 * g);
    const QPointF c = centre + QPointF(5.5 * g, -3.5 * g);
    const qreal first = QLineF(a, b).length();
    const qreal total = first + QLineF(b, c).length();
    const qreal drawn = ease(easeOutPlain(), e) * total;
    QPainterPath check(a);
    if (drawn <= first) {
        check.lineTo(a + (b - a) * (first > 0 ? drawn / first : 0));
    } else {
        check.lineTo(b);
        const qreal rest = total - first;
        check.lineTo(b + (c - b) * (rest > 0 ? (drawn - first) / rest : 0));
    }
    p.setPen(QPen(color, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(check);
}

void paintOutline(QPainter& p, const QPointF& centre, qreal g, const QColor& color) {
    const QRectF box = tileShape(centre, g).boundingRect();
    const qreal radius = 7 * g;
    p.setPen(QPen(color, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), radius, radius);
}

void paintHalo(QPainter& p, const QPointF& centre, qreal g, qreal q, const QColor& color) {
    const QRectF box = tileShape(centre, g).boundingRect();
    const qreal radius = 7 * g;
    QPainterPath halo;
    halo.addRoundedRect(box.adjusted(-2.5 * q, -2.5 * q, 2.5 * q, 2.5 * q), radius + 2.5 * q, radius + 2.5 * q);
    p.setPen(Qt::NoPen);
    p.fillPath(halo, color);
}

// A part of a tile at rest, drawn once into a picture 32 pixels square around the tile's centre (room for
// the halo) and blitted at the tile's place with `opacity`.
template <class Draw>
void blitTilePart(QPainter& p, const QPointF& centre, Picture kind, std::initializer_list<qint64> values, qreal opacity,
                  Draw draw) {
    if (opacity <= 0) return;
    const qreal dpr = deviceRatio(p);
    constexpr qreal kHalf = 16;
    PictureKey key{kind, {fixed(dpr)}};
    std::copy(values.begin(), values.end(), key.values.begin() + 1);
    const QImage& part = picture(key, QSizeF(2 * kHalf, 2 * kHalf), dpr,
                                 [&](QPainter& ip) { draw(ip, QPointF(kHalf, kHalf)); });
    const qreal before = p.opacity();
    p.setOpacity(before * std::min<qreal>(1, opacity));
    p.drawImage(centre - QPointF(kHalf, kHalf), part);
    p.setOpacity(before);
}

}  // namespace

void SummaryTilesView::paintTiles(QPainter& p, const QList<SummaryTileKind>& tiles, int columns, int bump,
                                  const SummaryHeroColors& colors, const SummaryMotionValues& m) {
    const int n = int(tiles.size());
    const int rows = (n + columns - 1) / std::max(1, columns);
    const qreal shine = frac(12 * m.loop);
    const qreal latePulse = 0.5 * std::sin(kTau * 16 * m.loop) + 0.5;
    // The halo's pulse in 32 steps: a picture each.
    const qreal stepped = std::round(latePulse * 32) / 32;
    const qint64 accent = rgba(colors.accent);
    const qint64 foreground = rgba(colors.foreground);
    const qint64 overdue = rgba(colors.overdue);
    for (int i = 0; i < n; ++i) {
        const qreal e = summaryTileEntrance(m.intro, i, n);
        if (e <= 0) continue;
        const int column = i % columns;
        const int row = i / columns;
        const QPointF centre(31 * column + 12, 31 * row + 12);
        const SummaryTileKind kind = tiles.at(i);
        const qreal v = std::abs(qreal(column + row) / (columns + rows) - (1.6 * shine - 0.3));
        const qreal glint = 1 - v / 0.14;
        const bool bumping = i == bump && m.burstRunning;
        if (e >= 1 && !bumping) {
            switch (kind) {
            case SummaryTileKind::done:
                blitTilePart(p, centre, Picture::tileDone, {accent}, 1,
                             [&](QPainter& ip, const QPointF& at) { paintDoneFill(ip, at, 1, colors); });
                blitTilePart(
                    p, centre, Picture::tileShape, {rgba(colors.light)}, glint * 0.38,
                    [&](QPainter& ip, const QPointF& at) { ip.fillPath(tileShape(at, 1), colors.light); });
                blitTilePart(
                    p, centre, Picture::tileCheck, {rgba(colors.light)}, 1,
                    [&](QPainter& ip, const QPointF& at) { paintCheck(ip, at, 1, 1, colors.light); });
                break;
            case SummaryTileKind::open:
                blitTilePart(p, centre, Picture::tileOpen, {foreground}, 1, [&](QPainter& ip, const QPointF& at) {
                    ip.fillPath(tileShape(at, 1), withOpacity(colors.foreground, 0.07));
                    paintOutline(ip, at, 1, withOpacity(colors.foreground, 0.3));
                });
                break;
            case SummaryTileKind::late:
                blitTilePart(p, centre, Picture::tileHalo, {overdue, fixed(stepped)}, 1,
                             [&](QPainter& ip, const QPointF& at) {
                                 paintHalo(ip, at, 1, stepped, withOpacity(colors.overdue, 0.16 * stepped));
                             });
                blitTilePart(p, centre, Picture::tileFill, {overdue}, 0.14 * latePulse + 0.2,
                             [&](QPainter& ip, const QPointF& at) { ip.fillPath(tileShape(at, 1), colors.overdue); });
                blitTilePart(p, centre, Picture::tileLate, {overdue}, 1,
                             [&](QPainter& ip, const QPointF& at) { paintOutline(ip, at, 1, colors.overdue); });
                break;
            case SummaryTileKind::ghost:
                blitTilePart(p, centre, Picture::tileGhost, {foreground}, 1, [&](QPainter& ip, const QPointF& at) {
                    ip.fillPath(tileShape(at, 1), withOpacity(colors.foreground, 0.06));
                });
                break;
            }
            continue;
        }
        qreal g = ease(easeOutBack(), e);
        if (bumping) g += 0.35 * std::sin(kPi * m.burst);
        const QPainterPath shape = tileShape(centre, g);
        p.setPen(Qt::NoPen);
        switch (kind) {
        case SummaryTileKind::done:
            paintDoneFill(p, centre, g, colors);
            if (glint > 0) p.fillPath(shape, withOpacity(colors.light, glint * 0.38));
            paintCheck(p, centre, g, e, colors.light);
            break;
        case SummaryTileKind::open:
            p.fillPath(shape, withOpacity(colors.foreground, 0.07 * e));
            paintOutline(p, centre, g, withOpacity(colors.foreground, 0.3 * e));
            break;
        case SummaryTileKind::late:
            paintHalo(p, centre, g, latePulse, withOpacity(colors.overdue, 0.16 * latePulse * e));
            p.fillPath(shape, withOpacity(colors.overdue, (0.14 * latePulse + 0.2) * e));
            paintOutline(p, centre, g, withOpacity(colors.overdue, e));
            break;
        case SummaryTileKind::ghost:
            p.fillPath(shape, withOpacity(colors.foreground, 0.06 * e));
            break;
        }
    }
}

// ---- focus line

SummaryFocusLine::SummaryFocusLine(QWidget* parent) : QWidget(parent) {
    setFixedHeight(6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SummaryFocusLine::setShare(qreal share, bool hasTime) {
    if (share == m_share && hasTime == m_hasTime) return;
    m_share = share;
    m_hasTime = hasTime;
    update();
}

void SummaryFocusLine::setColors(const QColor& billable, const QColor& nonBillable, const QColor& track) {
    if (billable == m_billable && nonBillable == m_nonBillable && track == m_track) return;
    m_billable = billable;
    m_nonBillable = nonBillable;
    m_track = track;
    update();
}

void SummaryFocusLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal h = height();
    const SummaryFocusSegments s = summaryFocusSegments(width(), h, m_share, m_hasTime);
    const auto line = [&](qreal from, qreal to, const QColor& color) {
        p.setPen(QPen(color, h, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(from, h / 2), QPointF(to, h / 2));
    };
    if (s.track) line(s.trackFrom, s.trackTo, m_track);
    if (s.hasNonBillable) line(s.nonBillableFrom, s.nonBillableTo, m_nonBillable);
    if (s.hasBillable) line(s.billableFrom, s.billableTo, m_billable);
}

}  // namespace tallowen
