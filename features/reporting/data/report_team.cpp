/*
 * Reads teams and their people from JSON, and holds the count reader that the other reports share.
 * A team reads its members through `ReportPerson::listOf`, which builds them one by one with
 * `ReportPerson::fromJson`. Missing names become empty texts and unreadable counts 0.
 */
#include "features/reporting/data/report_team.h"

#include <algorithm>
#include <limits>

#include "core/json/record_json.h"
#include "core/network/api_envelope.h"
#include "core/network/loose_json.h"

namespace tallowen {

int reportCount(const JsonValue& value) {
    // Counts come as 7, "7", 7.0 or "7.0"; a real is rounded, so a figure sent as one is never lost.
    const qint64 n = LooseInt::read(value);
    // Clamped while still 64 bits wide: 3000000000 gives 2147483647, where a bare cast would give
    // -1294967296. Negative counts within range pass unchanged.
    return int(std::clamp<qint64>(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

ReportPerson ReportPerson::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    const JsonValue name = json["name"];
    ReportPersonFields f;
    f.name = name.isNullOrAbsent() ? QString() : record_json::textFormOf(name);
    // Unlike the name, an address of another JSON type is not converted to text; it fails the
    // reading.
    f.avatarUrl = json["avatar_url"].toOptionalString();
    return ReportPerson(std::move(f));
}

QList<ReportPerson> ReportPerson::listOf(const JsonValue& value) {
    QList<ReportPerson> people;
    for (const JsonValue& item : asJsonList(value)) people.push_back(fromJson(item));
    return people;
}

ReportTeam ReportTeam::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    const JsonValue name = json["name"];
    ReportTeamFields f;
    f.id = record_json::textFormOf(json["id"]);
    f.name = name.isNullOrAbsent() ? QString() : record_json::textFormOf(name);
    f.projects = reportCount(json["projects_count"]);
    f.members = ReportPerson::listOf(json["members"]);
    return ReportTeam(std::move(f));
}

}  // namespace tallowen
