#pragma once
// The list controls the portal's staff pages share: the card around a table and its pager, the row's
// more-actions menu, a caption over a form field, the status pill that changes its status, and the
// multi-select filter chip. They keep nothing: values come from the caller and every change goes back
// through a callback or a signal.
//
//   auto* card = new DeskCpCard(table, pager);
//   auto* menu = new DeskCpRowMenu(row.number, {{TlIcons::edit, l10n.edit(), [this, id] { edit(id); }},
//                                               {TlIcons::deleteIcon, l10n.delete_(), {}}});  // disabled
//   auto* status = new DeskCpPillMenu(name, l10n.status(), tone, choices, row.status,
//                                     [this, id](const Status& s) { setStatus(id, s); });
//   auto* chip = new DeskCpMultiChip(l10n.status(), {{"open", l10n.open()}, {"done", l10n.done()}}, query.statuses);
//   connect(chip, &DeskCpMultiChip::changed, this, [this](const QStringList& statuses) { ... });
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <utility>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_icon.h"
#include "core/theme/tl_tones.h"
#include "core/widgets/tl_button_base.h"
#include "core/widgets/tl_menu_chip.h"

namespace tallowen {

class DeskPager;
class TlIconButton;
class TlLabel;
class TlPill;

// A bordered card (surface, a 1-pixel border, corners of 14) holding a table, which takes all the height
// the pager under it leaves.
class DeskCpCard : public QWidget {
    Q_OBJECT
public:
    DeskCpCard(QWidget* table, DeskPager* footer, QWidget* parent = nullptr);
    QWidget* table() const { return m_table; }
    DeskPager* footer() const { return m_footer; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Rim;
    QWidget* m_table;
    DeskPager* m_footer;
    Rim* m_rim;
};

// An entry of a row menu: an 18-pixel icon and a label; without an action it is shown disabled.
struct DeskCpMenuEntry {
    TlIcon icon;
    QString label;
    std::function<void()> action;
    TlColorRole color = nullptr;  // the label's and icon's colour (the danger red), none for the usual
};

// The more-actions button at the end of a table row: three dots, the tooltip "Actions for <row>". A press
// opens the menu of the caller's entries, a second press closes it.
class DeskCpRowMenu : public QWidget {
    Q_OBJECT
public:
    DeskCpRowMenu(const QString& rowLabel, const QList<DeskCpMenuEntry>& entries, QWidget* parent = nullptr);
    // The menu shown at the next press (an open menu keeps what it shows).
    void setEntries(const QList<DeskCpMenuEntry>& entries);
    void setRowLabel(const QString& rowLabel);
    TlIconButton* button() const { return m_button; }
    // The open menu's content, or null.
    QWidget* openMenu() const;
    void toggle();

    QSize sizeHint() const override;

private:
    TlIconButton* m_button;
    QString m_rowLabel;
    QList<DeskCpMenuEntry> m_entries;
};

// A caption (12.5, semi-bold, `text2`) above one form field, 6 between them and 14 under the field.
class DeskCpFormRow : public QWidget {
    Q_OBJECT
public:
    DeskCpFormRow(const QString& label, QWidget* field, QWidget* parent = nullptr);
    TlLabel* label() const { return m_label; }
    QWidget* field() const { return m_field; }

private:
    TlLabel* m_label;
    QWidget* m_field;
};

// An entry of a pill menu: the label, marked while it stands for the current value.
struct DeskCpPillChoice {
    QString label;
    bool current = false;
};

// A status pill (the tone's colours, a down chevron) that opens a menu of the values it may take, the
// current one marked; a press on the pill closes an open menu. Choosing the current value sends nothing,
// choosing another calls back with it; the pill changes when the caller gives it the new value.
class DeskCpPillMenu : public TlButtonBase {
    Q_OBJECT
public:
    DeskCpPillMenu(const QString& text, const QString& accessibleLabel, TlTone tone, QWidget* parent = nullptr);
    template <class T>
    DeskCpPillMenu(const QString& text, const QString& accessibleLabel, TlTone tone,
                   const QList<std::pair<T, QString>>& choices, const T& current,
                   std::function<void(const T&)> onChange, QWidget* parent = nullptr)
        : DeskCpPillMenu(text, accessibleLabel, tone, parent) {
        setChoices(choices, current, std::move(onChange));
    }

    // The pill's text and tone (a new current value).
    void setPill(const QString& text, TlTone tone);
    // The menu's entries and the current value; `onChange` receives a newly chosen value.
    template <class T>
    void setChoices(const QList<std::pair<T, QString>>& choices, const T& current,
                    std::function<void(const T&)> onChange) {
        QList<DeskCpPillChoice> entries;
        for (const auto& choice : choices) entries.append(DeskCpPillChoice{choice.second, choice.first == current});
        setEntries(entries, [choices, current, onChange](int index) {
            const T& value = choices.at(index).first;
            if (!(value == current) && onChange) onChange(value);
        });
    }
    // The untyped form: `onChoose` gets the index of an entry that is not the current one.
    void setEntries(const QList<DeskCpPillChoice>& entries, std::function<void(int)> onChoose);
    const QList<DeskCpPillChoice>& entries() const { return m_entries; }

    TlPill* pill() const { return m_pill; }
    TlMenu* menu() const { return m_menu; }
    void openMenu();
    void closeMenu();

    QSize sizeHint() const override;
    QAccessible::Role accessibleRole() const override { return QAccessible::ButtonMenu; }
    QString accessibleNameText() const override { return m_accessibleLabel; }
    void accessibleState(QAccessible::State& state) const override;

protected:
    void paintEvent(QPaintEvent*) override {}  // the pill and the face paint it
    void resizeEvent(QResizeEvent* event) override;
    // Only the pill takes presses (a table cell may give the control more room).
    bool hitButton(const QPoint& pos) const override;

private:
    class Face;
    void placePill();
    TlPill* m_pill;
    Face* m_face;
    QString m_accessibleLabel;
    QList<DeskCpPillChoice> m_entries;
    std::function<void(int)> m_onChoose;
    QPointer<TlMenu> m_menu;
};

// The multi-select filter chip of the portal's lists: "Status", or "Status · 2"; highlighted while
// anything is chosen. Ticking an option appends it to the chosen values, unticking removes it; chosen
// values no option offers stay and count. `changed` reports the complete new list.
class DeskCpMultiChip : public DeskListFilter {
    Q_OBJECT
public:
    // Options as (value, label), in menu order.
    DeskCpMultiChip(const QString& label, const QList<std::pair<QString, QString>>& options,
                    const QStringList& selected, QWidget* parent = nullptr);
    void setChoices(const QList<std::pair<QString, QString>>& options);
};

}  // namespace tallowen
