#pragma once
// One project: its detail, its raw reply object for the settings form, and the writes on it (save and
// delete) with what they invalidate. Archiving is ProjectListActions::toggleArchive.
#include <QCoroTask>
#include <QString>
#include <memory>

#include "core/json/json_map.h"
#include "core/state/state.h"
#include "features/projects/data/project_detail.h"
#include "features/projects/data/project_form.h"

namespace tallowen {

// ProjectsApi::detail of the project id; the permission rule of the task domain reads it. Dropped when
// nothing watches it.
extern const FutureProviderFamily<ProjectDetail, QString> projectDetailProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(projectDetailProvider);
// ProjectsApi::raw of the project id, which the settings screen fills its form from and passes back to
// save. Dropped when nothing watches it.
extern const FutureProviderFamily<JsonMap, QString> rawProjectProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(rawProjectProvider);

// The writes on one project. Each keeps its value alive until it has ended; a failure reaches the caller
// and nothing is invalidated or unpinned. Keeps the Ref of the build that made it and reaches the scope only
// through it: a write started after the value was let go ends with CancelledException.
class ProjectActions {
public:
    ProjectActions(Ref ref, QString projectId) : ref_(std::move(ref)), projectId_(std::move(projectId)) {}

    // Sends form.toBody(raw), then invalidates the raw object, the detail and the short project list.
    QCoro::Task<> save(ProjectForm form, JsonMap raw) const;
    // Deletes the project, unpins it and invalidates the short project list.
    QCoro::Task<> deleteProject() const;

    const QString& projectId() const { return projectId_; }

private:
    Ref ref_;
    QString projectId_;
};

// By project id; dropped when nothing uses it and no write runs.
extern const ProviderFamily<std::shared_ptr<ProjectActions>, QString> projectActionsProvider;
TALLOWEN_EXTERN_PROVIDER_FAMILY(projectActionsProvider);

}  // namespace tallowen
