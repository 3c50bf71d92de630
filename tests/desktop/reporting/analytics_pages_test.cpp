// The analytics pages' rules without a service: the velocity CSV, the flow legend's order and limits, the
// stacked area's geometry, the template name check, the hub's figures and grid, and the
// time-in-status bars, and the project health texts and table order.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPicture>
#include <cstdlib>

#include "core/state/container.h"
#include "core/theme/tl_motion.h"
#include "core/widgets/desk_grouped_bars.h"
#include "desktop/pages/reporting/analytics/parts/save_template_dialog.h"
#include "desktop/pages/reporting/analytics/parts/stacked_area.h"
#include "desktop/pages/reporting/analytics/parts/table.h"
#include "desktop/pages/reporting/analytics/pages/flow_page.h"
#include "desktop/pages/reporting/analytics/hub/hub_page.h"
#include "desktop/pages/reporting/analytics/pages/project_pages.h"
#include "desktop/pages/reporting/analytics/pages/status_time_page.h"
#include "desktop/pages/reporting/analytics/pages/velocity_page.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {
namespace {

// Checks the analytics pages' calculations, texts and orders by calling their functions and small
// widgets directly with made-up data. Most results are compared with exact values, so a change in
// rounding, sorting or wording shows up here first. Texts come from a catalogue looked up by
// language, while number marks may come from a separate QLocale. The sorting tests give each row a
// short id and compare the resulting ids. The few widgets are built without a page around them,
// and sized by hand where their geometry matters.
TEST(VelocityCsv, GuardsQuotesAndWritesNumbersWithADecimal) {
    AnalyticsVelocity v;
    v.series = {
        {.accuracy = 87.5, .committed = 8, .completed = 7, .id = "1", .name = "Sprint 1"},
        {.accuracy = std::nullopt, .committed = 12.5, .completed = 0, .id = "2", .name = "=Cost, \"Q1\""},
        {.accuracy = 100, .committed = 3, .completed = 3, .id = "3", .name = "Review\rPlanning"},
        {.accuracy = 50, .committed = 2, .completed = 1, .id = "4", .name = "-1 day"},
    };
    // A name starting with = or - gets an apostrophe in front, so a spreadsheet takes it as text
    // and not as a formula. Quotes are added just where the content needs them: the second name
    // has a comma and quotes, which are doubled, while '-1 day stays bare. A missing accuracy
    // leaves its field empty, hence the comma at the end of that row. No line break follows the
    // last row.
    EXPECT_EQ(velocityCsv(v),
              QByteArray("Sprint,Committed,Completed,Commitment %\n"
                         "Sprint 1,8.0,7.0,87.5\n"
                         "\"'=Cost, \"\"Q1\"\"\",12.5,0.0,\n"
                         // A carriage return alone would break the row in a spreadsheet: quoted too.
                         "\"Review\rPlanning\",3.0,3.0,100.0\n"
                         "'-1 day,2.0,1.0,50.0"));
    // Without sprints the heading stands alone, again without a line break.
    EXPECT_EQ(velocityCsv(AnalyticsVelocity()), QByteArray("Sprint,Committed,Completed,Commitment %"));
}

TEST(FlowLegend, OrderFollowsTheStoredOrderAndDropsLandInTheirGap) {
    const auto status = [](const char* id) { return AnalyticsFlowStatus{.id = id}; };
    // With nothing stored, the report's own order is used.
    EXPECT_EQ(flowStatusOrder({}, {status("a"), status("b"), status("c")}), (QStringList{"a", "b", "c"}));
    // Kept ids keep their place, gone ones drop out, new ones come last.
    EXPECT_EQ(flowStatusOrder({"c", "x", "a"}, {status("a"), status("b"), status("c")}), (QStringList{"c", "a", "b"}));
    // The target is a gap, counted before the item is taken out. Moving down therefore lands one
    // place lower than the number says: from 0 to gap 3 gives index 2. Moving up needs no such
    // shift: from 3 to gap 0 gives index 0. Gap 4 lies behind the last of four ids and is allowed.
    const QStringList order = {"a", "b", "c", "d"};
    EXPECT_EQ(flowMoved(order, 0, 3), (QStringList{"b", "c", "a", "d"}));  // after the third: third place
    EXPECT_EQ(flowMoved(order, 3, 0), (QStringList{"d", "a", "b", "c"}));
    // Gap 1 is the one right above item 1, so the order stays as it is.
    EXPECT_EQ(flowMoved(order, 1, 1), order);
    EXPECT_EQ(flowMoved(order, 2, 4), (QStringList{"a", "b", "d", "c"}));

    struct Case {
        const char* text;
        std::optional<int> limit;
    };
    // Spaces around a number are ignored. Zero, an empty field and text that is no number all mean
    // "no limit", so callers need not tell them apart.
    for (const Case& c : {Case{"5", 5}, Case{" 12 ", 12}, Case{"0", std::nullopt}, Case{"", std::nullopt},
                          Case{"x", std::nullopt}})
        EXPECT_EQ(flowLimitOf(c.text), c.limit) << c.text;
}

TEST(FlowLegend, AFieldShowsALimitSetElsewhereUnlessItIsBeingTyped) {
    AnalyticsStatusLegendRow row("s1");
    // Two levels are needed: the outer one tells whether onLimit was called at all, the inner one
    // holds the limit it was given, where empty means that the limit was removed.
    std::optional<std::optional<int>> sent;
    row.onLimit = [&](std::optional<int> limit) { sent = limit; };
    row.setStatus("Doing", Qt::blue, true, false, 5);
    EXPECT_EQ(row.limitField()->text(), "5");
    row.limitField()->setText("5");
    row.commit();
    EXPECT_FALSE(sent.has_value());  // the limit in force: nothing to send
    // Zero is read as "no limit". That differs from the 5 in force, so this time the row reports
    // it.
    row.limitField()->setText("0");
    row.commit();
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(*sent, std::nullopt);
    // Cleared from outside (the frame's Clear): the field follows.
    row.setStatus("Doing", Qt::blue, true, false, std::nullopt);
    EXPECT_EQ(row.limitField()->text(), "");
}

TEST(StackedArea, GeometryOfAxisLabelsAndPositions) {
    // The values fit a tenth of the dates, rounded up: 30 gives 3, and 31 gives 4. No more than
    // about ten labels are drawn that way. The step stays at 1 even without dates, so code that
    // divides by it or counts up with it is not handed a zero.
    EXPECT_EQ(AnalyticsStackedArea::labelStep(30), 3);
    EXPECT_EQ(AnalyticsStackedArea::labelStep(1), 1);
    EXPECT_EQ(AnalyticsStackedArea::labelStep(0), 1);
    EXPECT_EQ(AnalyticsStackedArea::labelStep(31), 4);
    // One date has no distance to a next one, and dividing by the number of dates less one would
    // divide by 0. With three dates the last one sits at the right edge, at 200.
    EXPECT_EQ(AnalyticsStackedArea::xOf(0, 1, 200), 100);  // a single date in the middle
    EXPECT_EQ(AnalyticsStackedArea::xOf(2, 3, 200), 200);
    // The second layer has one value for three dates and counts as 0 after it: 1 + 10, then 2,
    // then 3.
    EXPECT_EQ(AnalyticsStackedArea::totals({{Qt::red, "a", {1, 2, 3}}, {Qt::blue, "b", {10}}}, 3),
              (QList<double>{11, 2, 3}));
    // Both ends of the axis get a tick.
    EXPECT_EQ(AnalyticsStackedArea::ticks({.top = 20, .bottom = 0, .step = 5}), (QList<double>{0, 5, 10, 15, 20}));
    // The spoken text rounds to whole numbers, so 2.6 on the second date is read as 3. A layer
    // without values is still named, with 0.
    const AnalyticsStackedArea chart({"d1", "d2"}, {{Qt::red, "To do", {1, 2.6}}, {Qt::blue, "Done", {}}});
    EXPECT_EQ(chart.accessibleText(), "To do 3, Done 0");
}

// The areas' picture, filled pixel by pixel, against the same areas drawn as shapes by the painter (as a
// printer gets them): the same colours in the same places, edges within antialiasing's difference. Steep
// slopes, a layer of no thickness and one that ends early are among them.
TEST(StackedArea, ThePictureOfTheAreasMatchesTheirShapes) {
    // The first layer jumps between 2 and 30 from day to day. The third runs from 5 to 11 and
    // drops to 0 from day 30 on.
    QList<double> steep, flat, gaps;
    for (int d = 0; d < 40; ++d) {
        steep.append(d % 2 ? 30 : 2);
        flat.append(0);
        gaps.append(d < 30 ? 5 + d % 7 : 0);
    }
    QStringList dates;
    for (int d = 0; d < 40; ++d) dates.append(QString::number(d));
    AnalyticsStackedArea chart(dates, {{QColor(220, 38, 38), "a", steep}, {QColor(22, 163, 74), "b", flat},
                                       {QColor(37, 99, 235), "c", gaps}});
    chart.resize(500, AnalyticsStackedArea::kHeight);
    // Brings a running animation to its end, or the two pictures could catch the chart at
    // different moments.
    TlMotion::settle(&chart);
    // At ratio 2 the image has twice the pixels each way while the chart still paints in its own
    // units. This catches pixel work that forgets the ratio.
    for (const qreal ratio : {1.0, 2.0}) {
        QImage pixels(chart.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        pixels.setDevicePixelRatio(ratio);
        pixels.fill(Qt::white);
        chart.render(&pixels);
        // A QPicture records the painter's commands and has no pixels to fill, so the chart draws
        // its areas as shapes here.
        QPicture shapes;
        chart.render(&shapes);
        QImage drawn(chart.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        drawn.setDevicePixelRatio(ratio);
        drawn.fill(Qt::white);
        {
            // The inner block ends the painter before the image is read; the picture is complete
            // just then.
            QPainter p(&drawn);
            p.setRenderHint(QPainter::Antialiasing);
            shapes.play(&p);
        }
        long total = 0, far = 0, coloured = 0;
        // The comparison covers the plot alone, given in device pixels and therefore multiplied by
        // the ratio. The axis texts outside it are drawn the same way in both and would only thin
        // out the average.
        const QRect plot(int(AnalyticsStackedArea::kPlotLeft * ratio), int(AnalyticsStackedArea::kTopRoom * ratio),
                         int((chart.width() - AnalyticsStackedArea::kPlotLeft) * ratio),
                         int(AnalyticsStackedArea::kPlotHeight * ratio));
        // The bottom and right of a QRect are its last pixels, not one past them, so both loops
        // include them.
        for (int y = plot.top(); y <= plot.bottom(); ++y) {
            for (int x = plot.left(); x <= plot.right(); ++x) {
                const QColor a = pixels.pixelColor(x, y), b = drawn.pixelColor(x, y);
                // The channel that differs most decides, so a change of hue is not averaged away
                // by two channels that agree.
                const int diff = std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                           std::abs(a.blue() - b.blue())});
                total += diff;
                if (diff > 60) ++far;
                // Pixels clearly darker than white in some channel. Without this count two blank
                // pictures would pass as equal.
                if (a.red() < 200 || a.green() < 200 || a.blue() < 200) ++coloured;
            }
        }
        const long count = long(plot.width()) * plot.height();
        // The three limits work together: over a twentieth of the plot is coloured, the average
        // difference stays under 1.5 of 255, and fewer than one pixel in 500 is off by more than
        // 60. The average alone would let a small but badly wrong spot pass.
        EXPECT_GT(coloured, count / 20) << ratio;                 // the areas are there
        EXPECT_LT(double(total) / double(count), 1.5) << ratio;   // and where the shapes are
        EXPECT_LT(far, count / 500) << ratio;
    }
}

TEST(AnalyticsTable, HeightHoldsOneToFourteenRows) {
    // Each row takes 42 and a fixed 46 is added. The row count is held between 1 and 14: no rows
    // give 88, three give 172, and fifteen give 634, the same as fourteen.
    EXPECT_EQ(analyticsTableHeight(0), 42 + 46);
    EXPECT_EQ(analyticsTableHeight(3), 3 * 42 + 46);
    EXPECT_EQ(analyticsTableHeight(15), 14 * 42 + 46);
}

TEST(SaveTemplate, NamesMustHoldTextAndAtMostSixtyCharacters) {
    const std::unique_ptr<AppLocalizations> en = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    // The check returns the message to show, or nothing when the name will do. Surrounding spaces
    // are cut off before counting, so the last name passes with 60 letters although 64 characters
    // were typed.
    EXPECT_EQ(AnalyticsSaveTemplateDialog::check(*en, "   "), "Enter a template name");
    EXPECT_EQ(AnalyticsSaveTemplateDialog::check(*en, QString(61, 'a')), "Name must be at most 60 characters");
    EXPECT_EQ(AnalyticsSaveTemplateDialog::check(*en, "  " + QString(60, 'a') + "  "), std::nullopt);
}

TEST(AnalyticsHub, FiguresPerReport) {
    const std::unique_ptr<AppLocalizations> catalogue = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    const AppLocalizations& en = *catalogue;
    const QLocale locale(QStringLiteral("en_US"));
    AnalyticsPlannedTasks planned;
    EXPECT_EQ(analyticsHubFigure(en, locale, planned).metric, "0");
    planned.completed = 5;
    EXPECT_EQ(analyticsHubFigure(en, locale, planned).metric, "5");  // nothing planned: the completed count
    planned.planned = 12;
    // Once something is planned, the figure is the completed count over the planned one.
    EXPECT_EQ(analyticsHubFigure(en, locale, planned).metric, "5/12");

    AnalyticsStatusTime tis;
    // Without an average there is a dash and not a 0, which would read as a measured time.
    EXPECT_EQ(analyticsHubFigure(en, locale, tis).metric, "—");
    tis.avgCycleDays = 1234.56;
    // One decimal, with the locale's grouping mark: 1234.56 becomes 1,234.6.
    EXPECT_EQ(analyticsHubFigure(en, locale, tis).metric, "1,234.6");

    const AnalyticsHealth health{.atRisk = 2, .notSet = 1, .offTrack = 1, .onTrack = 5};
    // At risk and off track are added, 2 + 1, out of all nine projects. The one without a health
    // counts in the total but not among the three.
    EXPECT_EQ(analyticsHubFigure(en, locale, health).metric, "3 of 9");
    EXPECT_EQ(analyticsHubFigure(en, locale, health).numbers, (QList<double>{5, 2, 1, 1}));

    AnalyticsVelocity velocity;
    velocity.avgVelocity = 8.5;
    EXPECT_EQ(analyticsHubFigure(en, locale, velocity).metric, "9");  // halves away from zero

    AnalyticsBudget budget;
    budget.utilizationPct = 80.25;
    // Exactly half a step, 80.25, goes up to 80.3.
    EXPECT_EQ(analyticsHubFigure(en, locale, budget).metric, "80.3%");

    // The flow sums every status on each of the last ten dates; a short list counts 0 where it ends.
    AnalyticsFlow flow;
    for (int i = 0; i < 12; ++i) flow.dates.append(QString::number(i));
    flow.counts.insert("a", QList<double>(12, 1));
    flow.counts.insert("b", {5, 5, 5, 5});
    const QList<double> sums = analyticsHubFigure(en, locale, flow).numbers;
    // Twelve dates give ten sums, so the first two dates are left out and sum 0 belongs to date 2.
    // The size is asserted first because the lines below index into the list.
    ASSERT_EQ(sums.size(), 10);
    EXPECT_EQ(sums.first(), 6);  // date 2: both statuses
    EXPECT_EQ(sums[2], 1);       // date 4: "b" has ended
}

TEST(AnalyticsHub, CardsShowTheSampleUntilTheirReportHasNumbers) {
    const std::unique_ptr<AppLocalizations> catalogue = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    Container container;
    AnalyticsHubCard card(container, AnalyticsReport::utilization, *catalogue);
    // A new card has a dash for its figure and draws sample values, so the chart is not blank
    // while the report loads.
    EXPECT_EQ(card.metricText(), "—");
    EXPECT_EQ(card.chartValues(), analyticsHubSample(AnalyticsReport::utilization));
    card.setFigure(AnalyticsHubFigure{"50%", {}});  // arrived without rows: the sample stays
    EXPECT_EQ(card.metricText(), "50%");
    EXPECT_EQ(card.chartValues(), analyticsHubSample(AnalyticsReport::utilization));
    // Ten bars of the first ten, scaled to the largest of all and at least 12.
    QList<double> numbers{1, 50, 100, 10, 10, 10, 10, 10, 10, 10, 200};
    // The eleventh number, 200, gets no bar but still sets the scale. So 100 becomes 50 and 50
    // becomes 25, while 1 and 10 would come to 0.5 and 5 and are lifted to 12.
    card.setFigure(AnalyticsHubFigure{"50%", numbers});
    EXPECT_EQ(card.chartValues(), (QList<double>{12, 25, 50, 12, 12, 12, 12, 12, 12, 12}));
    EXPECT_EQ(card.accessibleName(), "Open Utilization");
}

TEST(AnalyticsHub, GridColumnsFollowTheWidth) {
    // The width decides the number of columns, but there are never more than there are cards: 5000
    // would hold more than nine.
    EXPECT_EQ(AnalyticsCardGrid::columnsFor(700, 9), 3);
    EXPECT_EQ(AnalyticsCardGrid::columnsFor(460, 9), 2);
    EXPECT_EQ(AnalyticsCardGrid::columnsFor(200, 9), 1);
    EXPECT_EQ(AnalyticsCardGrid::columnsFor(5000, 9), 9);
    // Two per row: the fifth row holds one card in a cell as wide as the others.
    QList<QWidget*> cards;
    // Each card asks for a different height, 100 to 108, so the checks below can tell whether a
    // row takes its tallest card's height.
    for (int i = 0; i < 9; ++i) {
        auto* card = new QWidget;
        card->setMinimumHeight(100 + i);
        cards.append(card);
    }
    AnalyticsCardGrid grid(cards);
    // The height is asked for at the same width that is set. Showing the grid matters as well: Qt
    // holds back the resize of a hidden widget, so the positions would not be settled yet.
    grid.resize(460, grid.heightForWidth(460));
    grid.show();
    EXPECT_EQ(cards[8]->width(), cards[7]->width());
    EXPECT_EQ(cards[8]->x(), 0);
    // The gap between columns is 14, and the same gap separates the rows.
    EXPECT_EQ(cards[1]->x(), cards[0]->width() + 14);
    EXPECT_EQ(cards[0]->height(), cards[1]->height());  // the row shares its tallest card's height
    // Card 2 is the first of the second row, which starts below the height the first row's two
    // cards share.
    EXPECT_EQ(cards[2]->y(), cards[1]->height() + 14);
}

TEST(StatusTimeBars, BlocksShareTheLongestRowAndKeepTwoPixels) {
    const AnalyticsBarRow zero{"zero", {{Qt::red, "a", 0}, {Qt::blue, "b", 0}}};
    const AnalyticsBarRow big{"big", {{Qt::red, "a", 6}, {Qt::blue, "b", 2}}};
    // A row's length is the sum of its parts, here 6 + 2. No rows, or rows of zeros, give 0.
    EXPECT_EQ(AnalyticsHorizontalBars::longestOf({zero, big}), 8);
    EXPECT_EQ(AnalyticsHorizontalBars::longestOf({zero}), 0);
    EXPECT_EQ(AnalyticsHorizontalBars::longestOf({}), 0);
    // 500 wide, two blocks: 500 - 96 - 4 = 400 to share.
    EXPECT_EQ(AnalyticsHorizontalBars::blockWidths(big, 8, 500), (QList<qreal>{300, 100}));
    // A block of 0 keeps two pixels, so it can still be seen next to rows that have time in them.
    // When the longest row is 0 there is nothing to scale by, and the blocks vanish.
    EXPECT_EQ(AnalyticsHorizontalBars::blockWidths(zero, 8, 500), (QList<qreal>{2, 2}));  // beside larger rows
    EXPECT_EQ(AnalyticsHorizontalBars::blockWidths(zero, 0, 500), (QList<qreal>{0, 0}));  // every row at 0

    const auto part = [](double v) { return AnalyticsBarPart{Qt::red, "n", v}; };
    EXPECT_EQ(AnalyticsMiniBar::weights({part(0)}), QList<int>());  // "—"
    // The parts cancel out to a total of 0, so there are no shares to work out, just as with a
    // single 0.
    EXPECT_EQ(AnalyticsMiniBar::weights({part(-1), part(1)}), QList<int>());
    // The weights are thousandths of the total: 1 of 4 is 250 and 3 of 4 is 750. A part of 0 gets
    // none.
    EXPECT_EQ(AnalyticsMiniBar::weights({part(1), part(0), part(3)}), (QList<int>{250, 0, 750}));
    // The tiny part would round to 0 and disappear, so it is raised to 1. The weights can then add
    // up to more than 1000, here 1001; they are proportions, not exact shares.
    EXPECT_EQ(AnalyticsMiniBar::weights({part(0.0001), part(1000)}), (QList<int>{1, 1000}));

    const std::unique_ptr<AppLocalizations> catalogue = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    // The same sort value has two labels, as the table lists statuses in one view and tasks in the
    // other.
    EXPECT_EQ(tisSortLabel(*catalogue, TisSort::nameAsc, TisView::aggregate), "Status name");
    EXPECT_EQ(tisSortLabel(*catalogue, TisSort::nameAsc, TisView::perIssue), "Task name");
}

TEST(ProjectHealth, SharesBudgetTextsAndTheTableOrder) {
    // 5, 2, 1, 0: the legend's shares; all 0: the counts alone.
    EXPECT_EQ(analyticsShareText(5, 8), "5 (63%)");
    EXPECT_EQ(analyticsShareText(2, 8), "2 (25%)");
    EXPECT_EQ(analyticsShareText(1, 8), "1 (13%)");
    EXPECT_EQ(analyticsShareText(0, 8), "0 (0%)");
    // Without a total there is no share to divide out, so the percentage is left off.
    EXPECT_EQ(analyticsShareText(0, 0), "0");
    const std::unique_ptr<AppLocalizations> catalogue = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    // Each health is spoken, including the one left at 0, and in a fixed order.
    EXPECT_EQ(analyticsHealthSpoken(*catalogue, AnalyticsHealth{.atRisk = 2, .offTrack = 1, .onTrack = 5}),
              "On track 5, At risk 2, Off track 1, Not set 0");

    const QLocale en(QStringLiteral("en_US"));
    // A budget of 0 gives a dash even though a percentage is filled in. A share above 100 is shown
    // as it is, not cut off at 100.
    EXPECT_EQ(analyticsBudgetUsedText(en, AnalyticsHealthRow{.budget = 0, .budgetUsedPct = 40}), "—");
    EXPECT_EQ(analyticsBudgetUsedText(en, AnalyticsHealthRow{.budget = 100, .budgetUsedPct = 104.5}), "104.5%");
    // Whole percentages carry no decimal, others get one.
    EXPECT_EQ(analyticsPct(en, 1234), "1,234%");
    EXPECT_EQ(analyticsPct(en, 12.34), "12.3%");

    // A fixed moment keeps the dates independent of the day the test runs.
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);
    const QList<AnalyticsHealthRow> rows = {
        {.due = at, .projectId = "a", .projectName = "beta"},
        {.due = std::nullopt, .projectId = "b", .projectName = "Alpha"},
        {.due = at.addDays(-1), .projectId = "c", .projectName = "gamma"},
    };
    const auto ids = [](const QList<AnalyticsHealthRow>& list) {
        QStringList out;
        for (const AnalyticsHealthRow& r : list) out.append(r.projectId);
        return out;
    };
    // Without a sort the rows stay in the order given, and so they do for the "lead" column
    // further down.
    EXPECT_EQ(ids(analyticsHealthSorted(rows, std::nullopt)), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(ids(analyticsHealthSorted(rows, TlSort{"due", true})), (QStringList{"b", "c", "a"}));  // none first
    EXPECT_EQ(ids(analyticsHealthSorted(rows, TlSort{"project", true})), (QStringList{"b", "a", "c"}));
    EXPECT_EQ(ids(analyticsHealthSorted(rows, TlSort{"project", false})), (QStringList{"c", "a", "b"}));
    EXPECT_EQ(ids(analyticsHealthSorted(rows, TlSort{"lead", true})), (QStringList{"a", "b", "c"}));  // not sortable
}

TEST(PlannedTasks, VarianceTextsAndTheirSigns) {
    const std::unique_ptr<AppLocalizations> catalogue = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    const std::unique_ptr<AppLocalizations> german = lookupAppLocalizations(QLocale(QStringLiteral("de")));
    const QLocale en(QStringLiteral("en_US"));
    EXPECT_EQ(analyticsAverageVariance(*catalogue, 0), "0d");
    // At most one decimal, with the half going up, and none for a whole number such as -3.
    EXPECT_EQ(analyticsAverageVariance(*catalogue, 1.25), "1.3d");
    EXPECT_EQ(analyticsAverageVariance(*catalogue, -3), "-3d");
    // Just the number is compared, since the unit that follows is the translation's matter.
    EXPECT_TRUE(analyticsAverageVariance(*german, 1234.5).startsWith("1.234,5"));  // the interface language's marks
    EXPECT_EQ(analyticsVarianceDays(*catalogue, en, 0), "0 days");
    // A delay gets an explicit plus sign, while 0 gets none.
    EXPECT_EQ(analyticsVarianceDays(*catalogue, en, 2), "+2 days");
    const QList<AnalyticsPlannedTasksRow> rows = {{.projectId = "a", .varianceDays = 2},
                                                  {.projectId = "b", .varianceDays = -3},
                                                  {.projectId = "c", .varianceDays = 0}};
    // Descending by signed value: 2, 0, -3. Sorted by size alone, the -3 would come first.
    const QList<AnalyticsPlannedTasksRow> sorted = analyticsPlannedSorted(rows, TlSort{"variance", false});
    EXPECT_EQ(sorted.first().projectId, "a");
    EXPECT_EQ(sorted.last().projectId, "b");
}

TEST(Milestones, TheChartTakesTheLatestPlannedDatesEarliestFirst) {
    const QDateTime base = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);
    QList<AnalyticsMilestoneRow> rows;
    // Each id is also the number of days after the base, so the ids in the result tell which dates
    // were chosen.
    for (int i = 0; i < 35; ++i) rows.append({.id = QString::number(i), .planned = base.addDays(i)});
    rows.append({.id = "undated"});
    const QList<AnalyticsMilestoneRow> chart = analyticsMilestoneChartRows(rows);
    // Of 35 dated rows the latest 20 remain, days 15 to 34. The undated row has no place while
    // enough dated ones exist.
    ASSERT_EQ(chart.size(), 20);
    EXPECT_EQ(chart.first().id, "15");
    EXPECT_EQ(chart.last().id, "34");
    // Fewer than 20 dated: the undated ones come in at the left end.
    const QList<AnalyticsMilestoneRow> few = analyticsMilestoneChartRows(rows.mid(30));
    ASSERT_EQ(few.size(), 6);
    EXPECT_EQ(few.first().id, "undated");
    EXPECT_EQ(few.last().id, "34");
    // In the table, unlike in a full chart, the undated row takes part, and it sorts before the
    // dates.
    EXPECT_EQ(analyticsMilestonesSorted(rows, TlSort{"planned", true}).first().id, "undated");
}

TEST(Utilization, AverageColourLevelsAndTheStatusOrder) {
    const TlColors& c = TlColors::light();
    struct Case {
        double pct;
        QColor colour;
    };
    // Exactly 80 is still amber and exactly 100 still green; the next colour begins just above.
    // NaN fails both comparisons and so ends up green.
    for (const Case& k : {Case{80, c.amber}, Case{80.1, c.green}, Case{100, c.green}, Case{100.1, c.red},
                          Case{std::nan(""), c.green}})
        EXPECT_EQ(analyticsUtilizationColor(c, k.pct), k.colour) << k.pct;
    const QList<AnalyticsUtilizationRow> rows = {{.level = UtilizationLevel::under, .memberId = "u", .role = "b"},
                                                 {.level = UtilizationLevel::over, .memberId = "o"},
                                                 {.level = UtilizationLevel::optimal, .memberId = "p", .role = "A"}};
    const auto ids = [](const QList<AnalyticsUtilizationRow>& list) {
        QStringList out;
        for (const AnalyticsUtilizationRow& r : list) out.append(r.memberId);
        return out;
    };
    // The order goes from over through optimal to under. The rows start with the under one, so an
    // unsorted list would fail.
    EXPECT_EQ(ids(analyticsUtilizationSorted(rows, TlSort{"status", true})), (QStringList{"o", "p", "u"}));
    EXPECT_EQ(ids(analyticsUtilizationSorted(rows, TlSort{"role", true})), (QStringList{"o", "p", "u"}));  // none first
}

TEST(TimeReport, ChartProjectsAndRowKeys) {
    const QDateTime base = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);
    QList<AnalyticsTimeProject> projects;
    projects.append({.projectId = "undated"});
    // The dated projects are one second apart, with the highest number the newest.
    for (int i = 0; i < 29; ++i) projects.append({.projectId = QString::number(i), .updatedAt = base.addSecs(i)});
    // With false the chart gets the 20 latest, newest first, so ids 28 down to 9. With true,
    // further down, all 30 come back and the undated one goes last.
    const QList<AnalyticsTimeProject> latest = analyticsTimeChartProjects(projects, false);
    ASSERT_EQ(latest.size(), 20);
    EXPECT_EQ(latest.first().projectId, "28");
    EXPECT_TRUE(std::none_of(latest.begin(), latest.end(), [](const auto& p) { return p.projectId == "undated"; }));
    const QList<AnalyticsTimeProject> all = analyticsTimeChartProjects(projects, true);
    ASSERT_EQ(all.size(), 30);
    EXPECT_EQ(all.last().projectId, "undated");
    // The key joins member and project, because one person has a row for each project and the
    // member's id alone would not be unique.
    EXPECT_EQ(analyticsTimeRowKey({.memberId = "m1", .projectId = "p1"}), "m1:p1");
    EXPECT_EQ(analyticsTimeRowKey({.memberId = "m1", .projectId = "p2"}), "m1:p2");
}

TEST(Budget, PageCurrencyAlertOrderAndABarPerCurrency) {
    const AnalyticsBudgetRow eurNoBudget{.currency = "EUR", .hasBudget = false, .projectId = "e"};
    const AnalyticsBudgetRow gbp{.currency = "GBP", .hasBudget = true, .projectId = "g"};
    // The first row that has a budget decides the currency, even when a row without one stands
    // before it. If none has a budget the first row's currency is used, and an empty list falls
    // back to USD.
    EXPECT_EQ(analyticsPageCurrency({eurNoBudget, gbp}), "GBP");
    EXPECT_EQ(analyticsPageCurrency({eurNoBudget}), "EUR");
    EXPECT_EQ(analyticsPageCurrency({}), "USD");

    QList<AnalyticsBudgetRow> rows = {{.alert = BudgetAlert::none, .projectId = "n"},
                                      {.alert = BudgetAlert::ok, .client = "Zed", .projectId = "o"},
                                      {.alert = BudgetAlert::high, .client = "amber", .projectId = "h"},
                                      {.alert = BudgetAlert::watch, .projectId = "w"}};
    const auto ids = [](const QList<AnalyticsBudgetRow>& list) {
        QStringList out;
        for (const AnalyticsBudgetRow& r : list) out.append(r.projectId);
        return out;
    };
    // The most pressing alert comes first, and rows without an alert come last.
    EXPECT_EQ(ids(analyticsBudgetSorted(rows, TlSort{"alert", true})), (QStringList{"h", "w", "o", "n"}));
    // Rows without a client come first and keep their given order, n before w. Case is ignored:
    // comparing raw characters would put Zed before amber.
    EXPECT_EQ(ids(analyticsBudgetSorted(rows, TlSort{"client", true})), (QStringList{"n", "w", "h", "o"}));

    // A chart of mixed currencies writes each group's values in its own currency.
    DeskGroupedBars bars({"gbp", "eur"}, {{Qt::blue, "Budget", {100, 200}}}, [](double v) { return "GBP " + QString::number(v); },
                         300);
    // One format for each group. The empty one for the first group leaves it with the chart's own
    // format, which writes GBP.
    bars.setGroupFormats({{}, [](double v) { return "EUR " + QString::number(v); }});
    // The bars' rectangles depend on the widget's size, so it is set before they are asked for.
    bars.resize(400, bars.heightForWidth(400));
    // The first number picks the series and the second the group, so this is the bar worth 200.
    const QPoint inEur = bars.barRect(0, 1).center().toPoint();
    const QPoint inGbp = bars.barRect(0, 0).center().toPoint();
    EXPECT_TRUE(bars.tooltipAt(inEur).endsWith("EUR 200")) << bars.tooltipAt(inEur).toStdString();
    EXPECT_TRUE(bars.tooltipAt(inGbp).endsWith("GBP 100")) << bars.tooltipAt(inGbp).toStdString();
}

}  // namespace
}  // namespace tallowen
