/*
 * Talks to the staff endpoints for portal clients: it lists organizations and their users, adds
 * and edits clients, sends invitations or links, and loads one organization's workspace and
 * activity. A read goes through apiCall, ApiEnvelope::bodyMap and then a static reader that turns
 * JSON into typed values; a plain write hands its body to apiWrite and returns no data. The
 * readers and body builders touch neither the network nor the object, so they can be run on JSON
 * alone. The only state of an instance used here is the HTTP client. Enums cross the wire through
 * wireText in one direction and the parse functions in the other, so the two must stay in step.
 */
#include "features/portal/data/portal_clients_api.h"

#include <stdexcept>

#include "core/json/json_writer.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "features/portal/data/portal_queries.h"
#include "features/portal/data/portal_readers.h"

namespace tallowen {

namespace {

// Ends with a slash, so the tails passed to v2 start without one.
const QString kClientsV2 = QStringLiteral("/api/v1/clients/portal/v2/");

QString v2(const char* tail) {
    return kClientsV2 + QLatin1String(tail);
}

// The id is encoded as a single path segment, so a slash inside it cannot change the route. Unlike
// in v2, a tail here brings its own slash: id "u7" with "/resend" ends in
// "client-users/u7/resend", and without a tail the path addresses the user itself.
QString userPath(const QString& id, const char* tail = "") {
    return kClientsV2 + QStringLiteral("client-users/") + encodePathSegment(id) + QLatin1String(tail);
}

// For fields whose type has no room for "missing": no text becomes an empty string. Fields that
// must keep the difference call portalOptionalText directly.
QString nameText(const JsonValue& value) {
    return portalOptionalText(value).value_or(QString());
}

// The reply's "email" as it is sent: its text form, empty when there is none.
QString emailText(const JsonValue& value) {
    return value.isNullOrAbsent() ? QString() : portalId(value);
}

// Finds the enum value by comparing the wire text of every candidate, so reading and writing share
// one set of spellings. A value left out of the array can be sent but never read back. The match
// is exact: "Admin" is not "admin" and gives the fallback.
template <class Enum, std::size_t N>
Enum parseName(const JsonValue& value, const std::array<Enum, N>& values, Enum fallback) {
    // A number, null or missing value takes the fallback as well, so one odd field does not fail
    // the whole list.
    if (!value.isString()) return fallback;
    const QString wire = value.toString();
    for (const Enum candidate : values)
        if (wireText(candidate) == wire) return candidate;
    return fallback;
}

// Lets the page readers treat a body that is not an object as one without keys, which leads to
// their values for absent fields instead of an error.
JsonValue mapOrEmpty(const JsonValue& value) {
    return value.isObject() ? value : emptyJsonObject();
}

// Reads one entry of "needs_attention". The values are given by position, so their order here has
// to follow the fields of ClientAttentionItem.
ClientAttentionItem attentionItemOf(const JsonValue& item) {
    const JsonValue target = item["target"];
    // A missing or null target is accepted, but a target of another type, such as a string, is
    // reported instead of being read as no target.
    if (!target.isNullOrAbsent() && !target.isObject()) target.failExpected("an object");
    const JsonValue flag = item["flag"];
    // True for this one text only; any other flag, including a boolean true, reads as false.
    return ClientAttentionItem{flag.isString() && flag.toString() == QLatin1String("asked_new_link"),
                               portalOptionalText(item["detail"]),
                               parseClientAttentionKind(item["kind"]),
                               nameText(item["label"]),
                               portalId(portalField(target, "id")),
                               portalId(portalField(target, "type"))};
}

}  // namespace

QString wireText(ClientRole value) {
    switch (value) {
        case ClientRole::admin: return QStringLiteral("admin");
        case ClientRole::member: return QStringLiteral("member");
        case ClientRole::viewer: return QStringLiteral("viewer");
    }
    // Reached only by a value outside the enumerators. It is the same role parseClientRole falls
    // back to; the two overloads below pair with their parsers in the same way.
    return QStringLiteral("viewer");
}

QString wireText(ClientUserStatus value) {
    switch (value) {
        case ClientUserStatus::invited: return QStringLiteral("invited");
        case ClientUserStatus::active: return QStringLiteral("active");
        case ClientUserStatus::deactivated: return QStringLiteral("deactivated");
    }
    return QStringLiteral("invited");
}

QString wireText(PortalAccess value) {
    switch (value) {
        case PortalAccess::active: return QStringLiteral("active");
        case PortalAccess::invited: return QStringLiteral("invited");
        case PortalAccess::deactivated: return QStringLiteral("deactivated");
        case PortalAccess::none: return QStringLiteral("none");
    }
    return QStringLiteral("none");
}

ClientRole parseClientRole(const JsonValue& value) {
    return parseName(value, kClientRoles, ClientRole::viewer);
}

ClientUserStatus parseClientUserStatus(const JsonValue& value) {
    return parseName(value, kClientUserStatuses, ClientUserStatus::invited);
}

PortalAccess parsePortalAccess(const JsonValue& value) {
    return parseName(value, kPortalAccesses, PortalAccess::none);
}

// Compares by hand rather than through parseName. There is no branch for unread messages: that
// kind is what every unknown or non-string value becomes, so a new kind from the service shows as
// an unread message until it gets its own branch.
ClientAttentionKind parseClientAttentionKind(const JsonValue& value) {
    if (!value.isString()) return ClientAttentionKind::unreadMessage;
    const QString kind = value.toString();
    if (kind == QLatin1String("invite_expired")) return ClientAttentionKind::inviteExpired;
    if (kind == QLatin1String("approval_awaiting")) return ClientAttentionKind::approvalAwaiting;
    if (kind == QLatin1String("change_request_review")) return ClientAttentionKind::changeRequestReview;
    return ClientAttentionKind::unreadMessage;
}

// Watching dioProvider means a new HTTP client leads to a new API object, so calls should take it
// from the provider rather than hold on to an old one.
const Provider<std::shared_ptr<PortalClientsApi>> portalClientsApiProvider(
    [](Ref ref) { return std::make_shared<PortalClientsApi>(ref.watch(dioProvider)); },
    ProviderOptions{.autoDispose = false, .name = "portalClientsApiProvider"});

// ---- Readers -----------------------------------------------------------------------------------------

ClientOrganization PortalClientsApi::readOrganization(const JsonValue& item) {
    ClientOrganization o;
    o.access = parsePortalAccess(item["portal_access"]);
    o.activeUsers = portalInt(item["active_users"]);
    o.awaitingApprovals = portalInt(item["awaiting_approvals"]);
    o.awaitingChangeRequests = portalInt(item["awaiting_change_requests"]);
    o.contactEmail = portalOptionalText(item["primary_contact_email"]);
    o.contactId = portalStrictText(item["primary_contact_id"]);
    o.contactName = portalOptionalText(item["primary_contact_name"]);
    o.deactivatedUsers = portalInt(item["deactivated_users"]);
    o.id = portalId(item["id"]);
    o.invitedUsers = portalInt(item["invited_users"]);
    o.name = nameText(item["name"]);
    // Each amount stays with its own currency and nothing is summed here, so an organization owing
    // in two currencies has two entries.
    o.outstanding = mapEach(asJsonList(item["outstanding"]), [](const JsonValue& amount) {
        return OutstandingAmount{portalAmount(amount["amount"]), portalId(amount["currency"])};
    });
    o.phone = portalOptionalText(item["phone"]);
    o.portalProjects = portalInt(item["portal_projects"]);
    o.totalUsers = portalInt(item["total_users"]);
    return o;
}

// Serves the organization list; each row goes through the same reader as the organization inside a
// workspace.
ClientOrganizationPage PortalClientsApi::readOrganizationPage(const JsonValue& body) {
    const JsonValue map = mapOrEmpty(body);
    ClientOrganizationPage page;
    page.items = mapEach(asJsonList(map["items"]), &PortalClientsApi::readOrganization);
    const JsonValue stats = portalMap(map["stats"]);
    // Filled by position with five counts, so swapping two lines would still compile and show the
    // wrong figures. Keep the order equal to the fields of the stats type.
    page.stats = {portalInt(portalField(stats, "active_users")), portalInt(portalField(stats, "awaiting_client_action")),
                  portalInt(portalField(stats, "expired_invites")), portalInt(portalField(stats, "invited_users")),
                  portalInt(portalField(stats, "organizations"))};
    // Taken from the reply and not from the number of items, which covers just the requested page.
    page.total = portalInt(map["total"]);
    return page;
}

ClientUser PortalClientsApi::readUser(const JsonValue& item) {
    ClientUser u;
    u.email = nameText(item["email"]);
    u.id = portalId(item["id"]);
    u.inviteExpired = portalFlag(item["invite_expired"]);
    u.inviteNotSent = portalFlag(item["invite_not_sent"]);
    u.invitedAt = portalDate(item["invited_at"]);
    u.jobTitle = portalOptionalText(item["job_title"]);
    u.lastAccessAt = portalDate(item["last_access_at"]);
    u.name = nameText(item["name"]);
    u.organizationId = portalId(item["organization_id"]);
    u.organizationName = nameText(item["organization_name"]);
    u.phone = portalOptionalText(item["phone"]);
    u.projects = mapEach(asJsonList(item["projects"]), [](const JsonValue& project) {
        return PortalRef{portalId(project["id"]), nameText(project["name"])};
    });
    u.role = parseClientRole(item["role"]);
    u.status = parseClientUserStatus(item["status"]);
    return u;
}

ClientUserPage PortalClientsApi::readUserPage(const JsonValue& body) {
    const JsonValue map = mapOrEmpty(body);
    return ClientUserPage{mapEach(asJsonList(map["items"]), &PortalClientsApi::readUser), portalInt(map["total"])};
}

QList<PickableProject> PortalClientsApi::readPickableProjects(const JsonValue& body) {
    return mapEach(asJsonList(mapOrEmpty(body)["items"]), [](const JsonValue& item) {
        // The last value below is true only when "portal_enabled" is exactly false. A missing or
        // null setting does not count as switched off. The first value is true when the project
        // belongs to no organization.
        const JsonValue enabled = item["portal_enabled"];
        return PickableProject{item["organization_id"].isNullOrAbsent(), portalId(item["id"]), nameText(item["name"]),
                               enabled.isBool() && !enabled.toBool()};
    });
}

NewClientResult PortalClientsApi::readNewClient(const JsonValue& body, const QString& sentEmail) {
    const JsonValue map = mapOrEmpty(body);
    const JsonValue invite = portalMap(map["invite"]);
    const JsonValue user = portalMap(map["user"]);
    NewClientResult result;
    result.emailSent = portalFlag(portalField(invite, "email_sent"));
    result.inviteRequested = portalFlag(portalField(invite, "requested"));
    result.link = portalStrictText(portalField(invite, "link"));
    result.portalsSwitchedOn = portalInt(map["portals_switched_on"]);
    // Without an email in the reply, the result shows the address that was sent, trimmed just as
    // addClientBody trims it.
    result.userEmail = portalOptionalText(portalField(user, "email")).value_or(sentEmail.trimmed());
    result.userName = nameText(portalField(user, "name"));
    return result;
}

ClientWorkspace PortalClientsApi::readWorkspace(const JsonValue& body) {
    const JsonValue map = mapOrEmpty(body);
    const JsonValue organization = map["organization"];
    // The organization is the one required part. A body that mapOrEmpty replaced by an empty
    // object therefore fails here, while the page readers would return an empty page for it.
    if (!organization.isObject()) organization.failExpected("an object");
    ClientWorkspace workspace;
    workspace.attention = mapEach(asJsonList(map["needs_attention"]), attentionItemOf);
    const JsonValue stats = portalMap(map["stats"]);
    workspace.awaitingClientAction = portalInt(portalField(stats, "awaiting_client_action"));
    workspace.openChangeRequests = portalInt(portalField(stats, "open_change_requests"));
    workspace.organization = readOrganization(organization);
    workspace.portalProjects = portalInt(portalField(stats, "portal_projects"));
    return workspace;
}

// Keeps the entries in the order the service sends them.
QList<ClientActivityEntry> PortalClientsApi::readActivity(const JsonValue& body) {
    return mapEach(asJsonList(mapOrEmpty(body)["items"]), [](const JsonValue& item) {
        return ClientActivityEntry{nameText(item["actor"]), portalDate(item["at"]), nameText(item["event"]),
                                   portalId(item["id"]), nameText(item["target"])};
    });
}

// ---- Requests ----------------------------------------------------------------------------------------

HttpQuery PortalClientsApi::listQuery(const ClientListQuery& query, const char* filterKey, bool withOrganization) {
    // Shared by both lists. The same filters go out under "access" for organizations and under
    // "status" for users, which is why the caller passes the key.
    HttpQuery out = portalPageQuery(query.page, query.limit, query.search);
    addPortalSort(out, query.sort, query.descending);
    addPortalList(out, filterKey, query.filters);
    addPortalList(out, "role", query.roles);
    // The organization list passes false, so an organization id set in its query is ignored.
    if (withOrganization && query.organizationId) out.append({QStringLiteral("organization_id"), *query.organizationId});
    return out;
}

// Builds one of two shapes: a person added to an existing organization, or a person together with
// a new one. Throws std::invalid_argument when a new organization has no name.
QByteArray PortalClientsApi::addClientBody(const NewClientInput& input) {
    JsonObjectWriter body;
    // Decided by whether an id is present, not by its content: an empty string still selects the
    // existing-organization shape.
    const bool existing = input.organizationId.has_value();
    body.set("method", existing ? "existing_organization" : "new_organization");
    if (existing) {
        body.set("organization_id", *input.organizationId);
    } else {
        const QString name = input.organizationName.value_or(QString()).trimmed();
        // A missing name and one of spaces only both end up empty after trimming and stop here.
        // addClient builds the body before its request, so nothing is sent and the exception
        // reaches whoever awaits the task.
        if (name.isEmpty()) throw std::invalid_argument("a new organization needs a name");
        body.set("organization_name", name);
    }
    body.set("first_name", input.firstName.trimmed());
    // Leaves the key out when the text is blank, so a phone of "  " is not sent at all. The first
    // name and email bypass this helper and are written even when empty.
    const auto setFilled = [&body](const char* key, const QString& text) {
        const QString trimmed = text.trimmed();
        if (!trimmed.isEmpty()) body.set(key, trimmed);
    };
    setFilled("last_name", input.lastName);
    body.set("email", input.email.trimmed());
    setFilled("phone", input.phone);
    setFilled("job_title", input.jobTitle);
    // With a new organization the chosen role is not sent, so input.role has no effect there.
    if (existing) body.set("role", wireText(input.role));
    body.set("project_ids", QStringList(input.projectIds)).set("send_invitation", input.sendInvitation);
    return body.toBytes();
}

QByteArray PortalClientsApi::updateUserBody(const QString& name, const QString& email, const QString& phone,
                                            const QString& jobTitle, ClientRole role, bool confirm) {
    // Turns blank text into no value, so a cleared phone or job title reaches setOptional as
    // missing rather than as an empty string.
    const auto orNull = [](const QString& text) -> std::optional<QString> {
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty()) return std::nullopt;
        return trimmed;
    };
    JsonObjectWriter body;
    body.set("name", name.trimmed()).set("email", email.trimmed());
    body.setOptional("phone", orNull(phone)).setOptional("job_title", orNull(jobTitle));
    body.set("role", wireText(role));
    // Written only when confirmed, whereas confirmBody writes its keys with false too.
    if (confirm) body.set("confirm_last_admin", true);
    return body.toBytes();
}

// One answer covers both questions, so a caller cannot confirm the last admin without also
// confirming pending approvals. Used for removing and deactivating a user.
QByteArray PortalClientsApi::confirmBody(bool confirm) {
    JsonObjectWriter body;
    body.set("confirm_last_admin", confirm).set("confirm_pending_approvals", confirm);
    return body.toBytes();
}

// ---- Calls -------------------------------------------------------------------------------------------

QCoro::Task<QList<PickableProject>> PortalClientsApi::pickableProjects(std::optional<QString> organizationId,
                                                                        QString search) const {
    // No organization is sent as the word "none" instead of dropping the parameter. At most 100
    // projects are requested and no further page is fetched, so a longer list has to be narrowed
    // with the search text.
    HttpQuery query{{QStringLiteral("organization_id"), organizationId.value_or(QStringLiteral("none"))},
                    {QStringLiteral("limit"), QStringLiteral("100")}};
    const QString trimmed = search.trimmed();
    if (!trimmed.isEmpty()) query.append({QStringLiteral("search"), trimmed});
    const HttpResponse reply = co_await apiCall(client_, "GET", v2("projects"), query);
    co_return readPickableProjects(ApiEnvelope::bodyMap(reply));
}

// The query is taken by value because the coroutine may outlive the caller's temporaries while it
// waits for the reply. The other coroutines here take their arguments by value too.
QCoro::Task<ClientOrganizationPage> PortalClientsApi::organizations(ClientListQuery query) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", v2("organizations"), listQuery(query, "access", false));
    co_return readOrganizationPage(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<ClientUserPage> PortalClientsApi::users(ClientListQuery query) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", v2("client-users"), listQuery(query, "status", true));
    co_return readUserPage(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<NewClientResult> PortalClientsApi::addClient(NewClientInput input) const {
    const QByteArray body = addClientBody(input);
    const HttpResponse reply = co_await apiCall(client_, "POST", v2("add-client"), HttpQuery(), body);
    // The email as typed is passed along for the reader to fall back on.
    co_return readNewClient(ApiEnvelope::bodyMap(reply), input.email);
}

// Uses the same endpoint as resendInvitation; the "delivery" value alone decides whether a link or
// an email is asked for.
QCoro::Task<ClientSignInLink> PortalClientsApi::createLink(QString userId) const {
    const HttpResponse reply =
        co_await apiCall(client_, "POST", userPath(userId, "/resend"), HttpQuery(), QByteArray(R"({"delivery":"link"})"));
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    co_return ClientSignInLink{emailText(body["email"]), portalStrictText(body["link"])};
}

QCoro::Task<InvitationResend> PortalClientsApi::resendInvitation(QString userId) const {
    const HttpResponse reply = co_await apiCall(client_, "POST", userPath(userId, "/resend"), HttpQuery(),
                                                QByteArray(R"({"delivery":"email"})"));
    const JsonValue body = ApiEnvelope::bodyMap(reply);
    co_return InvitationResend{emailText(body["email"]), portalFlag(body["emailSent"]), portalStrictText(body["link"])};
}

// Not a coroutine itself: the body is built at once and the task of apiWrite is handed to the
// caller. Every editable field goes out on each call, so the caller must pass the unchanged ones
// too.
QCoro::Task<> PortalClientsApi::updateUser(QString userId, QString name, QString email, QString phone, QString jobTitle,
                                           ClientRole role, bool confirm) const {
    return apiWrite(client_, "PUT", userPath(userId), HttpQuery(),
                    updateUserBody(name, email, phone, jobTitle, role, confirm));
}

QCoro::Task<> PortalClientsApi::assignProjects(QString userId, QList<QString> projectIds) const {
    JsonObjectWriter body;
    // The key is written for an empty list as well, so a call without projects still states that
    // explicitly.
    body.set("project_ids", QStringList(projectIds));
    return apiWrite(client_, "PUT", userPath(userId, "/projects"), HttpQuery(), body.toBytes());
}

QCoro::Task<> PortalClientsApi::removeUser(QString userId, bool confirm) const {
    // This DELETE carries a JSON body, since the confirmations travel there and not in the query.
    return apiWrite(client_, "DELETE", userPath(userId), HttpQuery(), confirmBody(confirm));
}

QCoro::Task<> PortalClientsApi::deactivateUser(QString userId, bool confirm) const {
    return apiWrite(client_, "POST", userPath(userId, "/deactivate"), HttpQuery(), confirmBody(confirm));
}

QCoro::Task<> PortalClientsApi::reactivateUser(QString userId) const {
    // There is nothing to state, but the request still carries an empty JSON object.
    return apiWrite(client_, "POST", userPath(userId, "/reactivate"), HttpQuery(), QByteArray("{}"));
}

QCoro::Task<ClientWorkspace> PortalClientsApi::workspace(QString organizationId) const {
    // Built by hand because userPath covers client users only; the id is encoded here for the same
    // reason as there.
    const QString path = kClientsV2 + QStringLiteral("organizations/") + encodePathSegment(organizationId) +
                         QStringLiteral("/overview");
    const HttpResponse reply = co_await apiCall(client_, "GET", path);
    co_return readWorkspace(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<QList<ClientActivityEntry>> PortalClientsApi::recentActivity(QString organizationId) const {
    // Asks for the six entries of a short recent list; there is no paging. The organization id is
    // a query value here, so it is not encoded as a path segment.
    const HttpQuery query{{QStringLiteral("organization_id"), organizationId}, {QStringLiteral("limit"), QStringLiteral("6")}};
    const HttpResponse reply = co_await apiCall(client_, "GET", v2("audit"), query);
    co_return readActivity(ApiEnvelope::bodyMap(reply));
}

}  // namespace tallowen
