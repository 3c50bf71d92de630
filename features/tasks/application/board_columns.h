#pragma once
// The one way the board and the status editors change a project's columns: reorder status or phase
// columns, rename or re-categorise a status, add one, delete one. Each is one REST call; after a success
// the project's statuses and task list load again, so the new columns show once they are loaded. Nothing is
// changed before the service answers, and a failure reaches the caller with nothing reloaded.
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "core/state/state.h"
#include "features/tasks/data/tasks_api.h"

namespace tallowen {

class BoardColumns {
public:
    BoardColumns(Ref ref, QString projectId) : ref_(std::move(ref)), projectId_(std::move(projectId)) {}

    // `order` is the board's current order of status ids; the status goes to `targetIndex` (clamped).
    QCoro::Task<> move(QStringList order, QString statusId, int targetIndex) const;
    // The same for phases (the order without the group of tasks without a phase); also reloads the phases.
    QCoro::Task<> movePhase(QStringList order, QString phaseId, int targetIndex) const;
    QCoro::Task<> update(QString categoryId, QString name, QString statusId) const;
    QCoro::Task<> add(QString categoryId, QString name) const;
    // Tasks of the deleted status move to the replacement.
    QCoro::Task<> remove(QString statusId, std::optional<QString> replacementId) const;

    // `order` without `id`, then `id` inserted at the index clamped to 0 ... the remaining count.
    static QStringList reordered(QStringList order, const QString& id, int index);

    const QString& projectId() const { return projectId_; }

private:
    Ref ref_;
    QString projectId_;
};

// By project id; disposed when nothing watches it (a running operation keeps it).
extern const ProviderFamily<std::shared_ptr<const BoardColumns>, QString> boardColumnsProvider;
TALLOWEN_EXTERN_PROVIDER_FAMILY(boardColumnsProvider);

// The status categories the status editors choose from (to do, doing, done); kept until invalidated.
extern const FutureProvider<QList<StatusCategory>> statusCategoriesProvider;
TALLOWEN_EXTERN_FUTURE(statusCategoriesProvider);

}  // namespace tallowen
