#pragma once
// The change requests of portal clients, staff side ("/api/v1/clients/portal/v2/change-requests",
// snake-case keys): the list with paging, filters and status totals, one request with its files,
// conversation and history, the staff-only edits, decisions, the conversion into a task, the staff who can
// be assignees, a project's linkable tasks and the requests that can still be quoted or invoiced.
#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

#include "core/state/providers.h"
#include "features/portal/data/portal_request_states.h"
#include "features/portal/data/portal_types.h"

namespace tallowen {

class HttpClient;
class JsonValue;

// A decision or step staff send about one request; only its wire text goes on the wire, as "action".
enum class ChangeRequestAction {
    startReview,     // "start_review"
    approve,         // "approve"
    askMoreInfo,     // "ask_more_info"
    reject,          // "reject"
    returnToReview,  // "return_to_review"
    complete,        // "complete"
    cancel,          // "cancel"
    sendResponse,    // "send_response"
};
QString wireText(ChangeRequestAction action);

// A file the client attached; `removed` when the stored file is gone (no "file_id"), the name still shown.
struct ChangeRequestAttachment {
    std::optional<QString> fileId;
    QString id;
    QString name;
    bool removed = false;
    int size = 0;  // bytes
    friend bool operator==(const ChangeRequestAttachment&, const ChangeRequestAttachment&) = default;
};

// One message of the conversation with the client.
struct ChangeRequestMessage {
    std::optional<QDateTime> at;
    QString author;
    bool fromClient = false;  // "from" is exactly "client"
    QString id;
    QString text;
    friend bool operator==(const ChangeRequestMessage&, const ChangeRequestMessage&) = default;
};

// One line of a change request's or an approval request's history.
struct PortalHistoryEntry {
    QString actor;
    std::optional<QDateTime> at;
    bool isClient = false;  // "side" is exactly "client"
    QString text;
    friend bool operator==(const PortalHistoryEntry&, const PortalHistoryEntry&) = default;
};

// The entries of a "history" list.
QList<PortalHistoryEntry> readPortalHistory(const JsonValue& value);

// The task that carries out an accepted request: an existing one linked, or one created from it.
struct LinkedWork {
    bool linked = false;  // "mode" is exactly "linked"
    QString taskId;
    QString taskKey;
    friend bool operator==(const LinkedWork&, const LinkedWork&) = default;
};

struct PortalChangeRequest {
    std::optional<PortalRef> assignee;
    QList<ChangeRequestAttachment> attachments;
    QString crNo;                          // the reference the service shows
    QString description;                   // kept as sent (entities too)
    std::optional<double> estimateCost;    // "estimate"."cost"
    std::optional<double> estimateHours;   // "estimate"."hours"
    QList<PortalHistoryEntry> history;
    QString id;
    QString internalAssessment;            // kept as sent
    QList<QString> invoices;               // "billing"."invoices"
    std::optional<LinkedWork> linkedWork;
    QList<ChangeRequestMessage> messages;
    QString notes;                         // kept as sent
    QString organizationId;
    QString organizationName;
    ChangeRequestPriority priority = ChangeRequestPriority::low;
    QString projectId;
    QString projectName;
    QList<QString> quotes;                 // "billing"."quotes"
    QString requesterName;
    QString response;                      // the last reply sent to the client
    ChangeRequestStatus status = ChangeRequestStatus::submitted;
    std::optional<QDateTime> submittedAt;
    QString title;
    std::optional<QDateTime> updatedAt;
    friend bool operator==(const PortalChangeRequest&, const PortalChangeRequest&) = default;
};

// The key of a change-request page.
struct ChangeRequestQuery {
    QList<QString> clients;     // organization ids
    bool descending = false;
    int limit = 20;
    int page = 1;
    QList<QString> priorities;  // wire texts
    QString search;
    std::optional<QString> sort;
    QList<QString> statuses;    // wire texts
    friend bool operator==(const ChangeRequestQuery&, const ChangeRequestQuery&) = default;
    friend size_t qHash(const ChangeRequestQuery& q, size_t seed = 0) noexcept {
        return qHashMulti(seed, q.clients, q.descending, q.limit, q.page, q.priorities, q.search,
                          q.sort.value_or(QString()), q.sort.has_value(), q.statuses);
    }
};

// Totals over all change requests.
struct ChangeRequestStats {
    int completed = 0;
    int inFlight = 0;         // "approved_or_in_progress"
    int needsReview = 0;
    int waitingOnClient = 0;
    friend bool operator==(const ChangeRequestStats&, const ChangeRequestStats&) = default;
};

struct ChangeRequestPage {
    QList<PortalChangeRequest> items;
    ChangeRequestStats stats;
    int total = 0;  // matching requests over all pages
    friend bool operator==(const ChangeRequestPage&, const ChangeRequestPage&) = default;
};

// The estimate `update` and `act` send; none goes as null.
struct ChangeRequestEstimate {
    std::optional<double> cost;
    std::optional<double> hours;
    friend bool operator==(const ChangeRequestEstimate&, const ChangeRequestEstimate&) = default;
};

// A task a request can be linked to.
struct LinkableTask {
    QString id;
    QString key;  // the task's display key
    QString title;
    friend bool operator==(const LinkableTask&, const LinkableTask&) = default;
};

// A change request that can be put on a quote or an invoice.
struct BillableChangeRequest {
    int existingInvoices = 0;  // "existing_invoice_count"
    QString id;
    QString organizationId;
    QString refNo;             // "cr_no", not decoded
    ChangeRequestStatus status = ChangeRequestStatus::submitted;
    QString title;             // not decoded
    friend bool operator==(const BillableChangeRequest&, const BillableChangeRequest&) = default;
};

// The named options of `update`; clearing wins over a value given with it.
struct ChangeRequestUpdate {
    std::optional<QString> assigneeId;
    bool clearAssignee = false;
    bool clearEstimate = false;
    std::optional<ChangeRequestEstimate> estimate;
    std::optional<QString> internalAssessment;  // "" clears it
};

// The named options of `act`.
struct ChangeRequestActOptions {
    std::optional<QString> response;  // sent only when not empty
    std::optional<ChangeRequestEstimate> estimate;
};

// Stateless; every failure reaches the caller.
class PortalChangeRequestsApi {
public:
    explicit PortalChangeRequestsApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    QCoro::Task<ChangeRequestPage> list(ChangeRequestQuery query) const;
    QCoro::Task<PortalChangeRequest> get(QString id) const;
    QCoro::Task<> update(QString id, ChangeRequestUpdate options = {}) const;
    QCoro::Task<> act(QString id, ChangeRequestAction action, ChangeRequestActOptions options = {}) const;
    // Links the task `existingTaskId` when given, else creates one; the task's key ("" when the reply names
    // none).
    QCoro::Task<QString> convert(QString id, std::optional<QString> assigneeId, bool clientVisible,
                                 std::optional<QString> existingTaskId, std::optional<QString> title) const;
    QCoro::Task<QList<PortalRef>> staff() const;
    QCoro::Task<QList<LinkableTask>> linkableTasks(QString projectId) const;

    // The readers and bodies of the calls above, for them and their tests.
    static PortalChangeRequest readChangeRequest(const JsonValue& item);
    static ChangeRequestPage readPage(const JsonValue& body);
    static QList<PortalRef> readStaff(const std::vector<JsonValue>& items);
    static QList<LinkableTask> readLinkableTasks(const std::vector<JsonValue>& items);
    static QList<BillableChangeRequest> readBillable(const std::vector<JsonValue>& items);
    static QString readConvertedKey(const JsonValue& body);
    static QList<std::pair<QString, QString>> listQuery(const ChangeRequestQuery& query);
    static QByteArray updateBody(const ChangeRequestUpdate& options);
    static QByteArray actBody(ChangeRequestAction action, const ChangeRequestActOptions& options);
    static QByteArray convertBody(const std::optional<QString>& assigneeId, bool clientVisible,
                                  const std::optional<QString>& existingTaskId, const std::optional<QString>& title);

private:
    std::shared_ptr<HttpClient> client_;
};

// Kept alive; rebuilt when the HTTP client changes.
extern const Provider<std::shared_ptr<PortalChangeRequestsApi>> portalChangeRequestsApiProvider;
TALLOWEN_EXTERN_PROVIDER(portalChangeRequestsApiProvider);

// The change requests that can still be quoted or invoiced, of one organization or of all; read straight
// over the shared HTTP client.
QCoro::Task<QList<BillableChangeRequest>> billableChangeRequests(std::shared_ptr<HttpClient> client,
                                                                 std::optional<QString> organizationId);

}  // namespace tallowen
