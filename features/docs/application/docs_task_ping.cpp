/*
 * Adds one to a project's counter each time listenForProjectUpdates calls back; build() registers
 * that callback and starts the count at 0.
 */
#include "features/docs/application/docs_task_ping.h"

#include "features/tasks/application/project_updates.h"

namespace tallowen {

int DocsTaskPing::build() {
    listenForProjectUpdates(ref(), projectId_, [this] { setState(state() + 1); });
    return 0;
}

const NotifierProviderFamily<DocsTaskPing, QString> docsTaskPingProvider(
    ProviderOptions{.autoDispose = false, .name = "docsTaskPingProvider"});

}  // namespace tallowen
