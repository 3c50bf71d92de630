// The hub figures of the team, time and budget reports.
#include "desktop/pages/reporting/analytics/hub/hub_figures.h"

namespace tallowen::hub_figures {

// Each case passes the watcher's value for that report's provider to figureOf, so only the report
// asked for is watched. A report outside these three, such as velocity, leaves the switch without
// watching anything and gives nullopt.
std::optional<AnalyticsHubFigure> timeFigure(StateWatcher* watcher, AnalyticsReport report, const AnalyticsFilters& filters,
                                     const AppLocalizations& l10n, const QLocale& locale) {
    switch (report) {
    case AnalyticsReport::utilization:
        return figureOf(watcher->watch(utilizationReportProvider(filters)), l10n, locale);
    case AnalyticsReport::timeReport:
        return figureOf(watcher->watch(timeReportProvider(filters)), l10n, locale);
    case AnalyticsReport::budgetTracking:
        return figureOf(watcher->watch(budgetReportProvider(filters)), l10n, locale);
    default: break;
    }
    return std::nullopt;
}

}  // namespace tallowen::hub_figures
