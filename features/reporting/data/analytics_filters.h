#pragma once
// The vocabulary of the analytics reports: what each report is called on the wire and where the service
// serves it, the period presets and their dates, the time-in-status views and sorts, and the filter set
// every report page holds, with its two conversions (the request body and the stored template filters).
//
//   const AnalyticsFilters filters = AnalyticsFilters().copyWith({.teamIds = QList<QString>{teamId}});
//   const QByteArray body = filters.bodyFor(AnalyticsReport::velocity, QDateTime::currentDateTime()).toBytes();
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

#include "features/reporting/data/analytics_report.h"

namespace tallowen {

class JsonMap;
class JsonObjectWriter;

enum class AnalyticsPeriod { last7, last14, last30, last60, last90, thisQuarter };
inline constexpr AnalyticsPeriod kAnalyticsPeriods[] = {AnalyticsPeriod::last7,  AnalyticsPeriod::last14,
                                                        AnalyticsPeriod::last30, AnalyticsPeriod::last60,
                                                        AnalyticsPeriod::last90, AnalyticsPeriod::thisQuarter};
// "last_7_days" ... "this_quarter": the value templates store as "date_preset".
QString datePreset(AnalyticsPeriod period);

// The report's kind on the wire: the "report_kind" of templates and the last segment of its location.
QString analyticsKind(AnalyticsReport report);
QString analyticsSeriesPath(AnalyticsReport report);
// The service's CSV export; none for velocity, whose CSV is built here.
std::optional<QString> analyticsCsvPath(AnalyticsReport report);
// The service's Excel export; velocity only.
std::optional<QString> analyticsExcelPath(AnalyticsReport report);
// The presets the report's filter row offers, in the row's order.
QList<AnalyticsPeriod> analyticsPeriods(AnalyticsReport report);
bool analyticsHasDates(AnalyticsReport report);
// The first report whose kind is exactly `kind` (case counts); none for any other text.
std::optional<AnalyticsReport> analyticsReportOfKind(const QString& kind);

// From local midnight `days` calendar days before today (or the first day of the quarter) to the last
// millisecond of today. Calendar days, so a daylight-saving change inside the span moves neither end.
std::pair<QDateTime, QDateTime> analyticsPeriodRange(AnalyticsPeriod period, const QDateTime& now);

enum class TisView { aggregate, perIssue };
enum class TisSort { avgDesc, avgAsc, medianDesc, countDesc, nameAsc, totalDesc, totalAsc, keyAsc };
QString tisViewText(TisView view);
QString tisSortText(TisSort sort);
// The sorts a view allows; the first is its default.
QList<TisSort> tisSortsOf(TisView view);

// Status id to WIP limit. Compared as a map: the order of entries does not count.
using AnalyticsWipLimits = QHash<QString, int>;

// The fields `copyWith` replaces; an absent field keeps its value (so `copyWith` cannot clear tisSort).
struct AnalyticsFiltersEdit {
    std::optional<QList<QString>> teamIds;
    std::optional<QList<QString>> projectIds;
    std::optional<QList<QString>> memberIds;
    std::optional<QList<QString>> healthIds;
    std::optional<AnalyticsPeriod> period;
    std::optional<TisView> tisView;
    std::optional<TisSort> tisSort;
    std::optional<bool> excludeWeekends;
    std::optional<AnalyticsWipLimits> wipLimits;
};

// The filter set of one report page. Immutable; it keys the report values, so the lists compare in the
// order the user picked them.
class AnalyticsFilters {
public:
    AnalyticsFilters() = default;

    QList<QString> teamIds;
    QList<QString> projectIds;
    QList<QString> memberIds;  // "member_ids"; "assignee_ids" in the time-in-status request
    QList<QString> healthIds;
    AnalyticsPeriod period = AnalyticsPeriod::last30;
    TisView tisView = TisView::aggregate;
    std::optional<TisSort> tisSort;
    bool excludeWeekends = false;
    AnalyticsWipLimits wipLimits;

    AnalyticsFilters copyWith(const AnalyticsFiltersEdit& edit) const;
    bool hasSelection() const { return !teamIds.isEmpty() || !projectIds.isEmpty(); }
    TisSort effectiveTisSort() const;

    // The body of the report's request, its dates taken from `now` (local time).
    JsonObjectWriter bodyFor(AnalyticsReport report, const QDateTime& now) const;
    // The filter part of a saved template.
    JsonObjectWriter toTemplate(AnalyticsReport report) const;
    // This set with what a stored template's filter map provides.
    AnalyticsFilters withTemplate(const JsonMap& filters) const;

    friend bool operator==(const AnalyticsFilters&, const AnalyticsFilters&) = default;
    // The lists element by element, the plain fields, and the limits independently of their order.
    friend size_t qHash(const AnalyticsFilters& filters, size_t seed = 0) { return filters.hash(seed); }

private:
    size_t hash(size_t seed) const;
};

}  // namespace tallowen
