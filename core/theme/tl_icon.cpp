#include "core/theme/tl_icon.h"

#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

namespace tallowen {

namespace {

constexpr const char* kIconFontFile =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

const QRawFont& iconRawFont() {
    // Outlines are taken at a fixed size and scaled, so each glyph is read once.
    static const QRawFont font = [] {
        QRawFont raw;
        raw.loadFromFile(QString::fromLatin1(kIconFontFile), 100, QFont::PreferNoHinting);
        if (!raw.isValid()) {
            QFont f(QStringLiteral("Material Icons"));
            f.setPixelSize(100);
            raw = QRawFont::fromFont(f);
        }
        return raw;
    }();
    return font;
}

// Icons the kit draws itself, in the font's 24-unit design grid, returned in a 1 x 1 square.
QPainterPath drawnPath(char32_t cp) {
    QPainterPath outline;
    // The outlined eye: an almond of two arcs, and the pupil as a ring.
    QPainterPath eye;
    eye.moveTo(1.5, 12);
    eye.cubicTo(4, 6.2, 8, 4.5, 12, 4.5);
    eye.cubicTo(16, 4.5, 20, 6.2, 22.5, 12);
    eye.cubicTo(20, 17.8, 16, 19.5, 12, 19.5);
    eye.cubicTo(8, 19.5, 4, 17.8, 1.5, 12);
    eye.closeSubpath();
    eye.addEllipse(QPointF(12, 12), 3.6, 3.6);
    if (cp == TlIcons::visibilityOffOutlined.codepoint) {
        eye.moveTo(3, 3);
        eye.lineTo(21, 21);
    }
    if (cp != TlIcons::visibilityOutlined.codepoint && cp != TlIcons::visibilityOffOutlined.codepoint)
        return outline;
    QPainterPathStroker stroker;
    stroker.setWidth(2);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    outline = stroker.createStroke(eye).simplified();
    QTransform scale;
    scale.scale(1.0 / 24, 1.0 / 24);
    return scale.map(outline);
}

// The outline of one glyph in a 1 x 1 square (the font's em square), cached.
const QPainterPath& glyphPath(char32_t cp) {
    static QHash<char32_t, QPainterPath> cache;
    auto it = cache.find(cp);
    if (it != cache.end()) return *it;
    QPainterPath path;
    const QRawFont& raw = iconRawFont();
    if (cp >= 0xF0000) {
        path = drawnPath(cp);
    } else if (raw.isValid()) {
        const QString text = QString::fromUcs4(&cp, 1);
        const QList<quint32> glyphs = raw.glyphIndexesForString(text);
        if (!glyphs.isEmpty() && glyphs.first() != 0) {
            const qreal em = raw.pixelSize();
            // The icon's em square spans from the ascent line down by one em.
            path = raw.pathForGlyph(glyphs.first());
            path.translate(0, raw.ascent());
            QTransform scale;
            scale.scale(1 / em, 1 / em);
            path = scale.map(path);
        }
    }
    return *cache.insert(cp, path);
}

}  // namespace

QString tlIconFontFamily() {
    return iconRawFont().isValid() ? iconRawFont().familyName() : QString();
}

void TlIcon::paint(QPainter& p, const QRectF& rect, qreal size, const QColor& color) const {
    if (isNull() || size <= 0) return;
    const QPainterPath& unit = glyphPath(codepoint);
    if (unit.isEmpty()) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(rect.center().x() - size / 2, rect.center().y() - size / 2);
    p.scale(size, size);
    p.fillPath(unit, color);
    p.restore();
}

}  // namespace tallowen
