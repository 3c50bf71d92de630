// The team overview's reads and the project panel's, all under "/api/v1/reporting/overview".
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "features/reporting/data/reporting_api.h"

namespace tallowen {

namespace {

const QString kOverview = QStringLiteral("/api/v1/reporting/overview");
// Spelt out in full and not built from kOverview, as is the path in teamProjects, so a change of
// root must be made in each place.
const QString kProjectReport = QStringLiteral("/api/v1/reporting/overview/project");

// Gives the switch as a key in both states, so false is stated and not left to the service's
// default.
HttpQuery overviewArchivedQuery(bool archived) {
    return {{QStringLiteral("archived"), archived ? QStringLiteral("true") : QStringLiteral("false")}};
}

}  // namespace

QCoro::Task<OverviewStats> ReportingApi::overviewStats(bool archived) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kOverview + QStringLiteral("/statistics"),
                                                overviewArchivedQuery(archived));
    // The statistics are one record, so the body is unwrapped as a map; the reads that return rows
    // use bodyList.
    co_return OverviewStats::fromJson(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<TeamInfo> ReportingApi::teamInfo(QString teamId, bool archived) const {
    // The fixed part ends in a slash so that the encoded id can follow it as the last segment.
    const HttpResponse reply = co_await apiCall(
        client_, "GET", kOverview + QStringLiteral("/team/info/") + encodePathSegment(teamId),
        overviewArchivedQuery(archived));
    co_return TeamInfo::fromJson(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<QList<TeamMemberStat>> ReportingApi::teamMembers(QString teamId, bool archived) const {
    const HttpResponse reply =
        co_await apiCall(client_, "GET", kOverview + QStringLiteral("/members/") + encodePathSegment(teamId),
                         overviewArchivedQuery(archived));
    co_return readEach<TeamMemberStat>(ApiEnvelope::bodyList(reply));
}

QCoro::Task<QList<TeamProjectRow>> ReportingApi::teamProjects(QString teamId, std::optional<bool> archived) const {
    const QString path = QStringLiteral("/api/v1/reporting/overview/projects/") + encodePathSegment(teamId);
    // There are three cases: true and false each send the key, and none sends an empty query. The
    // test asks whether a value is present; testing the value itself would merge false with none.
    const HttpResponse reply = co_await apiCall(client_, "GET", path, archived ? overviewArchivedQuery(*archived) : HttpQuery());
    co_return readEach<TeamProjectRow>(ApiEnvelope::bodyList(reply));
}

QCoro::Task<ProjectReportOverview> ReportingApi::projectOverview(QString projectId) const {
    // The panel's reads send no archived switch: the project is named by its id alone.
    const HttpResponse reply = co_await apiCall(
        client_, "GET", kProjectReport + QStringLiteral("/info/") + encodePathSegment(projectId));
    co_return ProjectReportOverview::fromJson(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<QList<ProjectMemberStat>> ReportingApi::projectMembers(QString projectId) const {
    // teamMembers has a similar path under kOverview that ends in a team id; this one needs
    // kProjectReport, as a project id follows.
    const HttpResponse reply = co_await apiCall(
        client_, "GET", kProjectReport + QStringLiteral("/members/") + encodePathSegment(projectId));
    co_return readEach<ProjectMemberStat>(ApiEnvelope::bodyList(reply));
}

QCoro::Task<QList<ProjectTaskGroup>> ReportingApi::projectTasks(QString projectId,
                                                                ProjectTaskGrouping grouping) const {
    // The service does the grouping by this key; the groups are read as they come and nothing is
    // regrouped here.
    const HttpQuery query = {{QStringLiteral("group"), fieldText(grouping)}};
    const HttpResponse reply = co_await apiCall(
        client_, "GET", kProjectReport + QStringLiteral("/tasks/") + encodePathSegment(projectId), query);
    co_return readEach<ProjectTaskGroup>(ApiEnvelope::bodyList(reply));
}

}  // namespace tallowen
