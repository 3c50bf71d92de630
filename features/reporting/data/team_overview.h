#pragma once
// The reporting overview's data: the organisation's headline counts, one team's distributions and one
// team's members.
#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace tallowen {

class JsonValue;

struct OverviewStats {
    int teams = 0;
    int teamProjects = 0;
    int teamMembers = 0;
    int projects = 0;
    int activeProjects = 0;
    int overdueProjects = 0;
    int members = 0;
    int unassignedMembers = 0;
    int membersWithOverdue = 0;
    bool operator==(const OverviewStats&) const = default;

    // The "teams", "projects" and "members" maps; a missing one counts 0 throughout.
    static OverviewStats fromJson(const JsonValue& json);
};

// One row of a distribution: a label, its hex colour and its count.
struct DistributionRow {
    QString label;
    std::optional<QString> color;
    int count = 0;
    bool operator==(const DistributionRow&) const = default;
};

// The project statuses and healths the overview counts, in the order it shows them.
inline constexpr const char* kOverviewStatusKeys[] = {"in_progress", "in_planning", "completed", "proposed",
                                                      "on_hold",     "blocked",     "cancelled"};
inline constexpr const char* kOverviewHealthKeys[] = {"not_set", "needs_attention", "at_risk", "good"};

struct TeamInfo {
    // Always every key above, in that order; a key the service left out counts 0.
    QList<std::pair<QString, int>> byStatus;
    QList<std::pair<QString, int>> byHealth;
    QList<DistributionRow> byCategory;  // as the service orders them
    bool operator==(const TeamInfo&) const = default;

    int statusCount(const QString& key) const;
    int healthCount(const QString& key) const;
    static TeamInfo fromJson(const JsonValue& json);
};

struct TeamMemberStat {
    QString id;
    QString name;
    QString email;
    std::optional<QString> avatarUrl;
    int projects = 0;
    int tasks = 0;
    int overdue = 0;
    int ongoing = 0;
    int todo = 0;
    int completed = 0;
    bool operator==(const TeamMemberStat&) const = default;

    static TeamMemberStat fromJson(const JsonValue& json);
};

// The overview's keys: a team and the include-archived switch.
struct TeamArchivedKey {
    QString teamId;
    bool archived = false;
    bool operator==(const TeamArchivedKey&) const = default;
    friend size_t qHash(const TeamArchivedKey& key, size_t seed = 0) { return qHashMulti(seed, key.teamId, key.archived); }
};

}  // namespace tallowen
