#pragma once
// The bodies behind analytics_report_values.h, for its sources only: each source instantiates them for some
// of the reports, so that no one unit makes the elements of every report.
#include <type_traits>

#include "core/state/container.h"
#include "core/state/state_watcher.h"
#include "features/reporting/application/analytics_report_values.h"
#include "features/reporting/data/analytics_api.h"

namespace tallowen {

namespace analytics_values {

// The family that loads each report.
inline const FutureProviderFamily<AnalyticsHealth, AnalyticsFilters>& familyOf(std::type_identity<AnalyticsHealth>) {
    return projectHealthReportProvider;
}
inline const FutureProviderFamily<AnalyticsPlannedTasks, AnalyticsFilters>& familyOf(
    std::type_identity<AnalyticsPlannedTasks>) {
    return plannedTasksReportProvider;
}
inline const FutureProviderFamily<AnalyticsMilestones, AnalyticsFilters>& familyOf(
    std::type_identity<AnalyticsMilestones>) {
    return milestonesReportProvider;
}
inline const FutureProviderFamily<AnalyticsUtilization, AnalyticsFilters>& familyOf(
    std::type_identity<AnalyticsUtilization>) {
    return utilizationReportProvider;
}
inline const FutureProviderFamily<AnalyticsTimeReport, AnalyticsFilters>& familyOf(
    std::type_identity<AnalyticsTimeReport>) {
    return timeReportProvider;
}
inline const FutureProviderFamily<AnalyticsBudget, AnalyticsFilters>& familyOf(std::type_identity<AnalyticsBudget>) {
    return budgetReportProvider;
}

}  // namespace analytics_values

template <class Report>
AsyncValue<Report> watchAnalyticsReport(StateWatcher& watcher, const AnalyticsFilters& filters) {
    return watcher.watch(analytics_values::familyOf(std::type_identity<Report>())(filters));
}

template <class Report>
void reloadAnalyticsReport(Container& container, const AnalyticsFilters& filters) {
    container.invalidate(*analytics_values::familyOf(std::type_identity<Report>())(filters));
}

}  // namespace tallowen

// Instantiates both functions for one report record.
#define TALLOWEN_ANALYTICS_REPORT_VALUE(Report)                                                              \
    template AsyncValue<Report> watchAnalyticsReport<Report>(StateWatcher&, const AnalyticsFilters&);         \
    template void reloadAnalyticsReport<Report>(Container&, const AnalyticsFilters&);
