// The time-chart frame: it makes widgets only for the rows in view, keeps the focused row while
// scrolling, and moves the keyboard focus row by row. The faces of the timeline's and the roadmap's bars
// show where a faint bar starts and ends in both themes.
#include <gtest/gtest.h>

#include <algorithm>

#include <QCoreApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_theme.h"
#include "desktop/pages/project/roadmap/roadmap_rows.h"
#include "desktop/widgets/time_chart/desk_time_chart.h"
#include "desktop/widgets/time_chart/timeline_charts.h"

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

// A strip with a control that Tab stops at.
class ChartBarsFake : public ChartRowsFake {
public:
    void makeStrip(int row, QWidget* strip) override {
        auto* bar = new QWidget(strip);
        bar->setObjectName(QStringLiteral("bar%1").arg(row));
        bar->setFocusPolicy(Qt::StrongFocus);
    }
};

// Rows made again by a scroll, down, back up past the first or a little up, take their place in the Tab order:
// after what comes before the chart and before what follows it, top to bottom, each name before its bar.
TEST(TimeChart, RowsMadeByAScrollKeepTheReadingOrder) {
    ChartBarsFake rows;
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* before = new QPushButton(QStringLiteral("Before"));
    column->addWidget(before);
    auto* chart = new DeskTimeChart(250, &rows);
    column->addWidget(chart, 1);
    chart->setScale(QDate(2026, 1, 1), 60, DeskTimeZoom::days);
    chart->setRows(QList<int>(400, 36));
    // Made after the rows: they stand before it in the Tab order from the start.
    auto* after = new QPushButton(QStringLiteral("After"));
    column->addWidget(after);
    window.resize(900, 600);
    window.show();
    const auto stopsBetween = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<QWidget*> stops;
        for (QWidget* w = before->nextInFocusChain(); w != after; w = w->nextInFocusChain()) {
            if (w == before) {
                ADD_FAILURE() << "the chain does not reach the control after the chart";
                break;
            }
            if (w->focusPolicy() & Qt::TabFocus) stops.append(w);
        }
        return stops;
    };
    for (const int offset : {0, 6000, 0, 3000, 2400}) {
        SCOPED_TRACE(offset);
        chart->verticalScrollBar()->setValue(offset);
        QList<QWidget*> expected;
        for (int row : chart->madeRows()) {
            expected << chart->nameOf(row) << chart->stripOf(row)->findChild<QWidget*>(QStringLiteral("bar%1").arg(row));
        }
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(stopsBetween(), expected);
    }
}

// A bar face painted on the surface of a themed row, as the chart shows it.
QImage paintedOnSurface(QWidget* face, const TlColors& c) {
    QImage image(face->size(), QImage::Format_ARGB32);
    image.fill(c.surface);
    face->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

TEST(TimelineBars, FaintSharesShowTheirEdgeAtThreeToOneInBothThemes) {
    for (const TlThemeMode mode : {TlThemeMode::light, TlThemeMode::dark}) {
        QWidget row;
        auto* theme = new TlTheme(&row);
        theme->setReduceMotion(true);
        theme->setMode(mode);
        const TlColors& c = theme->colors();
        const char* name = mode == TlThemeMode::dark ? "dark" : "light";

        // A project in a dark blue: 2 done, 3 doing, 5 remaining over 200 px (done 0..40, doing 40..100).
        TimelineProject project;
        project.color = QStringLiteral("#164c9b");
        project.done = 2;
        project.doing = 3;
        project.todo = 5;
        project.total = 10;
        auto* face = new TimelineProjectFace(project, &row);
        face->setGeometry(0, 0, 200, 30);
        const QImage bar = paintedOnSurface(face, c);
        // The remaining share keeps its faint fill inside and has an edge that shows.
        EXPECT_LT(tlContrast(bar.pixelColor(150, 15), c.surface), 3.0) << name;
        EXPECT_GE(tlContrast(bar.pixelColor(150, 0), c.surface), 3.0) << name << ": remaining share's edge";
        EXPECT_GE(tlContrast(bar.pixelColor(150, 29), c.surface), 3.0) << name;
        // The done share's green shows too (a light green alone is 2.6:1 on white).
        EXPECT_GE(tlContrast(bar.pixelColor(20, 0), c.surface), 3.0) << name << ": done share's edge";
        // No rim runs down between two shares.
        EXPECT_EQ(bar.pixelColor(101, 15), bar.pixelColor(150, 15)) << name;
        // The count "2/10" stands on the done share's green and reads on it at 4.5:1 (light ink on the dark
        // theme's green was 2.6:1): its strongest pixel against the green.
        double label = 1;
        for (int x = 8; x < 38; ++x)
            for (int y = 6; y < 24; ++y) label = std::max(label, tlContrast(bar.pixelColor(x, y), c.green));
        EXPECT_GE(label, 4.5) << name << ": the count on the done share";

        // A project without tasks, a done task and a faded roadmap bar: faint fills with an edge that shows.
        TimelineProject empty = project;
        empty.color = QStringLiteral("#6366f1");
        empty.total = empty.done = empty.doing = empty.todo = 0;
        QList<QWidget*> faint{new TimelineProjectFace(empty, &row),
                              new TimelineTaskFace(QStringLiteral("#0ea5e9"), true, &row),
                              new RoadmapBarFace(colorFromHex(QStringLiteral("#14b8a6")), true, QString(), &row)};
        for (QWidget* other : faint) {
            other->setGeometry(0, 0, 120, 20);
            const QImage image = paintedOnSurface(other, c);
            EXPECT_LT(tlContrast(image.pixelColor(60, 10), c.surface), 3.0) << name << ": " << other->metaObject()->className();
            EXPECT_GE(tlContrast(image.pixelColor(60, 0), c.surface), 3.0) << name << ": " << other->metaObject()->className();
        }
    }
}

}  // namespace
}  // namespace tallowen
