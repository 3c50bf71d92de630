/*
 * Exercises the motion helpers: how long an animation may last for a given widget, the shape of
 * the standard curve, a tween's jumps and eased runs, and the start of an animation held back
 * until a widget has painted. Widgets go through the fixture's add, show and settle, and its theme
 * carries the reduced-motion switch. Progress in the tween test comes from stepping a fake driver
 * by hand, so it does not depend on real time.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QVariantAnimation>

#include "core/theme/tl_motion.h"
#include "tests/core/widgets/kit_fixture.h"

namespace tallowen {
namespace {

using test::FakeAnimationDriver;

class MotionTest : public test::KitTest {};

TEST_F(MotionTest, DurationsAreZeroWithReducedMotionOrOffScreen) {
    auto* w = add(new QWidget);
    EXPECT_EQ(TlMotion::of(w, 240), 0);  // not shown yet
    show();
    EXPECT_EQ(TlMotion::of(w, 240), 240);
    EXPECT_FALSE(TlMotion::isReduced(w));
    theme->setReduceMotion(true);
    EXPECT_TRUE(TlMotion::isReduced(w));
    // The widget is still shown, so the setting alone brings even 1 ms down to 0.
    for (int ms : {1, 160, 420, 1600}) EXPECT_EQ(TlMotion::of(w, ms), 0) << ms;
}

TEST_F(MotionTest, StandardCurveIsTheKitsBezier) {
    const QEasingCurve c = TlCurves::standard();
    EXPECT_DOUBLE_EQ(c.valueForProgress(0), 0);
    EXPECT_DOUBLE_EQ(c.valueForProgress(1), 1);
    // A fast start: well past the diagonal early on.
    EXPECT_GT(c.valueForProgress(0.2), 0.6);
    // A linear curve would give 0.2 here; the upper bound also rejects one that all but jumps to
    // its end.
    EXPECT_LT(c.valueForProgress(0.2), 0.8);
}

TEST_F(MotionTest, TweenJumpsWithZeroAndEasesOtherwise) {
    FakeAnimationDriver driver;
    TlTween tween(0);
    int changes = 0;
    QObject::connect(&tween, &TlTween::changed, [&] { ++changes; });
    // With a duration of 0 the value and its single signal arrive within the call, before the
    // driver takes a step.
    tween.animateTo(1, 0);
    EXPECT_EQ(tween.value(), 1);
    EXPECT_EQ(changes, 1);

    tween.animateTo(0, 100, TlCurves::linear());
    EXPECT_EQ(tween.lastDuration(), 100);
    // Linear from 1 to 0, 48 of 100 ms is about 0.52; the bounds around it are loose.
    driver.advanceBy(48);
    EXPECT_GT(tween.value(), 0.3);
    EXPECT_LT(tween.value(), 0.9);
    // 148 ms in total overshoots the 100 ms run, so the value must stop exactly at 0.
    driver.advanceBy(100);
    EXPECT_EQ(tween.value(), 0);
    EXPECT_FALSE(tween.isRunning());
}

TEST_F(MotionTest, PlayAfterFirstFrameStartsOnceAfterThePaint) {
    FakeAnimationDriver driver;
    auto* w = add(new QWidget);
    w->setMinimumSize(10, 10);
    show();
    QVariantAnimation anim;
    anim.setStartValue(0.0);
    anim.setEndValue(1.0);
    anim.setDuration(100);
    TlMotion::playAfterFirstFrame(w, &anim);
    // The widget is shown, yet the start waits for events that settle lets through.
    EXPECT_EQ(anim.state(), QAbstractAnimation::Stopped);
    settle();
    EXPECT_EQ(anim.state(), QAbstractAnimation::Running);
}

TEST_F(MotionTest, PlayAfterFirstFrameWithReducedMotionEndsAtOnce) {
    theme->setReduceMotion(true);
    auto* w = add(new QWidget);
    show();
    QVariantAnimation anim;
    anim.setStartValue(0.0);
    anim.setEndValue(1.0);
    anim.setDuration(100);
    TlMotion::playAfterFirstFrame(w, &anim);
    // An animation that was merely never started would also be stopped, but at 0.0; the value
    // tells the two apart.
    EXPECT_EQ(anim.currentValue().toReal(), 1.0);
    EXPECT_EQ(anim.state(), QAbstractAnimation::Stopped);
}

TEST_F(MotionTest, AControllerGoneBeforeTheFrameIsIgnored) {
    auto* w = add(new QWidget);
    w->setMinimumSize(10, 10);
    show();
    QPointer<QVariantAnimation> anim = new QVariantAnimation;
    anim->setDuration(100);
    TlMotion::playAfterFirstFrame(w, anim);
    // Deleted while the start is still pending; the QPointer clears itself, so the last check
    // reads null and not a dangling pointer.
    delete anim.data();
    settle();  // nothing to start, nothing raised
    EXPECT_TRUE(anim.isNull());
}

}  // namespace
}  // namespace tallowen
