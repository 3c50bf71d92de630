/*
 * Saves a dragged task's new dates and member one step after another and returns a function that
 * reverses them. Both directions work from one immutable snapshot of the task and the services, so
 * the undo can still run after the object that made the move is gone. Dates go through the planner
 * API, member changes through the task socket.
 */
#include "features/planner/application/planner_task_move.h"

#include "features/planner/data/planner_api.h"
#include "features/tasks/data/task_socket.h"

namespace tallowen {

namespace {

struct MoveContext {
    std::shared_ptr<PlannerApi> api;
    std::shared_ptr<TaskSocket> socket;
    QString reporterId;
    QString teamId;
    PlannerTask task;
};

// The arguments are taken by value because the coroutine's frame must own them across the wait;
// the task reference stays valid through the held context.
QCoro::Task<> setMember(std::shared_ptr<const MoveContext> context, bool assign, QString memberId) {
    const PlannerTask& task = context->task;
    co_await context->socket->setAssignee(assign, task.projectId, context->reporterId, task.id, context->teamId,
                                          memberId, task.parentTaskId);
}

// The undo of a move, as a plain coroutine: its arguments live in its own frame, whatever becomes of the
// function object that started it.
QCoro::Task<> undoMove(std::shared_ptr<const MoveContext> context, bool restoreDates,
                       std::optional<PlannerTaskMove::MemberChange> change, bool targetHeld) {
    const PlannerTask& before = context->task;
    if (restoreDates) co_await context->api->setTaskDates(before.id, *before.start, *before.end);
    if (change) {
        co_await setMember(context, true, change->first);
        if (!targetHeld) co_await setMember(context, false, change->second);
    }
}

}  // namespace

QCoro::Task<PlannerUndo> PlannerTaskMove::apply(PlannerTask task, std::optional<Dates> dates,
                                                std::optional<MemberChange> member) const {
    auto context = std::make_shared<const MoveContext>(MoveContext{
        .api = api_,
        .socket = socket_,
        .reporterId = user_->id,
        .teamId = user_->teamId.value_or(QString()),
        .task = task,
    });
    // The new texts are wrapped in optionals so that a task with no start or end compares as
    // different and gets its dates saved.
    const bool datesChange = dates && (std::optional<QString>(dates->first) != task.start ||
                                       std::optional<QString>(dates->second) != task.end);
    const bool memberChanges = member && member->first != member->second;
    const bool targetHeld = memberChanges && task.assigneeIds.contains(member->second);

    if (datesChange) co_await context->api->setTaskDates(task.id, dates->first, dates->second);
    if (memberChanges) {
        if (!targetHeld) co_await setMember(context, true, member->second);
        co_await setMember(context, false, member->first);
    }

    // undoMove dereferences both old dates, so it may restore them only when the task had both.
    const bool restoreDates = datesChange && task.start && task.end;
    // A drop on the same member must reach the undo as no change: otherwise it would assign that
    // member and then take the same one off.
    const std::optional<MemberChange> change = memberChanges ? member : std::nullopt;
    co_return PlannerUndo([context, restoreDates, change, targetHeld] {
        return undoMove(context, restoreDates, change, targetHeld);
    });
}

}  // namespace tallowen
