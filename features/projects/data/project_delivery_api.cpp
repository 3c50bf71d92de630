/*
 * Reads and changes a project's delivery confidence, and creates, lists and locates its task
 * exports. The providers build the API objects around the shared HTTP client, and the two family
 * providers load one project's value through them. Asking for an export ends in one of two ways:
 * the file itself in the reply, or a job that shows up in the list and whose download address is
 * fetched separately. readExportReply decides between them and turns everything else into an
 * exception. The helpers take the current day as an argument instead of reading a clock.
 */
#include "features/projects/data/project_delivery_api.h"

#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/loose_json.h"
#include "core/network/network_providers.h"
#include "core/state/clock_provider.h"
#include "core/utils/calendar.h"
#include "core/utils/clock.h"
#include "core/utils/errors.h"
#include "core/utils/files.h"
#include "features/projects/data/planning_json.h"
#include "features/projects/data/service_address.h"

namespace tallowen {

namespace {

// Shared by create, list and downloadUrl, so all three stay on one route. The id is encoded to
// remain a single path segment; a slash in it would otherwise change the route.
QString exportRoot(const QString& projectId) {
    return QStringLiteral("/api/v1/projects/") + encodePathSegment(projectId) + QStringLiteral("/task-exports");
}

QString fallbackExportName(QDate today) {
    return QStringLiteral("task-export-%1.csv").arg(today.toString(Qt::ISODate));
}

}  // namespace

// Expired is whatever is left over: any status outside the three known ones counts, including the
// empty text that a missing status gives. A new state from the service would therefore show as
// expired until it is added here.
bool ExportJob::isExpired() const {
    return status != QLatin1String(kExportProcessing) && status != QLatin1String(kExportReady) &&
           status != QLatin1String(kExportFailed);
}

ExportJob ExportJob::fromJson(const JsonValue& json) {
    using namespace planning_json;
    record_json::requireMap(json);
    ExportJob job;
    job.canDownload = flag(json["download_available"]);
    // Without a readable date createdAt keeps its initial value; otherwise it is converted to
    // local time.
    if (const auto created = LooseDate::read(json["created_at"])) job.createdAt = created->toLocalTime();
    job.error = optionalText(json["error_message"]);
    job.id = idText(json["id"]);
    const JsonValue included = json["included"];
    // Null or absent leaves the list empty. Items are taken in text form, so a number among them
    // does not fail the job.
    if (!included.isNullOrAbsent()) {
        for (const JsonValue item : included.items()) job.included.push_back(record_json::textFormOf(item));
    }
    job.status = nameText(json["status"]);
    return job;
}

QString exportFileName(const std::optional<QByteArray>& contentDisposition, QDate today) {
    // The same rules as every other saved download: the base name only, no control or format characters
    // (which could hide the real extension), no leading dots.
    const QString suggested = contentDisposition ? Files::dispositionFileName(*contentDisposition) : QString();
    // Without a header the suggestion is empty, and the name built from today's date goes along as
    // the fallback.
    return Files::safeFileName(suggested, fallbackExportName(today));
}

ExportResult readExportReply(int status, const std::optional<QByteArray>& contentType,
                             const std::optional<QByteArray>& contentDisposition, const QByteArray& bytes,
                             QDate today) {
    // Lower case, because media types ignore case. A reply without a content type becomes an empty
    // text and, unless the status is 202, counts as a file.
    const QByteArray type = contentType.value_or(QByteArray()).toLower();
    // A 200 with text/csv is the file; a 200 with application/json, or a 202 of any type, is read
    // as an envelope below.
    if (status != 202 && !type.contains("json")) {
        return ExportResult{.bytes = bytes, .fileName = exportFileName(contentDisposition, today), .job = {}};
    }
    std::optional<QString> message;
    try {
        const JsonDocument doc = JsonDocument::parse(bytes);
        const JsonValue envelope = doc.root();
        if (envelope.isObject()) {
            const JsonValue msg = envelope["message"];
            // Kept before the job is looked at, so the service's message is still there for the
            // exception if reading the job fails.
            if (msg.isString()) message = msg.toString();
            const JsonValue done = envelope["done"];
            const JsonValue body = envelope["body"];
            const bool refused = done.isBool() && !done.toBool();
            // Only a JSON false in "done" counts as a refusal; a missing "done" does not. A body
            // that is null or a list stops before "job" is looked up, and an absent body has no
            // job, so both end at the throw below.
            if (!refused && (body.isAbsent() || body.isObject()) && body["job"].isObject()) {
                return ExportResult{.bytes = {}, .fileName = {}, .job = ExportJob::fromJson(body["job"])};
            }
        }
    } catch (const AppException&) {
        // This handler has to stand before the wider one, which would otherwise turn the error
        // into a plain refusal.
        throw;
    } catch (const std::exception&) {
        // Not JSON, or a job of the wrong shape: a refusal like any other below.
    }
    // Reached by refusals, envelopes without a job and unreadable replies alike; the message is
    // none when the service gave no text.
    throw RequestException(message);
}

const Provider<std::shared_ptr<DeliveryConfidenceApi>> deliveryConfidenceApiProvider(
    [](Ref ref) { return std::make_shared<DeliveryConfidenceApi>(ref.watch(dioProvider)); },
    ProviderOptions{false, "deliveryConfidenceApiProvider"});

const FutureProviderFamily<DeliveryConfidence, QString> deliveryConfidenceProvider(
    [](Ref ref, QString projectId) -> QCoro::Task<DeliveryConfidence> {
        const auto api = ref.watch(deliveryConfidenceApiProvider);
        co_return co_await api->get(projectId);
    },
    ProviderOptions{.name = "deliveryConfidenceProvider"});

const Provider<std::shared_ptr<TaskExportApi>> taskExportApiProvider(
    [](Ref ref) {
        Clock* clock = ref.watch(clockProvider);
        // The day is worked out at each call, not when the API object is built, so an app left
        // open past midnight still names files correctly. The lambda holds a bare pointer, so the
        // clock must outlive the API object.
        return std::make_shared<TaskExportApi>(ref.watch(dioProvider), [clock] { return localToday(*clock); });
    },
    ProviderOptions{false, "taskExportApiProvider"});

const FutureProviderFamily<QList<ExportJob>, QString> taskExportsProvider(
    [](Ref ref, QString projectId) -> QCoro::Task<QList<ExportJob>> {
        const auto api = ref.watch(taskExportApiProvider);
        co_return co_await api->list(projectId);
    },
    ProviderOptions{.name = "taskExportsProvider"});

QCoro::Task<DeliveryConfidence> DeliveryConfidenceApi::get(QString projectId) const {
    const HttpResponse reply = co_await apiCall(
        client_, "GET", QStringLiteral("/api/v1/projects/delivery-confidence/") + encodePathSegment(projectId));
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    // The reply's keys differ from those update sends: "confidence" and "confidence_note" here,
    // "status" and "note" there. Null or absent gives none, and any other kind than a text throws.
    co_return DeliveryConfidence{.note = planning_json::optionalText(body["confidence_note"]),
                                 .status = planning_json::optionalText(body["confidence"])};
}

QCoro::Task<> DeliveryConfidenceApi::update(QString projectId, DeliveryConfidence confidence) const {
    JsonObjectWriter body;
    body.setOptional("status", confidence.status).setOptional("note", confidence.note);
    // No co_await here: the task of apiWrite goes straight to the caller, who learns of a failure
    // by awaiting it.
    return apiWrite(client_, "PATCH",
                    QStringLiteral("/api/v1/projects/delivery-confidence/") + encodePathSegment(projectId),
                    HttpQuery(), body.toBytes());
}

QCoro::Task<ExportResult> TaskExportApi::create(QString projectId, bool includeComments, bool includeFiles,
                                                bool includeTasks) const {
    // Copied into the coroutine before it first suspends, so nothing after the await touches this
    // object, which may be gone by then. The copy is called only once the reply is in, so a
    // fallback name carries the day of arrival.
    const std::function<QDate()> today = today_;
    JsonObjectWriter body;
    body.set("include_tasks", includeTasks).set("include_comments", includeComments);
    body.set("include_files", includeFiles);
    RequestOptions options;
    // The reply may be a file or JSON, so it is asked for as raw bytes and readExportReply sorts
    // it out.
    options.responseType = ResponseType::Bytes;
    options.noCache = true;
    options.readOnly = true;  // asks for a file; the tasks stay as they are
    const HttpResponse reply =
        co_await apiCall(client_, "POST", exportRoot(projectId), HttpQuery(), body.toBytes(), options);
    co_return readExportReply(reply.status(), reply.header("content-type"), reply.header("content-disposition"),
                              reply.bytes(), today());
}

QCoro::Task<QList<ExportJob>> TaskExportApi::list(QString projectId) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", exportRoot(projectId));
    // Entries without an id must go before the jobs are read: ExportJob::fromJson would give them
    // the text "null" as id, and they would look like real jobs.
    co_return readEach<ExportJob>(planning_json::withIds(ApiEnvelope::bodyList(reply)));
}

QCoro::Task<QUrl> TaskExportApi::downloadUrl(QString projectId, QString jobId) const {
    const HttpResponse reply = co_await apiCall(
        client_, "GET", exportRoot(projectId) + QLatin1Char('/') + encodePathSegment(jobId) + QStringLiteral("/download"));
    // An absent "url" arrives at requireWebAddress as the text "null", not as an empty one.
    co_return requireWebAddress(record_json::textFormOf(ApiEnvelope::bodyMap(reply)["url"]));
}

}  // namespace tallowen
