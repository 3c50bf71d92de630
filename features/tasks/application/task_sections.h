#pragma once
// The task panel's sections beside the task's fields: its sub-tasks, the tasks that block it, its
// subscribers and its activity log. Each is one value with a small controller; the first three reload
// only when opened again or after their own writes, the activity log also 600 ms after the project's
// last change announcement.
#include <QCoroTask>
#include <QList>
#include <QString>
#include <utility>

#include "core/state/state.h"
#include "features/tasks/application/task_detail_controller.h"
#include "features/tasks/data/task_activity.h"
#include "features/tasks/data/task_detail.h"
#include "features/tasks/data/task_options.h"

namespace tallowen {

class SubtasksController : public AsyncNotifier<QList<Subtask>> {
public:
    explicit SubtasksController(TaskDetailKey key) : key_(std::move(key)) {}

    QCoro::Task<QList<Subtask>> build() override;

    // Creates a sub-task (a blank name sends nothing), then reloads the sub-tasks, the task and the list.
    // Completes once the service created it: a failed reload afterwards is logged and keeps the list shown.
    QCoro::Task<> add(QString name);
    // Switches a sub-task between done and not done, shown at once; the old status comes back on a
    // refusal. Fails with "NO_DONE_STATUS", changing nothing, when the project has no suitable status.
    QCoro::Task<> toggleDone(Subtask subtask);

private:
    // Reloads the task panel's record and the project's task list.
    void syncParent();

    TaskDetailKey key_;
};

class DependenciesController : public AsyncNotifier<QList<TaskDependency>> {
public:
    explicit DependenciesController(QString taskId) : taskId_(std::move(taskId)) {}

    QCoro::Task<QList<TaskDependency>> build() override;

    // Records that this task is blocked by the picked one, then reloads (nothing shown before).
    QCoro::Task<> add(TaskRef picked);
    // Leaves the list at once; the entry comes back when the service refuses.
    QCoro::Task<> remove(TaskDependency dependency);

private:
    QString taskId_;
};

class SubscribersController : public AsyncNotifier<QList<TaskMember>> {
public:
    explicit SubscribersController(QString taskId) : taskId_(std::move(taskId)) {}

    QCoro::Task<QList<TaskMember>> build() override;

    // Whether the loaded list holds the user; false when nothing is loaded.
    bool isSubscribed(const QString& userId) const;
    // Subscribes or unsubscribes the signed-in user (nothing without a team member id) and shows the list
    // the service answers with.
    QCoro::Task<> toggleMe();

private:
    QString taskId_;
};

// By (project id, task id), like the task panel's own value.
extern const AsyncNotifierProviderFamily<SubtasksController, TaskDetailKey> subtasksProvider;
TALLOWEN_EXTERN_ASYNC_NOTIFIER_FAMILY(subtasksProvider);
// By task id.
extern const AsyncNotifierProviderFamily<DependenciesController, QString> dependenciesProvider;
TALLOWEN_EXTERN_ASYNC_NOTIFIER_FAMILY(dependenciesProvider);
extern const AsyncNotifierProviderFamily<SubscribersController, QString> subscribersProvider;
TALLOWEN_EXTERN_ASYNC_NOTIFIER_FAMILY(subscribersProvider);
// By (project id, task id); follows the project's change announcements.
extern const FutureProviderFamily<TaskActivity, TaskDetailKey> taskActivityProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(taskActivityProvider);

}  // namespace tallowen
