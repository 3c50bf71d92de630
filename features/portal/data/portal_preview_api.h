/*
 * Declares the value types of a previewed portal and the API class that loads them. Three requests
 * lead to three results: a list of PreviewUser, one ClientPreview that gathers the dashboard,
 * projects, approvals, change requests and threads of a user, and one PreviewProjectDetail. The
 * types are plain aggregates with memberwise equality, and several are filled by position in the
 * readers, so their field order matters. Optionals mark what the service left out where a zero or
 * empty value would mean something else.
 */
#pragma once
// The client portal as one client user sees it, staff side ("/api/v1/clients/portal/v2/preview", snake-case
// keys): the users who can be previewed, everything one of them sees (dashboard figures and their own
// dashboard layout, projects, approval requests, change requests, threads, role and what is hidden from
// them), and one project as they see it. The service decides what the user may see; this only reads it.
#include <QCoroTask>
#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

#include "core/state/providers.h"
#include "features/portal/data/portal_clients_api.h"
#include "features/portal/data/portal_discussions_api.h"
#include "features/portal/data/portal_projects_api.h"
#include "features/portal/data/portal_request_states.h"
#include "features/portal/data/portal_settings_api.h"

namespace tallowen {

class HttpClient;
// Forward declarations are enough here, since the header uses these types only through shared_ptr
// and references; code that calls into them includes the full headers.
class JsonValue;

struct PreviewUser {
    QString email;
    QString id;
    QString name;
    QString organizationId;
    QString organizationName;
    // The value a default-built user holds; readUsers always overwrites it with the result of
    // parseClientRole.
    ClientRole role = ClientRole::viewer;
    friend bool operator==(const PreviewUser&, const PreviewUser&) = default;
};

struct PreviewActivity {
    // None when no usable date was read, so an entry can have text without a time.
    std::optional<QDateTime> at;
    QString text;
    friend bool operator==(const PreviewActivity&, const PreviewActivity&) = default;
};

struct PreviewDashboardMilestone {
    std::optional<QDateTime> date;
    QString name;
    // Empty when the service sends no project id, so check it before using it to open a project.
    QString projectId;
    QString projectName;
    QString status;  // as the service names it
    friend bool operator==(const PreviewDashboardMilestone&, const PreviewDashboardMilestone&) = default;
};

struct PreviewActionItem {
    std::optional<QDateTime> due;
    QString id;
    // False covers every kind other than "approval", not one particular other kind.
    bool isApproval = false;
    QString projectName;
    QString refNo;
    QString title;
    friend bool operator==(const PreviewActionItem&, const PreviewActionItem&) = default;
};

// Three strings filled by position: a change of field order here needs the same change in
// dashboardOf.
struct PreviewWaitingItem {
    QString refNo;
    QString title;
    QString waitingFor;
    friend bool operator==(const PreviewWaitingItem&, const PreviewWaitingItem&) = default;
};

struct PreviewDashboard {
    int activeProjects = 0;
    QList<PreviewActivity> activity;
    QList<PreviewDashboardMilestone> milestones;
    QList<PreviewActionItem> needsAction;
    int pendingActions = 0;
    // None means the service gave no amount, which is not the same as 0 owed.
    std::optional<double> unpaid;
    QList<PreviewWaitingItem> waiting;
    friend bool operator==(const PreviewDashboard&, const PreviewDashboard&) = default;
};

// Items that exist but are hidden from the user.
struct PreviewHiddenCounts {
    int draftApprovals = 0;
    int files = 0;
    int milestones = 0;
    int tasks = 0;
    friend bool operator==(const PreviewHiddenCounts&, const PreviewHiddenCounts&) = default;
};

// Exists only inside an approval that has been decided, so `approved` false here is a real answer
// and not a missing one.
struct PreviewDecision {
    bool approved = false;
    QString by;
    QString comment;
    friend bool operator==(const PreviewDecision&, const PreviewDecision&) = default;
};

struct PreviewApproval {
    QString approverName;
    bool canDecide = false;
    // None while no decision object has been sent.
    std::optional<PreviewDecision> decision;
    std::optional<QDateTime> dueDate;
    QString id;
    bool isOverdue = false;
    bool linkedAvailable = true;  // unless "available" is false
    QString linkedName;
    QString projectName;
    QString refNo;
    std::optional<QDateTime> requestedAt;
    QString requestedBy;
    // Stays a plain number, with 0 as the default before reading.
    int revision = 0;
    ApprovalStatus status = ApprovalStatus::draft;
    QString title;
    friend bool operator==(const PreviewApproval&, const PreviewApproval&) = default;
};

struct PreviewChangeRequest {
    // Cost and hours are set independently; an estimate sent with only one of them leaves the
    // other none.
    std::optional<double> estimateCost;
    std::optional<double> estimateHours;
    QString id;
    bool needsReply = false;
    ChangeRequestPriority priority = ChangeRequestPriority::low;
    QString projectName;
    QString refNo;
    QString requesterName;
    QString response;
    ChangeRequestStatus status = ChangeRequestStatus::submitted;
    std::optional<QDateTime> submittedAt;
    QString title;
    friend bool operator==(const PreviewChangeRequest&, const PreviewChangeRequest&) = default;
};

struct PreviewMessage {
    std::optional<QDateTime> at;
    QList<QString> attachments;  // names
    QString author;
    // True only for the visibility "client_only"; the default also covers a value the reader does
    // not know.
    bool clientOnly = false;
    bool deleted = false;
    bool edited = false;
    QString id;
    // Tells which side wrote the message, while `mine` is a flag of its own sent by the service;
    // neither is worked out from the other.
    bool isClient = false;
    bool mine = false;
    QString text;
    friend bool operator==(const PreviewMessage&, const PreviewMessage&) = default;
};

struct PreviewThread {
    QString contextLabel;
    ThreadContextType contextType = ThreadContextType::project;
    QString id;
    // Held in the order the service sends them; no sorting takes place on reading.
    QList<PreviewMessage> messages;
    QString projectName;
    QString refNo;
    bool unread = false;
    friend bool operator==(const PreviewThread&, const PreviewThread&) = default;
};

// One widget of the previewed user's own dashboard (twelve columns): `w` is 1..12, `h` 1..60, `x` and `y`
// as sent; `type` names a widget of the client dashboard.
struct PreviewLayoutWidget {
    // None when the widget's settings hold no such array, as opposed to a list that is present but
    // empty. `projectIds` below follows the same rule.
    std::optional<QList<QString>> cardFields;
    bool compact = false;
    // The smallest allowed size is also the default, so even a widget that was never filled in
    // keeps within the ranges above.
    int h = 1;
    bool hidden = false;
    std::optional<QList<QString>> projectIds;
    QString type;
    int w = 1;
    int x = 0;
    int y = 0;
    friend bool operator==(const PreviewLayoutWidget&, const PreviewLayoutWidget&) = default;
};

struct PreviewProject {
    bool allowUploads = false;
    std::optional<QDateTime> expectedCompletion;
    int files = 0;  // shared with the client
    QString id;
    // Just the body text of the latest update; its other data is not kept.
    std::optional<QString> latestUpdate;
    int milestones = 0;
    QString name;
    int openApprovals = 0;
    int openChangeRequests = 0;
    std::optional<QString> phase;
    std::optional<QString> primaryContact;
    // A double kept as read, without a clamp, unlike PortalProject::progress, which is an int held
    // to 0..100. Equality compares it exactly.
    double progress = 0;
    std::optional<QDateTime> startDate;
    ClientProjectStatus status = ClientProjectStatus::onTrack;
    QString summary;
    int tasks = 0;
    friend bool operator==(const PreviewProject&, const PreviewProject&) = default;
};

struct PreviewProjectMilestone {
    QString completionNote;
    bool dateMoved = false;
    QString description;
    QString name;
    // The service's own text, left unparsed, so a status unknown to this code still comes through.
    QString status;
    std::optional<QDateTime> target;
    friend bool operator==(const PreviewProjectMilestone&, const PreviewProjectMilestone&) = default;
};

// Filled by position in readProjectDetail; `key`, `status` and `title` are all QString, so
// swapping them here would go unnoticed by the compiler.
struct PreviewProjectTask {
    std::optional<QDateTime> due;
    QString key;
    QString status;
    QString title;
    friend bool operator==(const PreviewProjectTask&, const PreviewProjectTask&) = default;
};

struct PreviewProjectFile {
    QString category;
    // True only when the file's "source" is exactly "client".
    bool fromClient = false;
    QString name;
    QString size;  // as the service words it
    std::optional<QDateTime> uploadedAt;
    int version = 0;
    friend bool operator==(const PreviewProjectFile&, const PreviewProjectFile&) = default;
};

struct PreviewProjectDetail {
    QList<PreviewProjectFile> files;
    QList<PreviewProjectMilestone> milestones;
    // The same type as in ClientPreview::projects and read by the same function, so code that
    // shows one can show the other.
    PreviewProject project;
    QList<PreviewProjectTask> tasks;
    friend bool operator==(const PreviewProjectDetail&, const PreviewProjectDetail&) = default;
};

struct ClientPreview {
    QList<PreviewApproval> approvals;
    QList<PreviewChangeRequest> changeRequests;
    PreviewDashboard dashboard;
    PreviewHiddenCounts hidden;
    std::optional<QList<PreviewLayoutWidget>> layout;  // none: the client dashboard's default
    bool manageUsersEnabled = true;                    // unless false
    QList<PreviewProject> projects;
    // The role of the previewed user, taken from the "user" object; `roleDefinition` below comes
    // from a separate object and may be none even when this is set.
    ClientRole role = ClientRole::viewer;
    std::optional<PortalRoleDefinition> roleDefinition;
    QList<PreviewThread> threads;
    QString userName;
    friend bool operator==(const ClientPreview&, const ClientPreview&) = default;
};

// The key of one project's preview.
struct PreviewProjectKey {
    // Both ids belong to the key, because the same project can look different to two users.
    QString userId;
    QString projectId;
    friend bool operator==(const PreviewProjectKey&, const PreviewProjectKey&) = default;
    // Must hash only fields that equality compares, so that equal keys get equal hashes. A new
    // field joins the defaulted operator== by itself but has to be added here by hand.
    friend size_t qHash(const PreviewProjectKey& k, size_t seed = 0) noexcept {
        return qHashMulti(seed, k.userId, k.projectId);
    }
};

// Stateless; every failure reaches the caller. The readers never fail.
class PortalPreviewApi {
public:
    // Takes the pointer by value and moves it in, so the API shares ownership and the client lives
    // at least as long as this object.
    explicit PortalPreviewApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    QCoro::Task<QList<PreviewUser>> users() const;
    // The ids are passed by value in both calls because a coroutine keeps its own copy of such
    // parameters, while a reference could outlive the caller's string.
    QCoro::Task<ClientPreview> preview(QString userId) const;
    QCoro::Task<PreviewProjectDetail> project(QString userId, QString projectId) const;

    // The readers are static and take the payload after the envelope has been removed, so they
    // need neither a client nor a request.
    static QList<PreviewUser> readUsers(const JsonValue& body);
    static ClientPreview readPreview(const JsonValue& body);
    static PreviewProjectDetail readProjectDetail(const JsonValue& body);
    // None when the value is no object or has no "widgets" array; otherwise a list that may be
    // empty.
    static std::optional<QList<PreviewLayoutWidget>> readLayout(const JsonValue& value);

private:
    std::shared_ptr<HttpClient> client_;
};

// Kept alive; rebuilt when the HTTP client changes.
extern const Provider<std::shared_ptr<PortalPreviewApi>> portalPreviewApiProvider;
TALLOWEN_EXTERN_PROVIDER(portalPreviewApiProvider);

}  // namespace tallowen
