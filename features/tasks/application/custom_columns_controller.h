#pragma once
// The custom columns of one project: loaded, changed, and kept in step with other clients over the
// realtime channel ("61" announces that a project's custom columns changed).
#include <QCoroTask>
#include <QList>
#include <QString>

#include "core/state/state.h"
#include "features/tasks/data/custom_column.h"

namespace tallowen {

class CustomColumnsController : public AsyncNotifier<QList<CustomColumn>> {
public:
    explicit CustomColumnsController(QString projectId) : projectId_(std::move(projectId)) {}

    // Loads the columns; reloads on every "61" while a socket is there, and when the socket changes.
    QCoro::Task<QList<CustomColumn>> build() override;

    // Each of these writes, then tells the project's other clients ("61"), reloads the task list (rows carry
    // the values) and waits for the columns to load again. A refusal changes nothing and reaches the caller;
    // once the write is taken, a failure of what follows is logged, not raised.
    QCoro::Task<> create(CustomColumnForm form);
    QCoro::Task<> save(CustomColumn column, CustomColumnForm form);
    QCoro::Task<> remove(CustomColumn column);

    // Shows or hides one column at once and sends it over the realtime channel; a refusal puts that column
    // back (other columns changed meanwhile keep their change) and reaches the caller. Tells nobody else
    // and reloads nothing.
    QCoro::Task<> setVisible(CustomColumn column, bool visible);

    // A new random key for a column or an option.
    static QString newKey() { return newCustomKey(); }

    const QString& projectId() const { return projectId_; }

private:
    // After a write of the columns: tells the project's other clients, reloads the task list and the columns.
    QCoro::Task<> afterChange(QCoro::Task<> write);

    QString projectId_;
};

// By project id; disposed when nothing watches it.
extern const AsyncNotifierProviderFamily<CustomColumnsController, QString> customColumnsProvider;
TALLOWEN_EXTERN_ASYNC_NOTIFIER_FAMILY(customColumnsProvider);

}  // namespace tallowen
