#include "features/tasks/application/custom_columns_controller.h"

#include "core/realtime/socket_providers.h"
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

// After a change of the columns: tell the project's other clients, let the rows load again with their
// values, and wait for the columns to load again.
QCoro::Task<> afterChange(Ref ref, QString projectId, QCoro::Task<> write) {
    co_await std::move(write);
    const auto socket = ref.read(taskSocketProvider);
    co_await socket->announceCustomColumnsChanged(projectId);
    Container& container = ref.container();
    container.invalidate(*taskListProvider(projectId));
    const auto member = customColumnsProvider(projectId);
    container.invalidate(*member);
    co_await container.future(member);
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
    const Ref ref = this->ref();
    return afterChange(ref, projectId_, ref.read(tasksApiProvider)->createCustomColumn(projectId_, form, newKey()));
}

QCoro::Task<> CustomColumnsController::save(CustomColumn column, CustomColumnForm form) {
    const Ref ref = this->ref();
    return afterChange(ref, projectId_, ref.read(tasksApiProvider)->updateCustomColumn(column, form));
}

QCoro::Task<> CustomColumnsController::remove(CustomColumn column) {
    const Ref ref = this->ref();
    return afterChange(ref, projectId_, ref.read(tasksApiProvider)->deleteCustomColumn(column->id));
}

QCoro::Task<> CustomColumnsController::setVisible(CustomColumn column, bool visible) {
    const QList<CustomColumn>* loaded = state().valueOrNull();
    if (!loaded || column->isVisible == visible) co_return;
    const Ref ref = this->ref();
    const AsyncValue<QList<CustomColumn>> held = state();
    const QString columnId = column->id;
    QList<CustomColumn> next = withVisibility(*loaded, columnId, visible);
    const auto socket = ref.read(taskSocketProvider);
    setData(next);
    try {
        co_await socket->setCustomColumnVisible(columnId, visible, projectId_);
    } catch (...) {
        if (ref.mounted()) {
            const QList<CustomColumn>* current = state().valueOrNull();
            if (current && current->constData() == next.constData()) {
                setState(held);
            } else if (current && visibilityOf(*current, columnId, !visible) == visible) {
                setData(withVisibility(*current, columnId, !visible));  // only this column goes back
            }
        }
        throw;
    }
}

}  // namespace tallowen
