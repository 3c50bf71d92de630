#pragma once
// One project as its page, its settings and the permission rule need it.
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "core/utils/record.h"

namespace tallowen {

class JsonValue;
class JsonObjectWriter;

struct ProjectDetailFields {
    QString id;
    QString name;
    std::optional<QString> colorCode;
    std::optional<QString> key;
    std::optional<QString> status;
    std::optional<QString> clientName;
    std::optional<QDateTime> endDate;
    bool restrictTaskCreation = false;  // only team owners and administrators change tasks
    std::optional<QString> projectManagerId;
    // The rights the reply states; none where it leaves a right to the role's default.
    std::optional<bool> canManageSettings;
    std::optional<bool> canAddMembers;
    std::optional<bool> canRemoveMembers;
    std::optional<bool> canManageStatuses;
    std::optional<bool> canArchive;
    std::optional<bool> canDelete;
    std::optional<bool> canAssignPm;
    std::optional<bool> canSaveAsTemplate;
    bool subscribed = false;  // the signed-in user follows the project
    std::optional<QString> projectType;  // "software" or "general"
    QList<double> storyPointScale;
    bool useManualProgress = false;
    bool useWeightedProgress = false;
    bool useTimeProgress = false;

    bool operator==(const ProjectDetailFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("name", name), visit("colorCode", colorCode), visit("key", key);
        visit("status", status), visit("clientName", clientName), visit("endDate", endDate);
        visit("restrictTaskCreation", restrictTaskCreation), visit("projectManagerId", projectManagerId);
        visit("canManageSettings", canManageSettings), visit("canAddMembers", canAddMembers);
        visit("canRemoveMembers", canRemoveMembers), visit("canManageStatuses", canManageStatuses);
        visit("canArchive", canArchive), visit("canDelete", canDelete), visit("canAssignPm", canAssignPm);
        visit("canSaveAsTemplate", canSaveAsTemplate), visit("subscribed", subscribed);
        visit("projectType", projectType), visit("storyPointScale", storyPointScale);
        visit("useManualProgress", useManualProgress), visit("useWeightedProgress", useWeightedProgress);
        visit("useTimeProgress", useTimeProgress);
    }
};

// One project, given by GET /api/v1/projects/{id}. Strict where the list row is lenient: a wrong kind of
// value, an end date that is no ISO-8601 text or a point of the scale that is no number fails the read.
// A right is read from the reply's "permissions" map along its path ("members" -> "add") when that ends in
// a boolean, else from the flat key ("can_add_members"), which may be absent or null (unknown).
class ProjectDetail : public Record<ProjectDetail, ProjectDetailFields> {
public:
    static constexpr const char* kTypeName = "ProjectDetail";
    using Record::Record;

    // The project's type is exactly "software".
    bool isSoftware() const;

    static ProjectDetail fromJson(const JsonValue& json);
    // Every key, rights under their flat keys (null when unknown).
    JsonObjectWriter toJson() const;
};

}  // namespace tallowen
