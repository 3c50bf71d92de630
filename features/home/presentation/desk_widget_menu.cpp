/*
 * Puts a card's options behind an icon button and opens them as a popover menu. A click reaches
 * toggleMenu(), which closes an open popover or has buildMenu() make new content and opens that.
 * The content is made from m_entries, the card's place and its kind, so nothing has to be kept up
 * to date between openings. Choices go out through the callbacks in m_actions, and the button
 * itself moves or removes no card.
 */
#include "features/home/presentation/desk_widget_menu.h"

#include <QVBoxLayout>

#include "core/theme/tl_text_theme.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_text_binding.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

constexpr TlIcon kArrowBack{0xe5c4};     // arrow_back
constexpr TlIcon kArrowForward{0xe5c8};  // arrow_forward

}  // namespace

DeskWidgetMenu::DeskWidgetMenu(HomeWidgetId id, HomeColumn column, const QString& title,
                               QList<DeskMenuEntry> entries, DeskWidgetMenuActions actions, QWidget* parent)
    : TlIconButton(TlIcons::moreHoriz, QString(), 30, parent),
      m_id(id),
      m_column(column),
      m_title(title),
      m_entries(std::move(entries)),
      m_actions(std::move(actions)) {
    setIconSize(18);
    setIconColorRole(&TlColors::text2);
    // The label is put together from m_title at each call, so a change of language after
    // setTitle() keeps the newer title.
    tlBindTexts(this, [this](const AppLocalizations& l10n) { setLabel(l10n.deskHwOptions(m_title)); });
    connect(this, &QAbstractButton::clicked, this, &DeskWidgetMenu::toggleMenu);
}

void DeskWidgetMenu::setTitle(const QString& title) {
    m_title = title;
    setLabel(tlCatalogue(this).deskHwOptions(m_title));
}

// The button shows only an icon: its tooltip is also its name for assistive technology.
void DeskWidgetMenu::setLabel(const QString& label) {
    setToolTip(label);
    setAccessibleName(label);
}

// A main-only kind in the main column gives false, since the other column is the side one; the
// same kind in the side column gives true.
bool DeskWidgetMenu::canMove(HomeWidgetId id, HomeColumn column) {
    return otherColumn(column) == HomeColumn::main || !homeWidgetMainOnly(id);
}

HomeColumn DeskWidgetMenu::otherColumn(HomeColumn column) {
    return column == HomeColumn::main ? HomeColumn::side : HomeColumn::main;
}

TlPopoverMenu* DeskWidgetMenu::buildMenu() {
    const AppLocalizations& l10n = tlCatalogue(this);
    auto* menu = new TlPopoverMenu;
    for (const DeskMenuEntry& entry : std::as_const(m_entries)) {
        switch (entry.kind) {
            case DeskMenuEntry::Kind::item: menu->addItem(entry.icon, entry.label, entry.action, entry.color); break;
            case DeskMenuEntry::Kind::heading: menu->addWidget(new DeskMenuHeading(entry.label)); break;
            case DeskMenuEntry::Kind::divider: menu->addDivider(); break;
            case DeskMenuEntry::Kind::widget:
                // A widget entry without a maker is skipped.
                if (entry.make) menu->addWidget(entry.make());
                break;
        }
    }
    // The divider parts the card's entries from the menu's own, so a card without entries starts
    // straight with those.
    if (!m_entries.isEmpty()) menu->addDivider();
    const HomeWidgetId id = m_id;
    if (canMove(m_id, m_column)) {
        const HomeColumn target = otherColumn(m_column);
        const bool toMain = target == HomeColumn::main;
        menu->addItem(toMain ? kArrowBack : kArrowForward, toMain ? l10n.deskHwMoveToMain() : l10n.deskHwMoveToSide(),
                      [move = m_actions.moveTo, id, target] {
                          if (move) move(id, target);
                      });
        // This divider belongs to the move entry. A card that has no entries and cannot move gets
        // a menu with "Remove" alone.
        menu->addDivider();
    }
    menu->addItem(TlIcons::deleteIcon, l10n.deskHwRemove(),
                  [remove = m_actions.remove, id] {
                      if (remove) remove(id);
                  },
                  &TlColors::redText);
    return menu;
}

void DeskWidgetMenu::toggleMenu() {
    if (TlPopover* open = TlPopover::openFor(this)) {
        open->close();
        return;
    }
    TlPopoverMenu* menu = buildMenu();
    // Opens below the button, its right edge at the button's.
    const int menuWidth = qMax(menu->minimumWidth(), menu->sizeHint().width());
    TlPopover::open(this, menu, QPoint(width() - menuWidth, 6));
}

DeskMenuHeading::DeskMenuHeading(const QString& text, QWidget* parent) : QWidget(parent), m_label(new TlLabel(text)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 4);
    m_label->setStyleRole(&TlTextTheme::microStrong, &TlColors::text3);
    column->addWidget(m_label);
    // Keyboard focus passes over the heading, as there is nothing to choose in it.
    setFocusPolicy(Qt::NoFocus);
}

}  // namespace tallowen
