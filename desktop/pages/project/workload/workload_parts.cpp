/*
 * Formats hours for the workload views and paints a round status dot that repaints when its colour
 * changes.
 */
#include "desktop/pages/project/workload/workload_parts.h"

#include <QPainter>

#include "core/utils/number_texts.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

// The pattern drops a zero decimal: 8.0 is shown as 8, and 7.5 keeps its half.
QString deskWorkloadHours(const QObject* place, double hours) {
    return tlCatalogue(place).deskSchHours(patternNumber(hours, QStringLiteral("0.#"), tlLocale(place)));
}

DeskWorkloadDot::DeskWorkloadDot(QColor color, QWidget* parent) : QWidget(parent), m_color(std::move(color)) {
    setFixedSize(8, 8);
}

void DeskWorkloadDot::setColor(const QColor& color) {
    if (color == m_color) return;
    m_color = color;
    update();
}

void DeskWorkloadDot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The default pen would add an outline to the circle.
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    p.drawEllipse(QRectF(rect()));
}

}  // namespace tallowen
