#include "features/reporting/data/report_team_project.h"

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "features/reporting/data/reporting_api.h"

namespace tallowen {

ReportTeamProject ReportTeamProject::fromJson(const JsonValue& json) {
    const auto textOf = [](const JsonValue& value) {
        return value.isNullOrAbsent() ? QString() : record_json::textFormOf(value);
    };
    const QString color = textOf(json.field("color_code"));
    return ReportTeamProject{textOf(json.field("id")), textOf(json.field("name")),
                             color.isEmpty() ? std::nullopt : std::optional<QString>(color)};
}

QCoro::Task<QList<ReportTeamProject>> ReportingApi::teamProjects(QString teamId) const {
    const QString path = QStringLiteral("/api/v1/reporting/overview/projects/") + encodePathSegment(teamId);
    const HttpResponse reply = co_await apiCall(client_, "GET", path);
    co_return readEach<ReportTeamProject>(ApiEnvelope::bodyList(reply));
}

}  // namespace tallowen
