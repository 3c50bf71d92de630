#pragma once
// A project's task options.
#include <QList>
#include <QString>

#include "core/state/state.h"
#include "features/tasks/data/task_options.h"

namespace tallowen {

// Without members whose invitation is pending.
extern const FutureProviderFamily<QList<TaskMember>, QString> projectMembersProvider;

}  // namespace tallowen
