#include "features/tasks/application/custom_columns_controller.h"

#include "core/realtime/socket_providers.h"
#include "core/utils/async.h"
#include "features/tasks/application/task_list_controller.h"
#include "features/tasks/data/task_socket.h"
#include "features/tasks/data/tasks_api.h"

namespace tallowen {

namespace {

QList<CustomColumn> withVisibility(const QList<CustomColumn>& columns, const QString& columnId, bool visible) {
    QList<CustomColumn> out;
    out.reserve(columns.size());
    for (const CustomColumn& column : columns) {
        out.push_back(column->id == columnId ? column.withVisible(visible) : column);
    }
    return out;
}

bool visibilityOf(const QList<CustomColumn>& columns, const QString& columnId, bool fallback) {
    for (const CustomColumn& column : columns) {
        if (column->id == columnId) return column->isVisible;
    }
    return fallback;
}

}  // namespace

const AsyncNotifierProviderFamily<CustomColumnsController, QString> customColumnsProvider(
    ProviderOptions{.name = "customColumnsProvider"});

QCoro::Task<QList<CustomColumn>> CustomColumnsController::build() {
    const Ref ref = this->ref();
    const QString projectId = projectId_;
    // The stream is rebuilt with the socket, and this value with it. Any project's announcement reloads.
    const auto changes = ref.watch(socketEventProvider(SocketEvent::customColumnsChanged));
    auto listening = std::make_shared<SocketEventStream::Listening>(
        SocketEventStream::listen(changes, [ref](const OrderedJson&) { ref.invalidateSelf(); }));
    ref.onDispose([listening] { listening->cancel(); });
    const auto api = ref.watch(tasksApiProvider);
    co_return co_await api->customColumns(projectId);
}

QCoro::Task<> CustomColumnsController::create(CustomColumnForm form) {
    return afterChange(container().read(tasksApiProvider)->createCustomColumn(projectId_, form, newKey()));
}

QCoro::Task<> CustomColumnsController::save(CustomColumn column, CustomColumnForm form) {
    return afterChange(container().read(tasksApiProvider)->updateCustomColumn(column, form));
}

QCoro::Task<> CustomColumnsController::remove(CustomColumn column) {
    return afterChange(container().read(tasksApiProvider)->deleteCustomColumn(column->id));
}

QCoro::Task<> CustomColumnsController::afterChange(QCoro::Task<> write) {
    auto edit = this->edit();
    const QString projectId = projectId_;
    const auto socket = container().read(taskSocketProvider);
    co_await std::move(write);
    // Tell the project's other clients, let the rows load again with their values, and wait for the columns.
    // The change is made from here on: what follows failing is not a failed change (creating again would
    // add the column twice).
    (void)co_await refreshAfterWrite("tasks", socket->announceCustomColumnsChanged(projectId),
                                     QStringLiteral("telling the project's clients of changed columns"));
    Container& scope = container();
    scope.invalidate(*taskListProvider(projectId));
    const auto member = customColumnsProvider(projectId);
    scope.invalidate(*member);
    (void)co_await readAfterWrite("tasks", scope.future(member), QStringLiteral("reloading the custom columns"));
}

QCoro::Task<> CustomColumnsController::setVisible(CustomColumn column, bool visible) {
    auto edit = this->edit();
    const QList<CustomColumn>* loaded = edit.state().valueOrNull();
    if (!loaded || column->isVisible == visible) co_return;
    const Ref build = this->ref();
    const AsyncValue<QList<CustomColumn>> held = edit.state();
    const QString columnId = column->id;
    const auto socket = container().read(taskSocketProvider);
    edit.setData(withVisibility(*loaded, columnId, visible));
    try {
        co_await socket->setCustomColumnVisible(columnId, visible, projectId_);
    } catch (const CancelledException&) {
        throw;
    } catch (...) {
        // Exactly the list before, when nothing else changed it; else only this column goes back. A reload
        // meanwhile owns the list.
        if (build.mounted()) {
            if (edit.current()) {
                edit.setState(held);
            } else if (const QList<CustomColumn>* current = edit.state().valueOrNull();
                       current && visibilityOf(*current, columnId, !visible) == visible) {
                edit.setData(withVisibility(*current, columnId, !visible));
            }
        }
        throw;
    }
}

}  // namespace tallowen
