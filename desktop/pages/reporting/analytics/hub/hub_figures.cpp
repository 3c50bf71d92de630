// The hub figures of the project reports.
#include "desktop/pages/reporting/analytics/hub/hub_figures.h"

namespace tallowen::hub_figures {

// Watches only the provider of the report asked for, so the other two are not touched. An empty
// result has two meanings: the report's value is not there, or the report belongs to another
// group.
std::optional<AnalyticsHubFigure> projectFigure(StateWatcher* watcher, AnalyticsReport report, const AnalyticsFilters& filters,
                                     const AppLocalizations& l10n, const QLocale& locale) {
    switch (report) {
    case AnalyticsReport::projectHealth:
        return figureOf(watcher->watch(projectHealthReportProvider(filters)), l10n, locale);
    case AnalyticsReport::plannedVsActualTasks:
        return figureOf(watcher->watch(plannedTasksReportProvider(filters)), l10n, locale);
    case AnalyticsReport::plannedVsActualMilestones:
        return figureOf(watcher->watch(milestonesReportProvider(filters)), l10n, locale);
    default: break;
    }
    // Reached by the reports that timeFigure() and flowFigure() cover.
    return std::nullopt;
}

}  // namespace tallowen::hub_figures
