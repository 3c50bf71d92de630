// The report preview's numbers: sparks of a report's figures, the values a picture draws, milestone
// variances, and the scaling of the scene.
#include <gtest/gtest.h>

#include <QVBoxLayout>

#include "core/theme/tl_theme.h"
#include "features/reporting/presentation/desk_report_preview.h"

namespace tallowen {
namespace {

// Feeds small lists to the preview's number helpers, then resizes a real widget to read its scale.
// The helpers need no widget, so their rounding and limits are checked on plain values.
TEST(ReportPreview, SparkIsAShareOfTheLargestNumber) {
    EXPECT_EQ(reportSpark({}), std::nullopt);
    EXPECT_EQ(reportSpark({0, 0}), (QList<double>{12, 12}));  // the largest is at least 1
    EXPECT_EQ(reportSpark({5, 10}), (QList<double>{50, 100}));
    EXPECT_EQ(reportSpark({1, 3}), (QList<double>{33, 100}));
    EXPECT_EQ(reportSpark({0.5, 0.25}), (QList<double>{50, 25}));
    const std::optional<QList<double>> twelve = reportSpark({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 120});
    ASSERT_TRUE(twelve);
    // Only the first ten of the twelve numbers are kept, yet the 120 that was cut still sets the
    // scale.
    EXPECT_EQ(twelve->size(), 10);
    EXPECT_EQ(twelve->last(), 12);  // 10 of 120 is 8%, raised to 12
}

TEST(ReportPreview, PicturesDrawHeldValues) {
    EXPECT_EQ(deskPreviewValues({}, 10), (QList<double>{38, 52, 44, 68, 56, 72, 48, 80, 60, 74}));
    EXPECT_EQ(deskPreviewValues({30}, 4), (QList<double>{30, 30, 30, 30}));
    // Values are rounded and held between 8 and 100, and the list starts over when more are
    // wanted: the fifth is 150 again, drawn as 100.
    EXPECT_EQ(deskPreviewValues({150, 3, 44.5, -2}, 6), (QList<double>{100, 8, 45, 8, 100, 8}));
    // The pairs fit half the distance above 55 and a third of it below, rounded: 100 gives 22.5,
    // so 23, and 8 gives -15.67, so -16.
    const std::pair<double, int> variances[] = {{55, 0}, {75, 10}, {56, 1}, {40, -5}, {8, -16}, {100, 23}};
    for (const auto& [value, variance] : variances) EXPECT_EQ(deskMilestoneVariance(value), variance) << value;
}

TEST(ReportPreview, TheSceneShrinksButNeverGrows) {
    QWidget window;
    new TlTheme(&window);
    auto* column = new QVBoxLayout(&window);
    auto* preview = new DeskReportPreview(AnalyticsReport::velocity, {});
    column->addWidget(preview);
    preview->resize(400, 72);
    EXPECT_EQ(preview->scale(), 1);
    preview->resize(100, 72);
    EXPECT_EQ(preview->scale(), 0.5);
    EXPECT_EQ(preview->prepared().size(), 10);
    EXPECT_EQ(preview->focusPolicy(), Qt::NoFocus);
}

}  // namespace
}  // namespace tallowen
