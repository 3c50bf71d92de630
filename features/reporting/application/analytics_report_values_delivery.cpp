// The values of the project delivery reports and the scope of their charts; the time and money reports'
// are in analytics_report_values_time.cpp.
#include "features/reporting/application/analytics_report_values_impl.h"
#include "features/reporting/application/analytics_sources.h"

namespace tallowen {

TALLOWEN_ANALYTICS_REPORT_VALUE(AnalyticsHealth)
TALLOWEN_ANALYTICS_REPORT_VALUE(AnalyticsPlannedTasks)
TALLOWEN_ANALYTICS_REPORT_VALUE(AnalyticsMilestones)

int watchAnalyticsScope(StateWatcher& watcher, const AnalyticsFilters& filters) {
    const AsyncValue<QList<ReportTeamProject>> scope =
        watcher.watch(analyticsProjectsProvider(filters.teamIds.join(QLatin1Char(','))));
    return scope.hasData() ? int(scope.value().size()) : 0;
}

}  // namespace tallowen
