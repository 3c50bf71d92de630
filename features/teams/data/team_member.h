#pragma once
// The members of the active team as the member pages show and edit them.
#include <QList>
#include <QString>
#include <optional>

#include "core/utils/record.h"

namespace tallowen {

class JsonValue;
class JsonObjectWriter;

struct TeamMemberRowFields {
    QString id;
    QString name;
    QString email;
    std::optional<QString> avatarUrl;
    std::optional<QString> jobTitle;
    std::optional<QString> roleName;
    bool active = true;
    bool pendingInvitation = false;
    std::optional<QString> reportsToMemberId;    // the member's manager
    std::optional<QString> currentTeamLeadName;  // the manager's name
    int projectsCount = 0;

    bool operator==(const TeamMemberRowFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("name", name), visit("email", email), visit("avatarUrl", avatarUrl);
        visit("jobTitle", jobTitle), visit("roleName", roleName), visit("active", active);
        visit("pendingInvitation", pendingInvitation), visit("reportsToMemberId", reportsToMemberId);
        visit("currentTeamLeadName", currentTeamLeadName), visit("projectsCount", projectsCount);
    }
};

// One row of the member list. Given by GET /api/v1/team-members under "data"; other member lists build
// rows directly.
class TeamMemberRow : public Record<TeamMemberRow, TeamMemberRowFields> {
public:
    static constexpr const char* kTypeName = "TeamMemberRow";
    using Record::Record;

    // The role name is "owner" in any letter case.
    bool isOwner() const;
    // The role name is exactly "Team Lead".
    bool isTeamLead() const;

    // "id" is a required text; "projects_count" is read leniently.
    static TeamMemberRow fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

struct TeamMemberDetailFields {
    QString id;
    QString name;
    QString email;
    std::optional<QString> jobTitle;
    std::optional<QString> roleName;
    std::optional<QString> departmentId;
    std::optional<QString> practiceId;
    std::optional<QString> reportsToMemberId;
    bool pendingInvitation = false;

    bool operator==(const TeamMemberDetailFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("name", name), visit("email", email), visit("jobTitle", jobTitle);
        visit("roleName", roleName), visit("departmentId", departmentId), visit("practiceId", practiceId);
        visit("reportsToMemberId", reportsToMemberId), visit("pendingInvitation", pendingInvitation);
    }
};

// One member as the edit form loads it. Given by GET /api/v1/team-members/{id}.
class TeamMemberDetail : public Record<TeamMemberDetail, TeamMemberDetailFields> {
public:
    static constexpr const char* kTypeName = "TeamMemberDetail";
    using Record::Record;

    static TeamMemberDetail fromJson(const JsonValue& json);
    JsonObjectWriter toJson() const;
};

struct MyTeamQueryFields {
    int page = 1;  // from 1
    QString search;
    int size = 10;

    bool operator==(const MyTeamQueryFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("page", page), visit("search", search), visit("size", size);
    }
};

// What the member page shows: page 1 of 10 rows without a search at first.
class MyTeamQuery : public Record<MyTeamQuery, MyTeamQueryFields> {
public:
    static constexpr const char* kTypeName = "MyTeamQuery";
    using Record::Record;
};

struct NamedItemFields {
    QString id;
    QString name;

    bool operator==(const NamedItemFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("name", name);
    }
};

// A department, practice or job title of the team. Given under "data" by GET /api/v1/departments,
// /api/v1/practices and /api/v1/job-titles.
class NamedItem : public Record<NamedItem, NamedItemFields> {
public:
    static constexpr const char* kTypeName = "NamedItem";
    using Record::Record;

    // "id" in text form; a null name reads as "".
    static NamedItem fromJson(const JsonValue& json);
};

struct MemberPageFields {
    QList<TeamMemberRow> rows;
    int total = 0;

    bool operator==(const MemberPageFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("rows", rows), visit("total", total);
    }
};

// One page of the member list and the number of members the search finds.
class MemberPage : public Record<MemberPage, MemberPageFields> {
public:
    static constexpr const char* kTypeName = "MemberPage";
    using Record::Record;
};

}  // namespace tallowen
