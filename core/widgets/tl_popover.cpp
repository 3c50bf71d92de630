/*
 * Puts a widget into a popup window beside an anchor and provides menu entries to fill it. Opening
 * builds the window, places it, shows it and then picks the focus; closing hands the focus back to
 * an anchor that can take it. The anchor finds its open popover through a dynamic property, set by
 * the constructor and cleared by closeEvent. A popover is a child of its anchor, so a submenu
 * hangs below the entry that opened it and the parents lead back through the chain of menus. A
 * margin of zero marks the opaque mode without a shadow.
 */
#include "core/widgets/tl_popover.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>
#if defined(TALLOWEN_HAVE_XCB) && QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#endif

#include "core/theme/tl_shadow.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_paint.h"

namespace tallowen {

namespace {

constexpr int kShadowMargin = 14;  // room around the surface for its shadow
constexpr qreal kRadius = 12;
const TlTextStyle kItemStyle = tlTextRoles().bodyEmphasis;

const char* const kPopoverProperty = "tlOpenPopover";

std::optional<bool>& blendOverride() {
    static std::optional<bool> value;
    return value;
}

#if defined(TALLOWEN_HAVE_XCB) && QT_CONFIG(xcb)
// A compositing manager owns the selection "_NET_WM_CM_S<screen>" while it runs.
bool x11Composited(xcb_connection_t* connection) {
    const QByteArray name = "_NET_WM_CM_S0";
    const xcb_intern_atom_cookie_t atomCookie = xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData());
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(connection, atomCookie, nullptr);
    if (!atom) return false;
    const xcb_get_selection_owner_cookie_t ownerCookie = xcb_get_selection_owner(connection, atom->atom);
    // The second request has already been sent with the atom's value, so this reply can go. xcb
    // leaves freeing replies to the caller, and free accepts the null of a failed one.
    free(atom);
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(connection, ownerCookie, nullptr);
    const bool composited = owner && owner->owner != XCB_NONE;
    free(owner);
    return composited;
}
#endif

}  // namespace

bool tlWindowsBlend() {
    if (blendOverride()) return *blendOverride();
#if defined(TALLOWEN_HAVE_XCB) && QT_CONFIG(xcb)
    if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        return x11->connection() && x11Composited(x11->connection());
#endif
    // Wayland always composes; the offscreen platform paints into images.
    return true;
}

void tlSetWindowsBlend(std::optional<bool> blend) {
    blendOverride() = blend;
}

TlPopover::TlPopover(QWidget* anchor, QWidget* content)
    : QWidget(anchor, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      m_anchor(anchor),
      m_content(content) {
    tlEnsureAccessibility();
    setAttribute(Qt::WA_DeleteOnClose);
    // A translucent window shows black where nothing blends it: without a compositor the popover is
    // drawn opaque, without the shadow around it.
    if (tlWindowsBlend()) {
        // Qt wants this set before the native window exists, so the choice is made once here and
        // holds for the popover's life.
        setAttribute(Qt::WA_TranslucentBackground);
        m_margin = kShadowMargin;
    }
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(m_margin + 6, m_margin + 6, m_margin + 6, m_margin + 6);
    layout->setSpacing(0);
    layout->addWidget(content);
    anchor->setProperty(kPopoverProperty, QVariant::fromValue<QObject*>(this));
}

TlPopover* TlPopover::open(QWidget* anchor, QWidget* content, const QPoint& offset) {
    // The old popover has to close before the new one is built: its closeEvent clears the anchor's
    // property and would otherwise wipe out the new popover's entry.
    if (TlPopover* old = openFor(anchor)) old->close();
    auto* popover = new TlPopover(anchor, content);
    popover->place(offset);
    popover->show();
    popover->activateWindow();
    // The current choice of a menu (a status menu's status), else the first entry, takes the focus, so the
    // arrows, Return and Escape work at once from where the person is.
    QWidget* first = popover->nextInFocusChain();
    while (first && first != popover && !(first->focusPolicy() & Qt::TabFocus)) first = first->nextInFocusChain();
    // The focus chain is a ring, so the loop above stops at the popover itself when nothing takes
    // Tab. A current entry overrides whatever that loop found.
    for (TlPopoverItem* item : content->findChildren<TlPopoverItem*>()) {
        if (item->isCurrent() && item->isEnabled() && item->focusPolicy() & Qt::TabFocus) {
            first = item;
            break;
        }
    }
    if (first && first != popover && popover->isAncestorOf(first)) first->setFocus(Qt::PopupFocusReason);
    return popover;
}

TlPopover* TlPopover::openFor(const QWidget* anchor) {
    if (!anchor) return nullptr;
    auto* popover = qobject_cast<TlPopover*>(anchor->property(kPopoverProperty).value<QObject*>());
    return popover && popover->isVisible() ? popover : nullptr;
}

TlPopover* TlPopover::toggle(QWidget* anchor, QWidget* content, const QPoint& offset) {
    if (TlPopover* openOne = openFor(anchor)) {
        // Callers build the content before knowing whether it is needed, so the unused one is
        // deleted here.
        delete content;
        openOne->close();
        return nullptr;
    }
    return open(anchor, content, offset);
}

TlPopover* TlPopover::of(const QWidget* widget) {
    // Starts with the widget itself, so a popover passed in is returned as its own holder; to
    // reach the outer menu, pass its anchor.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* popover = qobject_cast<TlPopover*>(const_cast<QWidget*>(w))) return popover;
    }
    return nullptr;
}

QSize TlPopover::sizeHint() const {
    return layout()->sizeHint();
}

QRect TlPopover::surfaceGeometry() const {
    return geometry().adjusted(m_margin, m_margin, -m_margin, -m_margin);
}

void TlPopover::place(const QPoint& offset) {
    adjustSize();
    const QSize size = sizeHint();
    const QRect anchorRect(m_anchor->mapToGlobal(QPoint(0, 0)), m_anchor->size());
    const int margin = m_margin;
    // QRect's bottom is top plus height minus 1, hence the extra 1. An anchor of 80 x 30 at (100,
    // 200) with offset (0, 6) and margin 14 puts the window at (86, 222) and its surface at (100,
    // 236).
    QPoint topLeft = anchorRect.bottomLeft() + QPoint(0, 1) + offset - QPoint(margin, margin);
    QRect bounds;
    if (QScreen* screen = m_anchor->screen()) bounds = screen->availableGeometry();
    // Offscreen and in tests the screen may be smaller than the window: the window's own rectangle counts too
    // (for a submenu, the window below the popovers).
    const QWidget* top = m_anchor->window();
    while (const auto* popover = qobject_cast<const TlPopover*>(top)) {
        if (!popover->anchor()) break;
        top = popover->anchor()->window();
    }
    bounds = bounds.united(QRect(top->mapToGlobal(QPoint(0, 0)), top->size()));
    const int surfaceHeight = size.height() - 2 * margin;
    if (topLeft.y() + margin + surfaceHeight > bounds.bottom()) {
        // Above: the surface's bottom at the anchor's bottom moved by the offset.
        topLeft.setY(anchorRect.bottom() + offset.y() - surfaceHeight - margin);
        // A popover too tall for the space above starts with its surface at the top bound, with
        // just the shadow margin beyond it.
        topLeft.setY(qMax(topLeft.y(), bounds.top() - margin));
    }
    // Sideways a popover stays inside the window it belongs to whenever it fits there (a submenu may stand
    // beside its menu): one that would pass the right edge ends at the anchor's right edge instead, and is
    // moved in further only when that is not enough.
    const QRect window(top->mapToGlobal(QPoint(0, 0)), top->size());
    const bool submenu = qobject_cast<const TlPopover*>(m_anchor->window());
    const QRect across = submenu || size.width() - 2 * margin > window.width() ? bounds : window;
    if (topLeft.x() + size.width() - margin > across.right() + 1) {
        // The + 1 turns Qt's inclusive right edge into the true one. In a window from 0 to 1000,
        // with an anchor from 940 to 980, a surface 200 wide and margin 14, the popover at x 926
        // would end its surface at 1140. So x becomes the smaller of 766 and 786, and the surface
        // spans 780 to 980.
        topLeft.setX(qMin(anchorRect.right() + 1 + margin - size.width(), across.right() + 1 + margin - size.width()));
        topLeft.setX(qMax(topLeft.x(), across.left() - margin));
    }
    setGeometry(QRect(topLeft, size));
}

void TlPopover::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_margin == 0) {
        // Opaque: the window cut to the rounded surface (resizeEvent).
        tlPaintMenuSurface(p, this, rect());
        return;
    }
    const QRectF box = QRectF(rect()).adjusted(m_margin, m_margin, -m_margin, -m_margin);
    tlPaintShadows(p, box, kRadius, c.shadowLg);
    p.setPen(QPen(c.border, 1));
    p.setBrush(c.surface);
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

void TlPopover::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // An opaque window has no transparent corners, so they are cut off with a mask, which has to
    // be made anew for each size.
    if (m_margin == 0) setMask(tlRoundedRegion(rect(), kTlMenuRadius));
}

void TlPopover::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            close();
            return;
        case Qt::Key_Down:
            focusNextPrevChild(true);
            return;
        case Qt::Key_Up:
            focusNextPrevChild(false);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Right:
            // Keys sent to the popover itself act on the entry that has the focus.
            if (auto* entry = qobject_cast<TlPopoverItem*>(QApplication::focusWidget()); entry && isAncestorOf(entry)) {
                if (event->key() != Qt::Key_Right) entry->click();
                else entry->openSubmenu();
                return;
            }
            QWidget::keyPressEvent(event);
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

bool TlPopover::focusNextPrevChild(bool next) {
    // The focus goes round among the popover's own entries.
    QList<QWidget*> chain;
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) chain.append(w);
    }
    if (chain.isEmpty()) return true;
    QWidget* current = QApplication::focusWidget();
    qsizetype index = chain.indexOf(current);
    // With 4 entries, forward from the last gives (3 + 1 + 4) % 4 = 0 and back from the first (0 -
    // 1 + 4) % 4 = 3; adding the size keeps the sum from going negative. Focus outside the chain
    // enters at the first entry, or at the last when going back.
    index = index < 0 ? (next ? 0 : chain.size() - 1) : (index + (next ? 1 : -1) + chain.size()) % chain.size();
    chain.at(index)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void TlPopover::mousePressEvent(QMouseEvent* event) {
    // A click on the control that opened the popover only closes it (the control does not open it again).
    if (m_anchor && !rect().contains(event->position().toPoint())) {
        const QRect anchorRect(m_anchor->mapToGlobal(QPoint(0, 0)), m_anchor->size());
        // Qt passes the press that closes a popup on to the widget below unless this is set; an
        // anchor that toggles would then find nothing open and open again. It has to precede the
        // base call, which closes the popup.
        if (anchorRect.contains(event->globalPosition().toPoint())) setAttribute(Qt::WA_NoMouseReplay);
    }
    QWidget::mousePressEvent(event);
}

void TlPopover::closeEvent(QCloseEvent* event) {
    // Guards against a second close event: the anchor is restored and closed() sent for the first
    // alone.
    if (!m_closedSent) {
        m_closedSent = true;
        if (m_anchor) {
            // Cleared before closed() is sent, so a slot that calls openFor or opens another
            // popover on this anchor finds none left.
            m_anchor->setProperty(kPopoverProperty, QVariant());
            if (m_anchor->isVisible() && (m_anchor->focusPolicy() & Qt::TabFocus))
                m_anchor->setFocus(Qt::PopupFocusReason);
        }
        emit closed();
    }
    QWidget::closeEvent(event);
}

// ---- Entries ----

void TlPopoverItem::setLook(const TlIcon& icon, TlColorRole color) {
    m_icon = icon;
    m_color = color;
    update();
}

TlPopoverItem::TlPopoverItem(const TlIcon& icon, const QString& label, std::function<void()> action,
                             TlColorRole color, QWidget* parent)
    : TlButtonBase(1.0, parent), m_icon(icon), m_color(color), m_action(std::move(action)) {
    setText(label);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setEnabled(bool(m_action));
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Tested at click time, since setSubmenu runs after this connection is made. A submenu
        // takes precedence over an action.
        if (m_submenu) {
            openSubmenu();
            return;
        }
        // Close first, so that what the entry opens gets the focus; the entry dies with its popover. A
        // submenu's popover is anchored on an entry of the menu that opened it: that menu closes too.
        std::function<void()> action = m_action;
        // Collected before the first close, because the outer menus are found through the anchors.
        // They close from the innermost outwards, so the focus goes back step by step before the
        // action runs.
        QList<TlPopover*> chain;
        for (TlPopover* popover = TlPopover::of(this); popover; popover = TlPopover::of(popover->anchor()))
            chain.append(popover);
        for (TlPopover* popover : std::as_const(chain)) popover->close();
        if (action) action();
    });
}

void TlPopoverItem::setSwatch(const QColor& color) {
    m_swatch = color;
    m_swatchRole = nullptr;
    update();
}

void TlPopoverItem::setSwatch(TlColorRole role) {
    m_swatch.reset();
    m_swatchRole = role;
    update();
}

std::optional<QColor> TlPopoverItem::swatch() const {
    if (m_swatchRole) return TlTheme::of(this).colors().*m_swatchRole;
    return m_swatch;
}

void TlPopoverItem::setKeyHint(const QString& hint) {
    m_keyHint = hint;
    updateGeometry();
    update();
}

void TlPopoverItem::setSubmenu(std::function<QWidget*()> build) {
    m_submenu = std::move(build);
    setEnabled(bool(m_submenu) || bool(m_action));
    updateGeometry();
    update();
}

TlPopover* TlPopoverItem::openSubmenu() {
    if (!m_submenu) return nullptr;
    // An open submenu is kept as it is; otherwise `build` makes new content each time, as the last
    // content went with its popover.
    if (TlPopover* openOne = TlPopover::openFor(this)) return openOne;
    // Beside the entry, its first line level with the entry.
    TlPopover* parent = TlPopover::of(this);
    const int margin = parent ? parent->geometry().width() - parent->surfaceGeometry().width() : 0;
    // place counts from the entry's bottom edge, so an entry 38 high at y 100 puts the surface at
    // 138 - 45 = 93, and the 6 of padding follows. `margin` is twice the shadow margin; half of it
    // makes up for the shadow, so the submenu's window starts 6 past the entry's right edge.
    return TlPopover::open(this, m_submenu(), QPoint(width() + 6 + margin / 2, -height() - 7));
}

void TlPopoverItem::keyPressEvent(QKeyEvent* event) {
    if (m_submenu && event->key() == Qt::Key_Right) {
        openSubmenu();
        return;
    }
    // A popover whose anchor lies in no other popover is the top menu; there Left goes on to the
    // base class.
    if (event->key() == Qt::Key_Left) {
        // Back to the entry that opened this submenu.
        if (TlPopover* popover = TlPopover::of(this); popover && TlPopover::of(popover->anchor())) {
            popover->close();
            return;
        }
    }
    TlButtonBase::keyPressEvent(event);
}

void TlPopoverItem::setCurrent(bool current) {
    // Comes first because Qt ignores setChecked(true) on a button that is not checkable.
    setCheckable(current);
    setChecked(current);
    updateGeometry();
    update();
}

QSize TlPopoverItem::sizeHint() const {
    // Has to match the space paintEvent gives out. A label 100 wide needs 42 before it and 16
    // after, 158 in all; a tick makes that 180, and a key hint 40 wide makes it 236.
    qreal width = 12 + 18 + 12 + tlTextWidth(kItemStyle, text()) + 16;
    if (isCurrent()) width += 22;
    if (!m_keyHint.isEmpty()) width += 16 + tlTextWidth(kItemStyle, m_keyHint);
    if (m_submenu) width += 20;
    return QSize(int(std::ceil(width)), 38);
}

void TlPopoverItem::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = tlRoundedPath(QRectF(rect()), 8);
    tlPaintInk(p, this, shape, inkState());
    const bool enabled = isEnabled();
    const QColor color = !enabled ? c.text3 : m_color ? c.*m_color : c.text;
    const QColor iconColor = !enabled ? c.text3 : m_color ? c.*m_color : c.text2;
    const QRectF r(rect());
    if (const std::optional<QColor> square = swatch()) {
        p.setPen(Qt::NoPen);
        p.setBrush(*square);
        p.drawRoundedRect(QRectF(12 + 4.5, r.center().y() - 4.5, 9, 9), 3, 3);
    } else {
        m_icon.paint(p, QRectF(12, r.center().y() - 9, 18, 18), 18, iconColor);
    }
    // Grows with each thing drawn at the end, and the label gets the rest. For an entry 236 wide
    // with a tick and a hint of 40 it goes 12, 34, 90, which leaves 236 - 42 - 90 = 104 for the
    // label.
    qreal right = 12;
    if (isCurrent()) {
        TlIcons::check.paint(p, QRectF(r.right() - 8 - 18, r.center().y() - 9, 18, 18), 18, c.primary);
        right += 22;
    }
    if (m_submenu) {
        TlIcons::chevronRight.paint(p, QRectF(r.right() - 8 - 18, r.center().y() - 9, 18, 18), 18, c.text3);
        right += 20;
    }
    if (!m_keyHint.isEmpty()) {
        const qreal hintWidth = std::ceil(tlTextWidth(kItemStyle, m_keyHint));
        tlDrawTextLine(p, QRectF(r.right() - right - hintWidth, r.top(), hintWidth, r.height()),
                       kItemStyle.withColor(c.text3), m_keyHint);
        right += hintWidth + 16;
    }
    tlDrawTextLine(p, r.adjusted(12 + 18 + 12, 0, -right, 0), kItemStyle.withColor(color), text());
}

TlPopoverMenu::TlPopoverMenu(int minimumWidth, QWidget* parent) : QWidget(parent) {
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setMinimumWidth(minimumWidth);
}

TlPopoverItem* TlPopoverMenu::addItem(const TlIcon& icon, const QString& label, std::function<void()> action,
                                      TlColorRole color) {
    auto* item = new TlPopoverItem(icon, label, std::move(action), color, this);
    m_layout->addWidget(item);
    return item;
}

namespace {

class Divider : public QWidget {
public:
    explicit Divider(int height) {
        setFixedHeight(height);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Integer division keeps the line on whole pixels: a height of 9 puts it at 4, with 4 free
        // above and 4 below.
        p.fillRect(QRectF(0, height() / 2, width(), 1), TlTheme::of(this).colors().border);
    }
};

}  // namespace

void TlPopoverMenu::addDivider(int height) {
    m_layout->addWidget(new Divider(height));
}

void TlPopoverMenu::addWidget(QWidget* widget) {
    m_layout->addWidget(widget);
}

TlPopoverItem* TlPopoverMenu::addSubmenu(const TlIcon& icon, const QString& label, std::function<QWidget*()> build,
                                         TlColorRole color) {
    // Starts disabled for want of an action; setSubmenu then enables it.
    auto* item = new TlPopoverItem(icon, label, {}, color, this);
    item->setSubmenu(std::move(build));
    m_layout->addWidget(item);
    return item;
}

QList<TlPopoverItem*> TlPopoverMenu::items() const {
    // Not the entries of an open submenu: its popover hangs below one of the menu's entries.
    QList<TlPopoverItem*> own;
    const TlPopover* popover = TlPopover::of(this);
    // In a menu not yet opened both sides are null, so its entries still match.
    for (TlPopoverItem* item : findChildren<TlPopoverItem*>())
        if (TlPopover::of(item) == popover) own.append(item);
    return own;
}

}  // namespace tallowen
