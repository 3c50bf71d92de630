#pragma once
#include <QString>
#include <optional>

#include "core/utils/record.h"
#include "features/projects/data/project_detail.h"

namespace tallowen {

struct ProjectPermissionsFields {
    bool canCreateTasks = false;
    bool canEditTasks = false;
    bool canDeleteTasks = false;
    bool canManageSettings = false;
    bool canAddMembers = false;
    bool canRemoveMembers = false;
    bool canManageStatuses = false;
    bool canArchive = false;
    bool canDelete = false;
    bool canAssignPm = false;
    bool canSaveAsTemplate = false;
    bool isTeamAdmin = false;

    bool operator==(const ProjectPermissionsFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("canCreateTasks", canCreateTasks), visit("canEditTasks", canEditTasks);
        visit("canDeleteTasks", canDeleteTasks), visit("canManageSettings", canManageSettings);
        visit("canAddMembers", canAddMembers), visit("canRemoveMembers", canRemoveMembers);
        visit("canManageStatuses", canManageStatuses), visit("canArchive", canArchive);
        visit("canDelete", canDelete), visit("canAssignPm", canAssignPm);
        visit("canSaveAsTemplate", canSaveAsTemplate), visit("isTeamAdmin", isTeamAdmin);
    }
};

// What the signed-in user may do in one project; every project screen shows or hides its actions by it.
// Computed from the project's detail (ProjectDetail) and the signed-in user, never read from JSON. The
// default value allows nothing.
class ProjectPermissions : public Record<ProjectPermissions, ProjectPermissionsFields> {
public:
    static constexpr const char* kTypeName = "ProjectPermissions";
    using Record::Record;

    // What the rights are computed from of the signed-in user.
    struct User {
        bool isGuest = false;
        bool owner = false;
        bool isAdmin = false;
        std::optional<QString> teamMemberId;
    };

    // The user's rights in the project; `project` is none while its detail is not known. The rights the
    // detail states win; without a statement a right falls back to the role's default.
    static ProjectPermissions resolve(const std::optional<ProjectDetail>& project, const User& user);
};

}  // namespace tallowen
