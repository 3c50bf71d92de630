/*
 * Turns decoded JSON replies into the overview's plain values and answers look-ups on them. The
 * fromJson functions read leniently: a nested value that is missing or is no map yields zero
 * counts, since overviewField stands in for it with an absent value before reportCount reads it.
 * TeamInfo is built by walking the fixed key lists, and statusCount and healthCount later search
 * the lists filled that way.
 */
#include "features/reporting/data/team_overview.h"

#include "core/network/api_envelope.h"
#include "features/reporting/data/report_reading.h"

namespace tallowen {

namespace {

// A member of a map; a value that is no map has none, so its counts read 0.
JsonValue overviewField(const JsonValue& map, const char* key) {
    return map.isObject() ? map[key] : JsonValue();
}

int countIn(const QList<std::pair<QString, int>>& counts, const QString& key) {
    for (const auto& [name, count] : counts) {
        if (name == key) return count;
    }
    // A key outside the fixed lists reads as 0, just like a listed key that the service left out.
    return 0;
}

}  // namespace

// The three maps share field names, so the map decides the meaning: "overdue" counts projects
// under "projects" but members under "members".
OverviewStats OverviewStats::fromJson(const JsonValue& json) {
    const JsonValue teams = json["teams"];
    const JsonValue projects = json["projects"];
    const JsonValue members = json["members"];
    OverviewStats s;
    s.teams = reportCount(overviewField(teams, "count"));
    s.teamProjects = reportCount(overviewField(teams, "projects"));
    s.teamMembers = reportCount(overviewField(teams, "members"));
    s.projects = reportCount(overviewField(projects, "count"));
    s.activeProjects = reportCount(overviewField(projects, "active"));
    s.overdueProjects = reportCount(overviewField(projects, "overdue"));
    s.members = reportCount(overviewField(members, "count"));
    s.unassignedMembers = reportCount(overviewField(members, "unassigned"));
    s.membersWithOverdue = reportCount(overviewField(members, "overdue"));
    return s;
}

int TeamInfo::statusCount(const QString& key) const {
    return countIn(byStatus, key);
}

int TeamInfo::healthCount(const QString& key) const {
    return countIn(byHealth, key);
}

TeamInfo TeamInfo::fromJson(const JsonValue& json) {
    TeamInfo info;
    const JsonValue status = json["by_status"];
    // Walking the known keys, not the reply's own, fixes the length and order. A reply of
    // {"blocked": 2} still gives seven entries, six of them 0, and an unlisted status is dropped.
    for (const char* key : kOverviewStatusKeys)
        info.byStatus.append({QString::fromLatin1(key), reportCount(overviewField(status, key))});
    const JsonValue health = json["by_health"];
    for (const char* key : kOverviewHealthKeys)
        info.byHealth.append({QString::fromLatin1(key), reportCount(overviewField(health, key))});
    // Categories have no fixed key list, so rows keep the reply's order. A color that is no string
    // becomes nullopt, while an empty string is kept.
    for (const JsonValue& row : asJsonList(overviewField(json["by_category"], "data"))) {
        const JsonValue color = row["color"];
        info.byCategory.append(DistributionRow{
            report_reading::nameText(row["label"]),
            color.isString() ? std::optional(color.toString()) : std::nullopt, reportCount(row["count"])});
    }
    return info;
}

TeamMemberStat TeamMemberStat::fromJson(const JsonValue& json) {
    TeamMemberStat m;
    m.id = report_reading::nameText(json["id"]);
    m.name = report_reading::nameText(json["name"]);
    m.email = report_reading::nameText(json["email"]);
    m.avatarUrl = report_reading::nonEmptyText(json["avatar_url"]);
    m.projects = reportCount(json["projects"]);
    m.tasks = reportCount(json["tasks"]);
    m.overdue = reportCount(json["overdue"]);
    m.ongoing = reportCount(json["ongoing"]);
    m.todo = reportCount(json["todo"]);
    m.completed = reportCount(json["completed"]);
    return m;
}

}  // namespace tallowen
