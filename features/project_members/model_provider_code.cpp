// The code of this library's providers, compiled here once for the files that read them (their headers
// declare it compiled elsewhere: "Compiled once" in core/state/providers.h). A provider added to a header with
// its TALLOWEN_EXTERN_... line gets its type's lines here.

#include "features/project_members/application/project_members_controller.h"
#include "features/project_members/data/project_members_api.h"

namespace tallowen {

TALLOWEN_ASYNC_CODE(ProjectMembersController::Value);
TALLOWEN_ASYNC_NOTIFIER_CODE(ProjectMembersController);
TALLOWEN_FAMILY_CODE(projectMemberListProvider);
TALLOWEN_ASYNC_CODE(ProjectMemberPage);
TALLOWEN_FUTURE_CODE(ProjectMemberPage);
TALLOWEN_FAMILY_CODE(projectMembersPageProvider);
TALLOWEN_STATE_CODE(std::shared_ptr<ProjectMembersApi>);
TALLOWEN_PLAIN_CODE(std::shared_ptr<ProjectMembersApi>);

}  // namespace tallowen
