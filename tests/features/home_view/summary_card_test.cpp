// The summary card's heroes and motion: the geometry the painters draw, the controllers under reduced
// motion and per style, the swipe's thresholds and direction, and the counting number.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QVariantAnimation>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

#include "core/theme/tl_motion.h"
#include "core/theme/tl_theme.h"
#include "features/home/presentation/summary_card_state.h"
#include "features/home/presentation/summary_painters.h"

namespace tallowen {
namespace {

using K = SummaryTileKind;

TEST(SummaryPainters, TileColumnsAndPlan) {
    // floor((width + 7) / 31), at least one.
    const QList<QPair<int, int>> widths = {{0, 1}, {23, 1}, {54, 1}, {55, 2}, {355, 11}, {360, 11}, {366, 12}};
    for (const auto& [width, columns] : widths) EXPECT_EQ(summaryTileColumns(width), columns) << width;

    // Nothing at all: one row of ghost tiles.
    EXPECT_EQ(summaryTilePlan(0, 0, 0, 5), QList<K>(5, K::ghost));
    // Within three rows: every task a tile, done, open, late in that order.
    EXPECT_EQ(summaryTilePlan(2, 1, 1, 5), (QList<K>{K::done, K::done, K::open, K::late}));
    // Over three rows: scaled down to fit, every non-empty group keeps a tile.
    const QList<K> scaled = summaryTilePlan(100, 1, 1, 3);
    EXPECT_LE(scaled.size(), 9);
    EXPECT_EQ(scaled.count(K::open), 1);
    EXPECT_EQ(scaled.count(K::late), 1);
    EXPECT_EQ(scaled.first(), K::done);
    EXPECT_EQ(summaryTilesHeight(int(scaled.size()), 3), 3 * 24 + 2 * 7);
    EXPECT_EQ(summaryTilesHeight(4, 11), 24);
    // The bumping tile is the last completed one that has a tile.
    EXPECT_EQ(summaryBumpIndex(3, 10), 2);
    EXPECT_EQ(summaryBumpIndex(30, 10), 9);
    EXPECT_EQ(summaryBumpIndex(0, 10), -1);
    // Tiles enter one after another and all are in at the end.
    EXPECT_EQ(summaryTileEntrance(0, 0, 10), 0);
    EXPECT_GT(summaryTileEntrance(0.2, 0, 10), 0);
    EXPECT_EQ(summaryTileEntrance(0.2, 9, 10), 0);
    EXPECT_EQ(summaryTileEntrance(1, 9, 10), 1);
}

TEST(SummaryPainters, DoneFractionDotsAndDial) {
    EXPECT_EQ(summaryDoneFraction(0, 0), 0);
    EXPECT_DOUBLE_EQ(summaryDoneFraction(4, 1), 0.25);
    EXPECT_EQ(summaryDoneFraction(2, 5), 1);  // more done than due: full
    EXPECT_EQ(summaryOpenCount(2, 5), 0);
    EXPECT_EQ(summaryOpenCount(6, 2), 4);
    EXPECT_EQ(summaryRingDotCount(20), 14);
    EXPECT_EQ(summaryRingDotCount(3), 3);
    EXPECT_EQ(summaryDialLitTicks(0), 0);
    EXPECT_EQ(summaryDialLitTicks(1), 48);
    EXPECT_EQ(summaryDialLitTicks(0.5), 24);

    SummaryDialView dial;
    dial.setMotion({0, 1, 0, false});
    dial.setDoneFraction(0);
    EXPECT_FALSE(dial.hasKnob());
    dial.setDoneFraction(summaryDoneFraction(2, 5));
    EXPECT_TRUE(dial.hasKnob());
    dial.setMotion({0, 0, 0, false});  // before the entrance nothing is lit
    EXPECT_FALSE(dial.hasKnob());
}

// The orbit's front layer with no rings: only the track, or the track and the progress arc.
int orbitInkAtTop(qreal fraction) {
    QImage image(360, 176, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    SummaryOrbitView::paintLayer(
        p, QSizeF(360, 176), true, 0, 0, fraction,
        {QColor(40, 90, 255), QColor(255, 255, 255), QColor(255, 60, 60), QColor(255, 255, 255), 0.42},
        {0, 1, 0, false});
    p.end();
    // The top of the track circle (radius 46 around the centre).
    return qAlpha(image.pixel(180, 88 - 46));
}

TEST(SummaryPainters, OrbitProgressArcOnlyWithDoneWork) {
    EXPECT_LT(orbitInkAtTop(0), 60);    // the faint track alone
    EXPECT_GT(orbitInkAtTop(1), 200);   // a full arc over it
}

TEST(SummaryPainters, FocusLineParts) {
    const SummaryFocusSegments full = summaryFocusSegments(200, 6, 1, true);
    EXPECT_TRUE(full.hasBillable);
    EXPECT_FALSE(full.hasNonBillable);
    EXPECT_DOUBLE_EQ(full.billableTo, 197);

    const SummaryFocusSegments none = summaryFocusSegments(200, 6, 0, true);
    EXPECT_FALSE(none.hasBillable);
    ASSERT_TRUE(none.hasNonBillable);
    EXPECT_DOUBLE_EQ(none.nonBillableFrom, 3 + 10);  // 10 px after the left end
    EXPECT_DOUBLE_EQ(none.nonBillableTo, 197);

    const SummaryFocusSegments half = summaryFocusSegments(200, 6, 0.5, true);
    EXPECT_DOUBLE_EQ(half.billableTo, 100);
    EXPECT_DOUBLE_EQ(half.nonBillableFrom, 110);

    const SummaryFocusSegments empty = summaryFocusSegments(200, 6, 0.5, false);
    EXPECT_TRUE(empty.track);
    EXPECT_FALSE(empty.hasBillable || empty.hasNonBillable);
}

class SummaryMotionTest : public ::testing::Test {
protected:
    SummaryMotionTest() {
        theme = new TlTheme(&card);
        card.resize(360, 200);
        card.show();
    }
    bool running(QAbstractAnimation* a) const { return a->state() == QAbstractAnimation::Running; }

    QWidget card;
    TlTheme* theme;
};

TEST_F(SummaryMotionTest, ReducedMotionShowsTheEndAndNeverLoops) {
    theme->setReduceMotion(true);
    SummaryMotion motion(&card, SummaryStyle::orbit, 1);
    motion.dependenciesChanged();
    EXPECT_EQ(motion.intro()->currentValue().toReal(), 1);
    EXPECT_FALSE(running(motion.intro()));
    EXPECT_FALSE(running(motion.loop()));
    motion.update(SummaryStyle::dial, 5);
    EXPECT_FALSE(running(motion.burst()));
    EXPECT_FALSE(running(motion.intro()));
    EXPECT_FALSE(running(motion.loop()));
}

TEST_F(SummaryMotionTest, LoopPerStyleAndBurstOnlyWhenCompletedRises) {
    SummaryMotion motion(&card, SummaryStyle::classic, 3);
    motion.dependenciesChanged();
    EXPECT_TRUE(running(motion.intro()));
    EXPECT_FALSE(running(motion.loop()));  // classic never loops
    motion.intro()->stop();

    motion.update(SummaryStyle::orbit, 3);
    EXPECT_TRUE(running(motion.loop()));
    EXPECT_TRUE(running(motion.intro()));  // a new style replays the entrance
    EXPECT_FALSE(running(motion.burst()));

    motion.update(SummaryStyle::orbit, 2);  // a task reopened
    EXPECT_FALSE(running(motion.burst()));
    motion.update(SummaryStyle::orbit, 4);
    EXPECT_TRUE(running(motion.burst()));

    // Off screen the loop pauses, and goes on when the card is back.
    card.hide();
    EXPECT_FALSE(running(motion.loop()));
    card.show();
    EXPECT_TRUE(running(motion.loop()));

    motion.update(SummaryStyle::classic, 4);
    EXPECT_FALSE(running(motion.loop()));
}

// A card shown while another window is active (it was hidden when its window lost the focus) stays still until
// its window is active again.
TEST_F(SummaryMotionTest, ACardShownWhileAnotherWindowIsActiveWaitsForItsWindow) {
    QWidget window;
    new TlTheme(&window);
    auto* inner = new QWidget(&window);
    inner->resize(200, 100);
    inner->hide();
    window.resize(360, 200);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    SummaryMotion motion(inner, SummaryStyle::orbit, 1);
    motion.dependenciesChanged();
    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    inner->show();
    EXPECT_FALSE(running(motion.loop()));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(running(motion.loop()));
}

TEST_F(SummaryMotionTest, SwipeThresholdsDirectionAndWrap) {
    struct Case {
        qreal turn;
        qreal velocity;
        int step;
    };
    const Case cases[] = {{0.29, 0, 0},  {0.31, 0, -1},   {-0.31, 0, 1},  {0.1, 499, 0},
                          {0.1, 501, -1}, {-0.1, -501, 1}, {-0.29, -499, 0},
                          // Turned right past the threshold, then flung left: the fling decides.
                          {0.4, -600, 1}, {-0.4, 600, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(SummaryMotion::releaseStep(c.turn, c.velocity), c.step) << c.turn << " " << c.velocity;

    theme->setReduceMotion(true);  // the turn completes at once
    SummaryMotion motion(&card, SummaryStyle::tiles, 0);
    QList<int> steps;
    motion.dragUpdate(0.31 * 360, 360);
    motion.dragEnd(0, [&steps](int d) { steps << d; });
    motion.dragUpdate(-0.5 * 360, 360);
    motion.dragEnd(0, [&steps](int d) { steps << d; });
    motion.dragUpdate(0.29 * 360, 360);
    motion.dragEnd(0, [&steps](int d) { steps << d; });
    motion.dragUpdate(900, 360);  // clamped to one turn
    EXPECT_EQ(motion.turn()->value(), 1);
    EXPECT_EQ(steps, (QList<int>{-1, 1}));

    EXPECT_EQ(summaryStyleStep(SummaryStyle::tiles, -1), SummaryStyle::classic);
    EXPECT_EQ(summaryStyleStep(SummaryStyle::classic, 1), SummaryStyle::tiles);
    EXPECT_EQ(summaryStyleStep(SummaryStyle::orbit, 1), SummaryStyle::dial);
}

TEST_F(SummaryMotionTest, CountUpPassesEveryNumberAndEndsExactly) {
    auto* layout = new QVBoxLayout(&card);
    auto* number = new SummaryCountUp(3, tlTextRoles().figure.withHeight(1.1));
    layout->addWidget(number);
    QApplication::processEvents();
    EXPECT_EQ(number->shownValue(), 3);  // the first value shows at once
    number->setValue(7);
    ASSERT_TRUE(number->controller()->state() == QAbstractAnimation::Running);
    QList<int> seen;
    for (int ms = 0; ms <= 1000; ms += 10) {
        number->controller()->setCurrentTime(ms);
        if (number->controller()->state() != QAbstractAnimation::Running) break;
        if (seen.isEmpty() || seen.last() != number->shownValue()) seen << number->shownValue();
    }
    number->controller()->setCurrentTime(1000);
    EXPECT_EQ(number->shownValue(), 7);
    for (int v : {4, 5, 6}) EXPECT_TRUE(seen.contains(v)) << v;
    EXPECT_EQ(number->text(), QStringLiteral("7"));

    theme->setReduceMotion(true);
    number->setValue(2);
    EXPECT_EQ(number->shownValue(), 2);
}

TEST_F(SummaryMotionTest, StyleDotsSelectOnlyOtherStyles) {
    QList<SummaryStyle> chosen;
    SummaryStyleDots dots(SummaryStyle::orbit, [&chosen](SummaryStyle s) { chosen << s; });
    dots.dots()[1]->click();  // the current one has no action
    dots.dots()[2]->click();
    EXPECT_EQ(chosen, QList<SummaryStyle>{SummaryStyle::dial});
    EXPECT_EQ(dots.dotWidth(SummaryStyle::orbit), 14);
    EXPECT_EQ(dots.dotWidth(SummaryStyle::tiles), 5);
    // Each dot is announced by its style's name.
    QStringList names;
    for (QAbstractButton* dot : dots.dots()) names << dot->accessibleName();
    EXPECT_EQ(names, (QStringList{"Tiles style", "Orbit style", "Dial style", "Classic style"}));
    // Without a fixed colour the dots take the face's ink (white on the hero look by default).
    EXPECT_EQ(dots.dotColor(SummaryStyle::orbit), QColor(Qt::white));

    const QColor grey(120, 120, 120);
    SummaryStyleDots fixed(SummaryStyle::classic, {}, grey);
    EXPECT_EQ(fixed.dotColor(SummaryStyle::classic), grey);
    EXPECT_NEAR(fixed.dotColor(SummaryStyle::tiles).alphaF(), 0.35, 0.01);
}

TEST_F(SummaryMotionTest, InkFollowsTheHolder) {
    auto* layout = new QVBoxLayout(&card);
    auto* stat = new SummaryOrbitStat(0, 5, QStringLiteral("Completed"), Qt::green, false);
    layout->addWidget(stat);
    EXPECT_EQ(SummaryInk::inkOf(stat), QColor(Qt::white));
    const SummaryInkColors flat = SummaryInk::flat(&card);
    SummaryInk::set(&card, flat);
    EXPECT_EQ(SummaryInk::inkOf(stat), flat.ink);
    EXPECT_EQ(SummaryInk::ruleOf(stat), flat.rule);
    EXPECT_EQ(stat->accessibleText(), QStringLiteral("Completed 5"));
}

// A card beside the hero that counts its paints.
class CountingNeighbour : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST_F(SummaryMotionTest, LoopRepaintsTheHeroAlone) {
    auto* layout = new QVBoxLayout(&card);
    auto* dial = new SummaryDialView;
    auto* neighbour = new CountingNeighbour;
    neighbour->setMinimumHeight(60);
    layout->addWidget(dial);
    layout->addWidget(neighbour);
    card.resize(360, 280);
    SummaryMotion motion(&card, SummaryStyle::dial, 0);
    dial->follow(motion.loop(), motion.intro(), motion.burst());
    dial->setDoneFraction(0.5);
    QApplication::processEvents();
    motion.dependenciesChanged();
    ASSERT_TRUE(running(motion.loop()));
    for (int i = 0; i < 5; ++i) QApplication::processEvents();  // the first layout and paint
    ASSERT_GT(neighbour->paints, 0);
    neighbour->paints = 0;
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++paints;
            return false;
        }
    } heroPaints;
    dial->installEventFilter(&heroPaints);
    for (int step = 1; step <= 20; ++step) {
        motion.loop()->setCurrentTime(step * 16);
        QApplication::processEvents();
    }
    EXPECT_EQ(neighbour->paints, 0);
    EXPECT_GT(heroPaints.paints, 0);
    dial->removeEventFilter(&heroPaints);
}

}  // namespace
}  // namespace tallowen
