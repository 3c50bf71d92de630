// Chart maths and geometry: nice steps, axes, axis numbers, compact numbers, grouped bars, rings and the
// doughnut's hit test and hover.
#include <QMouseEvent>
#include <cmath>

#include "core/utils/number_texts.h"
#include "core/widgets/desk_chart_axes.h"
#include "core/widgets/desk_doughnut.h"
#include "core/widgets/desk_grouped_bars.h"
#include "core/widgets/tl_chart_motion.h"
#include "tests/core/widgets/kit_fixture.h"

namespace tallowen {
namespace {

using test::KitTest;

constexpr double kPi = 3.14159265358979323846;

TEST(ChartMaths, NiceStepAimsAtFourIntervals) {
    const std::pair<double, double> cases[] = {{1, 0.5},      {7, 2},    {12, 5},     {40, 10},  {100, 50},
                                               {150, 50},     {999, 500}, {1000, 500}, {4000, 1000},
                                               {0.3, 0.1},    {0, 1},    {-5, 1}};
    for (const auto& [range, step] : cases) EXPECT_NEAR(DeskGroupedBars::niceStep(range), step, 1e-12) << range;
}

TEST(ChartMaths, AxisTopsAreRoundFigures) {
    // The top is the tick count times a rounded step, and 2.5 is a valid step here: 7 / 3 = 2.33
    // becomes 2.5 and the top 7.5. The minimum step is a floor: a maximum of 1 in three ticks has
    // step 0.5 and top 1.5, but with a floor of 1 it ends at 3.
    struct Case {
        double maximum;
        int ticks;
        double minStep;
        double top;
    };
    // 14.3 in three steps read 4.8 / 9.5 before; a maximum of 1 in three steps 0.3 / 0.7.
    const Case cases[] = {{14.3, 3, 0, 15}, {1, 3, 0, 1.5}, {1, 3, 1, 3},   {9.5, 4, 0, 10},
                          {4, 4, 0, 4},     {0.6, 4, 0, 0.8}, {130, 4, 0, 200}, {0, 3, 1, 3}, {7, 3, 0, 7.5}};
    for (const Case& c : cases) EXPECT_NEAR(deskNiceTop(c.maximum, c.ticks, c.minStep), c.top, 1e-9) << c.maximum;
}

// Axes that choose their number of steps end at the closest round top; duration axes step by spans of time.
TEST(ChartMaths, AxesPickTheStepsThatFitAndDurationsStepByRoundSpans) {
    // 25.25 days read 0 / 6.31 / 12.63 / 18.94 / 25.25 before.
    const struct {
        double maximum;
        double minStep;
        // Top and number of steps. 25.25 ends at 30 in three steps of 10, and 10.5 at 12.5 in five
        // steps of 2.5. An empty axis still gets three steps of the minimum, 0.75 in all.
        DeskNiceAxis axis;
    } counts[] = {{25.25, 0.25, {30, 3}}, {10.5, 0.25, {12.5, 5}}, {9, 0.25, {10, 4}}, {0, 0.25, {0.75, 3}},
                  {20, 0, {20, 4}},       {0.7, 0, {0.75, 3}}};
    for (const auto& c : counts) EXPECT_EQ(deskNiceAxis(c.maximum, c.minStep), c.axis) << c.maximum;

    // The duration axis takes seconds; these keep the table readable.
    constexpr double kMinute = 60, kHour = 3600;
    // 23 h read 0m / 5h 45m / 11h 30m / 17h 15m / 23h before.
    const struct {
        double seconds;
        // 23 h ends at 24 h in four steps of 6 h, and 2.5 h fits exactly in five steps of 30 min.
        // Zero and negative spans fall back to three steps of one minute.
        DeskNiceAxis axis;
    } spans[] = {{23 * kHour, {24 * kHour, 4}},  {6.75 * kHour, {8 * kHour, 4}}, {50 * kMinute, {50 * kMinute, 5}},
                 {7 * kMinute, {8 * kMinute, 4}}, {100 * kHour, {100 * kHour, 4}}, {2.5 * kHour, {2.5 * kHour, 5}},
                 {0, {3 * kMinute, 3}},          {-5, {3 * kMinute, 3}}};
    for (const auto& c : spans) {
        const DeskNiceAxis axis = deskNiceDurationAxis(c.seconds);
        EXPECT_EQ(axis, c.axis) << c.seconds;
        // Whatever step is picked, the top must not lie below the data, or the highest bar would
        // leave the plot.
        EXPECT_GE(axis.top, c.seconds);
    }
}

TEST(ChartMaths, AxisLabelsThinToFitAndStayInside) {
    EXPECT_EQ(deskLabelStep(60, 40), 1);
    // A label 40 wide needs more than two columns of 18, so the count is rounded up to 3. A column
    // width of 0, below, gives 1 instead of a division by zero.
    EXPECT_EQ(deskLabelStep(18, 40), 3);  // 60 days in 1100 px: every third day
    EXPECT_EQ(deskLabelStep(0, 40), 1);
    // The first and last labels move in from the edges instead of being cut there.
    EXPECT_DOUBLE_EQ(deskLabelCentre(10, 40, 0, 500), 20);
    // Half of the 40 px label is 20, so its centre is kept between 20 and 480: 10 moves to 20, 495
    // to 480, and 250 stays.
    EXPECT_DOUBLE_EQ(deskLabelCentre(495, 40, 0, 500), 480);
    EXPECT_DOUBLE_EQ(deskLabelCentre(250, 40, 0, 500), 250);
}

TEST(ChartMaths, AxisAlwaysHoldsZero) {
    struct Case {
        QList<double> values;
        // Top, bottom and step. 120 and -30 span 150, which gives a step of 50 and ends at 150 and
        // -50. With no value above zero the axis still reaches one step up: -4 and -1 end at a top
        // of 1.
        DeskAxisRange axis;
    };
    const Case cases[] = {
        {{0}, {0.5, 0, 0.5}},
        {{}, {0.5, 0, 0.5}},
        {{120, -30}, {150, -50, 50}},
        {{3, 5, 8}, {8, 0, 2}},
        {{-4, -1}, {1, -4, 1}},
    };
    for (const Case& c : cases) {
        // An empty list is valid input and gives the same axis as a single 0.
        const DeskAxisRange a = DeskGroupedBars::axisFor(c.values);
        EXPECT_NEAR(a.top, c.axis.top, 1e-12);
        EXPECT_NEAR(a.bottom, c.axis.bottom, 1e-12);
        EXPECT_NEAR(a.step, c.axis.step, 1e-12);
    }
}

TEST(ChartMaths, AxisNumbersAreShort) {
    // The form is chosen before rounding. 9999 is below 10000, so it keeps one decimal and reads
    // 10.0k, while 10000 reads 10k. In the same way 999.6 is below 1000 and rounds to 1000 without
    // a k.
    const std::pair<double, const char*> cases[] = {
        {1000, "1.0k"}, {1500, "1.5k"}, {9999, "10.0k"}, {10000, "10k"}, {12345, "12k"}, {2.0, "2"},
        {2.5, "2.5"},   {0, "0"},       {999, "999"},    {999.6, "1000"}, {12, "12"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(deskAxisNumber(value), QString::fromUtf8(text)) << value;
    // In the interface language's marks: the same digits, the German decimal comma.
    const QLocale german(QLocale::German, QLocale::Germany);
    // The halves matter here: 0.35 has to read 0,4 and 1250 has to read 1,3k, although 0.35 is
    // stored slightly below its decimal value and plain formatting could round it down.
    const std::pair<double, const char*> germanCases[] = {{2.5, "2,5"},   {1500, "1,5k"}, {12345, "12k"},
                                                          {999.6, "1000"}, {0.35, "0,4"},  {1250, "1,3k"},
                                                          {2450, "2,5k"},  {12500, "13k"}};
    for (const auto& [value, text] : germanCases)
        EXPECT_EQ(deskAxisNumberIn(value, german), QString::fromUtf8(text)) << value;
    EXPECT_EQ(deskAxisNumberIn(2.5, QLocale(QLocale::English, QLocale::UnitedStates)), QStringLiteral("2.5"));
}

TEST(ChartMaths, CompactNumbersInTheFiveLanguages) {
    // The locale data puts a no-break space between number and word, so a comparison with an
    // ordinary space would fail.
    const QChar nbsp(0x00A0);
    const std::pair<const char*, QString> cases[] = {
        {"en", QStringLiteral("1.5K")},
        {"de", QStringLiteral("1500")},
        {"es", QStringLiteral("1,5") + nbsp + QStringLiteral("mil")},
        {"pt", QStringLiteral("1,5") + nbsp + QStringLiteral("mil")},
        {"sq", QStringLiteral("1,5") + nbsp + QStringLiteral("mijë")},
    };
    for (const auto& [language, text] : cases) EXPECT_EQ(compactNumber(1500, QLocale(language)), text) << language;
    EXPECT_EQ(compactNumber(2.5, QLocale("de")), "2,5");
    EXPECT_EQ(compactNumber(-1500, QLocale("en")), "-1.5K");
    // German leaves 1500 written out but does shorten millions.
    EXPECT_EQ(compactNumber(1500000, QLocale("de")), QStringLiteral("1,5") + nbsp + QStringLiteral("Mio."));
}

class GroupedBarsTest : public KitTest {
protected:
    // Reduced motion is set before the chart is made, so the bars stand at full height once the
    // window has settled. The formatter's "h" suffix shows up again in the tooltip text.
    DeskGroupedBars* chart(const QList<DeskBarSeries>& series, const QStringList& labels = {"Jan", "Feb", "Mar"}) {
        theme->setReduceMotion(true);
        auto* bars = add(new DeskGroupedBars(labels, series, [](double v) { return deskAxisNumber(v) + "h"; }, 220));
        show();
        settle();
        return bars;
    }
};

TEST_F(GroupedBarsTest, GroupLabelsFitTurnOrThin) {
    // The plan depends on the labels and the width passed in, so the chart is neither shown nor
    // given values.
    const auto plan = [](const QStringList& labels, int width) {
        DeskGroupedBars chart(labels, {{Qt::blue, QStringLiteral("a"), {}}}, nullptr, 200);
        return chart.labelPlan(width);
    };
    // Short labels with room: all of them, level.
    const DeskGroupedBars::LabelPlan months = plan({"Jan", "Feb", "Mar"}, 600);
    EXPECT_EQ(months.step, 1);
    EXPECT_FALSE(months.turned);
    EXPECT_EQ(months.texts, (QStringList{"Jan", "Feb", "Mar"}));
    // Long names in few columns turn instead of each becoming "…", and the label row grows for them.
    QStringList names;
    for (int i = 0; i < 8; ++i) names.append(QStringLiteral("Milestone number %1 of the launch").arg(i));
    // Eight columns in 800 px are at most 100 px each, too narrow for these names to lie level.
    const DeskGroupedBars::LabelPlan turned = plan(names, 800);
    EXPECT_TRUE(turned.turned);
    EXPECT_EQ(turned.step, 1);
    // Turned labels need more height than the fixed row for level ones.
    EXPECT_GT(turned.rowHeight, DeskGroupedBars::kLabelRow);
    for (const QString& text : turned.texts) EXPECT_GE(text.size(), 8) << text.toStdString();
    // Sixty days in a wide chart: every few days a whole label, the others left out.
    QStringList days;
    for (int i = 1; i <= 60; ++i) days.append(QStringLiteral("Mar %1").arg(i));
    const DeskGroupedBars::LabelPlan thinned = plan(days, 1100);
    EXPECT_FALSE(thinned.turned);
    // Sixty columns in 1100 px are about 18 px each, too narrow for every label. The exact step
    // depends on the font, so only a step above 1 is required.
    EXPECT_GT(thinned.step, 1);
    // The plan keeps one text per group, empty for those left out, so an index still matches its
    // group.
    for (int i = 0; i < days.size(); ++i)
        EXPECT_EQ(thinned.texts.at(i), i % thinned.step == 0 ? days.at(i) : QString()) << i;
    // A chart taller by its turned labels tells its layout so.
    DeskGroupedBars chart(names, {{Qt::blue, QStringLiteral("a"), {}}}, nullptr, 200);
    // Same base height of 200 and same width as the chart above, so a difference can only come
    // from the label row.
    DeskGroupedBars level({"Jan"}, {{Qt::blue, QStringLiteral("a"), {}}}, nullptr, 200);
    EXPECT_GT(chart.heightForWidth(800), level.heightForWidth(800));
}

TEST_F(GroupedBarsTest, BarsOfAGroupStand18Apart) {
    const QColor c(Qt::blue);
    DeskGroupedBars* three = chart({{c, "A", {1, 2, 3}}, {c, "B", {1, 2, 3}}, {c, "C", {1, 2, 3}}});
    // The number column on the left is taken off first; the rest is shared equally by the three
    // groups.
    const qreal column = (three->width() - DeskGroupedBars::kLabelColumn) / 3;
    // Group 1 is the middle one, so its centre lies one and a half columns in.
    const qreal center = DeskGroupedBars::kLabelColumn + column * 1.5;
    EXPECT_NEAR(three->barRect(0, 1).center().x(), center - 18, 1e-6);
    EXPECT_NEAR(three->barRect(1, 1).center().x(), center, 1e-6);
    EXPECT_NEAR(three->barRect(2, 1).center().x(), center + 18, 1e-6);
    // 14 wide at a distance of 18 leaves 4 px between neighbours.
    EXPECT_EQ(three->barRect(0, 1).width(), 14);

    // With an even number of bars none stands on the group's centre: the two lie 9 to the left and
    // right, which is again 18 apart.
    DeskGroupedBars* two = chart({{c, "A", {1, 2, 3}}, {c, "B", {1, 2, 3}}});
    const qreal column2 = (two->width() - DeskGroupedBars::kLabelColumn) / 3;
    EXPECT_NEAR(two->barRect(0, 0).center().x(), DeskGroupedBars::kLabelColumn + column2 / 2 - 9, 1e-6);
    EXPECT_NEAR(two->barRect(1, 0).center().x(), DeskGroupedBars::kLabelColumn + column2 / 2 + 9, 1e-6);
}

TEST_F(GroupedBarsTest, ZeroValuesAreStubsOnTheZeroRule) {
    DeskGroupedBars* bars = chart({{Qt::red, "Hours", {0, 0, 0}}});
    EXPECT_EQ(bars->tickValues(), (QList<double>{0, 0.5}));
    // A value of 0 is still drawn 2 px high, so that it can be told from a missing bar.
    const QRectF stub = bars->barRect(0, 2);
    EXPECT_NEAR(stub.height(), 2, 1e-9);
    EXPECT_NEAR(stub.bottom(), bars->plotRect().bottom(), 1e-6);  // the zero rule is the bottom
}

TEST_F(GroupedBarsTest, NegativeBarsHangBelowTheZeroRule) {
    DeskGroupedBars* bars = chart({{Qt::red, "Margin", {120, -30}}}, {"Q1", "Q2"});
    EXPECT_EQ(bars->tickValues(), (QList<double>{-50, 0, 50, 100, 150}));
    const QRectF plot = bars->plotRect();
    // The axis runs from 150 down to -50, 200 in all, so zero lies 150/200 or three quarters down
    // the plot.
    const qreal zero = plot.top() + 150.0 / 200 * plot.height();
    EXPECT_NEAR(bars->barRect(0, 0).bottom(), zero, 1e-6);
    // 120 is 30 below the top of 150, so the bar starts 30/200 of the height down.
    EXPECT_NEAR(bars->barRect(0, 0).top(), plot.top() + 30.0 / 200 * plot.height(), 1e-6);
    EXPECT_NEAR(bars->barRect(0, 1).top(), zero, 1e-6);
    EXPECT_NEAR(bars->barRect(0, 1).height(), 30.0 / 200 * plot.height(), 1e-6);
    // A hanging bar must answer the pointer too, with its sign in the text. A point outside the
    // bars gives an empty string.
    EXPECT_EQ(bars->tooltipAt(bars->barRect(0, 1).center().toPoint()), QStringLiteral("Margin · Q2: -30h"));
    EXPECT_EQ(bars->tooltipAt(QPoint(2, 2)), QString());
}

TEST_F(GroupedBarsTest, TheLineBreaksAtMissingValues) {
    DeskGroupedBars* bars = chart({{Qt::red, "Done", {1, 2, 3, 4}}}, {"a", "b", "c", "d"});
    // A line value is optional, since 0 would be a real point on the line.
    bars->setLine(DeskLineSeries{Qt::black, "Plan", {5, std::nullopt, 7, 8}});
    const QList<QPointF> points = bars->linePoints();
    ASSERT_EQ(points.size(), 3);
    const qreal column = (bars->width() - DeskGroupedBars::kLabelColumn) / 4;
    // The missing value leaves no point, so index 1 is already group "c", whose centre is 2.5
    // columns in.
    EXPECT_NEAR(points[1].x(), DeskGroupedBars::kLabelColumn + column * 2.5, 1e-6);
    // The line's values widen the axis.
    EXPECT_EQ(bars->axis().top, 8);
    // The muted label joins the legend last, after the bars and the line.
    bars->setMutedLabel("Projected");
    EXPECT_EQ(bars->legendLabels(), (QStringList{"Done", "Plan", "Projected"}));
    // A line with no value at all draws nothing, and the legend does not name it.
    bars->setLine(DeskLineSeries{Qt::black, "Average", {std::nullopt, std::nullopt, std::nullopt, std::nullopt}});
    EXPECT_TRUE(bars->linePoints().isEmpty());
    EXPECT_EQ(bars->legendLabels(), (QStringList{"Done", "Projected"}));
}

TEST_F(GroupedBarsTest, GrowsInWithTheChartEntrance) {
    // Made before the chart, so that its entrance runs on the driver's time.
    test::FakeAnimationDriver driver;
    auto* bars = add(new DeskGroupedBars({"a"}, {{Qt::red, "v", {4}}}, {}, 200));
    show();
    settle();
    // Read before the driver has moved, so this is the height at the start of the entrance, which
    // the end height must exceed.
    const qreal full = bars->barRect(0, 0).height();
    driver.advanceBy(200);
    EXPECT_GT(bars->barRect(0, 0).height(), 0);
    // 200 ms in, the bar has begun to grow but is not yet at its end.
    EXPECT_LT(bars->barRect(0, 0).height(), bars->plotRect().height() * 0.99);
    driver.advanceBy(1000);
    EXPECT_GT(bars->barRect(0, 0).height(), full);
    // A single value of 4 gives an axis that ends at 4, so the finished bar reaches the top of the
    // plot.
    EXPECT_NEAR(bars->barRect(0, 0).top(), bars->plotRect().top(), 1e-6);
}

TEST(DonutPainter, ArcsSkipZeroCountsAndLeaveGaps) {
    // Track colour, counts with colours, total, stroke width and progress. A sixth value is the
    // gap along the ring in px, which is 3 when left out, as here.
    DeskDonutPainter ring{Qt::gray, {{3, Qt::red}, {0, Qt::green}, {1, Qt::blue}}, 4, 16, 1};
    const QSizeF size(148, 148);
    const qreal r = ring.radius(size);
    // The radius runs along the middle of the stroke: (148 - 16) / 2 = 66.
    EXPECT_EQ(r, 66);
    const QList<DeskArc> arcs = ring.arcs(size);
    ASSERT_EQ(arcs.size(), 2);
    // Angles are in radians from 3 o'clock, so -pi/2 is the top.
    EXPECT_NEAR(arcs[0].start, -kPi / 2, 1e-12);
    // 3 of 4 is three quarters of the circle, 1.5 pi. The gap of 3 px is taken off as the angle 3
    // / r.
    EXPECT_NEAR(arcs[0].sweep, 1.5 * kPi - 3 / r, 1e-12);
    // The next arc starts after the whole share of the first, not after its shortened sweep, so
    // gaps do not shift the later slices.
    EXPECT_NEAR(arcs[1].start, -kPi / 2 + 1.5 * kPi, 1e-12);
    EXPECT_NEAR(arcs[1].sweep, 0.5 * kPi - 3 / r, 1e-12);
    // A total of 0: only the track.
    EXPECT_TRUE((DeskDonutPainter{Qt::gray, {{3, Qt::red}}, 0, 16, 1}.arcs(size).isEmpty()));
    // A slice thinner than the gap draws nothing but still moves the next one on.
    const QList<DeskArc> thin = DeskDonutPainter{Qt::gray, {{1, Qt::red}, {999, Qt::blue}}, 1000, 16, 1}.arcs(size);
    // One of 1000 is about 0.4 px long at this radius, less than the gap, so the sweep stops at 0
    // instead of going negative. Unlike a count of 0 it keeps its place in the list.
    EXPECT_EQ(thin[0].sweep, 0);
    EXPECT_NEAR(thin[1].start, -kPi / 2 + 2 * kPi / 1000, 1e-12);
    // Progress grows the arcs together; it is clamped to 0..1.
    EXPECT_NEAR((DeskDonutPainter{Qt::gray, {{1, Qt::red}}, 1, 16, 2}.arcs(size)[0].sweep), 2 * kPi - 3 / r, 1e-12);
    // Without a gap the arcs close the ring: one count alone is a whole circle from 12 o'clock.
    const QList<DeskArc> closed = DeskDonutPainter{Qt::gray, {{2, Qt::red}, {2, Qt::blue}}, 4, 22, 1, 0}.arcs(size);
    // Two of four is half the circle, with nothing taken off when the gap is 0.
    EXPECT_NEAR(closed[0].sweep, kPi, 1e-12);
    EXPECT_NEAR(closed[1].start + closed[1].sweep, -kPi / 2 + 2 * kPi, 1e-12);
    EXPECT_NEAR((DeskDonutPainter{Qt::gray, {{0, Qt::red}, {5, Qt::blue}}, 5, 22, 1, 0}.arcs(size)[0].sweep), 2 * kPi, 1e-12);
    // The two differ only in the gap, which alone must cause a repaint.
    EXPECT_TRUE((DeskDonutPainter{Qt::gray, {}, 4, 22, 1, 0}.shouldRepaint(DeskDonutPainter{Qt::gray, {}, 4, 22, 1, 3})));
}

TEST(Doughnut, HitTestWalksTheSegmentsClockwiseFromTwelve) {
    const QList<DeskDoughnutSlice> slices = {{Qt::red, "Zero", 0}, {Qt::blue, "A", 1}, {Qt::green, "B", 1}};
    // 180 / 2 less the 4 px margin is 86, and half of that is the hole.
    const qreal size = 180;  // outer radius 86, hole 43 at 0.5
    const QPointF c(90, 90);
    struct Case {
        QPointF pos;
        // The index counts all slices, also those of value 0, so "A" is 1 although it is the first
        // one drawn. No value means the point is not on the ring.
        std::optional<int> slice;
    };
    const Case cases[] = {
        {c + QPointF(0, -60), 1},          // exactly 12 o'clock: the first segment above 0
        {c + QPointF(60, 0), 1},           // 3 o'clock
        {c + QPointF(0, 60), 2},           // 6 o'clock starts the second half
        {c + QPointF(-60, -1), 2},         // just before 12, going round
        {c + QPointF(0, -40), std::nullopt},  // in the hole
        {c + QPointF(0, -88), std::nullopt},  // in the 4 px margin outside the ring
        {c + QPointF(0, -86), 1},             // on the outer edge
    };
    for (const Case& k : cases)
        EXPECT_EQ(DeskDoughnut::sliceAt(slices, size, 0.5, k.pos), k.slice) << k.pos.x() << "," << k.pos.y();
    // When the values add up to 0, or there are none, no slice can be hit, even at a point on the
    // ring.
    EXPECT_EQ(DeskDoughnut::sliceAt({{Qt::red, "x", 0}}, size, 0.5, c + QPointF(0, -60)), std::nullopt);
    EXPECT_EQ(DeskDoughnut::sliceAt({}, size, 0.5, c + QPointF(0, -60)), std::nullopt);
}

TEST(Doughnut, ValueTextWithoutAFormat) {
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    // Halves away from zero on the shortest decimal text (0.25 and 0.35 both round up), in the locale's marks.
    const struct {
        double value;
        // References to the two locales above, which outlive the table.
        const QLocale& locale;
        const char* text;
    } fallbacks[] = {{2.0, en, "2"}, {2.5, en, "2.5"}, {0.25, en, "0.3"}, {0.35, en, "0.4"}, {2.5, de, "2,5"}};
    // An empty function selects the built-in text. A given one, as in the next check, decides the
    // whole text, and the locale does not change it.
    for (const auto& c : fallbacks) EXPECT_EQ(DeskDoughnut::valueText(c.value, {}, c.locale), c.text) << c.value;
    EXPECT_EQ(DeskDoughnut::valueText(3, [](double v) { return QString::number(v) + " h"; }, de), "3 h");
}

class DoughnutTest : public KitTest {};

TEST_F(DoughnutTest, HoverPullsTheSegmentAndShowsTheTooltip) {
    theme->setReduceMotion(true);
    auto* chart = add(new DeskDoughnut({{Qt::blue, "Design", 2.5}, {Qt::green, "Build", 2}}, 160, 0.62));
    show();
    settle();
    // A move with no button held, which is what a hovering mouse sends.
    auto hover = [&](QPointF pos) {
        QMouseEvent e(QEvent::MouseMove, pos, chart->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(chart, &e);
    };
    // Just right of 12 o'clock and about 61 from the centre, between hole and edge. Design covers
    // 2.5 of 4.5, or 200 degrees clockwise from the top, so this is slice 0.
    hover(QPointF(80 + 10, 80 - 60));
    EXPECT_EQ(chart->hovered(), 0);
    EXPECT_EQ(chart->hoverAmount(), 1);  // at once with reduced motion
    ASSERT_NE(chart->tooltip(), nullptr);
    EXPECT_EQ(chart->tooltipText(), "Design: 2.5");
    // The tooltip is placed in the window's coordinates, 12 right of and 14 above the pointer at
    // (90, 20), so it can reach beyond the chart.
    EXPECT_EQ(chart->tooltip()->pos(), chart->mapTo(window.get(), QPoint(90 + 12, 20 - 14)));
    hover(QPointF(80, 80));  // the hole
    EXPECT_EQ(chart->hovered(), std::nullopt);
    EXPECT_EQ(chart->tooltip(), nullptr);
    // 270 degrees clockwise from the top lies past the 200 of Design, so this is Build.
    hover(QPointF(80 - 60, 80));  // 9 o'clock
    EXPECT_EQ(chart->tooltipText(), "Build: 2");
    // Leaving the widget sends no further move, so the chart has to clear its hover on this event.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(chart, &leave);
    EXPECT_EQ(chart->tooltip(), nullptr);
    EXPECT_EQ(chart->hoverAmount(), 0);
}

TEST_F(DoughnutTest, HoverSlidesOutOver160Milliseconds) {
    // Reduced motion stays off here, so the hover amount follows the driver's time.
    test::FakeAnimationDriver driver;
    auto* chart = add(new DeskDoughnut({{Qt::blue, "Design", 1}}, 160, 0.5));
    show();
    settle();
    QMouseEvent e(QEvent::MouseMove, QPointF(80, 20), chart->mapToGlobal(QPointF(80, 20)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(chart, &e);
    // Half of the 160 ms. The range from 0.3 to 0.7 leaves room for the shape of the easing curve.
    driver.advanceBy(80);
    EXPECT_GT(chart->hoverAmount(), 0.3);
    EXPECT_LT(chart->hoverAmount(), 0.7);
    // 180 ms in all, past the end, so the amount must be exactly 1.
    driver.advanceBy(100);
    EXPECT_EQ(chart->hoverAmount(), 1);
}

}  // namespace
}  // namespace tallowen
