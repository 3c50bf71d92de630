#pragma once
// The all-fields page of one task: its schedule, phase, the signed-in user's notification, billable, the
// tasks that block it and who created it. Shown at a task's "fields" location.
#include <QString>
#include <QWidget>

#include <QList>
#include <optional>

#include "core/widgets/tl_button_base.h"
#include "core/widgets/tl_keyed.h"
#include "features/tasks/data/task_detail.h"
#include "features/tasks/data/task_options.h"
#include "core/utils/tl_tone.h"
#include "core/theme/tl_icon.h"

class QVBoxLayout;

namespace tallowen {

class Container;
class StateWatcher;
class TlLabel;
class TlListCard;
class TlSectionTitle;
class TlStatePart;
class TlSwitchRow;

// A row of the page: a tone badge with an icon, the label and the value at the end; a button only with an
// action.
class TaskFieldsRow : public TlButtonBase {
    Q_OBJECT
public:
    TaskFieldsRow(const TlIcon& icon, TlTone tone, const QString& label, const QString& value, bool tappable,
                  QWidget* parent = nullptr);
    QString value() const;
    void setTexts(const QString& label, const QString& value);
    bool isTappable() const { return m_tappable; }
    void setTappable(bool tappable);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool inputBlocked() const override { return !m_tappable; }

private:
    TlIcon m_icon;
    TlTone m_tone;
    bool m_tappable;
    QWidget* m_badge;
    TlLabel* m_title;
    TlLabel* m_value;
};

class TaskFieldsScreen : public QWidget {
    Q_OBJECT
public:
    TaskFieldsScreen(Container& container, QString projectId, QString taskId, QWidget* parent = nullptr);
    ~TaskFieldsScreen() override;

    bool canEdit() const { return m_canEdit; }
    TaskFieldsRow* startRow() const { return m_start; }
    TaskFieldsRow* dueRow() const { return m_due; }
    TaskFieldsRow* phaseRow() const { return m_phase; }
    TlSwitchRow* notifyRow() const { return m_notify; }
    TlSwitchRow* billableRow() const { return m_billable; }
    // "Add" beside "Blocked by"; null without the right to edit.
    QWidget* addBlockerButton() const;
    // The remove buttons of the dependencies.
    QList<QWidget*> removeButtons() const;
    // Who created the task and when; null while the task does not say.
    TlLabel* footer() const;

private:
    // The constructor's sections, in their order on the page.
    void addScheduleSection(QVBoxLayout* content);
    void addDetailsSection(QVBoxLayout* content);
    void addBlockersSection(QVBoxLayout* content);
    void rebuild();

    Container& m_container;
    QString m_projectId;
    QString m_taskId;
    bool m_canEdit = false;
    StateWatcher* m_watcher = nullptr;
    std::optional<TaskDetail> m_task;  // the task shown
    QList<PhaseOption> m_phases;
    QWidget* m_body;
    QVBoxLayout* m_column;
    TlStatePart* m_state = nullptr;  // the task's loading or failure
    QWidget* m_content = nullptr;    // the sections, once the task is there
    TlSectionTitle* m_scheduleTitle = nullptr;
    TlSectionTitle* m_detailsTitle = nullptr;
    TlSectionTitle* m_blockedTitle = nullptr;
    TlStatePart* m_blockersState = nullptr;
    TlLabel* m_none = nullptr;
    TlListCard* m_blockersCard = nullptr;
    TlKeyedList<TaskDependency, QWidget>* m_blockers = nullptr;
    TaskFieldsRow* m_start = nullptr;
    TaskFieldsRow* m_due = nullptr;
    TaskFieldsRow* m_phase = nullptr;
    TlSwitchRow* m_notify = nullptr;
    TlSwitchRow* m_billable = nullptr;
    QWidget* m_addBlocker = nullptr;
    QList<QWidget*> m_removes;
    TlLabel* m_footer = nullptr;
};

}  // namespace tallowen
