/*
 * Carries the edits made in a project's list and board to the service and into the loaded groups.
 * A field edit starts from the row as the groups hold it, gets its change from a helper such as
 * renameChange and goes through editRow; a status or priority edit becomes a moveTo when the list
 * is grouped by that field. Both paths compute the new groups with the functions of
 * task_list_logic and hand them to optimistic() with the write. Creations and edits of several
 * tasks wait for their write first, then reload. Until the groups have loaded, single-row edits
 * return without sending anything.
 */
#include "features/tasks/application/task_list_controller.h"

#include "core/utils/async.h"
#include "features/auth/application/auth_controller.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/subtask_rows_controller.h"
#include "features/tasks/application/task_list_logic.h"
#include "features/tasks/application/task_query_controller.h"
#include "features/tasks/data/task_socket.h"
#include "features/tasks/data/tasks_api.h"

namespace tallowen {

namespace {

QString viewerTeamIdOf(const AuthUser& user) {
    return user->teamId.value_or(QString());
}

// The row with that id as the groups hold it, else `fallback`.
TaskItem groupedRowIn(const QList<TaskGroup>& groups, const TaskItem& fallback) {
    // The row a view hands over may be older than the loaded one. Starting from the loaded row
    // keeps the changes made since; a row the groups do not hold is used as it came.
    for (const TaskGroup& group : groups) {
        for (const TaskItem& row : group->tasks) {
            if (row->id == fallback->id) return row;
        }
    }
    return fallback;
}

// The colour of the loaded group with that id; none when no group has it.
std::optional<QString> colorOfGroup(const QList<TaskGroup>& groups, const QString& groupId) {
    for (const TaskGroup& group : groups) {
        if (group->id == groupId) return group->color;
    }
    return std::nullopt;
}

// The place of a row within one group, counted from 0; none when the group is not loaded or does
// not hold the row.
std::optional<qsizetype> positionIn(const QList<TaskGroup>& groups, const QString& groupId, const QString& taskId) {
    for (const TaskGroup& group : groups) {
        if (group->id != groupId) continue;
        for (qsizetype i = 0; i < group->tasks.size(); ++i) {
            if (group->tasks[i]->id == taskId) return i;
        }
    }
    return std::nullopt;
}

}  // namespace

const AsyncNotifierProviderFamily<TaskListController, QString> taskListProvider(
    ProviderOptions{.name = "taskListProvider"});

QCoro::Task<QList<TaskGroup>> TaskListController::build() {
    const Ref ref = this->ref();
    const QString projectId = projectId_;
    const TaskQuery query = ref.watch(taskQueryProvider(projectId));
    // The callback keeps its own copy of ref, as it can run long after build has returned.
    listenForProjectUpdates(ref, projectId, [ref] { ref.invalidateSelf(); });
    const auto api = ref.watch(tasksApiProvider);
    co_return co_await api->list(projectId, query);
}

QCoro::Task<> TaskListController::refresh() {
    auto edit = this->edit();
    co_await reload();
}

QCoro::Task<> TaskListController::reload() {
    Container& scope = container();
    const auto member = taskListProvider(projectId_);
    // Invalidating comes first, so that the future asked for next is that of the new load and not
    // of the one already finished.
    scope.invalidate(*member);
    co_await scope.future(member);
}

// What the group id means depends on the grouping, so just one of status, priority and phase is
// set from it and the other two stay unset. Grouped by phase, an id of kUnmappedGroup gives a task
// without a phase; another id becomes its phaseId.
QCoro::Task<> TaskListController::add(QString name, QString groupId) {
    auto edit = this->edit();
    Container& scope = container();
    const QString projectId = projectId_;
    const TaskGrouping grouping = scope.read(taskQueryProvider(projectId))->grouping;
    const AuthUser user = scope.read(currentUserProvider);
    const std::optional<QString> group =
        groupId == kUnmappedGroup ? std::nullopt : std::optional<QString>(groupId);
    NewTask task{
        .name = name, .projectId = projectId, .reporterId = user->id, .teamId = viewerTeamIdOf(user)};
    switch (grouping) {
        case TaskGrouping::status: task.statusId = group; break;
        case TaskGrouping::priority: task.priorityId = group; break;
        case TaskGrouping::phase: task.phaseId = group; break;
    }
    const auto socket = scope.read(taskSocketProvider);
    co_await socket->create(std::move(task));
    // The task exists from here on: a list that fails to load again is a failed refresh, not a failed add
    // (the add field would keep the name, and Return would make the task twice).
    co_await refreshAfterWrite("tasks", reload(), QStringLiteral("reloading the list after adding a task"));
}

QCoro::Task<> TaskListController::addSubtask(TaskItem parent, QString name) {
    auto edit = this->edit();
    const QString projectId = projectId_;
    const AuthUser user = container().read(currentUserProvider);
    const auto socket = container().read(taskSocketProvider);
    NewTask task{.name = name,
                 .projectId = projectId,
                 .reporterId = user->id,
                 .teamId = viewerTeamIdOf(user),
                 .parentTaskId = parent->id};
    co_await socket->create(std::move(task));
    Container& scope = container();
    // Done only after the create was awaited: sub-task rows loaded earlier could come back without
    // the new one.
    scope.invalidate(*subtaskRowsProvider(SubtaskRowsKey{parent->id, projectId}));
    // A parent that is itself a sub-task is also a row under its own parent, so those rows load
    // again too.
    if (parent->parentTaskId) scope.invalidate(*subtaskRowsProvider(SubtaskRowsKey{*parent->parentTaskId, projectId}));
    co_await refreshAfterWrite("tasks", reload(), QStringLiteral("reloading the list after adding a sub-task"));
}

// Moves the row in the loaded groups and builds the write that fits the grouping. Under status or
// priority the row's own field is edited too; under phase only its group changes, since `changed`
// stays equal to `current`. setStatus and setPriority rely on group ids being status or priority
// ids under those groupings.
QCoro::Task<> TaskListController::moveTo(TaskItem row, QString groupId) {
    const QList<TaskGroup>* loaded = state().valueOrNull();
    if (!loaded) co_return;
    const QList<TaskGroup> groups = *loaded;
    // A row that no group holds has no group id here, so it passes this check: the groups stay as
    // they are, but the write is still sent.
    if (groupIdOf(groups, row->id) == groupId) co_return;
    Container& scope = container();
    const TaskGrouping grouping = scope.read(taskQueryProvider(projectId_))->grouping;
    const TaskItem current = groupedRowIn(groups, row);
    TaskItem changed = current;
    if (grouping == TaskGrouping::status) {
        changed = statusEdit(current, groupId, colorOfGroup(groups, groupId)).apply(current);
    } else if (grouping == TaskGrouping::priority) {
        changed = priorityEdit(current, groupId).apply(current);
    }
    const auto socket = scope.read(taskSocketProvider);
    const std::optional<QString> parent = current->parentTaskId;
    // Empty until a case below fills it, so a further grouping needs its own case here as well as
    // in add.
    Write write;
    switch (grouping) {
        case TaskGrouping::status: {
            const QString teamId = viewerTeamIdOf(scope.read(currentUserProvider));
            write = [socket, id = current->id, groupId, parent, teamId] {
                return socket->setStatus(id, groupId, parent, teamId);
            };
            break;
        }
        case TaskGrouping::priority:
            write = [socket, id = current->id, groupId, parent] {
                return socket->setPriority(id, groupId, parent);
            };
            break;
        case TaskGrouping::phase: {
            // The unmapped group is not a phase, so a row dropped there sends no phase instead of
            // the group's id.
            const std::optional<QString> phase =
                groupId == kUnmappedGroup ? std::nullopt : std::optional<QString>(groupId);
            write = [socket, id = current->id, phase, parent] {
                return socket->setPhase(id, phase, parent);
            };
            break;
        }
    }
    // A move cannot be taken back on its own once other edits came after it: the rows load again then.
    QList<TaskGroup> moved = moveTaskTo(groups, current->id, groupId, changed);
    co_await optimistic(std::move(moved), std::move(write), Undo());
}

// A drag across groups makes two writes, the move and then the order of the target group. With To
// do [A, B] and Doing [C, D], dropping A at index 1 of Doing gives [A, C, D] after the move and
// [C, A, D] after placing, sent as C 0, A 1, D 2.
QCoro::Task<> TaskListController::reorder(TaskItem row, QString groupId, int index) {
    auto edit = this->edit();
    const QList<TaskGroup>* loaded = edit.state().valueOrNull();
    if (!loaded) co_return;
    // A copy, because the move below can replace the state that `loaded` points to.
    const QList<TaskGroup> groups = *loaded;
    const std::optional<QString> source = groupIdOf(groups, row->id);
    // The index counts places with the dragged row taken out, so a row dropped where it was keeps
    // its position: in [A, B, C], B dropped at 1 sends nothing.
    if (source == groupId && positionIn(groups, groupId, row->id) == qsizetype(index)) co_return;
    const Ref build = this->ref();
    const QString projectId = projectId_;
    if (source && *source != groupId) {
        co_await moveTo(row, groupId);    // a refused move ends the drag here, already taken back
        if (!build.mounted()) co_return;  // reloaded meanwhile: the drag's place is gone with the old rows
    }
    // Read again, since the move has changed the rows; the earlier copy serves only when the state
    // holds no value.
    const QList<TaskGroup>* moved = edit.state().valueOrNull();
    const QList<TaskGroup> placed = placeTask(moved ? *moved : groups, row->id, groupId, index);
    QList<ReorderUpdate> updates;
    // Only the target group is numbered. The group the row left keeps its relative order and is
    // not sent.
    for (const SortOrderEntry& entry : orderOf(placed, groupId)) updates.push_back({entry.sortOrder, entry.taskId});
    const QString groupBy = toWire(container().read(taskQueryProvider(projectId))->grouping);
    const auto socket = container().read(taskSocketProvider);
    Write write = [socket, groupBy, updates, projectId, id = row->id] {
        return socket->reorder(groupBy, updates, projectId, id);
    };
    co_await optimistic(placed, std::move(write), Undo());
}

QCoro::Task<> TaskListController::editRow(TaskItem row, RowChange change) {
    const QList<TaskGroup>* loaded = state().valueOrNull();
    if (!loaded) co_return;
    const QString id = row->id;
    // The undo is applied to the rows as they are when it is needed, not to a snapshot, and
    // touches this one task, so edits made to other rows in the meantime stay. It owns copies of
    // the id and the function because it runs later.
    Undo undo = [id, take = change.edit.undo](const QList<TaskGroup>& current) -> std::optional<QList<TaskGroup>> {
        return updateTaskIn(current, id, take);
    };
    QList<TaskGroup> next = updateTaskIn(*loaded, id, change.edit.apply);
    co_await optimistic(std::move(next), std::move(change.write), std::move(undo));
}

// Blanks around the name are dropped before comparing: for a task named "Plan", typing " Plan "
// sends nothing. A blank name is ignored rather than saved.
QCoro::Task<> TaskListController::rename(TaskItem row, QString name) {
    const QList<TaskGroup>* loaded = state().valueOrNull();
    const QString trimmed = name.trimmed();
    if (!loaded || trimmed.isEmpty()) co_return;
    const TaskItem current = groupedRowIn(*loaded, row);
    if (trimmed == current->name) co_return;
    const auto socket = container().read(taskSocketProvider);
    co_await editRow(current, renameChange(socket, current, trimmed, current->parentTaskId));
}

// The row is edited in place unless the list is grouped by status. Then a new status also means
// another group, so the edit becomes a move to the head of that group.
QCoro::Task<> TaskListController::setStatus(TaskItem row, StatusOption status) {
    const QList<TaskGroup>* loaded = state().valueOrNull();
    if (!loaded) co_return;
    const TaskItem current = groupedRowIn(*loaded, row);
    if (current->statusId == status->id) co_return;
    Container& scope = container();
    if (scope.read(taskQueryProvider(projectId_))->grouping == TaskGrouping::status) {
        co_await moveTo(current, status->id);
        co_return;
    }
    const auto socket = scope.read(taskSocketProvider);
    const QString teamId = viewerTeamIdOf(scope.read(currentUserProvider));
    co_await editRow(current,
                     statusChange(socket, current, status->id, status->colorCode, current->parentTaskId, teamId));
}

QCoro::Task<> TaskListController::setPriority(TaskItem row, PriorityOption priority) {
    const QList<TaskGroup>* loaded = state().valueOrNull();
    if (!loaded) co_return;
    const TaskItem current = groupedRowIn(*loaded, row);
    if (current->priorityId == priority->id) co_return;
    Container& scope = container();
    // Editing in place would leave the row in the group of its old priority.
    if (scope.read(taskQueryProvider(projectId_))->grouping == TaskGrouping::priority) {
        co_await moveTo(current, priority->id);
        co_return;
    }
    const auto socket = scope.read(taskSocketProvider);
    co_await editRow(current, priorityChange(socket, current, priority->id, current->parentTaskId));
}

// A date is sent without comparing it with the current one. The row stays in its group, as none of
// the groupings handled here depends on dates.
QCoro::Task<> TaskListController::setStartDate(TaskItem row, std::optional<QDate> day) {
    const QList<TaskGroup>* loaded = state().valueOrNull();
    if (!loaded) co_return;
    const TaskItem current = groupedRowIn(*loaded, row);
    const auto socket = container().read(taskSocketProvider);
    co_await editRow(current, startDateChange(socket, current, day, current->parentTaskId));
}

QCoro::Task<> TaskListController::setEndDate(TaskItem row, std::optional<QDate> day) {
    const QList<TaskGroup>* loaded = state().valueOrNull();
    if (!loaded) co_return;
    const TaskItem current = groupedRowIn(*loaded, row);
    const auto socket = container().read(taskSocketProvider);
    co_await editRow(current, endDateChange(socket, current, day, current->parentTaskId));
}

QCoro::Task<> TaskListController::setCustomValue(TaskItem row, QString columnKey, QVariant value) {
    const QList<TaskGroup>* loaded = state().valueOrNull();
    if (!loaded) co_return;
    const TaskItem current = groupedRowIn(*loaded, row);
    const auto socket = container().read(taskSocketProvider);
    co_await editRow(current, customValueChange(socket, current, columnKey, value, projectId_));
}

// Changes the state at once, without a write or a wait; an id that no group holds leaves the rows
// as they are.
void TaskListController::remove(const QString& taskId) {
    const QList<TaskGroup>* loaded = state().valueOrNull();
    if (loaded) setData(removeTaskFrom(*loaded, taskId));
}

// A QCoro::Task coroutine starts when it is called, so the request need not wait for this function
// to begin. If it throws, the exception leaves at the co_await and nothing is invalidated or
// reloaded.
QCoro::Task<> TaskListController::bulkThenReload(QCoro::Task<> write) {
    auto edit = this->edit();
    co_await std::move(write);
    // Which parents the changed tasks sit under is not known here, so the sub-task rows of every
    // parent are invalidated rather than single keys.
    container().invalidateFamily(&subtaskRowsProvider);
    // Done once the service took it (a duplicate repeated after a failed reload would make two copies).
    co_await refreshAfterWrite("tasks", reload(), QStringLiteral("reloading the list after a change of several tasks"));
}

// Like the bulk edits below, a plain function and not a coroutine: it creates the request and
// returns the task of bulkThenReload for the caller to await.
QCoro::Task<> TaskListController::duplicate(QString taskId, QList<std::pair<QString, bool>> options) {
    return bulkThenReload(container().read(tasksApiProvider)->duplicate(taskId, projectId_, options));
}

QCoro::Task<> TaskListController::bulkSetStartDate(QStringList taskIds, std::optional<QDate> day) {
    return bulkThenReload(container().read(tasksApiProvider)->bulkStartDate(projectId_, taskIds, day));
}

QCoro::Task<> TaskListController::bulkSetDueDate(QStringList taskIds, std::optional<QDate> day) {
    return bulkThenReload(container().read(tasksApiProvider)->bulkDueDate(projectId_, taskIds, day));
}

// The API takes a list of labels; one call here adds a single label.
QCoro::Task<> TaskListController::bulkAddLabel(QStringList taskIds, QString labelId) {
    return bulkThenReload(container().read(tasksApiProvider)->bulkLabels(projectId_, taskIds, {labelId}));
}

QCoro::Task<> TaskListController::bulkAssign(QStringList taskIds, QString teamMemberId) {
    return bulkThenReload(container().read(tasksApiProvider)->bulkMembers(projectId_, taskIds, {teamMemberId}));
}

QCoro::Task<> TaskListController::bulkAssignToMe(QStringList taskIds) {
    return bulkThenReload(container().read(tasksApiProvider)->bulkAssignToMe(projectId_, taskIds));
}

QCoro::Task<> TaskListController::bulkSetPhase(QStringList taskIds, QString phaseId) {
    return bulkThenReload(container().read(tasksApiProvider)->bulkPhase(projectId_, taskIds, phaseId));
}

QCoro::Task<> TaskListController::bulkSetPriority(QStringList taskIds, QString priorityId) {
    return bulkThenReload(container().read(tasksApiProvider)->bulkPriority(projectId_, taskIds, priorityId));
}

QCoro::Task<> TaskListController::bulkSetStatus(QStringList taskIds, QString statusId) {
    return bulkThenReload(container().read(tasksApiProvider)->bulkStatus(projectId_, taskIds, statusId));
}

QCoro::Task<> TaskListController::bulkArchive(QStringList taskIds, bool archivedView) {
    return bulkThenReload(container().read(tasksApiProvider)->bulkArchive(projectId_, taskIds, archivedView));
}

// The rows stay visible until the reload brings a list without them, whereas remove() drops a row
// at once.
QCoro::Task<> TaskListController::bulkDelete(QStringList taskIds) {
    return bulkThenReload(container().read(tasksApiProvider)->bulkDelete(projectId_, taskIds));
}

}  // namespace tallowen
