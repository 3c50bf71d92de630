#include "features/tasks/data/project_permissions.h"

namespace tallowen {

ProjectPermissions ProjectPermissions::resolve(const std::optional<Project>& project, const User& user) {
    if (user.isGuest) return ProjectPermissions();

    const bool teamAdmin = user.owner || user.isAdmin;
    const bool manager = teamAdmin || (project && project->projectManagerId && user.teamMemberId &&
                                       *project->projectManagerId == *user.teamMemberId);
    // A project manager who is not a team administrator is held by the restriction too.
    const bool restricted = project && project->restrictTaskCreation && !teamAdmin;

    // The project's own statement of a right wins; without one the right falls back.
    const auto stated = [&](std::optional<bool> Project::*right, bool fallback) {
        return project && (*project).*right ? *((*project).*right) : fallback;
    };

    ProjectPermissionsFields f;
    f.canCreateTasks = !restricted;
    f.canEditTasks = !restricted;
    f.canDeleteTasks = !restricted;
    f.canManageSettings = stated(&Project::canManageSettings, manager);
    f.canAddMembers = stated(&Project::canAddMembers, manager);
    f.canRemoveMembers = stated(&Project::canRemoveMembers, manager);
    f.canManageStatuses = stated(&Project::canManageStatuses, manager);
    f.canArchive = stated(&Project::canArchive, teamAdmin);
    f.canDelete = stated(&Project::canDelete, teamAdmin);
    f.canAssignPm = stated(&Project::canAssignPm, teamAdmin);
    f.canSaveAsTemplate = stated(&Project::canSaveAsTemplate, manager);
    f.isTeamAdmin = teamAdmin;
    return ProjectPermissions(std::move(f));
}

}  // namespace tallowen
