/*
 * Reads the organization's audit log, its summary and its retention setting, and exports events.
 * list, summary and exportEvents all build their filters with orgAuditFilters, so one
 * OrgAuditQuery selects by the same conditions in each; only list adds paging. An export answers
 * with either CSV bytes or a job, which orgAuditExportResultOf tells apart. latestExport reads the
 * most recent job, and exportDownloadUrl gets an address for an export id.
 */
#include "features/settings/data/org_audit_api.h"

#include <cmath>

#include "core/json/iso_date.h"
#include "core/json/json_writer.h"
#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "core/utils/text_utils.h"
#include "features/portal/data/portal_readers.h"

namespace tallowen {

namespace {

const QString kAuditLog = QStringLiteral("/api/v1/admin-center/organization/audit-log");

QString auditDecodedText(const JsonValue& value) {
    return value.isNullOrAbsent() ? QString() : decodeHtmlEntities(record_json::textFormOf(value));
}

// Keeps a missing value apart from an empty one: null gives none, while "" gives an empty text. An
// event can thus show that a value was cleared, which auditDecodedText can't express.
std::optional<QString> optionalDecoded(const JsonValue& value) {
    if (value.isNullOrAbsent()) return std::nullopt;
    return decodeHtmlEntities(record_json::textFormOf(value));
}

std::optional<OrgAuditExportJob> jobOf(const JsonValue& value) {
    // Anything but a map means no job, so callers can pass a missing or null value without testing
    // it first.
    if (!value.isObject()) return std::nullopt;
    OrgAuditExportJob job;
    job.id = record_json::textFormOf(value["id"]);
    job.status = record_json::textFormOf(value["status"]);
    const JsonValue name = value["file_name"];
    if (!name.isNullOrAbsent()) job.fileName = record_json::textFormOf(name);
    job.canDownload = portalFlag(value["can_download"]);
    return job;
}

OrgAuditEvent eventOf(const JsonValue& row) {
    OrgAuditEvent event;
    event.id = record_json::textFormOf(row["id"]);
    // The time is converted to the local zone for display. When portalDate can't read it, `at`
    // keeps its default and the event is still listed.
    if (const std::optional<QDateTime> at = portalDate(row["created_at"])) event.at = at->toLocalTime();
    event.actor = auditDecodedText(row["actor_name"]);
    const JsonValue inWorkspace = row["actor_in_workspace"];
    // Only a JSON false marks the actor as outside the workspace; a missing key counts as inside.
    event.actorInWorkspace = !(inWorkspace.isBool() && !inWorkspace.toBool());
    event.category = record_json::textFormOf(row["category"]);
    event.eventType = record_json::textFormOf(row["event_type"]);
    event.description = auditDecodedText(row["description"]);
    event.oldValue = optionalDecoded(row["old_value"]);
    event.newValue = optionalDecoded(row["new_value"]);
    return event;
}

// Puts the shared filter pairs into the address for the GET calls; exportEvents writes the same
// pairs into a JSON body.
HttpQuery filterQuery(const OrgAuditQuery& query) {
    HttpQuery params;
    for (const auto& [key, value] : orgAuditFilters(query)) params.append({key, value});
    return params;
}

}  // namespace

// Gives a pair only for each filter that is set. A search of " login " with categories "a" and "b"
// and no dates gives search=login and category=a,b. A change here reaches the list, the summary
// and the export together.
QList<std::pair<QString, QString>> orgAuditFilters(const OrgAuditQuery& query) {
    QList<std::pair<QString, QString>> filters;
    const QString search = query.search.trimmed();
    if (!search.isEmpty()) filters.append({QStringLiteral("search"), search});
    if (!query.categories.isEmpty()) filters.append({QStringLiteral("category"), query.categories.join(u',')});
    // The two dates are independent, so a query may be open at either end.
    if (query.from) filters.append({QStringLiteral("start_date"), formatIsoDate(*query.from)});
    if (query.to) filters.append({QStringLiteral("end_date"), formatIsoDate(*query.to)});
    return filters;
}

QCoro::Task<OrgAuditPage> OrgAuditApi::list(OrgAuditQuery query) const {
    HttpQuery params;
    params.append({QStringLiteral("index"), QString::number(query.page)});
    params.append({QStringLiteral("size"), QString::number(query.size)});
    params.append(filterQuery(query));
    const HttpResponse reply = co_await apiCall(client_, "GET", kAuditLog, std::move(params));
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    OrgAuditPage page;
    for (const JsonValue& row : asJsonList(body["data"])) page.items.append(eventOf(row));
    page.total = portalInt(body["total"]);
    co_return page;
}

QCoro::Task<OrgAuditSummary> OrgAuditApi::summary(OrgAuditQuery query) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kAuditLog + QStringLiteral("/summary"), filterQuery(query));
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    OrgAuditSummary summary;
    summary.total = portalInt(body["total"]);
    summary.failedLogins = portalInt(body["failed_logins"]);
    const JsonValue byCategory = body["by_category"];
    // When "by_category" is no map, permissionChanges keeps its default and the other two counts
    // still stand.
    if (byCategory.isObject()) summary.permissionChanges = portalInt(byCategory["permission"]);
    co_return summary;
}

QCoro::Task<OrgAuditRetention> OrgAuditApi::retention() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kAuditLog + QStringLiteral("/retention"));
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    OrgAuditRetention retention;
    retention.months = portalInt(body["retention_months"]);
    retention.defaultMonths = portalInt(body["default_months"]);
    retention.canEdit = portalFlag(body["can_edit"]);
    const JsonValue options = body["options"];
    // A missing or null list is accepted and gives no options. Any other kind, such as a map or a
    // text, is reported through failExpected, so a malformed reply is not taken for an empty list.
    if (!options.isNullOrAbsent() && !options.isArray()) options.failExpected("a list of month counts or null");
    for (const JsonValue& option : options.itemsOrEmpty()) retention.options.append(portalInt(option));
    co_return retention;
}

QCoro::Task<> OrgAuditApi::setRetention(int months) const {
    JsonObjectWriter body;
    body.set("retention_months", months);
    co_await apiWrite(client_, "PUT", kAuditLog + QStringLiteral("/retention"), HttpQuery(), body.toBytes());
}

// Chooses by content type and fills one side of the result at most: the CSV bytes or the job. A
// map without a usable "job" leaves both unset, so callers must handle that third case.
OrgAuditExportResult orgAuditExportResultOf(const HttpResponse& reply) {
    const QByteArray type = reply.header("content-type").value_or(QByteArray());
    // Tested with contains because the header may carry parameters, as in "text/csv;
    // charset=utf-8". It comes before the JSON parsing below, which CSV would not survive. A
    // missing header counts as not CSV.
    if (type.contains("text/csv")) return {reply.bytes(), std::nullopt};
    // A refusal is the service's error, never a job on its way.
    const QByteArray bytes = exportReplyBytes(reply);
    const JsonDocument document = JsonDocument::parse(bytes);
    const JsonValue root = document.root();
    const JsonValue body = root.isObject() ? root["body"] : JsonValue();
    if (!body.isObject()) return {};
    return {std::nullopt, jobOf(body["job"])};
}

QCoro::Task<OrgAuditExportResult> OrgAuditApi::exportEvents(OrgAuditQuery query) const {
    JsonObjectWriter body;
    // The filters become text fields of the body, so several categories go out as one text "a,b",
    // not as an array.
    for (const auto& [key, value] : orgAuditFilters(query)) body.set(key.toStdString(), value);
    RequestOptions options;
    // Asks for raw bytes because the kind of reply is known only once it arrives: a CSV file is
    // passed on as it is, and a job is parsed from the same bytes.
    options.responseType = ResponseType::Bytes;
    options.noCache = true;
    options.readOnly = true;
    const HttpResponse reply = co_await apiCall(client_, "POST", kAuditLog + QStringLiteral("/export"), HttpQuery(),
                                                body.toBytes(), std::move(options));
    co_return orgAuditExportResultOf(reply);
}

QCoro::Task<std::optional<OrgAuditExportJob>> OrgAuditApi::latestExport() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kAuditLog + QStringLiteral("/export/latest"));
    // Here the envelope's body is the job itself, while the export reply holds it under "job". A
    // body that is no map gives none.
    co_return jobOf(ApiEnvelope::body(reply));
}

QCoro::Task<std::optional<QString>> OrgAuditApi::exportDownloadUrl(QString id) const {
    const HttpResponse reply = co_await apiCall(
        client_, "GET", kAuditLog + QStringLiteral("/export/") + encodePathSegment(id) + QStringLiteral("/download"));
    const JsonValue url = ApiEnvelope::bodyMap(reply)["url"];
    // No address is given as none, so the caller can tell that there is nothing to download; a
    // refusal has already thrown in bodyMap.
    if (url.isNullOrAbsent()) co_return std::nullopt;
    co_return record_json::textFormOf(url);
}

const Provider<std::shared_ptr<OrgAuditApi>> orgAuditApiProvider(
    [](Ref ref) { return std::make_shared<OrgAuditApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "orgAuditApiProvider"});

const FutureProviderFamily<OrgAuditPage, OrgAuditQuery> orgAuditProvider(
    [](Ref ref, OrgAuditQuery query) -> QCoro::Task<OrgAuditPage> {
        const auto api = ref.watch(orgAuditApiProvider);
        co_return co_await api->list(query);
    },
    ProviderOptions{.name = "orgAuditProvider"});

// Takes the same key type as orgAuditProvider, but summary sends only the filters; page and size
// have no effect on its request.
const FutureProviderFamily<OrgAuditSummary, OrgAuditQuery> orgAuditSummaryProvider(
    [](Ref ref, OrgAuditQuery query) -> QCoro::Task<OrgAuditSummary> {
        const auto api = ref.watch(orgAuditApiProvider);
        co_return co_await api->summary(query);
    },
    ProviderOptions{.name = "orgAuditSummaryProvider"});

// Has no key, since the request for the retention setting takes no filters. setRetention does not
// update this value, so it must be reloaded after a change.
const FutureProvider<OrgAuditRetention> auditRetentionProvider(
    [](Ref ref) -> QCoro::Task<OrgAuditRetention> {
        const auto api = ref.watch(orgAuditApiProvider);
        co_return co_await api->retention();
    },
    ProviderOptions{.name = "auditRetentionProvider"});

}  // namespace tallowen
