/*
 * Builds and paints the small controls around the portal's staff lists. The card lays out a table
 * over its pager, cuts both to round corners and covers the cut with a child widget that draws the
 * border. The two menus work differently: the row menu builds its content anew from the stored
 * entries at each press, while the pill menu keeps a pointer to its menu, so that a second press
 * can close it. The rim, the pill and the pill's face lie in no layout, so the resize handlers
 * place them by hand.
 */
#include "features/portal/presentation/desk_cp_list_controls.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_paint.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {
constexpr qreal kCardRadius = 14;
constexpr int kRowMenuSize = 32;
}  // namespace

// ---- card ----

// The card's border, drawn over the table so that its corners stay round.
class DeskCpCard::Rim : public QWidget {
public:
    // The rim lies over the whole card; without this attribute it would take the clicks meant for
    // the table and the pager.
    explicit Rim(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(TlTheme::of(this).colors().border, 1));
        p.setBrush(Qt::NoBrush);
        // A one-pixel pen is centred on its path. Half a pixel inwards, the line fills exactly the
        // outermost pixel, and the radius shrinks by the same half, from 14 to 13.5, to follow the
        // card's curve.
        p.drawPath(tlRoundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCardRadius - 0.5));
    }
};

DeskCpCard::DeskCpCard(QWidget* table, DeskPager* footer, QWidget* parent)
    : QWidget(parent), m_table(table), m_footer(footer), m_rim(new Rim(this)) {
    auto* column = new QVBoxLayout(this);
    // One pixel on each side keeps the table and the pager off the border line.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    if (table) column->addWidget(table, 1);
    if (footer) column->addWidget(footer);
    // The rim was created first, and widgets added to the layout become children stacked above it,
    // so it is lifted back to the top.
    m_rim->raise();
}

void DeskCpCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The table and the pager are cut to the rounded shape; the rim's smooth line covers the cut.
    QPainterPath shape = tlRoundedPath(QRectF(rect()), kCardRadius);
    // A region knows whole pixels only, so its round corners are stepped. It fits one size and has
    // to be rebuilt at each resize.
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
    m_rim->setGeometry(rect());
    m_rim->raise();
}

void DeskCpCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(tlRoundedPath(QRectF(rect()), kCardRadius), TlTheme::of(this).colors().surface);
}

// ---- row menu ----

DeskCpRowMenu::DeskCpRowMenu(const QString& rowLabel, const QList<DeskCpMenuEntry>& entries, QWidget* parent)
    : QWidget(parent), m_button(new TlIconButton(TlIcons::moreHoriz, QString(), kRowMenuSize, this)),
      m_rowLabel(rowLabel), m_entries(entries) {
    m_button->setStyle(TlIconButtonStyle::ghost);
    m_button->setIconSize(20);
    m_button->setIconColorRole(&TlColors::text2);
    m_button->setFocusPolicy(Qt::StrongFocus);
    auto* row = new QVBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // At the row's end also where its column grows to fill the table (a last column does), so the menu of every
    // list stands in one place whatever columns come before it.
    row->addWidget(m_button, 0, Qt::AlignRight | Qt::AlignVCenter);
    setFocusProxy(m_button);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_button, &QAbstractButton::clicked, this, [this] { toggle(); });
    // The function reads m_rowLabel when it runs, so a later run picks up the label last set.
    tlBindTexts(this, [this](const AppLocalizations& l10n) {
        m_button->setToolTip(l10n.deskCpcActions(m_rowLabel));
        m_button->setAccessibleName(l10n.deskCpcActions(m_rowLabel));
    });
}

void DeskCpRowMenu::setEntries(const QList<DeskCpMenuEntry>& entries) {
    // Only stored: toggle() reads the list at the next press.
    m_entries = entries;
}

void DeskCpRowMenu::setRowLabel(const QString& rowLabel) {
    m_rowLabel = rowLabel;
    const QString tip = tlCatalogue(this).deskCpcActions(rowLabel);
    m_button->setToolTip(tip);
    m_button->setAccessibleName(tip);
}

QWidget* DeskCpRowMenu::openMenu() const {
    TlPopover* popover = TlPopover::openFor(m_button);
    return popover ? popover->content() : nullptr;
}

void DeskCpRowMenu::toggle() {
    auto* menu = new TlPopoverMenu(180);
    for (const DeskCpMenuEntry& entry : std::as_const(m_entries))
        menu->addItem(entry.icon, entry.label, entry.action, entry.action ? entry.color : nullptr);
    TlPopover::toggle(m_button, menu, QPoint(0, 4));
}

QSize DeskCpRowMenu::sizeHint() const {
    return QSize(kRowMenuSize, kRowMenuSize);
}

// ---- form row ----

DeskCpFormRow::DeskCpFormRow(const QString& label, QWidget* field, QWidget* parent)
    : QWidget(parent), m_label(new TlLabel(label)), m_field(field) {
    m_label->setStyleRole(&TlTextTheme::captionStrong, &TlColors::text2);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 14);
    column->setSpacing(6);
    column->addWidget(m_label);
    // Without a field the row is just the caption and the space below it.
    if (field) {
        column->addWidget(field);
        // The caption names the field for assistive technology unless it has a name of its own.
        if (field->accessibleName().isEmpty()) field->setAccessibleName(label);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// ---- pill menu ----

// Over the pill: the hover ink and the focus mark on its round shape.
class DeskCpPillMenu::Face : public QWidget {
public:
    explicit Face(DeskCpPillMenu* button) : QWidget(button), m_button(button) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(rect());
        // The face takes no mouse events itself, so the state to show comes from the button. Half
        // the height as radius gives fully round ends: 12 for a pill 24 high.
        tlPaintInk(p, m_button, tlRoundedPath(r, r.height() / 2), m_button->inkState());
    }

private:
    DeskCpPillMenu* m_button;
};

DeskCpPillMenu::DeskCpPillMenu(const QString& text, const QString& accessibleLabel, TlTone tone, QWidget* parent)
    : TlButtonBase(1, parent), m_pill(new TlPill(text, tone, this)), m_face(new Face(this)),
      m_accessibleLabel(accessibleLabel) {
    m_pill->setIcon(TlIcons::expandMore);
    // Presses fall through the pill to the button, where hitButton() tests them against the pill's
    // place.
    m_pill->setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(accessibleLabel);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_menu && m_menu->isVisible()) closeMenu();
        else openMenu();
    });
}

void DeskCpPillMenu::setPill(const QString& text, TlTone tone) {
    m_pill->setLabel(text);
    m_pill->setTone(tone);
    updateGeometry();
    // A new text changes the pill's width, but the control may keep its size in its cell, and then
    // no resize event would come to place the pill.
    placePill();
}

void DeskCpPillMenu::setEntries(const QList<DeskCpPillChoice>& entries, std::function<void(int)> onChoose) {
    m_entries = entries;
    m_onChoose = std::move(onChoose);
    // Without a menu the entries are only stored; openMenu() builds from them later.
    if (!m_menu) return;
    QList<DeskChoice> choices;
    for (int i = 0; i < m_entries.size(); ++i) choices.append(DeskChoice{m_entries.at(i).label, m_entries.at(i).current, [] {}});
    m_menu->setEntries(choices);
}

void DeskCpPillMenu::openMenu() {
    // m_menu is a QPointer and turns null by itself when the menu is deleted; until then no second
    // menu is made.
    if (m_menu) return;
    QList<DeskChoice> choices;
    for (int i = 0; i < m_entries.size(); ++i) {
        // The index is the link between menu and entries: with three entries and the second one
        // current, choosing the third calls m_onChoose(2) and choosing the second calls nothing.
        choices.append(DeskChoice{m_entries.at(i).label, m_entries.at(i).current, [this, i] {
                                      // Read at the time of the choice: the entries may have changed meanwhile.
                                      if (i < m_entries.size() && !m_entries.at(i).current && m_onChoose) m_onChoose(i);
                                  }});
    }
    m_menu = new TlMenu(choices, this);
    m_menu->popUp(this);
}

void DeskCpPillMenu::closeMenu() {
    if (m_menu) m_menu->close();
}

void DeskCpPillMenu::accessibleState(QAccessible::State& state) const {
    TlButtonBase::accessibleState(state);
    state.hasPopup = true;
    state.expandable = true;
    state.expanded = m_menu && m_menu->isVisible();
}

QSize DeskCpPillMenu::sizeHint() const {
    return m_pill->sizeHint();
}

void DeskCpPillMenu::resizeEvent(QResizeEvent* event) {
    TlButtonBase::resizeEvent(event);
    placePill();
}

void DeskCpPillMenu::placePill() {
    // At its own width from the start of the place, in the middle of its height.
    const QSize size = m_pill->sizeHint().boundedTo(this->size());
    const QRect at(QPoint(0, (height() - size.height()) / 2), size);
    // Mirrors the place for right-to-left languages. A pill of 90 by 24 in a room of 200 by 40
    // goes to (0, 8), or to (110, 8) when mirrored.
    m_pill->setGeometry(QStyle::visualRect(layoutDirection(), rect(), at));
    m_face->setGeometry(m_pill->geometry());
    m_face->raise();
}

bool DeskCpPillMenu::hitButton(const QPoint& pos) const {
    // Uses the rectangle placePill() last set, mirrored or not, so the free room beside the pill
    // takes no press.
    return m_pill->geometry().contains(pos);
}

// ---- multi chip ----

namespace {
QList<DeskFilterOption> filterOptions(const QList<std::pair<QString, QString>>& options) {
    QList<DeskFilterOption> list;
    // The pair holds the value first and the label second; the option's first member stays empty.
    for (const auto& [value, label] : options) list.append(DeskFilterOption{std::nullopt, value, label});
    return list;
}
}  // namespace

DeskCpMultiChip::DeskCpMultiChip(const QString& label, const QList<std::pair<QString, QString>>& options,
                                 const QStringList& selected, QWidget* parent)
    : DeskListFilter(label, selected, filterOptions(options), parent) {}

void DeskCpMultiChip::setChoices(const QList<std::pair<QString, QString>>& options) {
    setOptions(filterOptions(options));
}

}  // namespace tallowen
