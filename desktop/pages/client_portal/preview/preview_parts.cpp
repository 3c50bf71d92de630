#include "desktop/pages/client_portal/preview/preview_parts.h"

#include <QPainter>
#include <QPainterPath>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"

namespace tallowen {

TlLabel* deskCpPreviewLabel(const QString& text, const TlTextStyle& style, TlColorRole color) {
    auto* l = new TlLabel(text);
    l->setFixedStyle(style.withHeight(1.35), color);
    return l;
}

DeskCpPreviewBox::DeskCpPreviewBox(QWidget* parent) : QWidget(parent) {}

void DeskCpPreviewBox::paintEvent(QPaintEvent*) {
    const TlColors& c = TlContext::tl(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath path = tlRoundedPath(box, 12);
    p.fillPath(path, c.surface);
    p.setPen(QPen(c.border, 1));
    p.drawPath(path);
}

}  // namespace tallowen

#include "moc_preview_parts.cpp"
