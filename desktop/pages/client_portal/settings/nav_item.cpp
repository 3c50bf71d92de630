/*
 * Draws one entry of a settings navigation column and turns its keys into navigation. One selected
 * flag drives both the painting and the accessible state; setSelected changes it, announces the
 * change and repaints. Up and Down leave through the step signal, so the owner decides which entry
 * comes next.
 */
#include "desktop/pages/client_portal/settings/nav_item.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>

#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"

namespace tallowen {

DeskCpsNavItem::DeskCpsNavItem(const TlIcon& icon, QWidget* parent) : TlButtonBase(1, parent), m_icon(icon) {
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DeskCpsNavItem::setSelected(bool selected) {
    if (selected == m_selected) return;
    m_selected = selected;
    QAccessible::State changed;
    // The set bit names the flag that changed, not its new value, so it is true on deselection
    // too.
    changed.selected = true;
    tlNotifyStateChanged(this, changed);
    update();
}

QSize DeskCpsNavItem::sizeHint() const {
    return QSize(200, 40);
}

void DeskCpsNavItem::accessibleState(QAccessible::State& state) const {
    TlButtonBase::accessibleState(state);
    state.selectable = true;
    state.selected = m_selected;
}

void DeskCpsNavItem::keyPressEvent(QKeyEvent* event) {
    // Only arrows without a modifier step; Shift+Down goes to the base class.
    if (event->modifiers() == Qt::NoModifier && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        emit step(event->key() == Qt::Key_Up ? -1 : 1);
        return;
    }
    TlButtonBase::keyPressEvent(event);
}

void DeskCpsNavItem::paintEvent(QPaintEvent*) {
    const TlColors& c = TlContext::tl(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = tlRoundedPath(QRectF(rect()).adjusted(0, 1, 0, -1), 10);
    if (m_selected) p.fillPath(shape, c.primarySoft);
    tlPaintInk(p, this, shape, inkState());
    const QColor ink = m_selected ? c.primaryText : c.text2;
    m_icon.paint(p, QRectF(12, (height() - 18) / 2.0, 18, 18), 18, ink);
    const QFont font = (m_selected ? tlTextRoles().heading : tlTextRoles().bodyEmphasis).font();
    p.setFont(font);
    p.setPen(m_selected ? c.primaryText : c.text);
    // Text starts at 40, after the icon's 12 + 18 and a gap of 10, and ends 10 before the edge:
    // 200 wide leaves 150.
    const QRectF line(40, 0, width() - 50, height());
    p.drawText(line, Qt::AlignVCenter | Qt::AlignLeft, QFontMetricsF(font).elidedText(text(), Qt::ElideRight, line.width()));
}

}  // namespace tallowen

#include "moc_nav_item.cpp"
