// The code of this library's providers, compiled here once for the files that read them (their headers
// declare it compiled elsewhere: "Compiled once" in core/state/providers.h). A provider added to a header with
// its TALLOWEN_EXTERN_... line gets its type's lines here.

#include "features/projects/application/pinned_projects.h"
#include "features/projects/application/project_actions.h"
#include "features/projects/application/project_list_state.h"
#include "features/projects/application/template_providers.h"
#include "features/projects/data/project_delivery_api.h"
#include "features/projects/data/project_epics_api.h"
#include "features/projects/data/project_templates_api.h"
#include "features/projects/data/projects_api.h"
#include "features/projects/data/software_issues_api.h"
#include "features/projects/data/software_reports.h"
#include "features/projects/data/task_templates_api.h"

namespace tallowen {

// Consists only of macro lines, each at namespace scope and each naming a value type, a notifier
// class or a family provider that the headers above declare. An async line is paired with a future
// line for the same type, and a state line is followed by either a plain or a notifier line for
// the same value. A family line comes after the pair for the value its provider yields. The second
// list of this library holds the remaining types, and no entry stands in both.
TALLOWEN_ASYNC_CODE(QList<ProjectTemplate>);
TALLOWEN_FUTURE_CODE(QList<ProjectTemplate>);
TALLOWEN_ASYNC_CODE(TemplatePreview);
TALLOWEN_FUTURE_CODE(TemplatePreview);
// Family lines take the provider's name instead of a type, so renaming the provider in its header
// means changing it here too.
TALLOWEN_FAMILY_CODE(templateDetailProvider);
TALLOWEN_ASYNC_CODE(LibrarySettings);
TALLOWEN_FUTURE_CODE(LibrarySettings);
TALLOWEN_FAMILY_CODE(librarySettingsProvider);
TALLOWEN_ASYNC_CODE(QList<TaskTemplateSummary>);
TALLOWEN_FUTURE_CODE(QList<TaskTemplateSummary>);
TALLOWEN_ASYNC_CODE(ProjectDetail);
TALLOWEN_FUTURE_CODE(ProjectDetail);
TALLOWEN_FAMILY_CODE(projectDetailProvider);
TALLOWEN_ASYNC_CODE(JsonMap);
TALLOWEN_FUTURE_CODE(JsonMap);
TALLOWEN_FAMILY_CODE(rawProjectProvider);
TALLOWEN_STATE_CODE(std::shared_ptr<ProjectActions>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<ProjectActions>);
TALLOWEN_FAMILY_CODE(projectActionsProvider);
// For a notifier the state line names the nested State type, while the notifier line below names
// the class itself; the two go together.
TALLOWEN_STATE_CODE(PinnedProjects::State);
TALLOWEN_NOTIFIER_CODE(PinnedProjects);
TALLOWEN_STATE_CODE(ProjectListQueryController::State);
TALLOWEN_NOTIFIER_CODE(ProjectListQueryController);
TALLOWEN_STATE_CODE(ProjectListColumnsController::State);
TALLOWEN_NOTIFIER_CODE(ProjectListColumnsController);
TALLOWEN_STATE_CODE(FavoriteOverrides::State);
TALLOWEN_NOTIFIER_CODE(FavoriteOverrides);
TALLOWEN_ASYNC_CODE(ProjectPage);
TALLOWEN_FUTURE_CODE(ProjectPage);
TALLOWEN_ASYNC_CODE(ProjectGroupPage);
TALLOWEN_FUTURE_CODE(ProjectGroupPage);
TALLOWEN_ASYNC_CODE(QList<ProjectStatus>);
TALLOWEN_FUTURE_CODE(QList<ProjectStatus>);
TALLOWEN_ASYNC_CODE(QList<ProjectLookup>);
TALLOWEN_FUTURE_CODE(QList<ProjectLookup>);
TALLOWEN_ASYNC_CODE(QList<ProjectHealthOption>);
TALLOWEN_FUTURE_CODE(QList<ProjectHealthOption>);
TALLOWEN_STATE_CODE(ProjectsQuery::State);
TALLOWEN_NOTIFIER_CODE(ProjectsQuery);
// The one async notifier of this list; unlike the plain notifiers, it has no state line for a
// nested State.
TALLOWEN_ASYNC_NOTIFIER_CODE(ProjectsController);
TALLOWEN_STATE_CODE(std::shared_ptr<ProjectListActions>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<ProjectListActions>);

}  // namespace tallowen
