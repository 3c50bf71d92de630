/*
 * Reduces the portfolio's rows to totals, counts and lists with plain functions that keep no
 * state. Buckets and the attention list both rest on financeUtilization and the same limit of 65
 * percent, so a change to the limit has to be made in both. They compare figures within a row's
 * own currency and need no rates; only the summed money does. For the table, the searched rows'
 * count goes to financeShownPage, whose result is the page to give financeSlice.
 */
#include "features/finance/application/finance_overview.h"

#include <algorithm>

#include "features/finance/data/finance_api.h"

namespace tallowen {

// Over budget is judged on the raw figures, the rest on the rounded percent: 1004 of 1000 rounds
// to 100 but is over, 65.4 percent rounds to 65 and is on track, 65.5 rounds to 66 and is to
// watch.
FinanceBucket financeBucket(const FinancePortfolioRow& row) {
    if (row->budget > 0 && row->actualCost > row->budget) return FinanceBucket::over;
    const int used = financeUtilization(row->actualCost, row->budget);
    return used > 65 ? FinanceBucket::watch : FinanceBucket::onTrack;
}

FinanceOverviewTotals financeOverviewTotals(const QList<FinancePortfolioRow>& rows, const QString& base,
                                            const FinanceRates* rates) {
    FinanceOverviewTotals totals;
    double budget = 0;
    double actual = 0;
    double fixed = 0;
    double timeBased = 0;
    for (const FinancePortfolioRow& row : rows) {
        // Hours need no rate, so they count even for a project whose money is left out; so do the
        // buckets below.
        totals.estimatedHours += row->estimatedHours;
        // Every figure of a row converts by one rate, or none does.
        if (const std::optional<double> converted = financeConvert(row->budget, row->currency, base, rates)) {
            budget += *converted;
            // Whether financeConvert yields a value depends on the currency codes and rates, not
            // on the amount, so the test on the budget covers these three dereferences.
            actual += *financeConvert(row->actualCost, row->currency, base, rates);
            fixed += *financeConvert(row->fixedCost, row->currency, base, rates);
            timeBased += *financeConvert(row->timeBasedCost, row->currency, base, rates);
        } else if (!totals.missingRates.contains(row->currency.toUpper())) {
            totals.missingRates.append(row->currency.toUpper());
        }
        switch (financeBucket(row)) {
            case FinanceBucket::onTrack: ++totals.onTrack; break;
            case FinanceBucket::watch: ++totals.watch; break;
            case FinanceBucket::over: ++totals.over; break;
        }
    }
    if (rates) {
        totals.budget = budget;
        totals.actual = actual;
        totals.variance = budget - actual;
        // Taken from the sums, not averaged over projects: 50 of 100 and 900 of 900 give 95, not
        // 75.
        totals.used = financeUtilization(actual, budget);
        totals.fixedCost = fixed;
        totals.timeBasedCost = timeBased;
    }
    return totals;
}

QList<FinancePortfolioRow> financeAttention(const QList<FinancePortfolioRow>& rows) {
    QList<std::pair<int, FinancePortfolioRow>> picked;
    for (const FinancePortfolioRow& row : rows) {
        if (!(row->budget > 0)) continue;
        const int used = financeUtilization(row->actualCost, row->budget);
        if (used > 65) picked.append({used, row});
    }
    // Sorts by the rounded percent, so 69.6 and 70.4 tie at 70 and stay in incoming order.
    std::stable_sort(picked.begin(), picked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<FinancePortfolioRow> result;
    result.reserve(picked.size());
    for (const auto& entry : picked) result.append(entry.second);
    return result;
}

QList<FinancePortfolioRow> financeSearch(const QList<FinancePortfolioRow>& rows, const QString& query) {
    const QString needle = query.trimmed();
    if (needle.isEmpty()) return rows;
    QList<FinancePortfolioRow> result;
    for (const FinancePortfolioRow& row : rows) {
        if (row->name.contains(needle, Qt::CaseInsensitive) ||
            (row->clientName && row->clientName->contains(needle, Qt::CaseInsensitive)))
            result.append(row);
    }
    return result;
}

int financeShownPage(int page, int pageSize, qsizetype count) {
    const qsizetype size = std::max(1, pageSize);
    // With 41 rows at 20 a page this gives 40 / 20 + 1 = 3 pages, so a stored page 5 shows page 3.
    // A page size below 1 counts as 1.
    const qsizetype pages = count > 0 ? (count - 1) / size + 1 : 1;
    return int(std::clamp<qsizetype>(page, 1, pages));
}

}  // namespace tallowen
