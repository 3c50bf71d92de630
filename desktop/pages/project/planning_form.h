#pragma once
// Small parts shared by the planning dialogs of a software project (issues, epics, sprints): a caption over
// a control, a drop-down of choices that carry an optional id, a check box row and the error line.
#include <QVariant>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/widgets/tl_accessible.h"
#include "core/widgets/tl_combo_field.h"
#include "desktop/utils/desk_toggle_row.h"

namespace tallowen {

class TlCheckBox;
class TlLabel;

// One entry of a choice field: the text shown and the id it carries (none for "no choice").
struct PlanningChoice {
    QString label;
    std::optional<QString> id;
    bool operator==(const PlanningChoice&) const = default;
};

// A drop-down over choices that carry ids (the kit's dense drop-down, found by typing part of a label); it
// knows which id is shown.
class PlanningChoiceBox : public TlComboField {
    Q_OBJECT
public:
    explicit PlanningChoiceBox(const QString& accessibleName, QWidget* parent = nullptr);
    // Replaces the entries and shows the one carrying `shown` (the first when none carries it); reports no
    // change while doing so.
    void setChoices(const QList<PlanningChoice>& choices, const std::optional<QString>& shown);
    const QList<PlanningChoice>& choices() const { return m_choices; }
    // The id of the entry shown.
    std::optional<QString> currentId() const;
    // Shows the entry carrying `id` (the first when none does); true when one carries it.
    bool showId(const std::optional<QString>& id);
    // The entries as a list shows them: how many, which is shown (-1 for none) and its label.
    int count() const { return int(m_choices.size()); }
    int currentIndex() const;
    void setCurrentIndex(int index);
    QString currentText() const;
    QSize sizeHint() const override;

signals:
    // A person chose an entry.
    void chosen(const std::optional<QString>& id);

private:
    QList<PlanningChoice> m_choices;
};

// The caption over a control, in the small secondary label style.
QWidget* planningLabelled(const QString& caption, QWidget* control);

// A box with its text, the box on the left; the whole row toggles (a click, Space).
class PlanningCheckRow : public DeskToggleRow, public TlAccessibleControl {
    Q_OBJECT
public:
    explicit PlanningCheckRow(const QString& label, QWidget* parent = nullptr);
    bool isChecked() const;
    void setChecked(bool checked);

    // Assistive technology reads the row, which takes the focus, as the check box it is.
    QAccessible::Role accessibleRole() const override { return QAccessible::CheckBox; }
    void accessibleState(QAccessible::State& state) const override;
    QStringList accessibleActions() const override;
    void doAccessibleAction(const QString& name) override;

signals:
    void toggled(bool checked);

protected:
    void changeEvent(QEvent* event) override;

private:
    // Flips the box unless the row is disabled, and says so.
    void toggle() override;
    TlCheckBox* m_box;
};

// The error line of a dialog: red text, hidden while there is none.
TlLabel* planningErrorLine();
void setPlanningError(TlLabel* line, const std::optional<QString>& error);

}  // namespace tallowen

namespace tallowen {
class TlTextArea;
// Keeps the area's text at most `*limit` characters (the limit may change while the area is shown; a text
// over a lowered limit is cut at the next edit).
void planningLimitText(TlTextArea* area, std::function<int()> limit);
}  // namespace tallowen

namespace tallowen {
// Closes the overlay holding `dialog` with `result`; a dialog shown outside an overlay just closes.
void planningClose(QWidget* dialog, const QVariant& result);
}  // namespace tallowen
