#pragma once
// What the finance overview shows, computed from the portfolio without a display: the totals in the
// team's base currency, the budget buckets, the projects that need attention, and the searched, paged table.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "features/finance/data/finance_records.h"

namespace tallowen {

// The budget state of one project. Exclusive, so the counts add up to the projects: over budget first,
// then to watch (66 to 100 % spent), else on track (a project without a positive budget is on track).
enum class FinanceBucket { onTrack, watch, over };

FinanceBucket financeBucket(const FinancePortfolioRow& row);

// The totals over every project of the portfolio. Money figures are in the base currency and present
// only while rates are at hand (without them the sums would add currencies together); a project in a currency
// the rates hold no rate for is left out of them, and its currency is named in `missingRates`.
struct FinanceOverviewTotals {
    std::optional<double> budget;
    std::optional<double> actual;
    std::optional<double> variance;
    std::optional<int> used;  // the actual as a share of the budget, whole percent; 0 for no budget
    std::optional<double> fixedCost;
    std::optional<double> timeBasedCost;
    QStringList missingRates;  // upper-case codes, in the order the projects give them
    double estimatedHours = 0;
    int onTrack = 0;
    int watch = 0;
    int over = 0;
};

// `rates` is the last rates value that arrived, or none.
FinanceOverviewTotals financeOverviewTotals(const QList<FinancePortfolioRow>& rows, const QString& base,
                                            const FinanceRates* rates);

// Projects with a positive budget of which more than 65 % (rounded) is spent, most spent first; projects
// that spent alike keep the service's order.
QList<FinancePortfolioRow> financeAttention(const QList<FinancePortfolioRow>& rows);

// The rows whose name or client holds the query (trimmed, any case); an empty query keeps all.
QList<FinancePortfolioRow> financeSearch(const QList<FinancePortfolioRow>& rows, const QString& query);

// The page shown for a stored page: clamped to 1..pages (at least one page).
int financeShownPage(int page, int pageSize, qsizetype count);
// The rows of the shown page.
template <class Row>
QList<Row> financeSlice(const QList<Row>& rows, int page, int pageSize) {
    const qsizetype from = qsizetype(page - 1) * pageSize;
    if (from < 0 || from >= rows.size()) return {};
    return rows.mid(from, pageSize);
}

}  // namespace tallowen
