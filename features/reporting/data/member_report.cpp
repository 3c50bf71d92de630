/*
 * Reads the replies behind one member's report: overview figures, task rows, and activity and time
 * logs grouped by day. Each fromJson calls requireMap first, then fills a Fields struct and moves
 * it into the finished record. The day lists go through daysOf, which calls the entry type's
 * fromJson for each log and sorts the days newest first. MemberReportKey::of stands apart from
 * parsing and reduces a query to the parts that identify a member's report.
 */
#include "features/reporting/data/member_report.h"

#include <algorithm>

#include "core/network/api_envelope.h"
#include "features/reporting/data/report_reading.h"

namespace tallowen {

namespace {

// Shared by the activity and time lists; Entry is not deducible and must be named. Two groups with
// the same day stay two entries, they are not merged.
template <class Entry>
QList<ReportDay<Entry>> daysOf(const std::vector<JsonValue>& groups) {
    QList<ReportDay<Entry>> days;
    for (const JsonValue& group : groups) {
        const std::vector<JsonValue> logs = asJsonList(group["logs"]);
        // A group without logs is dropped, so each day returned has at least one item.
        if (logs.empty()) continue;
        const JsonValue logDay = group["log_day"];
        ReportDay<Entry> day;
        // A day that dayText cannot read keeps its raw text form, so its logs are still listed
        // under some heading instead of being lost.
        day.day = report_reading::dayText(logDay).value_or(record_json::textFormOf(logDay));
        day.items.reserve(qsizetype(logs.size()));
        for (const JsonValue& log : logs) day.items.push_back(Entry::fromJson(log));
        days.push_back(std::move(day));
    }
    // Descending order by text comparison, which matches time order only for texts written year
    // first with padded months and days. The sort is stable, so groups with equal day texts keep
    // the order of the reply.
    std::stable_sort(days.begin(), days.end(), [](const auto& a, const auto& b) { return a.day > b.day; });
    return days;
}

// An old or new value: the map under `key` when there is one, else the plain text under `textKey`.
ActivityValue activityValue(const JsonValue& entry, std::string_view key, std::string_view textKey) {
    // An empty key means the attribute has no map form, so the lookup is skipped and the plain
    // text is used.
    if (!key.empty()) {
        const JsonValue object = entry[key];
        // Once a map is found it wins, even when it lacks a name: the result then has no name and
        // the plain text is not consulted.
        if (object.isObject()) {
            return ActivityValue({.color = report_reading::nonEmptyText(object["color_code"]),
                                  .name = report_reading::nonEmptyText(object["name"])});
        }
    }
    return ActivityValue({.color = std::nullopt, .name = report_reading::nonEmptyText(entry[textKey])});
}

}  // namespace

// Page, size, sort direction and search are set to constants, so they cannot tell two keys apart.
// Page 3 with a search text and page 1 without one lead to the same key as long as the member,
// team, archived flag, duration and date range match. A query field that changes the member's
// figures has to be copied here as well.
MemberReportKey MemberReportKey::of(const QString& memberId, const std::optional<QString>& teamId,
                                    const MembersReportQuery& query) {
    const MembersReportQuery period(MembersReportQueryFields{.page = 1,
                                                             .size = 10,
                                                             .isAscending = true,
                                                             .archived = query->archived,
                                                             .search = QString(),
                                                             .duration = query->duration,
                                                             .from = query->from,
                                                             .to = query->to});
    return MemberReportKey{period, teamId, memberId};
}

ReportSlice ReportSlice::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    return ReportSlice({.color = report_reading::optionalText(json["color"]),
                        .count = reportCount(json["y"]),
                        .name = report_reading::nameText(json["name"])});
}

// A value that is not read as a map gives an empty list; otherwise the slices are taken from its
// "chart" list, in order and with duplicates kept.
QList<ReportSlice> ReportSlice::slicesOf(const JsonValue& value) {
    QList<ReportSlice> slices;
    const std::optional<JsonValue> map = report_reading::optionalMap(value);
    if (!map) return slices;
    for (const JsonValue& item : asJsonList((*map)["chart"])) slices.push_back(fromJson(item));
    return slices;
}

MemberOverview MemberOverview::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    const std::optional<JsonValue> stats = report_reading::optionalMap(json["stats"]);
    // Without "stats" the reads below go to an empty object, so each figure takes its
    // missing-value path and no separate branch is needed.
    const JsonValue s = stats ? *stats : emptyJsonObject();
    const JsonValue logged = s["total_logged"];
    MemberOverviewFields f;
    f.assigned = reportCount(s["assigned"]);
    f.completed = reportCount(s["completed"]);
    f.logged = logged.isNullOrAbsent() ? QString() : record_json::textFormOf(logged);
    f.ongoing = reportCount(s["ongoing"]);
    f.overdue = reportCount(s["overdue"]);
    f.projects = reportCount(s["projects"]);
    f.totalTasks = reportCount(s["total_tasks"]);
    f.byProject = ReportSlice::slicesOf(json["by_project"]);
    f.byStatus = ReportSlice::slicesOf(json["by_status"]);
    f.byPriority = ReportSlice::slicesOf(json["by_priority"]);
    // "by_status" is read a second time because its total sits next to the chart list, which
    // slicesOf alone looks at. Without the map, the total keeps the default of the Fields struct.
    if (const std::optional<JsonValue> byStatus = report_reading::optionalMap(json["by_status"])) {
        f.statusTotal = reportCount((*byStatus)["total"]);
    }
    return MemberOverview(std::move(f));
}

MemberTaskRow MemberTaskRow::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    const JsonValue completedDate = json["completed_date"];
    MemberTaskRowFields f;
    // The choice depends on presence, not on readability: "completed_at" is used only when
    // "completed_date" is missing or null. A "completed_date" that is present but unreadable does
    // not fall back to it.
    f.completed =
        report_reading::dayText(completedDate.isNullOrAbsent() ? json["completed_at"] : completedDate);
    f.daysOverdue = reportCount(json["days_overdue"]);
    f.due = report_reading::dayText(json["end_date"]);
    f.estimated = report_reading::nonEmptyText(json["estimated_string"]);
    f.id = report_reading::idText(json["id"]);
    f.logged = report_reading::nonEmptyText(json["time_spent_string"]);
    f.name = report_reading::nameText(json["name"]);
    f.overlogged = report_reading::nonEmptyText(json["overlogged_time"]);
    f.priorityColor = report_reading::nonEmptyText(json["priority_color"]);
    f.priorityName = report_reading::nonEmptyText(json["priority_name"]);
    f.projectId = report_reading::idText(json["project_id"]);
    f.projectName = report_reading::nonEmptyText(json["project_name"]);
    f.statusColor = report_reading::nonEmptyText(json["status_color"]);
    f.statusName = report_reading::nonEmptyText(json["status_name"]);
    return MemberTaskRow(std::move(f));
}

MemberActivityEntry MemberActivityEntry::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    const JsonValue attribute = json["attribute_type"];
    MemberActivityEntryFields f;
    f.attribute = attribute.isNullOrAbsent() ? QString() : record_json::textFormOf(attribute);
    // Both keys stay empty unless the attribute is one of the three below, and activityValue then
    // reads the plain "previous" and "current" texts. For "status" with a "next_status" map named
    // "Done", the new value is "Done" with its colour; if that map is null, the "current" text is
    // used, without a colour. The views point at string literals, so they stay valid.
    std::string_view fromKey;
    std::string_view toKey;
    if (f.attribute == u"status") {
        fromKey = "previous_status", toKey = "next_status";
    } else if (f.attribute == u"priority") {
        fromKey = "previous_priority", toKey = "next_priority";
    } else if (f.attribute == u"phase") {
        fromKey = "previous_phase", toKey = "next_phase";
    }
    f.from = activityValue(json, fromKey, "previous");
    f.to = activityValue(json, toKey, "current");
    f.projectId = report_reading::idText(json["project_id"]);
    f.projectName = report_reading::nonEmptyText(json["project_name"]);
    f.taskId = report_reading::idText(json["task_id"]);
    f.taskKey = report_reading::nonEmptyText(json["task_key"]);
    f.taskName = report_reading::nonEmptyText(json["task_name"]);
    return MemberActivityEntry(std::move(f));
}

MemberTimeLogEntry MemberTimeLogEntry::fromJson(const JsonValue& json) {
    record_json::requireMap(json);
    const JsonValue time = json["time_spent_string"];
    MemberTimeLogEntryFields f;
    f.projectId = report_reading::idText(json["project_id"]);
    f.projectName = report_reading::nonEmptyText(json["project_name"]);
    f.taskId = report_reading::idText(json["task_id"]);
    f.taskKey = report_reading::nonEmptyText(json["task_key"]);
    f.taskName = report_reading::nonEmptyText(json["task_name"]);
    // The duration is kept as the text that was sent and is empty when missing, so it cannot be
    // summed without parsing it first.
    f.time = time.isNullOrAbsent() ? QString() : record_json::textFormOf(time);
    return MemberTimeLogEntry(std::move(f));
}

// The groups must be maps with "log_day" and "logs"; the same holds for the time logs below, which
// differ only in the entry type.
QList<MemberActivityDay> memberActivityDays(const std::vector<JsonValue>& groups) {
    return daysOf<MemberActivityEntry>(groups);
}

QList<MemberTimeLogDay> memberTimeLogDays(const std::vector<JsonValue>& groups) {
    return daysOf<MemberTimeLogEntry>(groups);
}

}  // namespace tallowen
