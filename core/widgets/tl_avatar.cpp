/*
 * Paints people as circles and projects as rounded tiles, and works out the letters, colours and
 * positions they need. Both the single avatar and the stack paint a person through tlPaintAvatar,
 * which takes either a picture or, when the image is null, the initials. Pictures are not stored
 * in the widgets: each paint asks the image cache, and a finished request triggers a repaint that
 * asks again. Setters that change the size also call updateGeometry, because the fixed size policy
 * makes layouts rely on sizeHint.
 */
#include "core/widgets/tl_avatar.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <cmath>

#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"
#include "core/theme/tl_tones.h"
#include "core/widgets/tl_image_cache.h"

namespace tallowen {

QString tlFirstGrapheme(const QString& text) {
    if (text.isEmpty()) return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    // Never cuts inside a cluster, so a letter with a combining accent stays whole. Should no
    // boundary be found, one code unit is taken.
    return text.left(end > 0 ? end : 1);
}

QString tlInitials(const QString& name) {
    // With Unicode properties on, \s also matches spaces beyond ASCII, such as the no-break space.
    static const QRegularExpression space(QStringLiteral("\\s+"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    const QStringList parts = name.trimmed().split(space, Qt::SkipEmptyParts);
    if (parts.isEmpty()) return QStringLiteral("?");
    // Middle words are skipped: "anna maria berg" gives "AB", and the single word "anna" gives
    // "A".
    QString initials = tlFirstGrapheme(parts.first());
    if (parts.size() >= 2) initials += tlFirstGrapheme(parts.last());
    return initials.toUpper();
}

// The order counts: colorFor picks by index, so moving an entry changes the colour of existing
// names.
const QList<QColor>& tlAvatarPalette() {
    static const QList<QColor> palette = {QColor::fromRgba(0xFF4B2BD8), QColor::fromRgba(0xFF067EFC),
                                          QColor::fromRgba(0xFF099250), QColor::fromRgba(0xFFEF6820),
                                          QColor::fromRgba(0xFFDD2590), QColor::fromRgba(0xFF0E9384),
                                          QColor::fromRgba(0xFFDC6803), QColor::fromRgba(0xFF7A5AF8)};
    return palette;
}

QColor TlAvatar::colorFor(const QString& name) {
    quint64 hash = 0;
    // Masking at each step keeps the product far inside 64 bits and does not alter the low 31
    // bits. "Al" gives 65 * 31 + 108 = 2123, and 2123 mod 8 picks index 3. The 8 must match the
    // length of the palette.
    for (QChar unit : name) hash = (hash * 31 + unit.unicode()) & 0x7FFFFFFFu;
    return tlAvatarPalette().at(int(hash % 8));
}

void tlPaintAvatar(QPainter& p, const QRectF& rect, const QString& name, const QColor& color,
                   const QImage& picture) {
    // The saved state undoes the clip, font and pen set below, so the stack can go on drawing with
    // the same painter.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(rect);
    if (picture.isNull()) {
        // Both the fill and the letter colour come from the tile colours derived from `color`, not
        // from `color` itself.
        const TlPillColors tile = tlTileColors(color);
        p.fillPath(circle, tile.background);
        const QFont font = tlFont(rect.width() * 0.36, 700);
        p.setFont(font);
        p.setPen(tile.foreground);
        p.drawText(rect, Qt::AlignCenter, tlInitials(name));
    } else {
        // The colour lies under the picture and shows through where the picture is transparent.
        p.fillPath(circle, color);
        p.setClipPath(circle);
        // Cover: fill the circle, cutting the longer side.
        const QSizeF src = picture.size();
        // The larger ratio makes the shorter side fit. A 200 x 100 picture in a 40 x 40 circle has
        // scale 0.4, so a 100 x 100 part is shown, taken from x = 50, y = 0.
        const qreal scale = qMax(rect.width() / src.width(), rect.height() / src.height());
        const QSizeF shown(rect.width() / scale, rect.height() / scale);
        const QRectF source(QPointF((src.width() - shown.width()) / 2, (src.height() - shown.height()) / 2),
                            shown);
        p.drawImage(rect, picture, source);
    }
    p.restore();
}

TlAvatar::TlAvatar(const QString& name, qreal size, QWidget* parent)
    : QWidget(parent), m_name(name), m_size(size) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(name);
}

void TlAvatar::setName(const QString& name) {
    m_name = name;
    setAccessibleName(name);
    update();
}

void TlAvatar::setImageUrl(const QString& url) {
    m_imageUrl = url;
    load();
    update();
}

void TlAvatar::setColor(const std::optional<QColor>& color) {
    m_color = color;
    update();
}

void TlAvatar::setAvatarSize(qreal size) {
    m_size = size;
    updateGeometry();
    update();
}

QSize TlAvatar::sizeHint() const {
    // Rounded up so that a fractional size is not cut off: 22.5 asks for 23 pixels, while painting
    // still uses 22.5.
    const int side = int(std::ceil(m_size));
    return QSize(side, side);
}

QImage TlAvatar::picture() const {
    if (m_imageUrl.isEmpty()) return {};
    TlImageCache* cache = TlImageCache::of(this);
    if (!cache) return {};
    // The width is in device pixels, so a size of 36 on a screen with ratio 2 asks for 72.
    return cache->image(QUrl(m_imageUrl), int(std::lround(devicePixelRatioF() * m_size)));
}

// Does nothing while no cache is found for this widget; paintEvent calls it again later.
void TlAvatar::load() {
    if (m_imageUrl.isEmpty()) return;
    if (TlImageCache* cache = TlImageCache::of(this))
        cache->request(QUrl(m_imageUrl), this, [this] { update(); });
}

void TlAvatar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QImage pic = picture();
    if (pic.isNull() && !m_imageUrl.isEmpty()) load();  // parented after the address was set
    tlPaintAvatar(p, QRectF(0, 0, m_size, m_size), m_name, effectiveColor(), pic);
}

TlAvatarStack::TlAvatarStack(qreal size, int max, QWidget* parent)
    : QWidget(parent), m_size(size), m_max(max) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TlAvatarStack::setPeople(const QList<TlPerson>& people) {
    m_people = people;
    QStringList names;
    for (const TlPerson& person : people) names.append(person.name);
    setAccessibleName(names.join(QStringLiteral(", ")));
    updateGeometry();
    update();
}

void TlAvatarStack::setMax(int max) {
    m_max = max;
    updateGeometry();
    update();
}

// Used by both sizeHint and paintEvent, so the space asked for and the circles drawn agree. Five
// people, max 3, size 32: 3 shown, 2 extra, 4 circles at x = 0, 24, 48 and 72, each 36 wide, in a
// stack of 108 x 36.
TlAvatarStack::Geometry TlAvatarStack::geometryFor(int people, int max, qreal size) {
    Geometry g;
    // Clamps max to between 0 and the number of people, so a negative max counts as 0. With max 0
    // and five people, the bubble "+5" stands alone.
    g.shown = qBound(0, max, people);
    g.extra = people - g.shown;
    g.count = g.extra > 0 ? g.shown + 1 : g.shown;
    if (g.count == 0) return g;
    const qreal step = size - 8;
    g.size = QSizeF((g.count - 1) * step + size + 4, size + 4);
    for (int i = 0; i < g.count; ++i) g.items.append(QRectF(i * step, 0, size + 4, size + 4));
    return g;
}

QSize TlAvatarStack::sizeHint() const {
    const Geometry g = geometryFor(int(m_people.size()), m_max, m_size);
    return QSize(int(std::ceil(g.size.width())), int(std::ceil(g.size.height())));
}

void TlAvatarStack::paintEvent(QPaintEvent*) {
    const Geometry g = geometryFor(int(m_people.size()), m_max, m_size);
    if (g.count == 0) return;
    const TlColors& c = TlTheme::of(this).colors();
    TlImageCache* cache = TlImageCache::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int width = int(std::lround(devicePixelRatioF() * m_size));
    // Drawn left to right, so each ring covers the right edge of the circle before it and leaves a
    // gap in the surface colour.
    for (int i = 0; i < g.count; ++i) {
        const QRectF ring = g.items[i];
        p.setPen(Qt::NoPen);
        p.setBrush(c.surface);
        p.drawEllipse(ring);
        const QRectF inner = ring.adjusted(2, 2, -2, -2);
        // Indexes below `shown` have a person behind them; the one that may follow is the bubble.
        if (i < g.shown) {
            const TlPerson& person = m_people[i];
            QImage picture;
            if (cache && !person.imageUrl.isEmpty()) {
                const QUrl url(person.imageUrl);
                picture = cache->image(url, width);
                if (picture.isNull()) cache->request(url, this, [this] { update(); });
            }
            tlPaintAvatar(p, inner, person.name, TlAvatar::colorFor(person.name), picture);
        } else {
            p.setBrush(c.muted);
            p.drawEllipse(inner);
            p.setFont(tlFont(m_size * 0.38, 700));
            p.setPen(c.text2);
            p.drawText(inner, Qt::AlignCenter, QStringLiteral("+%1").arg(g.extra));
        }
    }
}

TlProjectIcon::TlProjectIcon(const QString& name, const QColor& color, qreal size, QWidget* parent)
    : QWidget(parent), m_name(name), m_color(color), m_size(size) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TlProjectIcon::setName(const QString& name) {
    m_name = name;
    update();
}

void TlProjectIcon::setColor(const QColor& color) {
    m_color = color;
    update();
}

QString TlProjectIcon::letterFor(const QString& name) {
    // Trimmed first, or a leading space would be taken as the letter.
    const QString first = tlFirstGrapheme(name.trimmed());
    return first.isEmpty() ? QStringLiteral("?") : first.toUpper();
}

QSize TlProjectIcon::sizeHint() const {
    const int side = int(std::ceil(m_size));
    return QSize(side, side);
}

void TlProjectIcon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, m_size, m_size);
    const TlPillColors tile = tlTileColors(m_color);
    p.setPen(Qt::NoPen);
    p.setBrush(tile.background);
    // Corner radius and font size are fractions of the tile's size, so the look holds at other
    // sizes.
    p.drawRoundedRect(box, m_size * 0.3, m_size * 0.3);
    p.setFont(tlFont(m_size * 0.4, 700));
    p.setPen(tile.foreground);
    p.drawText(box, Qt::AlignCenter, letterFor(m_name));
}

}  // namespace tallowen
