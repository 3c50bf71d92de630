#pragma once
// The teams of the team reports, with their people.
#include <QList>
#include <QString>
#include <optional>

#include "core/utils/record.h"

namespace tallowen {

class JsonValue;

struct ReportPersonFields {
    std::optional<QString> avatarUrl;
    QString name;

    bool operator==(const ReportPersonFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("avatarUrl", avatarUrl), visit("name", name);
    }
};

// A person in a report: a team's member or a task's assignee.
class ReportPerson : public Record<ReportPerson, ReportPersonFields> {
public:
    static constexpr const char* kTypeName = "ReportPerson";
    using Record::Record;

    // "name": missing gives "", another value its text form; "avatar_url" must be a text or missing.
    static ReportPerson fromJson(const JsonValue& json);
    // The people of a value read with the envelope's list rule (a map's "data" list; anything else that is
    // not a list gives none); elements that are not maps are skipped.
    static QList<ReportPerson> listOf(const JsonValue& value);
};

struct ReportTeamFields {
    QString id;
    QString name;
    int projects = 0;
    QList<ReportPerson> members;

    bool operator==(const ReportTeamFields&) const = default;
    template <class Visit>
    void forEachField(Visit&& visit) const {
        visit("id", id), visit("name", name), visit("projects", projects), visit("members", members);
    }
};

// One team of the reports. Given by GET /api/v1/reporting/overview/teams.
class ReportTeam : public Record<ReportTeam, ReportTeamFields> {
public:
    static constexpr const char* kTypeName = "ReportTeam";
    using Record::Record;

    // "id" in its text form, "name" (missing gives ""), "projects_count" as a report count, "members".
    static ReportTeam fromJson(const JsonValue& json);
};

// A count of the team reports: a whole number as itself, a real (or the text of one) rounded half away
// from zero, a text of a whole number read; anything else (a missing value, other text) gives 0.
int reportCount(const JsonValue& value);

}  // namespace tallowen
