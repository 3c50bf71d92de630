/*
 * Measures and paints rounded badges, either with a caller's painter or as a widget. Both ways end
 * in paintBadge, which needs its box and colours worked out beforehand: tlPaintPill takes the box
 * from the room it is given, TlBadgeLabel from its own size hint. Widths come from the same text
 * style and icon constants that painting uses, so measuring and painting have to change together.
 */
#include "core/widgets/tl_pill.h"

#include <QPainter>
#include <cmath>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_paint.h"

namespace tallowen {

namespace {
const TlTextStyle kBadgeText = tlTextRoles().microStrong.withHeight(1.2);
constexpr qreal kIcon = 12;
constexpr qreal kGap = 4;
// With 8 of padding, a label 40 wide and an icon, this gives 16 + 40 + 16 = 72. The gap goes with
// the icon, so without one no space is kept for it.
qreal badgeWidth(const QString& label, bool icon, qreal paddingX) {
    return 2 * paddingX + tlTextWidth(kBadgeText, label) + (icon ? kIcon + kGap : 0);
}

// The badge in `box`: its fill, then the icon and the label in the foreground colour.
void paintBadge(QPainter& p, const QRectF& box, qreal radius, qreal paddingX, const QString& label,
                const TlPillColors& c, const TlIcon& icon) {
    if (label.isEmpty() && icon.isNull()) return;  // nothing to say: no empty capsule
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(tlRoundedPath(box, radius), c.background);
    // The 3 above and below are the 6 that sizeHint adds to the line height.
    QRectF content = box.adjusted(paddingX, 3, -paddingX, -3);
    if (!icon.isNull()) {
        icon.paint(p, QRectF(content.left(), content.center().y() - kIcon / 2, kIcon, kIcon), kIcon, c.foreground);
        content.setLeft(content.left() + kIcon + kGap);
    }
    tlDrawTextLine(p, content, kBadgeText, label, Qt::AlignLeft, c.foreground);
    p.restore();
}

// Has to equal the padding TlPill hands to its base class, or a painted pill and the widget would
// differ in width.
constexpr qreal kPillPadding = 8;

}  // namespace

qreal tlPillWidth(const QString& label, bool withIcon) {
    return badgeWidth(label, withIcon, kPillPadding);
}

TlPillColors tlPillColorsIn(const QWidget* widget, TlTone tone, const std::optional<QColor>& color) {
    const TlTheme& theme = TlTheme::of(widget);
    return tlPillColors(theme.colors(), theme.isDark(), tone, color);
}

QRectF tlPaintPill(QPainter& p, const QRectF& room, const QString& label, const TlPillColors& colors,
                   Qt::Alignment horizontal, const TlIcon& icon) {
    // In a room 60 wide a pill that needs 72 gets a box of 60; padding and icon keep their size,
    // so the label takes the loss.
    const qreal width = qMin(room.width(), tlPillWidth(label, !icon.isNull()));
    qreal left = room.left();
    if (horizontal & Qt::AlignRight) left = room.right() - width;
    else if (horizontal & Qt::AlignHCenter) left = room.center().x() - width / 2;
    const QRectF box(left, room.center().y() - kTlPillHeight / 2, width, kTlPillHeight);
    paintBadge(p, box, kTlPillHeight / 2, kPillPadding, label, colors, icon);
    return box;
}

TlBadgeLabel::TlBadgeLabel(const QString& label, TlTone tone, qreal radius, qreal paddingX, QWidget* parent)
    : QWidget(parent), m_label(label), m_tone(tone), m_radius(radius), m_paddingX(paddingX) {
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(label);
}

void TlBadgeLabel::setLabel(const QString& label) {
    if (label == m_label) return;
    m_label = label;
    setAccessibleName(label);
    updateGeometry();
    syncTip();
    update();
}

void TlBadgeLabel::setTone(TlTone tone) {
    m_tone = tone;
    update();
}

void TlBadgeLabel::setColor(const std::optional<QColor>& color) {
    m_color = color;
    update();
}

void TlBadgeLabel::setIcon(const TlIcon& icon) {
    m_icon = icon;
    updateGeometry();
    update();
}

TlPillColors TlBadgeLabel::colors() const {
    const TlTheme& theme = TlTheme::of(this);
    return tlPillColors(theme.colors(), theme.isDark(), m_tone, m_color);
}

qreal TlBadgeLabel::widthFor(qreal labelWidth) const {
    return 2 * m_paddingX + labelWidth + (m_icon.isNull() ? 0 : kIcon + kGap);
}

QSize TlBadgeLabel::sizeHint() const {
    const qreal w = widthFor(tlTextWidth(kBadgeText, m_label));
    const qreal h = qMax(kTlPillHeight, 6 + kBadgeText.lineHeight());
    return QSize(int(std::ceil(w)), int(std::ceil(h)));
}

QSize TlBadgeLabel::minimumSizeHint() const {
    const QSize hint = sizeHint();
    const qreal w = widthFor(tlTextWidth(kBadgeText, QStringLiteral("…")));
    // A label narrower than the ellipsis would otherwise get a minimum above its preferred width.
    return QSize(qMin(hint.width(), int(std::ceil(w))), hint.height());
}

void TlBadgeLabel::paintEvent(QPaintEvent*) {
    // As wide as the label needs, at the start of a wider place (a table cell, a stretching layout), never a
    // bar the width of the column.
    const QSize hint = sizeHint();
    const qreal w = qMin<qreal>(width(), hint.width());
    const qreal h = qMin<qreal>(height(), hint.height());
    QPainter p(this);
    paintBadge(p, QRectF(0, (height() - h) / 2, w, h), m_radius, m_paddingX, m_label, colors(), m_icon);
}

void TlBadgeLabel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    syncTip();
}

// m_autoTip remembers the last tooltip set here, which tells it apart from a caller's own. Called
// on a resize and on a new label, since either can change whether the label fits.
void TlBadgeLabel::syncTip() {
    // A label cut short shows whole on hover, unless the caller gave a tooltip of its own.
    if (!toolTip().isEmpty() && toolTip() != m_autoTip) return;
    m_autoTip = width() < sizeHint().width() ? m_label : QString();
    setToolTip(m_autoTip);
}

// A new pill has no parent, so the caller has to take it over; a `reuse` of another kind is left
// untouched.
TlPill* tlPillCell(QWidget* reuse, const QString& label, TlTone tone, const std::optional<QColor>& color) {
    auto* pill = qobject_cast<TlPill*>(reuse);
    if (!pill) pill = new TlPill(label, tone);
    pill->setLabel(label);
    pill->setTone(tone);
    // Set even when empty, which clears the colour a recycled pill had in its previous use.
    pill->setColor(color);
    return pill;
}

}  // namespace tallowen
