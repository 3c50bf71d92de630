#include "features/reporting/data/project_report.h"

#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "features/reporting/data/report_reading.h"
#include "features/reporting/data/reporting_api.h"

namespace tallowen {

using namespace report_reading;

namespace {

const QString kProjectReport = QStringLiteral("/api/v1/reporting/overview/project");

// A member of a map that may be missing (no map: none of its members).
JsonValue at(const std::optional<JsonValue>& map, const char* key) {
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
    return QStringLiteral("status");
}

ProjectReportOverview ProjectReportOverview::fromJson(const JsonValue& json) {
    const std::optional<JsonValue> stats = optionalMap(json["stats"]);
    const std::optional<JsonValue> status = optionalMap(json["by_status"]);
    ProjectReportOverview o;
    o.completed = reportCount(at(stats, "completed"));
    o.incomplete = reportCount(at(stats, "incompleted"));
    o.overdue = reportCount(at(stats, "overdue"));
    o.allocatedHours = reportCount(at(stats, "total_allocated"));
    o.loggedHours = reportCount(at(stats, "total_logged"));
    o.all = reportCount(at(status, "all"));
    o.byStatus = ReportSlice::slicesOf(json["by_status"]);
    o.byPriority = ReportSlice::slicesOf(json["by_priority"]);
    o.byDue = ReportSlice::slicesOf(json["by_due"]);
    return o;
}

ProjectMemberStat ProjectMemberStat::fromJson(const JsonValue& json) {
    ProjectMemberStat m;
    m.completed = reportCount(json["completed"]);
    m.contribution = reportCount(json["contribution"]);
    m.id = nameText(json["id"]);
    m.incomplete = reportCount(json["incompleted"]);
    m.name = nameText(json["name"]);
    m.overdue = reportCount(json["overdue"]);
    m.progress = reportCount(json["progress"]);
    m.tasks = reportCount(json["tasks_count"]);
    m.teamMemberId = nameText(json["team_member_id"]);
    m.timeLogged = nameText(json["time_logged"]);
    return m;
}

ProjectTaskRow ProjectTaskRow::fromJson(const JsonValue& json) {
    ProjectTaskRow t;
    t.completed = dayText(json["completed_at"]);
    t.due = dayText(json["end_date"]);
    t.estimatedMinutes = reportCount(json["total_minutes"]);
    t.id = nameText(json["id"]);
    t.isSubtask = flag(json["is_sub_task"]);
    t.loggedSeconds = reportCount(json["total_seconds_spent"]);
    t.name = nameText(json["name"]);
    t.overdueDays = reportCount(json["overdue_days"]);
    t.overlogged = nonEmptyText(json["overlogged_time_string"]);
    t.phase = nonEmptyText(json["phase_name"]);
    t.priorityColor = nonEmptyText(json["priority_color"]);
    t.priorityName = nonEmptyText(json["priority_name"]);
    t.statusColor = nonEmptyText(json["status_color"]);
    t.statusName = nonEmptyText(json["status_name"]);
    return t;
}

ProjectTaskGroup ProjectTaskGroup::fromJson(const JsonValue& json) {
    ProjectTaskGroup g;
    g.color = optionalText(json["color_code"]);
    g.id = nameText(json["id"]);
    g.name = nameText(json["name"]);
    g.tasks = readEach<ProjectTaskRow>(asJsonList(json["tasks"]));
    return g;
}

QCoro::Task<ProjectReportOverview> ReportingApi::projectOverview(QString projectId) const {
    const HttpResponse reply =
        co_await apiCall(client_, "GET", kProjectReport + QStringLiteral("/info/") + encodePathSegment(projectId));
    co_return ProjectReportOverview::fromJson(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<QList<ProjectMemberStat>> ReportingApi::projectMembers(QString projectId) const {
    const HttpResponse reply =
        co_await apiCall(client_, "GET", kProjectReport + QStringLiteral("/members/") + encodePathSegment(projectId));
    co_return readEach<ProjectMemberStat>(ApiEnvelope::bodyList(reply));
}

QCoro::Task<QList<ProjectTaskGroup>> ReportingApi::projectTasks(QString projectId, ProjectTaskGrouping grouping) const {
    const HttpQuery query = {{QStringLiteral("group"), fieldText(grouping)}};
    const HttpResponse reply = co_await apiCall(
        client_, "GET", kProjectReport + QStringLiteral("/tasks/") + encodePathSegment(projectId), query);
    co_return readEach<ProjectTaskGroup>(ApiEnvelope::bodyList(reply));
}

}  // namespace tallowen
