#pragma once
// The organisation's audit log: the security events the service records for the whole organisation,
// paged by a filter, counted for the summary, kept for a number of months, and exported as CSV either at
// once or through a job on the service whose file is fetched later from an address it hands out.
#include <QByteArray>
#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>

#include "core/network/http_types.h"
#include "core/state/state.h"

namespace tallowen {

class HttpClient;
class JsonValue;

// Keys the event pages and the summary; page and size are part of the key so a new page also reloads the
// summary.
struct OrgAuditQuery {
    QStringList categories;
    std::optional<QDate> from;
    int page = 1;
    QString search;
    int size = 20;
    std::optional<QDate> to;
    friend bool operator==(const OrgAuditQuery&, const OrgAuditQuery&) = default;
    friend size_t qHash(const OrgAuditQuery& query, size_t seed = 0) {
        return qHashMulti(seed, query.categories, query.from.value_or(QDate()), query.page, query.search, query.size,
                          query.to.value_or(QDate()));
    }
};

struct OrgAuditEvent {
    QString actor;
    bool actorInWorkspace = true;
    std::optional<QDateTime> at;
    QString category;
    QString description;
    QString eventType;
    QString id;
    std::optional<QString> newValue;
    std::optional<QString> oldValue;
    friend bool operator==(const OrgAuditEvent&, const OrgAuditEvent&) = default;
};

struct OrgAuditPage {
    QList<OrgAuditEvent> items;
    int total = 0;
    friend bool operator==(const OrgAuditPage&, const OrgAuditPage&) = default;
};

struct OrgAuditSummary {
    int failedLogins = 0;
    int permissionChanges = 0;
    int total = 0;
    friend bool operator==(const OrgAuditSummary&, const OrgAuditSummary&) = default;
};

struct OrgAuditRetention {
    bool canEdit = false;
    int defaultMonths = 0;
    int months = 0;
    QList<int> options;
    friend bool operator==(const OrgAuditRetention&, const OrgAuditRetention&) = default;
};

struct OrgAuditExportJob {
    bool canDownload = false;
    std::optional<QString> fileName;
    QString id;
    QString status;
    friend bool operator==(const OrgAuditExportJob&, const OrgAuditExportJob&) = default;
};

// The file itself, or the job that prepares it on the service (or neither).
struct OrgAuditExportResult {
    std::optional<QByteArray> bytes;
    std::optional<OrgAuditExportJob> job;
    friend bool operator==(const OrgAuditExportResult&, const OrgAuditExportResult&) = default;
};

// The filters of a query in their order: the trimmed search, the categories joined by ",", the first and
// the last day ("yyyy-MM-dd" of the dates as they are); each only when set.
QList<std::pair<QString, QString>> orgAuditFilters(const OrgAuditQuery& query);

// Stateless: every operation is one request through the shared HTTP client.
class OrgAuditApi {
public:
    explicit OrgAuditApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    QCoro::Task<OrgAuditPage> list(OrgAuditQuery query) const;
    QCoro::Task<OrgAuditSummary> summary(OrgAuditQuery query) const;
    // An "options" value that is neither a list nor null fails the read (JsonError).
    QCoro::Task<OrgAuditRetention> retention() const;
    QCoro::Task<> setRetention(int months) const;
    // A "text/csv" reply is the file; any other reply is read as JSON for the job it names. A refusal
    // ("done": false) throws the service's RequestException; a reply that is neither CSV nor JSON fails
    // with a JsonError.
    QCoro::Task<OrgAuditExportResult> exportEvents(OrgAuditQuery query) const;
    QCoro::Task<std::optional<OrgAuditExportJob>> latestExport() const;
    QCoro::Task<std::optional<QString>> exportDownloadUrl(QString id) const;

private:
    std::shared_ptr<HttpClient> client_;
};

// What an export's reply holds (the reading of `exportEvents`).
OrgAuditExportResult orgAuditExportResultOf(const HttpResponse& reply);

extern const Provider<std::shared_ptr<OrgAuditApi>> orgAuditApiProvider;
TALLOWEN_EXTERN_PROVIDER(orgAuditApiProvider);
// Disposed when nothing watches them.
extern const FutureProviderFamily<OrgAuditPage, OrgAuditQuery> orgAuditProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(orgAuditProvider);
extern const FutureProviderFamily<OrgAuditSummary, OrgAuditQuery> orgAuditSummaryProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(orgAuditSummaryProvider);
extern const FutureProvider<OrgAuditRetention> auditRetentionProvider;
TALLOWEN_EXTERN_FUTURE(auditRetentionProvider);

}  // namespace tallowen
