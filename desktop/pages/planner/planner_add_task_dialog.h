#pragma once
// The planner's add-task dialog: plans work for members on one day, either as a new task of a project or
// by taking one of the project's unassigned tasks; it dates the task, estimates it and assigns the checked
// members. A failed step keeps what was done, and Create again goes on from there.
#include <QCoroTask>
#include <QDate>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "features/planner/application/workload_add_task.h"

class QScrollArea;
class QVBoxLayout;

namespace tallowen {

class Container;
class DeskMenuChip;
class DeskSegmented;
class StateWatcher;
class TlButton;
class TlKeyedChildren;
class TlLabel;
class TlSearchField;
class TlTextField;

class PlannerAddTaskDialog : public QWidget {
    Q_OBJECT
public:
    // `planned` runs once a task was planned, whatever became of the dialog (it must not use the dialog).
    PlannerAddTaskDialog(Container& container, QDate day, QString memberId, std::function<void()> planned = {},
                         QWidget* parent = nullptr);
    ~PlannerAddTaskDialog() override;

    bool fromUnassigned() const { return m_fromUnassigned; }
    void setFromUnassigned(bool on);
    void selectProject(const QString& projectId);
    void pickTask(const TaskItem& task);
    void setDate(QDate date);
    void toggleAssignee(const QString& memberId);
    const QList<QString>& assignees() const { return m_assignees; }
    bool isBusy() const { return m_busy; }
    QString errorText() const { return m_errorText; }
    TlTextField* nameField() const { return m_name; }
    TlTextField* hoursField() const { return m_hours; }
    TlButton* primaryButton() const { return m_primary; }
    TlButton* cancelButton() const { return m_cancel; }
    // The primary button's action.
    void submit();

private:
    // Hours as the hours field shows them.
    QString hoursText(double hours) const;
    void rebuild();
    void rebuildMembers();
    void rebuildTasks();
    void setError(const QString& text);
    void setBusy(bool busy);

    Container& m_container;
    QDate m_day;
    QString m_memberId;
    std::function<void()> m_planned;
    StateWatcher* m_watcher = nullptr;
    bool m_fromUnassigned = false;
    std::optional<QString> m_projectId;
    std::optional<TaskItem> m_picked;
    QDate m_date;
    QList<QString> m_assignees;
    bool m_busy = false;
    QString m_errorText;
    std::shared_ptr<PlannerAddTaskProgress> m_progress = std::make_shared<PlannerAddTaskProgress>();

    DeskSegmented* m_mode = nullptr;
    DeskMenuChip* m_project = nullptr;
    TlTextField* m_name = nullptr;
    QWidget* m_unassigned = nullptr;
    TlLabel* m_pickFirst = nullptr;
    TlSearchField* m_taskSearch = nullptr;
    QScrollArea* m_taskScroll = nullptr;
    QVBoxLayout* m_taskList = nullptr;
    TlKeyedChildren* m_taskEntries = nullptr;
    TlButton* m_dateButton = nullptr;
    TlTextField* m_hours = nullptr;
    TlSearchField* m_memberSearch = nullptr;
    QVBoxLayout* m_memberList = nullptr;
    TlKeyedChildren* m_memberEntries = nullptr;
    TlLabel* m_error = nullptr;
    TlButton* m_cancel = nullptr;
    TlButton* m_primary = nullptr;
};

// Opens the dialog for a member on a day; `planned` runs once a task was planned (the caller then reloads its
// planner tasks), whether the dialog is still open or not.
void showPlannerAddTask(QWidget* context, Container& container, QDate day, QString memberId,
                        std::function<void()> planned);

}  // namespace tallowen
