/*
 * Loads one task and holds the steps its edits share: take the record as it stands, show the
 * edited copy, send the write, then refresh the lists that show the task. build() fills the record
 * and invalidates itself when the project announces an update. change() passes the base class an
 * undo built on takeBackFields, whereas setRecurring() waits for the service's answer before it
 * touches the record. Both finish with syncLists(), which a thrown refusal skips.
 */
#include "features/tasks/application/task_detail_controller.h"

#include <type_traits>
#include <vector>

#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/quick_add.h"
#include "features/tasks/application/task_list_controller.h"
#include "features/tasks/data/task_socket.h"
#include "features/tasks/data/tasks_api.h"

namespace tallowen {

namespace {

// `now` with every field that the edit from `before` to `after` changed put back to `before`, where `now`
// still holds the edit's value; fields that something else changed since keep that change.
TaskDetail takeBackFields(const TaskDetail& before, const TaskDetail& after, const TaskDetail& now) {
    // The two lists pair fields by position, so the casts below hold only while forEachField
    // visits the fields of all three records in the same order. The pointers lead into before and
    // after, which have to stay alive until copyWith returns.
    std::vector<const void*> was;
    std::vector<const void*> set;
    before->forEachField([&was](const char*, const auto& value) { was.push_back(&value); });
    after->forEachField([&set](const char*, const auto& value) { set.push_back(&value); });
    return now.copyWith([&](TaskDetailFields& fields) {
        std::size_t i = 0;
        // forEachField hands out const views; `fields` is this edit's own copy, so writing through them is sound.
        fields.forEachField([&](const char*, const auto& value) {
            using Field = std::decay_t<decltype(value)>;
            const Field& old = *static_cast<const Field*>(was[i]);
            const Field& mine = *static_cast<const Field*>(set[i]);
            ++i;
            // If the edit moved a field from A to B, a field that still reads B returns to A,
            // while one that a later edit made C stays C. Fields the edit left alone fail the
            // first test.
            if (!(old == mine) && value == mine) const_cast<Field&>(value) = old;
        });
    });
}

}  // namespace

const AsyncNotifierProviderFamily<TaskDetailController, TaskDetailKey> taskDetailProvider(
    ProviderOptions{.name = "taskDetailProvider"});

const FutureProviderFamily<RecurringSchedule, QString> recurringScheduleProvider(
    [](Ref ref, QString scheduleId) -> QCoro::Task<RecurringSchedule> {
        const auto api = ref.watch(tasksApiProvider);
        co_return co_await api->recurringSchedule(scheduleId);
    },
    ProviderOptions{.name = "recurringScheduleProvider"});

QCoro::Task<TaskDetail> TaskDetailController::build() {
    const Ref ref = this->ref();
    const TaskDetailKey key = key_;
    listenForProjectUpdates(ref, key.projectId, [ref] { ref.invalidateSelf(); });
    const auto api = ref.watch(tasksApiProvider);
    co_return co_await api->detail(key.taskId, key.projectId);
}

QCoro::Task<bool> TaskDetailController::change(Apply apply, Write send) {
    auto edit = this->edit();
    const TaskDetail* loaded = edit.state().valueOrNull();
    if (!loaded) co_return false;
    // Copied because the undo needs both versions after the state has moved on.
    const TaskDetail before = *loaded;
    const TaskDetail after = apply(before);
    Undo undo = [before, after](const TaskDetail& now) -> std::optional<TaskDetail> {
        return takeBackFields(before, after, now);
    };
    co_await optimistic(after, std::move(send), std::move(undo));
    syncLists();
    co_return true;
}

void TaskDetailController::replace(Edit& edit, const Apply& apply) {
    if (const TaskDetail* loaded = edit.state().valueOrNull()) edit.setData(apply(*loaded));
}

void TaskDetailController::syncLists() {
    Container& scope = container();
    scope.invalidate(*taskListProvider(key_.projectId));
    // The target is a pointer and can be null; then there is no home list to refresh.
    if (const ProviderBase* homeTasks = scope.read(homeTasksTargetProvider)) scope.invalidate(*homeTasks);
}

std::optional<QString> TaskDetailController::parent() const {
    const TaskDetail* loaded = state().valueOrNull();
    return loaded ? (*loaded)->parentTaskId : std::nullopt;
}

QCoro::Task<> TaskDetailController::setRecurring(bool on) {
    auto edit = this->edit();
    const TaskDetail* loaded = edit.state().valueOrNull();
    if (!loaded) co_return;
    const std::optional<QString> scheduleId = (*loaded)->scheduleId;
    // Having a schedule id is what makes a task recurring, so a task with an id is already as
    // asked when on is true.
    if (scheduleId.has_value() == on) co_return;
    const auto socket = container().read(taskSocketProvider);
    const std::optional<QString> next = co_await socket->toggleRecurring(key_.taskId, scheduleId);
    // replace() reads the state again after the reply, so changes made during the wait survive and
    // only the schedule id is overwritten.
    replace(edit, [next](const TaskDetail& task) {
        return task.copyWith([&next](TaskDetailFields& f) { f.scheduleId = next; });
    });
    syncLists();
}

QCoro::Task<> TaskDetailController::saveRecurring(RecurringSchedule schedule) {
    auto edit = this->edit();
    const TaskDetail* loaded = edit.state().valueOrNull();
    if (!loaded || !(*loaded)->scheduleId) co_return;
    // Copied before the await, since the record can be replaced while the save is under way.
    const QString scheduleId = *(*loaded)->scheduleId;
    const auto api = container().read(tasksApiProvider);
    co_await api->saveRecurringSchedule(scheduleId, key_.taskId, std::move(schedule));
    container().invalidate(*recurringScheduleProvider(scheduleId));
}

}  // namespace tallowen
