#pragma once
// Client organizations and their client users, staff side ("/api/v1/clients/portal/v2/", snake-case keys):
// paged lists with their totals, adding a client (a new or an existing organization with a user), editing,
// re-assigning, deactivating, reactivating and removing users, invitations sent again or sign-in links, the
// projects a client can be given, and one organization's workspace summary and recent activity.
//
// Writes the service may refuse with "LAST_CLIENT_ADMIN" or "PENDING_APPROVALS" are sent unconfirmed first;
// the caller shows the refusal's message and, when the person accepts, sends the same call confirmed.
#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <utility>

#include "core/network/http_types.h"
#include "core/state/providers.h"
#include "features/portal/data/portal_types.h"

namespace tallowen {

class HttpClient;
class JsonValue;

// Wire texts are the names; fallback `viewer`. Written as its name wherever a role is sent.
enum class ClientRole { admin, member, viewer };
// Wire texts are the names; fallback `invited`.
enum class ClientUserStatus { invited, active, deactivated };
// An organization's portal access; wire texts are the names; fallback `none`.
enum class PortalAccess { active, invited, deactivated, none };
// Read from "invite_expired", "approval_awaiting", "change_request_review"; anything else is a message.
enum class ClientAttentionKind { inviteExpired, approvalAwaiting, changeRequestReview, unreadMessage };

inline constexpr std::array kClientRoles = {ClientRole::admin, ClientRole::member, ClientRole::viewer};
inline constexpr std::array kClientUserStatuses = {ClientUserStatus::invited, ClientUserStatus::active,
                                                   ClientUserStatus::deactivated};
inline constexpr std::array kPortalAccesses = {PortalAccess::active, PortalAccess::invited, PortalAccess::deactivated,
                                               PortalAccess::none};

QString wireText(ClientRole value);
QString wireText(ClientUserStatus value);
QString wireText(PortalAccess value);

// Exact, case-sensitive matches; a JSON value that is no text falls back.
ClientRole parseClientRole(const JsonValue& value);
ClientUserStatus parseClientUserStatus(const JsonValue& value);
PortalAccess parsePortalAccess(const JsonValue& value);
ClientAttentionKind parseClientAttentionKind(const JsonValue& value);

// A project that can be given to a client.
struct PickableProject {
    bool hasNoClient = false;  // no "organization_id"
    QString id;
    QString name;
    bool portalOff = false;    // only "portal_enabled": false
    friend bool operator==(const PickableProject&, const PickableProject&) = default;
};

// The key of the project picker: the organization (none: projects of no client) and the search text.
struct PickableProjectsKey {
    std::optional<QString> organizationId;
    QString search;
    friend bool operator==(const PickableProjectsKey&, const PickableProjectsKey&) = default;
    friend size_t qHash(const PickableProjectsKey& k, size_t seed = 0) noexcept {
        return qHashMulti(seed, k.organizationId.value_or(QString()), k.organizationId.has_value(), k.search);
    }
};

// The key of the organization and client-user lists. `filters` are access values for organizations and
// status values ("invite_expired" among them) for users; only the user list reads `organizationId`.
struct ClientListQuery {
    bool descending = false;
    QList<QString> filters;
    int limit = 20;
    std::optional<QString> organizationId;
    int page = 1;
    QList<QString> roles;
    QString search;
    std::optional<QString> sort;
    friend bool operator==(const ClientListQuery&, const ClientListQuery&) = default;
    friend size_t qHash(const ClientListQuery& q, size_t seed = 0) noexcept {
        return qHashMulti(seed, q.descending, q.filters, q.limit, q.organizationId.value_or(QString()),
                          q.organizationId.has_value(), q.page, q.roles, q.search, q.sort.value_or(QString()),
                          q.sort.has_value());
    }
    // What every organization picker asks for, so that they share one value: page 1 of 100, nothing else.
    static ClientListQuery picker() { return ClientListQuery{.limit = 100}; }
};

struct ClientOrganization {
    PortalAccess access = PortalAccess::none;
    int activeUsers = 0;
    int awaitingApprovals = 0;
    int awaitingChangeRequests = 0;
    std::optional<QString> contactEmail;
    std::optional<QString> contactId;  // strict text
    std::optional<QString> contactName;
    int deactivatedUsers = 0;
    QString id;
    int invitedUsers = 0;
    QString name;
    QList<OutstandingAmount> outstanding;  // unpaid, in the order received
    std::optional<QString> phone;
    int portalProjects = 0;
    int totalUsers = 0;
    friend bool operator==(const ClientOrganization&, const ClientOrganization&) = default;
};

// Totals over all organizations.
struct ClientOrganizationStats {
    int activeUsers = 0;
    int awaiting = 0;
    int expiredInvites = 0;
    int invitedUsers = 0;
    int organizations = 0;
    friend bool operator==(const ClientOrganizationStats&, const ClientOrganizationStats&) = default;
};

struct ClientOrganizationPage {
    QList<ClientOrganization> items;
    ClientOrganizationStats stats;
    int total = 0;  // matching organizations over all pages
    friend bool operator==(const ClientOrganizationPage&, const ClientOrganizationPage&) = default;
};

struct ClientUser {
    QString email;
    QString id;
    bool inviteExpired = false;
    bool inviteNotSent = false;
    std::optional<QDateTime> invitedAt;
    std::optional<QString> jobTitle;
    std::optional<QDateTime> lastAccessAt;
    QString name;
    QString organizationId;
    QString organizationName;
    std::optional<QString> phone;
    QList<PortalRef> projects;
    ClientRole role = ClientRole::viewer;
    ClientUserStatus status = ClientUserStatus::invited;
    friend bool operator==(const ClientUser&, const ClientUser&) = default;
};

struct ClientUserPage {
    QList<ClientUser> items;
    int total = 0;
    friend bool operator==(const ClientUserPage&, const ClientUserPage&) = default;
};

// What the add-client wizard collects. `organizationName` names a new organization and is used only when
// `organizationId` is none.
struct NewClientInput {
    QString email;
    QString firstName;
    QString jobTitle;
    QString lastName;
    std::optional<QString> organizationId;
    std::optional<QString> organizationName;
    QString phone;
    QList<QString> projectIds;
    ClientRole role = ClientRole::member;
    bool sendInvitation = true;
};

// `inviteRequested` with `emailSent`: the invitation went out; without `emailSent` the e-mail failed and
// `link` (when there is one) can be passed on by hand; no `inviteRequested`: none was asked for.
struct NewClientResult {
    bool emailSent = false;
    bool inviteRequested = false;
    std::optional<QString> link;
    int portalsSwitchedOn = 0;
    QString userEmail;  // the e-mail sent, trimmed, when the reply names none
    QString userName;
    friend bool operator==(const NewClientResult&, const NewClientResult&) = default;
};

struct ClientSignInLink {
    QString email;
    std::optional<QString> link;
    friend bool operator==(const ClientSignInLink&, const ClientSignInLink&) = default;
};

struct InvitationResend {
    QString email;
    bool emailSent = false;
    std::optional<QString> link;
    friend bool operator==(const InvitationResend&, const InvitationResend&) = default;
};

// One entry of an organization's "needs attention" list; `targetType` "user", "approval" and
// "change_request" name those items, anything else a discussion thread.
struct ClientAttentionItem {
    bool askedNewLink = false;
    std::optional<QString> detail;
    ClientAttentionKind kind = ClientAttentionKind::unreadMessage;
    QString label;
    QString targetId;
    QString targetType;
    friend bool operator==(const ClientAttentionItem&, const ClientAttentionItem&) = default;
};

struct ClientWorkspace {
    QList<ClientAttentionItem> attention;
    int awaitingClientAction = 0;
    int openChangeRequests = 0;
    ClientOrganization organization;
    int portalProjects = 0;
    friend bool operator==(const ClientWorkspace&, const ClientWorkspace&) = default;
};

struct ClientActivityEntry {
    QString actor;
    std::optional<QDateTime> at;
    QString event;
    QString id;
    QString target;
    friend bool operator==(const ClientActivityEntry&, const ClientActivityEntry&) = default;
};

// Stateless; every failure reaches the caller. Strict texts of another JSON kind, a workspace without an
// "organization" map and an attention "target" that is no map fail the call with JsonError.
class PortalClientsApi {
public:
    explicit PortalClientsApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    QCoro::Task<QList<PickableProject>> pickableProjects(std::optional<QString> organizationId, QString search) const;
    QCoro::Task<ClientOrganizationPage> organizations(ClientListQuery query) const;
    QCoro::Task<ClientUserPage> users(ClientListQuery query) const;
    // Fails with std::invalid_argument before sending when a new organization has no name (or a blank one).
    QCoro::Task<NewClientResult> addClient(NewClientInput input) const;
    QCoro::Task<ClientSignInLink> createLink(QString userId) const;
    QCoro::Task<InvitationResend> resendInvitation(QString userId) const;
    QCoro::Task<> updateUser(QString userId, QString name, QString email, QString phone, QString jobTitle,
                             ClientRole role, bool confirm = false) const;
    QCoro::Task<> assignProjects(QString userId, QList<QString> projectIds) const;
    QCoro::Task<> removeUser(QString userId, bool confirm) const;
    QCoro::Task<> deactivateUser(QString userId, bool confirm) const;
    QCoro::Task<> reactivateUser(QString userId) const;
    QCoro::Task<ClientWorkspace> workspace(QString organizationId) const;
    QCoro::Task<QList<ClientActivityEntry>> recentActivity(QString organizationId) const;

    // The readers, queries and bodies of the calls above, for them and their tests.
    static ClientOrganization readOrganization(const JsonValue& item);
    static ClientOrganizationPage readOrganizationPage(const JsonValue& body);
    static ClientUser readUser(const JsonValue& item);
    static ClientUserPage readUserPage(const JsonValue& body);
    static QList<PickableProject> readPickableProjects(const JsonValue& body);
    static NewClientResult readNewClient(const JsonValue& body, const QString& sentEmail);
    static ClientWorkspace readWorkspace(const JsonValue& body);
    static QList<ClientActivityEntry> readActivity(const JsonValue& body);
    // The list keys; `filterKey` is "access" for organizations and "status" for users.
    static HttpQuery listQuery(const ClientListQuery& query, const char* filterKey, bool withOrganization);
    // Throws std::invalid_argument for a new organization without a name or with a blank one.
    static QByteArray addClientBody(const NewClientInput& input);
    static QByteArray updateUserBody(const QString& name, const QString& email, const QString& phone,
                                     const QString& jobTitle, ClientRole role, bool confirm);
    static QByteArray confirmBody(bool confirm);

private:
    std::shared_ptr<HttpClient> client_;
};

// Kept alive; rebuilt when the HTTP client changes.
extern const Provider<std::shared_ptr<PortalClientsApi>> portalClientsApiProvider;
TALLOWEN_EXTERN_PROVIDER(portalClientsApiProvider);

}  // namespace tallowen
