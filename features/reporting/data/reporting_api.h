#pragma once
// The REST client of the team reports: the report reads, the member panel's calls and the spreadsheet
// exports of the service. Its calls are defined by the reports they serve: reporting_api.cpp (the team
// lists, the members and projects reports, the member panel and the exports), reporting_api_overview.cpp
// (the overview and the project panel) and reporting_api_tasks.cpp (all tasks and progress tracking); the
// records' own files only read them.
#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <memory>
#include <optional>

#include "core/state/providers.h"
#include "features/reporting/data/all_tasks_report.h"
#include "features/reporting/data/member_report.h"
#include "features/reporting/data/members_report.h"
#include "features/reporting/data/progress_report.h"
#include "features/reporting/data/project_report.h"
#include "features/reporting/data/projects_report.h"
#include "features/reporting/data/report_team.h"
#include "features/reporting/data/report_team_project.h"
#include "features/reporting/data/team_overview.h"

namespace tallowen {

class Clock;
class HttpClient;

// Stateless: every operation is one request through the shared HTTP client. Periods are taken as of the
// clock's local day when the request is built.
class ReportingApi {
public:
    explicit ReportingApi(std::shared_ptr<HttpClient> client);
    ReportingApi(std::shared_ptr<HttpClient> client, Clock& clock) : client_(std::move(client)), clock_(&clock) {}

    // GET /api/v1/reporting/overview/teams?archived=true|false; the body's list, in the service's order.
    QCoro::Task<QList<ReportTeam>> teams(bool archived) const;
    // GET /api/v1/reporting/overview/projects/<team id>; the team's projects in the service's order. With an
    // archived switch (the team dialog's list) it is sent as "archived=true|false", as the other overview
    // reads send it; without one (the analytics picker) nothing is asked and every project comes.
    QCoro::Task<QList<TeamProjectRow>> teamProjects(QString teamId, std::optional<bool> archived = std::nullopt) const;
    // GET /api/v1/reporting/overview/statistics?archived=...
    QCoro::Task<OverviewStats> overviewStats(bool archived) const;
    // GET /api/v1/reporting/overview/team/info/<team id>?archived=...
    QCoro::Task<TeamInfo> teamInfo(QString teamId, bool archived) const;
    // GET /api/v1/reporting/overview/members/<team id>?archived=...
    QCoro::Task<QList<TeamMemberStat>> teamMembers(QString teamId, bool archived) const;

    // The project panel: GET /api/v1/reporting/overview/project/info|members|tasks/<project id>.
    QCoro::Task<ProjectReportOverview> projectOverview(QString projectId) const;
    QCoro::Task<QList<ProjectMemberStat>> projectMembers(QString projectId) const;
    QCoro::Task<QList<ProjectTaskGroup>> projectTasks(QString projectId, ProjectTaskGrouping grouping) const;

    // GET /api/v1/reporting/members with the query's parameters.
    QCoro::Task<MembersReportResult> members(MembersReportQuery query) const;

    // GET /api/v1/reporting/projects with the query's parameters.
    QCoro::Task<ProjectsReportResult> projects(ProjectsReportQuery query) const;
    // GET /api/v1/reporting/projects/grouped with the query's parameters and "group_by".
    QCoro::Task<QList<ProjectsReportGroup>> groupedProjects(ProjectsReportQuery query, ProjectsGroupBy groupBy) const;

    // POST /api/v1/reporting/all-tasks with the query's body (a read: it reloads no task list).
    QCoro::Task<AllTasksReport> allTasks(AllTasksQuery query) const;
    // GET /api/v1/labels without a project: the team's labels.
    QCoro::Task<QList<ReportLabel>> labels() const;
    // The all-tasks spreadsheet (.xlsx) or CSV for the query's body; a refusal fails the call.
    QCoro::Task<QByteArray> exportAllTasks(AllTasksQuery query, bool excel) const;

    // GET /api/v1/reporting/progress-tracking with the query's parameters.
    QCoro::Task<ProgressReport> progress(ProgressQuery query) const;

    // The member panel. The period of a key is its members query as of today.
    QCoro::Task<MemberOverview> memberOverview(QString memberId, MembersReportQuery period) const;
    // GET /api/v1/reporting/overview/member/tasks/<member>: "project" (when given), "archived", "duration"
    // and "date_range" (when given), "only_single_member" true (when asked for).
    QCoro::Task<QList<MemberTaskRow>> memberTasks(QString memberId, bool archived, std::optional<QString> projectId,
                                                  std::optional<QString> duration = std::nullopt,
                                                  std::optional<QString> dateRange = std::nullopt,
                                                  bool onlySingleMember = false) const;
    // memberTasks with the period's switch, duration and range, for this member alone.
    QCoro::Task<QList<MemberTaskRow>> memberPeriodTasks(QString memberId, MembersReportQuery period,
                                                        std::optional<QString> projectId) const;
    QCoro::Task<QList<MemberActivityDay>> memberActivities(QString memberId, MembersReportQuery period,
                                                           std::optional<QString> teamId) const;
    QCoro::Task<QList<MemberTimeLogDay>> memberTimeLogs(QString memberId, MembersReportQuery period, bool billable,
                                                        bool nonBillable, std::optional<QString> teamId) const;
    // The member's projects, whatever the period and the archived switch.
    QCoro::Task<QList<ProjectsReportRow>> memberProjects(QString memberId) const;

    // The body of the member's activity and time-log reads: "team_member_id", "team_id" (null without a
    // team), "duration", "date_range" (the two days, or an empty list), "archived"; the time logs add
    // "billable": {"billable", "nonBillable"}.
    struct Billable {
        bool billable = true;
        bool nonBillable = true;
    };
    QByteArray memberBody(const QString& memberId, const std::optional<QString>& teamId,
                          const MembersReportQuery& period, std::optional<Billable> billable = std::nullopt) const;

    // The exports: the service's spreadsheet bytes, empty when it sent none; a refusal fails the call.
    QCoro::Task<QByteArray> exportMembers(MembersReportQuery query, std::optional<QString> teamName) const;
    QCoro::Task<QByteArray> exportProjects(std::optional<QString> teamName) const;
    QCoro::Task<QByteArray> exportMemberTasks(QString memberId, QString memberName, MembersReportQuery period,
                                              std::optional<QString> teamName) const;
    QCoro::Task<QByteArray> exportMemberActivityLogs(QString memberId, QString memberName, MembersReportQuery period,
                                                     std::optional<QString> teamId,
                                                     std::optional<QString> teamName) const;
    QCoro::Task<QByteArray> exportProjectTasks(QString projectId, QString projectName,
                                               std::optional<QString> teamName) const;
    QCoro::Task<QByteArray> exportProjectMembers(QString projectId, QString projectName,
                                                 std::optional<QString> teamName) const;
    QCoro::Task<QByteArray> exportProjectMemberTasks(bool archived, QString memberName, QString projectId,
                                                     QString projectName, QString teamMemberId,
                                                     std::optional<QString> teamName) const;
    QCoro::Task<QByteArray> exportMemberTimeLogs(QString memberId, QString memberName, MembersReportQuery period,
                                                 std::optional<QString> teamId, std::optional<QString> teamName) const;

private:
    QDate today() const;
    QCoro::Task<QByteArray> exportBytes(QString path, HttpQuery query) const;
    QCoro::Task<QByteArray> memberLogExport(QString kind, QString memberId, QString memberName,
                                            MembersReportQuery period, std::optional<QString> teamId,
                                            std::optional<QString> teamName) const;

    std::shared_ptr<HttpClient> client_;
    Clock* clock_;
};

// The one ReportingApi, over the shared HTTP client; kept while the application runs.
extern const Provider<std::shared_ptr<ReportingApi>> reportingApiProvider;
TALLOWEN_EXTERN_PROVIDER(reportingApiProvider);

}  // namespace tallowen
