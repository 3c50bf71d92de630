/*
 * Loads and edits the lists beside a task's fields. Each build() fetches its list through the REST
 * client; the edit methods write through the socket or that client and then publish a new list. An
 * edit handle is taken before the first co_await of each edit method, and the result is published
 * through it. Toggling a sub-task and removing a dependency publish first and put the earlier
 * state back on a failure; the other edits publish only lists the service sent.
 */
#include "features/tasks/application/task_sections.h"

#include "core/utils/async.h"
#include "core/utils/errors.h"
#include "features/auth/application/auth_controller.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/task_list_controller.h"
#include "features/tasks/application/task_list_logic.h"
#include "features/tasks/data/task_socket.h"
#include "features/tasks/data/tasks_api.h"

namespace tallowen {

const AsyncNotifierProviderFamily<SubtasksController, TaskDetailKey> subtasksProvider(
    ProviderOptions{.name = "subtasksProvider"});
const AsyncNotifierProviderFamily<DependenciesController, QString> dependenciesProvider(
    ProviderOptions{.name = "dependenciesProvider"});
const AsyncNotifierProviderFamily<SubscribersController, QString> subscribersProvider(
    ProviderOptions{.name = "subscribersProvider"});

const FutureProviderFamily<TaskActivity, TaskDetailKey> taskActivityProvider(
    [](Ref ref, TaskDetailKey key) -> QCoro::Task<TaskActivity> {
        // Registered before the request is awaited, so a change announced during the first load
        // refetches the log too.
        listenForProjectUpdates(ref, key.projectId, [ref] { ref.invalidateSelf(); });
        const auto api = ref.watch(tasksApiProvider);
        co_return co_await api->activity(key.taskId);
    },
    ProviderOptions{.name = "taskActivityProvider"});

// Sub-tasks.

QCoro::Task<QList<Subtask>> SubtasksController::build() {
    const auto api = ref().watch(tasksApiProvider);
    co_return co_await api->subtasks(key_.taskId);
}

// Both values are invalidated by key rather than patched, so nothing about the parent has to be
// computed here. Call it only after the write went through: a refused write throws before reaching
// it and leaves both alone.
void SubtasksController::syncParent() {
    Container& scope = container();
    scope.invalidate(*taskDetailProvider(key_));
    scope.invalidate(*taskListProvider(key_.projectId));
}

QCoro::Task<> SubtasksController::add(QString name) {
    // Returns before the edit handle is taken, so a blank name touches neither the state nor the
    // parent.
    if (name.trimmed().isEmpty()) co_return;
    auto edit = this->edit();
    const AuthUser user = container().read(currentUserProvider);
    const auto socket = container().read(taskSocketProvider);
    NewTask task{.name = name,
                 .projectId = key_.projectId,
                 .reporterId = user->id,
                 .teamId = user->teamId.value_or(QString()),
                 .parentTaskId = key_.taskId};
    co_await socket->create(std::move(task));
    // The sub-task exists from here on: a failed reload must not read as a failed add (the card would keep
    // the name and the person would add it twice). It is a background failure that keeps the list shown.
    const auto api = container().read(tasksApiProvider);
    std::optional<QList<Subtask>> reloaded = co_await readAfterWrite(
        "tasks", api->subtasks(key_.taskId), QStringLiteral("reloading the sub-tasks after adding one failed"));
    if (reloaded) {
        edit.state();  // the reload is the newest truth: it wins over what came meanwhile
        edit.setData(std::move(*reloaded));
    }
    // Runs after a failed reload too: the sub-task exists either way, so the parent's record and
    // the project's list are out of date.
    syncParent();
}

QCoro::Task<> SubtasksController::toggleDone(Subtask subtask) {
    auto edit = this->edit();
    const QList<StatusOption> statuses = co_await container().future(taskStatusesProvider(key_.projectId));
    // With the statuses To do, Doing and Done, a sub-task in Doing goes to Done, and a second tick
    // takes it from Done back to To do.
    const std::optional<StatusOption> target = toggleDoneTarget(statuses, subtask->statusId);
    // Thrown before anything is published, so there is nothing to roll back.
    if (!target) throw RequestException(std::nullopt, QStringLiteral("NO_DONE_STATUS"));
    // Kept for the catch block below. It is read after the statuses arrived, not when the method
    // was entered, because the wait may be long enough for the list to change.
    const AsyncValue<QList<Subtask>> held = edit.state();
    QList<Subtask> changed = held.valueOrNull() ? *held.valueOrNull() : QList<Subtask>();
    for (Subtask& row : changed) {
        if (row->id != subtask->id) continue;
        // The row carries the status's id, name and colour, so all three change together; with the
        // id alone it would show the old name and colour. No reload of the sub-tasks follows a
        // successful toggle, so these values stay on screen.
        row = row.copyWith([&](SubtaskFields& f) {
            f.statusId = (*target)->id;
            f.statusName = (*target)->name;
            f.statusColor = (*target)->colorCode;
        });
    }
    edit.setData(std::move(changed));
    const auto socket = container().read(taskSocketProvider);
    const QString teamId = container().read(currentUserProvider)->teamId.value_or(QString());
    try {
        co_await socket->setStatus(subtask->id, (*target)->id, key_.taskId, teamId);
    } catch (const CancelledException&) {
        // Cancellation is not a refusal, so it passes through without the rollback.
        throw;
    } catch (...) {
        // The whole AsyncValue goes back, not just the one row, and the error is rethrown so that
        // the caller still learns of it.
        edit.setState(held);
        throw;
    }
    syncParent();
}

// Dependencies.

QCoro::Task<QList<TaskDependency>> DependenciesController::build() {
    const auto api = ref().watch(tasksApiProvider);
    co_return co_await api->dependencies(taskId_);
}

QCoro::Task<> DependenciesController::add(TaskRef picked) {
    auto edit = this->edit();
    const auto api = container().read(tasksApiProvider);
    // Nothing has been published yet, so a refusal here leaves the shown list untouched.
    co_await api->addDependency(taskId_, picked->id);
    // The dependency is recorded from here on: a failed reload must not read as a failed add (picking again
    // would add it twice). It is a refresh like any other in the background; the list stays as it was.
    std::optional<QList<TaskDependency>> reloaded = co_await readAfterWrite(
        "tasks", api->dependencies(taskId_), QStringLiteral("reloading the dependencies of %1 failed").arg(taskId_));
    if (reloaded) {
        // As in SubtasksController::add, taking the state just before setData lets the reloaded
        // list win over what came meanwhile.
        edit.state();
        edit.setData(std::move(*reloaded));
    }
}

// Entries are matched by their own id, not by the id of the blocking task. With entries 4, 7 and
// 9, removing 7 publishes 4 and 9 before the request is sent; a refusal brings back all three in
// their old order.
QCoro::Task<> DependenciesController::remove(TaskDependency dependency) {
    auto edit = this->edit();
    const AsyncValue<QList<TaskDependency>> held = edit.state();
    QList<TaskDependency> kept;
    if (const QList<TaskDependency>* loaded = held.valueOrNull()) {
        for (const TaskDependency& entry : *loaded) {
            if (entry->id != dependency->id) kept.push_back(entry);
        }
    }
    edit.setData(std::move(kept));
    const auto api = container().read(tasksApiProvider);
    try {
        co_await api->removeDependency(dependency->id);
    } catch (const CancelledException&) {
        throw;
    } catch (...) {
        edit.setState(held);
        throw;
    }
}

// Subscribers.

QCoro::Task<QList<TaskMember>> SubscribersController::build() {
    const auto api = ref().watch(tasksApiProvider);
    co_return co_await api->subscribers(taskId_);
}

bool SubscribersController::isSubscribed(const QString& userId) const {
    const QList<TaskMember>* loaded = state().valueOrNull();
    if (!loaded) return false;
    for (const TaskMember& member : *loaded) {
        if (member->userId == userId) return true;
    }
    return false;
}

QCoro::Task<> SubscribersController::toggleMe() {
    auto edit = this->edit();
    const AuthUser user = container().read(currentUserProvider);
    if (!user->teamMemberId) co_return;
    const auto socket = container().read(taskSocketProvider);
    // The flag sent is the opposite of what the loaded list says: false when the user is in it,
    // true when not. While nothing is loaded isSubscribed gives false, so the call subscribes. The
    // list is not changed beforehand, so a failure needs no rollback.
    QList<TaskMember> members =
        co_await socket->setSubscribed(!isSubscribed(user->id), taskId_, *user->teamMemberId, user->id);
    edit.state();
    edit.setData(std::move(members));
}

}  // namespace tallowen
