#pragma once
// The single-field edits of a task row, each with the way to take back exactly that edit later, when other
// edits have changed the rows in the meantime.
#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "features/tasks/data/task_item.h"

namespace tallowen {

class TaskSocket;

struct RowEdit {
    // The edited row: the fields of this edit changed, every other field kept.
    std::function<TaskItem(const TaskItem&)> apply;
    // The row with this edit's fields put back to what they were, but only where they still hold what this
    // edit set; a field that a later edit changed keeps that edit's value.
    std::function<TaskItem(const TaskItem&)> undo;
};

// `before` is the row as the edit found it.
RowEdit renameEdit(const TaskItem& before, const QString& name);
// Status id and colour travel together: they are put back together or not at all.
RowEdit statusEdit(const TaskItem& before, const QString& statusId, const std::optional<QString>& color);
// The priority colour stays as it was until the rows load again.
RowEdit priorityEdit(const TaskItem& before, const QString& priorityId);
RowEdit startDateEdit(const TaskItem& before, const std::optional<QDate>& day);
RowEdit endDateEdit(const TaskItem& before, const std::optional<QDate>& day);
// A null value removes the key.
RowEdit customValueEdit(const TaskItem& before, const QString& columnKey, const QVariant& value);

// A row edit together with the realtime command that makes it on the service. `row` is the row as the edit
// found it; `parent` the parent task of a sub-task row.
struct RowChange {
    RowEdit edit;
    std::function<QCoro::Task<>()> write;
};
using TaskSocketPtr = std::shared_ptr<TaskSocket>;
RowChange renameChange(TaskSocketPtr socket, const TaskItem& row, const QString& name,
                       std::optional<QString> parent);
RowChange statusChange(TaskSocketPtr socket, const TaskItem& row, const QString& statusId,
                       const std::optional<QString>& color, std::optional<QString> parent, QString teamId);
RowChange priorityChange(TaskSocketPtr socket, const TaskItem& row, const QString& priorityId,
                         std::optional<QString> parent);
RowChange startDateChange(TaskSocketPtr socket, const TaskItem& row, std::optional<QDate> day,
                          std::optional<QString> parent);
RowChange endDateChange(TaskSocketPtr socket, const TaskItem& row, std::optional<QDate> day,
                        std::optional<QString> parent);
RowChange customValueChange(TaskSocketPtr socket, const TaskItem& row, const QString& columnKey,
                            const QVariant& value, QString projectId);

// A day as rows hold dates: local midnight of that day.
std::optional<QDateTime> rowDate(const std::optional<QDate>& day);

// Rows of a flat list (the sub-task rows): every row with that id replaced by edit(row).
QList<TaskItem> updateRowIn(const QList<TaskItem>& rows, const QString& taskId,
                            const std::function<TaskItem(const TaskItem&)>& edit);

}  // namespace tallowen
