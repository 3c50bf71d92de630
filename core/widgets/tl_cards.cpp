/*
 * Draws rounded cards whose shadows lie on their layers. `TlSurface` carries the shared behaviour:
 * it holds one child and, when tappable, turns a mouse click, an activation key or an
 * accessibility action into `tapped`; the plain and hero cards add their own painting and finish
 * with `paintInk`. `TlListCard` stands apart: it stacks rows and watches them, because a row that
 * moves, resizes, appears or disappears changes which rows have to be cut to the card's round
 * corners.
 */
#include "core/widgets/tl_cards.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_button_base.h"
#include "core/widgets/tl_layer.h"
#include "core/widgets/tl_pressable.h"

namespace tallowen {

TlSurface::TlSurface(qreal pressScale, qreal radius, ShadowRole shadow, QWidget* parent)
    : QWidget(parent), m_radius(radius), m_shadow(shadow), m_pressable(new TlPressable(this, pressScale)) {
    tlEnsureAccessibility();
    tlTrackFocusVisibility();
    auto* layout = new QVBoxLayout(this);
    // The layout adds no margins of its own; the inset of a card comes from the widget's contents
    // margins, which subclasses set.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setAttribute(Qt::WA_Hover);
    setTappable(false);
    updateShadows();
}

void TlSurface::updateShadows() {
    // `m_shadow` points to a member of the palette, not to a list of shadows, so each call reads
    // the current theme and has to be repeated when the theme changes.
    TlLayer::of(this)->setShadows(TlTheme::of(this).colors().*m_shadow, m_radius);
}

void TlSurface::setChild(QWidget* child) {
    // Without this check, setting the same child again would delete it and then add the deleted
    // widget. A different child replaces and destroys the old one, and null just empties the card.
    if (child == m_child) return;
    delete m_child;
    m_child = child;
    // Content keeps its own height at the top of a card stretched taller than it.
    if (child) static_cast<QVBoxLayout*>(layout())->addWidget(child, 0, Qt::AlignTop);
}

// Switches press feedback, keyboard focus and cursor together, so a card that does nothing on a
// click does not look or behave like a button either. `unsetCursor` lets the parent's cursor show
// again.
void TlSurface::setTappable(bool tappable) {
    m_tappable = tappable;
    m_pressable->setEnabled(tappable);
    setFocusPolicy(tappable ? Qt::TabFocus : Qt::NoFocus);
    if (tappable)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    update();
}

TlInkState TlSurface::inkState() const {
    if (!m_tappable) return {};
    return TlInkState{underMouse(), m_pressable->isPressed(), tlShowsFocusMark(this)};
}

QAccessible::Role TlSurface::accessibleRole() const {
    return m_tappable ? QAccessible::Button : QAccessible::Grouping;
}

QString TlSurface::accessibleNameText() const {
    // A name set explicitly wins, and a card that is not tappable gets no made-up one.
    if (!accessibleName().isEmpty() || !m_tappable) return accessibleName();
    // A tappable card is read as one button named by the texts on it.
    QStringList texts;
    // Searches nested widgets too. `isVisibleTo` leaves out labels hidden inside the card but does
    // not need the card itself to be on screen. Labels "Total" and "12" are read as "Total, 12".
    for (QLabel* label : findChildren<QLabel*>())
        if (label->isVisibleTo(this) && !label->text().isEmpty()) texts.append(label->text());
    return texts.join(QStringLiteral(", "));
}

QStringList TlSurface::accessibleActions() const {
    if (!m_tappable || !isEnabled()) return {};
    return {QAccessibleActionInterface::pressAction()};
}

void TlSurface::doAccessibleAction(const QString& name) {
    if (m_tappable && isEnabled() && name == QAccessibleActionInterface::pressAction()) emit tapped();
}

void TlSurface::paintInk(QPainter& p) {
    tlPaintInk(p, this, tlRoundedPath(QRectF(rect()), cornerRadius()), inkState());
}

bool TlSurface::event(QEvent* e) {
    if (e->type() == TlThemeChangeEvent::eventType()) {
        updateShadows();
        return true;
    }
    return QWidget::event(e);
}

void TlSurface::mousePressEvent(QMouseEvent* event) {
    // Other buttons, and presses on a card that is not tappable, go to `QWidget`, which ignores
    // them so that the parent can receive them. A left press on a tappable card stays here, and
    // its release comes back to this widget.
    if (!m_tappable || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_mouseDown = true;
    update();
}

void TlSurface::mouseReleaseEvent(QMouseEvent* event) {
    // A release counts only after a press that began on this card.
    if (!m_tappable || event->button() != Qt::LeftButton || !m_mouseDown) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_mouseDown = false;
    update();
    // The pointer may have been dragged off while held; letting go outside ends the press without
    // a tap.
    if (rect().contains(event->position().toPoint())) emit tapped();
}

void TlSurface::keyPressEvent(QKeyEvent* event) {
    if (m_tappable && TlButtonBase::isActivationKey(event)) {
        // Held keys repeat; the card acts once per press.
        if (!event->isAutoRepeat()) emit tapped();
        // Repeats are consumed as well, so a held key does not reach the parent.
        return;
    }
    QWidget::keyPressEvent(event);
}

void TlSurface::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void TlSurface::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

TlCard::TlCard(QWidget* parent) : TlSurface(0.98, 20, &TlColors::shadowSm, parent) {
    setContentsMargins(16, 16, 16, 16);
}

void TlCard::setOutlined(bool outlined) {
    if (outlined == m_outlined) return;
    m_outlined = outlined;
    update();
}

void TlCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TlColors& c = TlTheme::of(this).colors();
    p.fillPath(tlRoundedPath(QRectF(rect()), cornerRadius()), c.surface);
    if (m_outlined) {
        p.setPen(QPen(c.border, 1));
        p.setBrush(Qt::NoBrush);
        // The pen of width 1 is centred on its path, so half a pixel of inset keeps the line
        // inside the card, with the radius reduced to match.
        p.drawPath(tlRoundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius() - 0.5));
    }
    paintInk(p);
}

TlHeroCard::TlHeroCard(QWidget* parent) : TlSurface(0.98, 24, &TlColors::shadowMd, parent) {
    setContentsMargins(18, 18, 18, 18);
}

void TlHeroCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = tlRoundedPath(QRectF(rect()), cornerRadius());
    p.fillPath(shape, TlTheme::of(this).colors().ink);
    // The ring reaches past the top and right edges; the clip cuts it to the rounded card.
    p.setClipPath(shape);
    p.setPen(QPen(tlWithAlpha(TlTheme::of(this).colors().onAccent, 0.05), 28));
    p.setBrush(Qt::NoBrush);
    // The stroke of 28 is centred on the ellipse, so an inset of 14 puts its outer edge exactly on
    // `ringBounds`.
    p.drawEllipse(ringBounds().adjusted(14, 14, -14, -14));
    paintInk(p);
}

QRectF TlHeroCard::ringBounds() const {
    // A 180-wide ring drawn as a 28-wide border, 60 above the top and 60 beyond the right edge.
    return QRectF(width() + 60 - 180, -60, 180, 180);
}

TlListCard::TlListCard(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The one pixel between rows is where the card's own painting shows through as a divider.
    layout->setSpacing(1);
    updateShadows();
}

void TlListCard::addRow(QWidget* row) {
    layout()->addWidget(row);
    row->installEventFilter(this);
    updateMasks();
}

void TlListCard::setRows(const QList<QWidget*>& rows) {
    // `rows()` returns a separate list, so deleting widgets, which also takes them out of the
    // layout, does not disturb the loop. The new list must not contain a row that is already in
    // the card, since it would be deleted here first.
    for (QWidget* old : this->rows()) delete old;
    for (QWidget* row : rows) addRow(row);
}

QList<QWidget*> TlListCard::rows() const {
    QList<QWidget*> list;
    for (int i = 0; i < layout()->count(); ++i)
        if (QWidget* w = layout()->itemAt(i)->widget()) list.append(w);
    return list;
}

QList<QRectF> TlListCard::dividers() const {
    QList<QRectF> lines;
    QWidget* previous = nullptr;
    for (QWidget* row : rows()) {
        // `isHidden` is true only for rows hidden explicitly, so the result is right even before
        // the card is shown.
        if (row->isHidden()) continue;
        // `bottom()` of a `QRect` is its last pixel row, so + 1 is the gap below. A row at 0 with
        // height 48 ends at 47, its divider lies at 48 and the next row starts at 49. Hidden rows
        // are skipped, so no line is drawn for them.
        if (previous) lines.append(QRectF(0, previous->geometry().bottom() + 1, width(), 1));
        previous = row;
    }
    return lines;
}

void TlListCard::updateShadows() {
    TlLayer::of(this)->setShadows(m_bordered ? TlShadowList() : TlTheme::of(this).colors().shadowSm, 20);
}

void TlListCard::setBordered(bool bordered) {
    m_bordered = bordered;
    updateShadows();
    update();
}

// Masks depend on the card's size, each row's position and which rows are visible, so this has to
// run after a change to any of them. A single visible row is both first and last and is cut at all
// four corners.
void TlListCard::updateMasks() {
    const QPainterPath shape = tlRoundedPath(QRectF(rect()), 20);
    QList<QWidget*> visible;
    for (QWidget* row : rows())
        if (!row->isHidden()) visible.append(row);
    for (QWidget* row : rows()) {
        const bool edge = !visible.isEmpty() && (row == visible.first() || row == visible.last());
        if (!edge) {
            // A row that used to be at the edge loses its old cut once another one takes its
            // place.
            row->clearMask();
            continue;
        }
        // Rows at the top and bottom are cut to the card's rounded corners.
        const QPainterPath local = shape.translated(-QPointF(row->pos()));
        QPainterPath rowRect;
        rowRect.addRect(QRectF(row->rect()));
        row->setMask(QRegion(local.intersected(rowRect).toFillPolygon().toPolygon()));
    }
}

void TlListCard::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = tlRoundedPath(QRectF(rect()), 20);
    p.fillPath(shape, c.surface);
    p.setClipPath(shape);
    for (const QRectF& line : dividers()) p.fillRect(line, c.border);
    if (m_bordered) {
        p.setClipping(false);
        p.setPen(QPen(c.border, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tlRoundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 19.5));
    }
}

void TlListCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateMasks();
}

bool TlListCard::event(QEvent* e) {
    if (e->type() == TlThemeChangeEvent::eventType()) {
        updateShadows();
        return true;
    }
    if (e->type() == QEvent::LayoutRequest) {
        // The base class handles the request first, so the masks are computed from the rows as
        // they stand afterwards.
        const bool r = QWidget::event(e);
        updateMasks();
        return r;
    }
    // A row placed into the card's column by another hand (a keyed list) is watched as an added one is.
    if (e->type() == QEvent::ChildAdded)
        if (auto* row = qobject_cast<QWidget*>(static_cast<QChildEvent*>(e)->child())) row->installEventFilter(this);
    return QWidget::event(e);
}

bool TlListCard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::Show ||
        event->type() == QEvent::Hide) {
        // The filter stays installed on a row that has moved to another parent, whose changes no
        // longer concern this card.
        if (watched->parent() == this) {
            updateMasks();
            update();
        }
    }
    // The card only observes: false lets the row handle each event itself.
    return false;
}

}  // namespace tallowen
