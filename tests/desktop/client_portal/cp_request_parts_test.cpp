// The figures of change-request estimates: how the lists show them, how a typed one reads (either decimal
// mark, unreadable text refused) and how a stored one fills a field; the tab a location names; a list's pill
// cell and the overview's doughnut legend reused as their data changes (the leak check at the end of the program
// finds a layout item left behind).
#include <gtest/gtest.h>

#include <QLayout>
#include <memory>

#include "core/widgets/tl_pill.h"
#include "desktop/pages/client_portal/desk_cpo_charts.h"

#include "desktop/pages/client_portal/desk_cp_change_request_page.h"
#include "desktop/pages/client_portal/desk_cp_request_parts.h"

namespace tallowen {
namespace {

TEST(CpRequestFigures, ListsShowGroupedFiguresWithAtMostTwoDecimals) {
    EXPECT_EQ(cpNum("en", 1234.5), "1,234.5");
    EXPECT_EQ(cpNum("en", 2.0), "2");
    EXPECT_EQ(cpNum("en", 3.456), "3.46");
    EXPECT_EQ(cpNum("en", 1500), "1,500");
    EXPECT_EQ(cpNum("de", 1234.5), "1.234,5");
}

TEST(CpRequestFigures, TypedFiguresReadInEitherMarkAndUnreadableOnesGiveNone) {
    const struct {
        const char* typed;
        std::optional<double> read;
    } cases[] = {
        {"1,5", 1.5}, {"1.5", 1.5}, {" 2 ", 2.0}, {"2", 2.0}, {"", std::nullopt}, {"1,2,3", std::nullopt},
        {"1.2.3", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(cpParse(QString::fromLatin1(c.typed), "en"), c.read);
    }
}

TEST(CpRequestFigures, StoredFiguresFillAFieldInTheirShortestForm) {
    EXPECT_EQ(cpNumText(std::nullopt), "");
    EXPECT_EQ(cpNumText(2.0), "2");
    EXPECT_EQ(cpNumText(2.5), "2.5");
    EXPECT_EQ(cpNumText(0.1), "0.1");
}

TEST(CpRequestTabs, ATabIsNamedExactly) {
    using Tab = DeskCpChangeRequestPage::Tab;
    EXPECT_EQ(DeskCpChangeRequestPage::tabNamed(QStringLiteral("history")), Tab::history);
    EXPECT_EQ(DeskCpChangeRequestPage::tabNamed(QStringLiteral("work")), Tab::work);
    EXPECT_EQ(DeskCpChangeRequestPage::tabNamed(QStringLiteral("Work")), Tab::request);
    EXPECT_EQ(DeskCpChangeRequestPage::tabNamed(QStringLiteral("nope")), Tab::request);
    EXPECT_EQ(DeskCpChangeRequestPage::tabNamed(std::nullopt), Tab::request);
}

TEST(CpReusedCells, APillCellHoldsOnlyItsNewestPillAndTheStretch) {
    std::unique_ptr<QWidget> cell(cpPillCell(nullptr, new TlPill(QStringLiteral("Low"))));
    for (const char* label : {"Medium", "High", "Urgent"}) {
        QWidget* reused = cpPillCell(cell.get(), new TlPill(QString::fromLatin1(label)));
        ASSERT_EQ(reused, cell.get());
    }
    EXPECT_EQ(cell->layout()->count(), 2);
    const QList<TlPill*> pills = cell->findChildren<TlPill*>();
    ASSERT_EQ(pills.size(), 1);
    EXPECT_EQ(pills.first()->label(), QStringLiteral("Urgent"));
}

TEST(CpReusedCells, TheDoughnutLegendLosesItsLinesWhenSegmentsGo) {
    const QList<CpoCount> three = {{QStringLiteral("Open"), 3, Qt::blue},
                                   {QStringLiteral("Done"), 2, Qt::green},
                                   {QStringLiteral("Late"), 1, Qt::red}};
    DeskCpoDoughnut doughnut(three);
    ASSERT_EQ(doughnut.legendLabels().size(), 3);
    doughnut.setSegments(three.mid(0, 1));
    EXPECT_EQ(doughnut.legendLabels().size(), 1);
    doughnut.setSegments(three);
    EXPECT_EQ(doughnut.legendLabels().size(), 3);
}

}  // namespace
}  // namespace tallowen
