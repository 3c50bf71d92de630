#pragma once
// Recurrence of a task: the field list's row (a switch, and once the task repeats a button naming the repeat
// type) and the dialog in which the schedule is edited and saved.
//
//   showRecurringDialog(this, container, key, schedule);   // an overlay; closes itself after a save
#include <QList>
#include <QString>
#include <QWidget>

#include "features/tasks/data/recurring_schedule.h"
#include "features/tasks/data/task_detail.h"
#include "features/tasks/data/task_key.h"
#include "features/tasks/data/task_options.h"

class QLineEdit;
class QVBoxLayout;

namespace tallowen {

class AppLocalizations;
class Container;
class StateWatcher;
class TlButton;
class TlChip;
class TlComboField;
class TlDialog;
class TlKeyedChildren;
struct TlKeyedPart;
class TlLabel;
class TlOverlayRoute;
class TlSwitch;
class TlTextButton;

class RecurringValue : public QWidget {
    Q_OBJECT
public:
    RecurringValue(Container& container, TaskKey key, const TaskDetail& task, bool canEdit, QWidget* parent = nullptr);
    ~RecurringValue() override;
    void setTask(const TaskDetail& task, bool canEdit);

    TlSwitch* toggle() const { return m_switch; }
    // The repeat type's button; hidden while the task does not repeat.
    TlTextButton* typeButton() const { return m_type; }
    bool isBusy() const { return m_busy; }
    // What changing the switch does.
    void setRecurring(bool on);
    // Opens the dialog for the loaded schedule (nothing before it loaded).
    void openDialog();

private:
    void rebuild();

    Container& m_container;
    TaskKey m_key;
    TaskDetail m_task;
    bool m_canEdit;
    bool m_busy = false;
    bool m_loaded = false;
    RecurringSchedule m_schedule;
    TlSwitch* m_switch;
    TlTextButton* m_type;
    StateWatcher* m_watcher = nullptr;
};

class RecurringDialog : public QWidget {
    Q_OBJECT
public:
    RecurringDialog(Container& container, TaskKey key, const RecurringSchedule& schedule, QWidget* parent = nullptr);
    ~RecurringDialog() override;

    const RecurringSchedule& working() const { return m_working; }
    bool isSaving() const { return m_saving; }
    QString errorText() const;

    // The controls of the current type (null when the type has none).
    TlComboField* repeatsBox() const { return m_repeats; }
    TlComboField* targetStatusBox() const { return m_target; }
    TlComboField* dateBox() const { return m_date; }
    TlComboField* weekBox() const { return m_week; }
    TlComboField* weekdayBox() const { return m_weekday; }
    QLineEdit* intervalField() const { return m_interval; }
    QList<TlChip*> modeChips() const { return m_modeChips; }
    QList<TlChip*> monthlyChips() const { return m_monthlyChips; }
    QList<TlChip*> weekdayChips() const { return m_dayChips; }
    TlButton* saveButton() const { return m_save; }
    TlButton* cancelButton() const { return m_cancel; }

    // The edits the controls make.
    void setWorking(const RecurringSchedule& schedule);
    void save();

    QSize sizeHint() const override;

private:
    void rebuild();
    // The steps of rebuild: the parts of each section, then the fields found in them.
    void addModeParts(QList<TlKeyedPart>& parts, const AppLocalizations& l10n);
    void addRepeatParts(QList<TlKeyedPart>& parts, const AppLocalizations& l10n);
    void addMonthlyParts(QList<TlKeyedPart>& parts, const AppLocalizations& l10n);
    void takeParts();
    int fieldsHeight() const;
    // Writes the stored interval into the field (the maximum for a larger number, 1 for none).
    void showStoredInterval();

    Container& m_container;
    TaskKey m_key;
    RecurringSchedule m_working;
    bool m_saving = false;
    QString m_error;
    StateWatcher* m_watcher = nullptr;
    QList<StatusOption> m_statuses;
    QVBoxLayout* m_fields;
    TlKeyedChildren* m_parts = nullptr;  // the form's parts, kept by what they are
    QWidget* m_fieldsBox;
    QWidget* m_scroll = nullptr;
    TlDialog* m_dialog = nullptr;
    TlLabel* m_title = nullptr;
    TlLabel* m_errorLabel;
    TlButton* m_save;
    TlButton* m_cancel;
    TlComboField* m_repeats = nullptr;
    TlComboField* m_target = nullptr;
    TlComboField* m_date = nullptr;
    TlComboField* m_week = nullptr;
    TlComboField* m_weekday = nullptr;
    QLineEdit* m_interval = nullptr;
    QList<TlChip*> m_modeChips;
    QList<TlChip*> m_monthlyChips;
    QList<TlChip*> m_dayChips;
};

// Opens the dialog over the context's window; a click outside closes it without saving.
TlOverlayRoute* showRecurringDialog(QWidget* context, Container& container, const TaskKey& key,
                                    const RecurringSchedule& schedule);

}  // namespace tallowen
