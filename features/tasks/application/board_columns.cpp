/*
 * Turns a column edit on a project board into a service request followed by a reload. The member
 * functions are plain functions that start from the API object, build the request task and hand it
 * to `columnChange`, which awaits it and then invalidates the providers keyed by the project id.
 * Phase moves pass through `movePhases` first, so the phase list is invalidated before the
 * statuses and tasks.
 */
#include "features/tasks/application/board_columns.h"

#include <algorithm>

#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/task_list_controller.h"

namespace tallowen {

namespace {

// Runs a column change: the value stays alive meanwhile; after a success the project's statuses and task
// list load again; a failure goes to the caller with nothing reloaded.
QCoro::Task<> columnChange(Ref ref, QString projectId, QCoro::Task<> action) {
    // A local of the coroutine, so the link is released on success and also when the await throws.
    KeepAliveLink alive = ref.keepAlive();
    // An exception leaves here, which is what skips both invalidations below.
    co_await std::move(action);
    ref.invalidate(*taskStatusesProvider(projectId));
    ref.invalidate(*taskListProvider(projectId));
}

// Parameters are taken by value because the coroutine can outlive the caller's locals across the
// await.
QCoro::Task<> movePhases(std::shared_ptr<TasksApi> api, Ref ref, QString projectId, QStringList phases, int from,
                         int to) {
    co_await api->reorderPhases(projectId, phases, from, to);
    ref.invalidate(*projectPhasesProvider(projectId));
}

}  // namespace

const ProviderFamily<std::shared_ptr<const BoardColumns>, QString> boardColumnsProvider(
    [](Ref ref, QString projectId) { return std::make_shared<const BoardColumns>(ref, std::move(projectId)); },
    ProviderOptions{.name = "boardColumnsProvider"});

const FutureProvider<QList<StatusCategory>> statusCategoriesProvider(
    [](Ref ref) -> QCoro::Task<QList<StatusCategory>> {
        const auto api = ref.watch(tasksApiProvider);
        co_return co_await api->statusCategories();
    },
    ProviderOptions{.autoDispose = false, .name = "statusCategoriesProvider"});

QStringList BoardColumns::reordered(QStringList order, const QString& id, int index) {
    order.removeOne(id);
    // The size is read after the removal, so the index counts the remaining entries: moving A in
    // [A, B, C] to 2 gives [B, C, A], and 9 gives the same. An id not in the list is still
    // inserted.
    order.insert(std::clamp<qsizetype>(index, 0, order.size()), id);
    return order;
}

QCoro::Task<> BoardColumns::move(QStringList order, QString statusId, int targetIndex) const {
    const auto api = ref_.read(tasksApiProvider);
    return columnChange(ref_, projectId_, api->reorderStatuses(projectId_, reordered(order, statusId, targetIndex)));
}

QCoro::Task<> BoardColumns::movePhase(QStringList order, QString phaseId, int targetIndex) const {
    const auto api = ref_.read(tasksApiProvider);
    // Must be read from the old order; it is -1 when the phase is not listed.
    const int from = int(order.indexOf(phaseId));
    const QStringList phases = reordered(order, phaseId, targetIndex);
    // Looked up in the new order, so it reflects the clamping rather than the raw `targetIndex`.
    const int to = int(phases.indexOf(phaseId));
    return columnChange(ref_, projectId_, movePhases(api, ref_, projectId_, phases, from, to));
}

QCoro::Task<> BoardColumns::update(QString categoryId, QString name, QString statusId) const {
    const auto api = ref_.read(tasksApiProvider);
    return columnChange(ref_, projectId_, api->updateStatus(categoryId, name, projectId_, statusId));
}

QCoro::Task<> BoardColumns::add(QString categoryId, QString name) const {
    const auto api = ref_.read(tasksApiProvider);
    return columnChange(ref_, projectId_, api->createStatus(categoryId, name, projectId_));
}

QCoro::Task<> BoardColumns::remove(QString statusId, std::optional<QString> replacementId) const {
    const auto api = ref_.read(tasksApiProvider);
    // The replacement goes first and the deleted status last, the reverse of this method's own
    // parameters.
    return columnChange(ref_, projectId_, api->deleteStatus(replacementId, projectId_, statusId));
}

}  // namespace tallowen
