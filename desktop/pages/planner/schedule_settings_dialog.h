#pragma once
// The working week of the team (working days and hours per day, saved for everybody) and this computer's
// "Show weekends" switch of the schedule. Closes with true after a save (the settings are read again, whatever
// became of the dialog meanwhile), false on Cancel and on a Save that changed nothing (nothing is sent).
#include <QSet>
#include <QWidget>

#include "features/planner/data/planner_records.h"

namespace tallowen {

class Container;
class TlButton;
class TlChip;
class TlSwitchRow;
class TlTextField;

class ScheduleSettingsDialog : public QWidget {
    Q_OBJECT
public:
    ScheduleSettingsDialog(Container& container, const PlannerSettings& settings, QWidget* parent = nullptr);

    const QSet<int>& workingDays() const { return m_days; }
    QList<TlChip*> dayChips() const { return m_chips; }
    TlSwitchRow* weekendSwitch() const { return m_weekends; }
    TlTextField* hoursField() const { return m_hours; }
    TlButton* saveButton() const { return m_save; }
    TlButton* cancelButton() const { return m_cancel; }
    bool isSaving() const { return m_saving; }
    // Saves when the input is valid (some working day, hours above 0 and at most 24) and differs from what was
    // stored; else does nothing.
    void save();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Container& m_container;
    QSet<int> m_days;
    QSet<int> m_storedDays;  // what the settings were opened with
    double m_storedHours;
    bool m_saving = false;
    QList<TlChip*> m_chips;
    TlSwitchRow* m_weekends = nullptr;
    TlTextField* m_hours = nullptr;
    TlButton* m_save = nullptr;
    TlButton* m_cancel = nullptr;
};

}  // namespace tallowen
