// The figures of change-request estimates as the lists show them; the tab a location names; the lists' pill
// cells and the overview's doughnut legend reused as their data changes (the leak check at the end of the program
// finds a layout item left behind).
#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLayout>
#include <memory>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_table_parts.h"
#include "desktop/pages/client_portal/overview/charts.h"

#include "desktop/pages/client_portal/requests/change_request_page.h"
#include "desktop/pages/client_portal/requests/request_parts.h"

namespace tallowen {
namespace {

TEST(CpRequestFigures, ListsShowGroupedFiguresWithAtMostTwoDecimals) {
    EXPECT_EQ(cpNum("en", 1234.5), "1,234.5");
    EXPECT_EQ(cpNum("en", 2.0), "2");
    EXPECT_EQ(cpNum("en", 3.456), "3.46");
    EXPECT_EQ(cpNum("en", 1500), "1,500");
    EXPECT_EQ(cpNum("de", 1234.5), "1.234,5");
}

TEST(CpRequestTabs, ATabIsNamedExactly) {
    using Tab = DeskCpChangeRequestPage::Tab;
    EXPECT_EQ(DeskCpChangeRequestPage::tabNamed(QStringLiteral("history")), Tab::history);
    EXPECT_EQ(DeskCpChangeRequestPage::tabNamed(QStringLiteral("work")), Tab::work);
    EXPECT_EQ(DeskCpChangeRequestPage::tabNamed(QStringLiteral("Work")), Tab::request);
    EXPECT_EQ(DeskCpChangeRequestPage::tabNamed(QStringLiteral("nope")), Tab::request);
    EXPECT_EQ(DeskCpChangeRequestPage::tabNamed(std::nullopt), Tab::request);
}

// The list's priority cells, bound again when the page's rows change (a cached reply, then the service's): each
// row keeps one pill, of its full height, with the new label.
TEST(CpReusedCells, APriorityCellBoundAgainKeepsOnePillOfItsFullHeight) {
    struct Row {
        QString id;
        QString priority;
    };
    QWidget window;
    new TlTheme(&window);
    auto* column = new QVBoxLayout(&window);
    auto* table = new TlDataTable<Row>;
    column->addWidget(table);
    table->setColumns({{.key = "priority", .label = "Priority",
                        .cell = [](const Row& r, QWidget* reuse) -> QWidget* { return tlPillCell(reuse, r.priority); },
                        .width = 110}});
    table->setRowKey([](const Row& r) { return r.id; });
    table->setRows({{"a", "Low"}, {"b", "High"}});
    window.resize(400, 300);
    window.show();
    QCoreApplication::processEvents();
    table->setRows({{"a", "Medium"}, {"b", "Urgent"}});
    (void)window.grab();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        TlTableRow* line = table->rowWidget(row);
        ASSERT_NE(line, nullptr);
        const QList<TlPill*> pills = line->findChildren<TlPill*>();
        ASSERT_EQ(pills.size(), 1);
        EXPECT_EQ(pills.first()->label(), row == 0 ? QStringLiteral("Medium") : QStringLiteral("Urgent"));
        EXPECT_TRUE(pills.first()->isVisible());
        EXPECT_EQ(pills.first()->height(), pills.first()->sizeHint().height());
    }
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
