/*
 * Turns change-request replies into typed values and builds the paths, queries and JSON bodies of
 * the calls about them. Fetching calls go through apiCall, have the reply unwrapped by ApiEnvelope
 * and hand it to a static reader. update and act go through apiWrite and give back no data, so a
 * caller who needs the new state has to fetch the request again, while convert returns the key of
 * the linked task. The readers and body builders are static and send nothing, so they can be run
 * without a client.
 */
#include "features/portal/data/portal_change_requests_api.h"

#include "core/json/json_writer.h"
#include "core/json/record_json.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "features/portal/data/portal_queries.h"
#include "features/portal/data/portal_readers.h"

namespace tallowen {

namespace {

const QString kRequests = QStringLiteral("/api/v1/clients/portal/v2/change-requests");

// The id is encoded as a single path segment, so a slash inside it does not start a new one. The
// tail is added as it is and has to bring its own slash, as "/actions" does.
QString requestPath(const QString& id, const char* tail = "") {
    return kRequests + u'/' + encodePathSegment(id) + QLatin1String(tail);
}

// The text form unchanged, "" for null or absent.
QString requestRawText(const JsonValue& value) {
    return portalOptionalRawText(value).value_or(QString());
}

// The match is exact and case-sensitive, and a value that is not a text never matches. A missing
// or unknown "side" or "from" therefore counts as not the client's.
bool requestTextIs(const JsonValue& value, const char* text) {
    return value.isString() && value.toString() == QLatin1String(text);
}

// Anything but an array gives an empty list. Each element gives one entry, in the order sent and
// with duplicates kept, so the size equals the number of elements.
QList<QString> textForms(const JsonValue& value) {
    QList<QString> out;
    if (!value.isArray()) return out;
    for (const JsonValue& element : value.items()) out.push_back(portalId(element));
    return out;
}

OrderedJson estimateJson(const ChangeRequestEstimate& estimate) {
    JsonObjectWriter json;
    json.setOptional("hours", estimate.hours).setOptional("cost", estimate.cost);
    return std::move(json).take();
}

ChangeRequestAttachment requestAttachmentOf(const JsonValue& item) {
    // The file id alone tells whether the file still exists: null or absent leaves `fileId` unset
    // and sets `removed`, so the two always agree. Name and size are read either way, so a removed
    // attachment can still be listed.
    const JsonValue fileId = item["file_id"];
    ChangeRequestAttachment attachment;
    if (!fileId.isNullOrAbsent()) attachment.fileId = portalId(fileId);
    attachment.id = portalId(item["id"]);
    attachment.name = portalText(item["name"]);
    attachment.removed = fileId.isNullOrAbsent();
    attachment.size = portalInt(item["size"]);
    return attachment;
}

ChangeRequestMessage requestMessageOf(const JsonValue& item) {
    return {portalDate(item["at"]), portalText(item["author"]), requestTextIs(item["from"], "client"),
            portalId(item["id"]), portalText(item["text"])};
}

}  // namespace

QString wireText(ChangeRequestAction action) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point
    // here when an action is added. The texts are what actBody sends as "action"; changing one
    // changes the request.
    switch (action) {
    case ChangeRequestAction::startReview: return QStringLiteral("start_review");
    case ChangeRequestAction::approve: return QStringLiteral("approve");
    case ChangeRequestAction::askMoreInfo: return QStringLiteral("ask_more_info");
    case ChangeRequestAction::reject: return QStringLiteral("reject");
    case ChangeRequestAction::returnToReview: return QStringLiteral("return_to_review");
    case ChangeRequestAction::complete: return QStringLiteral("complete");
    case ChangeRequestAction::cancel: return QStringLiteral("cancel");
    case ChangeRequestAction::sendResponse: return QStringLiteral("send_response");
    }
    return QStringLiteral("send_response");
}

QList<PortalHistoryEntry> readPortalHistory(const JsonValue& value) {
    return mapEach(asJsonList(value), [](const JsonValue& item) {
        return PortalHistoryEntry{portalText(item["actor"]), portalDate(item["at"]),
                                  requestTextIs(item["side"], "client"), portalText(item["text"])};
    });
}

const Provider<std::shared_ptr<PortalChangeRequestsApi>> portalChangeRequestsApiProvider(
    [](Ref ref) { return std::make_shared<PortalChangeRequestsApi>(ref.watch(dioProvider)); },
    ProviderOptions{.autoDispose = false, .name = "portalChangeRequestsApiProvider"});

PortalChangeRequest PortalChangeRequestsApi::readChangeRequest(const JsonValue& item) {
    // A value that is not an object is read as an empty one. The call repeats itself once at most,
    // since the second time it is given an object.
    if (!item.isObject()) return readChangeRequest(emptyJsonObject());
    PortalChangeRequest cr;
    const JsonValue assignee = item["assignee"];
    // Without an object the assignee stays unset, which keeps "nobody assigned" apart from an
    // assignee whose name is blank.
    if (assignee.isObject()) cr.assignee = PortalRef{portalId(assignee["id"]), portalText(assignee["name"])};
    cr.attachments = mapEach(asJsonList(item["attachments"]), requestAttachmentOf);
    cr.crNo = portalText(item["cr_no"]);
    // Read unchanged, like the internal assessment and the notes below, so the spaces and line
    // breaks that were typed are kept.
    cr.description = requestRawText(item["description"]);
    const JsonValue estimate = portalMap(item["estimate"]);
    // Cost and hours are read independently, so an estimate may have one without the other.
    cr.estimateCost = portalOptionalAmount(portalField(estimate, "cost"));
    cr.estimateHours = portalOptionalAmount(portalField(estimate, "hours"));
    cr.history = readPortalHistory(item["history"]);
    cr.id = portalId(item["id"]);
    cr.internalAssessment = requestRawText(item["internal_assessment"]);
    // Holds both the invoices and the quotes; the quotes are taken from the same map further down.
    const JsonValue billing = portalMap(item["billing"]);
    cr.invoices = textForms(portalField(billing, "invoices"));
    const JsonValue linked = item["linked_work"];
    if (linked.isObject()) {
        // The mode read here is "linked", whereas convertBody sends "link"; the two texts are not
        // interchangeable. Without an object `linkedWork` stays unset.
        cr.linkedWork = LinkedWork{requestTextIs(linked["mode"], "linked"), portalId(linked["task_id"]),
                                   portalText(linked["task_key"])};
    }
    cr.messages = mapEach(asJsonList(item["messages"]), requestMessageOf);
    cr.notes = requestRawText(item["notes"]);
    cr.organizationId = portalId(item["organization_id"]);
    cr.organizationName = portalText(item["organization_name"]);
    cr.priority = parseChangeRequestPriority(item["priority"]);
    cr.projectId = portalId(item["project_id"]);
    cr.projectName = portalText(item["project_name"]);
    cr.quotes = textForms(portalField(billing, "quotes"));
    cr.requesterName = portalText(item["requester_name"]);
    cr.response = portalText(item["response"]);
    cr.status = parseChangeRequestStatus(item["status"]);
    cr.submittedAt = portalDate(item["submitted_at"]);
    cr.title = portalText(item["title"]);
    cr.updatedAt = portalDate(item["updated_at"]);
    return cr;
}

ChangeRequestPage PortalChangeRequestsApi::readPage(const JsonValue& body) {
    const JsonValue map = body.isObject() ? body : emptyJsonObject();
    ChangeRequestPage page;
    page.items = mapEach(asJsonList(map["items"]), &PortalChangeRequestsApi::readChangeRequest);
    const JsonValue stats = portalMap(map["stats"]);
    // Four counts in positional order, all integers: reordering the fields of the stats type or
    // these lines would swap the figures without a compile error.
    page.stats = {portalInt(portalField(stats, "completed")), portalInt(portalField(stats, "approved_or_in_progress")),
                  portalInt(portalField(stats, "needs_review")), portalInt(portalField(stats, "waiting_on_client"))};
    page.total = portalInt(map["total"]);
    return page;
}

QList<PortalRef> PortalChangeRequestsApi::readStaff(const std::vector<JsonValue>& items) {
    return mapEach(items, [](const JsonValue& item) { return PortalRef{portalId(item["id"]), portalText(item["name"])}; });
}

QList<LinkableTask> PortalChangeRequestsApi::readLinkableTasks(const std::vector<JsonValue>& items) {
    return mapEach(items, [](const JsonValue& item) {
        return LinkableTask{portalId(item["id"]), requestRawText(item["key"]), portalText(item["title"])};
    });
}

QList<BillableChangeRequest> PortalChangeRequestsApi::readBillable(const std::vector<JsonValue>& items) {
    return mapEach(items, [](const JsonValue& item) {
        // A count sent as a text ("2") is still the count: a request is not shown as never invoiced for it.
        return BillableChangeRequest{
            portalInt(item["existing_invoice_count"]), portalId(item["id"]),
            portalId(item["organization_id"]),         requestRawText(item["cr_no"]),
            parseChangeRequestStatus(item["status"]),  requestRawText(item["title"])};
    });
}

QString PortalChangeRequestsApi::readConvertedKey(const JsonValue& body) {
    const JsonValue linked = portalField(body, "linked_work");
    // An empty text means that the reply named no task key. It is not an error, so a caller has to
    // test for it before showing the key or opening the task.
    return linked.isObject() ? requestRawText(linked["task_key"]) : QString();
}

HttpQuery PortalChangeRequestsApi::listQuery(const ChangeRequestQuery& query) {
    // The search goes in together with the paging, unlike in the audit log's query, so no separate
    // search key is added below.
    HttpQuery out = portalPageQuery(query.page, query.limit, query.search);
    addPortalSort(out, query.sort, query.descending);
    addPortalList(out, "status", query.statuses);
    addPortalList(out, "organization_id", query.clients);
    addPortalList(out, "priority", query.priorities);
    return out;
}

QByteArray PortalChangeRequestsApi::updateBody(const ChangeRequestUpdate& options) {
    JsonObjectWriter body;
    // Each key has three states: left out it stays out of the body, null clears it, a value sets
    // it. Clearing wins when both are given: `clearAssignee` with the id "u7" sends
    // {"assignee_id": null}. The estimate below follows the same rule.
    if (options.clearAssignee) body.set("assignee_id", nullptr);
    else if (options.assigneeId) body.set("assignee_id", *options.assigneeId);
    if (options.clearEstimate) body.set("estimate", nullptr);
    else if (options.estimate) body.set("estimate", estimateJson(*options.estimate));
    // Sent even when it is empty, so the text can be erased; only an unset value leaves the key
    // out.
    if (options.internalAssessment) body.set("internal_assessment", *options.internalAssessment);
    return body.toBytes();
}

QByteArray PortalChangeRequestsApi::actBody(ChangeRequestAction action, const ChangeRequestActOptions& options) {
    JsonObjectWriter body;
    body.set("action", wireText(action));
    // Here an empty response counts as none and its key is left out, unlike the internal
    // assessment in updateBody.
    if (options.response && !options.response->isEmpty()) body.set("response", *options.response);
    if (options.estimate) body.set("estimate", estimateJson(*options.estimate));
    return body.toBytes();
}

QByteArray PortalChangeRequestsApi::convertBody(const std::optional<QString>& assigneeId, bool clientVisible,
                                                const std::optional<QString>& existingTaskId,
                                                const std::optional<QString>& title) {
    JsonObjectWriter body;
    // Presence alone decides, so an id that is set but empty still links. When linking, the title,
    // the assignee and the visibility are ignored: with the task "t5" and the title "New logo" the
    // body holds only the mode "link" and the task id.
    if (existingTaskId) {
        body.set("mode", QStringLiteral("link")).set("task_id", *existingTaskId);
    } else {
        body.set("mode", QStringLiteral("create")).setOptional("title", title);
        body.setOptional("assignee_id", assigneeId);
        // Always written for a new task, so `clientVisible` false goes out as an explicit
        // "internal" rather than as a missing key.
        body.set("visibility", clientVisible ? QStringLiteral("client") : QStringLiteral("internal"));
    }
    return body.toBytes();
}

// The query is taken by value, as are the arguments of the other calls: a coroutine keeps its own
// copy, while a reference could outlive the caller's object once the call is suspended.
QCoro::Task<ChangeRequestPage> PortalChangeRequestsApi::list(ChangeRequestQuery query) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kRequests, listQuery(query));
    co_return readPage(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<PortalChangeRequest> PortalChangeRequestsApi::get(QString id) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", requestPath(id));
    co_return readChangeRequest(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<> PortalChangeRequestsApi::update(QString id, ChangeRequestUpdate options) const {
    // Not a coroutine: the path and body are built during the call itself and the task of apiWrite
    // is passed on. These temporaries are gone when this returns, so apiWrite has to own whatever
    // it uses after suspending. The same holds for act.
    return apiWrite(client_, "PUT", requestPath(id), HttpQuery(), updateBody(options));
}

QCoro::Task<> PortalChangeRequestsApi::act(QString id, ChangeRequestAction action, ChangeRequestActOptions options) const {
    return apiWrite(client_, "POST", requestPath(id, "/actions"), HttpQuery(), actBody(action, options));
}

QCoro::Task<QString> PortalChangeRequestsApi::convert(QString id, std::optional<QString> assigneeId, bool clientVisible,
                                                      std::optional<QString> existingTaskId,
                                                      std::optional<QString> title) const {
    const QByteArray body = convertBody(assigneeId, clientVisible, existingTaskId, title);
    const HttpResponse reply = co_await apiCall(client_, "POST", requestPath(id, "/convert"), HttpQuery(), body);
    // The key comes from the reply to the conversion itself, so no second fetch is needed to name
    // the task.
    co_return readConvertedKey(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<QList<PortalRef>> PortalChangeRequestsApi::staff() const {
    const HttpResponse reply = co_await apiCall(client_, "GET", QStringLiteral("/api/v1/clients/portal/v2/staff"));
    // The body is itself a list here, not a map with "items" as in readPage, so there is no total
    // and no paging. The linkable tasks and billable requests arrive the same way.
    co_return readStaff(ApiEnvelope::bodyList(reply));
}

QCoro::Task<QList<LinkableTask>> PortalChangeRequestsApi::linkableTasks(QString projectId) const {
    // This path hangs off the project and not off a change request, so requestPath does not fit
    // and the project id is encoded here.
    const QString path = QStringLiteral("/api/v1/clients/portal/v2/projects/") + encodePathSegment(projectId) +
                         QStringLiteral("/linkable-tasks");
    const HttpResponse reply = co_await apiCall(client_, "GET", path);
    co_return readLinkableTasks(ApiEnvelope::bodyList(reply));
}

QCoro::Task<QList<BillableChangeRequest>> billableChangeRequests(std::shared_ptr<HttpClient> client,
                                                                 std::optional<QString> organizationId) {
    HttpQuery query;
    // Without an organization the key is left out, so the reply is not narrowed to one client. An
    // id that is set but empty would still be sent.
    if (organizationId) query.append({QStringLiteral("organization_id"), *organizationId});
    // The client is a parameter, not a member, and this is its last use, so it can be moved into
    // the call.
    const HttpResponse reply = co_await apiCall(std::move(client), "GET", kRequests + QStringLiteral("/billable"), query);
    co_return PortalChangeRequestsApi::readBillable(ApiEnvelope::bodyList(reply));
}

}  // namespace tallowen
