#include "core/widgets/tl_menu_chip.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <cmath>

#include "core/theme/tl_motion.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_table_parts.h"

namespace tallowen {

namespace {

constexpr int kEntryHeight = 36;
constexpr int kMenuPadding = 6;
const TlTextStyle kEntryStyle{13, 500, 1.3, 0, {}, false};
const TlTextStyle kChipStyle{12.5, 600, 1.3, 0, {}, false};

}  // namespace

// ---- The menu ----

TlMenu::TlMenu(const QList<DeskChoice>& entries, QWidget* anchor)
    : QWidget(anchor, Qt::Popup | Qt::FramelessWindowHint), m_entries(entries), m_anchor(anchor) {
    tlEnsureAccessibility();
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].selected && !m_entries[i].checkBox) m_current = i;
}

void TlMenu::setEntries(const QList<DeskChoice>& entries) {
    m_entries = entries;
    m_current = qBound(0, m_current, qMax(0, int(entries.size()) - 1));
    update();
}

QSize TlMenu::sizeHint() const {
    qreal widest = 0;
    for (const DeskChoice& e : m_entries) {
        qreal w = tlTextWidth(kEntryStyle, e.label) + 24 + 2 * kMenuPadding;  // the entries sit inside the padding
        if (e.checkBox) w += 28 + (e.color ? 17 : 0);
        else w += 16 + 12;
        widest = qMax(widest, w);
    }
    const int anchorW = m_anchor && m_anchor->isVisible() ? m_anchor->width() : 0;
    return QSize(qMax(anchorW, qMax(160, int(std::ceil(widest)))),
                 int(m_entries.size()) * kEntryHeight + 2 * kMenuPadding);
}

QRect TlMenu::entryRect(int index) const {
    return QRect(kMenuPadding, kMenuPadding + index * kEntryHeight - m_scroll, width() - 2 * kMenuPadding,
                 kEntryHeight);
}

void TlMenu::scrollTo(int offset) {
    const int most = qMax(0, sizeHint().height() - height());
    offset = qBound(0, offset, most);
    if (offset == m_scroll) return;
    m_scroll = offset;
    update();
}

void TlMenu::revealCurrent() {
    if (m_entries.isEmpty()) return;
    const QRect r = entryRect(m_current);
    const int last = height() - 1 - kMenuPadding;
    if (r.top() < kMenuPadding) scrollTo(m_scroll - (kMenuPadding - r.top()));
    else if (r.bottom() > last) scrollTo(m_scroll + r.bottom() - last);
}

void TlMenu::wheelEvent(QWheelEvent* e) {
    const QPoint pixels = e->pixelDelta();
    const int step = pixels.isNull() ? e->angleDelta().y() * kEntryHeight / 120 : pixels.y();
    scrollTo(m_scroll - step);
    e->accept();
}

int TlMenu::indexAt(const QPoint& pos) const {
    if (!rect().contains(pos)) return -1;
    for (int i = 0; i < m_entries.size(); ++i)
        if (entryRect(i).contains(pos)) return i;
    return -1;
}

void TlMenu::activate(int index) {
    if (index < 0 || index >= m_entries.size()) return;
    m_current = index;
    const DeskChoice entry = m_entries.at(index);
    QPointer<TlMenu> self = this;
    if (!entry.checkBox) close();
    if (entry.onTap) entry.onTap();
    if (self) update();
}

QAccessible::Role TlMenu::accessibleItemRole(int index) const {
    return m_entries.value(index).checkBox ? QAccessible::CheckBox : QAccessible::MenuItem;
}

QString TlMenu::accessibleItemName(int index) const {
    return m_entries.value(index).label;
}

void TlMenu::accessibleItemState(int index, QAccessible::State& state) const {
    state.checkable = true;
    state.checked = m_entries.value(index).selected;
    state.focusable = true;
    state.focused = hasFocus() && index == m_current;
}

QRect TlMenu::accessibleItemRect(int index) const {
    return entryRect(index);
}

void TlMenu::pressAccessibleItem(int index) {
    activate(index);
}

void TlMenu::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(m_anchor ? m_anchor.data() : this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), c.surface);
    p.setPen(QPen(c.border, 1));
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    p.setClipRect(rect().adjusted(1, 1, -1, -1));  // entries scrolled part way stay inside the frame
    for (int i = 0; i < m_entries.size(); ++i) {
        const DeskChoice& e = m_entries.at(i);
        const QRectF r = entryRect(i);
        if (i == m_current) p.fillPath(tlRoundedPath(r, 8), c.surface2);
        qreal x = r.left() + 12;
        if (e.checkBox) {
            TlTableCheckBox::paintBox(p, this, QRectF(x - 6, r.top() + 4, 28, 28),
                                      e.selected ? tl_table::CheckState::checked : tl_table::CheckState::unchecked);
            x += 28;
            if (e.color) {
                p.fillPath(tlRoundedPath(QRectF(x, r.center().y() - 4.5, 9, 9), 3), *e.color);
                x += 17;
            }
        }
        const qreal end = e.checkBox ? r.right() - 12 : r.right() - 12 - 16 - 8;
        tlDrawTextLine(p, QRectF(x, r.top(), end - x, r.height()), kEntryStyle.withColor(c.text), e.label);
        if (!e.checkBox && e.selected)
            TlIcons::check.paint(p, QRectF(r.right() - 12 - 16, r.center().y() - 8, 16, 16), 16, c.primary);
    }
}

void TlMenu::keyPressEvent(QKeyEvent* e) {
    const int count = int(m_entries.size());
    switch (e->key()) {
        case Qt::Key_Down:
            m_current = count ? (m_current + 1) % count : 0;
            break;
        case Qt::Key_Up:
            m_current = count ? (m_current - 1 + count) % count : 0;
            break;
        case Qt::Key_Home:
            m_current = 0;
            break;
        case Qt::Key_End:
            m_current = qMax(0, count - 1);
            break;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!e->isAutoRepeat()) activate(m_current);
            return;
        case Qt::Key_Escape:
            close();
            return;
        default:
            QWidget::keyPressEvent(e);
            return;
    }
    revealCurrent();
    update();
}

void TlMenu::mouseMoveEvent(QMouseEvent* e) {
    const int i = indexAt(e->position().toPoint());
    if (i >= 0 && i != m_current) {
        m_current = i;
        update();
    }
}

void TlMenu::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    activate(indexAt(e->position().toPoint()));
}

void TlMenu::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    if (m_anchor) {
        m_anchor->setFocus(Qt::PopupFocusReason);
        m_anchor->update();
    }
}

// ---- The chip ----

DeskMenuChip::DeskMenuChip(const QString& label, const TlIcon& icon, bool active, const QList<DeskChoice>& children,
                           QWidget* parent)
    : TlButtonBase(1, parent),
      m_label(label),
      m_icon(icon),
      m_active(active),
      m_children(children),
      m_activeTween(new TlTween(active ? 1 : 0, this)) {
    setText(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_activeTween, &TlTween::changed, this, [this] { update(); });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_menu && m_menu->isVisible())
            closeMenu();
        else
            openMenu();
    });
}

void DeskMenuChip::setLabel(const QString& label) {
    m_label = label;
    setText(label);
    updateGeometry();
    update();
}

void DeskMenuChip::setActive(bool active) {
    if (active == m_active) return;
    m_active = active;
    m_activeTween->animateTo(active ? 1 : 0, TlMotion::of(this, 200), TlCurves::standard());
}

void DeskMenuChip::setChildren(const QList<DeskChoice>& children) {
    m_children = children;
    if (m_menu) m_menu->setEntries(children);
}

void DeskMenuChip::setIcon(const TlIcon& icon) {
    if (m_icon == icon) return;
    m_icon = icon;
    updateGeometry();
    update();
}

void DeskMenuChip::openMenu() {
    if (m_menu) return;
    m_menu = new TlMenu(m_children, this);
    QSize size = m_menu->sizeHint();
    QPoint at = mapToGlobal(QPoint(0, height() + 4));
    if (QScreen* screen = this->screen()) {
        // Offscreen and in tests the screen may be smaller than the window: the window counts too.
        const QRect shown(window()->mapToGlobal(QPoint(0, 0)), window()->size());
        const QRect area = screen->availableGeometry().united(shown);
        const int top = mapToGlobal(QPoint(0, -4)).y();
        const int below = area.bottom() - at.y();
        const int above = top - area.top();
        if (size.height() > below) {
            // Above when it fits there or has more room; a menu taller than the room scrolls.
            if (size.height() <= above || above > below) {
                size.setHeight(qMin(size.height(), above));
                at.setY(top - size.height());
            } else {
                size.setHeight(below);
            }
        }
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - size.width())));
    }
    m_menu->setGeometry(QRect(at, size));
    m_menu->revealCurrent();
    m_menu->show();
    m_menu->setFocus(Qt::PopupFocusReason);
    QAccessible::State changed;
    changed.expanded = true;
    tlNotifyStateChanged(this, changed);
}

void DeskMenuChip::closeMenu() {
    if (m_menu) m_menu->close();
}

void DeskMenuChip::accessibleState(QAccessible::State& state) const {
    TlButtonBase::accessibleState(state);
    state.hasPopup = true;
    state.expandable = true;
    state.expanded = m_menu && m_menu->isVisible();
}

QSize DeskMenuChip::sizeHint() const {
    const qreal iconW = m_icon.isNull() ? 0 : 14 + 6;
    const qreal w = 11 + iconW + tlTextWidth(kChipStyle, m_label) + 4 + 14 + 11;
    return QSize(int(std::ceil(w)), qMax(32, int(std::ceil(kChipStyle.lineHeight())) + 8));
}

void DeskMenuChip::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal t = m_activeTween->value();
    const QRectF box(rect());
    const QPainterPath shape = tlRoundedPath(box, 9);
    p.fillPath(shape, tlLerpColor(c.surface, c.primarySoft, t));
    if (t < 1) {
        p.setPen(QPen(tlWithAlpha(c.border, c.border.alphaF() * (1 - t)), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tlRoundedPath(box.adjusted(0.5, 0.5, -0.5, -0.5), 8.5));
    }
    tlPaintInk(p, this, shape, inkState());
    const QColor ink = tlLerpColor(c.text2, c.primaryText, t);
    qreal x = 11;
    if (!m_icon.isNull()) {
        m_icon.paint(p, QRectF(x, (height() - 14) / 2.0, 14, 14), 14, ink);
        x += 14 + 6;
    }
    const qreal arrowX = width() - 11 - 14;
    tlDrawTextLine(p, QRectF(x, 0, arrowX - 4 - x, height()), kChipStyle.withColor(ink), m_label);
    TlIcons::expandMore.paint(p, QRectF(arrowX, (height() - 14) / 2.0, 14, 14), 14, ink);
}

// ---- Multi filter ----

DeskMultiFilter::DeskMultiFilter(const QString& title, const QSet<QString>& selected,
                                 const QList<DeskFilterOption>& options, QWidget* parent)
    : DeskMenuChip(labelFor(title, int(selected.size())), TlIcon(), !selected.isEmpty(), {}, parent),
      m_title(title),
      m_selected(selected),
      m_options(options) {
    rebuild();
}

QString DeskMultiFilter::labelFor(const QString& title, int count) {
    if (count == 0) return title;
    return title + QStringLiteral(" \u00B7 ") + QString::number(count);
}

void DeskMultiFilter::setSelected(const QSet<QString>& selected) {
    m_selected = selected;
    rebuild();
}

void DeskMultiFilter::setOptions(const QList<DeskFilterOption>& options) {
    m_options = options;
    rebuild();
}

void DeskMultiFilter::setTitle(const QString& title) {
    m_title = title;
    rebuild();
}

void DeskMultiFilter::rebuild() {
    setLabel(labelFor(m_title, int(m_selected.size())));
    setActive(!m_selected.isEmpty());
    QList<DeskChoice> entries;
    for (const DeskFilterOption& o : std::as_const(m_options)) {
        const QString id = o.id;
        entries.append(DeskChoice{o.label, m_selected.contains(id),
                                  [this, id] {
                                      QSet<QString> next = m_selected;
                                      if (next.contains(id))
                                          next.remove(id);
                                      else
                                          next.insert(id);
                                      emit changed(next);
                                  },
                                  true, o.color});
    }
    setChildren(entries);
}

}  // namespace tallowen
