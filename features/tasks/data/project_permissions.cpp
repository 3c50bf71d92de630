#include "features/tasks/data/project_permissions.h"

namespace tallowen {

ProjectPermissions ProjectPermissions::resolve(const std::optional<ProjectDetail>& project, const User& user) {
    if (user.isGuest) return ProjectPermissions();

    const bool teamAdmin = user.owner || user.isAdmin;
    const bool manager = teamAdmin || (project && (*project)->projectManagerId && user.teamMemberId &&
                                       *(*project)->projectManagerId == *user.teamMemberId);
    // A project manager who is not a team administrator is held by the restriction too.
    const bool restricted = project && (*project)->restrictTaskCreation && !teamAdmin;

    // The project's own statement of a right wins; without one the right falls back.
    const auto stated = [&](std::optional<bool> ProjectDetailFields::*right, bool fallback) {
        return project && (**project).*right ? *((**project).*right) : fallback;
    };

    ProjectPermissionsFields f;
    f.canCreateTasks = !restricted;
    f.canEditTasks = !restricted;
    f.canDeleteTasks = !restricted;
    f.canManageSettings = stated(&ProjectDetailFields::canManageSettings, manager);
    f.canAddMembers = stated(&ProjectDetailFields::canAddMembers, manager);
    f.canRemoveMembers = stated(&ProjectDetailFields::canRemoveMembers, manager);
    f.canManageStatuses = stated(&ProjectDetailFields::canManageStatuses, manager);
    f.canArchive = stated(&ProjectDetailFields::canArchive, teamAdmin);
    f.canDelete = stated(&ProjectDetailFields::canDelete, teamAdmin);
    f.canAssignPm = stated(&ProjectDetailFields::canAssignPm, teamAdmin);
    f.canSaveAsTemplate = stated(&ProjectDetailFields::canSaveAsTemplate, manager);
    f.isTeamAdmin = teamAdmin;
    return ProjectPermissions(std::move(f));
}

}  // namespace tallowen
