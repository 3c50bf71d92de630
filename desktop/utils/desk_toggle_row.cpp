/*
 * Gives a row its mouse, keyboard and focus drawing, and leaves what toggling does to the
 * subclass.
 */
#include "desktop/utils/desk_toggle_row.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "core/widgets/tl_paint.h"

namespace tallowen {

void DeskToggleRow::paintEvent(QPaintEvent*) {
    if (!hasFocus()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    tlPaintFocusMark(p, this, tlRoundedPath(QRectF(rect()).adjusted(1, 1, -1, -1), 8));
}

void DeskToggleRow::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the row cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) toggle();
}

void DeskToggleRow::keyPressEvent(QKeyEvent* event) {
    // Space stops here; other keys get QWidget's default handling.
    if (event->key() == Qt::Key_Space) return toggle();
    QWidget::keyPressEvent(event);
}

}  // namespace tallowen
