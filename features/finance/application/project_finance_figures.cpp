/*
 * Sums a project's task figures and writes amounts and durations as text. Rows are summed per
 * group, the groups are added with `+=`, and the result goes with the project's budget into
 * financeBudgetOverview. The money texts build on each other, from signed to plain to bare amount,
 * so the currency's digits are chosen in one place.
 */
#include "features/finance/application/project_finance_figures.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "core/utils/field_numbers.h"
#include "core/utils/number_texts.h"

namespace tallowen {

// Adds field by field: a new field of FinanceTotals needs a line here and one in the row loop of
// financeTotals, or it is lost from the sums.
FinanceTotals& FinanceTotals::operator+=(const FinanceTotals& other) {
    estimatedSeconds += other.estimatedSeconds;
    loggedSeconds += other.loggedSeconds;
    manDays += other.manDays;
    estimatedCost += other.estimatedCost;
    actualCost += other.actualCost;
    fixedCost += other.fixedCost;
    totalBudget += other.totalBudget;
    totalActual += other.totalActual;
    return *this;
}

// 480 total minutes at 8 hours a day give 1 day, as do 28800 estimated seconds when there are no
// minutes. Working hours of zero or less count as 8, which also keeps the division from failing.
double financeTaskManDays(const FinanceTaskRow& row, double hoursPerDay) {
    const double hours = row.totalMinutes > 0 ? row.totalMinutes / 60 : double(row.estimatedSeconds) / 3600;
    return hours / (hoursPerDay > 0 ? hoursPerDay : 8);
}

FinanceTotals financeTotals(const QList<FinanceTaskRow>& rows, double hoursPerDay) {
    FinanceTotals totals;
    for (const FinanceTaskRow& row : rows) {
        totals.estimatedSeconds += row.estimatedSeconds;
        totals.loggedSeconds += row.loggedSeconds;
        totals.manDays += financeTaskManDays(row, hoursPerDay);
        totals.estimatedCost += row.estimatedCost;
        totals.actualCost += row.actualCost;
        totals.fixedCost += row.fixedCost;
        totals.totalBudget += row.totalBudget;
        totals.totalActual += row.totalActual;
    }
    return totals;
}

FinanceTotals financeTotals(const ProjectFinanceData& data) {
    FinanceTotals totals;
    for (const FinanceTaskGroup& group : data.groups) totals += financeTotals(group.tasks, data.hoursPerDay);
    return totals;
}

// The percent is neither rounded nor capped: a budget of 1000 with 900 actual and 300 fixed gives
// a total of 1200, a variance of -200 and 120 percent.
FinanceBudgetOverview financeBudgetOverview(const FinanceTotals& totals, double budget) {
    FinanceBudgetOverview overview;
    overview.budget = budget;
    overview.actual = totals.actualCost;
    overview.fixed = totals.fixedCost;
    overview.totalActual = totals.actualCost + totals.fixedCost;
    overview.variance = budget - overview.totalActual;
    overview.usedPercent = budget > 0 ? overview.totalActual / budget * 100 : 0;
    return overview;
}

// Left-over seconds are dropped, not rounded: 5399 gives "1h 29m". Hours do not roll into days,
// and a negative number reads as "0h 0m".
QString financeHoursMinutes(qint64 seconds) {
    if (seconds < 0) seconds = 0;
    return QStringLiteral("%1h %2m").arg(seconds / 3600).arg((seconds % 3600) / 60);
}

QString financeManDaysText(double days, double hoursPerDay, const QLocale& locale) {
    // Written as a negation so that NaN ends here too, together with zero, negative and infinite
    // values.
    if (!(days > 0) || !std::isfinite(days)) return QStringLiteral("0d");
    const double hours = hoursPerDay > 0 && std::isfinite(hoursPerDay) ? hoursPerDay : 8;
    double whole = std::floor(days);
    // The rest of the last day in whole minutes; a rest that rounds up to a full day carries into the days.
    const double dayMinutes = std::round(hours * 60);
    // 1.5 days at 8 hours leave 0.5 * 480 = 240 minutes, hence "1d 4h".
    double minutes = std::round((days - whole) * hours * 60);
    // 1.9995 days at 8 hours leave 479.76 minutes, which round to 480 and make "2d". A day so
    // short that it rounds to 0 minutes must not carry, or 0 >= 0 would add a day each time.
    if (dayMinutes > 0 && minutes >= dayMinutes) {
        whole += 1;
        minutes -= dayMinutes;
    }
    // Minutes of a day at most, so whole hours and minutes fit; the days are written from the real number,
    // whatever its size (a day count read from the service has no bound).
    const qint64 rest = std::isfinite(minutes) ? qint64(std::clamp(minutes, 0.0, 1e12)) : 0;
    QStringList parts;
    if (whole > 0) parts << QString::number(whole, 'f', 0) + u'd';
    if (rest / 60 > 0) parts << QString::number(rest / 60) + u'h';
    if (rest % 60 > 0) parts << QString::number(rest % 60) + u'm';
    if (parts.isEmpty()) return patternNumber(days, QStringLiteral("0.0"), locale) + u'd';
    return parts.join(u' ');
}

QString financeAmountText(double amount, const QString& currency, const QLocale& locale) {
    const int digits = currencyDigits(currency);
    // Two digits give "#,##0.00"; with none the decimal point has to go as well.
    const QString pattern = digits > 0 ? QStringLiteral("#,##0.") + QString(digits, u'0') : QStringLiteral("#,##0");
    return patternNumber(amount, pattern, locale);
}

QString financeMoneyText(const QString& currency, double amount, const QLocale& locale) {
    return currency.toUpper() + u' ' + financeAmountText(amount, currency, locale);
}

QString financeSignedMoneyText(const QString& currency, double amount, const QLocale& locale) {
    // The sign of what is shown: an amount that rounds to nothing at the currency's digits is no loss.
    const double shown = roundToCurrency(amount, currency);
    // A small loss can round to negative zero, which still passes `>= 0` and gets the plus. The
    // sign is written here, so the amount is passed on without its own.
    const QString sign = shown >= 0 ? QStringLiteral("+") : QStringLiteral("\u2212");
    return sign + u' ' + financeMoneyText(currency, std::abs(shown), locale);
}

QString financeOneDecimal(double value, const QLocale& locale) {
    return patternNumber(value, QStringLiteral("#,##0.0"), locale);
}

}  // namespace tallowen
