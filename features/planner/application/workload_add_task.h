#pragma once
// Planning one task for members on one day from the planner: create a task (or take an unassigned one),
// date it, estimate it and assign the members, one request after the other. The progress is kept between
// tries, so that after a failure the next try goes on from the step that failed instead of creating the
// task again.
#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

#include "core/state/family.h"
#include "core/state/providers.h"
#include "features/auth/data/auth_user.h"
#include "features/tasks/data/task_item.h"

namespace tallowen {

class PlannerApi;
class TaskSocket;

struct PlannerAddTaskRequest {
    QString projectId;
    // New-task mode: the name (sent trimmed). From an unassigned task: its id and parent task.
    QString name;
    std::optional<QString> existingTaskId;
    std::optional<QString> parentTaskId;
    QDate date;
    int minutes = 0;  // no estimate request unless above 0
    QList<QString> assignees;  // empty: the signed-in member alone (nobody when the user has none)
};

// What earlier tries of one dialog have done.
struct PlannerAddTaskProgress {
    QString projectId;
    QString name;  // the trimmed name the task was created with
    std::optional<QString> createdTaskId;
    std::optional<QString> datesSaved;  // the day saved, "yyyy-MM-dd"
    std::optional<int> estimateSaved;
    QSet<QString> assigned;
};

// Runs the steps not yet done for this request and records each one as it succeeds; rethrows the first
// failure. A created task is reused only for the same project and name; another task id starts afresh.
// The tasks of all groups, in order, that nobody is assigned to.
QList<TaskItem> plannerUnassignedOf(const QList<TaskGroup>& groups);
// A project's unassigned tasks from its default task list (by status, manual order, nothing filtered).
extern const FutureProviderFamily<QList<TaskItem>, QString> plannerUnassignedProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(plannerUnassignedProvider);

QCoro::Task<> plannerAddTaskSubmit(std::shared_ptr<PlannerApi> api, std::shared_ptr<TaskSocket> socket, AuthUser user,
                                   PlannerAddTaskRequest request, std::shared_ptr<PlannerAddTaskProgress> progress);

}  // namespace tallowen
