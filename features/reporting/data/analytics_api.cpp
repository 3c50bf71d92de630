/*
 * Loads the analytics reports, exports them as files and manages their saved templates. A report
 * provider watches analyticsApiProvider and calls the method for its report; that goes through
 * series(), which posts the filters as a body, and the map of the reply is handed to the fromJson
 * of the report's type. The exports build their body from the same bodyFor but ask for raw bytes.
 * The template calls share one base path and send small bodies of their own. The velocity, flow
 * and template replies are read here, and these readers line up or merge lists that the service
 * sends separately.
 */
#include "features/reporting/data/analytics_api.h"

#include <QDebug>
#include <cmath>

#include "core/json/iso_date.h"
#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "core/state/clock_provider.h"
#include "core/utils/clock.h"
#include "core/utils/routes.h"
#include "features/reporting/data/analytics_reading.h"

namespace tallowen {

namespace {

// Used as it stands to list and to save; the calls on one template append its id, and some a
// further segment.
const QString kTemplates = QStringLiteral("/api/v1/reporting/analytics/templates");

// Designated initializers must follow the order in which the struct declares its members, so a new
// field has to go in at its declared place. The same holds for flowStatus and
// AnalyticsTemplate::fromJson.
AnalyticsVelocitySprint velocitySprint(const JsonValue& row) {
    return AnalyticsVelocitySprint{
        .accuracy = analytics_reading::optionalNumber(row.field("commitment_accuracy")),
        .committed = analytics_reading::number(row.field("committed")),
        .completed = analytics_reading::number(row.field("completed")),
        .completedAt = analytics_reading::dateTime(row.field("completed_at")),
        .id = analytics_reading::idText(row.field("sprint_id")),
        .name = analytics_reading::text(row.field("sprint_name")),
    };
}

// A category other than the three listed words becomes FlowStatusCategory::other, so a new one
// from the service does not stop the reading.
AnalyticsFlowStatus flowStatus(const JsonValue& row) {
    return AnalyticsFlowStatus{
        .category = analytics_reading::pick(row.field("category"),
                                            {{"todo", FlowStatusCategory::todo},
                                             {"doing", FlowStatusCategory::doing},
                                             {"done", FlowStatusCategory::done}},
                                            FlowStatusCategory::other),
        .color = analytics_reading::optionalText(row.field("color")),
        .id = analytics_reading::idText(row.field("id")),
        .name = analytics_reading::text(row.field("name")),
        .sortOrder = analytics_reading::whole(row.field("sort_order")),
    };
}

}  // namespace

AnalyticsVelocity AnalyticsVelocity::fromJson(const JsonValue& reply) {
    const JsonValue body = analytics_reading::objectOrEmpty(reply);
    const JsonValue kpis = analytics_reading::subObject(body, "kpis");
    const JsonValue meta = analytics_reading::subObject(body, "meta");
    AnalyticsVelocity out;
    for (const JsonValue& row : asJsonList(body.field("series"))) out.series.append(velocitySprint(row));
    // The average line arrives as its own list, keyed by sprint. Should a sprint occur twice in
    // it, the later entry replaces the earlier one.
    QHash<QString, std::optional<double>> averages;
    for (const JsonValue& entry : asJsonList(body.field("average_line")))
        averages.insert(analytics_reading::idText(entry.field("sprint_id")),
                        analytics_reading::optionalNumber(entry.field("value")));
    // Makes average run parallel to series, so average[i] belongs to series[i]. With the series
    // s1, s2, s3 and a line holding s3 = 8 and s1 = 5, the result is 5, none, 8. It must run after
    // both loops above. An entry for a sprint that is not in the series is dropped.
    for (const AnalyticsVelocitySprint& sprint : out.series) out.average.append(averages.value(sprint.id));
    out.avgVelocity = analytics_reading::number(kpis.field("avg_velocity"));
    // "sprint" needs no entry of its own, as it is also what an unknown bucket falls back to.
    out.bucket = analytics_reading::pick(meta.field("bucket"),
                                         {{"phase", VelocityBucket::phase}, {"mixed", VelocityBucket::mixed}},
                                         VelocityBucket::sprint);
    out.commitmentPct = analytics_reading::optionalNumber(kpis.field("commitment_accuracy_pct"));
    out.count = analytics_reading::whole(kpis.field("completed_sprint_count"));
    const JsonValue enough = meta.field("min_sprints_met");
    // Only an explicit false counts as too few sprints; a missing or non-boolean value leaves this
    // true.
    out.hasEnough = !(enough.isBool() && !enough.toBool());
    out.lastUpdated = analytics_reading::dateTime(body.field("last_updated_at"));
    out.lastVelocity = analytics_reading::optionalNumber(kpis.field("last_sprint_velocity"));
    return out;
}

AnalyticsFlow AnalyticsFlow::fromJson(const JsonValue& reply) {
    const JsonValue body = analytics_reading::objectOrEmpty(reply);
    const JsonValue indicators = analytics_reading::subObject(body, "indicators");
    const JsonValue meta = analytics_reading::subObject(body, "meta");
    AnalyticsFlow out;
    // The dates are the shared axis of the report: the values of a status are matched to them by
    // position, so neither list may be sorted or filtered alone.
    const JsonValue dates = analytics_reading::strictList(body, "dates");
    if (dates.isArray()) out.dates.reserve(qsizetype(dates.size()));
    for (const JsonValue& date : dates.itemsOrEmpty()) out.dates.append(analytics_reading::text(date));
    for (const JsonValue& entry : asJsonList(body.field("series"))) {
        const QString id = analytics_reading::idText(entry.field("status_id"));
        const JsonValue list = analytics_reading::strictList(entry, "values");
        QList<double> values;
        if (list.isArray()) values.reserve(qsizetype(list.size()));
        for (const JsonValue& value : list.itemsOrEmpty()) values.append(analytics_reading::number(value));
        auto stored = out.counts.find(id);
        if (stored == out.counts.end()) {
            out.counts.insert(id, values);
            // A first list is stored whole and must not go on to the sum below, where stored would
            // still be the end iterator.
            continue;
        }
        // A status sent twice adds up element by element over the longer of the two lists, so neither
        // loses its tail.
        QList<double>& sum = *stored;
        // Growing comes first so that the loop never writes past the end. 1, 2 followed by 3, 4, 5
        // becomes 1, 2, 0 and then 4, 6, 5. When the second list is the shorter one, the tail of
        // the first stays as it is.
        if (sum.size() < values.size()) sum.resize(values.size(), 0);
        for (qsizetype i = 0; i < values.size(); ++i) sum[i] += values[i];
    }
    // Only breaches of the last date count as current, and that is the last one in the order sent,
    // since the dates are not sorted here. The check also guards last(), which must not be called
    // on an empty list.
    if (!out.dates.isEmpty()) {
        const QString last = out.dates.last();
        for (const JsonValue& breach : asJsonList(body.field("wip_breaches"))) {
            if (analytics_reading::idText(breach.field("date")) == last)
                out.breachedNow.insert(analytics_reading::idText(breach.field("status_id")));
        }
    }
    out.currentWip = analytics_reading::whole(indicators.field("current_wip"));
    out.cycleDays = analytics_reading::optionalNumber(indicators.field("avg_cycle_days"));
    out.lastUpdated = analytics_reading::dateTime(body.field("last_updated_at"));
    out.leadDays = analytics_reading::optionalNumber(indicators.field("avg_lead_days"));
    out.rolledUpByCategory = analytics_reading::flag(meta.field("rollup_by_category"));
    for (const JsonValue& row : asJsonList(body.field("statuses"))) out.statuses.append(flowStatus(row));
    // The sort is stable, so statuses with the same sort order keep the order of the reply: A 2, B
    // 1, C 1 becomes B, C, A. With std::sort, B and C could change places from one load to the
    // next.
    std::stable_sort(out.statuses.begin(), out.statuses.end(),
                     [](const AnalyticsFlowStatus& a, const AnalyticsFlowStatus& b) { return a.sortOrder < b.sortOrder; });
    out.throughput = analytics_reading::number(indicators.field("avg_throughput_per_day"));
    return out;
}

// Reads both the elements of the template list and the reply to saveTemplate.
AnalyticsTemplate AnalyticsTemplate::fromJson(const JsonValue& reply) {
    const JsonValue json = analytics_reading::objectOrEmpty(reply);
    const JsonValue filters = json.field("filters_json");
    // Filters that are missing or not an object give an empty map, so the template can still be
    // listed, renamed or deleted.
    return AnalyticsTemplate{
        .filters = filters.isObject() ? record_json::readJsonMap(filters) : JsonMap(),
        .id = analytics_reading::idText(json.field("id")),
        .isDefault = analytics_reading::flag(json.field("is_default")),
        .isShared = analytics_reading::flag(json.field("is_workspace_shared")),
        .kind = analytics_reading::text(json.field("report_kind")),
        .name = analytics_reading::text(json.field("name")),
        .ownerId = analytics_reading::text(json.field("owner_id")),
        .ownerName = analytics_reading::optionalText(json.field("owner_name")),
        .updatedAt = analytics_reading::dateTime(json.field("updated_at")),
    };
}

// The one request behind all the report methods. The filters come by value because the coroutine
// may outlive the caller's copy while it waits. The clock is read once, before sending, so one
// request has one "now".
QCoro::Task<HttpResponse> AnalyticsApi::series(AnalyticsReport report, AnalyticsFilters filters) const {
    const QByteArray body = filters.bodyFor(report, clock_->now()).toBytes();
    RequestOptions options;
    // The request is a POST because the filters travel in its body, yet it changes nothing; the
    // option says so.
    options.readOnly = true;
    options.noCache = true;
    co_return co_await apiCall(client_, "POST", analyticsSeriesPath(report), HttpQuery(), body, std::move(options));
}

// Works for a type with a static fromJson that takes the body map. As the template is defined in a
// .cpp, code elsewhere cannot instantiate it; a new report needs a plain method such as the ones
// below.
template <class Record>
QCoro::Task<Record> AnalyticsApi::record(AnalyticsReport report, AnalyticsFilters filters) const {
    const HttpResponse reply = co_await series(report, std::move(filters));
    co_return Record::fromJson(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<AnalyticsVelocity> AnalyticsApi::velocity(AnalyticsFilters filters) const {
    const HttpResponse reply = co_await series(AnalyticsReport::velocity, std::move(filters));
    co_return AnalyticsVelocity::fromJson(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<AnalyticsFlow> AnalyticsApi::cumulativeFlow(AnalyticsFilters filters) const {
    const HttpResponse reply = co_await series(AnalyticsReport::cumulativeFlow, std::move(filters));
    co_return AnalyticsFlow::fromJson(ApiEnvelope::bodyMap(reply));
}

// Not a coroutine itself: it returns the task of record(), which owns the moved filters, so
// nothing refers to this call once it has returned. The report methods below do the same.
QCoro::Task<AnalyticsStatusTime> AnalyticsApi::timeInStatus(AnalyticsFilters filters) const {
    return record<AnalyticsStatusTime>(AnalyticsReport::timeInStatus, std::move(filters));
}

QCoro::Task<AnalyticsHealth> AnalyticsApi::projectHealth(AnalyticsFilters filters) const {
    return record<AnalyticsHealth>(AnalyticsReport::projectHealth, std::move(filters));
}

QCoro::Task<AnalyticsPlannedTasks> AnalyticsApi::plannedVsActualTasks(AnalyticsFilters filters) const {
    return record<AnalyticsPlannedTasks>(AnalyticsReport::plannedVsActualTasks, std::move(filters));
}

QCoro::Task<AnalyticsMilestones> AnalyticsApi::plannedVsActualMilestones(AnalyticsFilters filters) const {
    return record<AnalyticsMilestones>(AnalyticsReport::plannedVsActualMilestones, std::move(filters));
}

QCoro::Task<AnalyticsUtilization> AnalyticsApi::utilization(AnalyticsFilters filters) const {
    return record<AnalyticsUtilization>(AnalyticsReport::utilization, std::move(filters));
}

QCoro::Task<AnalyticsTimeReport> AnalyticsApi::timeReport(AnalyticsFilters filters) const {
    return record<AnalyticsTimeReport>(AnalyticsReport::timeReport, std::move(filters));
}

QCoro::Task<AnalyticsBudget> AnalyticsApi::budgetTracking(AnalyticsFilters filters) const {
    return record<AnalyticsBudget>(AnalyticsReport::budgetTracking, std::move(filters));
}

// A report without a CSV path gives empty bytes and sends no request, so a caller has to take an
// empty result as nothing to save.
QCoro::Task<QByteArray> AnalyticsApi::exportCsv(AnalyticsReport report, AnalyticsFilters filters) const {
    const std::optional<QString> path = analyticsCsvPath(report);
    if (!path) co_return QByteArray();
    // The same body as series() builds, so the file covers what the filters on screen select.
    // Relative periods may still differ, as the clock is read anew.
    const QByteArray body = filters.bodyFor(report, clock_->now()).toBytes();
    RequestOptions options;
    options.readOnly = true;
    options.noCache = true;
    // The reply is a file and not JSON, so it must arrive as raw bytes and bypasses ApiEnvelope.
    options.responseType = ResponseType::Bytes;
    const HttpResponse reply = co_await apiCall(client_, "POST", *path, HttpQuery(), body, std::move(options));
    co_return exportReplyBytes(reply);
}

// Takes the chart as PNG bytes from the caller, since the picture is drawn on this side and
// travels along with the filters.
QCoro::Task<QByteArray> AnalyticsApi::exportVelocityExcel(AnalyticsFilters filters, QByteArray png) const {
    JsonObjectWriter writer = filters.bodyFor(AnalyticsReport::velocity, clock_->now());
    // The picture becomes a data URI inside the JSON. Base64 turns 3 bytes into 4 characters, so a
    // PNG of 300,000 bytes adds 400,000 characters to the body. The encoded text is plain ASCII,
    // so fromLatin1 loses nothing.
    writer.set("chart_image", QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64()));
    const QByteArray body = writer.toBytes();
    RequestOptions options;
    options.readOnly = true;
    options.noCache = true;
    options.responseType = ResponseType::Bytes;
    // Relies on analyticsExcelPath holding a path for the velocity report.
    const QString path = *analyticsExcelPath(AnalyticsReport::velocity);
    const HttpResponse reply = co_await apiCall(client_, "POST", path, HttpQuery(), body, std::move(options));
    co_return exportReplyBytes(reply);
}

// The kind goes out as a query parameter, under the same "report_kind" name that saveTemplate
// writes and AnalyticsTemplate::fromJson reads.
QCoro::Task<QList<AnalyticsTemplate>> AnalyticsApi::templates(QString kind) const {
    const HttpQuery query = {{QStringLiteral("report_kind"), kind}};
    const HttpResponse reply = co_await apiCall(client_, "GET", kTemplates, query);
    co_return readEach<AnalyticsTemplate>(ApiEnvelope::bodyList(reply));
}

// Returns the template as the service stored it. Its id comes from that reply and is what the
// rename, share, default and delete calls need.
QCoro::Task<AnalyticsTemplate> AnalyticsApi::saveTemplate(AnalyticsReport report, QString name,
                                                          AnalyticsFilters filters, bool isShared,
                                                          bool isDefault) const {
    JsonObjectWriter body;
    // Trimming turns " Q1 " into "Q1". A name of blanks becomes "" and is still sent, so a caller
    // that wants to refuse it has to check first.
    body.set("name", name.trimmed()).set("report_kind", analyticsKind(report));
    // The filters are sent as "filters" but come back as "filters_json"; the two keys must not be
    // unified on one side alone.
    body.setObject("filters", filters.toTemplate(report));
    body.set("is_workspace_shared", isShared).set("is_default", isDefault);
    const QByteArray bytes = body.toBytes();
    const HttpResponse reply = co_await apiCall(client_, "POST", kTemplates, HttpQuery(), bytes);
    co_return AnalyticsTemplate::fromJson(ApiEnvelope::bodyMap(reply));
}

// Sends the name alone, trimmed as in saveTemplate, so the filters and flags of the template are
// not part of the request.
QCoro::Task<> AnalyticsApi::renameTemplate(QString id, QString name) const {
    JsonObjectWriter body;
    body.set("name", name.trimmed());
    const QByteArray bytes = body.toBytes();
    co_await apiWrite(client_, "PATCH", kTemplates + QLatin1Char('/') + encodePathSegment(id), HttpQuery(), bytes);
}

// Like the other calls that return nothing, this leaves analyticsTemplatesProvider alone: a list
// already loaded goes on showing the template until that provider loads again.
QCoro::Task<> AnalyticsApi::deleteTemplate(QString id) const {
    co_await apiWrite(client_, "DELETE", kTemplates + QLatin1Char('/') + encodePathSegment(id));
}

// Sends the wanted state and not a toggle, so a repeated call asks for the same result. False
// takes the sharing back over the same path.
QCoro::Task<> AnalyticsApi::shareTemplate(QString id, bool shared) const {
    JsonObjectWriter body;
    body.set("is_workspace_shared", shared);
    const QByteArray bytes = body.toBytes();
    co_await apiWrite(client_, "POST", kTemplates + QLatin1Char('/') + encodePathSegment(id) + QStringLiteral("/share"),
                      HttpQuery(), bytes);
}

// Needs no body, as the id in the path says which template is meant.
QCoro::Task<> AnalyticsApi::setDefaultTemplate(QString id) const {
    co_await apiWrite(client_, "POST",
                      kTemplates + QLatin1Char('/') + encodePathSegment(id) + QStringLiteral("/default"));
}

// Client and clock are both watched, so a change of either builds a new AnalyticsApi, and the
// providers that watch this one load again.
const Provider<std::shared_ptr<AnalyticsApi>> analyticsApiProvider(
    [](Ref ref) { return std::make_shared<AnalyticsApi>(ref.watch(dioProvider), *ref.watch(clockProvider)); },
    ProviderOptions{false, "analyticsApiProvider"});

const FutureProviderFamily<AnalyticsVelocity, AnalyticsFilters> velocityReportProvider(
    [](Ref ref, AnalyticsFilters filters) -> QCoro::Task<AnalyticsVelocity> {
        // The local shared pointer keeps this AnalyticsApi alive across the await, even if
        // analyticsApiProvider replaces it meanwhile; the running request still uses its members.
        // The providers below hold it for the same reason.
        const auto api = ref.watch(analyticsApiProvider);
        co_return co_await api->velocity(std::move(filters));
    },
    ProviderOptions{.name = "velocityReportProvider"});

// As in the other report providers, the lambda captures nothing and takes the filters by value, so
// the suspended coroutine depends on no closure.
const FutureProviderFamily<AnalyticsFlow, AnalyticsFilters> cumulativeFlowReportProvider(
    [](Ref ref, AnalyticsFilters filters) -> QCoro::Task<AnalyticsFlow> {
        const auto api = ref.watch(analyticsApiProvider);
        co_return co_await api->cumulativeFlow(std::move(filters));
    },
    ProviderOptions{.name = "cumulativeFlowReportProvider"});

const FutureProviderFamily<AnalyticsStatusTime, AnalyticsFilters> statusTimeReportProvider(
    [](Ref ref, AnalyticsFilters filters) -> QCoro::Task<AnalyticsStatusTime> {
        const auto api = ref.watch(analyticsApiProvider);
        co_return co_await api->timeInStatus(std::move(filters));
    },
    ProviderOptions{.name = "statusTimeReportProvider"});

const FutureProviderFamily<AnalyticsHealth, AnalyticsFilters> projectHealthReportProvider(
    [](Ref ref, AnalyticsFilters filters) -> QCoro::Task<AnalyticsHealth> {
        const auto api = ref.watch(analyticsApiProvider);
        co_return co_await api->projectHealth(std::move(filters));
    },
    ProviderOptions{.name = "projectHealthReportProvider"});

const FutureProviderFamily<AnalyticsPlannedTasks, AnalyticsFilters> plannedTasksReportProvider(
    [](Ref ref, AnalyticsFilters filters) -> QCoro::Task<AnalyticsPlannedTasks> {
        const auto api = ref.watch(analyticsApiProvider);
        co_return co_await api->plannedVsActualTasks(std::move(filters));
    },
    ProviderOptions{.name = "plannedTasksReportProvider"});

const FutureProviderFamily<AnalyticsMilestones, AnalyticsFilters> milestonesReportProvider(
    [](Ref ref, AnalyticsFilters filters) -> QCoro::Task<AnalyticsMilestones> {
        const auto api = ref.watch(analyticsApiProvider);
        co_return co_await api->plannedVsActualMilestones(std::move(filters));
    },
    ProviderOptions{.name = "milestonesReportProvider"});

const FutureProviderFamily<AnalyticsUtilization, AnalyticsFilters> utilizationReportProvider(
    [](Ref ref, AnalyticsFilters filters) -> QCoro::Task<AnalyticsUtilization> {
        const auto api = ref.watch(analyticsApiProvider);
        co_return co_await api->utilization(std::move(filters));
    },
    ProviderOptions{.name = "utilizationReportProvider"});

// Loads the analytics report of this name and is independent of timeReportBodyProvider and the
// other time report providers, which share its namespace.
const FutureProviderFamily<AnalyticsTimeReport, AnalyticsFilters> timeReportProvider(
    [](Ref ref, AnalyticsFilters filters) -> QCoro::Task<AnalyticsTimeReport> {
        const auto api = ref.watch(analyticsApiProvider);
        co_return co_await api->timeReport(std::move(filters));
    },
    ProviderOptions{.name = "timeReportProvider"});

const FutureProviderFamily<AnalyticsBudget, AnalyticsFilters> budgetReportProvider(
    [](Ref ref, AnalyticsFilters filters) -> QCoro::Task<AnalyticsBudget> {
        const auto api = ref.watch(analyticsApiProvider);
        co_return co_await api->budgetTracking(std::move(filters));
    },
    ProviderOptions{.name = "budgetReportProvider"});

// Not a family, unlike the reports: there is one list, loaded with the default kind that
// templates() declares. A list for another kind needs a call of its own with that kind.
const FutureProvider<QList<AnalyticsTemplate>> analyticsTemplatesProvider(
    [](Ref ref) -> QCoro::Task<QList<AnalyticsTemplate>> {
        const auto api = ref.watch(analyticsApiProvider);
        co_return co_await api->templates();
    },
    ProviderOptions{.name = "analyticsTemplatesProvider"});

}  // namespace tallowen
