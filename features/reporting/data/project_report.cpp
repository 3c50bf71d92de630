/*
 * Turns the JSON of one project's report into plain structs: overview figures with their slices,
 * counts for a member, and groups that hold task rows. The readers keep no state, and a group
 * builds its rows through `ProjectTaskRow`. Figures read here pass through `reportCount`, so a
 * missing or unreadable one becomes 0, whereas a wrongly typed "stats", "by_status" or group
 * colour fails the reading.
 */
#include "features/reporting/data/project_report.h"

#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "features/reporting/data/report_reading.h"

namespace tallowen {

namespace {

// A member of a map that may be missing (no map: none of its members).
JsonValue optionalField(const std::optional<JsonValue>& map, const char* key) {
    // With no map, the default `JsonValue` stands for an absent member, which `reportCount` turns
    // into 0.
    return map ? (*map)[key] : JsonValue();
}

}  // namespace

QString fieldText(ProjectTaskGrouping grouping) {
    switch (grouping) {
    case ProjectTaskGrouping::status:
        return QStringLiteral("status");
    case ProjectTaskGrouping::priority:
        return QStringLiteral("priority");
    case ProjectTaskGrouping::phase:
        return QStringLiteral("phase");
    }
    // Reached only by a value outside the enumerators; it falls back to the grouping that
    // `ProjectTasksKey` starts with.
    return QStringLiteral("status");
}

ProjectReportOverview ProjectReportOverview::fromJson(const JsonValue& json) {
    const std::optional<JsonValue> stats = report_reading::optionalMap(json["stats"]);
    // "by_status" serves two readings: here as a map for its "all" total, and below through
    // `slicesOf` for the slices.
    const std::optional<JsonValue> status = report_reading::optionalMap(json["by_status"]);
    ProjectReportOverview o;
    o.completed = reportCount(optionalField(stats, "completed"));
    // The wire key is "incompleted", unlike the member's name; a mistyped key would show as 0, not
    // as a failure.
    o.incomplete = reportCount(optionalField(stats, "incompleted"));
    o.overdue = reportCount(optionalField(stats, "overdue"));
    o.allocatedHours = reportCount(optionalField(stats, "total_allocated"));
    o.loggedHours = reportCount(optionalField(stats, "total_logged"));
    o.all = reportCount(optionalField(status, "all"));
    o.byStatus = ReportSlice::slicesOf(json["by_status"]);
    o.byPriority = ReportSlice::slicesOf(json["by_priority"]);
    o.byDue = ReportSlice::slicesOf(json["by_due"]);
    return o;
}

ProjectMemberStat ProjectMemberStat::fromJson(const JsonValue& json) {
    ProjectMemberStat m;
    m.completed = reportCount(json["completed"]);
    m.contribution = reportCount(json["contribution"]);
    m.id = report_reading::nameText(json["id"]);
    m.incomplete = reportCount(json["incompleted"]);
    m.name = report_reading::nameText(json["name"]);
    m.overdue = reportCount(json["overdue"]);
    m.progress = reportCount(json["progress"]);
    m.tasks = reportCount(json["tasks_count"]);
    m.teamMemberId = report_reading::nameText(json["team_member_id"]);
    m.timeLogged = report_reading::nameText(json["time_logged"]);
    return m;
}

ProjectTaskRow ProjectTaskRow::fromJson(const JsonValue& json) {
    ProjectTaskRow t;
    // Only the first ten characters are kept, so "2030-01-31T23:00:00Z" gives "2030-01-31" with no
    // time zone shift.
    t.completed = report_reading::dayText(json["completed_at"]);
    t.due = report_reading::dayText(json["end_date"]);
    t.estimatedMinutes = reportCount(json["total_minutes"]);
    t.id = report_reading::nameText(json["id"]);
    t.isSubtask = report_reading::flag(json["is_sub_task"]);
    // Seconds, while the estimate above is in minutes: 90 there and 5400 here are the same length
    // of time.
    t.loggedSeconds = reportCount(json["total_seconds_spent"]);
    t.name = report_reading::nameText(json["name"]);
    t.overdueDays = reportCount(json["overdue_days"]);
    t.overlogged = report_reading::nonEmptyText(json["overlogged_time_string"]);
    t.phase = report_reading::nonEmptyText(json["phase_name"]);
    // A colour of another JSON type is dropped here, while the group's "color_code" fails on one.
    t.priorityColor = report_reading::nonEmptyText(json["priority_color"]);
    t.priorityName = report_reading::nonEmptyText(json["priority_name"]);
    t.statusColor = report_reading::nonEmptyText(json["status_color"]);
    t.statusName = report_reading::nonEmptyText(json["status_name"]);
    return t;
}

ProjectTaskGroup ProjectTaskGroup::fromJson(const JsonValue& json) {
    ProjectTaskGroup g;
    g.color = report_reading::optionalText(json["color_code"]);
    g.id = report_reading::nameText(json["id"]);
    g.name = report_reading::nameText(json["name"]);
    g.tasks = readEach<ProjectTaskRow>(asJsonList(json["tasks"]));
    return g;
}

}  // namespace tallowen
