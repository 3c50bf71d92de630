#pragma once
// The sub-task rows of one expanded row of a project's task table: loaded with the project's current list
// query, reloaded 600 ms after the project's last change announcement, and edited in place. Every edit is
// optimistic (OptimisticRows): the rows change at once and the change is sent over the realtime channel.
#include <QCoroTask>
#include <QDate>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>

#include "core/state/state.h"
#include "features/tasks/application/optimistic_rows.h"
#include "features/tasks/application/row_edits.h"
#include "features/tasks/data/task_item.h"
#include "features/tasks/data/task_options.h"

namespace tallowen {

struct SubtaskRowsKey {
    QString parentId;
    QString projectId;

    bool operator==(const SubtaskRowsKey&) const = default;
    friend size_t qHash(const SubtaskRowsKey& key, size_t seed = 0) {
        return qHashMulti(seed, key.parentId, key.projectId);
    }
};

class SubtaskRowsController : public OptimisticRows<QList<TaskItem>> {
public:
    explicit SubtaskRowsController(SubtaskRowsKey key) : key_(std::move(key)) {}

    QCoro::Task<QList<TaskItem>> build() override;

    // The row moved to `index` (clamped); sends the whole new order of the parent's sub-tasks.
    QCoro::Task<> reorder(TaskItem row, int index);
    QCoro::Task<> rename(TaskItem row, QString name);
    QCoro::Task<> setStatus(TaskItem row, StatusOption status);
    // The row's priority colour stays until the rows load again.
    QCoro::Task<> setPriority(TaskItem row, PriorityOption priority);
    QCoro::Task<> setStartDate(TaskItem row, std::optional<QDate> day);
    QCoro::Task<> setEndDate(TaskItem row, std::optional<QDate> day);
    // A null value clears it.
    QCoro::Task<> setCustomValue(TaskItem row, QString columnKey, QVariant value);

    const SubtaskRowsKey& key() const { return key_; }

private:
    QCoro::Task<> editRow(TaskItem row, RowChange change);

    SubtaskRowsKey key_;
};

// By (parent id, project id); disposed when nothing watches it.
extern const AsyncNotifierProviderFamily<SubtaskRowsController, SubtaskRowsKey> subtaskRowsProvider;
TALLOWEN_EXTERN_ASYNC_NOTIFIER_FAMILY(subtaskRowsProvider);

}  // namespace tallowen
