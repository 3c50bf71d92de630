#pragma once
// The block of labelled fields at the top of the task panel's info tab: who, when, how long, labels, the
// planning fields of software projects, progress and weight, phase, billable, recurrence, the tasks that
// block this one, the reporter and the watchers, then the task's custom fields.
//
//   auto* fields = new TaskFieldList(container, key, task, canEdit, hooks);
//   fields->setTask(task, canEdit);   // whenever the panel's record changes
//
// Rows flow in two columns once the block is 480 px wide. Every write goes through runWrite and is sent
// only when the value changes.
#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

#include "features/tasks/application/task_field_logic.h"
#include "features/tasks/data/task_detail.h"
#include "features/tasks/data/task_key.h"

namespace tallowen {

class Container;
class PanelCustomFields;
class PanelFieldRow;
class ProgressValue;
class RecurringValue;
class StateWatcher;
class WeightValue;

// What the field list opens that belongs to the project workspace; the host fills them. Without one the
// row or button that would open it is not offered.
struct TaskFieldHooks {
    // The hours-and-minutes dialog: the chosen estimate, none when dismissed.
    std::function<QCoro::Task<std::optional<std::chrono::minutes>>(QWidget* context, std::chrono::minutes current)>
        showEstimateDialog;
    // The project's custom column dialog in its create mode; completes when it closes.
    std::function<QCoro::Task<>(QWidget* context, QString projectId)> addCustomColumn;
};

// Rows side by side: two per line from 480 px on (each (width - 16) / 2), else one; 16 between columns and
// 2 between lines.
class PanelFieldGrid : public QWidget {
public:
    explicit PanelFieldGrid(QWidget* parent = nullptr);
    // Shows these rows (owned from now on); rows no longer listed are deleted unless `keep` holds them.
    void setRows(const QList<QWidget*>& rows, const QList<QWidget*>& keep = {});
    const QList<QWidget*>& rows() const { return m_rows; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int place(int width, bool apply) const;
    QList<QWidget*> m_rows;
};

class TaskFieldList : public QWidget {
    Q_OBJECT
public:
    TaskFieldList(Container& container, TaskKey key, const TaskDetail& task, bool canEdit, TaskFieldHooks hooks = {},
                  QWidget* parent = nullptr);
    ~TaskFieldList() override;

    void setTask(const TaskDetail& task, bool canEdit);
    const TaskDetail& task() const { return m_task; }

    // The rows shown, in order, and the row of a field (null when hidden).
    QList<TaskFieldRow> shownRows() const { return m_shown; }
    PanelFieldRow* row(TaskFieldRow field) const;
    PanelFieldGrid* grid() const { return m_grid; }
    PanelCustomFields* customFields() const { return m_custom; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // The row editors, as a click on them runs them.
    void editStartDate();
    void editDueDate();
    void editEstimate();
    void editPhase();
    void setBillable(bool billable);
    void toggleWatching();
    void addDependency();

private:
    void rebuild();
    PanelFieldRow* makeRow(TaskFieldRow field);
    // The rows that show more than one value widget, one a field.
    PanelFieldRow* assigneesRow();
    PanelFieldRow* datesRow();
    PanelFieldRow* estimateRow();
    PanelFieldRow* labelsRow();
    PanelFieldRow* phaseRow();
    PanelFieldRow* billableRow();
    PanelFieldRow* blockedByRow();
    PanelFieldRow* reporterRow();
    PanelFieldRow* watchersRow();
    // What a tap on a row runs while the list lives; none when the row offers no tap.
    std::function<void()> tapWhileAlive(bool offered, std::function<void(TaskFieldList&)> run);
    void editDate(bool start);

    Container& m_container;
    TaskKey m_key;
    TaskDetail m_task;
    bool m_canEdit;
    TaskFieldHooks m_hooks;
    StateWatcher* m_watcher = nullptr;
    PanelFieldGrid* m_grid;
    PanelCustomFields* m_custom;
    QList<TaskFieldRow> m_shown;
    QList<QPair<TaskFieldRow, PanelFieldRow*>> m_rowsByField;
    // The rows whose editors keep state across rebuilds.
    QPointer<PanelFieldRow> m_weightRow;
    QPointer<PanelFieldRow> m_progressRow;
    QPointer<PanelFieldRow> m_recurringRow;
    WeightValue* m_weight = nullptr;
    ProgressValue* m_progress = nullptr;
    RecurringValue* m_recurring = nullptr;
};

}  // namespace tallowen
