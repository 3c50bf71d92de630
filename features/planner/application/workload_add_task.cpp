/*
 * Lists a project's unassigned tasks and carries out the add-task form as a chain of awaited
 * steps: find or create the task, then save its day, estimate and assignees. Each finished step is
 * noted in a progress record shared with the caller. When a step throws, submitting again with the
 * same record skips what is already done.
 */
#include "features/planner/application/workload_add_task.h"

#include <chrono>

#include "features/planner/application/workload_rules.h"
#include "features/planner/data/planner_api.h"
#include "features/tasks/data/task_query.h"
#include "features/tasks/data/task_socket.h"
#include "features/tasks/data/tasks_api.h"

namespace tallowen {

QList<TaskItem> plannerUnassignedOf(const QList<TaskGroup>& groups) {
    QList<TaskItem> out;
    for (const TaskGroup& group : groups) {
        for (const TaskItem& task : group->tasks) {
            // Both lists must be empty, so a task that names an assignee in only one of them is
            // not offered.
            if (task->assigneeIds.isEmpty() && task->assignees.isEmpty()) out.append(task);
        }
    }
    return out;
}

const FutureProviderFamily<QList<TaskItem>, QString> plannerUnassignedProvider(
    [](Ref ref, QString projectId) -> QCoro::Task<QList<TaskItem>> {
        const auto api = ref.watch(tasksApiProvider);
        co_return plannerUnassignedOf(co_await api->list(projectId, TaskQuery(TaskQueryFields{})));
    },
    ProviderOptions{.name = "plannerUnassignedProvider"});

QCoro::Task<> plannerAddTaskSubmit(std::shared_ptr<PlannerApi> api, std::shared_ptr<TaskSocket> socket, AuthUser user,
                                   PlannerAddTaskRequest request, std::shared_ptr<PlannerAddTaskProgress> progress) {
    const QString reporterId = user->id;
    const QString teamId = user->teamId.value_or(QString());
    const QString name = request.name.trimmed();
    PlannerAddTaskProgress& done = *progress;

    QString taskId;
    if (request.existingTaskId) {
        taskId = *request.existingTaskId;
        if (done.createdTaskId != taskId || done.projectId != request.projectId) {
            // Progress noted for another task or project must not count for this one, so the
            // record starts afresh.
            done = PlannerAddTaskProgress{.projectId = request.projectId, .createdTaskId = taskId};
        }
    } else if (done.createdTaskId && done.projectId == request.projectId && done.name == name &&
               !done.createdTaskId->isEmpty()) {
        // A retry with the same project and trimmed name continues with the task created earlier
        // instead of creating a second one.
        taskId = *done.createdTaskId;
    } else {
        NewTask task{.name = name, .projectId = request.projectId, .reporterId = reporterId, .teamId = teamId,
                     .endDate = request.date};
        taskId = co_await socket->create(task);
        // Noted directly after the creation, before any later step can fail and lose the id.
        done = PlannerAddTaskProgress{.projectId = request.projectId, .name = name, .createdTaskId = taskId};
    }

    const QString day = workloadYmd(request.date);
    // The saved day itself is compared, so a retry with another date saves again; the task starts
    // and ends on that one day.
    if (done.datesSaved != day) {
        co_await api->setTaskDates(taskId, day, day);
        done.datesSaved = day;
    }
    // Zero minutes sends no estimate.
    if (request.minutes > 0 && done.estimateSaved != request.minutes) {
        co_await socket->setEstimate(taskId, std::chrono::minutes(request.minutes), request.parentTaskId);
        done.estimateSaved = request.minutes;
    }
    QList<QString> assignees = request.assignees;
    // With nobody chosen, the task goes to the user's own team member, if there is one.
    if (assignees.isEmpty() && user->teamMemberId) assignees.append(*user->teamMemberId);
    for (const QString& member : assignees) {
        if (done.assigned.contains(member)) continue;
        co_await socket->setAssignee(true, request.projectId, reporterId, taskId, teamId, member, request.parentTaskId);
        // Noted one by one, so after a failure at the third member a retry resumes there.
        done.assigned.insert(member);
    }
}

}  // namespace tallowen
