#include <cmath>

#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QVariantAnimation>

#include "core/theme/tl_motion.h"
#include "core/widgets/tl_chart_motion.h"
#include "core/widgets/tl_clock.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_layer.h"
#include "core/widgets/tl_motion_widgets.h"
#include "tests/core/widgets/kit_fixture.h"
#include "tests/support/fake_clock.h"

namespace tallowen {
namespace {

class MotionWidgetTest : public test::KitTest {
protected:
    QLabel* label(const QString& text = QStringLiteral("content")) {
        auto* l = add(new QLabel(text));
        l->setMinimumSize(120, 40);
        return l;
    }
    // A card for live dots, and a dot on it at `x`.
    QWidget* dotCard() {
        auto* card = add(new QWidget);
        card->setMinimumSize(200, 80);
        return card;
    }
    static TlLiveDot* dotAt(QWidget* card, int x) {
        auto* dot = new TlLiveDot(8, card);
        dot->setGeometry(x, 30, 8, 8);
        return dot;
    }
};

TEST(FadeIn, DelayTable) {
    const std::pair<int, int> cases[] = {{0, 0}, {1, 45}, {6, 270}, {7, 270}, {100, 270}, {-3, 0}};
    for (const auto& [index, delay] : cases) EXPECT_EQ(TlFadeIn::delayFor(index), delay) << index;
}

TEST_F(MotionWidgetTest, EntranceStartsAtItsOpacityAndOffsetAndSettles) {
    test::FakeAnimationDriver driver;
    QLabel* l = label();
    auto* entrance = new TlEntrance(l, QPointF(0, 8), 0.4, 220);
    show();
    TlLayer* layer = TlLayer::find(l);
    ASSERT_NE(layer, nullptr);
    EXPECT_DOUBLE_EQ(layer->opacity(), 0.4);
    EXPECT_EQ(layer->translation(), QPointF(0, 8));
    EXPECT_NE(l->graphicsEffect(), nullptr);  // the snapshot layer while it moves
    settle();
    driver.advanceBy(300);
    EXPECT_DOUBLE_EQ(entrance->value(), 1.0);
    EXPECT_TRUE(layer->isAtRest());
    EXPECT_EQ(l->graphicsEffect(), nullptr);  // drawn directly again
}

TEST_F(MotionWidgetTest, FadeInWaitsForItsPlaceThenMoves) {
    test::FakeAnimationDriver driver;
    QLabel* first = label();
    QLabel* late = label();
    auto* a = new TlFadeIn(first, 0);
    auto* b = new TlFadeIn(late, 6);
    test::PaintCounter firstPaints(first), latePaints(late);
    show();
    settle();
    // Fully transparent rows are left out of the frame, yet their entrances start.
    EXPECT_EQ(firstPaints.count, 0);
    driver.advanceBy(200);
    EXPECT_GT(a->value(), 0.5);
    EXPECT_DOUBLE_EQ(b->value(), 0.0);  // still waiting 270 ms
    EXPECT_NEAR(TlLayer::find(late)->translation().y(), 0.04 * late->height(), 1e-6);
    (void)window->grab();
    EXPECT_GT(firstPaints.count, 0);
    EXPECT_EQ(latePaints.count, 0);
    driver.advanceBy(200);
    EXPECT_GT(b->value(), 0.0);
    (void)window->grab();
    EXPECT_GT(latePaints.count, 0);
    driver.advanceBy(400);
    EXPECT_DOUBLE_EQ(b->value(), 1.0);
    EXPECT_TRUE(TlLayer::find(late)->isAtRest());
}

TEST_F(MotionWidgetTest, StateSwitcherCrossFadesNewKeysOnly) {
    test::FakeAnimationDriver driver;
    auto* switcher = add(new TlStateSwitcher);
    switcher->setMinimumSize(200, 50);
    show();
    QPointer<QLabel> loading = new QLabel(QStringLiteral("loading"));
    switcher->setChild(QStringLiteral("loading"), loading);
    EXPECT_EQ(switcher->outgoingCount(), 0);

    QPointer<QLabel> data = new QLabel(QStringLiteral("data"));
    switcher->setChild(QStringLiteral("data"), data);
    EXPECT_EQ(switcher->outgoingCount(), 1);
    EXPECT_FALSE(loading.isNull());
    driver.advanceBy(300);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(loading.isNull());
    EXPECT_TRUE(TlLayer::find(data)->isAtRest());

    QPointer<QLabel> again = new QLabel(QStringLiteral("data, refreshed"));
    switcher->setChild(QStringLiteral("data"), again);
    EXPECT_TRUE(data.isNull());  // replaced in place
    EXPECT_EQ(switcher->outgoingCount(), 0);
    EXPECT_EQ(switcher->currentChild(), again);
}

TEST_F(MotionWidgetTest, StateSwitcherWithReducedMotionReplacesAtOnce) {
    theme->setReduceMotion(true);
    auto* switcher = add(new TlStateSwitcher);
    show();
    QPointer<QLabel> loading = new QLabel(QStringLiteral("loading"));
    switcher->setChild(QStringLiteral("loading"), loading);
    switcher->setChild(QStringLiteral("error"), new QLabel(QStringLiteral("error")));
    EXPECT_TRUE(loading.isNull());
    EXPECT_EQ(switcher->outgoingCount(), 0);
}

TEST(StateSwitcherHeight, FollowsAWrappedChildAtItsWidth) {
    TlStateSwitcher switcher;
    EXPECT_FALSE(switcher.hasHeightForWidth());
    auto* text = new TlLabel(QStringLiteral("A message long enough to wrap over several lines in a narrow card"));
    text->setWrapping(true);
    switcher.setChild(1, text);
    ASSERT_TRUE(switcher.hasHeightForWidth());
    EXPECT_GT(switcher.heightForWidth(120), switcher.heightForWidth(2000));
    EXPECT_EQ(switcher.heightForWidth(120), text->heightForWidth(120));
}

TEST(LiveDot, GlowSwellsThenRestsForTheLastThirtyPercent) {
    EXPECT_DOUBLE_EQ(TlLiveDot::glowSpread(0), 0);
    EXPECT_DOUBLE_EQ(TlLiveDot::glowOpacity(0), 0.6);
    EXPECT_NEAR(TlLiveDot::glowSpread(0.35), 4, 1e-9);
    EXPECT_NEAR(TlLiveDot::glowOpacity(0.35), 0.3, 1e-9);
    for (double cycle : {0.7, 0.8, 0.99}) {
        EXPECT_DOUBLE_EQ(TlLiveDot::glowOpacity(cycle), 0) << cycle;
        EXPECT_DOUBLE_EQ(TlLiveDot::glowSpread(cycle), 8) << cycle;
    }
}

// A step of a glow told its backdrop repaints the glow alone: not the dot it paints over, not the card it stands
// on, nor the card's shadow beneath (a running timer's card on Home would otherwise repaint 15 times a second).
TEST_F(MotionWidgetTest, AGlowStepRepaintsTheGlowAlone) {
    test::FakeClock clock;
    tlSetClock(window.get(), &clock);
    auto* card = add(new QWidget);
    card->setMinimumSize(160, 80);
    TlLayer::of(card)->setShadows({TlShadow{QColor(0, 0, 0, 40), QPointF(0, 4), 12, 0}}, 12);
    auto* dot = new TlLiveDot(8, card);
    dot->setGeometry(40, 30, 8, 8);
    auto* neighbour = new QLabel(QStringLiteral("00:12:04"), card);
    neighbour->move(70, 26);
    dot->setBackdrop(QColor(250, 250, 250));
    show();
    settle();
    ASSERT_NE(dot->glow(), nullptr);
    const QObjectList& order = card->children();
    EXPECT_EQ(order.indexOf(dot->glow()), order.indexOf(dot) + 1);  // just above the dot it paints
    ASSERT_NE(TlLayer::find(card)->underlay(), nullptr);
    test::PaintCounter glow(dot->glow()), dotItself(dot), cardItself(card), shadow(TlLayer::find(card)->underlay()),
        label(neighbour);
    for (int i = 0; i < 10; ++i) {
        clock.advance(50);
        QCoreApplication::processEvents();
    }
    EXPECT_GE(glow.count, 5);
    EXPECT_EQ(dotItself.count, 0);
    EXPECT_EQ(cardItself.count, 0);
    EXPECT_EQ(shadow.count, 0);
    EXPECT_EQ(label.count, 0);
    window.reset();  // before the clock it runs on
}

// The dot runs on the window's clock, in steps of 50 ms; its glow paints on its parent's colour when told it.
TEST_F(MotionWidgetTest, LiveDotPulsesAndStandsStillWithReducedMotion) {
    test::FakeClock clock;
    tlSetClock(window.get(), &clock);
    auto* dot = add(new TlLiveDot(8));
    show();
    EXPECT_TRUE(dot->isPulsing());
    clock.advance(400);
    EXPECT_NEAR(dot->cycle(), 0.25, 0.02);
    ASSERT_NE(dot->glow(), nullptr);
    EXPECT_EQ(dot->glow()->geometry(), dot->geometry().adjusted(-8, -8, 8, 8));
    EXPECT_FALSE(dot->glow()->testAttribute(Qt::WA_OpaquePaintEvent));
    dot->setBackdrop(QColor(20, 20, 20));
    EXPECT_TRUE(dot->glow()->testAttribute(Qt::WA_OpaquePaintEvent));
    // Opaque over the glow's round, in a region of a few rectangles that leaves the square's corners to the parent.
    const QRegion mask = dot->glow()->mask();
    EXPECT_LE(mask.rectCount(), 3);
    const QRect square = dot->glow()->rect();
    const QPointF centre = QRectF(square).center();
    for (int y = 0; y < square.height(); ++y)
        for (int x = 0; x < square.width(); ++x)
            if (std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y()) <= square.width() / 2.0)
                EXPECT_TRUE(mask.contains(QPoint(x, y))) << x << "," << y;
    for (const QPoint corner : {square.topLeft(), square.topRight(), square.bottomLeft(), square.bottomRight()})
        EXPECT_FALSE(mask.contains(corner)) << corner.x() << "," << corner.y();
    // Hidden, the glow goes with it; it stands still where it was.
    dot->hide();
    EXPECT_FALSE(dot->isPulsing());
    EXPECT_FALSE(dot->glow()->isVisible());
    dot->show();
    EXPECT_TRUE(dot->isPulsing());
    theme->setReduceMotion(true);
    EXPECT_FALSE(dot->isPulsing());
    const qreal still = dot->cycle();
    clock.advance(400);
    EXPECT_DOUBLE_EQ(dot->cycle(), still);
    EXPECT_EQ(clock.activeTimerCount(), 0);
    window.reset();  // before the clock it runs on
}

// Dots shown together step on one beat of their window's clock: one timer, and one frame of the window a step
// for all of them, in which each repaints its own glow and no other widget paints; a minimised window's dots
// stand still.
TEST_F(MotionWidgetTest, DotsShareOneBeatAndRepaintOnlyTheirGlows) {
    test::FakeClock clock;
    tlSetClock(window.get(), &clock);
    QWidget* card = dotCard();
    auto* first = dotAt(card, 20);
    auto* second = dotAt(card, 120);
    for (TlLiveDot* dot : {first, second}) dot->setBackdrop(QColor(30, 30, 30));
    show();
    settle();
    ASSERT_TRUE(first->isPulsing() && second->isPulsing());
    EXPECT_EQ(clock.activeTimerCount(), 1);
    EXPECT_EQ(TlDotBeat::dotsOn(clock), 2);

    // Every paint of the application while the dots step, by widget, and the window's frames.
    struct Tally : QObject {
        QHash<QObject*, int> paints;
        int frames = 0;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++paints[watched];
            if (event->type() == QEvent::UpdateRequest && watched->isWidgetType() &&
                static_cast<QWidget*>(watched)->isWindow())
                ++frames;
            return false;
        }
    } tally;
    qApp->installEventFilter(&tally);
    const int beats = TlDurations::liveDot / TlDotBeat::stepMs;  // one cycle
    for (int i = 0; i < beats; ++i) {
        const int before = tally.frames;
        clock.advance(TlDotBeat::stepMs);
        QCoreApplication::processEvents();
        EXPECT_LE(tally.frames - before, 1) << "beat " << i;
    }
    qApp->removeEventFilter(&tally);
    EXPECT_EQ(tally.frames, tally.paints.value(first->glow()));  // both glows in each of them
    // The glow shows for 70% of the cycle, a frame a beat; then one frame clears it.
    EXPECT_GE(tally.paints.value(first->glow()), beats * 7 / 10);
    EXPECT_LE(tally.paints.value(first->glow()), beats);
    EXPECT_EQ(tally.paints.value(second->glow()), tally.paints.value(first->glow()));
    tally.paints.remove(first->glow());
    tally.paints.remove(second->glow());
    EXPECT_TRUE(tally.paints.isEmpty()) << tally.paints.size() << " other widgets painted";

    window->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_FALSE(first->isPulsing());
    EXPECT_FALSE(second->isPulsing());
    EXPECT_EQ(clock.activeTimerCount(), 0);
    window->showNormal();
    QCoreApplication::processEvents();
    EXPECT_TRUE(first->isPulsing());
    EXPECT_EQ(clock.activeTimerCount(), 1);
    window.reset();  // before the clock it runs on
    EXPECT_EQ(TlDotBeat::dotsOn(clock), 0);
}

// Dots shown at other moments (the toolbar's pill at sign-in, a page's card later) pulse together: their glows
// fade at once, and while they rest the beat sleeps, so a cycle wakes the program on the glow's steps alone.
TEST_F(MotionWidgetTest, DotsShownAtOtherMomentsPulseTogetherAndTheBeatSleepsWhileTheyRest) {
    test::FakeClock clock;
    tlSetClock(window.get(), &clock);
    QWidget* card = dotCard();
    auto* first = dotAt(card, 20);
    show();
    clock.advance(700);
    auto* second = dotAt(card, 120);
    second->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(first->isPulsing() && second->isPulsing());
    EXPECT_DOUBLE_EQ(second->cycle(), first->cycle());

    // A member of the beat that never changes counts the beat's wake-ups.
    int wakes = 0;
    const TimerHandle counter = TlDotBeat::join(clock, [&] {
        ++wakes;
        return clock.elapsedMs() + 1'000'000;
    });
    clock.advance(TlDurations::liveDot - 700);  // to the start of a cycle
    wakes = 0;
    test::PaintCounter firstGlow(first->glow()), secondGlow(second->glow());
    for (int ms = 0; ms < 2 * TlDurations::liveDot; ms += 20) {
        clock.advance(20);
        QCoreApplication::processEvents();
        EXPECT_DOUBLE_EQ(second->cycle(), first->cycle()) << ms;
    }
    const int steps = TlDurations::liveDot / TlDotBeat::stepMs;
    // Per cycle: the steps the glow shows (70%), one that clears it and the wake at the next cycle's start.
    EXPECT_LE(wakes, 2 * (steps * 7 / 10 + 3));
    EXPECT_GE(wakes, 2 * (steps * 7 / 10));
    EXPECT_EQ(firstGlow.count, secondGlow.count);
    window.reset();  // before the clock it runs on
}

// While every dot rests the beat waits for the first to move again; a dot that joins moves from the next beat. A
// dot may leave from its own step without stopping the others.
TEST(DotBeat, WaitsWhileEveryDotRestsAndLetsAStepLeave) {
    test::FakeClock clock;
    int resting = 0, moving = 0, leaving = 0;
    const TimerHandle rests = TlDotBeat::join(clock, [&] {
        ++resting;
        return clock.elapsedMs() + 1000;
    });
    clock.advance(1000);
    EXPECT_EQ(resting, 1);  // at the first beat, then asleep until 1,100
    EXPECT_EQ(clock.activeTimerCount(), 1);
    TimerHandle moves = TlDotBeat::join(clock, [&] {
        ++moving;
        return qint64(0);
    });
    TimerHandle leaves;
    leaves = TlDotBeat::join(clock, [&] {
        ++leaving;
        leaves = {};
        return qint64(0);
    });
    clock.advance(3 * TlDotBeat::stepMs);
    EXPECT_EQ(moving, 3);
    EXPECT_EQ(leaving, 1);
    EXPECT_EQ(resting, 4);
    EXPECT_EQ(TlDotBeat::dotsOn(clock), 2);
    moves = {};
    EXPECT_EQ(TlDotBeat::dotsOn(clock), 1);
}

TEST_F(MotionWidgetTest, ChartGrowRevealsAndChartValueFollows) {
    test::FakeAnimationDriver driver;
    QLabel* bar = label();
    auto* grow = new TlChartGrow(bar, true);
    QLabel* host = label();
    auto* value = new TlChartValue(host, 50);
    show();
    EXPECT_DOUBLE_EQ(value->current(), 0);
    settle();
    driver.advanceBy(500);
    ASSERT_TRUE(TlLayer::find(bar)->clip().has_value());
    const QRectF clip = *TlLayer::find(bar)->clip();
    EXPECT_DOUBLE_EQ(clip.bottom(), bar->height());  // upward from the bottom edge
    EXPECT_GT(clip.height(), 0);
    EXPECT_LT(clip.height(), bar->height());
    EXPECT_GT(value->current(), 0);
    EXPECT_LT(value->current(), 50);
    driver.advanceBy(600);
    EXPECT_DOUBLE_EQ(grow->entrance()->t(), 1);
    EXPECT_FALSE(TlLayer::find(bar)->clip().has_value());
    EXPECT_DOUBLE_EQ(value->current(), 50);
    value->setValue(100);
    driver.advanceBy(200);
    EXPECT_GT(value->current(), 50);
    EXPECT_LT(value->current(), 100);
    driver.advanceBy(1000);
    EXPECT_DOUBLE_EQ(value->current(), 100);
}

}  // namespace
}  // namespace tallowen
