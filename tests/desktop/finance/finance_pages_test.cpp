// The finance pages over a scripted service: totals in the team's currency only once it is known, the
// overview's figures and buckets, and the texts and tones of their cells.
#include <gtest/gtest.h>

#include "core/theme/tl_colors.h"
#include "core/widgets/desk_fin_cards.h"
#include "core/widgets/tl_count_up.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_table_parts.h"
#include <QScrollBar>
#include "desktop/pages/finance/desk_fin_overview_page.h"
#include "desktop/pages/finance/desk_fin_pages.h"
#include "desktop/pages/finance/desk_fin_parts.h"
#include "tests/features/auth/auth_screen_fixture.h"
#include "tests/support/realtime_standin.h"

namespace tallowen::test {
namespace {

const QByteArray kPortfolio = R"({"done": true, "body": {"projects": [
    {"id": "p1", "name": "Euro site", "currency": "EUR", "budget": 100, "actual_cost": 40, "fixed_cost": 10,
     "time_based_cost": 30, "estimated_hours": 10},
    {"id": "p2", "name": "Dollar app", "currency": "USD", "budget": 100, "actual_cost": 100.4, "fixed_cost": 50,
     "time_based_cost": 50.4, "estimated_hours": 5.5},
    {"id": "p3", "name": "No budget", "currency": "USD", "budget": 0, "actual_cost": 20}]}})";

class FinancePagesTest : public AuthScreenTest {
protected:
    void SetUp() override {
        AuthScreenTest::SetUp();
        window->resize(1400, 900);
        transport->on("GET", "/api/v1/settings/configuration",
                      FakeReply::json(200, R"({"done": true, "body": {"base_currency": "usd"}})"));
        transport->on("GET", "/api/v1/settings/currency-rates",
                      FakeReply::json(200, R"({"done": true, "body": {"rates": {"EUR": 0.5}}})"));
        transport->on("GET", "/api/v1/finance-overview/portfolio", FakeReply::json(200, kPortfolio));
    }
    // Lets the replies in and the page rebuild.
    static void settle() { test::runTurns(5); }
    static QStringList values(const QList<DeskKpiCard*>& cards) {
        QStringList texts;
        for (DeskKpiCard* card : cards) texts.append(card->value());
        return texts;
    }
};

TEST_F(FinancePagesTest, OverviewConvertsTotalsAndBucketsEachProjectOnce) {
    auto* page = place(new DeskFinOverviewPage(*container));
    spinUntil([page] { return !page->figures().isEmpty() && page->figures()[0]->value() != "—"; }, 3000);
    ASSERT_EQ(page->form(), "content");
    // 100 EUR at 0.5 is 200 USD: budget 200 + 100, actual 80 + 100.4 + 20, 67 % of it spent.
    EXPECT_EQ(values(page->figures()),
              (QStringList{"USD 300", "USD 200", "+ USD 100", "67%", "16h"}));
    EXPECT_EQ(page->bucketCounts(), (QList<int>{2, 0, 1}));  // 100.4 on 100 is over only
    EXPECT_EQ(page->attentionIds(), (QStringList{"p2"}));
    EXPECT_EQ(page->breakdownLine()->text(), "Actual cost: USD 70 fixed · USD 110 time-based");
    EXPECT_TRUE(page->exportButton()->isEnabled());

    // A search narrows the table only, and goes back to page 1.
    page->setQuery(QStringLiteral("dollar"));
    EXPECT_EQ(page->table()->rowCount(), 1);
    EXPECT_EQ(page->bucketCounts(), (QList<int>{2, 0, 1}));
}

// The figures keep their palette's roles, so a switch of theme recolours them at once (a colour copied from
// the dark palette stood nearly white on the light cards until the next reload).
TEST_F(FinancePagesTest, OverviewFiguresFollowAChangeOfTheme) {
    theme->setMode(TlThemeMode::dark);
    auto* page = place(new DeskFinOverviewPage(*container));
    spinUntil([page] { return !page->figures().isEmpty() && page->figures()[0]->value() != "—"; }, 3000);
    ASSERT_EQ(page->figures().size(), 5);
    const auto colourOf = [page](int i) { return page->figures()[i]->valueLabel()->resolvedStyle().color; };
    EXPECT_EQ(colourOf(0), theme->colors().text);
    theme->setMode(TlThemeMode::light);
    EXPECT_EQ(colourOf(0), theme->colors().text);
    EXPECT_EQ(colourOf(4), theme->colors().text);
    EXPECT_EQ(colourOf(2), theme->colors().greenText);  // USD 300 under budget
}

// The page beside the shell's sidebars of a 1280 px window has too little room for the table and the side
// column: the side column goes under the table, and every column of a row is in view, none under the edge;
// a wide window keeps the side column beside the table.
TEST_F(FinancePagesTest, OverviewTableFitsBesideTheSidebarsOfA1280Window) {
    window->resize(1280 - 312, 800);
    auto* page = place(new DeskFinOverviewPage(*container));
    spinUntil([page] { return page->table() && page->table()->rowCount() == 3; }, 3000);
    ASSERT_NE(page->table(), nullptr);
    settle();
    QWidget* table = page->table();
    EXPECT_EQ(page->table()->horizontalScrollBar()->maximum(), 0);
    const QList<double> widths = page->table()->shownWidths();
    ASSERT_EQ(widths.size(), 7);
    // The figures keep their headers whole: they give up only the room beyond their widest cell and header.
    EXPECT_GE(widths.at(4), tlColumnWidthWithHeader(0, QStringLiteral("Variance"), false));
    EXPECT_GE(widths.at(5), tlColumnWidthWithHeader(0, QStringLiteral("Budget used"), false));
    // The cards in the order they were made: the table's, then the attention card.
    const QList<DeskFinCard*> cards = page->tableAndSide()->findChildren<DeskFinCard*>();
    ASSERT_GE(cards.size(), 3);
    const QWidget* attention = cards.at(1);
    EXPECT_GT(attention->mapTo(page, QPoint()).y(), table->mapTo(page, QPoint(0, table->height())).y());

    window->resize(1600, 800);
    settle();
    EXPECT_EQ(page->table()->horizontalScrollBar()->maximum(), 0);
    EXPECT_LT(attention->mapTo(page, QPoint()).y(), table->mapTo(page, QPoint(0, table->height())).y());
    EXPECT_EQ(attention->width(), 290);
}

TEST_F(FinancePagesTest, WithoutRatesNoMoneyFigureAndNoShareSpent) {
    transport->on("GET", "/api/v1/settings/currency-rates",
                  FakeReply::json(500, R"({"done": false, "message": "down"})"));
    auto* page = place(new DeskFinOverviewPage(*container));
    const QString down = QStringLiteral("Exchange rates are unavailable, so totals are not converted.");
    spinUntil([page, down] { return page->ratesLine() && page->ratesLine()->text() == down; }, 5000);
    ASSERT_EQ(page->form(), "content");
    EXPECT_EQ(values(page->figures()), (QStringList{"—", "—", "—", "—", "16h"}));
    EXPECT_EQ(page->ratesLine()->text(), "Exchange rates are unavailable, so totals are not converted.");
    EXPECT_EQ(page->breakdownLine()->text(), "Actual cost: — fixed · — time-based");
}

// Rates without one for EUR: the Euro project is left out of the money totals (not added as if in dollars),
// and the rates line names the missing rate.
TEST_F(FinancePagesTest, AProjectWhoseCurrencyHasNoRateIsLeftOutOfTheTotalsAndNamed) {
    transport->on("GET", "/api/v1/settings/currency-rates",
                  FakeReply::json(200, R"({"done": true, "body": {"rates": {"GBP": 0.8}}})"));
    auto* page = place(new DeskFinOverviewPage(*container));
    spinUntil([page] { return !page->figures().isEmpty() && page->figures()[0]->value() != "—"; }, 3000);
    ASSERT_EQ(page->form(), "content");
    EXPECT_EQ(values(page->figures()), (QStringList{"USD 100", "USD 120", "− USD 20", "120%", "16h"}));
    EXPECT_EQ(page->ratesLine()->text(),
              "Totals converted to USD with live exchange rates. No exchange rate for EUR, so projects in that "
              "currency are left out of the totals.");
    EXPECT_EQ(page->ratesLine()->resolvedStyle().color, theme->colors().amberText);
    EXPECT_EQ(page->breakdownLine()->text(), "Actual cost: USD 50 fixed · USD 50 time-based");
}

TEST_F(FinancePagesTest, TotalsInTheTeamCurrencyAreLabelledOnlyOnceItIsKnown) {
    transport->on("GET", "/api/v1/settings/configuration", FakeReply::json(500, R"({"done": false, "message": "x"})"));
    transport->on("GET", "/api/v1/finance-overview/invoices", FakeReply::json(200, R"({"done": true, "body":
        {"summary": {"total_invoiced": "1200", "total_paid": 200, "total_outstanding": 1000}, "total": 1,
         "invoices": [{"id": "i1", "amount": 1200, "currency": "eur", "payment_status": "overdue"}]}})"));
    auto* page = place(new DeskFinInvoicesPage(*container));
    spinUntil([page] { return page->form() == "content"; }, 3000);
    settle();
    ASSERT_EQ(page->form(), "content");
    EXPECT_EQ(values(page->figures()), (QStringList{"1,200", "200", "1,000"}));
    ASSERT_EQ(page->table()->rowCount(), 1);
}

// Profitability shows a project's budget alert as the budgets page does, "Alert" with "OK": "Health" and "On
// track" are the health set in a project's settings and its delivery confidence, which other pages count.
TEST_F(FinancePagesTest, ProfitabilityNamesTheBudgetAlertAsTheBudgetsPageDoes) {
    const QByteArray projects = R"({"id": "p1", "name": "Euro site", "currency": "EUR", "cost": 40, "fixed_cost": 10,
        "time_based_cost": 30, "utilization_pct": 80, "health": "ok"},
        {"id": "p2", "name": "Dollar app", "currency": "USD", "cost": 90, "fixed_cost": 0, "time_based_cost": 90,
        "utilization_pct": 100, "health": "high"})";
    transport->on("GET", "/api/v1/finance-overview/profitability",
                  FakeReply::json(200, R"({"done": true, "body": {"summary": {"revenue": 500, "tracked_cost": 130,
                      "profit": 370, "profit_margin_pct": 74, "billable_utilization_pct": 90, "has_revenue": true},
                      "cost_breakdown": [], "trend": [], "projects": [)" + projects + "]}}"));
    transport->on("GET", "/api/v1/finance-overview/budgets",
                  FakeReply::json(200, R"({"done": true, "body": {"projects": [)" + projects + "]}}"));
    const auto pills = [](TlDataTableBase* table) {
        QStringList texts;
        for (int row = 0; row < table->rowCount(); ++row)
            if (QWidget* shown = table->rowWidget(row))
                for (DeskAlertPill* pill : shown->findChildren<DeskAlertPill*>()) texts.append(pill->text());
        return texts;
    };
    auto* profit = place(new DeskFinProfitPage(*container));
    spinUntil([profit] { return profit->table() && profit->table()->rowCount() == 2; }, 3000);
    ASSERT_NE(profit->table(), nullptr);
    settle();
    EXPECT_EQ(profit->table()->columnSpecs().last().label, "Alert");
    EXPECT_EQ(pills(profit->table()), (QStringList{"OK", "High burn"}));
}

TEST(FinanceCellTexts, ChangesBarsAndPercents) {
    const std::pair<double, const char*> changes[] = {{12, "+12"}, {12.5, "+12.5"}, {-3, "-3"}, {0, "0"}, {1234.5, "+1234.5"}};
    for (const auto& [change, text] : changes) EXPECT_EQ(deskFinChangeText(change, "en"), text) << change;
    EXPECT_EQ(deskFinChangeText(12.5, "de"), "+12,5");

    const TlColors& colors = TlColors::light();
    EXPECT_EQ(deskFinBarColor(colors, 65), colors.green);
    EXPECT_EQ(deskFinBarColor(colors, 66), colors.amber);  // 65.5 read as 66
    EXPECT_EQ(deskFinBarColor(colors, 85), colors.amber);
    EXPECT_EQ(deskFinBarColor(colors, 86), colors.red);  // 85.5 read as 86

    EXPECT_EQ(deskFinPercentText(12, "en"), "12");
    EXPECT_EQ(deskFinPercentText(12.345, "en"), "12.3");
    EXPECT_EQ(deskFinPercentText(-4.56, "en"), "-4.6");
    EXPECT_EQ(deskFinBaseMoney(std::nullopt, "en", 1500), "1,500");
    EXPECT_EQ(deskFinBaseMoney(QStringLiteral("eur"), "de", 1500), "EUR 1.500");
}

// The service names its months in English, with the year ("Nov 2025", the forecast) or without it ("Oct",
// the profitability trend, whose key says which month it is): the charts name them in the interface language.
TEST(FinanceCellTexts, MonthsAreNamedInTheInterfaceLanguage) {
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const struct {
        const char* label;
        const char* key;
        QLocale locale;
        const char* shown;
    } cases[] = {
        {"Nov 2025", "", german, "Nov. 2025"},
        {"Mar 2026", "", german, "März 2026"},
        {"Oct", "2025-10", german, "Okt"},
        {"Dec", "2025-12", german, "Dez"},
        {"Oct", "2025-10", english, "Oct"},
        {"Oct", "", german, "Oct"},                // no key: as written
        {"Oct", "2025-11", german, "Oct"},         // a key of another month: as written
        {"Quarter 1", "2026-01", german, "Quarter 1"},  // free text stays
    };
    for (const auto& c : cases) {
        EXPECT_EQ(deskFinMonthLabel(QString::fromUtf8(c.label), c.locale, QString::fromUtf8(c.key)),
                  QString::fromUtf8(c.shown))
            << c.label << " " << c.key;
    }
    const QString albanian = deskFinMonthLabel(QStringLiteral("Dec"), QLocale(QLocale::Albanian, QLocale::Albania),
                                               QStringLiteral("2025-12"));
    EXPECT_NE(albanian, QStringLiteral("Dec"));
    EXPECT_TRUE(albanian.startsWith(QStringLiteral("dhj"), Qt::CaseInsensitive)) << albanian.toStdString();
}

}  // namespace
}  // namespace tallowen::test
