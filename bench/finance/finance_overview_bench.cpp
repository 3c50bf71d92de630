// The finance overview over a large portfolio: 2,000 projects in three currencies. One search keystroke
// filters, pages and re-derives the totals, buckets and attention list; the aim is a third of a 16-ms frame.
#include <benchmark/benchmark.h>

#include "features/finance/application/finance_overview.h"

namespace {

using namespace tallowen;

// The rows are built on the first call and kept for the life of the program, so callers may hold
// the reference.
const QList<FinancePortfolioRow>& portfolio() {
    static const QList<FinancePortfolioRow> rows = [] {
        QList<FinancePortfolioRow> out;
        const QString currencies[] = {QStringLiteral("EUR"), QStringLiteral("USD"), QStringLiteral("GBP")};
        for (int i = 0; i < 2000; ++i) {
            // Every seventh project has no budget, and so no actual cost either. Otherwise actual
            // cost runs from 0 to 119 percent of budget, so some projects overspend: i = 3 has a
            // budget of 1112.5 and 111 percent of it spent, 1234.875.
            const double budget = i % 7 == 0 ? 0 : 1000 + 37.5 * i;
            out.append(FinancePortfolioRow({.id = QString::number(i),
                                            .name = QStringLiteral("Project %1").arg(i),
                                            .clientName = i % 3 ? std::optional<QString>(QStringLiteral("Client %1").arg(i % 40))
                                                                : std::nullopt,
                                            .budget = budget,
                                            .fixedCost = 100.0 + i,
                                            .timeBasedCost = 200.0 + 2 * i,
                                            .actualCost = budget * ((i * 37) % 120) / 100.0,
                                            .estimatedHours = 10.0 + i % 50,
                                            .currency = currencies[i % 3]}));
        }
        return out;
    }();
    return rows;
}

// The rows are fetched before the loop, so building them is not timed.
void BM_OverviewSearchKeystroke(benchmark::State& state) {
    FinanceRates rates;
    rates.rates = {{QStringLiteral("USD"), 1.08}, {QStringLiteral("GBP"), 0.85}};
    const QList<FinancePortfolioRow>& rows = portfolio();
    for (auto _ : state) {
        const QList<FinancePortfolioRow> found = financeSearch(rows, QStringLiteral("client 1"));
        // The page is worked out from the filtered count, and the slice is cut from that same
        // filtered list.
        const int page = financeShownPage(3, 20, found.size());
        benchmark::DoNotOptimize(financeSlice(found, page, 20));
        // Totals and attention read all 2,000 rows, not the found ones, so a narrower search does
        // not make these two steps cheaper.
        benchmark::DoNotOptimize(financeOverviewTotals(rows, QStringLiteral("EUR"), &rates));
        benchmark::DoNotOptimize(financeAttention(rows));
    }
}
BENCHMARK(BM_OverviewSearchKeystroke)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
