/*
 * Sends approval requests to the portal service and reads them back. Writes go through static body
 * builders and reads through static readers, so both directions can be used without a network. The
 * readers are mostly lenient: a missing object becomes an empty one, and fields are then read as
 * absent; a few texts in the linked item are strict and fail the reply. Sending, resubmitting and
 * cancelling are separate calls on an existing request, each with its own path ending. Only the
 * HTTP client is shared between calls.
 */
#include "features/portal/data/portal_approvals_api.h"

#include "core/json/json_writer.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "features/portal/data/portal_queries.h"
#include "features/portal/data/portal_readers.h"

namespace tallowen {

namespace {

const QString kApprovals = QStringLiteral("/api/v1/clients/portal/v2/approvals");

// Only the id is encoded. The tail is appended as it stands, so it must bring its own slash.
QString approvalPath(const QString& id, const char* tail = "") {
    return kApprovals + u'/' + encodePathSegment(id) + QLatin1String(tail);
}

QString approvalsProjectPath(const QString& projectId) {
    return QStringLiteral("/api/v1/clients/portal/v2/projects/") + encodePathSegment(projectId) +
           QStringLiteral("/approval-options");
}

// Folds "no text" into an empty one, for fields where the difference does not matter.
QString approvalRawText(const JsonValue& value) {
    return portalOptionalRawText(value).value_or(QString());
}

// Keeps "not given" apart from 0, which a plain count could not do for a file version.
std::optional<int> optionalCount(const JsonValue& value) {
    if (value.isNullOrAbsent()) return std::nullopt;
    return portalInt(value);
}

// A text or null as it is; any other kind fails the whole reply.
std::optional<QString> strictText(const JsonValue& value) {
    if (value.isNullOrAbsent()) return std::nullopt;
    // Stricter than the ids read elsewhere here: an id sent as the number 12 fails instead of
    // being converted.
    if (!value.isString()) value.failExpected("a text or null");
    return value.toString();
}

ApprovalLinkedItem linkedItemOf(const JsonValue& value) {
    const JsonValue item = portalMap(value);
    ApprovalLinkedItem linked;
    const JsonValue description = portalField(item, "description");
    if (!description.isNullOrAbsent()) linked.description = portalText(description);
    // Version, id and task key stay unset when the item has none, as they do not apply to every
    // kind of link.
    linked.fileVersion = optionalCount(portalField(item, "file_version"));
    linked.id = strictText(portalField(item, "id"));
    linked.name = portalText(portalField(item, "name"));
    linked.taskKey = strictText(portalField(item, "task_key"));
    linked.type = parseApprovalLinkType(portalField(item, "type"));
    return linked;
}

std::optional<ApprovalDecision> decisionOf(const JsonValue& value) {
    // No decision object means that nobody has decided yet, which callers must tell apart from a
    // decision that is not an approval.
    if (!value.isObject()) return std::nullopt;
    const JsonValue outcome = value["outcome"];
    // Approved only on exactly "approved"; another outcome, or none, reads as not approved. The
    // values are matched to the members by position, so reordering the struct's members means
    // reordering them here.
    return ApprovalDecision{outcome.isString() && outcome.toString() == QLatin1String("approved"),
                            portalText(value["comment"]), portalDate(value["decided_at"]),
                            portalText(value["decided_by"]), portalText(value["reference"])};
}

QList<QString> approverIdsOf(const JsonValue& item) {
    const JsonValue approvers = item["approvers"];
    QList<QString> ids;
    // The list wins whenever it is an array, even an empty one: "approvers": [] with
    // "approver_id": "7" gives no approvers. The single id is read only when there is no array.
    if (approvers.isArray()) {
        for (const JsonValue& approver : asJsonList(approvers)) ids.push_back(portalId(approver["id"]));
        return ids;
    }
    const JsonValue single = item["approver_id"];
    if (!single.isNullOrAbsent()) ids.push_back(portalId(single));
    return ids;
}

// Keeps the order of the ids, and gives an empty array, not null, for an empty list.
OrderedJson idsJson(const QList<QString>& ids) {
    OrderedJson array = OrderedJson::array();
    for (const QString& id : ids) array.push_back(jsonOf(id));
    return array;
}

}  // namespace

// Kept while unwatched. A new HTTP client yields a new API object, which in turn makes the fetches
// that watch this one run again.
const Provider<std::shared_ptr<PortalApprovalsApi>> portalApprovalsApiProvider(
    [](Ref ref) { return std::make_shared<PortalApprovalsApi>(ref.watch(dioProvider)); },
    ProviderOptions{.autoDispose = false, .name = "portalApprovalsApiProvider"});

PortalApproval PortalApprovalsApi::readApproval(const JsonValue& item) {
    // Anything but an object is read as an empty one. The second call gets an object, so this
    // recurses once at most.
    if (!item.isObject()) return readApproval(emptyJsonObject());
    PortalApproval approval;
    approval.approverIds = approverIdsOf(item);
    approval.approverName = portalText(item["approver_name"]);
    approval.createdBy = portalText(item["created_by"]);
    approval.decision = decisionOf(item["decision"]);
    const JsonValue discussion = item["discussion"];
    // Without a discussion object the member stays unset, so "no thread" differs from a thread
    // with 0 messages.
    if (discussion.isObject()) {
        approval.discussion = ApprovalDiscussion{portalInt(discussion["message_count"]), portalId(discussion["thread_id"])};
    }
    approval.dueDate = portalDate(item["due_date"]);
    approval.earlierRevisions = mapEach(asJsonList(item["earlier_revisions"]), [](const JsonValue& revision) {
        return ApprovalRevision{portalText(revision["description"]), portalInt(revision["revision"])};
    });
    approval.history = readPortalHistory(item["history"]);
    approval.id = portalId(item["id"]);
    approval.instructions = approvalRawText(item["instructions"]);
    approval.isOverdue = portalFlag(item["is_overdue"]);
    // Passed on even when absent: linkedItemOf reads its fields through helpers that take a
    // missing object.
    approval.linked = linkedItemOf(item["linked_item"]);
    approval.newerFileVersion = optionalCount(item["newer_file_version"]);
    approval.organizationId = portalId(item["organization_id"]);
    approval.organizationName = portalText(item["organization_name"]);
    approval.projectId = portalId(item["project_id"]);
    approval.projectName = portalText(item["project_name"]);
    approval.refNo = portalText(item["ref_no"]);
    approval.requestedAt = portalDate(item["requested_at"]);
    approval.revision = portalInt(item["revision"]);
    approval.status = parseApprovalStatus(item["status"]);
    approval.title = portalText(item["title"]);
    approval.visibleToClient = portalFlag(item["visible_to_client"]);
    return approval;
}

ApprovalPage PortalApprovalsApi::readPage(const JsonValue& body) {
    const JsonValue map = body.isObject() ? body : emptyJsonObject();
    ApprovalPage page;
    // Uses the same reader as a single request, so a list entry and a fetched document have the
    // same form.
    page.items = mapEach(asJsonList(map["items"]), &PortalApprovalsApi::readApproval);
    const JsonValue stats = portalMap(map["stats"]);
    // Filled by position: approved, awaiting, changes requested, drafts, overdue. All are counts,
    // so a swapped pair would compile and show wrong numbers.
    page.stats = {portalInt(portalField(stats, "approved")), portalInt(portalField(stats, "awaiting")),
                  portalInt(portalField(stats, "changes_requested")), portalInt(portalField(stats, "drafts")),
                  portalInt(portalField(stats, "overdue"))};
    page.total = portalInt(map["total"]);
    return page;
}

ApprovalOptions PortalApprovalsApi::readOptions(const JsonValue& body) {
    const JsonValue map = body.isObject() ? body : emptyJsonObject();
    ApprovalOptions options;
    options.approvers = mapEach(asJsonList(map["approvers"]), [](const JsonValue& item) {
        return ApprovalApprover{portalText(item["email"]), portalId(item["id"]), portalText(item["name"]),
                                approvalRawText(item["role"])};
    });
    const JsonValue linkable = portalMap(map["linkable"]);
    const JsonValue internal = portalMap(portalField(linkable, "internal_counts"));
    // One total over the three kinds that are counted as internal: 2 files, 0 milestones and 3
    // tasks give 5. These are only counted, never listed among the items.
    options.hidden = portalInt(portalField(internal, "files")) + portalInt(portalField(internal, "milestones")) +
                     portalInt(portalField(internal, "tasks"));
    // The three loops fix the order of the items: files, then milestones, then tasks, each in the
    // order of the reply.
    for (const JsonValue& file : asJsonList(portalField(linkable, "files"))) {
        // Only files carry a version, the one current when the options were read.
        options.items.push_back({portalInt(file["current_version"]), portalId(file["id"]), portalText(file["name"]),
                                 std::nullopt, ApprovalLinkType::file});
    }
    for (const JsonValue& milestone : asJsonList(portalField(linkable, "milestones"))) {
        options.items.push_back({std::nullopt, portalId(milestone["id"]), portalText(milestone["name"]), std::nullopt,
                                 ApprovalLinkType::milestone});
    }
    for (const JsonValue& task : asJsonList(portalField(linkable, "tasks"))) {
        // Tasks are offered under their client title, and only they carry a key.
        options.items.push_back({std::nullopt, portalId(task["id"]), portalText(task["client_title"]),
                                 approvalRawText(task["key"]), ApprovalLinkType::task});
    }
    return options;
}

HttpQuery PortalApprovalsApi::listQuery(const ApprovalQuery& query) {
    HttpQuery out = portalPageQuery(query.page, query.limit, query.search);
    addPortalSort(out, query.sort, query.descending);
    addPortalList(out, "status", query.statuses);
    // The clients of the filter are organization ids, hence the different name of the parameter.
    addPortalList(out, "organization_id", query.clients);
    return out;
}

QByteArray PortalApprovalsApi::createBody(const QList<QString>& approverIds, const std::optional<QDate>& dueDate,
                                          const QString& instructions, const ApprovalLinkInput& item,
                                          const QString& projectId, bool send, const QString& title) {
    JsonObjectWriter body;
    body.set("project_id", projectId).set("title", title);
    JsonObjectWriter linked;
    // A freeform item has nothing to point to, so it is described by name and description. The
    // other kinds send only type and id; a name or description given with them is not sent.
    if (item.type == ApprovalLinkType::freeform) {
        linked.set("type", wireText(item.type)).setOptional("name", item.name);
        if (item.description && !item.description->isEmpty()) linked.set("description", *item.description);
    } else {
        linked.set("type", wireText(item.type)).setOptional("id", item.id);
    }
    body.setObject("linked_item", std::move(linked));
    body.set("approver_ids", idsJson(approverIds));
    // Empty instructions are left out of a new request, whereas updateBody writes them, since
    // there an empty text can replace an earlier one.
    if (!instructions.isEmpty()) body.set("instructions", instructions);
    body.setOptional("due_date", dueDate).set("send", send);
    return body.toBytes();
}

QByteArray PortalApprovalsApi::updateBody(const QList<QString>& approverIds, const std::optional<QDate>& dueDate,
                                          const std::optional<QString>& freeformDescription,
                                          const std::optional<QString>& freeformName,
                                          const std::optional<QString>& instructions, const QString& title) {
    JsonObjectWriter body;
    // Title and approvers are written on every update, so the caller must pass the full list of
    // approvers, not just the added ones.
    body.set("title", title).set("approver_ids", idsJson(approverIds));
    // None leaves the key out; an empty text is sent as such.
    if (instructions) body.set("instructions", *instructions);
    body.setOptional("due_date", dueDate);
    // The name decides whether the freeform part is sent at all: a description without a name is
    // dropped.
    if (freeformName) {
        JsonObjectWriter freeform;
        freeform.set("name", *freeformName);
        if (freeformDescription) freeform.set("description", *freeformDescription);
        body.setObject("freeform", std::move(freeform));
    }
    return body.toBytes();
}

QByteArray PortalApprovalsApi::resubmitBody(const std::optional<QString>& description) {
    JsonObjectWriter body;
    // None leaves the key out, while an empty description is still sent.
    if (description) body.set("description", *description);
    return body.toBytes();
}

QCoro::Task<QString> PortalApprovalsApi::create(QList<QString> approverIds, std::optional<QDate> dueDate,
                                                QString instructions, ApprovalLinkInput item, QString projectId,
                                                bool send, QString title) const {
    const QByteArray body = createBody(approverIds, dueDate, instructions, item, projectId, send, title);
    const HttpResponse reply = co_await apiCall(client_, "POST", kApprovals, HttpQuery(), body);
    // Gives back the new request's reference number, not its id, so the result cannot be used as
    // the id for get or send.
    co_return portalText(ApiEnvelope::bodyMap(reply)["ref_no"]);
}

QCoro::Task<> PortalApprovalsApi::update(QString id, QList<QString> approverIds, std::optional<QDate> dueDate,
                                         std::optional<QString> freeformDescription,
                                         std::optional<QString> freeformName, std::optional<QString> instructions,
                                         QString title) const {
    // Hands on the write's own task instead of awaiting it; path and body are complete before the
    // request is made.
    return apiWrite(client_, "PATCH", approvalPath(id), HttpQuery(),
                    updateBody(approverIds, dueDate, freeformDescription, freeformName, instructions, title));
}

QCoro::Task<ApprovalOptions> PortalApprovalsApi::options(QString projectId) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", approvalsProjectPath(projectId));
    co_return readOptions(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<ApprovalPage> PortalApprovalsApi::list(ApprovalQuery query) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", kApprovals, listQuery(query));
    // bodyMap supplies the object that readPage expects, with items, stats and total side by side.
    co_return readPage(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<PortalApproval> PortalApprovalsApi::get(QString id) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", approvalPath(id));
    co_return readApproval(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<> PortalApprovalsApi::send(QString id) const {
    // The path alone says what to do, so the body is an empty JSON object; cancel does the same.
    return apiWrite(client_, "POST", approvalPath(id, "/send"), HttpQuery(), QByteArray("{}"));
}

QCoro::Task<> PortalApprovalsApi::resubmit(QString id, std::optional<QString> description) const {
    return apiWrite(client_, "POST", approvalPath(id, "/resubmit"), HttpQuery(), resubmitBody(description));
}

QCoro::Task<> PortalApprovalsApi::cancel(QString id) const {
    return apiWrite(client_, "POST", approvalPath(id, "/cancel"), HttpQuery(), QByteArray("{}"));
}

QCoro::Task<> PortalApprovalsApi::remove(QString id) const {
    return apiWrite(client_, "DELETE", approvalPath(id));
}

}  // namespace tallowen
