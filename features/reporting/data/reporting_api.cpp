#include "features/reporting/data/reporting_api.h"

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"

namespace tallowen {

const Provider<std::shared_ptr<ReportingApi>> reportingApiProvider(
    [](Ref ref) { return std::make_shared<ReportingApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "reportingApiProvider"});

QCoro::Task<QList<ReportTeam>> ReportingApi::teams(bool archived) const {
    const HttpQuery query = {{QStringLiteral("archived"), archived ? QStringLiteral("true") : QStringLiteral("false")}};
    const HttpResponse reply =
        co_await apiCall(client_, "GET", QStringLiteral("/api/v1/reporting/overview/teams"), query);
    co_return readEach<ReportTeam>(ApiEnvelope::bodyList(reply));
}

}  // namespace tallowen
