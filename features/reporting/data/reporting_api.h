#pragma once
// The REST client of the team reports. Only the calls other parts already use are here; the report
// pages add theirs beside them.
#include <QCoroTask>
#include <QList>
#include <memory>

#include "core/state/providers.h"
#include "features/reporting/data/report_team.h"
#include "features/reporting/data/report_team_project.h"

namespace tallowen {

class HttpClient;

// Stateless: every operation is one request through the shared HTTP client.
class ReportingApi {
public:
    explicit ReportingApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    // GET /api/v1/reporting/overview/teams?archived=true|false; the body's list, in the service's order.
    QCoro::Task<QList<ReportTeam>> teams(bool archived) const;
    // GET /api/v1/reporting/overview/projects/<team id>; the team's projects in the service's order.
    QCoro::Task<QList<ReportTeamProject>> teamProjects(QString teamId) const;

private:
    std::shared_ptr<HttpClient> client_;
};

// The one ReportingApi, over the shared HTTP client; kept while the application runs.
extern const Provider<std::shared_ptr<ReportingApi>> reportingApiProvider;

}  // namespace tallowen
