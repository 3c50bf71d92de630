#pragma once
// The rows of the customise sheet: the caption of a column, the frame every row sits in, the icon tile of a
// kind, the row of a card that is on the Home and the row of a card that can be added. The sheet decides
// which actions a row offers (onHomeRowOffer) and what they do; the rows only show them.
#include <QString>
#include <QWidget>
#include <functional>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_button_base.h"
#include "features/home/data/home_widget_id.h"

namespace tallowen {

class AppLocalizations;
class TlIconButton;
class TlLabel;

// The icon of each kind of card.
TlIcon homeWidgetIcon(HomeWidgetId id);

// The caption over a column's rows: upper case, small, bold and faint.
class HomeColumnLabel : public QWidget {
    Q_OBJECT
public:
    explicit HomeColumnLabel(const QString& caption, QWidget* parent = nullptr);
    TlLabel* label() const { return m_label; }

private:
    TlLabel* m_label;
};

// The frame of a sheet row: a bordered box with round corners around `content` (owned), 8 px of space
// below it.
class HomeRowFrame : public QWidget {
    Q_OBJECT
public:
    explicit HomeRowFrame(QWidget* content, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The tile of a kind: its icon on the soft colour of the kind's tone.
class HomeWidgetIcon : public QWidget {
    Q_OBJECT
public:
    explicit HomeWidgetIcon(HomeWidgetId id, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {38, 38}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HomeWidgetId m_id;
};

// A square or round button filled with a palette colour around an icon (the rows' remove and add).
class HomeFilledIconButton : public TlButtonBase {
    Q_OBJECT
public:
    HomeFilledIconButton(const TlIcon& icon, TlColorRole fill, TlColorRole ink, qreal radius,
                         QWidget* parent = nullptr);
    QSize sizeHint() const override { return {36, 36}; }
    QString accessibleNameText() const override { return toolTip(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TlIcon m_icon;
    TlColorRole m_fill;
    TlColorRole m_ink;
    qreal m_radius;
};

// Which actions the sheet offers on the row at `position` of a list of `count` rows: no move up for the
// first row, no move down for the last, and a switch to the other column only while the sheet shows two
// columns and the kind may stand in the side column.
struct OnHomeRowOffer {
    bool moveUp = false;
    bool moveDown = false;
    bool switchColumn = false;
    friend bool operator==(const OnHomeRowOffer&, const OnHomeRowOffer&) = default;
};
OnHomeRowOffer onHomeRowOffer(HomeWidgetId id, int position, int count, bool twoColumns);
// The switch's label for a row standing in `column`: "Move to the side column" or "Move to the main column".
QString onHomeSwitchLabel(const AppLocalizations& l10n, HomeColumn column);

// The actions of an on-Home row; an action left empty is not offered.
struct OnHomeRowActions {
    std::function<void()> remove;
    std::function<void()> moveUp;
    std::function<void()> moveDown;
    std::function<void()> switchColumn;
    QString switchColumnLabel;
};

// The row of a card on the Home: a drag handle, the kind's icon and title, the switch-column button (when
// offered) and the remove button. Assistive technology reads it as one list item with the actions "Move
// up", "Move down" and the switch's label, each when offered. With the keyboard, Up and Down on the handle
// move the row.
class OnHomeRow : public QWidget, public TlAccessibleControl {
    Q_OBJECT
public:
    OnHomeRow(HomeWidgetId id, int position, OnHomeRowActions actions, QWidget* parent = nullptr);

    HomeWidgetId kind() const { return m_id; }
    int position() const { return m_position; }
    QWidget* handle() const { return m_handle; }
    TlLabel* titleLabel() const { return m_title; }
    TlIconButton* switchButton() const { return m_switch; }
    HomeFilledIconButton* removeButton() const { return m_remove; }

    QAccessible::Role accessibleRole() const override { return QAccessible::ListItem; }
    QString accessibleNameText() const override;
    QStringList accessibleActions() const override;
    void doAccessibleAction(const QString& name) override;

signals:
    // The handle was dragged: the list starts moving the row at this position.
    void dragStarted(int position);

private:
    void retranslate(const AppLocalizations& l10n);

    HomeWidgetId m_id;
    int m_position;
    OnHomeRowActions m_actions;
    QWidget* m_handle;
    TlLabel* m_title;
    TlIconButton* m_switch = nullptr;
    HomeFilledIconButton* m_remove;
};

// The row of a card that can be added: the kind's icon, title and hint, and a round add button.
class HomeAddRow : public QWidget {
    Q_OBJECT
public:
    HomeAddRow(HomeWidgetId id, std::function<void()> onAdd, QWidget* parent = nullptr);
    HomeWidgetId kind() const { return m_id; }
    HomeFilledIconButton* addButton() const { return m_add; }

private:
    HomeWidgetId m_id;
    HomeFilledIconButton* m_add;
};

}  // namespace tallowen
