/*
 * Turns each kind of report record into the figure and chart numbers of its hub card. The
 * overloads share one signature apart from the record, so a caller holding any of these types gets
 * the right one by overload resolution. They keep no state: texts are formatted here, and numbers
 * are copied out of the rows in their order, mostly through numbersOf().
 */
#include "desktop/pages/reporting/analytics/hub/hub_figure.h"

#include "core/utils/field_numbers.h"
#include "core/utils/number_texts.h"
#include "features/reporting/application/analytics_texts.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

// "#,##0.#" in the page's locale.
QString hubNumber(const QLocale& locale, double value) {
    return patternNumber(value, QStringLiteral("#,##0.#"), locale);
}

// Takes a pointer to the member to read, so one helper serves every row type whose field converts
// to double. No rows give an empty list.
template <class Row, class Field>
QList<double> numbersOf(const QList<Row>& rows, Field field) {
    QList<double> out;
    out.reserve(rows.size());
    for (const Row& row : rows) out.append(double(row.*field));
    return out;
}

}  // namespace

AnalyticsHubFigure analyticsHubFigure(const AppLocalizations& l10n, const QLocale&, const AnalyticsHealth& r) {
    // Projects needing attention out of all, those without a status included: 5 on track, 2 at
    // risk, 1 off track and 3 not set pass 3 and 11.
    return {l10n.anHubProjectHealthFigure(r.atRisk + r.offTrack, r.onTrack + r.atRisk + r.offTrack + r.notSet),
            {double(r.onTrack), double(r.atRisk), double(r.offTrack), double(r.notSet)}};
}

AnalyticsHubFigure analyticsHubFigure(const AppLocalizations&, const QLocale&, const AnalyticsPlannedTasks& r) {
    // With nothing planned the completed count stands alone, "4" rather than "4/0".
    const QString metric = r.planned < 1 ? QString::number(r.completed)
                                         : QString::number(r.completed) + QLatin1Char('/') + QString::number(r.planned);
    return {metric, numbersOf(r.rows, &AnalyticsPlannedTasksRow::completed)};
}

AnalyticsHubFigure analyticsHubFigure(const AppLocalizations&, const QLocale&, const AnalyticsMilestones& r) {
    QList<double> slips;
    // The chart shows the size of a slip, not its direction: -3 and 3 days both give 3.
    for (const AnalyticsMilestoneRow& row : r.rows) slips.append(std::abs(row.varianceDays));
    return {QString::number(r.late), slips};
}

AnalyticsHubFigure analyticsHubFigure(const AppLocalizations&, const QLocale& locale, const AnalyticsUtilization& r) {
    return {hubNumber(locale, r.avgPct) + QLatin1Char('%'), numbersOf(r.rows, &AnalyticsUtilizationRow::pct)};
}

AnalyticsHubFigure analyticsHubFigure(const AppLocalizations&, const QLocale& locale, const AnalyticsTimeReport& r) {
    // The figure is the billable hours, while the chart takes the logged hours of each project.
    return {hubNumber(locale, r.billable) + QLatin1Char('h'), numbersOf(r.projects, &AnalyticsTimeProject::logged)};
}

AnalyticsHubFigure analyticsHubFigure(const AppLocalizations&, const QLocale& locale, const AnalyticsBudget& r) {
    return {hubNumber(locale, r.utilizationPct) + QLatin1Char('%'), numbersOf(r.rows, &AnalyticsBudgetRow::burnPct)};
}

AnalyticsHubFigure analyticsHubFigure(const AppLocalizations&, const QLocale&, const AnalyticsVelocity& r) {
    return {QString::number(saturatedRound(r.avgVelocity)),  // halves away from zero
            numbersOf(r.series, &AnalyticsVelocitySprint::completed)};
}

AnalyticsHubFigure analyticsHubFigure(const AppLocalizations&, const QLocale&, const AnalyticsFlow& r) {
    // The work in all statuses on each of the last ten dates; a status with fewer values counts 0 there.
    const qsizetype dates = r.dates.size();
    QList<double> sums;
    // With 14 dates this starts at index 4; with fewer than ten the max() makes it start at 0.
    for (qsizetype i = std::max<qsizetype>(0, dates - 10); i < dates; ++i) {
        double sum = 0;
        for (const QList<double>& values : r.counts) sum += i < values.size() ? values[i] : 0;
        sums.append(sum);
    }
    return {QString::number(r.currentWip), sums};
}

AnalyticsHubFigure analyticsHubFigure(const AppLocalizations&, const QLocale& locale, const AnalyticsStatusTime& r) {
    // Without an average the figure is a dash, but the chart still gets its numbers from the
    // statuses.
    return {r.avgCycleDays ? hubNumber(locale, *r.avgCycleDays) : QStringLiteral("—"),
            numbersOf(r.statuses, &AnalyticsStatusTimeRow::avgDays)};
}

}  // namespace tallowen
