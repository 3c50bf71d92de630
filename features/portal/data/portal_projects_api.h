#pragma once
// Portal projects, staff side ("/api/v1/clients/portal/v2/projects", snake-case keys): the team's projects
// as the client portal sees them (their client, portal switch, client-facing status and phase, progress,
// next milestone, active client users), paged with totals; switching a project's portal and changing its
// status or phase.
#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <utility>

#include "core/network/http_types.h"
#include "core/state/providers.h"

namespace tallowen {

class HttpClient;
class JsonValue;

// Wire texts "on_track", "at_risk", "on_hold", "completed"; fallback `onTrack`.
enum class ClientProjectStatus { onTrack, atRisk, onHold, completed };
inline constexpr std::array kClientProjectStatuses = {ClientProjectStatus::onTrack, ClientProjectStatus::atRisk,
                                                      ClientProjectStatus::onHold, ClientProjectStatus::completed};
QString wireText(ClientProjectStatus value);
ClientProjectStatus parseClientProjectStatus(const JsonValue& value);

// The phases a project can be given (or none); a phase travels as its text.
QStringList portalProjectPhases();

struct UpcomingMilestone {
    std::optional<QDateTime> date;
    QString name;  // empty when the service names none
    friend bool operator==(const UpcomingMilestone&, const UpcomingMilestone&) = default;
};

struct PortalProject {
    int activeClientUsers = 0;
    std::optional<QString> color;  // strict text
    QString id;
    QString name;
    std::optional<UpcomingMilestone> nextMilestone;
    std::optional<QString> organizationId;  // strict text; none: the project has no client
    std::optional<QString> organizationName;
    std::optional<QString> phase;  // strict text
    bool portalEnabled = false;
    int progress = 0;  // 0..100
    ClientProjectStatus status = ClientProjectStatus::onTrack;
    friend bool operator==(const PortalProject&, const PortalProject&) = default;
};

// One project; a "color", "organization_id" or "phase" of another JSON kind than text or null throws
// JsonError, which fails the whole read.
PortalProject portalProjectFrom(const JsonValue& item);

// The key of the list. `clients` holds organization ids and "none" (projects of no client); `portal` is "on"
// or "off", none for both; `statuses` are wire texts.
struct PortalProjectQuery {
    QList<QString> clients;
    bool descending = false;
    int limit = 20;
    int page = 1;
    QList<QString> phases;
    std::optional<QString> portal;
    QString search;
    std::optional<QString> sort;
    QList<QString> statuses;
    friend bool operator==(const PortalProjectQuery&, const PortalProjectQuery&) = default;
    friend size_t qHash(const PortalProjectQuery& q, size_t seed = 0) noexcept {
        return qHashMulti(seed, q.clients, q.descending, q.limit, q.page, q.phases, q.portal.value_or(QString()),
                          q.portal.has_value(), q.search, q.sort.value_or(QString()), q.sort.has_value(), q.statuses);
    }
    // What the project pickers ask for, so that they share one value: page 1 of 100 with the portal on.
    static PortalProjectQuery picker() { return PortalProjectQuery{.limit = 100, .portal = QStringLiteral("on")}; }
};

struct PortalProjectStats {
    int awaitingApproval = 0;
    int delayedMilestones = 0;
    int openChangeRequests = 0;
    int portalEnabled = 0;
    int total = 0;
    friend bool operator==(const PortalProjectStats&, const PortalProjectStats&) = default;
};

struct PortalProjectPage {
    QList<PortalProject> items;
    PortalProjectStats stats;
    int total = 0;  // matching projects over all pages
    friend bool operator==(const PortalProjectPage&, const PortalProjectPage&) = default;
};

// Stateless; every failure reaches the caller.
class PortalProjectsApi {
public:
    explicit PortalProjectsApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    QCoro::Task<PortalProjectPage> list(PortalProjectQuery query) const;
    QCoro::Task<PortalProject> get(QString projectId) const;
    QCoro::Task<> setPortal(QString projectId, bool enabled) const;
    // Sends only what changes: "status" when one is given, "phase" when one is given, "phase": null when
    // `clearPhase` is set (over a phase given in the same call).
    QCoro::Task<> saveOverview(QString projectId, std::optional<ClientProjectStatus> status,
                               std::optional<QString> phase, bool clearPhase = false) const;

    static PortalProjectPage readPage(const JsonValue& body);
    static HttpQuery listQuery(const PortalProjectQuery& query);
    static QByteArray overviewBody(const std::optional<ClientProjectStatus>& status,
                                   const std::optional<QString>& phase, bool clearPhase);

private:
    std::shared_ptr<HttpClient> client_;
};

// Kept alive; rebuilt when the HTTP client changes.
extern const Provider<std::shared_ptr<PortalProjectsApi>> portalProjectsApiProvider;
TALLOWEN_EXTERN_PROVIDER(portalProjectsApiProvider);

}  // namespace tallowen
