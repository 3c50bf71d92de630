#pragma once
// Which built-in columns a project's task table shows (kept on the service, two of them only on this
// machine) and the order of all its columns (kept only on this machine).
#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

#include "core/state/state.h"
#include "core/utils/ordered_set.h"
#include "core/utils/record.h"
#include "features/tasks/data/task_columns.h"

namespace tallowen {

struct TaskColumnsStateFields {
    std::optional<QString> phaseLabel;  // the project's own name for its phase column
    OrderedSet<TaskColumn> visible;

    bool operator==(const TaskColumnsStateFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("phaseLabel", phaseLabel), visit("visible", visible);
    }
};

class TaskColumnsState : public Record<TaskColumnsState, TaskColumnsStateFields> {
public:
    static constexpr const char* kTypeName = "TaskColumnsState";
    using Record::Record;
};

// The preference keys (lists of texts): the visible columns kept on this machine, and the column order.
QString localColumnsKey(const QString& projectId);
QString columnOrderKey(const QString& projectId);

class TaskColumnsController : public AsyncNotifier<TaskColumnsState> {
public:
    explicit TaskColumnsController(QString projectId) : projectId_(std::move(projectId)) {}

    // The service's settings, each column without one at its default; then the locally kept columns.
    QCoro::Task<TaskColumnsState> build() override;
    // Shows or hides one column at once. A column kept on the service is sent there; when the service
    // refuses, the column goes back to what it was (other columns changed meanwhile keep their change) and
    // the error reaches the caller. A column kept on this machine is only stored here.
    QCoro::Task<> setVisible(TaskColumn column, bool visible);
    // Every column back to its default visibility, one after the other; the first failure stops it.
    QCoro::Task<> reset();

private:
    QString projectId_;
};

// By project id; disposed when nothing watches it.
extern const AsyncNotifierProviderFamily<TaskColumnsController, QString> taskColumnsProvider;
TALLOWEN_EXTERN_ASYNC_NOTIFIER_FAMILY(taskColumnsProvider);

class TaskColumnOrderController : public Notifier<QList<QString>> {
public:
    explicit TaskColumnOrderController(QString projectId) : projectId_(std::move(projectId)) {}

    // The stored order, or none.
    QList<QString> build() override;
    // Shows the order at once; completes when the preferences have stored it.
    QCoro::Task<> set(QList<QString> order);

private:
    QString projectId_;
};

// By project id; disposed when nothing watches it.
extern const NotifierProviderFamily<TaskColumnOrderController, QString> taskColumnOrderProvider;
TALLOWEN_EXTERN_NOTIFIER_FAMILY(taskColumnOrderProvider);

// The column ids to show, in order: the stored ids still offered, in stored order; then every other
// offered id right after the nearest id before it (in the offered order) that is already placed, or first
// when none is. Ids: "name", a built-in column's key, "custom:" + a custom column's key.
QList<QString> orderedColumnIds(const QList<QString>& current, const QList<QString>& stored);

}  // namespace tallowen
