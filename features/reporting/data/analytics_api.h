#pragma once
// The REST client of the analytics reports: the report series, the service's exports and the saved report
// templates, with the records the replies are read into and the observable values the report pages watch.
//
//   const AsyncValue<AnalyticsVelocity> report = watcher->watch(velocityReportProvider(filters));
//
// Replies are read leniently: numbers may come as numeric texts (unreadable ones are 0), ids in their text
// form, flags only from the JSON boolean true. A sub-object of the wrong type fails the whole read.
#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "core/json/json_map.h"
#include "core/network/http_types.h"
#include "core/state/family.h"
#include "core/state/providers.h"
#include "features/reporting/data/analytics_filters.h"
#include "features/reporting/data/analytics_records.h"
#include "features/reporting/data/analytics_template.h"

namespace tallowen {

class Clock;
class HttpClient;
class JsonValue;

enum class VelocityBucket { sprint, phase, mixed };
enum class FlowStatusCategory { todo, doing, done, other };

struct AnalyticsVelocitySprint {
    std::optional<double> accuracy;
    double committed = 0;
    double completed = 0;
    std::optional<QDateTime> completedAt;
    QString id;
    QString name;
    bool operator==(const AnalyticsVelocitySprint&) const = default;
};

struct AnalyticsVelocity {
    QList<std::optional<double>> average;  // one per series row
    double avgVelocity = 0;
    VelocityBucket bucket = VelocityBucket::sprint;
    std::optional<double> commitmentPct;
    int count = 0;
    bool hasEnough = true;
    std::optional<QDateTime> lastUpdated;
    std::optional<double> lastVelocity;
    QList<AnalyticsVelocitySprint> series;
    bool operator==(const AnalyticsVelocity&) const = default;

    static AnalyticsVelocity fromJson(const JsonValue& body);
};

struct AnalyticsFlowStatus {
    FlowStatusCategory category = FlowStatusCategory::other;
    std::optional<QString> color;
    QString id;
    QString name;
    int sortOrder = 0;
    bool operator==(const AnalyticsFlowStatus&) const = default;
};

struct AnalyticsFlow {
    QSet<QString> breachedNow;  // over their limit on the last date
    QHash<QString, QList<double>> counts;
    int currentWip = 0;
    std::optional<double> cycleDays;
    QList<QString> dates;
    std::optional<QDateTime> lastUpdated;
    std::optional<double> leadDays;
    bool rolledUpByCategory = false;
    QList<AnalyticsFlowStatus> statuses;  // by sortOrder
    double throughput = 0;
    bool operator==(const AnalyticsFlow&) const = default;

    static AnalyticsFlow fromJson(const JsonValue& body);
};

// Stateless but for the clock that dates the request bodies.
class AnalyticsApi {
public:
    AnalyticsApi(std::shared_ptr<HttpClient> client, Clock& clock) : client_(std::move(client)), clock_(&clock) {}

    QCoro::Task<AnalyticsVelocity> velocity(AnalyticsFilters filters) const;
    QCoro::Task<AnalyticsFlow> cumulativeFlow(AnalyticsFilters filters) const;
    QCoro::Task<AnalyticsStatusTime> timeInStatus(AnalyticsFilters filters) const;
    QCoro::Task<AnalyticsHealth> projectHealth(AnalyticsFilters filters) const;
    QCoro::Task<AnalyticsPlannedTasks> plannedVsActualTasks(AnalyticsFilters filters) const;
    QCoro::Task<AnalyticsMilestones> plannedVsActualMilestones(AnalyticsFilters filters) const;
    QCoro::Task<AnalyticsUtilization> utilization(AnalyticsFilters filters) const;
    QCoro::Task<AnalyticsTimeReport> timeReport(AnalyticsFilters filters) const;
    QCoro::Task<AnalyticsBudget> budgetTracking(AnalyticsFilters filters) const;

    // POST of the report's CSV export with the series body; the file's bytes (empty without a body).
    QCoro::Task<QByteArray> exportCsv(AnalyticsReport report, AnalyticsFilters filters) const;
    // POST of the velocity Excel export with the series body and the chart picture as "chart_image".
    QCoro::Task<QByteArray> exportVelocityExcel(AnalyticsFilters filters, QByteArray png) const;

    // GET of the templates of one kind ("all" for every kind), in the service's order.
    QCoro::Task<QList<AnalyticsTemplate>> templates(QString kind = QStringLiteral("all")) const;
    QCoro::Task<AnalyticsTemplate> saveTemplate(AnalyticsReport report, QString name, AnalyticsFilters filters,
                                                bool isShared, bool isDefault) const;
    QCoro::Task<> renameTemplate(QString id, QString name) const;
    QCoro::Task<> deleteTemplate(QString id) const;
    QCoro::Task<> shareTemplate(QString id, bool shared) const;
    QCoro::Task<> setDefaultTemplate(QString id) const;

private:
    QCoro::Task<HttpResponse> series(AnalyticsReport report, AnalyticsFilters filters) const;
    // The series of `report` read into its record.
    template <class Record>
    QCoro::Task<Record> record(AnalyticsReport report, AnalyticsFilters filters) const;

    std::shared_ptr<HttpClient> client_;
    Clock* clock_;
};

extern const Provider<std::shared_ptr<AnalyticsApi>> analyticsApiProvider;
TALLOWEN_EXTERN_PROVIDER(analyticsApiProvider);
extern const FutureProviderFamily<AnalyticsVelocity, AnalyticsFilters> velocityReportProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(velocityReportProvider);
extern const FutureProviderFamily<AnalyticsFlow, AnalyticsFilters> cumulativeFlowReportProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(cumulativeFlowReportProvider);
extern const FutureProviderFamily<AnalyticsStatusTime, AnalyticsFilters> statusTimeReportProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(statusTimeReportProvider);
extern const FutureProviderFamily<AnalyticsHealth, AnalyticsFilters> projectHealthReportProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(projectHealthReportProvider);
extern const FutureProviderFamily<AnalyticsPlannedTasks, AnalyticsFilters> plannedTasksReportProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(plannedTasksReportProvider);
extern const FutureProviderFamily<AnalyticsMilestones, AnalyticsFilters> milestonesReportProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(milestonesReportProvider);
extern const FutureProviderFamily<AnalyticsUtilization, AnalyticsFilters> utilizationReportProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(utilizationReportProvider);
extern const FutureProviderFamily<AnalyticsTimeReport, AnalyticsFilters> timeReportProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(timeReportProvider);
extern const FutureProviderFamily<AnalyticsBudget, AnalyticsFilters> budgetReportProvider;
TALLOWEN_EXTERN_FUTURE_FAMILY(budgetReportProvider);
// Every template the user sees, of all kinds. Invalidate it after any change of a template.
extern const FutureProvider<QList<AnalyticsTemplate>> analyticsTemplatesProvider;
TALLOWEN_EXTERN_FUTURE(analyticsTemplatesProvider);

}  // namespace tallowen
