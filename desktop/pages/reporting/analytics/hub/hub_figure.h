#pragma once
// What a hub card shows of one report: its headline figure and the numbers of its small chart, read from the
// report's records.
#include <QList>
#include <QLocale>
#include <QString>

#include "features/reporting/data/analytics_api.h"
#include "features/reporting/data/analytics_records.h"

namespace tallowen {

class AppLocalizations;

// What a hub card shows of its report: the figure and the numbers its small chart is drawn from.
struct AnalyticsHubFigure {
    QString metric;
    QList<double> numbers;
};
AnalyticsHubFigure analyticsHubFigure(const AppLocalizations& l10n, const QLocale& locale, const AnalyticsHealth& r);
AnalyticsHubFigure analyticsHubFigure(const AppLocalizations& l10n, const QLocale& locale,
                                      const AnalyticsPlannedTasks& r);
AnalyticsHubFigure analyticsHubFigure(const AppLocalizations& l10n, const QLocale& locale,
                                      const AnalyticsMilestones& r);
AnalyticsHubFigure analyticsHubFigure(const AppLocalizations& l10n, const QLocale& locale,
                                      const AnalyticsUtilization& r);
AnalyticsHubFigure analyticsHubFigure(const AppLocalizations& l10n, const QLocale& locale,
                                      const AnalyticsTimeReport& r);
AnalyticsHubFigure analyticsHubFigure(const AppLocalizations& l10n, const QLocale& locale, const AnalyticsBudget& r);
AnalyticsHubFigure analyticsHubFigure(const AppLocalizations& l10n, const QLocale& locale,
                                      const AnalyticsVelocity& r);
AnalyticsHubFigure analyticsHubFigure(const AppLocalizations& l10n, const QLocale& locale, const AnalyticsFlow& r);
AnalyticsHubFigure analyticsHubFigure(const AppLocalizations& l10n, const QLocale& locale,
                                      const AnalyticsStatusTime& r);

}  // namespace tallowen
