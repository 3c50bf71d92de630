/*
 * Steps the progress bar, the ring and the check through their animations with a fake driver, so
 * that values can be read part-way and at the end. Tests that use the driver create it before the
 * widgets, then show the window, make a change and compare what is shown with the target. The
 * percent text is tested as a plain function without the fixture.
 */
#include <QSignalSpy>

#include "core/theme/tl_motion.h"
#include "core/widgets/tl_check.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_progress.h"
#include "tests/core/widgets/kit_fixture.h"

namespace tallowen {
namespace {

class ProgressTest : public test::KitTest {};

TEST_F(ProgressTest, BarClampsAndGrowsWithTheEntrance) {
    test::FakeAnimationDriver driver;
    auto* full = add(new TlProgressBar(1.4));
    auto* empty = add(new TlProgressBar(-0.2));
    auto* half = add(new TlProgressBar(0.5));
    EXPECT_DOUBLE_EQ(full->value(), 1.0);
    EXPECT_DOUBLE_EQ(empty->value(), 0.0);
    show();
    settle();
    // The entrance is still under way after settle, as the driver has not been advanced yet.
    EXPECT_LT(half->shownValue(), 0.5);
    driver.advanceBy(1100);
    EXPECT_DOUBLE_EQ(half->shownValue(), 0.5);
    EXPECT_DOUBLE_EQ(full->shownValue(), 1.0);
    half->setValue(0.9);
    driver.advanceBy(300);
    // The second change runs on from the shown 0.5, not from zero, so after 300 it lies strictly
    // between 0.5 and 0.9.
    EXPECT_GT(half->shownValue(), 0.5);
    EXPECT_LT(half->shownValue(), 0.9);
    driver.advanceBy(800);
    EXPECT_DOUBLE_EQ(half->shownValue(), 0.9);
}

TEST_F(ProgressTest, RingAnnouncesItsValueAndCountsThroughChanges) {
    test::FakeAnimationDriver driver;
    auto* ring = add(new TlProgressRing(0.456, 64, 6, QColor(Qt::blue)));
    ring->setCaption(QStringLiteral("Done"));
    show();
    EXPECT_DOUBLE_EQ(ring->shownValue(), 0.456);  // no animation at creation
    EXPECT_EQ(ring->accessibleDescription(), QStringLiteral("46%"));
    EXPECT_EQ(ring->accessibleName(), QStringLiteral("Done"));
    ring->setValue(0.8);
    // The description takes the target at once, while the shown count is still on its way from
    // 0.456.
    EXPECT_EQ(ring->accessibleDescription(), QStringLiteral("80%"));
    driver.advanceBy(300);
    EXPECT_GT(ring->shownValue(), 0.456);
    EXPECT_LT(ring->shownValue(), 0.8);
    // The ring's count keeps its time with reduced motion.
    theme->setReduceMotion(true);
    ring->setValue(0.2);
    EXPECT_GT(ring->shownValue(), 0.2);
    driver.advanceBy(800);
    EXPECT_DOUBLE_EQ(ring->shownValue(), 0.2);
}

TEST(ProgressRing, PercentText) {
    // 45.6 rounds to 46 and 0.5 rounds up to 1. NaN has its own row because it fails both
    // comparisons of a plain clamp and would pass through it.
    const std::pair<double, const char*> cases[] = {{0.456, "46%"},      {0, "0%"},  {1, "100%"},
                                                    {1.7, "100%"},       {-1, "0%"}, {0.005, "1%"},
                                                    {std::nan(""), "0%"}};
    for (const auto& [v, text] : cases) EXPECT_EQ(TlProgressRing::percentText(v), QLatin1String(text)) << v;
}

TEST_F(ProgressTest, CheckPulsesWhenItBecomesCheckedWithMotion) {
    test::FakeAnimationDriver driver;
    auto* check = add(new TlCheck(false));
    check->setSemanticLabel(QStringLiteral("Done"));
    show();
    QSignalSpy clicked(check, &QAbstractButton::clicked);
    click(check);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_FALSE(check->isChecked());  // the caller decides
    // The click only emitted the signal; setChecked changes the state and starts the pulse, which
    // the way back to unchecked does not.
    check->setChecked(true);
    EXPECT_TRUE(check->isPulsing());
    driver.advanceBy(500);
    EXPECT_FALSE(check->isPulsing());
    EXPECT_DOUBLE_EQ(check->fill(), 1.0);
    check->setChecked(false);
    EXPECT_FALSE(check->isPulsing());
}

TEST_F(ProgressTest, CheckWithReducedMotionFillsAtOnceWithoutPulse) {
    test::FakeAnimationDriver driver;
    theme->setReduceMotion(true);
    auto* check = add(new TlCheck(false));
    show();
    press(check);
    EXPECT_DOUBLE_EQ(check->circleScale(), 0.86);  // immediate
    release(check);
    EXPECT_DOUBLE_EQ(check->circleScale(), 1.0);
    check->setChecked(true);
    EXPECT_FALSE(check->isPulsing());
    EXPECT_DOUBLE_EQ(check->fill(), 1.0);
}

TEST_F(ProgressTest, CheckWithoutInteractionIgnoresPresses) {
    theme->setReduceMotion(true);
    auto* check = add(new TlCheck(false));
    check->setInteractive(false);
    show();
    QSignalSpy clicked(check, &QAbstractButton::clicked);
    press(check);
    // Reduced motion makes a press show at once, so 1.0 here means that the press was ignored, not
    // that an animation has yet to start.
    EXPECT_DOUBLE_EQ(check->circleScale(), 1.0);
    release(check);
    EXPECT_EQ(clicked.count(), 0);
}

}  // namespace
}  // namespace tallowen
