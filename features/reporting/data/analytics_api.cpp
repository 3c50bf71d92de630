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

namespace tallowen {

namespace {

const QString kTemplates = QStringLiteral("/api/v1/reporting/analytics/templates");

// The reading rules of the analytics replies.

// A text as it is, a number by its digits; "null" for a missing or null value.
QString idText(const JsonValue& value) {
    if (value.isString()) return value.toString();
    if (value.isNullOrAbsent()) return QStringLiteral("null");
    return record_json::textFormOf(value);
}

QString text(const JsonValue& value) {
    if (value.isString()) return value.toString();
    if (value.isNullOrAbsent()) return QString();
    return record_json::textFormOf(value);
}

std::optional<QString> optionalText(const JsonValue& value) {
    const QString form = text(value);
    if (form.isEmpty()) return std::nullopt;
    return form;
}

double number(const JsonValue& value) {
    if (value.isNumber()) return value.toDouble();
    if (value.isNullOrAbsent()) return 0;
    return record_json::looseDouble(value).value_or(0);
}

std::optional<double> optionalNumber(const JsonValue& value) {
    if (value.isNullOrAbsent()) return std::nullopt;
    return number(value);
}

int whole(const JsonValue& value) {
    const double rounded = std::round(number(value));  // halves away from zero
    return int(std::clamp(rounded, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

std::optional<QDateTime> dateTime(const JsonValue& value) {
    if (!value.isString()) return std::nullopt;
    if (std::optional<QDateTime> at = parseIsoDateTime(value.toStringView())) return at->toLocalTime();
    if (std::optional<QDate> day = parseIsoDate(value.toStringView()))
        return QDateTime(*day, QTime(0, 0), Qt::LocalTime);
    return std::nullopt;
}

bool flag(const JsonValue& value) {
    return value.isBool() && value.toBool();
}

JsonValue emptyObject() {
    static const JsonDocument empty = JsonDocument::parse(std::string_view("{}"));
    return empty.root();
}

// A reply that is not an object reads as an empty one.
JsonValue objectOrEmpty(const JsonValue& value) {
    return value.isObject() ? value : emptyObject();
}

// The value of `key` when it is an object; an empty object when missing or null; any other type fails.
JsonValue subObject(const JsonValue& body, std::string_view key) {
    const JsonValue value = body.field(key);
    if (value.isObject()) return value;
    if (value.isNullOrAbsent()) return emptyObject();
    value.failExpected("an object or null");
}

// A value that must be a list when present: the list, or an absent value read as empty.
JsonValue strictList(const JsonValue& body, std::string_view key) {
    const JsonValue value = body.field(key);
    if (!value.isNullOrAbsent() && !value.isArray()) value.failExpected("a list or null");
    return value;
}

template <class E>
E pick(const JsonValue& value, std::initializer_list<std::pair<const char*, E>> wire, E otherwise) {
    if (!value.isString()) return otherwise;
    const std::string_view given = value.toStringView();
    for (const auto& [name, result] : wire) {
        if (given == name) return result;
    }
    return otherwise;
}

AnalyticsVelocitySprint velocitySprint(const JsonValue& row) {
    return AnalyticsVelocitySprint{
        .accuracy = optionalNumber(row.field("commitment_accuracy")),
        .committed = number(row.field("committed")),
        .completed = number(row.field("completed")),
        .completedAt = dateTime(row.field("completed_at")),
        .id = idText(row.field("sprint_id")),
        .name = text(row.field("sprint_name")),
    };
}

AnalyticsFlowStatus flowStatus(const JsonValue& row) {
    return AnalyticsFlowStatus{
        .category = pick(row.field("category"),
                         {{"todo", StatusCategory::todo}, {"doing", StatusCategory::doing}, {"done", StatusCategory::done}},
                         StatusCategory::other),
        .color = optionalText(row.field("color")),
        .id = idText(row.field("id")),
        .name = text(row.field("name")),
        .sortOrder = whole(row.field("sort_order")),
    };
}

}  // namespace

AnalyticsVelocity AnalyticsVelocity::fromJson(const JsonValue& reply) {
    const JsonValue body = objectOrEmpty(reply);
    const JsonValue kpis = subObject(body, "kpis");
    const JsonValue meta = subObject(body, "meta");
    AnalyticsVelocity out;
    for (const JsonValue& row : asJsonList(body.field("series"))) out.series.append(velocitySprint(row));
    QHash<QString, std::optional<double>> averages;
    for (const JsonValue& entry : asJsonList(body.field("average_line")))
        averages.insert(idText(entry.field("sprint_id")), optionalNumber(entry.field("value")));
    for (const AnalyticsVelocitySprint& sprint : out.series) out.average.append(averages.value(sprint.id));
    out.avgVelocity = number(kpis.field("avg_velocity"));
    out.bucket = pick(meta.field("bucket"), {{"phase", VelocityBucket::phase}, {"mixed", VelocityBucket::mixed}},
                      VelocityBucket::sprint);
    out.commitmentPct = optionalNumber(kpis.field("commitment_accuracy_pct"));
    out.count = whole(kpis.field("completed_sprint_count"));
    const JsonValue enough = meta.field("min_sprints_met");
    out.hasEnough = !(enough.isBool() && !enough.toBool());
    out.lastUpdated = dateTime(body.field("last_updated_at"));
    out.lastVelocity = optionalNumber(kpis.field("last_sprint_velocity"));
    return out;
}

AnalyticsFlow AnalyticsFlow::fromJson(const JsonValue& reply) {
    const JsonValue body = objectOrEmpty(reply);
    const JsonValue indicators = subObject(body, "indicators");
    const JsonValue meta = subObject(body, "meta");
    AnalyticsFlow out;
    const JsonValue dates = strictList(body, "dates");
    if (dates.isArray()) out.dates.reserve(qsizetype(dates.size()));
    for (const JsonValue& date : dates.itemsOrEmpty()) out.dates.append(text(date));
    for (const JsonValue& entry : asJsonList(body.field("series"))) {
        const QString id = idText(entry.field("status_id"));
        const JsonValue list = strictList(entry, "values");
        QList<double> values;
        if (list.isArray()) values.reserve(qsizetype(list.size()));
        for (const JsonValue& value : list.itemsOrEmpty()) values.append(number(value));
        auto stored = out.counts.find(id);
        if (stored == out.counts.end()) {
            out.counts.insert(id, values);
            continue;
        }
        // A status sent twice adds up element by element over the longer of the two lists, so neither
        // loses its tail.
        QList<double>& sum = *stored;
        if (sum.size() < values.size()) sum.resize(values.size(), 0);
        for (qsizetype i = 0; i < values.size(); ++i) sum[i] += values[i];
    }
    if (!out.dates.isEmpty()) {
        const QString last = out.dates.last();
        for (const JsonValue& breach : asJsonList(body.field("wip_breaches"))) {
            if (idText(breach.field("date")) == last) out.breachedNow.insert(idText(breach.field("status_id")));
        }
    }
    out.currentWip = whole(indicators.field("current_wip"));
    out.cycleDays = optionalNumber(indicators.field("avg_cycle_days"));
    out.lastUpdated = dateTime(body.field("last_updated_at"));
    out.leadDays = optionalNumber(indicators.field("avg_lead_days"));
    out.rolledUpByCategory = flag(meta.field("rollup_by_category"));
    for (const JsonValue& row : asJsonList(body.field("statuses"))) out.statuses.append(flowStatus(row));
    std::stable_sort(out.statuses.begin(), out.statuses.end(),
                     [](const AnalyticsFlowStatus& a, const AnalyticsFlowStatus& b) { return a.sortOrder < b.sortOrder; });
    out.throughput = number(indicators.field("avg_throughput_per_day"));
    return out;
}

AnalyticsTemplate AnalyticsTemplate::fromJson(const JsonValue& reply) {
    const JsonValue json = objectOrEmpty(reply);
    const JsonValue filters = json.field("filters_json");
    return AnalyticsTemplate{
        .filters = filters.isObject() ? record_json::readJsonMap(filters) : JsonMap(),
        .id = idText(json.field("id")),
        .isDefault = flag(json.field("is_default")),
        .isShared = flag(json.field("is_workspace_shared")),
        .kind = text(json.field("report_kind")),
        .name = text(json.field("name")),
        .ownerId = text(json.field("owner_id")),
        .ownerName = optionalText(json.field("owner_name")),
        .updatedAt = dateTime(json.field("updated_at")),
    };
}

QCoro::Task<HttpResponse> AnalyticsApi::series(AnalyticsReport report, AnalyticsFilters filters) const {
    const QByteArray body = filters.bodyFor(report, clock_->now()).toBytes();
    RequestOptions options;
    options.readOnly = true;
    options.noCache = true;
    co_return co_await apiCall(client_, "POST", analyticsSeriesPath(report), HttpQuery(), body, std::move(options));
}

QCoro::Task<AnalyticsVelocity> AnalyticsApi::velocity(AnalyticsFilters filters) const {
    const HttpResponse reply = co_await series(AnalyticsReport::velocity, std::move(filters));
    co_return AnalyticsVelocity::fromJson(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<AnalyticsFlow> AnalyticsApi::cumulativeFlow(AnalyticsFilters filters) const {
    const HttpResponse reply = co_await series(AnalyticsReport::cumulativeFlow, std::move(filters));
    co_return AnalyticsFlow::fromJson(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<QByteArray> AnalyticsApi::exportCsv(AnalyticsReport report, AnalyticsFilters filters) const {
    const std::optional<QString> path = analyticsCsvPath(report);
    if (!path) co_return QByteArray();
    const QByteArray body = filters.bodyFor(report, clock_->now()).toBytes();
    RequestOptions options;
    options.readOnly = true;
    options.noCache = true;
    options.responseType = ResponseType::Bytes;
    const HttpResponse reply = co_await apiCall(client_, "POST", *path, HttpQuery(), body, std::move(options));
    co_return exportReplyBytes(reply);
}

QCoro::Task<QByteArray> AnalyticsApi::exportVelocityExcel(AnalyticsFilters filters, QByteArray png) const {
    JsonObjectWriter writer = filters.bodyFor(AnalyticsReport::velocity, clock_->now());
    writer.set("chart_image", QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64()));
    const QByteArray body = writer.toBytes();
    RequestOptions options;
    options.readOnly = true;
    options.noCache = true;
    options.responseType = ResponseType::Bytes;
    const QString path = *analyticsExcelPath(AnalyticsReport::velocity);
    const HttpResponse reply = co_await apiCall(client_, "POST", path, HttpQuery(), body, std::move(options));
    co_return exportReplyBytes(reply);
}

QCoro::Task<QList<AnalyticsTemplate>> AnalyticsApi::templates(QString kind) const {
    const HttpQuery query = {{QStringLiteral("report_kind"), kind}};
    const HttpResponse reply = co_await apiCall(client_, "GET", kTemplates, query);
    co_return readEach<AnalyticsTemplate>(ApiEnvelope::bodyList(reply));
}

QCoro::Task<AnalyticsTemplate> AnalyticsApi::saveTemplate(AnalyticsReport report, QString name,
                                                          AnalyticsFilters filters, bool isShared,
                                                          bool isDefault) const {
    JsonObjectWriter body;
    body.set("name", name.trimmed()).set("report_kind", analyticsKind(report));
    body.setObject("filters", filters.toTemplate(report));
    body.set("is_workspace_shared", isShared).set("is_default", isDefault);
    const QByteArray bytes = body.toBytes();
    const HttpResponse reply = co_await apiCall(client_, "POST", kTemplates, HttpQuery(), bytes);
    co_return AnalyticsTemplate::fromJson(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<> AnalyticsApi::renameTemplate(QString id, QString name) const {
    JsonObjectWriter body;
    body.set("name", name.trimmed());
    const QByteArray bytes = body.toBytes();
    co_await apiWrite(client_, "PATCH", kTemplates + QLatin1Char('/') + encodePathSegment(id), HttpQuery(), bytes);
}

QCoro::Task<> AnalyticsApi::deleteTemplate(QString id) const {
    co_await apiWrite(client_, "DELETE", kTemplates + QLatin1Char('/') + encodePathSegment(id));
}

QCoro::Task<> AnalyticsApi::shareTemplate(QString id, bool shared) const {
    JsonObjectWriter body;
    body.set("is_workspace_shared", shared);
    const QByteArray bytes = body.toBytes();
    co_await apiWrite(client_, "POST", kTemplates + QLatin1Char('/') + encodePathSegment(id) + QStringLiteral("/share"),
                      HttpQuery(), bytes);
}

QCoro::Task<> AnalyticsApi::setDefaultTemplate(QString id) const {
    co_await apiWrite(client_, "POST",
                      kTemplates + QLatin1Char('/') + encodePathSegment(id) + QStringLiteral("/default"));
}

const Provider<std::shared_ptr<AnalyticsApi>> analyticsApiProvider(
    [](Ref ref) { return std::make_shared<AnalyticsApi>(ref.watch(dioProvider), *ref.watch(clockProvider)); },
    ProviderOptions{false, "analyticsApiProvider"});

const FutureProviderFamily<AnalyticsVelocity, AnalyticsFilters> velocityReportProvider(
    [](Ref ref, AnalyticsFilters filters) -> QCoro::Task<AnalyticsVelocity> {
        const auto api = ref.watch(analyticsApiProvider);
        co_return co_await api->velocity(std::move(filters));
    },
    ProviderOptions{.name = "velocityReportProvider"});

const FutureProviderFamily<AnalyticsFlow, AnalyticsFilters> cumulativeFlowReportProvider(
    [](Ref ref, AnalyticsFilters filters) -> QCoro::Task<AnalyticsFlow> {
        const auto api = ref.watch(analyticsApiProvider);
        co_return co_await api->cumulativeFlow(std::move(filters));
    },
    ProviderOptions{.name = "cumulativeFlowReportProvider"});

const FutureProvider<QList<AnalyticsTemplate>> analyticsTemplatesProvider(
    [](Ref ref) -> QCoro::Task<QList<AnalyticsTemplate>> {
        const auto api = ref.watch(analyticsApiProvider);
        co_return co_await api->templates();
    },
    ProviderOptions{.name = "analyticsTemplatesProvider"});

}  // namespace tallowen
