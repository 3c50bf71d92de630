/*
 * Lays out one row of the page tree, paints its background and focus ring, and turns pointer and
 * key input into signals; what a drop or a click means is left to the receiver. Hover, focus, the
 * open menu and selection all feed updateActions(), which must run after any of them changes. A
 * drag goes from press through move to release or Escape, and while it runs the base button sees
 * neither the moves nor the left release.
 */
#include "desktop/widgets/docs/docs_page_row.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "core/theme/tl_icon.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_cut_texts.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_keys.h"
#include "core/widgets/tl_label.h"

namespace tallowen {

namespace {

constexpr TlIcon kPageRowStarOutline{0xe83a};
constexpr TlIcon kPageRowDocIcon{0xe873};

// A glyph of the icon font in a palette colour; `shown` false keeps its place empty.
class DocsGlyph : public QWidget {
public:
    // The role is a pointer to a member of the theme colours, read at each paint, so the glyph
    // keeps no colour value of its own. Mouse events pass through to the row by default.
    DocsGlyph(TlIcon icon, int size, TlColorRole color, QWidget* parent = nullptr)
        : QWidget(parent), m_icon(icon), m_size(size), m_color(color) {
        setFixedSize(size, size);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setColor(TlColorRole color) {
        if (color == m_color) return;
        m_color = color;
        update();
    }
    void setShown(bool shown) {
        if (shown == m_shown) return;
        m_shown = shown;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_shown) return;
        QPainter painter(this);
        m_icon.paint(painter, QRectF(rect()), m_size, TlContext::tl(this).*m_color);
    }

private:
    TlIcon m_icon;
    int m_size;
    TlColorRole m_color;
    bool m_shown = true;
};

}  // namespace

DocsPageRow::DocsPageRow(const Options& options, QWidget* parent)
    : QAbstractButton(parent), m_id(options.id), m_selected(options.selected), m_favorite(options.favorite) {
    setText(options.title);
    setCheckable(true);
    setChecked(options.selected);
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(32);
    setAttribute(Qt::WA_Hover);
    auto* row = new QHBoxLayout(this);
    // Each level indents by 14 pixels after a base of 4: depth 1 starts at 4, depth 3 at 32.
    // setOptions() repeats this formula, so change both together.
    row->setContentsMargins((options.depth - 1) * 14 + 4, 0, 4, 0);
    row->setSpacing(6);

    auto* handle = new DocsGlyph(TlIcons::dragIndicator, 14, &TlColors::text3);
    handle->setToolTip(options.handleTip);
    handle->setAccessibleName(options.handleTip);
    // Unlike the document icon, the handle takes mouse events, or its tooltip and cursor would not
    // show. It doesn't handle presses, so they go on to the row, where the drag starts.
    handle->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    handle->setCursor(Qt::OpenHandCursor);
    m_handle = handle;
    row->addWidget(handle);
    auto* doc = new DocsGlyph(kPageRowDocIcon, 16, options.selected ? &TlColors::primary : &TlColors::text3);
    m_docIcon = doc;
    row->addWidget(doc);
    m_title = new TlLabel(options.title);
    m_title->setStyleRole(&TlTextTheme::body, &TlColors::text);
    // The title's own length is ignored: it takes the width left over by the icons and buttons, so
    // a long title can't widen the row.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_title, 1);
    // A title cut by a deep level shows whole on hover over the row.
    tlShowCutTexts(this);

    m_star = new TlIconButton(options.favorite ? TlIcons::star : kPageRowStarOutline, options.starTip, 24);
    m_star->setIconSize(16);
    m_star->setStyle(TlIconButtonStyle::ghost);
    m_star->setIconColorRole(options.favorite ? &TlColors::primary : &TlColors::text3);
    m_star->setAccessibleName(options.starTip);
    m_star->setEnabled(!options.favoriteBusy);
    // The buttons' focus changes don't reach the row's own focus handlers; the filter on both
    // buttons catches them.
    m_star->installEventFilter(this);
    connect(m_star, &TlIconButton::clicked, this, &DocsPageRow::starClicked);
    row->addWidget(m_star);
    m_menu = new TlIconButton(TlIcons::moreHoriz, options.menuTip, 24);
    m_menu->setIconSize(16);
    m_menu->setStyle(TlIconButtonStyle::ghost);
    m_menu->setIconColorRole(&TlColors::text3);
    m_menu->setAccessibleName(options.menuTip);
    m_menu->installEventFilter(this);
    connect(m_menu, &TlIconButton::clicked, this, &DocsPageRow::menuClicked);
    row->addWidget(m_menu);
    // Hidden buttons keep their place, so the title does not move when they show.
    for (QWidget* button : {static_cast<QWidget*>(m_star), static_cast<QWidget*>(m_menu)}) {
        QSizePolicy policy = button->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        button->setSizePolicy(policy);
    }
    updateActions();
}

void DocsPageRow::setOptions(const Options& options) {
    setText(options.title);
    m_title->setText(options.title);
    m_selected = options.selected;
    // The checked state comes only from the options: nextCheckState() is empty, so a click doesn't
    // toggle it.
    setChecked(options.selected);
    m_favorite = options.favorite;
    layout()->setContentsMargins((options.depth - 1) * 14 + 4, 0, 4, 0);
    m_handle->setToolTip(options.handleTip);
    m_handle->setAccessibleName(options.handleTip);
    // The cast holds because the constructor stores a DocsGlyph in m_docIcon, and likewise in
    // m_handle.
    static_cast<DocsGlyph*>(m_docIcon)->setColor(options.selected ? &TlColors::primary : &TlColors::text3);
    m_star->setIcon(options.favorite ? TlIcons::star : kPageRowStarOutline);
    m_star->setIconColorRole(options.favorite ? &TlColors::primary : &TlColors::text3);
    m_star->setToolTip(options.starTip);
    m_star->setAccessibleName(options.starTip);
    m_star->setEnabled(!options.favoriteBusy);
    m_menu->setToolTip(options.menuTip);
    m_menu->setAccessibleName(options.menuTip);
    updateActions();
    update();
}

QSize DocsPageRow::sizeHint() const { return {QAbstractButton::sizeHint().width(), 32}; }

// True for the row itself or any widget inside it, so tabbing from the row to its star or menu
// button keeps the actions shown.
bool DocsPageRow::focusWithin() const {
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == this || isAncestorOf(focus));
}

bool DocsPageRow::actionsShown() const { return m_hovered || m_menuOpen || m_selected || focusWithin(); }

void DocsPageRow::updateActions() {
    const bool shown = actionsShown();
    // The handle is blanked rather than hidden, so it keeps its place in the layout and still
    // takes the pointer.
    static_cast<DocsGlyph*>(m_handle)->setShown(shown);
    m_star->setVisible(shown || m_favorite);
    m_menu->setVisible(shown);
}

void DocsPageRow::setDropHover(bool hover) {
    if (hover == m_dropHover) return;
    m_dropHover = hover;
    update();
}

void DocsPageRow::setDragged(bool dragged) {
    if (dragged) {
        auto* faded = new QGraphicsOpacityEffect(this);
        faded->setOpacity(0.4);
        // The row takes ownership of the effect; setting nullptr below deletes it and brings back
        // full opacity.
        setGraphicsEffect(faded);
    } else {
        setGraphicsEffect(nullptr);
    }
}

void DocsPageRow::setMenuOpen(bool open) {
    // Keeps the actions shown while the menu is open, even after the pointer or the focus has left
    // the row.
    m_menuOpen = open;
    updateActions();
}

void DocsPageRow::paintEvent(QPaintEvent*) {
    const TlColors& c = TlContext::tl(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by one pixel so that the 2 pixel focus ring, centred on this edge, stays inside the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (m_dropHover || m_selected) {
        painter.setPen(Qt::NoPen);
        // The drop colour wins over the selected one, so the open page also shows that it is the
        // target.
        painter.setBrush(m_dropHover ? c.primarySoft : c.surface2);
        painter.drawRoundedRect(box, 7, 7);
    }
    if (hasFocus()) {
        painter.setPen(QPen(c.primary, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, 7, 7);
    }
}

void DocsPageRow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_dragging = false;
        // The drag distance is measured in global coordinates, while the signal carries the x
        // within the window. dragEnded() reports its x the same way, so the two can be subtracted
        // to tell how far the drag went sideways.
        m_pressAt = event->globalPosition().toPoint();
        Q_EMIT pointerDown(qRound(event->scenePosition().x()));
    }
    QAbstractButton::mousePressEvent(event);
}

void DocsPageRow::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->globalPosition().toPoint();
    // A drag starts once the horizontal and vertical distances add up to the platform's drag
    // distance: with 10, a move of 6 and 4 starts it, 6 and 3 does not. Being draggable is checked
    // only here, so clearing it doesn't stop a running drag.
    if (m_pressed && !m_dragging && m_draggable && (event->buttons() & Qt::LeftButton) &&
        (at - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
        m_dragging = true;
        // Releases the button's pressed state. The release that ends the drag returns before the
        // base class, so a drop emits no click.
        setDown(false);
        Q_EMIT dragStarted(at);
    }
    if (m_dragging) {
        // Also runs for the move that started the drag, so dragStarted() is followed at once by
        // dragMoved() with the same point.
        Q_EMIT dragMoved(at);
        return;
    }
    QAbstractButton::mouseMoveEvent(event);
}

void DocsPageRow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_pressed = false;
    // Only the left button ends the drag; releasing another one leaves it running.
    if (m_dragging && event->button() == Qt::LeftButton) {
        m_dragging = false;
        Q_EMIT dragEnded(event->globalPosition().toPoint(), qRound(event->scenePosition().x()), true);
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void DocsPageRow::keyPressEvent(QKeyEvent* event) {
    if (m_dragging && event->key() == Qt::Key_Escape) {
        m_dragging = false;
        // With the press forgotten, further moves of the still held pointer can't start a second
        // drag.
        m_pressed = false;
        // The position and x are only placeholders here; with drop false, DeskDocs::dragEnded()
        // uses neither.
        Q_EMIT dragEnded(QPoint(), 0, false);
        return;
    }
    // Return opens the page like Space does.
    if (tlIsPlainReturn(event)) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void DocsPageRow::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    updateActions();
    QAbstractButton::enterEvent(event);
}

void DocsPageRow::leaveEvent(QEvent* event) {
    m_hovered = false;
    updateActions();
    QAbstractButton::leaveEvent(event);
}

void DocsPageRow::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    // Runs on both focus handlers: the buttons depend on the focus, and the repaint adds or
    // removes the ring.
    updateActions();
    update();
}

void DocsPageRow::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    updateActions();
    update();
}

bool DocsPageRow::eventFilter(QObject* watched, QEvent* event) {
    // Only watches: the event goes on to the button. Qt has already moved the focus when FocusOut
    // arrives, so going from the star to the menu button doesn't hide them in between.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) updateActions();
    return QAbstractButton::eventFilter(watched, event);
}

DocsDragCard::DocsDragCard(const QString& title, QWidget* parent) : QWidget(parent), m_title(title) {
    // The card travels with the pointer and must not catch its events.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    // Room around the card for its shadow.
    row->setContentsMargins(16, 10, 16, 12);
    auto* label = new TlLabel(title);
    label->setStyleRole(&TlTextTheme::bodyEmphasis, &TlColors::text);
    label->setMaximumWidth(220);
    row->addWidget(label);
    // Fits the card to its title, which is at most 220 pixels wide plus the margins.
    adjustSize();
}

void DocsDragCard::paintEvent(QPaintEvent*) {
    const TlColors& c = TlContext::tl(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(6, 4, -6, -6);
    // A soft shadow below the card, then the card.
    painter.setPen(Qt::NoPen);
    // Four stacked layers, the widest and faintest first: opacity goes from 0.035 at i = 4 to 0.14
    // at i = 1, and the overlap makes the shadow darkest next to the card. Each is shifted down by
    // 2, so the widest reaches 2 pixels above the card and 6 below, just what the bottom inset
    // leaves.
    for (int i = 4; i >= 1; --i) {
        QColor shade = c.ink;
        shade.setAlphaF(0.035 * (5 - i));
        painter.setBrush(shade);
        painter.drawRoundedRect(card.adjusted(-i, -i + 2, i, i + 2), 7 + i, 7 + i);
    }
    painter.setPen(QPen(c.border, 1));
    painter.setBrush(c.surface);
    painter.drawRoundedRect(card, 7, 7);
}

}  // namespace tallowen

#include "moc_docs_page_row.cpp"
