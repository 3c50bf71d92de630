#pragma once
// A project of one team as the team reports list it: the overview dialog's projects tab shows every field,
// the analytics project picker reads the id, name and colour.
#include <QString>
#include <optional>

namespace tallowen {

class JsonValue;

struct TeamProjectRow {
    QString id;
    QString name;
    std::optional<QString> color;  // "color_code"
    std::optional<QString> statusName;
    std::optional<QString> statusColor;
    std::optional<QString> categoryName;
    std::optional<QString> categoryColor;
    std::optional<QString> healthName;
    std::optional<QString> healthColor;
    std::optional<QString> start;  // "yyyy-MM-dd"
    std::optional<QString> end;
    std::optional<int> daysLeft;
    bool isOverdue = false;
    int total = 0;
    int todo = 0;
    int doing = 0;
    int done = 0;
    std::optional<QString> estimated;  // formatted by the service
    std::optional<QString> actual;
    bool operator==(const TeamProjectRow&) const = default;

    // Lenient: the id in its text form, the name empty when missing, a status named by "status_name" or
    // the "status" map, counts of "tasks_stat" (0 without it).
    static TeamProjectRow fromJson(const JsonValue& json);
};

using ReportTeamProject = TeamProjectRow;

}  // namespace tallowen
