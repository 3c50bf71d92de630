#pragma once
// The report values of the analytics project pages, behind plain declarations: a page hands over its
// filters and gets the value, while the report families' members, their elements and the watching are
// made once, in analytics_report_values_delivery.cpp and analytics_report_values_time.cpp, instead of in every
// page that shows a report.
//
//   const AsyncValue<AnalyticsHealth> value = watchAnalyticsReport<AnalyticsHealth>(*watcher, filters);
#include "core/state/async_value.h"
#include "features/reporting/data/analytics_filters.h"
#include "features/reporting/data/analytics_records.h"

namespace tallowen {

class Container;
class StateWatcher;

// The report of `filters`, subscribed through `watcher`. `Report` is one of AnalyticsHealth,
// AnalyticsPlannedTasks, AnalyticsMilestones, AnalyticsUtilization, AnalyticsTimeReport and AnalyticsBudget.
template <class Report>
AsyncValue<Report> watchAnalyticsReport(StateWatcher& watcher, const AnalyticsFilters& filters);
// Loads that report of `filters` again (the retry of a failed load).
template <class Report>
void reloadAnalyticsReport(Container& container, const AnalyticsFilters& filters);

// Watches the projects of the selected teams and gives how many there are (0 while loading or failed).
int watchAnalyticsScope(StateWatcher& watcher, const AnalyticsFilters& filters);

}  // namespace tallowen
