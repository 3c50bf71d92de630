#pragma once
// The columns of a project's task table: header texts, the cells of the built-in and custom columns, their
// inline editing, and the scope through which cells read the project's options and call the list's writes.
// Cells keep no state but the inline text field; every change goes through a handler of the scope.
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

#include "core/widgets/tl_data_table.h"
#include "features/tasks/data/custom_column.h"
#include "features/tasks/data/task_columns.h"
#include "features/tasks/data/task_item.h"
#include "features/tasks/data/task_options.h"
#include "features/tasks/data/task_query.h"
#include "features/tasks/presentation/widgets/task_badges.h"  // taskPriorityColor

class QColor;

namespace tallowen {

class AppLocalizations;

// The cell in inline edit mode: its column key ("name" or a custom column's id) and the task.
struct TaskEditingCell {
    QString key;
    QString taskId;
    bool operator==(const TaskEditingCell&) const = default;
};

struct TaskTableScope {
    QList<StatusOption> statuses;
    QList<PriorityOption> priorities;
    QList<PhaseOption> phases;
    std::optional<QString> phaseLabel;
    bool mayEdit = false;
    std::function<void(const TaskItem&, const StatusOption&)> setStatus;
    std::function<void(const TaskItem&, const PriorityOption&)> setPriority;
    std::function<void(const TaskItem&)> pickStartDate;
    std::function<void(const TaskItem&)> pickDueDate;
    std::function<void(const TaskItem&)> assignees;
    std::function<void(const TaskItem&)> labels;
    std::optional<TaskEditingCell> editingCell;
    std::function<void(const TaskItem&, const QString& key)> startEditing;
    std::function<void(const TaskItem&, const QString& text)> commitName;
    std::function<void()> cancelEditing;
    QList<CustomColumn> customColumns;
    QList<TaskMember> members;
    // A null value clears it.
    std::function<void(const TaskItem&, const CustomColumn&, const QVariant&)> setCustomValue;
    std::function<void(const TaskItem&, const CustomColumn&)> pickCustomDate;
    QSet<QString> expandedRows;
    std::function<void(const TaskItem&)> toggleSubtasks;
    // What dates are formatted with and compared to.
    QLocale locale;
    QDateTime now;

    std::optional<StatusOption> statusOf(const TaskItem& row) const;
    std::optional<PriorityOption> priorityOf(const TaskItem& row) const;
    std::optional<PhaseOption> phaseOf(const TaskItem& row) const;
    bool isEditing(const TaskItem& row, const QString& key) const;
    // The scope allows editing and the row is not read-only to this user.
    bool canEdit(const TaskItem& row) const { return mayEdit && !row->isReadOnly; }
};

// The table's columns: "name", the visible built-in columns in declaration order, then the shown custom
// columns (visible and of a known type). Every column is resizable; "name" and "KEY" do not move.
QList<TlColumn<TaskItem>> taskTableColumns(std::shared_ptr<const AppLocalizations> texts, const TaskTableScope& scope,
                                           const QSet<TaskColumn>& visible);

// The header of a built-in column; the phase column takes the project's own label when it has one.
QString taskColumnLabel(const AppLocalizations& l10n, TaskColumn column, const std::optional<QString>& phaseLabel);
// The project's name for its phases; none, an empty one or the service's own default ("Phase", which
// nobody chose) gives the catalogue's word in the interface language.
QString taskPhaseLabel(const AppLocalizations& l10n, const std::optional<QString>& phaseLabel);
// "custom:" and the column's key.
QString customColumnId(const CustomColumn& column);
// The table's sort column of a sort ("name", "STATUS", ...); none for manual.
std::optional<QString> taskSortColumn(TaskSort sort);
// The sort whose column is the key; none for columns that do not sort.
std::optional<TaskSort> taskSortForColumn(const QString& key);

// Cell texts and values.
// "", "2h", "1.5h" (whole or one decimal, in the interface language's marks: "1,5 Std."); nothing for 0 or less.
QString taskHoursText(const AppLocalizations& l10n, double hours);
// Tags replaced by blanks, runs of white space by one blank, trimmed; entities stay.
QString taskPlainText(const std::optional<QString>& text);
// The time cell: logged hours, or "logged of estimate"; red when an estimate is exceeded.
struct TaskTimeText {
    QString text;
    bool over = false;
    bool operator==(const TaskTimeText&) const = default;
};
TaskTimeText taskTimeText(const AppLocalizations& l10n, const TaskItem& row);
// A date cell: "MMMd" in the current year, else "yMMMd", in local time and the given locale.
QString taskDateText(const QDateTime& date, const QDateTime& now, const QLocale& locale);

}  // namespace tallowen
