#include "features/reporting/data/time_reports_api.h"

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"

namespace tallowen {

namespace {

OrderedJson textArray(const QList<QString>& texts) {
    OrderedJson array = OrderedJson::array();
    for (const QString& text : texts) array.push_back(jsonOf(text));
    return array;
}

}  // namespace

const Provider<std::shared_ptr<TimeReportsApi>> timeReportsApiProvider(
    [](Ref ref) { return std::make_shared<TimeReportsApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "timeReportsApiProvider"});

QCoro::Task<QList<TimeReportOption>> TimeReportsApi::categories(QList<QString> teamIds) const {
    const QByteArray body = toJsonBytes(textArray(teamIds));
    const HttpResponse reply = co_await apiCall(client_, "POST", QStringLiteral("/api/v1/reporting/allocation/categories"),
                                                HttpQuery(), body);
    co_return mapEach(ApiEnvelope::bodyList(reply),
                      [](const JsonValue& item) { return TimeReportOption::fromJson(item, true); });
}

QCoro::Task<QList<TimeReportOption>> TimeReportsApi::projects(QList<QString> teamIds, QList<QString> categoryIds,
                                                              bool noCategory) const {
    JsonObjectWriter body;
    body.set("selectedTeams", textArray(teamIds))
        .set("selectedCategories", textArray(categoryIds))
        .set("noCategoryIncluded", noCategory);
    const HttpResponse reply = co_await apiCall(client_, "POST", QStringLiteral("/api/v1/reporting/allocation/projects"),
                                                HttpQuery(), body.toBytes());
    co_return mapEach(ApiEnvelope::bodyList(reply),
                      [](const JsonValue& item) { return TimeReportOption::fromJson(item, false); });
}

}  // namespace tallowen
