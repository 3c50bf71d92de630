// The figures of the finance overview: converted totals, exclusive budget buckets, the attention list,
// the search and the paging.
#include "features/finance/application/finance_overview.h"

#include <gtest/gtest.h>

namespace tallowen {
namespace {

// Feeds hand-built portfolio rows to plain functions for bucketing, summing, ranking, searching
// and paging, so no service or fixture is needed. This helper builds the rows: it splits the
// actual cost evenly into fixed and time-based parts and gives each project 1.5 estimated hours,
// so an hours total also tells how many rows were counted. Bucketing and ranking look at a row's
// own budget and actual cost, while money totals also depend on the rates passed in. Paging takes
// two steps: a requested page is first clamped to one that exists, then the rows are sliced.
FinancePortfolioRow project(const QString& id, double budget, double actual, const QString& currency = "USD") {
    return FinancePortfolioRow({.id = id, .name = "Project " + id, .budget = budget, .fixedCost = actual / 2,
                                .timeBasedCost = actual / 2, .actualCost = actual, .estimatedHours = 1.5,
                                .currency = currency});
}

TEST(FinanceOverview, BucketsAreExclusiveAndAddUpToTheProjects) {
    struct Case {
        double budget, actual;
        FinanceBucket bucket;
    };
    // The border to watch lies between 65.4 and 65.5 spent of 100, which is where a rounded
    // percentage turns from 65 to 66. The border to over is taken on the unrounded figures:
    // exactly 100 is still watch.
    const Case cases[] = {
        {0, 50, FinanceBucket::onTrack},        // no budget
        {-10, 50, FinanceBucket::onTrack},      // a negative budget spends 0 %
        {100, 65.4, FinanceBucket::onTrack},    {100, 65.5, FinanceBucket::watch},
        {100, 100, FinanceBucket::watch},       {100, 100.4, FinanceBucket::over},  // 100 % when rounded, still over
        {100, 250, FinanceBucket::over},
    };
    QList<FinancePortfolioRow> rows;
    for (const Case& c : cases) {
        rows.append(project(QString::number(rows.size()), c.budget, c.actual));
        EXPECT_EQ(financeBucket(rows.last()), c.bucket) << c.budget << " " << c.actual;
    }
    // Buckets compare a project's cost with its own budget, so they are counted even when no rates
    // are passed.
    const FinanceOverviewTotals totals = financeOverviewTotals(rows, "USD", nullptr);
    EXPECT_EQ(totals.onTrack, 3);
    EXPECT_EQ(totals.watch, 2);
    EXPECT_EQ(totals.over, 2);
    EXPECT_EQ(totals.onTrack + totals.watch + totals.over, rows.size());
}

TEST(FinanceOverview, TotalsAndTheBreakdownAreConvertedAndNeedRates) {
    const QList<FinancePortfolioRow> rows = {project("e", 100, 40, "EUR"), project("u", 100, 60, "USD")};
    FinanceRates rates;
    // A rate says how many units of the currency one unit of the target buys, so amounts are
    // divided by it: 100 EUR / 0.5 is 200 USD, plus 100 USD gives a budget of 300. The actual cost
    // is 40 / 0.5 + 60 = 140, and 140 of 300 is 46.7 %, shown as 47.
    rates.rates = {{"EUR", 0.5}};
    const FinanceOverviewTotals totals = financeOverviewTotals(rows, "USD", &rates);
    EXPECT_EQ(totals.budget, 300);
    EXPECT_EQ(totals.actual, 140);
    EXPECT_EQ(totals.variance, 160);
    EXPECT_EQ(totals.used, 47);
    EXPECT_EQ(totals.fixedCost, 70);  // 20 EUR as 40 USD, and 30 USD
    EXPECT_EQ(totals.timeBasedCost, 70);
    EXPECT_DOUBLE_EQ(totals.estimatedHours, 3);

    // Without rates nothing of money is added up, not even the share spent.
    const FinanceOverviewTotals without = financeOverviewTotals(rows, "USD", nullptr);
    EXPECT_EQ(without.budget, std::nullopt);
    EXPECT_EQ(without.used, std::nullopt);
    EXPECT_EQ(without.fixedCost, std::nullopt);
    EXPECT_DOUBLE_EQ(without.estimatedHours, 3);
}

// A project in a currency the rates have no rate for (or one of 0) stays out of every converted total, whole,
// and its currency is named once; its hours still count.
TEST(FinanceOverview, AProjectWithoutARateIsLeftOutOfTheTotalsAndNamed) {
    // Codes are compared without regard to case, so "sek" and "SEK" give one entry, and missing
    // currencies are listed in the order they first appear. USD has no entry in the rates either,
    // but as the target currency it needs none.
    const QList<FinancePortfolioRow> rows = {project("e", 100, 40, "EUR"), project("s", 5000, 3000, "sek"),
                                             project("u", 100, 60, "USD"), project("s2", 10, 10, "SEK"),
                                             project("g", 10, 10, "GBP")};
    FinanceRates rates;
    rates.rates = {{"EUR", 0.5}, {"GBP", 0}};
    const FinanceOverviewTotals totals = financeOverviewTotals(rows, "USD", &rates);
    EXPECT_EQ(totals.budget, 300);
    EXPECT_EQ(totals.actual, 140);
    EXPECT_EQ(totals.used, 47);
    EXPECT_EQ(totals.fixedCost, 70);
    EXPECT_EQ(totals.timeBasedCost, 70);
    EXPECT_EQ(totals.missingRates, QStringList({"SEK", "GBP"}));
    // Five rows of 1.5 hours each: the three rows without a usable rate are included.
    EXPECT_DOUBLE_EQ(totals.estimatedHours, 7.5);
    EXPECT_TRUE(financeOverviewTotals(rows.mid(0, 1), "USD", &rates).missingRates.isEmpty());
}

TEST(FinanceOverview, AttentionListsOnlyMostlySpentBudgetsMostFirst) {
    // Row c has spent 90 without a budget and must stay out. Rows b and e tie at 70 %, so they pin
    // that equal shares keep their input order.
    const QList<FinancePortfolioRow> rows = {project("a", 100, 65.4), project("b", 100, 70), project("c", 0, 90),
                                             project("d", 100, 120), project("e", 100, 70)};
    QStringList ids;
    for (const FinancePortfolioRow& row : financeAttention(rows)) ids.append(row->id);
    EXPECT_EQ(ids, (QStringList{"d", "b", "e"}));
}

TEST(FinanceOverview, SearchMatchesNameOrClientAndPagesClamp) {
    QList<FinancePortfolioRow> rows;
    for (int i = 0; i < 15; ++i) rows.append(project(QString::number(i), 10, 1));
    // Changing a row means replacing it with a modified copy. Its name stays "Project 3", so the
    // match below can come only from the client, and it needs case folding beyond ASCII as well as
    // trimming.
    rows[3] = rows[3].copyWith([](FinancePortfolioRowFields& f) { f.clientName = "Ärztehaus GmbH"; });
    EXPECT_EQ(financeSearch(rows, "  ärzte ").size(), 1);
    EXPECT_EQ(financeSearch(rows, "PROJECT 1").size(), 6);  // 1, 10..14
    EXPECT_EQ(financeSearch(rows, "   ").size(), 15);
    EXPECT_TRUE(financeSearch(rows, "nothing").isEmpty());

    // Pages count from 1. Fifteen rows at ten a page make two pages, so 3 falls back to 2 and 0
    // rises to 1. An empty list still has a page 1.
    EXPECT_EQ(financeShownPage(3, 10, 15), 2);
    EXPECT_EQ(financeShownPage(0, 10, 15), 1);
    EXPECT_EQ(financeShownPage(4, 10, 0), 1);
    // The slice does not clamp: page 2 holds rows 10 to 14 and page 3 is empty. A caller that
    // skips the clamping step can therefore show a blank page although there are rows.
    EXPECT_EQ(financeSlice(rows, 2, 10).size(), 5);
    EXPECT_EQ(financeSlice(rows, 2, 10).first()->id, "10");
    EXPECT_TRUE(financeSlice(rows, 3, 10).isEmpty());
}

}  // namespace
}  // namespace tallowen
