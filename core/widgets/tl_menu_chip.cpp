/*
 * Draws a popup menu by hand, the chip button that opens it, and two filter chips that fill it
 * with tick boxes. A chip keeps its entries and passes changes on to an open menu, so ticks change
 * without reopening it. Choosing an entry runs its onTap; in the filters this emits changed() with
 * the proposed selection but leaves m_selected alone, so a tick shows once the owner hands the
 * selection back through setSelected(). That call rebuilds the entries, possibly while the menu is
 * still inside activate().
 */
#include "core/widgets/tl_menu_chip.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "core/theme/tl_motion.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_table_parts.h"

namespace tallowen {

namespace {

constexpr int kEntryHeight = 36;
constexpr int kDividerHeight = 9;
constexpr int kMenuPadding = 6;
// Measuring and painting share these styles; a style changed in just one of the two would make
// labels overrun their space.
const TlTextStyle kEntryStyle = tlTextRoles().bodyEmphasis;
const TlTextStyle kChipStyle = tlTextRoles().captionStrong;

}  // namespace

// ---- The menu ----

namespace {
// The total height, the entry rectangles, hit testing and painting all rest on this one height.
int entryHeight(const DeskChoice& entry) {
    return entry.divider ? kDividerHeight : kEntryHeight;
}
}  // namespace

TlMenu::TlMenu(const QList<DeskChoice>& entries, QWidget* anchor)
    : QWidget(anchor, Qt::Popup | Qt::FramelessWindowHint), m_entries(entries), m_anchor(anchor) {
    tlEnsureAccessibility();
    // Closing also deletes the menu, so a pointer to it must not be used after control has
    // returned to the event loop.
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Starting at the last entry and stepping forward wraps to index 0, which finds the first
    // enabled entry. A selected plain entry then takes its place; with several, the last one wins.
    m_current = nextEnabled(int(m_entries.size()) - 1, 1);
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].selected && !m_entries[i].checkBox && m_entries[i].isEnabled()) m_current = i;
}

void TlMenu::setEntries(const QList<DeskChoice>& entries) {
    m_entries = entries;
    // The current entry is kept by index, not by content: index 5 becomes 2 when the list shrinks
    // to three. An empty list gives 0, so code that reads the current entry has to check for
    // emptiness first.
    m_current = qBound(0, m_current, qMax(0, int(entries.size()) - 1));
    if (!m_entries.isEmpty() && !m_entries.at(m_current).isEnabled()) m_current = nextEnabled(m_current, 1);
    updateGeometry();
    update();
}

// Zero or less means no limit. Set it before popUp(), which takes the menu's size from sizeHint().
void TlMenu::setMaximumLabelWidth(int width) {
    m_labelWidth = width;
    updateGeometry();
}

int TlMenu::nextEnabled(int from, int step) const {
    const int count = int(m_entries.size());
    // The walk goes up to count steps, so it ends on the starting entry itself when no other is
    // enabled.
    for (int i = 1; i <= count; ++i) {
        // C++ keeps the sign of a remainder, hence the second modulo: from 0 with step -1 among 4
        // entries, -1 becomes 3.
        const int at = ((from + step * i) % count + count) % count;
        if (m_entries.at(at).isEnabled()) return at;
    }
    // Nothing is enabled: the start is returned, clamped into the list, or 0 when the list is
    // empty.
    return qBound(0, from, qMax(0, count - 1));
}

int TlMenu::contentHeight() const {
    int height = 0;
    for (const DeskChoice& e : m_entries) height += entryHeight(e);
    return height;
}

QSize TlMenu::sizeHint() const {
    qreal widest = 0;
    for (const DeskChoice& e : m_entries) {
        if (e.divider) continue;
        qreal label = tlTextWidth(kEntryStyle, e.label);
        if (m_labelWidth > 0) label = qMin<qreal>(label, m_labelWidth);
        // A label 100 wide asks for 100 + 24 + 12 + 28 = 164, whether the 28 goes to a tick box or
        // to the check mark and its gap; a colour square adds 17.
        qreal w = label + 24 + 2 * kMenuPadding;  // the entries sit inside the padding
        if (e.checkBox) w += 28 + (e.hasColor() ? 17 : 0);
        else w += 16 + 12;
        widest = qMax(widest, w);
    }
    // The menu is at least as wide as a visible anchor, and never narrower than 160.
    const int anchorW = m_anchor && m_anchor->isVisible() ? m_anchor->width() : 0;
    return QSize(qMax(anchorW, qMax(160, int(std::ceil(widest)))), contentHeight() + 2 * kMenuPadding);
}

// The rectangle is in widget coordinates with the scroll already taken off, so it can lie outside
// the widget. After one entry and one divider, the third starts at 6 + 36 + 9 = 51 when
// unscrolled. An index past the end gives a place below the last entry.
QRect TlMenu::entryRect(int index) const {
    int top = kMenuPadding - m_scroll;
    for (int i = 0; i < index && i < m_entries.size(); ++i) top += entryHeight(m_entries.at(i));
    const int height = index < m_entries.size() ? entryHeight(m_entries.at(index)) : kEntryHeight;
    return QRect(kMenuPadding, top, width() - 2 * kMenuPadding, height);
}

void TlMenu::scrollTo(int offset) {
    // Twenty plain entries need 732; in a menu cut to 400 the offset can reach 332. When
    // everything fits the limit is 0.
    const int most = qMax(0, sizeHint().height() - height());
    offset = qBound(0, offset, most);
    if (offset == m_scroll) return;
    m_scroll = offset;
    update();
}

void TlMenu::revealCurrent() {
    if (m_entries.isEmpty()) return;
    const QRect r = entryRect(m_current);
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1. In a menu 200 high
    // the limit is 193, so an entry with its bottom at 221 scrolls by 28, just enough to show it.
    const int last = height() - 1 - kMenuPadding;
    if (r.top() < kMenuPadding) scrollTo(m_scroll - (kMenuPadding - r.top()));
    else if (r.bottom() > last) scrollTo(m_scroll + r.bottom() - last);
}

// Works in global coordinates and leaves a gap of 4 between anchor and menu. The returned height
// may be less than the one asked for, and the menu then scrolls.
QRect tlMenuGeometry(const QWidget* anchor, QSize size) {
    QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height() + 4));
    if (QScreen* screen = anchor->screen()) {
        // Offscreen and in tests the screen may be smaller than the window: the window counts too.
        const QRect shown(anchor->window()->mapToGlobal(QPoint(0, 0)), anchor->window()->size());
        const QRect area = screen->availableGeometry().united(shown);
        const int top = anchor->mapToGlobal(QPoint(0, -4)).y();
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
        // The inner qMax keeps the upper bound from falling under the lower one when the menu is
        // wider than the area; its left edge then stays in view.
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - size.width())));
    }
    return QRect(at, size);
}

void TlMenu::popUp(QWidget* anchor) {
    // The geometry comes first because revealCurrent() needs the final height to know what is out
    // of sight.
    setGeometry(tlMenuGeometry(anchor, sizeHint()));
    revealCurrent();
    show();
    setFocus(Qt::PopupFocusReason);
    QAccessible::State changed;
    // In a state change event the set bits name what changed, not the new value; the new value is
    // read from the anchor's own accessible state.
    changed.expanded = true;
    tlNotifyStateChanged(anchor, changed);
}

void TlMenu::wheelEvent(QWheelEvent* e) {
    const QPoint pixels = e->pixelDelta();
    // Touchpads report pixels, which are used as they are. A wheel notch is 120 units and moves
    // the list by one entry, 36 pixels.
    const int step = pixels.isNull() ? e->angleDelta().y() * kEntryHeight / 120 : pixels.y();
    scrollTo(m_scroll - step);
    e->accept();
}

int TlMenu::indexAt(const QPoint& pos) const {
    // Entries scrolled out of sight still have rectangles, so a point outside the widget must be
    // refused before they are searched.
    if (!rect().contains(pos)) return -1;
    for (int i = 0; i < m_entries.size(); ++i)
        if (entryRect(i).contains(pos)) return i;
    return -1;
}

void TlMenu::activate(int index) {
    if (index < 0 || index >= m_entries.size() || !m_entries.at(index).isEnabled()) return;
    m_current = index;
    // Copied because onTap may lead to setEntries(), which replaces the list while the entry's
    // function is still running.
    const DeskChoice entry = m_entries.at(index);
    // onTap may also destroy the menu, for example along with its anchor, so it is repainted only
    // if it still exists.
    QPointer<TlMenu> self = this;
    // Closing first means the callback runs with the menu hidden; deletion waits for the event
    // loop, so this object is still valid here. Tick boxes and entries marked keepsOpen leave the
    // menu open for further choices.
    if (!entry.checkBox && !entry.keepsOpen) close();
    entry.onTap();
    if (self) update();
}

QAccessible::Role TlMenu::accessibleItemRole(int index) const {
    // value() returns a default entry for an index out of range, where at() would stop a debug
    // build.
    const DeskChoice entry = m_entries.value(index);
    if (entry.divider) return QAccessible::Separator;
    return entry.checkBox ? QAccessible::CheckBox : QAccessible::MenuItem;
}

QString TlMenu::accessibleItemName(int index) const {
    return m_entries.value(index).label;
}

void TlMenu::accessibleItemState(int index, QAccessible::State& state) const {
    const DeskChoice entry = m_entries.value(index);
    if (entry.divider) return;
    state.checkable = true;
    state.checked = entry.selected;
    state.disabled = !entry.isEnabled();
    state.focusable = entry.isEnabled();
    // The entries are painted, not widgets, so the current one counts as focused while the menu
    // itself has the focus.
    state.focused = hasFocus() && index == m_current && entry.isEnabled();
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
    tlPaintMenuSurface(p, m_anchor ? m_anchor.data() : this, rect());
    p.setClipRect(rect().adjusted(1, 1, -1, -1));  // entries scrolled part way stay inside the frame
    for (int i = 0; i < m_entries.size(); ++i) {
        const DeskChoice& e = m_entries.at(i);
        const QRectF r = entryRect(i);
        if (e.divider) {
            p.fillRect(QRectF(r.left() + 6, r.center().y(), r.width() - 12, 1), c.border);
            continue;
        }
        const bool enabled = e.isEnabled();
        if (i == m_current && enabled) p.fillPath(tlRoundedPath(r, 8), c.surface2);
        qreal x = r.left() + 12;
        if (e.checkBox) {
            p.setOpacity(enabled ? 1 : 0.45);
            // The box is 28 high in an entry of 36, so 4 stay free above and below.
            TlTableCheckBox::paintBox(p, this, QRectF(x - 6, r.top() + 4, 28, 28),
                                      e.selected ? tl_table::CheckState::checked : tl_table::CheckState::unchecked);
            p.setOpacity(1);
            x += 28;
            // A colour role wins over a fixed colour and is looked up in the theme at each paint,
            // so it follows a change of theme.
            if (e.hasColor()) {
                p.fillPath(tlRoundedPath(QRectF(x, r.center().y() - 4.5, 9, 9), 3),
                           e.colorRole ? c.*e.colorRole : *e.color);
                x += 17;
            }
        }
        // A plain entry keeps room for the check mark even when it is not selected, so labels end
        // at the same place throughout.
        qreal end = e.checkBox ? r.right() - 12 : r.right() - 12 - 16 - 8;
        if (m_labelWidth > 0) end = qMin(end, x + m_labelWidth);
        tlDrawTextLine(p, QRectF(x, r.top(), end - x, r.height()), kEntryStyle.withColor(enabled ? c.text : c.text3),
                       e.label);
        if (!e.checkBox && e.selected)
            TlIcons::check.paint(p, QRectF(r.right() - 12 - 16, r.center().y() - 8, 16, 16), 16,
                                 enabled ? c.primary : c.text3);
    }
}

void TlMenu::keyPressEvent(QKeyEvent* e) {
    const int count = int(m_entries.size());
    switch (e->key()) {
        case Qt::Key_Down:
            m_current = count ? nextEnabled(m_current, 1) : 0;
            break;
        case Qt::Key_Up:
            m_current = count ? nextEnabled(m_current, -1) : 0;
            break;
        case Qt::Key_Home:
            // Home steps forward from the last entry and End steps back from the first; both wrap,
            // and so land on the outermost enabled entry.
            m_current = count ? nextEnabled(count - 1, 1) : 0;
            break;
        case Qt::Key_End:
            m_current = count ? nextEnabled(0, -1) : 0;
            break;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Without this check a held key would tick and untick the same box over and over.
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

void TlMenu::mousePressEvent(QMouseEvent* e) {
    // A press on the control that opened the menu only closes it (the control does not open it again).
    if (m_anchor && !rect().contains(e->position().toPoint())) {
        const QRect anchorRect(m_anchor->mapToGlobal(QPoint(0, 0)), m_anchor->size());
        // Qt can replay the press that closes a popup to the widget under it. The anchor would
        // take that as a new click and open the menu again.
        if (anchorRect.contains(e->globalPosition().toPoint())) setAttribute(Qt::WA_NoMouseReplay);
    }
    // The base class closes a popup when the press falls outside it.
    QWidget::mousePressEvent(e);
}

void TlMenu::mouseMoveEvent(QMouseEvent* e) {
    const int i = indexAt(e->position().toPoint());
    // Mouse and keyboard share m_current, so the pointer moves the highlight; over a disabled
    // entry or the padding it stays where it was.
    if (i >= 0 && i != m_current && m_entries.at(i).isEnabled()) {
        m_current = i;
        update();
    }
}

void TlMenu::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // Outside the entries the index is -1, which activate() ignores.
    activate(indexAt(e->position().toPoint()));
}

void TlMenu::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The mask is made for one size, so it has to be cut again whenever the size changes.
    setMask(tlRoundedRegion(rect(), kTlMenuRadius));
}

void TlMenu::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // Hiding is common to a choice, Escape and a press outside, so the focus goes back to the
    // anchor from this one place.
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
    // The tween starts at its final value, so a chip that is created active does not animate in.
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
    // The filters call this on each rebuild; returning early keeps an unchanged state from
    // restarting the animation.
    if (active == m_active) return;
    m_active = active;
    m_activeTween->animateTo(active ? 1 : 0, TlMotion::of(this, 200), TlCurves::standard());
}

void DeskMenuChip::setChildren(const QList<DeskChoice>& children) {
    m_children = children;
    // An open menu gets the new entries at once, which is how a tick shows while the menu stays
    // open.
    if (m_menu) m_menu->setEntries(children);
}

void DeskMenuChip::setIcon(const TlIcon& icon) {
    if (m_icon == icon) return;
    m_icon = icon;
    updateGeometry();
    update();
}

void DeskMenuChip::openMenu() {
    // One menu at a time: while one exists, no second is made.
    if (m_menu) return;
    m_menu = new TlMenu(m_children, this);
    m_menu->setMaximumLabelWidth(m_menuLabelWidth);
    m_menu->popUp(this);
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
    // With an icon and a label 60 wide this is 11 + 20 + 60 + 4 + 14 + 11 = 120; without the icon,
    // 100.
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
        // The border fades out as the active fill fades in and is skipped once t reaches 1. The
        // inset of half a pixel puts the line of width 1 on whole pixels.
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
    // The arrow is placed from the right edge and the label gets what is left, ending 4 before it.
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
    // The base was already given the right label and active state, so this mainly fills in the
    // entries.
    rebuild();
}

QString DeskMultiFilter::labelFor(const QString& title, int count) {
    if (count == 0) return title;
    // Two chosen values turn "Status" into "Status · 2".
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
        // The entry's function outlives this loop, so it takes its own copy of the id.
        const QString id = o.id;
        entries.append(DeskChoice{o.label, m_selected.contains(id),
                                  [this, id] {
                                      // The selection is read when the box is tapped, and the
                                      // change goes into a copy: m_selected waits for the owner's
                                      // answer.
                                      QSet<QString> next = m_selected;
                                      if (next.contains(id))
                                          next.remove(id);
                                      else
                                          next.insert(id);
                                      emit changed(next);
                                  },
                                  true, o.color});
        entries.last().colorRole = o.colorRole;
    }
    setChildren(entries);
}

// ---- List filter ----

DeskListFilter::DeskListFilter(const QString& title, const QStringList& selected,
                               const QList<DeskFilterOption>& options, QWidget* parent)
    : DeskMenuChip(DeskMultiFilter::labelFor(title, countOf(selected)), TlIcon(), !selected.isEmpty(), {}, parent),
      m_title(title),
      m_selected(selected),
      m_options(options) {
    rebuild();
}

QStringList DeskListFilter::tickToggled(const QStringList& selected, const QString& value) {
    QStringList next = selected;
    // A value that is present goes with its duplicates, and an absent one goes to the end:
    // toggling a in [a, b, a] gives [b], toggling c in [a, b] gives [a, b, c].
    if (next.removeAll(value) == 0) next.append(value);
    return next;
}

QStringList DeskListFilter::optionToggled(const QList<DeskFilterOption>& options, const QStringList& selected,
                                          const QString& value, bool on) {
    // The result follows the options, not the order of ticking, and drops values no option offers:
    // with options a, b, c and [c, x] selected, turning b on gives [b, c].
    QStringList next;
    for (const DeskFilterOption& o : options) {
        const bool chosen = o.id == value ? on : selected.contains(o.id);
        if (chosen && !next.contains(o.id)) next.append(o.id);
    }
    return next;
}

int DeskListFilter::countOf(const QStringList& selected) {
    // Duplicates count once, so [a, a, b] shows 2. Chosen values that no option offers are counted
    // too.
    return int(QSet<QString>(selected.begin(), selected.end()).size());
}

void DeskListFilter::setSelected(const QStringList& selected) {
    m_selected = selected;
    rebuild();
}

void DeskListFilter::setOptions(const QList<DeskFilterOption>& options) {
    m_options = options;
    rebuild();
}

void DeskListFilter::setTitle(const QString& title) {
    m_title = title;
    rebuild();
}

void DeskListFilter::setOrder(DeskListOrder order) {
    // No rebuild is needed, because the order matters only when toggle() works out the next
    // selection.
    m_order = order;
}

void DeskListFilter::setBulkLabels(const QString& selectAll, const QString& clear) {
    m_selectAll = selectAll;
    m_clear = clear;
    rebuild();
}

void DeskListFilter::setEmptyLabel(const QString& label) {
    m_empty = label;
    rebuild();
}

void DeskListFilter::toggle(const QString& value) {
    if (m_order == DeskListOrder::tick) emit changed(tickToggled(m_selected, value));
    else emit changed(optionToggled(m_options, m_selected, value, !m_selected.contains(value)));
}

void DeskListFilter::rebuild() {
    const int count = countOf(m_selected);
    setLabel(DeskMultiFilter::labelFor(m_title, count));
    setActive(count > 0);
    QList<DeskChoice> entries;
    if (m_options.isEmpty()) {
        // Without options the menu shows at most the note given through setEmptyLabel(), which
        // carries no action.
        if (!m_empty.isEmpty()) entries.append(DeskChoice{m_empty, false, {}});
        setChildren(entries);
        return;
    }
    // The two bulk entries and their divider need at least two options and a label for selecting
    // all; an empty label leaves them out.
    if (m_options.size() >= 2 && !m_selectAll.isEmpty()) {
        DeskChoice all{m_selectAll, false, {}};
        // Offered while an option is not chosen (chosen values no option offers do not stand for one).
        const bool everyOption = std::all_of(m_options.begin(), m_options.end(),
                                             [this](const DeskFilterOption& o) { return m_selected.contains(o.id); });
        if (!everyOption) {
            all.onTap = [this] {
                // The new list is built from the options alone, in their order, so a chosen value
                // that no option offers is dropped.
                QStringList every;
                for (const DeskFilterOption& o : std::as_const(m_options))
                    if (!every.contains(o.id)) every.append(o.id);
                emit changed(every);
            };
        }
        // The bulk entries have no tick box, so activate() would close the menu without this flag.
        all.keepsOpen = true;
        DeskChoice none{m_clear, false, {}};
        // The count covers values no option offers, so a selection made up of just those can still
        // be cleared.
        if (count > 0) none.onTap = [this] { emit changed({}); };
        none.keepsOpen = true;
        entries << all << none << DeskChoice::line();
    }
    for (const DeskFilterOption& o : std::as_const(m_options)) {
        const QString id = o.id;
        entries.append(DeskChoice{o.label, m_selected.contains(id), [this, id] { toggle(id); }, true, o.color});
        entries.last().colorRole = o.colorRole;
    }
    setChildren(entries);
}

}  // namespace tallowen
