/*
 * Loads the sub-task rows of one parent and turns each user action into an optimistic change of
 * that list. The field setters take the same path: find the row as the state holds it now, build a
 * RowChange for it, and pass it to editRow, which derives the new list and an undo and hands both
 * to optimistic with the write. Reordering goes to optimistic directly, with an empty undo. While
 * no rows are loaded, every action ends without sending anything.
 */
#include "features/tasks/application/subtask_rows_controller.h"

#include <algorithm>

#include "features/auth/application/auth_controller.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/task_query_controller.h"
#include "features/tasks/data/task_socket.h"
#include "features/tasks/data/tasks_api.h"

namespace tallowen {

namespace {

// Gives -1 when no row has the id; callers test for that before using it as an index.
qsizetype indexOfRow(const QList<TaskItem>& rows, const QString& taskId) {
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i]->id == taskId) return i;
    }
    return -1;
}

// The caller's row may be older than the list. Taking the list's own copy makes the edit remember
// the latest values as the ones to put back; the caller's row stands in when the id is no longer
// listed.
TaskItem subtaskRowIn(const QList<TaskItem>& rows, const TaskItem& fallback) {
    const qsizetype i = indexOfRow(rows, fallback->id);
    return i >= 0 ? rows[i] : fallback;
}

}  // namespace

const AsyncNotifierProviderFamily<SubtaskRowsController, SubtaskRowsKey> subtaskRowsProvider(
    ProviderOptions{.name = "subtaskRowsProvider"});

QCoro::Task<QList<TaskItem>> SubtaskRowsController::build() {
    const Ref ref = this->ref();
    const SubtaskRowsKey key = key_;
    // Watched, so a changed list query builds these rows again with the new one.
    const TaskQuery query = ref.watch(taskQueryProvider(key.projectId));
    // Registered before the request is awaited, so an announcement that arrives during the load
    // counts too.
    listenForProjectUpdates(ref, key.projectId, [ref] { ref.invalidateSelf(); });
    const auto api = ref.watch(tasksApiProvider);
    co_return co_await api->subtaskRows(key.projectId, key.parentId, query);
}

QCoro::Task<> SubtaskRowsController::reorder(TaskItem row, int index) {
    const QList<TaskItem>* loaded = state().valueOrNull();
    if (!loaded) co_return;
    // A copy, because the move below must not alter the rows the state still holds.
    QList<TaskItem> rows = *loaded;
    const qsizetype from = indexOfRow(rows, row->id);
    // A row that has left the list, or is dropped where it was, sends nothing.
    if (from < 0 || from == index) co_return;
    const TaskItem moved = rows.takeAt(from);
    // The index counts positions after the row was taken out. Moving a in [a, b, c, d] to 2 gives
    // [b, c, a, d]; an index of 9 is clamped to 3 and puts it last.
    rows.insert(std::clamp<qsizetype>(index, 0, rows.size()), moved);
    QList<QString> order;
    // Collected after the move, since the command carries the full new order and not the single
    // step.
    for (const TaskItem& r : rows) order.push_back(r->id);
    const auto socket = container().read(taskSocketProvider);
    // A drag cannot be taken back on its own once other edits came after it: the rows load again then.
    Write write = [socket, parent = key_.parentId, order] { return socket->reorderSubtasks(parent, order); };
    co_await optimistic(std::move(rows), std::move(write), Undo());
}

QCoro::Task<> SubtaskRowsController::editRow(TaskItem row, RowChange change) {
    const QList<TaskItem>* loaded = state().valueOrNull();
    if (!loaded) co_return;
    const QString id = row->id;
    // Works on the rows as they are when the undo runs, not on a snapshot from now. Edits of other
    // rows are therefore kept, and a row that has disappeared is simply not matched.
    Undo undo = [id, take = change.edit.undo](const QList<TaskItem>& current) -> std::optional<QList<TaskItem>> {
        return updateRowIn(current, id, take);
    };
    // `loaded` points into the state, so it is read for the last time here, before optimistic
    // changes the rows.
    QList<TaskItem> next = updateRowIn(*loaded, id, change.edit.apply);
    co_await optimistic(std::move(next), std::move(change.write), std::move(undo));
}

QCoro::Task<> SubtaskRowsController::rename(TaskItem row, QString name) {
    const QList<TaskItem>* loaded = state().valueOrNull();
    const QString trimmed = name.trimmed();
    // A name of nothing but spaces is ignored, and the old one stays.
    if (!loaded || trimmed.isEmpty()) co_return;
    const TaskItem current = subtaskRowIn(*loaded, row);
    // Compared after trimming, so adding spaces around the same name causes no write.
    if (trimmed == current->name) co_return;
    const auto socket = container().read(taskSocketProvider);
    co_await editRow(current, renameChange(socket, current, trimmed, key_.parentId));
}

QCoro::Task<> SubtaskRowsController::setStatus(TaskItem row, StatusOption status) {
    const QList<TaskItem>* loaded = state().valueOrNull();
    if (!loaded) co_return;
    const TaskItem current = subtaskRowIn(*loaded, row);
    const auto socket = container().read(taskSocketProvider);
    // A user without a team sends an empty team id.
    const QString teamId = container().read(currentUserProvider)->teamId.value_or(QString());
    // The option brings its colour along, so the row can show the new status fully before any
    // reload.
    co_await editRow(current,
                     statusChange(socket, current, status->id, status->colorCode, key_.parentId, teamId));
}

QCoro::Task<> SubtaskRowsController::setPriority(TaskItem row, PriorityOption priority) {
    const QList<TaskItem>* loaded = state().valueOrNull();
    if (!loaded) co_return;
    const TaskItem current = subtaskRowIn(*loaded, row);
    const auto socket = container().read(taskSocketProvider);
    co_await editRow(current, priorityChange(socket, current, priority->id, key_.parentId));
}

QCoro::Task<> SubtaskRowsController::setStartDate(TaskItem row, std::optional<QDate> day) {
    const QList<TaskItem>* loaded = state().valueOrNull();
    if (!loaded) co_return;
    const TaskItem current = subtaskRowIn(*loaded, row);
    const auto socket = container().read(taskSocketProvider);
    // No day clears the date, in the row and in the command.
    co_await editRow(current, startDateChange(socket, current, day, key_.parentId));
}

QCoro::Task<> SubtaskRowsController::setEndDate(TaskItem row, std::optional<QDate> day) {
    const QList<TaskItem>* loaded = state().valueOrNull();
    if (!loaded) co_return;
    const TaskItem current = subtaskRowIn(*loaded, row);
    const auto socket = container().read(taskSocketProvider);
    co_await editRow(current, endDateChange(socket, current, day, key_.parentId));
}

QCoro::Task<> SubtaskRowsController::setCustomValue(TaskItem row, QString columnKey, QVariant value) {
    const QList<TaskItem>* loaded = state().valueOrNull();
    if (!loaded) co_return;
    const TaskItem current = subtaskRowIn(*loaded, row);
    const auto socket = container().read(taskSocketProvider);
    // Custom values belong to the project's columns, hence the project id from the key where the
    // other edits pass the parent id.
    co_await editRow(current, customValueChange(socket, current, columnKey, value, key_.projectId));
}

}  // namespace tallowen
