// The hub figures of the flow reports.
#include "desktop/pages/reporting/analytics/hub/hub_figures.h"

namespace tallowen::hub_figures {

// Same contract as projectFigure(): one provider is watched per call, keyed by the filters, and
// figureOf() picks the overload from the record type. Empty while there is no value.
std::optional<AnalyticsHubFigure> flowFigure(StateWatcher* watcher, AnalyticsReport report, const AnalyticsFilters& filters,
                                     const AppLocalizations& l10n, const QLocale& locale) {
    switch (report) {
    case AnalyticsReport::velocity:
        return figureOf(watcher->watch(velocityReportProvider(filters)), l10n, locale);
    case AnalyticsReport::cumulativeFlow:
        return figureOf(watcher->watch(cumulativeFlowReportProvider(filters)), l10n, locale);
    case AnalyticsReport::timeInStatus:
        return figureOf(watcher->watch(statusTimeReportProvider(filters)), l10n, locale);
    default: break;
    }
    // A report outside this group ends here without any provider being watched.
    return std::nullopt;
}

}  // namespace tallowen::hub_figures
