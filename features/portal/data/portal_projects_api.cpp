/*
 * Reads and changes the staff-side portal projects over HTTP. The reading calls await a reply,
 * unwrap it and pass it to portalProjectFrom, directly for one project or through readPage for a
 * list; the writing calls build a small JSON body and hand it to apiWrite. Status texts are
 * defined once in wireText, and parseClientProjectStatus searches through it, so both directions
 * stay in step.
 */
#include "features/portal/data/portal_projects_api.h"

#include <algorithm>

#include "core/json/json_writer.h"
#include "core/network/api_call.h"
#include "core/network/api_envelope.h"
#include "core/network/http_client.h"
#include "core/network/network_providers.h"
#include "features/portal/data/portal_queries.h"
#include "features/portal/data/portal_readers.h"

namespace tallowen {

namespace {

const QString kProjects = QStringLiteral("/api/v1/clients/portal/v2/projects");

// Only the id is encoded. `tail` is appended as it stands, so it must be plain Latin-1 text that
// starts with its own slash: id "p2" with "/portal" ends in "/projects/p2/portal".
QString portalProjectPath(const QString& id, const char* tail = "") {
    return kProjects + u'/' + encodePathSegment(id) + QLatin1String(tail);
}

}  // namespace

QString wireText(ClientProjectStatus value) {
    // Has no default case, so a compiler that checks enum switches can point out a status added
    // without a text.
    switch (value) {
        case ClientProjectStatus::onTrack: return QStringLiteral("on_track");
        case ClientProjectStatus::atRisk: return QStringLiteral("at_risk");
        case ClientProjectStatus::onHold: return QStringLiteral("on_hold");
        case ClientProjectStatus::completed: return QStringLiteral("completed");
    }
    // Reached only by a value outside the enum; it uses the same fallback as parsing.
    return QStringLiteral("on_track");
}

ClientProjectStatus parseClientProjectStatus(const JsonValue& value) {
    // Null, missing and non-text values take the fallback here, before toString is called.
    if (!value.isString()) return ClientProjectStatus::onTrack;
    const QString wire = value.toString();
    // Looks the text up by running wireText over kClientProjectStatuses. A new status must be in
    // that array as well as in the switch, or its text would be read as onTrack.
    for (const ClientProjectStatus status : kClientProjectStatuses)
        if (wireText(status) == wire) return status;
    return ClientProjectStatus::onTrack;
}

QStringList portalProjectPhases() {
    return {QStringLiteral("Discovery"), QStringLiteral("Design"), QStringLiteral("Development"), QStringLiteral("UAT"),
            QStringLiteral("Deployment")};
}

const Provider<std::shared_ptr<PortalProjectsApi>> portalProjectsApiProvider(
    [](Ref ref) { return std::make_shared<PortalProjectsApi>(ref.watch(dioProvider)); },
    ProviderOptions{.autoDispose = false, .name = "portalProjectsApiProvider"});

// Most fields fall back when the value is odd, but the three read with portalStrictText throw on a
// wrong JSON kind.
PortalProject portalProjectFrom(const JsonValue& value) {
    const JsonValue item = value.isObject() ? value : emptyJsonObject();
    PortalProject p;
    p.activeClientUsers = portalInt(item["active_client_users"]);
    p.color = portalStrictText(item["color"]);
    p.id = portalId(item["id"]);
    p.name = portalText(item["name"]);
    const JsonValue next = item["next_milestone"];
    if (next.isObject()) {
        // A milestone the service sends without a name is shown without one (not as "null").
        p.nextMilestone = UpcomingMilestone{portalDate(next["target_date"]), portalText(next["name"])};
    }
    p.organizationId = portalStrictText(item["organization_id"]);
    const JsonValue organizationName = item["organization_name"];
    // Set only when a name was sent, so a missing name stays none instead of becoming an empty
    // text.
    if (!organizationName.isNullOrAbsent()) p.organizationName = portalText(organizationName);
    p.phase = portalStrictText(item["phase"]);
    p.portalEnabled = portalFlag(item["portal_enabled"]);
    // Keeps the percentage in range for whoever draws it: 140 becomes 100 and -5 becomes 0.
    p.progress = std::clamp(portalInt(item["progress"]), 0, 100);
    p.status = parseClientProjectStatus(item["status"]);
    return p;
}

PortalProjectPage PortalProjectsApi::readPage(const JsonValue& body) {
    const JsonValue map = body.isObject() ? body : emptyJsonObject();
    PortalProjectPage page;
    // A JsonError from one project leaves through mapEach, so a single bad entry fails the page
    // and no partial list is returned.
    page.items = mapEach(asJsonList(map["items"]), portalProjectFrom);
    const JsonValue stats = portalMap(map["stats"]);
    // Matched by position to PortalProjectStats; all five fields are int, so the order has to be
    // kept by hand.
    page.stats = {portalInt(portalField(stats, "awaiting_client_approval")),
                  portalInt(portalField(stats, "delayed_milestones")),
                  portalInt(portalField(stats, "open_change_requests")), portalInt(portalField(stats, "portal_enabled")),
                  portalInt(portalField(stats, "total"))};
    // The count that goes with the list's own query, separate from the "total" inside "stats".
    page.total = portalInt(map["total"]);
    return page;
}

// Filters that are not set add no key at all. PortalProjectQuery::picker() gives page=1, limit=100
// and portal=on, and nothing else.
HttpQuery PortalProjectsApi::listQuery(const PortalProjectQuery& query) {
    HttpQuery out = portalPageQuery(query.page, query.limit, query.search);
    addPortalSort(out, query.sort, query.descending);
    addPortalList(out, "organization_id", query.clients);
    addPortalList(out, "status", query.statuses);
    addPortalList(out, "phase", query.phases);
    if (query.portal) out.append({QStringLiteral("portal"), *query.portal});
    return out;
}

QByteArray PortalProjectsApi::overviewBody(const std::optional<ClientProjectStatus>& status,
                                           const std::optional<QString>& phase, bool clearPhase) {
    JsonObjectWriter body;
    if (status) body.set("status", wireText(*status));
    // Clearing wins over a given phase. Status atRisk with phase "Design" writes "at_risk" and
    // "Design"; with `clearPhase` set, the phase is written as null instead. When nothing is
    // given, neither key is written.
    if (clearPhase) body.set("phase", nullptr);
    else if (phase) body.set("phase", *phase);
    return body.toBytes();
}

QCoro::Task<PortalProjectPage> PortalProjectsApi::list(PortalProjectQuery query) const {
    // `query` is a by-value parameter, so the coroutine owns it for as long as the request runs.
    const HttpResponse reply = co_await apiCall(client_, "GET", kProjects, listQuery(query));
    co_return readPage(ApiEnvelope::bodyMap(reply));
}

QCoro::Task<PortalProject> PortalProjectsApi::get(QString projectId) const {
    const HttpResponse reply = co_await apiCall(client_, "GET", portalProjectPath(projectId));
    co_return portalProjectFrom(ApiEnvelope::bodyMap(reply));
}

// Not a coroutine itself: it builds the body and returns the task of apiWrite, so completion and
// failure come straight from there. The task carries no project; a caller that needs the new state
// reads it again with get or list.
QCoro::Task<> PortalProjectsApi::setPortal(QString projectId, bool enabled) const {
    JsonObjectWriter body;
    body.set("enabled", enabled);
    return apiWrite(client_, "PUT", portalProjectPath(projectId, "/portal"), HttpQuery(), body.toBytes());
}

QCoro::Task<> PortalProjectsApi::saveOverview(QString projectId, std::optional<ClientProjectStatus> status,
                                              std::optional<QString> phase, bool clearPhase) const {
    return apiWrite(client_, "PUT", portalProjectPath(projectId, "/overview"), HttpQuery(),
                    overviewBody(status, phase, clearPhase));
}

}  // namespace tallowen
