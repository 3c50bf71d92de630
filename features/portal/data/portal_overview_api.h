#pragma once
// The portal Overview's calls under "/api/v1/clients/portal/v2/overview": the data of a set of widgets in
// one call (each widget answers with its data or with an error of its own), and the user's stored layout
// (read, saved, reset). Snake-case keys.
#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

#include "core/state/providers.h"
#include "features/portal/data/portal_overview_layout.h"
#include "features/portal/data/portal_types.h"

namespace tallowen {

class HttpClient;
class JsonValue;

// The user's arrangement; `isDefault` when the service holds none (the slots are then the default ones).
struct OverviewLayout {
    bool isDefault = false;
    QList<OverviewSlot> arrangement;  // the slots
    friend bool operator==(const OverviewLayout&, const OverviewLayout&) = default;
};

enum class AttentionKind { approvalOverdue, changeRequestReview, milestoneLate };

// kpi_awaiting_approvals: "awaiting", "overdue".
struct AwaitingApprovalsKpi {
    int awaiting = 0;
    int overdue = 0;
    friend bool operator==(const AwaitingApprovalsKpi&, const AwaitingApprovalsKpi&) = default;
};

// kpi_open_change_requests: "needs_review", "waiting_on_client".
struct OpenChangeRequestsKpi {
    int needsReview = 0;
    int waiting = 0;
    friend bool operator==(const OpenChangeRequestsKpi&, const OpenChangeRequestsKpi&) = default;
};

// kpi_overdue_invoices: "by_currency" (each "amount", "currency"), "count".
struct OverdueInvoicesKpi {
    QList<OutstandingAmount> byCurrency;
    int count = 0;
    friend bool operator==(const OverdueInvoicesKpi&, const OverdueInvoicesKpi&) = default;
};

// approvals_by_status: "approved", "awaiting", "changes_requested".
struct ApprovalStatusCounts {
    int approved = 0;
    int awaiting = 0;
    int changesRequested = 0;
    friend bool operator==(const ApprovalStatusCounts&, const ApprovalStatusCounts&) = default;
};

// cr_by_status: the count of each status text, in the order the statuses first came; a status that
// repeats takes the later count.
struct CrStatusCounts {
    QList<std::pair<QString, int>> entries;
    // The count of a status; 0 when missing.
    int count(const QString& status) const;
    friend bool operator==(const CrStatusCounts&, const CrStatusCounts&) = default;
};

// pending_approvals items.
struct OverviewApproval {
    QString approver;               // "approver_name"
    std::optional<QDateTime> due;   // "due_date"
    QString id;
    bool isOverdue = false;         // "is_overdue"
    QString organization;           // "organization_name"
    QString refNo;                  // "ref_no"
    QString title;
    friend bool operator==(const OverviewApproval&, const OverviewApproval&) = default;
};

// change_requests items.
struct OverviewChangeRequest {
    QString crNo;                          // "cr_no"
    QString id;
    QString organization;                  // "organization_name"
    QString priority;                      // the wire text, not decoded: "high", "medium", "low"
    std::optional<QDateTime> submittedAt;  // "submitted_at"
    QString title;
    friend bool operator==(const OverviewChangeRequest&, const OverviewChangeRequest&) = default;
};

// upcoming_milestones items.
struct OverviewMilestone {
    QString id;
    bool isLate = false;                   // "is_late"
    QString name;
    std::optional<QString> organization;   // "organization_name": none when absent or null, "" stays ""
    QString project;                       // "project_name"
    QString projectId;                     // "project_id"
    std::optional<QDateTime> target;       // "target_date"
    friend bool operator==(const OverviewMilestone&, const OverviewMilestone&) = default;
};

// latest_discussions items.
struct OverviewDiscussion {
    QString context;                  // "context_label"
    QString id;
    std::optional<QDateTime> lastAt;  // "last_at"
    QString lastText;                 // "last_text"
    QString organization;             // "organization_name"
    bool unread = false;
    friend bool operator==(const OverviewDiscussion&, const OverviewDiscussion&) = default;
};

// mentions_me items.
struct OverviewMention {
    std::optional<QDateTime> at;
    QString author;    // "author_name"
    QString excerpt;
    QString id;
    QString project;   // "project_name"
    QString threadId;  // "thread_id"
    bool unread = false;
    friend bool operator==(const OverviewMention&, const OverviewMention&) = default;
};

// needs_attention items.
struct OverviewAttentionItem {
    std::optional<QDateTime> at;
    QString detail;
    AttentionKind kind = AttentionKind::milestoneLate;  // "approval_overdue", "change_request_review", else late
    QString label;
    QString targetId;    // "target"."id" ("null" when either is absent)
    QString targetType;  // "target"."type" (same rule)
    friend bool operator==(const OverviewAttentionItem&, const OverviewAttentionItem&) = default;
};

// The data of one widget: the KPI records, an integer (delayed milestones, unread discussions), the lists
// and the two charts' counts. Which alternative a widget holds follows from the widget.
using OverviewWidgetData =
    std::variant<AwaitingApprovalsKpi, OpenChangeRequestsKpi, int, OverdueInvoicesKpi, QList<OverviewApproval>,
                 QList<OverviewChangeRequest>, QList<OverviewMilestone>, QList<OverviewDiscussion>,
                 QList<OverviewMention>, ApprovalStatusCounts, CrStatusCounts, QList<OverviewAttentionItem>>;

// A widget's answer: its data, or the service's error text; both none when "data" was no map.
struct OverviewWidgetResult {
    std::optional<OverviewWidgetData> data;
    std::optional<QString> error;
    friend bool operator==(const OverviewWidgetResult&, const OverviewWidgetResult&) = default;
};

// The answers by widget; a widget the reply did not answer (or answered with no map) has no entry.
using OverviewData = QMap<PortalWidget, OverviewWidgetResult>;

// Stateless; every failure reaches the caller.
class PortalOverviewApi {
public:
    explicit PortalOverviewApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    // GET ".../overview?widgets=<wire keys joined by "," in the order given>".
    QCoro::Task<OverviewData> overview(QList<PortalWidget> widgets) const;
    // GET ".../overview/layout": the body's "layout", reconciled; `isDefault` when it is null or absent.
    QCoro::Task<OverviewLayout> layout() const;
    // PUT ".../overview/layout" with {"layout": the stored form}; a refusal fails.
    QCoro::Task<> saveLayout(QList<OverviewSlot> layout) const;
    // DELETE ".../overview/layout"; the next layout() then answers the default.
    QCoro::Task<> resetLayout() const;

    // The readers and the body of the calls above, for them and their tests. `body` is the unwrapped
    // reply map. readOverview throws JsonError for an attention item whose "target" is neither a map nor
    // null.
    static OverviewData readOverview(const JsonValue& body, const QList<PortalWidget>& widgets);
    // One widget's data record from its "data" map.
    static OverviewWidgetData parse(PortalWidget widget, const JsonValue& data);
    static OverviewLayout readLayout(const JsonValue& body);
    static QByteArray saveBody(const QList<OverviewSlot>& layout);

private:
    std::shared_ptr<HttpClient> client_;
};

// Kept alive; rebuilt when the HTTP client changes.
extern const Provider<std::shared_ptr<PortalOverviewApi>> portalOverviewApiProvider;
TALLOWEN_EXTERN_PROVIDER(portalOverviewApiProvider);

// The key of a set of widgets: their wire keys sorted by character code and joined by ",", so moving or
// resizing cards keeps the key while showing or hiding one makes another.
QString overviewKey(const QList<PortalWidget>& widgets);
// The widgets a key names, in its order; empty parts and parts that name no widget are dropped.
QList<PortalWidget> overviewKeyWidgets(const QString& key);

}  // namespace tallowen
