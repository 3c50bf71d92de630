// The nine reports the hub's cards watch, each read into its card's figure. Apart from the page, so that the
// nine watched report types are made in a file of their own.
#include "core/state/state_watcher.h"
#include "desktop/pages/reporting/analytics/desk_an_hub_page.h"

namespace tallowen {

namespace {

// Gives a figure only when the value holds a report, so a card with nothing loaded gets nullopt
// rather than a misleading zero. T picks the overload of analyticsHubFigure, so a new report type
// needs an overload too.
template <class T>
std::optional<AnalyticsHubFigure> figureOf(const AsyncValue<T>& value, const AppLocalizations& l10n,
                                           const QLocale& locale) {
    if (const T* report = value.valueOrNull()) return analyticsHubFigure(l10n, locale, *report);
    return std::nullopt;
}

}  // namespace

// Watches just the provider of the report asked for, under the given filters: a call for velocity
// subscribes to the velocity report and to none of the other eight.
std::optional<AnalyticsHubFigure> analyticsWatchedFigure(StateWatcher* watcher, AnalyticsReport report,
                                                         const AnalyticsFilters& filters,
                                                         const AppLocalizations& l10n, const QLocale& locale) {
    switch (report) {
    case AnalyticsReport::projectHealth:
        return figureOf(watcher->watch(projectHealthReportProvider(filters)), l10n, locale);
    case AnalyticsReport::plannedVsActualTasks:
        return figureOf(watcher->watch(plannedTasksReportProvider(filters)), l10n, locale);
    case AnalyticsReport::plannedVsActualMilestones:
        return figureOf(watcher->watch(milestonesReportProvider(filters)), l10n, locale);
    case AnalyticsReport::utilization:
        return figureOf(watcher->watch(utilizationReportProvider(filters)), l10n, locale);
    case AnalyticsReport::timeReport: return figureOf(watcher->watch(timeReportProvider(filters)), l10n, locale);
    case AnalyticsReport::budgetTracking:
        return figureOf(watcher->watch(budgetReportProvider(filters)), l10n, locale);
    case AnalyticsReport::velocity: return figureOf(watcher->watch(velocityReportProvider(filters)), l10n, locale);
    case AnalyticsReport::cumulativeFlow:
        return figureOf(watcher->watch(cumulativeFlowReportProvider(filters)), l10n, locale);
    case AnalyticsReport::timeInStatus:
        return figureOf(watcher->watch(statusTimeReportProvider(filters)), l10n, locale);
    }
    // Reached only by a value outside the nine cases. The switch has no default label, so a
    // compiler can warn when the enum gains a report that has no case here.
    return std::nullopt;
}

}  // namespace tallowen
