/*
 * Loads the choices of the filter row: teams and projects from the reporting API, members from the
 * team members API. The three values load independently of each other. The project value takes its
 * team ids from its key alone, so whoever watches it passes the current team choice in.
 */
#include "features/reporting/application/analytics_sources.h"

#include <QSet>

#include "features/reporting/data/reporting_api.h"
#include "features/teams/data/team_members_api.h"

namespace tallowen {

const FutureProvider<QList<ReportTeam>> analyticsTeamsProvider(
    [](Ref ref) -> QCoro::Task<QList<ReportTeam>> {
        const auto api = ref.watch(reportingApiProvider);
        co_return co_await api->teams(true);
    },
    ProviderOptions{.name = "analyticsTeamsProvider"});

const FutureProviderFamily<QList<ReportTeamProject>, QString> analyticsProjectsProvider(
    [](Ref ref, QString key) -> QCoro::Task<QList<ReportTeamProject>> {
        // Empty parts are dropped: "a,,b" asks for a and b, while "" or "," leaves no ids.
        const QStringList teamIds = key.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (teamIds.isEmpty()) co_return QList<ReportTeamProject>();
        const auto api = ref.watch(reportingApiProvider);
        // A task starts when it is made: every request is on its way before the first is awaited.
        std::vector<QCoro::Task<QList<ReportTeamProject>>> requests;
        for (const QString& teamId : teamIds) requests.push_back(api->teamProjects(teamId));
        QList<ReportTeamProject> merged;
        QSet<QString> seen;
        // Awaited in key order, so the order in which the answers arrive does not change the
        // merged list.
        for (auto& request : requests) {
            const QList<ReportTeamProject> answer = co_await std::move(request);
            for (const ReportTeamProject& project : answer) {
                // The first record of an id stays: answers p1, p2 and p2, p3 give p1, p2, p3, with
                // p2 as the earlier team sent it.
                if (seen.contains(project.id)) continue;
                seen.insert(project.id);
                merged.append(project);
            }
        }
        co_return merged;
    },
    ProviderOptions{.name = "analyticsProjectsProvider"});

const FutureProvider<QList<TeamMemberRow>> analyticsMembersProvider(
    [](Ref ref) -> QCoro::Task<QList<TeamMemberRow>> {
        const auto api = ref.watch(teamMembersApiProvider);
        co_return co_await api->all();
    },
    ProviderOptions{.name = "analyticsMembersProvider"});

}  // namespace tallowen
