#include "features/home/presentation/summary_painters.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_motion.h"
#include "core/theme/tl_shadow.h"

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

// One ring of the orbit, already in the rotated frame centred on the card's centre.
void paintRing(QPainter& p, bool front, const QColor& color, const QColor& foreground, int count, qreal direction,
               qreal phase, qreal radius, qreal loop) {
    if (radius <= 0) return;
    const QRectF ellipse(-radius, -0.3 * radius, 2 * radius, 0.6 * radius);
    QPen orbitPen(withOpacity(foreground, front ? 0.2 : 0.09), 1);
    p.setPen(orbitPen);
    p.setBrush(Qt::NoBrush);
    // Qt counts angles counter-clockwise in sixteenths of a degree: the lower half runs clockwise from
    // 3 o'clock, the upper half clockwise from 9 o'clock.
    if (front) {
        p.drawArc(ellipse, 0, -180 * 16);
    } else {
        p.drawArc(ellipse, 180 * 16, -180 * 16);
    }
    const int k = summaryRingDotCount(count);
    const qreal sign = direction < 0 ? -1 : 1;
    for (int i = 0; i < k; ++i) {
        const qreal theta = kTau * i / k + phase + (0.9 / k) * std::sin(12.9898 * i) + kTau * loop * direction;
        const qreal s = std::sin(theta);
        if ((s >= 0) != front) continue;
        const qreal depth = (0.5 * s + 0.5) * 0.55 + 0.45;
        const qreal size = (0.5 * s + 0.5) * 2.2 + 2.6;
        const auto at = [radius](qreal x) { return QPointF(radius * std::cos(x), 0.3 * radius * std::sin(x)); };
        for (int j = 4; j >= 1; --j)
            fillCircle(p, at(theta - sign * 0.055 * j), (1 - 0.16 * j) * size,
                       withOpacity(color, (0.26 - 0.05 * j) * depth));
        fillCircle(p, at(theta), 2.4 * size, withOpacity(color, 0.16 * depth));
        fillCircle(p, at(theta), size, withOpacity(color, depth));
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

void SummaryHeroView::follow(QVariantAnimation* loop, QVariantAnimation* intro, QVariantAnimation* burst) {
    for (QVariantAnimation* a : {m_loop.data(), m_intro.data(), m_burst.data()})
        if (a) disconnect(a, nullptr, this, nullptr);
    m_loop = loop;
    m_intro = intro;
    m_burst = burst;
    for (QVariantAnimation* a : {loop, intro, burst}) {
        if (!a) continue;
        connect(a, &QVariantAnimation::valueChanged, this, [this] { update(); });
        connect(a, &QAbstractAnimation::stateChanged, this, [this] { update(); });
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

SummaryOrbitView::SummaryOrbitView(bool front, QWidget* parent) : SummaryHeroView(parent), m_front(front) {
    setFixedHeight(176);
    setAttribute(Qt::WA_TransparentForMouseEvents, !front);
}

void SummaryOrbitView::setCounts(int open, int overdue, qreal doneFraction) {
    if (open == m_open && overdue == m_overdue && doneFraction == m_fraction) return;
    m_open = open;
    m_overdue = overdue;
    m_fraction = doneFraction;
    update();
}

void SummaryOrbitView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintLayer(p, QSizeF(size()), m_front, m_open, m_overdue, m_fraction, m_colors, motion());
}

void SummaryOrbitView::paintLayer(QPainter& p, const QSizeF& size, bool front, int open, int overdue,
                                  qreal doneFraction, const SummaryHeroColors& colors, const SummaryMotionValues& m) {
    const qreal w = size.width();
    const qreal h = size.height();
    const QPointF c(w / 2, h / 2);
    const qreal t = ease(easeOutBack(), m.intro);
    const qreal radius = std::min(0.46 * w, 1.25 * h);
    const QColor light = tlLerpColor(colors.accent, Qt::white, 0.4);
    if (!front) {
        for (int i = 0; i < 28; ++i) {
            const qreal x = frac(std::sin(78.233 * i) * 43758.5453) * w;
            const qreal y = frac(std::sin(12.9898 * i) * 24634.6345) * h;
            const qreal s = std::sin(m.loop * kTau * (i % 5 + 6) + i);
            fillCircle(p, QPointF(x, y), 0.6 + 0.4 * (i % 3), withOpacity(colors.foreground, (0.5 * s + 0.5) * 0.3 + 0.08));
        }
        if (radius > 0) {
            const QImage& glow = orbitGlow(radius, colors, p.device() ? p.device()->devicePixelRatioF() : 1);
            p.drawImage(QRectF(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius), glow);
        }
        const qreal pulse = frac(12 * m.loop);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(withOpacity(light, (1 - pulse) * 0.22), 1.5));
        p.drawEllipse(c, 38 + 46 * pulse, 38 + 46 * pulse);
        if (m.burstRunning) {
            const qreal r = 38 + ease(easeOutCubic(), m.burst) * radius;
            p.setPen(QPen(withOpacity(light, (1 - m.burst) * 0.7), 2.5));
            p.drawEllipse(c, r, r);
        }
    } else {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(withOpacity(colors.foreground, 0.1), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawEllipse(c, 46, 46);
        const qreal sweep = kTau * std::clamp(doneFraction, 0.0, 1.0) * m.intro;
        if (sweep > 0) {
            p.setPen(QPen(tlLerpColor(colors.accent, Qt::white, 0.55), 3, Qt::SolidLine, Qt::RoundCap));
            // From the top, clockwise on screen: Qt counts angles counter-clockwise.
            p.drawArc(QRectF(c.x() - 46, c.y() - 46, 92, 92), 90 * 16, -int(std::round(sweep * 180 / kPi * 16)));
        }
    }
    p.save();
    p.translate(c);
    p.rotate(-0.16 * 180 / kPi);
    paintRing(p, front, colors.foreground, colors.foreground, open, 2, 0.6, 0.62 * radius * t, m.loop);
    paintRing(p, front, colors.overdue, colors.foreground, overdue, -1, 2.4, radius * t, m.loop);
    p.restore();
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

void SummaryDialView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintDial(p, QSizeF(size()));
}

void SummaryDialView::paintDial(QPainter& p, const QSizeF& size) const {
    const SummaryMotionValues m = motion();
    const qreal half = size.width() / 2;
    const qreal c = std::min(half - 26, 118.0);
    if (c <= 0) return;
    const QPointF centre(half, 22 + c);
    const qreal f = std::clamp(m_fraction, 0.0, 1.0) * ease(easeOutCubic(), std::clamp(m.intro, 0.0, 1.0));
    const qreal b = m.burstRunning ? std::sin(kPi * m.burst) : 0;
    const QColor light = tlLerpColor(m_colors.accent, Qt::white, 0.55);
    const int lit = summaryDialLitTicks(f);
    QPen pen;
    pen.setCapStyle(Qt::RoundCap);
    for (int i = 0; i < kDialTicks; ++i) {
        const qreal h = 0.86 * kPi + 1.28 * kPi * i / 47;
        const bool isLit = i < lit;
        const bool major = i % 6 == 0;
        const qreal length = (isLit ? 15 : 9) + (major ? 4 : 0) + 4 * b;
        const QPointF dir(std::cos(h), std::sin(h));
        if (isLit) {
            const qreal w = std::sin(0.55 * i - kTau * 14 * m.loop);
            pen.setColor(withOpacity(tlLerpColor(m_colors.accent, light, i / 48.0), std::max(0.5 * w + 0.5, b) * 0.28 + 0.72));
            pen.setWidthF(3.2);
        } else {
            pen.setColor(withOpacity(m_colors.foreground, major ? 0.22 : 0.12));
            pen.setWidthF(2);
        }
        p.setPen(pen);
        p.drawLine(centre + dir * (c - length), centre + dir * c);
    }
    if (f > 0) {
        const qreal angle = 0.86 * kPi + 1.28 * kPi * f;
        const QPointF knob = centre + QPointF(std::cos(angle), std::sin(angle)) * (c + 9);
        const qreal radius = (0.5 * std::sin(kTau * 24 * m.loop) + 0.5) * 3 + 13 + 8 * b;
        const QImage& image = glow();
        const qreal scale = radius / kGlowRadius;
        const QSizeF drawn(image.width() * scale, image.height() * scale);
        p.drawImage(QRectF(knob - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), image);
        fillCircle(p, knob, 4.5, Qt::white);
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
    p.setRenderHint(QPainter::Antialiasing);
    const QList<SummaryTileKind> tiles = plan();
    paintTiles(p, tiles, columns(), summaryBumpIndex(m_completed, int(tiles.size())), m_colors, motion());
}

void SummaryTilesView::paintTiles(QPainter& p, const QList<SummaryTileKind>& tiles, int columns, int bump,
                                  const SummaryHeroColors& colors, const SummaryMotionValues& m) {
    const int n = int(tiles.size());
    const int rows = (n + columns - 1) / std::max(1, columns);
    const qreal shine = frac(12 * m.loop);
    const qreal latePulse = 0.5 * std::sin(kTau * 16 * m.loop) + 0.5;
    const QColor doneTop = tlLerpColor(colors.accent, Qt::white, 0.32);
    for (int i = 0; i < n; ++i) {
        const qreal e = summaryTileEntrance(m.intro, i, n);
        if (e <= 0) continue;
        const int column = i % columns;
        const int row = i / columns;
        const QPointF centre(31 * column + 12, 31 * row + 12);
        qreal g = ease(easeOutBack(), e);
        if (i == bump && m.burstRunning) g += 0.35 * std::sin(kPi * m.burst);
        const qreal side = 24 * g;
        const QRectF box(centre.x() - side / 2, centre.y() - side / 2, side, side);
        const qreal radius = 7 * g;
        QPainterPath shape;
        shape.addRoundedRect(box, radius, radius);
        p.setPen(Qt::NoPen);
        switch (tiles.at(i)) {
        case SummaryTileKind::done: {
            QLinearGradient fill(box.topLeft(), box.bottomRight());
            fill.setColorAt(0, doneTop);
            fill.setColorAt(1, colors.accent);
            p.fillPath(shape, fill);
            const qreal v = std::abs(qreal(column + row) / (columns + rows) - (1.6 * shine - 0.3));
            const qreal glint = 1 - v / 0.14;
            if (glint > 0) p.fillPath(shape, withOpacity(Qt::white, glint * 0.38));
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
            p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(check);
            break;
        }
        case SummaryTileKind::open: {
            p.fillPath(shape, withOpacity(colors.foreground, 0.07 * e));
            p.setPen(QPen(withOpacity(colors.foreground, 0.3 * e), 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), radius, radius);
            break;
        }
        case SummaryTileKind::late: {
            const qreal q = latePulse;
            QPainterPath halo;
            halo.addRoundedRect(box.adjusted(-2.5 * q, -2.5 * q, 2.5 * q, 2.5 * q), radius + 2.5 * q, radius + 2.5 * q);
            p.fillPath(halo, withOpacity(colors.overdue, 0.16 * q * e));
            p.fillPath(shape, withOpacity(colors.overdue, (0.14 * q + 0.2) * e));
            p.setPen(QPen(withOpacity(colors.overdue, e), 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), radius, radius);
            break;
        }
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
