#pragma once
// The grouped task list of one project, as its list and board show it: loaded for the project's current
// query, reloaded when the query changes and 600 ms after the project's last change announcement, and
// changed by every edit the views make on rows.
//
// Single-row edits are optimistic (OptimisticRows): the rows change at once and the change is sent over the
// realtime channel; a refusal takes the change back and reaches the caller. Creation, duplication and bulk
// edits change nothing locally: they wait for the service, then reload. They are done once the service took
// them: a reload that fails is the list's failed refresh (its rows stay, beside the error), never the
// edit's failure.
#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <utility>

#include "core/state/state.h"
#include "features/tasks/application/optimistic_rows.h"
#include "features/tasks/application/row_edits.h"
#include "features/tasks/data/task_item.h"
#include "features/tasks/data/task_options.h"

namespace tallowen {

// The phase group of the tasks without a phase.
inline const QString kUnmappedGroup = QStringLiteral("Unmapped");

class TaskListController : public OptimisticRows<QList<TaskGroup>> {
public:
    explicit TaskListController(QString projectId) : projectId_(std::move(projectId)) {}

    QCoro::Task<QList<TaskGroup>> build() override;

    // Loads the list again and waits for it.
    QCoro::Task<> refresh();

    // Creates a task in the group (its status, priority or phase by the grouping), then reloads.
    QCoro::Task<> add(QString name, QString groupId);
    // Creates a sub-task under the row, then reloads the row's sub-task rows and the list.
    QCoro::Task<> addSubtask(TaskItem parent, QString name);

    // The row moved to the head of another group, taking that group's status or priority.
    QCoro::Task<> moveTo(TaskItem row, QString groupId);
    // The row dragged to `index` of a group; across groups the move is sent first, then the group's order.
    QCoro::Task<> reorder(TaskItem row, QString groupId, int index);
    QCoro::Task<> rename(TaskItem row, QString name);
    QCoro::Task<> setStatus(TaskItem row, StatusOption status);
    QCoro::Task<> setPriority(TaskItem row, PriorityOption priority);
    QCoro::Task<> setStartDate(TaskItem row, std::optional<QDate> day);
    QCoro::Task<> setEndDate(TaskItem row, std::optional<QDate> day);
    // A null value clears it.
    QCoro::Task<> setCustomValue(TaskItem row, QString columnKey, QVariant value);

    // Drops the row from the loaded groups (after the task was deleted elsewhere); sends nothing.
    void remove(const QString& taskId);

    QCoro::Task<> duplicate(QString taskId, QList<std::pair<QString, bool>> options);
    QCoro::Task<> bulkSetStartDate(QStringList taskIds, std::optional<QDate> day);
    QCoro::Task<> bulkSetDueDate(QStringList taskIds, std::optional<QDate> day);
    QCoro::Task<> bulkAddLabel(QStringList taskIds, QString labelId);
    QCoro::Task<> bulkAssign(QStringList taskIds, QString teamMemberId);
    QCoro::Task<> bulkAssignToMe(QStringList taskIds);
    QCoro::Task<> bulkSetPhase(QStringList taskIds, QString phaseId);
    QCoro::Task<> bulkSetPriority(QStringList taskIds, QString priorityId);
    QCoro::Task<> bulkSetStatus(QStringList taskIds, QString statusId);
    // Archives the rows, or brings them back when the list shows archived tasks.
    QCoro::Task<> bulkArchive(QStringList taskIds, bool archivedView);
    QCoro::Task<> bulkDelete(QStringList taskIds);

    const QString& projectId() const { return projectId_; }

private:
    // An optimistic edit of one row wherever it is in the groups.
    QCoro::Task<> editRow(TaskItem row, RowChange change);
    // Invalidates this list and waits for it to load again.
    QCoro::Task<> reload();
    // A REST write of the rows: waits for it, lets every sub-task row reload, then reloads the list.
    QCoro::Task<> bulkThenReload(QCoro::Task<> write);

    QString projectId_;
};

// By project id; disposed when nothing watches it.
extern const AsyncNotifierProviderFamily<TaskListController, QString> taskListProvider;
TALLOWEN_EXTERN_ASYNC_NOTIFIER_FAMILY(taskListProvider);

}  // namespace tallowen
