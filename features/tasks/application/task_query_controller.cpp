/*
 * Both edits compute a new query from the current one, publish it with setState and hand back what
 * state() then holds, so the caller need not read the provider again.
 */
#include "features/tasks/application/task_query_controller.h"

namespace tallowen {

const NotifierProviderFamily<TaskQueryController, QString> taskQueryProvider(ProviderOptions{
    true, "taskQueryProvider"});

TaskQuery TaskQueryController::update(const std::function<TaskQuery(const TaskQuery&)>& change) {
    setState(change(state()));
    return state();
}

TaskQuery TaskQueryController::clearFilters() {
    setState(state().clearFilters());
    return state();
}

}  // namespace tallowen
