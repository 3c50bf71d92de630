#include "features/reporting/data/report_team.h"

#include "core/json/record_json.h"
#include "core/network/api_envelope.h"

namespace tallowen {

using namespace record_json;

int reportCount(const JsonValue& value) {
    bool ok = false;
    const int n = textFormOf(value).toInt(&ok, 10);
    return ok ? n : 0;
}

ReportPerson ReportPerson::fromJson(const JsonValue& json) {
    requireMap(json);
    const JsonValue name = json["name"];
    ReportPersonFields f;
    f.name = name.isNullOrAbsent() ? QString() : textFormOf(name);
    f.avatarUrl = json["avatar_url"].toOptionalString();
    return ReportPerson(std::move(f));
}

QList<ReportPerson> ReportPerson::listOf(const JsonValue& value) {
    QList<ReportPerson> people;
    for (const JsonValue& item : asJsonList(value)) people.push_back(fromJson(item));
    return people;
}

ReportTeam ReportTeam::fromJson(const JsonValue& json) {
    requireMap(json);
    const JsonValue name = json["name"];
    ReportTeamFields f;
    f.id = textFormOf(json["id"]);
    f.name = name.isNullOrAbsent() ? QString() : textFormOf(name);
    f.projects = reportCount(json["projects_count"]);
    f.members = ReportPerson::listOf(json["members"]);
    return ReportTeam(std::move(f));
}

}  // namespace tallowen
