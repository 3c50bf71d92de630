/*
 * Builds the contents of sheets (a titled frame, a card list, action rows and option rows) and a
 * panel docked to the right edge of a page. The rows are buttons that paint themselves; an option
 * row animates its selection, which the caller sets. The panel follows the page through an event
 * filter, and does not close itself: Escape and the close button only emit `closeRequested`. It
 * also takes the keyboard focus on opening and returns it when hidden or destroyed, so the focus
 * code runs across the constructor, showEvent(), hideEvent() and the destructor.
 */
#include "core/widgets/tl_sheet.h"

#include <QChildEvent>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

#include "core/theme/tl_motion.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_layer.h"
#include "core/widgets/tl_motion_widgets.h"
#include "core/widgets/tl_text_binding.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

TlSheet::TlSheet(const QString& title, const Options& options, QWidget* parent)
    : QWidget(parent), m_title(new TlLabel(title)), m_body(options.child) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 0, 20, 20);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(4, 0, 4, 0);
    header->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title->setStyleRole(&TlTextTheme::titleMedium);
    tlSetAccessibleRole(m_title, QAccessible::Heading);
    texts->addWidget(m_title);
    if (!options.subtitle.isEmpty()) {
        auto* subtitle = new TlLabel(options.subtitle);
        subtitle->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
        texts->addWidget(subtitle);
    }
    header->addLayout(texts, 1);
    if (options.trailing) header->addWidget(options.trailing, 0, Qt::AlignVCenter);
    column->addLayout(header);
    column->addSpacing(14);
    if (m_body) {
        // A body that wants to expand would compete with the stretch below for spare height.
        // Preferred keeps it at its size hint, and its horizontal policy is left as it was.
        if (!options.expand) m_body->setSizePolicy(m_body->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
        column->addWidget(m_body, options.expand ? 1 : 0);
    }
    // Takes the spare height between body and footer, so the footer sits at the bottom. In expand
    // mode the body does that through its stretch of 1.
    if (!options.expand) column->addStretch(0);
    if (options.footer) {
        column->addSpacing(14);
        column->addWidget(options.footer);
    }
}

TlSheetList::TlSheetList(const QList<QWidget*>& children, bool shrinkWrap, QWidget* parent)
    : QWidget(parent), m_card(new TlListCard) {
    m_card->setBordered(true);
    for (QWidget* child : children) m_card->addRow(child);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Shrink-wrapped, the card shows at its own height and any scrolling is left to whatever holds
    // the list; otherwise the card scrolls inside this widget.
    if (shrinkWrap) {
        column->addWidget(m_card);
        return;
    }
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The card follows the width of the viewport, which matters because the horizontal scroll bar
    // is off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(m_card);
    m_card->setAutoFillBackground(false);  // setWidget turns it on, which paints the card's corners
    column->addWidget(scroll);
}

TlActionRow::TlActionRow(const TlIcon& icon, const QString& label, TlTone tone, bool destructive, QWidget* parent)
    : TlButtonBase(1, parent), m_icon(icon), m_tone(tone), m_destructive(destructive) {
    setText(label);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TlActionRow::sizeHint() const {
    const TlTextStyle style = tlTextRoles().section;
    const int label = int(std::ceil(tlTextWidth(style, text())));
    // The sum follows paintEvent() from left to right: margin, tile, gap, label, margin. The
    // height grows only for large text: a line of 20 stays at 56, one of 48 gives 64.
    return QSize(16 + 34 + 14 + label + 16, qMax(56, int(std::ceil(style.lineHeight())) + 16));
}

void TlActionRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TlColors& c = TlTheme::of(this).colors();
    tlPaintInk(p, this, tlRoundedPath(QRectF(rect()), 0), inkState());
    const TlPillColors tone = tlToneColors(c, effectiveTone());
    const QRectF tile(16, (height() - 34) / 2.0, 34, 34);
    p.fillPath(tlRoundedPath(tile, 11), tone.background);
    m_icon.paint(p, tile, 18, tone.foreground);
    const TlTextStyle style = tlTextRoles().section.withColor(m_destructive ? c.redText : c.text);
    // The right edge of a QRectF is left plus width, so the tile ends at 50 and the text starts at
    // 64, with 16 kept free at the other end.
    tlDrawTextLine(p, QRectF(tile.right() + 14, 0, width() - tile.right() - 14 - 16, height()), style, text());
}

TlOptionRow::TlOptionRow(QWidget* leading, const QString& title, const QString& subtitle, bool selected,
                         QWidget* parent)
    : TlButtonBase(1, parent),
      m_leading(leading),
      m_title(new TlLabel(title)),
      m_selected(selected),
      m_fill(new TlTween(selected ? 1 : 0, this)),
      m_check(new TlTween(selected ? 1 : 0, this)) {
    setText(title);
    auto* row = new QHBoxLayout(this);
    // The right margin of 50 keeps the texts clear of the check mark, which is painted and has no
    // place in the layout: a 26-pixel disc with 12 on each side.
    row->setContentsMargins(12, 8, 12 + 26 + 12, 8);
    row->setSpacing(12);
    if (m_leading) {
        // The leading widget and the labels lie over the button, so they let the mouse through;
        // otherwise they would be the target of clicks meant for the row.
        m_leading->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(m_leading, 0, Qt::AlignVCenter);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    m_title->setStyleRole(&TlTextTheme::section, &TlColors::text);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(m_title);
    if (!subtitle.isEmpty()) {
        m_subtitle = new TlLabel(subtitle);
        m_subtitle->setStyleRole(&TlTextTheme::caption, &TlColors::text3);
        m_subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(m_subtitle);
    }
    row->addLayout(texts, 1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (TlTween* t : {m_fill, m_check}) connect(t, &TlTween::changed, this, [this] { update(); });
}

void TlOptionRow::setSelected(bool selected) {
    if (selected == m_selected) return;
    m_selected = selected;
    const int ms = TlMotion::of(this, TlDurations::switcher);
    m_fill->animateTo(selected ? 1 : 0, ms, TlCurves::standard());
    // easeOutBack overshoots, so the disc briefly grows past full size. The fill is an opacity,
    // where that has no use, and so it runs on its own tween and curve.
    m_check->animateTo(selected ? 1 : 0, ms, TlCurves::easeOutBack());
    QAccessible::State changed;
    changed.selected = true;
    tlNotifyStateChanged(this, changed);
}

qreal TlOptionRow::checkScale() const {
    return m_check->value();
}
qreal TlOptionRow::fillFraction() const {
    return m_fill->value();
}

QSize TlOptionRow::sizeHint() const {
    const QSize hint = layout()->sizeHint();
    // The extra 2 pixels are the gap below the row that paintEvent() leaves unpainted: a layout
    // hint of 40 gives 58, of which 56 are filled.
    return QSize(hint.width(), qMax(56, hint.height()) + 2);
}

void TlOptionRow::accessibleState(QAccessible::State& state) const {
    TlButtonBase::accessibleState(state);
    state.selectable = true;
    state.selected = m_selected;
}

void TlOptionRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TlColors& c = TlTheme::of(this).colors();
    const QRectF box = QRectF(rect()).adjusted(0, 0, 0, -2);
    const QPainterPath shape = tlRoundedPath(box, 16);
    // Scaling the colour's own alpha keeps a translucent theme colour translucent: 0.2 at half the
    // fade is drawn at 0.1.
    if (m_fill->value() > 0) p.fillPath(shape, tlWithAlpha(c.primarySoft, c.primarySoft.alphaF() * m_fill->value()));
    tlPaintInk(p, this, shape, inkState());
    const qreal s = m_check->value();
    // On deselecting, the overshoot can take the scale below 0, which would draw the mark
    // mirrored; nothing is drawn then.
    if (s > 0) {
        const QPointF centre(box.right() - 12 - 13, box.center().y());
        p.save();
        // Moving the origin to the centre before scaling makes the disc grow from its middle.
        p.translate(centre);
        p.scale(s, s);
        p.setPen(Qt::NoPen);
        p.setBrush(c.primary);
        p.drawEllipse(QRectF(-13, -13, 26, 26));
        TlIcons::check.paint(p, QRectF(-13, -13, 26, 26), 16, c.onAccent);
        p.restore();
    }
}

// The page must not be null: the panel becomes its child and watches its events. The close button
// is created before show(), since resizeEvent() positions it.
DeskSidePanel::DeskSidePanel(QWidget* child, int width, QWidget* page) : QWidget(page), m_child(child), m_width(width) {
    auto* column = new QVBoxLayout(this);
    // The one pixel on the left is for the border line of paintEvent(), which the child would
    // otherwise cover.
    column->setContentsMargins(1, 0, 0, 0);
    column->setSpacing(0);
    if (child) column->addWidget(child);
    // The close button over the top-right corner, first in the panel's tab order.
    m_close = new TlIconButton(TlIcons::close, QString(), 32, this);
    m_close->setIconSize(18);
    tlBindTexts(m_close, [this](const AppLocalizations& l10n) {
        m_close->setToolTip(l10n.deskClose());
        m_close->setAccessibleName(l10n.deskClose());
    });
    connect(m_close, &QAbstractButton::clicked, this, &DeskSidePanel::closeRequested);
    if (child) setTabOrder(m_close, child);
    page->installEventFilter(this);
    TlLayer::of(this)->setShadows(TlTheme::of(this).colors().shadowLg, 0);
    place();
    new TlEntrance(this, QPointF(48, 0), 0.4, TlDurations::panel);
    show();
    raise();
    m_close->raise();
    // The keyboard follows the panel, so that Escape reaches it; closing gives the focus back.
    QWidget* focus = QApplication::focusWidget();
    // When the child already holds the focus, it stays there and no return target is recorded.
    if (!focus || !isAncestorOf(focus)) {
        m_returnFocus = focus;
        // A panel that takes the place of another (the next task) gives the focus back where the first
        // one was opened from, not to the one going away.
        for (QWidget* up = focus; up; up = up->parentWidget()) {
            // This works while the old panel still holds the focus. If it was destroyed first, its
            // destructor has already tried to put the focus back on the opener, and the plain
            // assignment above records whatever has it now.
            if (auto* other = qobject_cast<DeskSidePanel*>(up); other && other->parentWidget() == page) {
                m_returnFocus = other->m_returnFocus;
                break;
            }
        }
        takeFocus(m_close);
    }
}

DeskSidePanel::~DeskSidePanel() {
    // Done here, while the children still exist, because the check needs to find the focused
    // widget inside the panel.
    giveFocusBack();
}

void DeskSidePanel::giveFocusBack() {
    QWidget* focus = QApplication::focusWidget();
    // Only a panel that contains the focus gives it back. An old panel that goes away after its
    // replacement took the focus therefore does not steal it, and a second call after hiding does
    // nothing.
    if (m_returnFocus && focus && isAncestorOf(focus)) m_returnFocus->setFocus(Qt::OtherFocusReason);
}

void DeskSidePanel::takeFocus(QWidget* target) {
    m_pendingFocus = nullptr;
    // The panel can be invisible even after show(), when its page is hidden. The target then waits
    // for showEvent(); a newer request replaces an older one.
    if (isVisible()) target->setFocus(Qt::OtherFocusReason);
    else m_pendingFocus = target;
}

void DeskSidePanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    QWidget* target = m_pendingFocus;
    // Cleared at once, so that showing the page again later does not pull the focus back to the
    // same target.
    m_pendingFocus = nullptr;
    // Unless the person has put the focus into the panel meanwhile.
    if (QWidget* focus = QApplication::focusWidget(); target && (!focus || !isAncestorOf(focus)))
        target->setFocus(Qt::OtherFocusReason);
}

void DeskSidePanel::hideEvent(QHideEvent* event) {
    // Hidden before it goes (and not only with its page): the focus goes back now, before the hidden panel
    // passes it on to the next control of the window.
    if (!event->spontaneous() && isHidden()) giveFocusBack();
    QWidget::hideEvent(event);
}

void DeskSidePanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The button is outside the layout, so it is placed by hand, 12 pixels from the top and right
    // edges: at a width of 400 its left is 356.
    m_close->setGeometry(width() - 12 - 32, 12, 32, 32);
}

void DeskSidePanel::place() {
    QWidget* page = parentWidget();
    if (!page) return;
    // A narrow page limits the panel: a width of 420 on a page of 1000 starts at 580, and on a
    // page of 360 it covers everything from 0.
    const int w = qMin(m_width, page->width());
    setGeometry(page->width() - w, 0, w, page->height());
}

void DeskSidePanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const TlColors& c = TlTheme::of(this).colors();
    p.fillRect(rect(), c.surface);
    p.fillRect(QRect(0, 0, 1, height()), c.border);
}

void DeskSidePanel::keyPressEvent(QKeyEvent* event) {
    // A key arrives here from a focused child only if that child has not used it, so a control
    // that handles Escape itself goes first.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        emit closeRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool DeskSidePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    // Whatever the page adds later (an error view, a new body) stays below the open panel.
    if (watched == parentWidget() && event->type() == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        // Raising makes the panel's shadow underlay, a child of the page itself: not again for that one.
        if (child != this && child->isWidgetType() && !m_raising) {
            m_raising = true;
            raise();
            m_raising = false;
        }
    }
    // The filter only watches; returning false lets the page handle its own events as usual.
    return false;
}

bool DeskSidePanel::event(QEvent* event) {
    // The layer was handed shadow values, not a link to the theme, so they are set again. The
    // colours in paintEvent() are read at each paint and need no such step.
    if (event->type() == TlThemeChangeEvent::eventType())
        TlLayer::of(this)->setShadows(TlTheme::of(this).colors().shadowLg, 0);
    return QWidget::event(event);
}

}  // namespace tallowen
