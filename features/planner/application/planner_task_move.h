#pragma once
// One drag of a planner task to other days and/or another member, with its undo.
#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "features/auth/data/auth_user.h"
#include "features/planner/data/planner_records.h"

namespace tallowen {

class PlannerApi;
class TaskSocket;

using PlannerUndo = std::function<QCoro::Task<>()>;

class PlannerTaskMove {
public:
    // (start, end) and (from member, to member).
    using Dates = std::pair<QString, QString>;
    using MemberChange = std::pair<QString, QString>;

    PlannerTaskMove(std::shared_ptr<PlannerApi> api, std::shared_ptr<TaskSocket> socket, AuthUser user)
        : api_(std::move(api)), socket_(std::move(socket)), user_(std::move(user)) {}

    // Saves the new dates when they differ, then moves the task to the other member: the target is
    // assigned first (unless it already holds the task) and only then is the task taken from the source,
    // so that a failed step never leaves the task with nobody. Stops at the first failure and rethrows
    // it; steps already done stay done. The undo puts back the task as it was before the move, in the
    // same safe order (the old member first, then the new one taken off).
    QCoro::Task<PlannerUndo> apply(PlannerTask task, std::optional<Dates> dates,
                                   std::optional<MemberChange> member) const;

private:
    std::shared_ptr<PlannerApi> api_;
    std::shared_ptr<TaskSocket> socket_;
    AuthUser user_;
};

}  // namespace tallowen
