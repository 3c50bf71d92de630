/*
 * Supplies the building blocks of the settings pages: cards, captioned fields, drop-downs, date
 * buttons, swatches, notices and navigation entries. They know nothing of the project: the caller
 * passes in texts and callbacks, and a click or key press on a swatch or entry comes back through
 * its callback. The setters change what is shown and announced without running a callback, so a
 * page can push new state in without setting off another edit. The parts that paint themselves
 * look up theme colours at each paint.
 */
#include "desktop/pages/project/settings/project_settings_parts.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_text_theme.h"
#include "core/theme/tl_theme.h"
#include "core/theme/tl_tones.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_texts.h"
#include "l10n/localization_scope.h"

namespace tallowen {

// The colour is given as a member of TlColors, so callers name a role of the theme and not a fixed
// value; null stands for the ordinary text colour. Wrapping is on unless the caller turns it off,
// as psField does.
TlLabel* psText(const QString& text, const TlTextStyle& style, QColor TlColors::* color) {
    auto* label = new TlLabel(text);
    label->setFixedStyle(style.withHeight(1.3), color ? color : &TlColors::text);
    label->setWrapping(true);
    return label;
}

TlLabel* psMuted(const QString& text, const TlTextStyle& style) {
    return psText(text, style, &TlColors::text3);
}

// ---- card ----

PsCard::PsCard(const QString& title, bool danger, QWidget* parent) : TlOutlineBox(14, parent) {
    if (danger) setBorder(&TlColors::red);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(0);
    auto* heading = psText(title, tlTextRoles().section);
    // The heading role lets a screen reader list the cards and jump between them.
    tlSetAccessibleRole(heading, QAccessible::Heading);
    column->addWidget(heading);
    column->addSpacing(12);
    // The body adds no spacing of its own, so gaps between a card's items come from the callers'
    // addSpacing and from margins inside the items.
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    column->addLayout(m_body);
}

// Puts the control under the new field, which then owns it: a control meant to outlive the field
// has to be moved elsewhere before the field is deleted.
QWidget* psField(const QString& label, QWidget* control) {
    auto* field = new QWidget;
    auto* column = new QVBoxLayout(field);
    column->setContentsMargins(0, 0, 0, 4);
    column->setSpacing(6);
    auto* caption = psText(label, tlTextRoles().captionStrong, &TlColors::text2);
    caption->setWrapping(false);
    column->addWidget(caption);
    column->addWidget(control);
    // Assistive technology hears the caption on the part that takes the focus (the line inside a text
    // field); a control that names itself by its value (a pick, a date) gets the caption as description.
    // A caption given earlier is replaced, so a new language reaches fields that outlive a rebuild.
    static const char* const kCaption = "psFieldCaption";
    QWidget* target = control->focusProxy() ? control->focusProxy() : control;
    const QString earlier = target->property(kCaption).toString();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(target);
    // What assistive technology would really read out is asked first, since a control can derive
    // its name from its text; the plain property serves when there is no interface.
    const QString heard = face ? face->text(QAccessible::Name) : target->accessibleName();
    // A nameless field captioned "Name" takes it as its name. Captioned again as "Nom", it still
    // answers with the earlier "Name", so the name is replaced. A pick that already answers "Not
    // set" has no earlier caption and goes to the branch below, keeping its value as name.
    if (heard.isEmpty() || (!earlier.isEmpty() && heard == earlier)) {
        target->setAccessibleName(label);
    } else if (heard != label) {
        target->setAccessibleDescription(label);
    }
    // Recorded after the comparison above, which needs the caption from the previous call.
    target->setProperty(kCaption, label);
    return field;
}

// ---- drop-down ----

PsPick::PsPick(const QString& text, QList<DeskChoice> choices, bool enabled, QWidget* parent)
    : TlButton(QString(), TlButtonVariant::outline, parent) {
    setMinimumButtonHeight(40);
    setTrailingIcon(psicon::expand);
    setMinimumWidth(170);
    // The first value takes the same path as later ones, so cutting, tooltip and enabled state are
    // handled in one place.
    setValue(text, std::move(choices), enabled);
    connect(this, &TlButton::clicked, this, &PsPick::toggleMenu);
}

// Does not touch a menu that is already open; the new choices are used when toggleMenu next builds
// one.
void PsPick::setValue(const QString& text, QList<DeskChoice> choices, bool enabled) {
    m_choices = std::move(choices);
    // The text shows on one line up to 200 wide, cut with an ellipsis.
    setText(fontMetrics().elidedText(text, Qt::ElideRight, 200));
    // Label and tooltip get the full text because the visible one may have been cut.
    setSemanticLabel(text);
    setToolTip(text);
    setEnabled(enabled);
}

void PsPick::toggleMenu() {
    // A press while the menu is there closes it and does not open a second one.
    if (m_menu) {
        m_menu->close();
        return;
    }
    m_menu = new TlMenu(m_choices, this);
    // At least as wide as the button; the 0 leaves the height to the menu's own hint.
    const QSize size = m_menu->sizeHint().expandedTo(QSize(width(), 0));
    QPoint at = mapToGlobal(QPoint(0, height() + 4));
    if (QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // Flips the menu above the button when it would pass the lower edge. With the edge at
        // 1079, a button top at 856 and height 40, the menu would start at 900; 240 high it would
        // reach 1140, so it moves to 856 - 4 - 240 = 612.
        if (at.y() + size.height() > area.bottom()) at.setY(mapToGlobal(QPoint(0, -4 - size.height())).y());
        // Shifts the menu left when it would pass the right edge: on an area from 0 to 1919, a 200
        // wide menu at 1800 moves to 1719. The inner qMax keeps the upper bound from dropping
        // below the lower one when the menu is wider than the area.
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - size.width())));
    }
    m_menu->setGeometry(QRect(at, size));
    m_menu->show();
    m_menu->setFocus(Qt::PopupFocusReason);
}

// An empty `press` gives a disabled button that only displays its date.
TlButton* psDateButton(const QString& text, std::function<void()> press) {
    auto* button = new TlButton(text, TlButtonVariant::outline);
    button->setMinimumButtonHeight(40);
    button->setLeadingIcon(psicon::calendar);
    button->setMinimumWidth(160);
    button->setEnabled(bool(press));
    if (press) QObject::connect(button, &TlButton::clicked, button, [press] { press(); });
    return button;
}

// ---- colour swatch ----

ProjectColorSwatch::ProjectColorSwatch(const QColor& color, bool selected, std::function<void()> tap, QWidget* parent)
    : QWidget(parent), m_color(color), m_selected(selected), m_tap(std::move(tap)) {
    setFixedSize(sizeHint());
    tlEnsureAccessibility();
    // One condition, an empty tap, decides focus, cursor and enabled state together, so a
    // read-only swatch is skipped by the Tab key and painted faint.
    setFocusPolicy(m_tap ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(m_tap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setEnabled(bool(m_tap));
    // The swatch shows no text, so its colour code, such as #3B7AD4, serves as its name.
    setAccessibleName(color.name(QColor::HexRgb).toUpper());
}

void ProjectColorSwatch::setSelected(bool selected) {
    // Without a real change there is no repaint and nothing is announced, which matters because
    // the whole palette is set again after each form change.
    if (selected == m_selected) return;
    m_selected = selected;
    update();
    QAccessible::State changed;
    // Marks which state changed, not its new value, so it is true when a swatch is deselected as
    // well. The new value is read through accessibleState, hence m_selected is updated first.
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    tlNotifyAccessible(&event);
}

void ProjectColorSwatch::accessibleState(QAccessible::State& state) const {
    state.checkable = true;
    state.checked = m_selected;
}

void ProjectColorSwatch::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) p.setOpacity(0.45);
    const QRectF circle(3, 3, 36, 36);
    // Drawn before the disc so that only a rim 2 wide shows around it.
    if (m_selected) {
        QColor glow = m_color;
        glow.setAlphaF(0.35);
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(circle.adjusted(-2, -2, 2, 2));
    }
    p.setBrush(m_color);
    p.setPen(m_selected ? QPen(c.surface, 3) : Qt::NoPen);
    // A pen is centred on its outline, so the 3 wide ring would stick out by 1.5. Shrinking the
    // circle by 1.5 on each side, from 36 to 33 across, brings the outer edge back to 36.
    p.drawEllipse(m_selected ? circle.adjusted(1.5, 1.5, -1.5, -1.5) : circle);
    if (m_selected) TlIcons::check.paint(p, circle, 18, c.onAccent);
    if (hasFocus()) {
        QPainterPath ring;
        ring.addEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        tlPaintFocusMark(p, this, ring);
    }
}

void ProjectColorSwatch::mouseReleaseEvent(QMouseEvent* event) {
    // Sliding off the swatch before letting go cancels the click.
    if (m_tap && rect().contains(event->position().toPoint())) m_tap();
}

void ProjectColorSwatch::keyPressEvent(QKeyEvent* event) {
    if (m_tap && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        m_tap();
        return;
    }
    // Keys that are not handled go to the base class, which lets them travel on to the parent.
    QWidget::keyPressEvent(event);
}

// ---- box and notice ----

PsBox::PsBox(QWidget* child, int padding, QWidget* parent) : TlOutlineBox(10, parent) {
    // The layout puts the child under the box, so the two are deleted together.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->addWidget(child);
}

namespace {

// Blue and gray take their colours from the theme's own surfaces; other tones use the shared
// table.
TlPillColors noticeColors(const TlColors& c, TlTone tone) {
    switch (tone) {
    case TlTone::blue: return {c.primarySoft, c.primaryText};
    case TlTone::gray: return {c.surface2, c.text2};
    default: return tlToneColors(c, tone);
    }
}

}  // namespace

PsNotice::PsNotice(TlTone tone, const TlIcon& icon, const QString& title, const QString& text, QWidget* button,
                   QWidget* parent)
    : QWidget(parent), m_tone(tone), m_icon(icon) {
    auto* row = new QHBoxLayout(this);
    // The icon is painted and not part of the layout, so the left margin reserves its place: 12
    // before it, 18 for it and 10 after it, 40 in all. It has to match the rectangle used in
    // paintEvent.
    row->setContentsMargins(12 + 18 + 10, 12, 12, 12);
    row->setSpacing(10);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    // An empty title adds no label, so the text moves up and leaves no blank line.
    if (!title.isEmpty()) column->addWidget(psText(title, tlTextRoles().bodyStrong));
    column->addWidget(psText(text, tlTextRoles().caption));
    row->addLayout(column, 1);
    if (button) row->addWidget(button, 0, Qt::AlignVCenter);
}

void PsNotice::paintEvent(QPaintEvent*) {
    const TlPillColors colors = noticeColors(TlTheme::of(this).colors(), m_tone);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colors.background);
    p.drawRoundedRect(QRectF(rect()), 8, 8);
    m_icon.paint(p, QRectF(12, 12, 18, 18), 18, colors.foreground);
}

// ---- navigation entry ----

PsNavItem::PsNavItem(const QString& label, const TlIcon& icon, bool selected, bool danger, std::function<void()> tap,
                     QWidget* parent)
    : QWidget(parent), m_label(label), m_icon(icon), m_selected(selected), m_danger(danger), m_tap(std::move(tap)) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);
    tlSetAccessibleRole(this, QAccessible::PageTab);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Tells the layout to ask heightForWidth; without it an entry whose label wraps would keep the
    // height of the size hint.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void PsNavItem::setSelected(bool selected) {
    if (selected == m_selected) return;
    m_selected = selected;
    update();
}

void PsNavItem::setLabel(const QString& label) {
    if (label == m_label) return;
    m_label = label;
    setAccessibleName(label);
    // A new label may need another number of lines, so the layout has to ask for the height again.
    // A change of selection only needs a repaint.
    updateGeometry();
    update();
}

namespace {
// The label's room in an entry of the given width: after the icon, before the end.
QRect navLabelRoom(int width, int height) { return QRect(38, 0, width - 46, height); }
}  // namespace

QSize PsNavItem::sizeHint() const {
    return QSize(180, heightForWidth(180));
}

// Measures the label in the same room that paintEvent draws it in; the 1000 is merely ample
// height. At width 180 the room is 134 wide. With a line spacing of 17, a label on two lines needs
// 34, giving 34 + 16 = 50, while one line stays at 38.
int PsNavItem::heightForWidth(int width) const {
    const QFontMetrics metrics(tlTextRoles().bodyStrong.font());
    const QRect room = navLabelRoom(width, 1000);
    const QRect needed = metrics.boundingRect(room, Qt::AlignLeft | Qt::TextWordWrap, m_label);
    return needed.height() > metrics.lineSpacing() ? qMax(38, needed.height() + 16) : 38;
}

void PsNavItem::paintEvent(QPaintEvent*) {
    const TlColors& c = TlTheme::of(this).colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 10, 10);
    if (m_selected) p.fillPath(shape, c.primarySoft);
    // Danger comes before selection: a selected dangerous entry gets the selected background but
    // keeps its red ink.
    const QColor ink = m_danger ? c.redText : m_selected ? c.text : c.text2;
    m_icon.paint(p, QRectF(10, (height() - 18) / 2.0, 18, 18), 18, ink);
    QFont font = tlTextRoles().bodyStrong.font();
    p.setFont(font);
    p.setPen(ink);
    const QRect text = navLabelRoom(width(), height());
    const QFontMetrics metrics(font);
    // A label that fits is drawn without word wrapping, so it stays on one line.
    if (metrics.horizontalAdvance(m_label) <= text.width())
        p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, m_label);
    else  // two lines between words; a single word longer than the room is cut
        p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, m_label);
    if (tlShowsFocusMark(this)) tlPaintFocusMark(p, this, shape);
}

void PsNavItem::mouseReleaseEvent(QMouseEvent* event) {
    // As with the swatch, letting go outside the entry does nothing. The entry does not select
    // itself; that is left to a call of setSelected.
    if (m_tap && rect().contains(event->position().toPoint())) m_tap();
}

void PsNavItem::keyPressEvent(QKeyEvent* event) {
    if (m_tap && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        m_tap();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace tallowen

#include "moc_project_settings_parts.cpp"
