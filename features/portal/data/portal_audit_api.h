#pragma once
// The portal's audit log ("/api/v1/clients/portal/v2/audit", snake-case keys): who (a staff member or a
// client user) did what to which item and when, one page for a set of filters or the same selection as a
// CSV file; and the typed parts of an entry's one-line target.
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

namespace tallowen {

class HttpClient;
class JsonValue;

// One line of the log.
struct AuditEntry {
    QString actor;
    std::optional<QDateTime> at;
    QString event;                            // a sentence written by the service
    QString id;
    bool isClient = false;                    // "side" is exactly "client"
    std::optional<QString> organizationName;  // none for absent, null or ""
    QString target;                           // see parseAuditTarget
    std::optional<QString> targetType;
    friend bool operator==(const AuditEntry&, const AuditEntry&) = default;
};

struct AuditPage {
    QList<AuditEntry> items;
    int total = 0;
    friend bool operator==(const AuditPage&, const AuditPage&) = default;
};

// The key of an audit page and the filter of the export. `from` and `to` are calendar days; `to` is
// included.
struct AuditQuery {
    QList<QString> clients;  // organization ids
    std::optional<QDate> from;
    int limit = 50;
    int page = 1;
    QString search;
    QList<QString> sides;    // "client", "internal"
    std::optional<QDate> to;
    QList<QString> types;    // "access", "visibility", "file", "comment", "approval", "change_request"
    friend bool operator==(const AuditQuery&, const AuditQuery&) = default;
    friend size_t qHash(const AuditQuery& q, size_t seed = 0) noexcept {
        return qHashMulti(seed, q.clients, q.from.value_or(QDate()), q.limit, q.page, q.search, q.sides,
                          q.to.value_or(QDate()), q.types);
    }
};

// The kind of one part of a target; screens label each.
enum class AuditPart { ref, approval, status, request, file, version, milestone, task, project, client, name, email, role, target };

struct AuditChip {
    AuditPart part = AuditPart::target;
    QString value;
    friend bool operator==(const AuditChip&, const AuditChip&) = default;
};

// The typed parts of an entry's target, read with its target type and event; none for a blank target.
QList<AuditChip> parseAuditTarget(const AuditEntry& entry);

// Stateless; every failure reaches the caller.
class PortalAuditApi {
public:
    explicit PortalAuditApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    QCoro::Task<AuditPage> list(AuditQuery query) const;
    // The CSV file of the query's filters (no paging), or of the whole log without a query. Never cached; a
    // refusal answered with status 200 fails, so it is never saved as the file.
    QCoro::Task<QByteArray> exportCsv(std::optional<AuditQuery> query = std::nullopt) const;

    static AuditEntry readEntry(const JsonValue& item);
    static AuditPage readPage(const JsonValue& body);
    // The filter keys of a query: "search", "type", "side", "organization_id", "date_from", "date_to" (the
    // local midnights that begin `from` and the day after `to`, as UTC instants with milliseconds; where
    // the clocks skip a midnight, that day's first moment).
    static QList<std::pair<QString, QString>> filters(const AuditQuery& query);

private:
    std::shared_ptr<HttpClient> client_;
};

// Kept alive; rebuilt when the HTTP client changes.
extern const Provider<std::shared_ptr<PortalAuditApi>> portalAuditApiProvider;
TALLOWEN_EXTERN_PROVIDER(portalAuditApiProvider);

}  // namespace tallowen
