#pragma once
// The project records of lists and pickers: a row of the project list with its member faces, a group of the
// grouped list, and the entries of the priority, category, status and health pickers.
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "core/utils/record.h"

namespace tallowen {

class JsonValue;
class JsonObjectWriter;

struct MemberFaceFields {
    QString name;
    std::optional<QString> avatarUrl;

    bool operator==(const MemberFaceFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("name", name), visit("avatarUrl", avatarUrl);
    }
};

// One person shown on a project row (the row's "names").
class MemberFace : public Record<MemberFace, MemberFaceFields> {
public:
    static constexpr const char* kTypeName = "MemberFace";
    using Record::Record;

    JsonObjectWriter toJson() const;
};

struct ProjectFields {
    QString id;
    QString name;
    std::optional<QString> colorCode;  // "#164c9b"
    std::optional<QString> status;
    std::optional<QString> statusColor;
    bool favorite = false;
    bool archived = false;
    int allTasksCount = 0;
    int completedTasksCount = 0;
    int membersCount = 0;
    std::optional<QString> clientName;
    std::optional<QString> categoryName;
    std::optional<QString> categoryColor;
    std::optional<QString> projectOwner;
    std::optional<QDateTime> endDate;
    std::optional<QString> priorityId;
    std::optional<QString> priorityName;
    std::optional<QString> priorityColor;
    std::optional<QString> priorityColorDark;  // the priority's colour in the dark theme
    std::optional<QDateTime> updatedAt;
    bool isGuest = false;
    std::optional<QString> projectManagerId;
    QList<MemberFace> names;

    bool operator==(const ProjectFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("name", name), visit("colorCode", colorCode), visit("status", status);
        visit("statusColor", statusColor), visit("favorite", favorite), visit("archived", archived);
        visit("allTasksCount", allTasksCount), visit("completedTasksCount", completedTasksCount);
        visit("membersCount", membersCount), visit("clientName", clientName), visit("categoryName", categoryName);
        visit("categoryColor", categoryColor), visit("projectOwner", projectOwner), visit("endDate", endDate);
        visit("priorityId", priorityId), visit("priorityName", priorityName);
        visit("priorityColor", priorityColor), visit("priorityColorDark", priorityColorDark);
        visit("updatedAt", updatedAt), visit("isGuest", isGuest), visit("projectManagerId", projectManagerId);
        visit("names", names);
    }
};

// One row of a project list. Given by GET /api/v1/projects; its JSON form is also how pinned projects are
// stored. Counts and dates are read leniently, texts and flags strictly; the manager is read from
// "project_manager": {"id": ...} and written back in that form.
class Project : public Record<Project, ProjectFields> {
public:
    static constexpr const char* kTypeName = "Project";
    using Record::Record;

    static Project fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

struct ProjectGroupFields {
    std::optional<QString> groupKey;
    std::optional<QString> groupName;
    std::optional<QString> groupColor;
    int projectCount = 0;
    QList<Project> projects;

    bool operator==(const ProjectGroupFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("groupKey", groupKey), visit("groupName", groupName), visit("groupColor", groupColor);
        visit("projectCount", projectCount), visit("projects", projects);
    }
};

// One group of the grouped project list (GET /api/v1/projects/grouped).
class ProjectGroup : public Record<ProjectGroup, ProjectGroupFields> {
public:
    static constexpr const char* kTypeName = "ProjectGroup";
    using Record::Record;

    static ProjectGroup fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

struct ProjectLookupFields {
    QString id;
    QString name;
    std::optional<QString> colorCode;

    bool operator==(const ProjectLookupFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("name", name), visit("colorCode", colorCode);
    }
};

// A project priority or category (GET /api/v1/project-priorities, /api/v1/project-categories).
class ProjectLookup : public Record<ProjectLookup, ProjectLookupFields> {
public:
    static constexpr const char* kTypeName = "ProjectLookup";
    using Record::Record;

    static ProjectLookup fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

struct ProjectStatusFields {
    QString id;
    QString name;
    std::optional<QString> colorCode;
    bool isDefault = false;  // the status new projects get

    bool operator==(const ProjectStatusFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("name", name), visit("colorCode", colorCode), visit("isDefault", isDefault);
    }
};

// A project status (GET /api/v1/project-statuses).
class ProjectStatus : public Record<ProjectStatus, ProjectStatusFields> {
public:
    static constexpr const char* kTypeName = "ProjectStatus";
    using Record::Record;

    static ProjectStatus fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

// The status a new project gets: the team's default, else the first; none without statuses.
std::optional<ProjectStatus> defaultProjectStatus(const QList<ProjectStatus>& statuses);

struct ProjectHealthOptionFields {
    QString id;
    QString name;
    std::optional<QString> colorCode;

    bool operator==(const ProjectHealthOptionFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("name", name), visit("colorCode", colorCode);
    }
};

// A project health (GET /api/v1/project-healths): ids and names in text form whatever their JSON kind.
class ProjectHealthOption : public Record<ProjectHealthOption, ProjectHealthOptionFields> {
public:
    static constexpr const char* kTypeName = "ProjectHealthOption";
    using Record::Record;

    // None for an entry without an id (absent or null), which no picker could choose.
    static std::optional<ProjectHealthOption> fromJson(const JsonValue& json);
};

}  // namespace tallowen
