#pragma once
// Approval requests to portal clients, staff side ("/api/v1/clients/portal/v2/approvals", snake-case
// keys): a file version, a milestone, a task or a free-form item put before client approvers, kept as a
// draft or sent, decided by the client and resubmitted as the next revision.
#include <QByteArray>
#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

#include "core/state/providers.h"
#include "features/portal/data/portal_change_requests_api.h"
#include "features/portal/data/portal_request_states.h"

namespace tallowen {

class HttpClient;
class JsonValue;

// The item a request is about ("linked_item"). The id and the task key must be texts or null: any other
// kind fails the read of the whole reply with JsonError.
struct ApprovalLinkedItem {
    std::optional<QString> description;
    std::optional<int> fileVersion;
    std::optional<QString> id;
    QString name;
    std::optional<QString> taskKey;
    ApprovalLinkType type = ApprovalLinkType::freeform;
    friend bool operator==(const ApprovalLinkedItem&, const ApprovalLinkedItem&) = default;
};

// The client's decision; `approved` only for the outcome "approved" (else the client asked for changes).
struct ApprovalDecision {
    bool approved = false;
    QString comment;
    std::optional<QDateTime> decidedAt;
    QString decidedBy;
    QString reference;
    friend bool operator==(const ApprovalDecision&, const ApprovalDecision&) = default;
};

struct ApprovalDiscussion {
    int messageCount = 0;
    QString threadId;
    friend bool operator==(const ApprovalDiscussion&, const ApprovalDiscussion&) = default;
};

struct ApprovalRevision {
    QString description;
    int revision = 0;
    friend bool operator==(const ApprovalRevision&, const ApprovalRevision&) = default;
};

struct PortalApproval {
    QList<QString> approverIds;              // "approvers" ids, else "approver_id"
    QString approverName;
    QString createdBy;
    std::optional<ApprovalDecision> decision;
    std::optional<ApprovalDiscussion> discussion;
    std::optional<QDateTime> dueDate;
    QList<ApprovalRevision> earlierRevisions;
    QList<PortalHistoryEntry> history;
    QString id;
    QString instructions;                    // kept as sent
    bool isOverdue = false;
    ApprovalLinkedItem linked;
    std::optional<int> newerFileVersion;     // a newer version of the approved file exists
    QString organizationId;
    QString organizationName;
    QString projectId;
    QString projectName;
    QString refNo;
    std::optional<QDateTime> requestedAt;
    int revision = 0;
    ApprovalStatus status = ApprovalStatus::draft;
    QString title;
    bool visibleToClient = false;
    friend bool operator==(const PortalApproval&, const PortalApproval&) = default;
};

// The key of an approvals page.
struct ApprovalQuery {
    QList<QString> clients;
    bool descending = false;
    int limit = 20;
    int page = 1;
    QString search;
    std::optional<QString> sort;
    QList<QString> statuses;  // wire texts
    friend bool operator==(const ApprovalQuery&, const ApprovalQuery&) = default;
    friend size_t qHash(const ApprovalQuery& q, size_t seed = 0) noexcept {
        return qHashMulti(seed, q.clients, q.descending, q.limit, q.page, q.search, q.sort.value_or(QString()),
                          q.sort.has_value(), q.statuses);
    }
};

struct ApprovalStats {
    int approved = 0;
    int awaiting = 0;
    int changesRequested = 0;
    int drafts = 0;
    int overdue = 0;
    friend bool operator==(const ApprovalStats&, const ApprovalStats&) = default;
};

struct ApprovalPage {
    QList<PortalApproval> items;
    ApprovalStats stats;
    int total = 0;
    friend bool operator==(const ApprovalPage&, const ApprovalPage&) = default;
};

// One item a project offers for approval.
struct ApprovalOption {
    std::optional<int> fileVersion;  // files: "current_version"
    QString id;
    QString name;                    // tasks: "client_title"
    std::optional<QString> taskKey;  // tasks: "key"
    ApprovalLinkType type = ApprovalLinkType::freeform;
    friend bool operator==(const ApprovalOption&, const ApprovalOption&) = default;
};

// A client user who may approve.
struct ApprovalApprover {
    QString email;
    QString id;
    QString name;
    QString role;
    friend bool operator==(const ApprovalApprover&, const ApprovalApprover&) = default;
};

// What a project offers for a new request: files, then milestones, then tasks; `hidden` counts the
// project's internal items, which are not offered.
struct ApprovalOptions {
    QList<ApprovalApprover> approvers;
    int hidden = 0;
    QList<ApprovalOption> items;
    friend bool operator==(const ApprovalOptions&, const ApprovalOptions&) = default;
};

// The item of a new request: for `freeform` its name and description, else the option's id.
struct ApprovalLinkInput {
    std::optional<QString> description;
    std::optional<QString> id;
    std::optional<QString> name;
    ApprovalLinkType type = ApprovalLinkType::freeform;
};

// Stateless; every failure reaches the caller.
class PortalApprovalsApi {
public:
    explicit PortalApprovalsApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    // The new request's reference number.
    QCoro::Task<QString> create(QList<QString> approverIds, std::optional<QDate> dueDate, QString instructions,
                                ApprovalLinkInput item, QString projectId, bool send, QString title) const;
    // A PATCH of the request.
    QCoro::Task<> update(QString id, QList<QString> approverIds, std::optional<QDate> dueDate,
                         std::optional<QString> freeformDescription, std::optional<QString> freeformName,
                         std::optional<QString> instructions, QString title) const;
    QCoro::Task<ApprovalOptions> options(QString projectId) const;
    QCoro::Task<ApprovalPage> list(ApprovalQuery query) const;
    QCoro::Task<PortalApproval> get(QString id) const;
    QCoro::Task<> send(QString id) const;
    QCoro::Task<> resubmit(QString id, std::optional<QString> description = std::nullopt) const;
    QCoro::Task<> cancel(QString id) const;
    QCoro::Task<> remove(QString id) const;

    // The readers and bodies of the calls above, for them and their tests. The readers of requests throw
    // JsonError for a "linked_item" whose "id" or "task_key" is neither a text nor null.
    static PortalApproval readApproval(const JsonValue& item);
    static ApprovalPage readPage(const JsonValue& body);
    static ApprovalOptions readOptions(const JsonValue& body);
    static QList<std::pair<QString, QString>> listQuery(const ApprovalQuery& query);
    static QByteArray createBody(const QList<QString>& approverIds, const std::optional<QDate>& dueDate,
                                 const QString& instructions, const ApprovalLinkInput& item, const QString& projectId,
                                 bool send, const QString& title);
    static QByteArray updateBody(const QList<QString>& approverIds, const std::optional<QDate>& dueDate,
                                 const std::optional<QString>& freeformDescription,
                                 const std::optional<QString>& freeformName,
                                 const std::optional<QString>& instructions, const QString& title);
    static QByteArray resubmitBody(const std::optional<QString>& description);

private:
    std::shared_ptr<HttpClient> client_;
};

// Kept alive; rebuilt when the HTTP client changes.
extern const Provider<std::shared_ptr<PortalApprovalsApi>> portalApprovalsApiProvider;
TALLOWEN_EXTERN_PROVIDER(portalApprovalsApiProvider);

}  // namespace tallowen
