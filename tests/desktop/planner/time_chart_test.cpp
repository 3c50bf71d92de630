// The time-chart frame: it makes widgets only for the rows in view, keeps the focused row while
// scrolling, and moves the keyboard focus row by row.
#include <gtest/gtest.h>

#include <QScrollBar>

#include "desktop/pages/planner/desk_time_chart.h"

namespace tallowen {
namespace {

class ChartRowsFake : public DeskTimeChartSource {
public:
    int names = 0;
    QWidget* makeName(int row) override {
        ++names;
        auto* w = new QWidget;
        w->setObjectName(QString::number(row));
        w->setFocusPolicy(Qt::StrongFocus);
        return w;
    }
    void makeStrip(int, QWidget* strip) override { new QWidget(strip); }
};

TEST(TimeChart, MakesOnlyTheRowsInViewAndKeepsTheFocusedOne) {
    ChartRowsFake rows;
    DeskTimeChart chart(250, &rows);
    chart.resize(900, 600);
    chart.setScale(QDate(2026, 1, 1), 3000, DeskTimeZoom::days);
    chart.setRows(QList<int>(10000, 36));
    chart.show();
    EXPECT_EQ(chart.rowsHeight(), 360000);
    EXPECT_EQ(chart.contentWidth(), 120000);
    const QList<int> first = chart.madeRows();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first.first(), 0);
    EXPECT_LT(first.size(), 40);
    chart.focusRow(3);
    ASSERT_NE(chart.nameOf(3), nullptr);
    chart.verticalScrollBar()->setValue(200000);
    const QList<int> later = chart.madeRows();
    EXPECT_TRUE(later.contains(3));  // the focused row stays
    EXPECT_TRUE(later.contains(200000 / 36));
    EXPECT_LT(later.size(), 40);
    // Focusing a far row scrolls it into view.
    chart.focusRow(9999);
    EXPECT_EQ(chart.verticalScrollBar()->value(), chart.verticalScrollBar()->maximum());
    EXPECT_EQ(chart.rowAt(9999 * 36 + 5), 9999);
    EXPECT_EQ(chart.rowAt(-1), -1);
    chart.scrollToX(1'000'000);
    EXPECT_EQ(chart.scrollX(), chart.maximumScrollX());
    EXPECT_EQ(chart.xOf(QDate(2026, 1, 11)), 400);
}

}  // namespace
}  // namespace tallowen
