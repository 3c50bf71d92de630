#pragma once
// The members of a project: the plain member list, and the rows of the paged member table with their task
// counts.
#include <QList>
#include <QString>
#include <optional>

#include "core/utils/record.h"

namespace tallowen {

class JsonValue;
class JsonObjectWriter;

struct ProjectMemberFields {
    QString id;            // the project member's own id, which removal takes
    QString teamMemberId;  // the person's team membership
    QString name;
    std::optional<QString> userId;
    std::optional<QString> email;
    std::optional<QString> avatarUrl;
    std::optional<QString> jobTitle;

    bool operator==(const ProjectMemberFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("teamMemberId", teamMemberId), visit("name", name), visit("userId", userId);
        visit("email", email), visit("avatarUrl", avatarUrl), visit("jobTitle", jobTitle);
    }
};

// One member of a project (GET /api/v1/project-members/{projectId}). Strict: "id" and "team_member_id"
// must be texts, the other keys texts or null.
class ProjectMember : public Record<ProjectMember, ProjectMemberFields> {
public:
    static constexpr const char* kTypeName = "ProjectMember";
    using Record::Record;

    static ProjectMember fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

struct ProjectMemberPageQueryFields {
    QString field = QStringLiteral("name");  // the key of the column sorted by
    bool isAscending = true;
    int page = 1;
    QString projectId;
    QString search;  // trimmed when sent; sent even when empty
    int size = 20;

    bool operator==(const ProjectMemberPageQueryFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("field", field), visit("isAscending", isAscending), visit("page", page);
        visit("projectId", projectId), visit("search", search), visit("size", size);
    }
};

// The key of one page of a project's member table; the members tab starts from the default value with
// its project id.
class ProjectMemberPageQuery : public Record<ProjectMemberPageQuery, ProjectMemberPageQueryFields> {
public:
    static constexpr const char* kTypeName = "ProjectMemberPageQuery";
    using Record::Record;
};

struct ProjectMemberRowFields {
    QString access;  // the access level, as the service names it
    std::optional<QString> avatarUrl;
    int done = 0;  // the member's completed tasks in the project
    std::optional<QString> email;
    QString id;
    bool isActive = true;
    bool isPending = false;  // the invitation is not accepted yet
    std::optional<QString> jobTitle;
    QString name;
    QString teamMemberId;
    int total = 0;  // all the member's tasks in the project

    bool operator==(const ProjectMemberRowFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("access", access), visit("avatarUrl", avatarUrl), visit("done", done), visit("email", email);
        visit("id", id), visit("isActive", isActive), visit("isPending", isPending), visit("jobTitle", jobTitle);
        visit("name", name), visit("teamMemberId", teamMemberId), visit("total", total);
    }
};

// One row of the member table. Ids and names in text form whatever their JSON kind; "email", "job_title"
// and "avatar_url" must be texts or null.
class ProjectMemberRow : public Record<ProjectMemberRow, ProjectMemberRowFields> {
public:
    static constexpr const char* kTypeName = "ProjectMemberRow";
    using Record::Record;

    // None for a row without an id, which nothing could remove.
    static std::optional<ProjectMemberRow> fromJson(const JsonValue& json);
};

struct ProjectMemberPageFields {
    QList<ProjectMemberRow> rows;
    int total = 0;  // rows on all pages

    bool operator==(const ProjectMemberPageFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("rows", rows), visit("total", total);
    }
};

class ProjectMemberPage : public Record<ProjectMemberPage, ProjectMemberPageFields> {
public:
    static constexpr const char* kTypeName = "ProjectMemberPage";
    using Record::Record;
};

}  // namespace tallowen
