#pragma once
// A project's finance reply of `groups` groups of `tasks` tasks each (every 25th task with ten sub-tasks), as the
// service sends it: the read's benchmark and the finance tab's share it.
#include <QByteArray>

namespace tallowen::bench {

inline QByteArray projectFinanceReply(int groups, int tasks) {
    QByteArray out = R"({"project": {"currency": "eur", "hours_per_day": "7.5", "calculation_method": "hourly"}, "groups": [)";
    for (int g = 0; g < groups; ++g) {
        if (g) out += ',';
        out += R"({"group_id": ")" + QByteArray::number(g) + R"(", "group_name": "Group &amp; )" + QByteArray::number(g) +
               R"(", "color_code": "#6366f1", "tasks": [)";
        for (int t = 0; t < tasks; ++t) {
            if (t) out += ',';
            const QByteArray n = QByteArray::number(g * tasks + t);
            out += R"({"id": ")" + n + R"(", "name": "Task )" + n + R"(", "estimated_seconds": 14400, "total_minutes": "240",)"
                   R"( "total_time_logged_seconds": 3600.5, "estimated_cost": "200.5", "actual_cost_from_logs": 50,)"
                   R"( "fixed_cost": 12.5, "total_budget": 213, "total_actual": 62.5, "billable": true, "sub_tasks_count": )" +
                   QByteArray::number(t % 25 == 0 ? 10 : 0) +
                   R"(, "members": [{"name": "Ada", "avatar_url": null}, {"name": "Ben", "avatar_url": "https://x/b.png"}]})";
        }
        out += "]}";
    }
    out += "]}";
    return out;
}

}  // namespace tallowen::bench
