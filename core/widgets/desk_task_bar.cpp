/*
 * Draws two widgets by hand: a bar split into three parts by counts, and a legend of dots and
 * words. Setters store new values and schedule a repaint; painting then derives the geometry
 * afresh from the stored values. Both widgets take their colours from one array by part index, so
 * the order of counts, widths, labels and colours has to stay the same throughout.
 */
#include "core/widgets/desk_task_bar.h"

#include <QEvent>
#include <QPainter>
#include <array>
#include <cmath>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_paint.h"

namespace tallowen {

namespace {
constexpr qreal kBarHeight = 8;
constexpr qreal kLegendDot = 8;
constexpr qreal kLegendDotGap = 6;
constexpr qreal kLegendGap = 16;
const TlTextStyle kLegendStyle = tlTextRoles().caption;

// The parts' colours, in the bar's order: done, doing, to do.
std::array<QColor, 3> partColors(const TlColors& c) {
    // Indexed by part number in both paintEvent() methods; reordering it alone would detach the
    // legend from the bar.
    return {c.green, c.primary, c.border};
}
const TlTextStyle kDashStyle = tlTextRoles().body;
const QString kDashes = QStringLiteral("--");
}  // namespace

DeskTaskBar::DeskTaskBar(qint64 done, qint64 doing, qint64 todo, Empty empty, QWidget* parent)
    : QWidget(parent), m_done(done), m_doing(doing), m_todo(todo), m_empty(empty) {
    tlEnsureAccessibility();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The size hint does not depend on the counts, so a repaint is enough and no new layout is
// requested.
void DeskTaskBar::setCounts(qint64 done, qint64 doing, qint64 todo) {
    if (done == m_done && doing == m_doing && todo == m_todo) return;
    m_done = done;
    m_doing = doing;
    m_todo = todo;
    update();
}

// For example, width 160 with counts 3, 1, 4 gives 60, 20, 80; counts -2, 1, 3 give 0, 40, 120.
// The counts become qreal before they are added, so large values cannot overflow the sum.
QList<qreal> DeskTaskBar::partWidths(qreal width, qint64 done, qint64 doing, qint64 todo) {
    const qreal counts[] = {qreal(qMax<qint64>(0, done)), qreal(qMax<qint64>(0, doing)), qreal(qMax<qint64>(0, todo))};
    const qreal total = counts[0] + counts[1] + counts[2];
    if (total <= 0) return {0, 0, 0};
    return {width * counts[0] / total, width * counts[1] / total, width * counts[2] / total};
}

QSize DeskTaskBar::sizeHint() const {
    // Tall enough for a line of the dashes, so a row keeps its height whether it shows dashes or
    // the thinner, centred bar.
    return QSize(160, qMax(16, int(std::ceil(kDashStyle.lineHeight()))));
}

QSize DeskTaskBar::minimumSizeHint() const {
    return QSize(24, sizeHint().height());
}

QString DeskTaskBar::accessibleNameText() const {
    // The caller's words (the tooltip) name the bar; without them it reads its three counts.
    if (!accessibleName().isEmpty()) return accessibleName();
    if (!toolTip().isEmpty()) return toolTip();
    // Only the dashes variant reads as "--"; a track bar with three zeros reads "0 / 0 / 0".
    if (isEmpty() && m_empty == Empty::dashes) return kDashes;
    return QStringLiteral("%1 / %2 / %3").arg(m_done).arg(m_doing).arg(m_todo);
}

bool DeskTaskBar::event(QEvent* event) {
    // The tooltip can serve as the accessible name, so changing it has to be announced as a name
    // change.
    if (event->type() == QEvent::ToolTipChange) {
        QAccessibleEvent named(this, QAccessible::NameChanged);
        tlNotifyAccessible(&named);
    }
    return QWidget::event(event);
}

void DeskTaskBar::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isEmpty() && m_empty == Empty::dashes) {
        tlDrawTextLine(p, QRectF(rect()), kDashStyle, kDashes, Qt::AlignLeft, c.text3);
        return;
    }
    const QRectF bar(0, (height() - kBarHeight) / 2, width(), kBarHeight);
    const QPainterPath shape = tlRoundedPath(bar, kBarHeight / 2);
    if (isEmpty()) {
        p.fillPath(shape, c.border);
        return;
    }
    // The parts are plain rectangles; the clip rounds the outer ends of the bar while the joints
    // between parts stay straight.
    p.setClipPath(shape);
    const QList<qreal> widths = partWidths(bar.width(), m_done, m_doing, m_todo);
    const std::array<QColor, 3> colors = partColors(c);
    qreal x = bar.left();
    for (int i = 0; i < 3; ++i) {
        if (widths.at(i) <= 0) continue;
        p.fillRect(QRectF(x, bar.top(), widths.at(i), bar.height()), colors[i]);
        x += widths.at(i);
    }
}

DeskTaskBarLegend::DeskTaskBarLegend(QWidget* parent) : QWidget(parent) {
    tlEnsureAccessibility();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Unlike the bar's counts, the labels decide the width, so the layout is told before the repaint.
void DeskTaskBarLegend::setLabels(const QString& done, const QString& doing, const QString& todo) {
    const QStringList labels{done, doing, todo};
    if (labels == m_labels) return;
    m_labels = labels;
    updateGeometry();
    update();
}

QSize DeskTaskBarLegend::sizeHint() const {
    qreal width = 0;
    for (const QString& label : m_labels) {
        // Each entry adds at least 14 px, so width is 0 only before the first one and gaps fall
        // between entries. Texts of 30, 40 and 20 px give 44 + 16 + 54 + 16 + 34 = 164, and 165 is
        // returned.
        if (width > 0) width += kLegendGap;
        width += kLegendDot + kLegendDotGap + tlTextWidth(kLegendStyle, label);
    }
    return QSize(int(std::ceil(width)) + 1, int(std::ceil(qMax<qreal>(kLegendDot, kLegendStyle.lineHeight()))));
}

QString DeskTaskBarLegend::accessibleNameText() const {
    return m_labels.join(QStringLiteral(", "));
}

void DeskTaskBarLegend::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const std::array<QColor, 3> colors = partColors(c);
    qreal x = 0;
    // Before setLabels() the list is empty and nothing is drawn; the bound of 3 keeps the index
    // inside the colour array.
    for (int i = 0; i < m_labels.size() && i < 3; ++i) {
        const QRectF dot(x, (height() - kLegendDot) / 2, kLegendDot, kLegendDot);
        p.fillPath(tlRoundedPath(dot, kLegendDot / 2), colors[i]);
        x += kLegendDot + kLegendDotGap;
        const qreal text = tlTextWidth(kLegendStyle, m_labels.at(i));
        tlDrawTextLine(p, QRectF(x, 0, text + 1, height()), kLegendStyle, m_labels.at(i), Qt::AlignLeft, c.text2);
        x += text + kLegendGap;
    }
}

}  // namespace tallowen
