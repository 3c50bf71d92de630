#include "core/widgets/tl_paint.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QWidget>

#include "core/theme/tl_theme.h"

namespace tallowen {

QPainterPath tlRoundedPath(const QRectF& rect, qreal radius) {
    QPainterPath path;
    const qreal r = qBound(0.0, radius, qMin(rect.width(), rect.height()) / 2);
    path.addRoundedRect(rect, r, r);
    return path;
}

void tlDrawTextLine(QPainter& p, const QRectF& rect, const TlTextStyle& style, const QString& text,
                    Qt::Alignment horizontal, const QColor& color) {
    if (text.isEmpty() || rect.width() <= 0) return;
    const QFont font = style.font();
    const QFontMetricsF fm(font);
    const QString shown = fm.elidedText(text, Qt::ElideRight, rect.width() + 0.5);
    const qreal width = fm.horizontalAdvance(shown);
    qreal x = rect.left();
    if (horizontal & Qt::AlignHCenter)
        x = rect.center().x() - width / 2;
    else if (horizontal & Qt::AlignRight)
        x = rect.right() - width;
    const qreal baseline = rect.center().y() + (fm.ascent() - fm.descent()) / 2;
    p.save();
    p.setFont(font);
    p.setPen(color.isValid() ? color : style.color);
    p.drawText(QPointF(x, baseline), shown);
    p.restore();
}

qreal tlTextWidth(const TlTextStyle& style, const QString& text) {
    return QFontMetricsF(style.font()).horizontalAdvance(text);
}

void tlPaintInk(QPainter& p, const QWidget* widget, const QPainterPath& shape, const TlInkState& state) {
    const TlInkTheme& ink = TlTheme::of(widget).components().ink;
    QColor overlay;
    if (state.pressed)
        overlay = ink.splash;
    else if (state.keyboardFocus)
        overlay = ink.focus;
    else if (state.hovered)
        overlay = ink.hover;
    if (!overlay.isValid()) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(shape, overlay);
    p.restore();
}

bool tlIsKeyboardFocus(const QFocusEvent* event) {
    const Qt::FocusReason r = event->reason();
    return r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason;
}

}  // namespace tallowen
