#pragma once
#include <QString>
#include <optional>

#include "core/utils/record.h"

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
// Computed from the project's detail reply and the signed-in user, never read from JSON. The default
// value allows nothing.
class ProjectPermissions : public Record<ProjectPermissions, ProjectPermissionsFields> {
public:
    static constexpr const char* kTypeName = "ProjectPermissions";
    using Record::Record;

    // What the rights are computed from of the project's detail reply (GET /api/v1/projects/{id}). The
    // can... rights are none where the reply does not state them.
    struct Project {
        bool restrictTaskCreation = false;  // only team owners and administrators change tasks
        std::optional<QString> projectManagerId;
        std::optional<bool> canManageSettings;
        std::optional<bool> canAddMembers;
        std::optional<bool> canRemoveMembers;
        std::optional<bool> canManageStatuses;
        std::optional<bool> canArchive;
        std::optional<bool> canDelete;
        std::optional<bool> canAssignPm;
        std::optional<bool> canSaveAsTemplate;
    };

    // What the rights are computed from of the signed-in user.
    struct User {
        bool isGuest = false;
        bool owner = false;
        bool isAdmin = false;
        std::optional<QString> teamMemberId;
    };

    // The user's rights in the project; `project` is none while its detail is not known.
    static ProjectPermissions resolve(const std::optional<Project>& project, const User& user);
};

}  // namespace tallowen
