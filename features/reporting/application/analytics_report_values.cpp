/*
 * Connects each report record type to the provider family that loads it. The type given to
 * watchAnalyticsReport or reloadAnalyticsReport selects a familyOf overload at compile time, and
 * the filters then select the member of that family. Both functions are instantiated here for the
 * listed records, and watchAnalyticsScope counts projects through a separate provider.
 */
#include "features/reporting/application/analytics_report_values.h"

#include "core/state/container.h"
#include "core/state/state_watcher.h"
#include "features/reporting/application/analytics_sources.h"
#include "features/reporting/data/analytics_api.h"

namespace tallowen {

namespace {

// The std::type_identity argument carries no data and only picks the overload. A report type
// without its own overload fails to compile.
const FutureProviderFamily<AnalyticsHealth, AnalyticsFilters>& familyOf(std::type_identity<AnalyticsHealth>) {
    return projectHealthReportProvider;
}
const FutureProviderFamily<AnalyticsPlannedTasks, AnalyticsFilters>& familyOf(
    std::type_identity<AnalyticsPlannedTasks>) {
    return plannedTasksReportProvider;
}
const FutureProviderFamily<AnalyticsMilestones, AnalyticsFilters>& familyOf(std::type_identity<AnalyticsMilestones>) {
    return milestonesReportProvider;
}
const FutureProviderFamily<AnalyticsUtilization, AnalyticsFilters>& familyOf(
    std::type_identity<AnalyticsUtilization>) {
    return utilizationReportProvider;
}
const FutureProviderFamily<AnalyticsTimeReport, AnalyticsFilters>& familyOf(std::type_identity<AnalyticsTimeReport>) {
    return timeReportProvider;
}
const FutureProviderFamily<AnalyticsBudget, AnalyticsFilters>& familyOf(std::type_identity<AnalyticsBudget>) {
    return budgetReportProvider;
}

}  // namespace

template <class Report>
AsyncValue<Report> watchAnalyticsReport(StateWatcher& watcher, const AnalyticsFilters& filters) {
    return watcher.watch(familyOf(std::type_identity<Report>())(filters));
}

// The filters are the key, so they must equal the ones being watched; otherwise another member is
// invalidated and the shown report stays as it is.
template <class Report>
void reloadAnalyticsReport(Container& container, const AnalyticsFilters& filters) {
    container.invalidate(*familyOf(std::type_identity<Report>())(filters));
}

// The header only declares the templates, so pages link against these explicit instantiations. A
// new report needs a familyOf overload and a line below.
#define TALLOWEN_ANALYTICS_REPORT_VALUE(Report)                                                              \
    template AsyncValue<Report> watchAnalyticsReport<Report>(StateWatcher&, const AnalyticsFilters&);         \
    template void reloadAnalyticsReport<Report>(Container&, const AnalyticsFilters&);

TALLOWEN_ANALYTICS_REPORT_VALUE(AnalyticsHealth)
TALLOWEN_ANALYTICS_REPORT_VALUE(AnalyticsPlannedTasks)
TALLOWEN_ANALYTICS_REPORT_VALUE(AnalyticsMilestones)
TALLOWEN_ANALYTICS_REPORT_VALUE(AnalyticsUtilization)
TALLOWEN_ANALYTICS_REPORT_VALUE(AnalyticsTimeReport)
TALLOWEN_ANALYTICS_REPORT_VALUE(AnalyticsBudget)

#undef TALLOWEN_ANALYTICS_REPORT_VALUE

int watchAnalyticsScope(StateWatcher& watcher, const AnalyticsFilters& filters) {
    // The team ids become one text key, such as "a,b"; the same teams in another order form a
    // different key.
    const AsyncValue<QList<ReportTeamProject>> scope =
        watcher.watch(analyticsProjectsProvider(filters.teamIds.join(QLatin1Char(','))));
    // A result of 0 can also mean that nothing has loaded yet, so callers cannot take it as proof
    // of an empty scope.
    return scope.hasData() ? int(scope.value().size()) : 0;
}

}  // namespace tallowen
