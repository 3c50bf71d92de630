#pragma once
// The team-lead reports: for the members who report to the signed-in lead, who they are, the time they
// logged in a period, how they do on their tasks, and one member's time logs page by page. The REST
// client, the period key, the records of its replies and the loaded values.
#include <QCoroTask>
#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "core/network/http_types.h"
#include "core/state/family.h"
#include "core/state/providers.h"

namespace tallowen {

class HttpClient;
class JsonValue;

// The first and last day ("yyyy-MM-dd") of a report's period.
struct LedRange {
    QString first;
    QString last;

    bool operator==(const LedRange&) const = default;
    friend size_t qHash(const LedRange& range, size_t seed = 0) { return qHashMulti(seed, range.first, range.last); }
    // {"startDate", "endDate"}.
    HttpQuery params() const;
};

// One member's task performance in the period.
struct LedPerformanceRow {
    QString id;
    QString name;
    QString role;
    int assigned = 0;
    int completed = 0;
    int overdue = 0;
    double completion = 0;  // percent
    qint64 seconds = 0;
    int activeProjects = 0;

    bool operator==(const LedPerformanceRow&) const = default;
    static LedPerformanceRow fromJson(const JsonValue& json);
};

// One member's time in the period.
struct LedTimeRow {
    QString id;
    QString name;
    qint64 seconds = 0;
    int logs = 0;
    int projects = 0;
    int days = 0;  // days with at least one log
    std::optional<QString> lastDay;

    bool operator==(const LedTimeRow&) const = default;
    static LedTimeRow fromJson(const JsonValue& json);
};

struct LedTimeSummary {
    double expectedHours = 0;
    double loggedHours = 0;
    double utilization = 0;  // percent
    QList<LedTimeRow> rows;

    bool operator==(const LedTimeSummary&) const = default;
    // "totals" must be a map or absent; "filteredRows" a list (or a map with a "data" list).
    static LedTimeSummary fromJson(const JsonValue& body);
};

// A member who reports to the signed-in lead.
struct LedMember {
    QString id;
    QString name;
    QString email;
    QString role;

    bool operator==(const LedMember&) const = default;
    static LedMember fromJson(const JsonValue& json);
};

// One time log of a member.
struct LedLog {
    QString id;
    qint64 seconds = 0;
    std::optional<QString> description;
    bool byTimer = false;
    std::optional<QDateTime> at;  // local time
    QString taskId;
    std::optional<QString> taskName;
    QString projectId;
    std::optional<QString> projectName;

    bool operator==(const LedLog&) const = default;
    static LedLog fromJson(const JsonValue& json);
};

struct LedLogPage {
    QList<LedLog> rows;
    int total = 0;  // logs in the period over all pages

    bool operator==(const LedLogPage&) const = default;
    static LedLogPage fromJson(const JsonValue& body);
};

// The logs family's key: a member, a period and a page (from 1).
struct LedLogsKey {
    QString memberId;
    LedRange range;
    int page = 1;

    bool operator==(const LedLogsKey&) const = default;
    friend size_t qHash(const LedLogsKey& key, size_t seed = 0) {
        return qHashMulti(seed, key.memberId, key.range, key.page);
    }
};

// Stateless: four readings under /api/v1/team-lead-reports on the shared HTTP client. Counts are read
// leniently (a real rounded half away from zero, anything unreadable 0).
class TeamLeadApi {
public:
    explicit TeamLeadApi(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}

    static constexpr int kLogsPageSize = 20;

    QCoro::Task<QList<LedPerformanceRow>> performance(LedRange range) const;
    QCoro::Task<LedTimeSummary> timeSummary(LedRange range) const;
    QCoro::Task<QList<LedMember>> members() const;
    // GET .../member-time-logs/<member id> with the range, "page" and "limit" 20.
    QCoro::Task<LedLogPage> logs(QString memberId, LedRange range, int page) const;

private:
    std::shared_ptr<HttpClient> client_;
};

extern const Provider<std::shared_ptr<TeamLeadApi>> teamLeadApiProvider;
TALLOWEN_EXTERN_PROVIDER(teamLeadApiProvider);
extern const FutureProvider<QList<LedMember>> ledMembersProvider;
TALLOWEN_EXTERN_FUTURE(ledMembersProvider);
extern const FutureProviderFamily<LedTimeSummary, LedRange> ledTimeProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(ledTimeProvider);
extern const FutureProviderFamily<QList<LedPerformanceRow>, LedRange> ledPerformanceProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(ledPerformanceProvider);
extern const FutureProviderFamily<LedLogPage, LedLogsKey> ledLogsProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(ledLogsProvider);

}  // namespace tallowen
