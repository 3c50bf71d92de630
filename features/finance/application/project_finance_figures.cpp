#include "features/finance/application/project_finance_figures.h"

#include <cmath>

#include "core/utils/number_texts.h"

namespace tallowen {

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

QString financeHoursMinutes(qint64 seconds) {
    if (seconds < 0) seconds = 0;
    return QStringLiteral("%1h %2m").arg(seconds / 3600).arg((seconds % 3600) / 60);
}

QString financeManDaysText(double days, double hoursPerDay) {
    if (!(days > 0) || !std::isfinite(days)) return QStringLiteral("0d");
    const double hours = hoursPerDay > 0 ? hoursPerDay : 8;
    double whole = std::floor(days);
    // The rest of the last day in whole minutes; a rest that rounds up to a full day carries into the days.
    const qint64 dayMinutes = qint64(std::llround(hours * 60));
    qint64 minutes = qint64(std::llround((days - whole) * hours * 60));
    if (dayMinutes > 0 && minutes >= dayMinutes) {
        whole += 1;
        minutes -= dayMinutes;
    }
    QStringList parts;
    if (whole > 0) parts << QStringLiteral("%1d").arg(qint64(whole));
    if (minutes / 60 > 0) parts << QStringLiteral("%1h").arg(minutes / 60);
    if (minutes % 60 > 0) parts << QStringLiteral("%1m").arg(minutes % 60);
    if (parts.isEmpty()) return QString::number(days, 'f', 1) + u'd';
    return parts.join(u' ');
}

QString financeAmountText(double amount, const QLocale& locale) {
    return patternNumber(amount, QStringLiteral("#,##0.00"), locale);
}

QString financeMoneyText(const QString& currency, double amount, const QLocale& locale) {
    return currency.toUpper() + u' ' + financeAmountText(amount, locale);
}

QString financeSignedMoneyText(const QString& currency, double amount, const QLocale& locale) {
    const QString sign = amount >= 0 ? QStringLiteral("+") : QStringLiteral("\u2212");
    return sign + u' ' + financeMoneyText(currency, std::abs(amount), locale);
}

}  // namespace tallowen
