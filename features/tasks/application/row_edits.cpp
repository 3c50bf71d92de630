/*
 * Builds the edits of a task row as pairs of functions, one that makes the edit and one that takes
 * it back, and joins each pair with the socket command that sends the same change. An undo
 * compares the row it is given with the value the edit set, so it can run late, on rows that other
 * edits have changed since. The functions capture their values by copy and take the row as an
 * argument, so they hold no reference to the list they came from. Nothing is sent until the caller
 * runs the write function.
 */
#include "features/tasks/application/row_edits.h"

#include "features/tasks/application/task_list_logic.h"
#include "features/tasks/data/task_socket.h"

namespace tallowen {

namespace {

// An edit of one field: set `value`; take back to the old value while the field still holds `value`.
template <class V, class Given>
RowEdit fieldEdit(const TaskItem& before, V TaskItemFields::*field, const Given& given) {
    // The field alone decides V, and the given value is converted to it once, so that undo
    // compares two values of the same type.
    const V value = given;
    V old = (*before).*field;
    return RowEdit{
        [field, value](const TaskItem& row) { return row.copyWith([&](TaskItemFields& f) { f.*field = value; }); },
        [field, value, old](const TaskItem& row) {
            // With a name changed from A to B and later to C, undoing the first edit finds C
            // instead of B and leaves the row alone.
            if (!((*row).*field == value)) return row;
            return row.copyWith([&](TaskItemFields& f) { f.*field = old; });
        }};
}

// Whether the row holds `value` under the key; a null value stands for an absent key.
bool holdsCustomValue(const TaskItem& row, const QString& key, const QVariant& value) {
    const QVariant stored = row->customValues.value(key);
    // A null on either side is settled here: two nulls match, a null and a real value do not. A
    // cleared column therefore still counts as holding the null that cleared it, and its undo can
    // run.
    if (isJsonNull(value) || isJsonNull(stored)) return isJsonNull(value) && isJsonNull(stored);
    return jsonValuesEqual(stored, value);
}

}  // namespace

// No day and an invalid day both give no date, which clears the field when it is used in an edit.
// On a day whose midnight is skipped by a clock change, startOfDay gives the first moment that
// exists.
std::optional<QDateTime> rowDate(const std::optional<QDate>& day) {
    if (!day || !day->isValid()) return std::nullopt;
    return day->startOfDay();
}

RowEdit renameEdit(const TaskItem& before, const QString& name) {
    return fieldEdit(before, &TaskItemFields::name, name);
}

RowEdit statusEdit(const TaskItem& before, const QString& statusId, const std::optional<QString>& color) {
    // Wrapped as an optional to match the row's field, which may have no status.
    const std::optional<QString> newId = statusId;
    const std::optional<QString> oldId = before->statusId;
    const std::optional<QString> oldColor = before->statusColor;
    return RowEdit{[newId, color](const TaskItem& row) {
                       return row.copyWith([&](TaskItemFields& f) {
                           f.statusId = newId;
                           f.statusColor = color;
                       });
                   },
                   [newId, color, oldId, oldColor](const TaskItem& row) {
                       // One difference is enough to keep both fields. If s1/red became s2/blue
                       // and a later edit made it s3/blue, the colour still matches but the id
                       // does not, so nothing is put back.
                       if (row->statusId != newId || row->statusColor != color) return row;
                       return row.copyWith([&](TaskItemFields& f) {
                           f.statusId = oldId;
                           f.statusColor = oldColor;
                       });
                   }};
}

RowEdit priorityEdit(const TaskItem& before, const QString& priorityId) {
    // The explicit optional gives the value the field's own type.
    return fieldEdit(before, &TaskItemFields::priorityId, std::optional<QString>(priorityId));
}

RowEdit startDateEdit(const TaskItem& before, const std::optional<QDate>& day) {
    return fieldEdit(before, &TaskItemFields::startDate, rowDate(day));
}

RowEdit endDateEdit(const TaskItem& before, const std::optional<QDate>& day) {
    return fieldEdit(before, &TaskItemFields::endDate, rowDate(day));
}

RowEdit customValueEdit(const TaskItem& before, const QString& columnKey, const QVariant& value) {
    // For a key the row did not have, this is a null value, and putting it back removes the key
    // again.
    const QVariant old = before->customValues.value(columnKey);
    return RowEdit{[columnKey, value](const TaskItem& row) {
                       return row.copyWith([&](TaskItemFields& f) {
                           // Starts from the values of the row passed in, not from those of
                           // `before`, so changes to other columns in the meantime survive.
                           f.customValues = withCustomValue(f.customValues, columnKey, value);
                       });
                   },
                   [columnKey, value, old](const TaskItem& row) {
                       if (!holdsCustomValue(row, columnKey, value)) return row;
                       return row.copyWith([&](TaskItemFields& f) {
                           f.customValues = withCustomValue(f.customValues, columnKey, old);
                       });
                   }};
}

QList<TaskItem> updateRowIn(const QList<TaskItem>& rows, const QString& taskId,
                            const std::function<TaskItem(const TaskItem&)>& edit) {
    QList<TaskItem> out;
    out.reserve(rows.size());
    // Length and order stay the same; when no row has the id, the result equals the input.
    for (const TaskItem& row : rows) out.push_back(row->id == taskId ? edit(row) : row);
    return out;
}

RowChange renameChange(TaskSocketPtr socket, const TaskItem& row, const QString& name,
                       std::optional<QString> parent) {
    // The id is copied out of the row now, because the write may run after the caller's row is
    // gone.
    return {renameEdit(row, name),
            [socket, id = row->id, name, parent] { return socket->rename(id, name, parent); }};
}

RowChange statusChange(TaskSocketPtr socket, const TaskItem& row, const QString& statusId,
                       const std::optional<QString>& color, std::optional<QString> parent, QString teamId) {
    // The colour is part of the local edit alone; the command carries the status id, the parent
    // and the team.
    return {statusEdit(row, statusId, color), [socket, id = row->id, statusId, parent, teamId] {
                return socket->setStatus(id, statusId, parent, teamId);
            }};
}

RowChange priorityChange(TaskSocketPtr socket, const TaskItem& row, const QString& priorityId,
                         std::optional<QString> parent) {
    return {priorityEdit(row, priorityId),
            [socket, id = row->id, priorityId, parent] { return socket->setPriority(id, priorityId, parent); }};
}

RowChange startDateChange(TaskSocketPtr socket, const TaskItem& row, std::optional<QDate> day,
                          std::optional<QString> parent) {
    // The row gets a date-time through rowDate, while the command gets the plain day. A missing
    // day goes to both.
    return {startDateEdit(row, day),
            [socket, id = row->id, day, parent] { return socket->setStartDate(id, day, parent); }};
}

RowChange endDateChange(TaskSocketPtr socket, const TaskItem& row, std::optional<QDate> day,
                        std::optional<QString> parent) {
    return {endDateEdit(row, day),
            [socket, id = row->id, day, parent] { return socket->setEndDate(id, day, parent); }};
}

RowChange customValueChange(TaskSocketPtr socket, const TaskItem& row, const QString& columnKey,
                            const QVariant& value, QString projectId) {
    // Unlike the other commands, this one names the project instead of the parent task.
    return {customValueEdit(row, columnKey, value), [socket, id = row->id, columnKey, value, projectId] {
                return socket->setCustomValue(id, columnKey, value, projectId);
            }};
}

}  // namespace tallowen
