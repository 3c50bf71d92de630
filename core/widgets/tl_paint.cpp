#include "core/widgets/tl_paint.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainterPathStroker>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QTextLayout>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <limits>
#include <unordered_map>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_cut_texts.h"

namespace tallowen {

QPainterPath tlRoundedPath(const QRectF& rect, qreal radius) {
    QPainterPath path;
    // A box laid out smaller than its insets (an empty rectangle) gets square corners, not a failed bound.
    const qreal r = qBound(0.0, radius, qMax(0.0, qMin(rect.width(), rect.height()) / 2));
    path.addRoundedRect(rect, r, r);
    return path;
}

void tlPaintTrack(QPainter& p, const QRectF& rect, const TlColors& c) {
    const qreal radius = qMin(rect.width(), rect.height()) / 2;
    p.fillPath(tlRoundedPath(rect, radius), c.surface2);
    p.save();
    p.setPen(QPen(c.control, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tlRoundedPath(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5));
    p.restore();
}

void tlPaintBarRim(QPainter& p, const QPainterPath& shape, const QColor& rim, const QRectF& part) {
    if (!rim.isValid()) return;
    p.save();
    // The pen's outer half falls outside the shape and is cut by it, so the rim lies inside the bar's edge.
    QPainterPath clip = shape;
    if (!part.isEmpty()) {
        QPainterPath share;
        share.addRect(part);
        clip = clip.intersected(share);
    }
    p.setClipPath(clip, Qt::IntersectClip);
    p.strokePath(shape, QPen(rim, 3));
    p.restore();
}

namespace {

// A line of text shaped once: its glyphs and advance in its font. A table paints the same few hundred texts
// on every scroll step, hover and arrival, and each paint measured the text, elided it and drew it, shaping it
// three times; a text seen before is drawn from its glyphs, a new one is shaped once.
struct ShapedLine {
    QFont font;
    QList<QGlyphRun> runs;
    qreal advance = 0;
    qreal ascent = 0;
};

struct ShapedLineKey {
    QString text;
    qreal size;
    qreal spacing;
    int weight;
    bool tabular;
    bool operator==(const ShapedLineKey&) const = default;
};

struct ShapedLineHash {
    std::size_t operator()(const ShapedLineKey& key) const noexcept {
        return qHash(key.text, std::size_t(key.weight) * 31 + std::size_t(key.size * 8) + (key.tabular ? 7 : 0));
    }
};

// Texts kept, a screenful many times over; past it the cache starts again (texts of rows scrolled far away).
constexpr std::size_t kShapedLinesKept = 2048;

// Text that one unbroken line of a layout shows as the painter shows it: no line breaks or other controls.
bool plainLine(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x2028 || u == 0x2029) return false;
    }
    return true;
}

const ShapedLine* shapedLine(const TlTextStyle& style, const QFont& font, const QString& text) {
    thread_local std::unordered_map<ShapedLineKey, ShapedLine, ShapedLineHash> lines;
    ShapedLineKey key{text, style.size, style.letterSpacing, style.weight, style.tabular};
    auto found = lines.find(key);
    if (found != lines.end() && found->second.font == font) return &found->second;
    if (!plainLine(text)) return nullptr;
    if (lines.size() >= kShapedLinesKept) {
        lines.clear();
        found = lines.end();
    }
    QTextLayout layout(text, font);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return nullptr;
    }
    line.setLineWidth(std::numeric_limits<int>::max() / 4);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    ShapedLine shaped{font, layout.glyphRuns(), line.horizontalAdvance(), line.ascent()};
    if (found != lines.end()) {
        found->second = std::move(shaped);
        return &found->second;
    }
    return &lines.emplace(std::move(key), std::move(shaped)).first->second;
}

}  // namespace

void tlDrawTextLine(QPainter& p, const QRectF& rect, const TlTextStyle& style, const QString& text,
                    Qt::Alignment horizontal, const QColor& color) {
    if (text.isEmpty() || rect.width() <= 0) return;
    const QFont font = style.font();
    const QFontMetricsF fm(font);
    const qreal baseline = rect.center().y() + (fm.ascent() - fm.descent()) / 2;
    const auto left = [&](qreal width) {
        if (horizontal & Qt::AlignHCenter) return rect.center().x() - width / 2;
        if (horizontal & Qt::AlignRight) return rect.right() - width;
        return rect.left();
    };
    // Glyphs shaped for the screen serve a device of the screen's resolution only (not a printer's).
    const QPaintDevice* device = p.device();
    const bool screenLike = device && (device->devType() == QInternal::Widget || device->devType() == QInternal::Image ||
                                       device->devType() == QInternal::Pixmap) &&
                            qFuzzyCompare(qreal(device->logicalDpiY()), fm.fontDpi());
    const ShapedLine* shaped = screenLike ? shapedLine(style, font, text) : nullptr;
    if (shaped && shaped->advance <= rect.width() + 0.5) {
        // The whole text fits: drawn from its glyphs, where the painter would have put them.
        const QPointF origin(left(shaped->advance), baseline - shaped->ascent);
        p.save();
        p.setPen(color.isValid() ? color : style.color);
        for (const QGlyphRun& run : shaped->runs) p.drawGlyphRun(origin, run);
        p.restore();
        return;
    }
    const QString shown = fm.elidedText(text, Qt::ElideRight, rect.width() + 0.5);
    const qreal width = fm.horizontalAdvance(shown);
    p.save();
    p.setFont(font);
    p.setPen(color.isValid() ? color : style.color);
    p.drawText(QPointF(left(width), baseline), shown);
    p.restore();
    if (shown != text) tlNoteCutText(p, rect, text);
}

qreal tlTextWidth(const TlTextStyle& style, const QString& text) {
    const QFont font = style.font();
    // A line measured is usually drawn next (a cell elides or places its text by its width): both come from
    // one shaping, kept with the line's glyphs.
    if (const ShapedLine* shaped = text.isEmpty() ? nullptr : shapedLine(style, font, text)) return shaped->advance;
    return QFontMetricsF(font).horizontalAdvance(text);
}

namespace {

QColor inkOverlay(const QWidget* widget, const TlInkState& state) {
    const TlInkTheme& ink = TlTheme::of(widget).components().ink;
    if (state.pressed) return ink.splash;
    if (state.hovered) return ink.hover;
    return {};
}

}  // namespace

QColor tlUnderInk(const QWidget* widget, const QColor& fill, const TlInkState& state) {
    const QColor overlay = inkOverlay(widget, state);
    return overlay.isValid() ? tlOver(overlay, fill) : fill;
}

void tlPaintInk(QPainter& p, const QWidget* widget, const QPainterPath& shape, const TlInkState& state) {
    const QColor overlay = inkOverlay(widget, state);
    if (overlay.isValid()) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(shape, overlay);
        p.restore();
    }
    if (state.keyboardFocus) tlPaintFocusMark(p, widget, shape);
}

QRegion tlRoundedRegion(const QRect& rect, qreal radius) {
    return QRegion(tlRoundedPath(QRectF(rect), radius).toFillPolygon().toPolygon());
}

void tlPaintMenuSurface(QPainter& p, const QWidget* themed, const QRect& rect) {
    const TlColors& c = TlTheme::of(themed).colors();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect, c.surface);
    p.setPen(QPen(c.control, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tlRoundedPath(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), kTlMenuRadius - 0.5));
    p.restore();
}

qreal tlInputRadius(const QWidget* widget, bool dense) {
    const TlInputTheme& input = TlTheme::of(widget).components().input;
    return dense ? input.denseRadius : input.radius;
}

void tlPaintInputBox(QPainter& p, const QWidget* widget, const QRectF& box, const TlInputBoxState& state) {
    const TlInputTheme& input = TlTheme::of(widget).components().input;
    const qreal radius = state.dense ? input.denseRadius : input.radius;
    const qreal f = qBound(0.0, state.focus, 1.0);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = tlLerpColor(input.fill, input.focusedFill, f);
    if (!state.enabled) fill = tlWithAlpha(fill, fill.alphaF() * 0.6);
    p.fillPath(tlRoundedPath(box, radius), fill);
    // At rest the box keeps a thin edge in the colour of idle controls, so that it shows at 3:1 on a card or
    // a page whose colour is close to its fill; the focus ring covers it as it comes in.
    if (!state.error && f < 1) {
        const TlColors& c = TlTheme::of(widget).colors();
        QColor edge = tlWithAlpha(c.control, c.control.alphaF() * (1 - f) * (state.enabled ? 1.0 : 0.6));
        QPainterPath outline = tlRoundedPath(box, radius);
        outline.addPath(tlRoundedPath(box.adjusted(1, 1, -1, -1), qMax<qreal>(0, radius - 1)));
        outline.setFillRule(Qt::OddEvenFill);
        p.fillPath(outline, edge);
    }
    QColor ring;
    qreal width = input.focusWidth;
    if (state.error) {
        ring = input.errorBorder;
        width = f > 0 ? input.focusWidth : input.borderWidth;
    } else if (f > 0) {
        ring = tlWithAlpha(input.focusedBorder, input.focusedBorder.alphaF() * f);
    }
    if (ring.isValid()) {
        // Inside the box: the ring never reaches past the control's own rectangle.
        QPainterPath outer = tlRoundedPath(box, radius);
        outer.addPath(tlRoundedPath(box.adjusted(width, width, -width, -width), qMax<qreal>(0, radius - width)));
        outer.setFillRule(Qt::OddEvenFill);
        p.fillPath(outer, ring);
    }
    p.restore();
}

void tlPaintFocusMark(QPainter& p, const QWidget* widget, const QPainterPath& shape) {
    const TlColors& c = TlTheme::of(widget).colors();
    QPainterPathStroker stroker;
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setWidth(7);
    const QPainterPath gap = shape.intersected(stroker.createStroke(shape));
    stroker.setWidth(4);
    const QPainterPath ring = shape.intersected(stroker.createStroke(shape));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(gap, c.surface);
    p.fillPath(ring, c.primary);
    p.restore();
}

namespace {

// Follows whether the last input came from the keyboard or a pointer, for every window.
class FocusVisibility : public QObject {
public:
    static FocusVisibility& instance() {
        static FocusVisibility* tracker = [] {
            auto* t = new FocusVisibility;
            if (QCoreApplication* app = QCoreApplication::instance()) {
                t->setParent(app);
                app->installEventFilter(t);
            }
            return t;
        }();
        return *tracker;
    }
    bool keyboard() const { return m_keyboard; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress: {
                // A modifier alone (Ctrl before a Ctrl-click) is not keyboard navigation.
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt && key != Qt::Key_Meta &&
                    key != Qt::Key_AltGr && key != Qt::Key_Super_L && key != Qt::Key_Super_R)
                    set(true);
                break;
            }
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::TouchBegin:
                set(false);
                break;
            default:
                break;
        }
        return false;
    }

private:
    void set(bool keyboard) {
        if (keyboard == m_keyboard) return;
        m_keyboard = keyboard;
        if (QWidget* focus = QApplication::focusWidget()) {
            for (QWidget* w = focus; w; w = w->parentWidget()) w->update();
        }
    }
    bool m_keyboard = false;
};

}  // namespace

void tlTrackFocusVisibility() {
    (void)FocusVisibility::instance();
}

bool tlKeyboardInputMode() {
    return FocusVisibility::instance().keyboard();
}

bool tlShowsFocusMark(const QWidget* widget) {
    return widget && widget->hasFocus() && tlKeyboardInputMode();
}

}  // namespace tallowen
