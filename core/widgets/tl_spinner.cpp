/*
 * Draws a three-quarter arc and turns it with a looping animation that exists only while the
 * widget is visible and motion is not reduced. Show and hide events both end in sync(), which
 * creates or deletes that animation; each tick stores the angle and repaints.
 */
#include "core/widgets/tl_spinner.h"

#include <QPainter>
#include <QVariantAnimation>

#include "core/theme/tl_motion.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

TlSpinner::TlSpinner(int diameter, QWidget* parent) : QWidget(parent), m_diameter(diameter) {
    setFixedSize(diameter, diameter);
    setAccessibleName(tlCatalogue(this).loading());
}

void TlSpinner::setStrokeWidth(qreal width) {
    m_stroke = width;
    update();
}

void TlSpinner::sync() {
    const bool turning = isVisible() && !TlMotion::isReduced(this);
    if (!turning) {
        delete m_turn;
        m_turn = nullptr;
        return;
    }
    if (m_turn) return;
    m_turn = new QVariantAnimation(this);
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(360.0);
    m_turn->setDuration(1000);
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_angle = v.toReal();
        update();
    });
    m_turn->start();
}

void TlSpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    sync();
}

void TlSpinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    sync();
}

void TlSpinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = m_stroke > 0 ? m_stroke : std::max<qreal>(2.5, m_diameter / 10.0);
    // Half the stroke falls outside the path, so the box shrinks by that much to keep the arc
    // unclipped.
    const QRectF box = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    QPen pen(TlTheme::of(this).colors().primary, stroke);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    // Qt counts sixteenths of a degree, counter-clockwise from three o'clock: at angle 0 the arc
    // starts at 1440, the top, and runs 270 degrees clockwise.
    p.drawArc(box, int((90 - m_angle) * 16), int(-270 * 16));
}

}  // namespace tallowen
