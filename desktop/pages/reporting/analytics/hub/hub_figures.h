#pragma once
// The hub's figures, watched three reports to a file: each family of report records costs its own share
// of a compile. Used only by the hub page.
#include <QLocale>
#include <optional>

#include "core/state/state_watcher.h"
#include "desktop/pages/reporting/analytics/hub/hub_figure.h"
#include "features/reporting/data/analytics_filters.h"

namespace tallowen::hub_figures {

template <class T>
std::optional<AnalyticsHubFigure> figureOf(const AsyncValue<T>& value, const AppLocalizations& l10n,
                                           const QLocale& locale) {
    if (const T* report = value.valueOrNull()) return analyticsHubFigure(l10n, locale, *report);
    return std::nullopt;
}

// Project health, planned against actual tasks and milestones.
std::optional<AnalyticsHubFigure> projectFigure(StateWatcher* watcher, AnalyticsReport report,
                                                const AnalyticsFilters& filters, const AppLocalizations& l10n,
                                                const QLocale& locale);
// Utilization, the time report and budget tracking.
std::optional<AnalyticsHubFigure> timeFigure(StateWatcher* watcher, AnalyticsReport report,
                                             const AnalyticsFilters& filters, const AppLocalizations& l10n,
                                             const QLocale& locale);
// Velocity, cumulative flow and time in status.
std::optional<AnalyticsHubFigure> flowFigure(StateWatcher* watcher, AnalyticsReport report,
                                             const AnalyticsFilters& filters, const AppLocalizations& l10n,
                                             const QLocale& locale);

}  // namespace tallowen::hub_figures
