#pragma once
// The options menu of a desktop Home card: the card's own entries, then moving the card to the other
// column (where the kind may stand there) and removing it.
//
//   auto* menu = new DeskWidgetMenu(HomeWidgetId::todo, HomeColumn::side, title, {}, actions);
//
// The menu changes nothing itself: `actions` reach the layout (the page reads the layout current at the
// moment of the choice and moves the card to the top of the other column, or removes it).
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/widgets/tl_icon_button.h"
#include "features/home/data/home_widget_id.h"

namespace tallowen {

class TlLabel;

class TlPopoverMenu;

// One entry a card adds to its menu: an action, a heading that is no action, a divider, or a widget of
// the card's own (made each time the menu opens; choosing in it does not close the menu).
struct DeskMenuEntry {
    enum class Kind { item, heading, divider, widget };
    Kind kind = Kind::item;
    TlIcon icon;
    QString label;
    std::function<void()> action;
    TlColorRole color = nullptr;  // the label's and icon's colour; none for the menu's own
    std::function<QWidget*()> make;

    static DeskMenuEntry item(const TlIcon& icon, const QString& label, std::function<void()> action,
                              TlColorRole color = nullptr) {
        return {Kind::item, icon, label, std::move(action), color, {}};
    }
    static DeskMenuEntry heading(const QString& label) { return {Kind::heading, {}, label, {}, nullptr, {}}; }
    static DeskMenuEntry divider() { return {Kind::divider, {}, {}, {}, nullptr, {}}; }
    static DeskMenuEntry widget(std::function<QWidget*()> make) {
        return {Kind::widget, {}, {}, {}, nullptr, std::move(make)};
    }
};

// What the menu's own entries do.
struct DeskWidgetMenuActions {
    std::function<void(HomeWidgetId id, HomeColumn target)> moveTo;
    std::function<void(HomeWidgetId id)> remove;
};

class DeskWidgetMenu : public TlIconButton {
    Q_OBJECT
public:
    DeskWidgetMenu(HomeWidgetId id, HomeColumn column, const QString& title, QList<DeskMenuEntry> entries,
                   DeskWidgetMenuActions actions, QWidget* parent = nullptr);

    // Whether a card of `id` standing in `column` may move to the other column: always to the main
    // column, to the side column only when the kind is not main-only.
    static bool canMove(HomeWidgetId id, HomeColumn column);
    static HomeColumn otherColumn(HomeColumn column);

    // The menu's content as it opens now (owned by the caller).
    TlPopoverMenu* buildMenu();
    // Opens the menu, or closes it when open.
    void toggleMenu();
    // The card's title named in the tooltip (after a change of locale).
    void setTitle(const QString& title);

private:
    void setLabel(const QString& label);

    HomeWidgetId m_id;
    HomeColumn m_column;
    QString m_title;
    QList<DeskMenuEntry> m_entries;
    DeskWidgetMenuActions m_actions;
};

// A line among menu entries that is no action: small, bold and faint.
class DeskMenuHeading : public QWidget {
    Q_OBJECT
public:
    explicit DeskMenuHeading(const QString& text, QWidget* parent = nullptr);
    TlLabel* label() const { return m_label; }

private:
    TlLabel* m_label;
};

}  // namespace tallowen
