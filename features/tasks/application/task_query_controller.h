#pragma once
#include <QString>
#include <functional>

#include "core/state/state.h"
#include "features/tasks/data/task_query.h"

namespace tallowen {

// The current query of one project's task list and board. Every project starts from the default query;
// the query lives only while a screen of the project watches it.
class TaskQueryController : public Notifier<TaskQuery> {
public:
    explicit TaskQueryController(QString projectId) : projectId_(std::move(projectId)) {}

    TaskQuery build() override { return TaskQuery(); }

    // Replaces the query by change(query) and returns the new one; every screen edit goes through here.
    TaskQuery update(const std::function<TaskQuery(const TaskQuery&)>& change);
    // Keeps the grouping, search, epic and quick filters; resets the rest.
    TaskQuery clearFilters();

    const QString& projectId() const { return projectId_; }

private:
    QString projectId_;
};

// By project id.
extern const NotifierProviderFamily<TaskQueryController, QString> taskQueryProvider;
TALLOWEN_EXTERN_NOTIFIER_FAMILY(taskQueryProvider);

}  // namespace tallowen
