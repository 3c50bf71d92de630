/*
 * Lays out and paints a capsule button whose colours and border follow one selection tween between
 * 0 and 1. The selected flag is kept here and mirrored into the button's checked state, while taps
 * leave both alone. The horizontal insets appear in widthFor(), resizeEvent() and paintEvent(), so
 * a change to one has to be made in the others too, or the label no longer fits the width asked
 * for.
 */
#include "core/widgets/tl_chip.h"

#include <QPainter>
#include <cmath>

#include "core/theme/tl_motion.h"
#include "core/theme/tl_theme.h"

namespace tallowen {

namespace {
const TlTextStyle kLabel = tlTextRoles().bodyStrong.withHeight(1.2);
constexpr qreal kIcon = 16;
}  // namespace

TlChip::TlChip(const QString& label, QWidget* parent)
    : TlButtonBase(1, parent), m_selection(new TlTween(0, this)) {
    setText(label);
    setCheckable(true);  // reports the selection to assistive technology; taps never toggle it
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(m_selection, &TlTween::changed, this, [this] { update(); });
}

void TlChip::setSelected(bool selected) {
    if (selected == m_selected) return;
    m_selected = selected;
    // This emits no `clicked`, so a caller that sets the selection from its click handler is not
    // called again.
    setChecked(selected);
    restyle();
    QAccessible::State changed;
    changed.checked = true;
    tlNotifyStateChanged(this, changed);
}

void TlChip::restyle() {
    m_selection->animateTo(m_selected ? 1 : 0, TlMotion::of(this, 240), TlCurves::standard());
    update();
}

void TlChip::setFilled(bool filled) {
    m_filled = filled;
    update();
}

void TlChip::setLeadingIcon(const TlIcon& icon) {
    m_leadingIcon = icon;
    updateGeometry();
    update();
}

void TlChip::setLeadingWidget(QWidget* widget) {
    delete m_leadingWidget;
    m_leadingWidget = widget;
    if (widget) {
        widget->setParent(this);
        // Presses on the widget fall through to the chip, so a tap on it counts as a tap on the
        // chip.
        widget->setAttribute(Qt::WA_TransparentForMouseEvents);
        // setParent() hides a widget, so it has to be shown again.
        widget->show();
    }
    updateGeometry();
    // Places the widget now, since no resize event comes when the chip keeps its size; null tells
    // resizeEvent() to skip the base class.
    resizeEvent(nullptr);
}

void TlChip::setTrailingIcon(const TlIcon& icon) {
    m_trailing = icon;
    updateGeometry();
    update();
}

qreal TlChip::leadingWidth() const {
    if (m_leadingWidget) return m_leadingWidget->sizeHint().width();
    return m_leadingIcon.isNull() ? 0 : kIcon;
}

qreal TlChip::widthFor(qreal labelWidth) const {
    // A 50-wide label alone takes 14 + 50 + 14 = 78; with an icon on both sides it takes 28 + 50 +
    // 30 = 108.
    const qreal before = hasLeading() ? 6 + leadingWidth() + 6 : 14;
    const qreal after = m_trailing.isNull() ? 14 : 4 + kIcon + 10;
    return before + labelWidth + after;
}

QSize TlChip::sizeHint() const {
    const qreal w = widthFor(tlTextWidth(kLabel, text()));
    // The width is rounded up so that a fraction of a pixel does not cut the label. The 14 in the
    // height is the 7 above and below the text line in paintEvent().
    return QSize(int(std::ceil(w)), int(qMax(36.0, 14 + kLabel.lineHeight())));
}

QSize TlChip::minimumSizeHint() const {
    const QSize hint = sizeHint();
    const qreal w = widthFor(tlTextWidth(kLabel, QStringLiteral("…")));
    // A layout may squeeze the label down to an ellipsis. A label narrower than that keeps its own
    // width, so the minimum never exceeds the hint.
    return QSize(qMin(hint.width(), int(std::ceil(w))), hint.height());
}

QColor TlChip::fillColor() const {
    const TlColors& c = TlTheme::of(this).colors();
    const QColor idle = m_filled ? c.surface2 : c.surface;
    return tlLerpColor(idle, c.text, m_selection->value());
}

QColor TlChip::contentColor() const {
    const TlColors& c = TlTheme::of(this).colors();
    return tlLerpColor(c.text2, c.surface, m_selection->value());
}

bool TlChip::hasBorder() const {
    // Answers for the state that was set; the painted line fades with the tween and can still be
    // seen for a moment after selecting.
    return !m_selected && !m_filled;
}

void TlChip::resizeEvent(QResizeEvent* event) {
    if (event) TlButtonBase::resizeEvent(event);
    if (m_leadingWidget) {
        const QSize s = m_leadingWidget->sizeHint();
        m_leadingWidget->setGeometry(6, (height() - s.height()) / 2, s.width(), s.height());
    }
}

void TlChip::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    const qreal radius = box.height() / 2;
    const QPainterPath shape = tlRoundedPath(box, radius);
    p.fillPath(shape, fillColor());
    const qreal borderAlpha = m_filled ? 0 : 1 - m_selection->value();
    if (borderAlpha > 0) {
        p.setPen(QPen(tlWithAlpha(c.border, borderAlpha), 1));
        p.setBrush(Qt::NoBrush);
        // Half a pixel of inset keeps the 1-wide line inside the box.
        p.drawPath(tlRoundedPath(box.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5));
    }
    tlPaintInk(p, this, shape, inkState());
    const QColor fg = contentColor();
    qreal x = hasLeading() ? 6 : 14;
    const qreal cy = box.center().y();
    // A leading widget takes precedence over the icon, as it does in leadingWidth().
    if (!m_leadingIcon.isNull() && !m_leadingWidget) {
        m_leadingIcon.paint(p, QRectF(x, cy - kIcon / 2, kIcon, kIcon), kIcon, fg);
    }
    if (hasLeading()) x += leadingWidth() + 6;
    // In the 78-wide chip without icons the label runs from 14 to 64. In a chip too narrow for its
    // insets the width is held at 0 below.
    const qreal right = box.right() - (m_trailing.isNull() ? 14 : 10 + kIcon + 4);
    tlDrawTextLine(p, QRectF(x, 7, qMax(0.0, right - x), box.height() - 14), kLabel, text(), Qt::AlignLeft,
                   fg);
    if (!m_trailing.isNull())
        m_trailing.paint(p, QRectF(box.right() - 10 - kIcon, cy - kIcon / 2, kIcon, kIcon), kIcon, fg);
}

}  // namespace tallowen
