// The edit operations of TaskDetailController: each field edit is one optimistic change whose write is a
// realtime command or a REST call.
#include <memory>

#include "features/auth/application/auth_controller.h"
#include "features/projects/data/project_epics_api.h"
#include "features/projects/data/software_issues_api.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/quick_add.h"
#include "features/tasks/application/task_detail_controller.h"
#include "features/tasks/application/task_list_controller.h"
#include "features/tasks/application/task_list_logic.h"
#include "features/tasks/data/task_socket.h"
#include "features/tasks/data/tasks_api.h"

namespace tallowen {

namespace {

// Keeps the calendar day as the date-time itself states it, with no time zone conversion: 23:30 on
// the 3rd gives the 3rd. No date stays no date, which is how a cleared field travels.
std::optional<QDate> dayOf(const std::optional<QDateTime>& date) {
    return date ? std::optional<QDate>(date->date()) : std::nullopt;
}

// A user without a team yields an empty string, because the socket calls here are given a plain
// string and not an optional.
QString editorTeamIdOf(const AuthUser& user) {
    return user->teamId.value_or(QString());
}

}  // namespace

// Both names are trimmed before they are compared, so typing " Plan " over "Plan" sends nothing.
// With no record loaded the comparison is skipped and change() ends the edit without sending.
QCoro::Task<> TaskDetailController::rename(QString name) {
    const QString trimmed = name.trimmed();
    const TaskDetail* loaded = state().valueOrNull();
    if (trimmed.isEmpty() || (loaded && (*loaded)->name.trimmed() == trimmed)) co_return;
    const auto socket = container().read(taskSocketProvider);
    // The init captures run here, before change() shows the edit, so the write carries the task id
    // and parent as they were when the user acted. The other writes in these methods are built the
    // same way.
    Write send = [socket, id = key_.taskId, trimmed, parent = parent()] { return socket->rename(id, trimmed, parent); };
    Apply apply = [trimmed](const TaskDetail& t) { return t.copyWith([&](TaskDetailFields& f) { f.name = trimmed; }); };
    co_await change(std::move(apply), std::move(send));
}

// Only the status id and the editor's team are sent with the task and its parent. The colour is
// copied from the chosen option into the record so that both change together on screen, and an
// undo treats them as two separate fields.
QCoro::Task<> TaskDetailController::setStatus(StatusOption status) {
    const auto socket = container().read(taskSocketProvider);
    const QString teamId = editorTeamIdOf(container().read(currentUserProvider));
    Write send = [socket, id = key_.taskId, statusId = status->id, parent = parent(), teamId] {
        return socket->setStatus(id, statusId, parent, teamId);
    };
    Apply apply = [status](const TaskDetail& t) {
            return t.copyWith([&](TaskDetailFields& f) {
                f.statusId = status->id;
                f.statusColor = status->colorCode;
            });
        };
    co_await change(std::move(apply), std::move(send));
}

QCoro::Task<> TaskDetailController::setPriority(PriorityOption priority) {
    const auto socket = container().read(taskSocketProvider);
    Write send = [socket, id = key_.taskId, priorityId = priority->id, parent = parent()] {
        return socket->setPriority(id, priorityId, parent);
    };
    Apply apply = [priority](const TaskDetail& t) { return t.copyWith([&](TaskDetailFields& f) { f.priorityId = priority->id; }); };
    co_await change(std::move(apply), std::move(send));
}

// The same optional goes to the service and into the record, so clearing the phase follows the
// same path as choosing one.
QCoro::Task<> TaskDetailController::setPhase(std::optional<QString> phaseId) {
    const auto socket = container().read(taskSocketProvider);
    Write send = [socket, id = key_.taskId, phaseId, parent = parent()] { return socket->setPhase(id, phaseId, parent); };
    Apply apply = [phaseId](const TaskDetail& t) { return t.copyWith([&](TaskDetailFields& f) { f.phaseId = phaseId; }); };
    co_await change(std::move(apply), std::move(send));
}

// The service receives just the day, while the record keeps the full date-time it was given. Code
// that compares the two must not expect the time of day to survive a reload.
QCoro::Task<> TaskDetailController::setStartDate(std::optional<QDateTime> date) {
    const auto socket = container().read(taskSocketProvider);
    Write send = [socket, id = key_.taskId, day = dayOf(date), parent = parent()] {
        return socket->setStartDate(id, day, parent);
    };
    Apply apply = [date](const TaskDetail& t) { return t.copyWith([&](TaskDetailFields& f) { f.startDate = date; }); };
    co_await change(std::move(apply), std::move(send));
}

QCoro::Task<> TaskDetailController::setEndDate(std::optional<QDateTime> date) {
    const auto socket = container().read(taskSocketProvider);
    Write send = [socket, id = key_.taskId, day = dayOf(date), parent = parent()] {
        return socket->setEndDate(id, day, parent);
    };
    Apply apply = [date](const TaskDetail& t) { return t.copyWith([&](TaskDetailFields& f) { f.endDate = date; }); };
    co_await change(std::move(apply), std::move(send));
}

// The caller and the record work in minutes but the socket takes seconds, so 90 minutes goes out
// as 5400 seconds. The record is changed through withEstimate() instead of by writing a field
// directly.
QCoro::Task<> TaskDetailController::setEstimate(std::chrono::minutes estimate) {
    const auto socket = container().read(taskSocketProvider);
    Write send = [socket, id = key_.taskId, estimate, parent = parent()] {
        return socket->setEstimate(id, std::chrono::duration_cast<std::chrono::seconds>(estimate), parent);
    };
    Apply apply = [estimate](const TaskDetail& t) { return t.withEstimate(estimate); };
    co_await change(std::move(apply), std::move(send));
}

QCoro::Task<> TaskDetailController::setDescriptionHtml(std::optional<QString> html) {
    const auto socket = container().read(taskSocketProvider);
    Write send = [socket, id = key_.taskId, html, parent = parent()] { return socket->setDescription(id, html, parent); };
    Apply apply = [html](const TaskDetail& t) { return t.copyWith([&](TaskDetailFields& f) { f.description = html; }); };
    co_await change(std::move(apply), std::move(send));
}

QCoro::Task<> TaskDetailController::setBillable(bool billable) {
    const auto socket = container().read(taskSocketProvider);
    Write send = [socket, id = key_.taskId, billable] { return socket->setBillable(id, billable); };
    Apply apply = [billable](const TaskDetail& t) { return t.copyWith([&](TaskDetailFields& f) { f.billable = billable; }); };
    co_await change(std::move(apply), std::move(send));
}

QCoro::Task<bool> TaskDetailController::setProgress(int percent) {
    const auto socket = container().read(taskSocketProvider);
    // The write is moved into change(), so its answer comes back through a shared flag that both
    // this coroutine and the closure own. It starts as false, the result when the write never
    // runs.
    const auto prompt = std::make_shared<bool>(false);
    // This lambda is itself a coroutine and reads its captures from the closure after the reply
    // arrives, so the closure has to stay alive until the write has finished.
    Write send = [socket, id = key_.taskId, percent, parent = parent(), prompt]() -> QCoro::Task<> {
        *prompt = co_await socket->setProgress(id, percent, parent);
    };
    Apply apply = [percent](const TaskDetail& t) { return t.copyWith([&](TaskDetailFields& f) { f.completeRatio = percent; }); };
    const bool sent = co_await change(std::move(apply), std::move(send));
    // A refusal leaves through the exception from change(), so this line is reached only after a
    // successful write or when no record was loaded. In the second case the result is false.
    co_return sent && *prompt;
}

// The project id goes along with the column key and value. The record's values are rebuilt from
// those held when the edit is applied, so values under other keys carry over.
QCoro::Task<> TaskDetailController::setCustomValue(QString columnKey, QVariant value) {
    const auto socket = container().read(taskSocketProvider);
    Write send = [socket, id = key_.taskId, columnKey, value, projectId = key_.projectId] {
        return socket->setCustomValue(id, columnKey, value, projectId);
    };
    Apply apply = [columnKey, value](const TaskDetail& t) {
            return t.copyWith(
                [&](TaskDetailFields& f) { f.customColumnValues = withCustomValue(f.customColumnValues, columnKey, value); });
        };
    co_await change(std::move(apply), std::move(send));
}

QCoro::Task<> TaskDetailController::toggleAssignee(TaskMember member) {
    const TaskDetail* loaded = state().valueOrNull();
    const QString memberId = member->teamMemberId;
    // The direction is settled once, from the record before the edit, and captured by both the
    // write and the local change. Reading it again inside either could make them disagree once the
    // optimistic state is in place.
    const bool assigned = loaded && (*loaded)->assignees.contains(memberId);
    const AuthUser user = container().read(currentUserProvider);
    const auto socket = container().read(taskSocketProvider);
    Write send = [socket, assigned, projectId = key_.projectId, userId = user->id, id = key_.taskId,
                  teamId = editorTeamIdOf(user), memberId, parent = parent()] {
        // The first argument is the wanted state: a member who is assigned now is sent as false
        // and removed below, one who is not is sent as true and appended.
        return socket->setAssignee(!assigned, projectId, userId, id, teamId, memberId, parent);
    };
    Apply apply = [assigned, memberId](const TaskDetail& t) {
            return t.copyWith([&](TaskDetailFields& f) {
                // removeAll also clears a repeated id, so the member is gone after one toggle even
                // if listed twice.
                if (assigned) f.assignees.removeAll(memberId);
                else f.assignees.push_back(memberId);
            });
        };
    co_await change(std::move(apply), std::move(send));
}

// Works in two steps: the label is added or removed locally at once, then the list from the reply
// replaces that guess. The edit is opened first because the second step needs it after the write
// has finished.
QCoro::Task<> TaskDetailController::toggleLabel(TaskLabel label) {
    auto edit = this->edit();
    const TaskDetail* loaded = edit.state().valueOrNull();
    const QString labelId = label->id;
    bool present = false;
    if (loaded) {
        // Labels are matched by id alone, so a label whose other fields differ from the stored
        // copy still counts as present.
        for (const TaskLabel& l : (*loaded)->labels) present = present || l->id == labelId;
    }
    const QString teamId = editorTeamIdOf(container().read(currentUserProvider));
    const auto socket = container().read(taskSocketProvider);
    // Shared with the write for the same reason as the flag in setProgress(): the closure fills it
    // and this coroutine reads it afterwards.
    const auto reply = std::make_shared<QList<TaskLabel>>();
    Write send = [socket, id = key_.taskId, labelId, parent = parent(), teamId, reply]() -> QCoro::Task<> {
        *reply = co_await socket->toggleLabel(id, labelId, parent, teamId);
    };
    Apply apply = [present, label](const TaskDetail& t) {
            return t.copyWith([&](TaskDetailFields& f) {
                if (!present) {
                    f.labels.push_back(label);
                    return;
                }
                QList<TaskLabel> kept;
                for (const TaskLabel& l : f.labels) {
                    if (l->id != label->id) kept.push_back(l);
                }
                f.labels = kept;
            });
        };
    const bool sent = co_await change(std::move(apply), std::move(send));
    // Without a sent write the reply is still the empty list it began as, and storing that would
    // wipe the labels of a record that loaded in the meantime.
    if (!sent) co_return;
    // No list refresh is needed here, since change() has already done it after the successful
    // write.
    replace(edit, [reply](const TaskDetail& t) { return t.copyWith([&](TaskDetailFields& f) { f.labels = *reply; }); });
}

// The new label's id is known only from the service, so nothing is shown before the reply. A
// refusal leaves at the await, with the record, the label choices and the lists untouched.
QCoro::Task<> TaskDetailController::createLabel(QString name) {
    auto edit = this->edit();
    const QString teamId = editorTeamIdOf(container().read(currentUserProvider));
    const auto socket = container().read(taskSocketProvider);
    const QList<TaskLabel> labels = co_await socket->createLabel(key_.taskId, name.trimmed(), parent(), teamId);
    // Capturing by reference is fine here because replace() runs the function before it returns,
    // while labels is still in scope.
    replace(edit, [&labels](const TaskDetail& t) { return t.copyWith([&](TaskDetailFields& f) { f.labels = labels; }); });
    container().invalidate(*projectLabelsProvider(key_.projectId));
    syncLists();
}

// There is no field to change and so nothing to undo. The refreshed lists are what carry the new
// weight to the screen, and they are invalidated only once the service has accepted it.
QCoro::Task<> TaskDetailController::setWeight(int weight) {
    auto edit = this->edit();
    const auto socket = container().read(taskSocketProvider);
    co_await socket->setWeight(key_.taskId, weight, parent());
    syncLists();
}

// This write and the ones for issue type, epic, release and blocked go through API objects, which
// are addressed by project and task id and take no parent.
QCoro::Task<> TaskDetailController::setStoryPoints(std::optional<double> points) {
    const auto api = container().read(tasksApiProvider);
    Write send = [api, projectId = key_.projectId, id = key_.taskId, points] {
        return api->setStoryPoints(projectId, id, points);
    };
    Apply apply = [points](const TaskDetail& t) { return t.copyWith([&](TaskDetailFields& f) { f.storyPoints = points; }); };
    co_await change(std::move(apply), std::move(send));
}

QCoro::Task<> TaskDetailController::setIssueType(QString issueType) {
    const auto api = container().read(softwareIssuesApiProvider);
    Write send = [api, projectId = key_.projectId, id = key_.taskId, issueType] {
        return api->setType(projectId, id, issueType);
    };
    Apply apply = [issueType](const TaskDetail& t) { return t.copyWith([&](TaskDetailFields& f) { f.issueType = issueType; }); };
    co_await change(std::move(apply), std::move(send));
}

// An empty optional is passed on as it is, so removing the task from its epic uses the same call
// as assigning one.
QCoro::Task<> TaskDetailController::setEpic(std::optional<QString> epicId) {
    const auto api = container().read(projectEpicsApiProvider);
    Write send = [api, projectId = key_.projectId, id = key_.taskId, epicId] { return api->assign(projectId, id, epicId); };
    Apply apply = [epicId](const TaskDetail& t) { return t.copyWith([&](TaskDetailFields& f) { f.epicId = epicId; }); };
    co_await change(std::move(apply), std::move(send));
}

QCoro::Task<> TaskDetailController::setRelease(std::optional<QString> releaseId) {
    const auto api = container().read(tasksApiProvider);
    Write send = [api, projectId = key_.projectId, id = key_.taskId, releaseId] {
        return api->setRelease(projectId, id, releaseId);
    };
    Apply apply = [releaseId](const TaskDetail& t) { return t.copyWith([&](TaskDetailFields& f) { f.releaseId = releaseId; }); };
    co_await change(std::move(apply), std::move(send));
}

QCoro::Task<> TaskDetailController::setBlocked(bool blocked) {
    const auto api = container().read(tasksApiProvider);
    Write send = [api, projectId = key_.projectId, id = key_.taskId, blocked] {
        return api->setBlocked(projectId, id, blocked);
    };
    Apply apply = [blocked](const TaskDetail& t) { return t.copyWith([&](TaskDetailFields& f) { f.isBlocked = blocked; }); };
    co_await change(std::move(apply), std::move(send));
}

// The service is asked first, so a refusal leaves the row in the list. The project's list then
// drops the row locally and is not invalidated, while the home list is invalidated to load again.
QCoro::Task<> TaskDetailController::deleteTask() {
    auto edit = this->edit();
    const auto api = container().read(tasksApiProvider);
    co_await api->deleteTask(key_.taskId);
    Container& scope = container();
    const auto list = taskListProvider(key_.projectId);
    // Checked first so that only a list already present in the container is changed; if there is
    // none, there is no row to remove.
    if (scope.exists(*list)) scope.notifier(list).remove(key_.taskId);
    if (const ProviderBase* homeTasks = scope.read(homeTasksTargetProvider)) scope.invalidate(*homeTasks);
}

}  // namespace tallowen
