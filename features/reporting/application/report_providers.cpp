/*
 * Loads each report value with one call to the reporting API, built from the provider's key and,
 * for some, the include-archived switch. The values differ in what makes them load again. Those of
 * the overview and the team dialog follow the switch, and those of the project panel listen for
 * the project's updates. The members and projects reports and the member panel change only with
 * their key or the API itself.
 */
#include "features/reporting/application/report_providers.h"

#include "features/reporting/application/report_filters.h"
#include "features/reporting/data/reporting_api.h"
#include "features/tasks/application/project_updates.h"

namespace tallowen {

const FutureProvider<OverviewStats> overviewStatsProvider(
    [](Ref ref) -> QCoro::Task<OverviewStats> {
        // Watched rather than read once, so flipping the switch loads the figures again with the
        // new value.
        const bool archived = ref.watch(includeArchivedProvider);
        const auto api = ref.watch(reportingApiProvider);
        co_return co_await api->overviewStats(archived);
    },
    ProviderOptions{true, "overviewStatsProvider"});

const FutureProviderFamily<TeamInfo, QString> teamInfoProvider(
    [](Ref ref, QString teamId) -> QCoro::Task<TeamInfo> {
        // The team comes from the key and the switch from shared state, so an open team dialog
        // follows the switch while its key stays the same.
        const bool archived = ref.watch(includeArchivedProvider);
        const auto api = ref.watch(reportingApiProvider);
        co_return co_await api->teamInfo(teamId, archived);
    },
    ProviderOptions{true, "teamInfoProvider"});

const FutureProviderFamily<QList<TeamProjectRow>, QString> teamProjectsProvider(
    [](Ref ref, QString teamId) -> QCoro::Task<QList<TeamProjectRow>> {
        // The team dialog lists the projects the include-archived switch lets in, as its other tabs do.
        const bool archived = ref.watch(includeArchivedProvider);
        const auto api = ref.watch(reportingApiProvider);
        co_return co_await api->teamProjects(teamId, archived);
    },
    ProviderOptions{true, "teamProjectsProvider"});

const FutureProviderFamily<QList<TeamMemberStat>, QString> teamMembersProvider(
    [](Ref ref, QString teamId) -> QCoro::Task<QList<TeamMemberStat>> {
        // Watched here as well, so the member figures count the same set of projects as the team's
        // other values.
        const bool archived = ref.watch(includeArchivedProvider);
        const auto api = ref.watch(reportingApiProvider);
        co_return co_await api->teamMembers(teamId, archived);
    },
    ProviderOptions{true, "teamMembersProvider"});

const FutureProviderFamily<ProjectReportOverview, QString> projectOverviewProvider(
    [](Ref ref, QString projectId) -> QCoro::Task<ProjectReportOverview> {
        // Registered before the request is awaited, so an update announced while the answer is on
        // its way is heard too. The callback drops this value, and the next run of the body
        // registers again. `ref` is captured by value because the callback can run after this call
        // has ended.
        listenForProjectUpdates(ref, projectId, [ref] { ref.invalidateSelf(); });
        const auto api = ref.watch(reportingApiProvider);
        co_return co_await api->projectOverview(projectId);
    },
    ProviderOptions{true, "projectOverviewProvider"});

const FutureProviderFamily<QList<ProjectMemberStat>, QString> projectMemberStatsProvider(
    [](Ref ref, QString projectId) -> QCoro::Task<QList<ProjectMemberStat>> {
        // Each project value has its own listener, so this one reloads whether or not the overview
        // is being watched.
        listenForProjectUpdates(ref, projectId, [ref] { ref.invalidateSelf(); });
        const auto api = ref.watch(reportingApiProvider);
        co_return co_await api->projectMembers(projectId);
    },
    ProviderOptions{true, "projectMemberStatsProvider"});

const FutureProviderFamily<QList<ProjectTaskGroup>, ProjectTasksKey> projectReportTasksProvider(
    [](Ref ref, ProjectTasksKey key) -> QCoro::Task<QList<ProjectTaskGroup>> {
        // Updates are announced per project, not per grouping, so the listener takes only the
        // project id: values of one project under two groupings both reload.
        listenForProjectUpdates(ref, key.projectId, [ref] { ref.invalidateSelf(); });
        const auto api = ref.watch(reportingApiProvider);
        co_return co_await api->projectTasks(key.projectId, key.grouping);
    },
    ProviderOptions{true, "projectReportTasksProvider"});

const FutureProviderFamily<QList<MemberTaskRow>, ProjectMemberTasksKey> projectMemberTasksProvider(
    [](Ref ref, ProjectMemberTasksKey key) -> QCoro::Task<QList<MemberTaskRow>> {
        // This value has two reasons to reload: the project's updates, and the switch watched on
        // the next line.
        listenForProjectUpdates(ref, key.projectId, [ref] { ref.invalidateSelf(); });
        const bool archived = ref.watch(includeArchivedProvider);
        const auto api = ref.watch(reportingApiProvider);
        // The project comes last in the call although it is part of the key; it narrows the
        // member's tasks to this project.
        co_return co_await api->memberTasks(key.teamMemberId, archived, key.projectId);
    },
    ProviderOptions{true, "projectMemberTasksProvider"});

const FutureProviderFamily<MembersReportResult, MembersReportQuery> membersReportProvider(
    [](Ref ref, MembersReportQuery query) -> QCoro::Task<MembersReportResult> {
        const auto api = ref.watch(reportingApiProvider);
        // The whole query is the key, so asking for another page or page size is another value
        // with its own load. The include-archived switch is not watched here.
        co_return co_await api->members(query);
    },
    ProviderOptions{true, "membersReportProvider"});

const FutureProviderFamily<ProjectsReportResult, ProjectsReportQuery> projectsReportProvider(
    [](Ref ref, ProjectsReportQuery query) -> QCoro::Task<ProjectsReportResult> {
        const auto api = ref.watch(reportingApiProvider);
        // Nothing but the query selects the rows: a filter change has to arrive as a new key, and
        // project updates alone do not reload the report.
        co_return co_await api->projects(query);
    },
    ProviderOptions{true, "projectsReportProvider"});

const FutureProviderFamily<QList<ProjectsReportGroup>, ProjectGroupsKey> projectGroupsProvider(
    [](Ref ref, ProjectGroupsKey key) -> QCoro::Task<QList<ProjectsReportGroup>> {
        const auto api = ref.watch(reportingApiProvider);
        // The grouping is in the key next to the query, so changing it loads new groups even when
        // the filters stay the same.
        co_return co_await api->groupedProjects(key.query, key.groupBy);
    },
    ProviderOptions{true, "projectGroupsProvider"});

const FutureProviderFamily<MemberOverview, MemberReportKey> memberOverviewProvider(
    [](Ref ref, MemberReportKey key) -> QCoro::Task<MemberOverview> {
        const auto api = ref.watch(reportingApiProvider);
        // Only the member and the period are sent; the team id of the same key type is used by the
        // activities below.
        co_return co_await api->memberOverview(key.teamMemberId, key.period);
    },
    ProviderOptions{true, "memberOverviewProvider"});

const FutureProviderFamily<QList<MemberTaskRow>, MemberPeriodTasksKey> memberPeriodTasksProvider(
    [](Ref ref, MemberPeriodTasksKey key) -> QCoro::Task<QList<MemberTaskRow>> {
        const auto api = ref.watch(reportingApiProvider);
        // The nested member key says whose tasks and for which period, and the outer key adds the
        // project.
        co_return co_await api->memberPeriodTasks(key.member.teamMemberId, key.member.period, key.projectId);
    },
    ProviderOptions{true, "memberPeriodTasksProvider"});

const FutureProviderFamily<QList<MemberActivityDay>, MemberReportKey> memberActivitiesProvider(
    [](Ref ref, MemberReportKey key) -> QCoro::Task<QList<MemberActivityDay>> {
        const auto api = ref.watch(reportingApiProvider);
        // Unlike the overview, this request also carries the key's team id.
        co_return co_await api->memberActivities(key.teamMemberId, key.period, key.teamId);
    },
    ProviderOptions{true, "memberActivitiesProvider"});

const FutureProviderFamily<QList<MemberTimeLogDay>, MemberTimeLogsKey> memberTimeLogsProvider(
    [](Ref ref, MemberTimeLogsKey key) -> QCoro::Task<QList<MemberTimeLogDay>> {
        const auto api = ref.watch(reportingApiProvider);
        // The two billing flags are passed separately and belong to the key, so switching either
        // one loads the days again.
        co_return co_await api->memberTimeLogs(key.member.teamMemberId, key.member.period, key.billable,
                                               key.nonBillable, key.member.teamId);
    },
    ProviderOptions{true, "memberTimeLogsProvider"});

const FutureProviderFamily<QList<ProjectsReportRow>, QString> memberProjectsProvider(
    [](Ref ref, QString memberId) -> QCoro::Task<QList<ProjectsReportRow>> {
        const auto api = ref.watch(reportingApiProvider);
        // Keyed by the plain member id, so a change of period in the panel does not load the
        // projects again.
        co_return co_await api->memberProjects(memberId);
    },
    ProviderOptions{true, "memberProjectsProvider"});

}  // namespace tallowen
