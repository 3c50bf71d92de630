// The summary card's faces and its turn: the tile plan, the figures and the focus footer, where the
// statistics stand, the flip's thresholds, that the ambient loop repaints the orbit head alone, and the orbit's
// pulse ring, drawn once a step.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QTest>
#include <QVBoxLayout>
#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/state/state.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_label.h"
#include "features/home/application/home_preferences_controller.h"
#include "features/home/application/home_providers.h"
#include "features/home/presentation/summary_card_state.h"
#include "features/home/presentation/summary_painters.h"
#include "features/home/presentation/summary_widget.h"
#include "features/home/presentation/todo_entry_card.h"
#include "features/tasks/presentation/widgets/task_flight.h"
#include "core/widgets/tl_texts.h"
#include "l10n/gen/app_localizations.h"
#include "l10n/localization_scope.h"
#include "tests/core/widgets/kit_fixture.h"
#include "tests/support/realtime_standin.h"

namespace tallowen {
namespace {

using K = SummaryTileKind;

TEST(SummaryFaces, TilePlanFiguresAndBump) {
    struct Case {
        int completed, open, overdue, width;
        int columns, done, openTiles, late, ghosts, bump;
    };
    const QList<Case> cases = {
        // 300 px: 9 columns, capacity 27; every task a tile; the fifth (last done) tile swells.
        {5, 3, 2, 300, 9, 5, 3, 2, 0, 4},
        // Over capacity: scaled to 18, 4 and 4; the swelling tile is the plan's last one, a late tile.
        {40, 10, 10, 300, 9, 18, 4, 4, 0, 25},
        // Nothing at all: one row of ghosts, nothing swells.
        {0, 0, 0, 300, 9, 0, 0, 0, 9, -1},
        // A group that rounds to nothing keeps one tile.
        {100, 1, 0, 86, 3, 8, 1, 0, 0, 8},
    };
    for (const Case& c : cases) {
        const int columns = summaryTileColumns(c.width);
        EXPECT_EQ(columns, c.columns) << c.width;
        const QList<K> plan = summaryTilePlan(c.completed, c.open, c.overdue, columns);
        EXPECT_EQ(plan.count(K::done), c.done) << c.completed;
        EXPECT_EQ(plan.count(K::open), c.openTiles) << c.completed;
        EXPECT_EQ(plan.count(K::late), c.late) << c.completed;
        EXPECT_EQ(plan.count(K::ghost), c.ghosts) << c.completed;
        if (c.done + c.openTiles + c.late > 0) {
            // Done first, then open, then late.
            QList<K> sorted = plan;
            std::stable_sort(sorted.begin(), sorted.end(), [](K a, K b) { return int(a) < int(b); });
            EXPECT_EQ(plan, sorted);
        }
        EXPECT_EQ(summaryBumpIndex(c.completed, int(plan.size())), c.bump) << c.completed;
    }

    // The period's count below the completed count: all done.
    const SummaryFigures over = summaryFigures(4, 6);
    EXPECT_EQ(over.total, 6);
    EXPECT_EQ(over.open, 0);
    EXPECT_EQ(over.percent, 100);
    EXPECT_EQ(summaryFigures(0, 0).percent, 0);
    EXPECT_EQ(summaryFigures(8, 1).percent, 13);  // 12.5 rounds away from zero
    EXPECT_EQ(summaryFigures(3, 1).percent, 33);

    const SummaryFocus none = summaryFocus(3600, std::nullopt);
    EXPECT_FALSE(none.hasData);
    EXPECT_EQ(none.total, 0);
    const SummaryFocus some = summaryFocus(3600, 1200);
    EXPECT_TRUE(some.hasData);
    EXPECT_EQ(some.total, 4800);
    EXPECT_DOUBLE_EQ(some.share, 0.75);
    EXPECT_EQ(summaryFocus(0, 0).share, 0);
}

TEST(TodoEntryCardTest, TheSubtitleCountsOpenToDosWhenTheListIsThere) {
    const AppLocalizations& en = tlCatalogue(nullptr);
    EXPECT_EQ(todoEntrySubtitle(en, std::nullopt), QStringLiteral("Separate from your projects"));
    EXPECT_EQ(todoEntrySubtitle(en, 0), QStringLiteral("Nothing left \u00b7 Separate from your projects"));
    EXPECT_EQ(todoEntrySubtitle(en, 1), QStringLiteral("1 left \u00b7 Separate from your projects"));
}

class SummaryFaceTest : public ::testing::Test {
protected:
    SummaryFaceTest() {
        theme = new TlTheme(&host);
        theme->setReduceMotion(true);
        new LocalizationScope(QLocale(QStringLiteral("en")), &host);
        new QVBoxLayout(&host);
        host.layout()->setContentsMargins(0, 0, 0, 0);
    }
    SummaryInputs inputs(SummaryStyle style) const {
        SummaryInputs in;
        in.style = style;
        in.tasksLabel = QStringLiteral("This week's tasks");
        in.completedLabel = QStringLiteral("Completed this week");
        in.focusLabel = QStringLiteral("This week's focus time");
        in.overdueLabel = QStringLiteral("Overdue");
        in.billableLabel = QStringLiteral("Billable");
        in.nonBillableLabel = QStringLiteral("Non-billable");
        in.tasks = 8;
        in.completed = 5;
        in.overdue = 2;
        return in;
    }
    SummaryPulseCard* show(const SummaryInputs& in, int width, Container* container = nullptr) {
        auto* card = new SummaryPulseCard(container, in, [this](SummaryStyle s) { selected << s; },
                                          [this](int d) { steps << d; });
        host.layout()->addWidget(card);
        host.resize(width, 520);
        host.show();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        return card;
    }

    QWidget host;
    TlTheme* theme;
    QList<SummaryStyle> selected;
    QList<int> steps;
};

TEST_F(SummaryFaceTest, FocusNotLoadedShowsDashesAndAnEmptyLine) {
    SummaryPulseCard* card = show(inputs(SummaryStyle::tiles), 420);
    SummaryFace* face = card->face();
    ASSERT_NE(face, nullptr);
    const QString dash = QStringLiteral("\u2013");
    EXPECT_EQ(face->focusTotalText(), dash);
    EXPECT_EQ(face->focusKeyTexts(), (QStringList{"Billable " + dash, "Non-billable " + dash}));
    ASSERT_NE(face->focusLine(), nullptr);

    SummaryInputs loaded = inputs(SummaryStyle::tiles);
    loaded.billable = 3600;
    loaded.nonBillable = 1800;
    card->setInputs(loaded);
    EXPECT_EQ(card->face()->focusTotalText(), QStringLiteral("1h 30m"));
    EXPECT_DOUBLE_EQ(card->face()->focusLine()->share(), 2.0 / 3.0);
    // The statistics: completed, tasks, overdue; overdue in the alert colour once there is any.
    ASSERT_EQ(card->face()->stats().size(), 3);
    EXPECT_EQ(card->face()->stats()[0]->accessibleText(), QStringLiteral("Completed this week 5"));
    EXPECT_EQ(card->face()->stats()[2]->accessibleText(), QStringLiteral("Overdue 2"));
}

TEST_F(SummaryFaceTest, AWideCardOnTheSurfaceSetsTheStatisticsBesideTheHeadAndTheDarkHeroStacks) {
    SummaryInputs in = inputs(SummaryStyle::orbit);
    in.desk = true;
    SummaryPulseCard* card = show(in, 700);
    EXPECT_TRUE(card->face()->isSideBySide());
    const QRect head(card->face()->head()->mapTo(card, QPoint()), card->face()->head()->size());
    const QRect stats(card->face()->statistics()->mapTo(card, QPoint()), card->face()->statistics()->size());
    EXPECT_GE(stats.left(), head.right());

    SummaryInputs hero = inputs(SummaryStyle::orbit);
    hero.onSurface = false;
    card->setInputs(hero);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_FALSE(card->face()->isSideBySide());
    const QRect heroHead(card->face()->head()->mapTo(card, QPoint()), card->face()->head()->size());
    const QRect heroStats(card->face()->statistics()->mapTo(card, QPoint()), card->face()->statistics()->size());
    EXPECT_GE(heroStats.top(), heroHead.bottom());
    // The palette of the hero is the marks-on-accent white on the ink.
    EXPECT_EQ(card->face()->palette().ink, TlContext::tl(card).onAccent);

    // Below 640 px even the surface stacks.
    in.style = SummaryStyle::dial;
    card->setInputs(in);
    host.resize(600, 520);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_FALSE(card->face()->isSideBySide());
}

TEST_F(SummaryFaceTest, ACardMadeBeforeItsPageTakesTheColoursOfTheDarkThemeItIsShownIn) {
    theme->setMode(TlThemeMode::dark);
    SummaryInputs in = inputs(SummaryStyle::tiles);
    in.desk = true;
    SummaryPulseCard* card = show(in, 420);
    const SummaryPalette dark = summaryPalette(TlTheme::of(&host).colors(), false, true);
    EXPECT_EQ(card->face()->palette(), dark);
    EXPECT_NE(dark.accent, TlTheme::of(&host).colors().primary);  // lifted toward white in the dark
}

// A face made while the theme blends from light to dark (a stored style met at start-up) ends with the dark
// theme's colours, not those of the step it was made in: no dark figures on the dark card.
TEST_F(SummaryFaceTest, AFaceMadeDuringTheThemesBlendEndsInTheColoursOfTheNewTheme) {
    test::FakeAnimationDriver driver;
    theme->setReduceMotion(false);
    SummaryInputs in = inputs(SummaryStyle::orbit);
    in.desk = true;
    SummaryPulseCard* card = show(in, 420);
    theme->setMode(TlThemeMode::dark);
    driver.advanceBy(32);  // part of the way: the face is made in a blended palette
    card->setInputs([&] {
        SummaryInputs again = in;
        again.style = SummaryStyle::tiles;
        return again;
    }());
    driver.advanceBy(400);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(TlTheme::of(&host).colors().text, TlColors::dark().text) << "the blend has ended";
    EXPECT_EQ(card->face()->palette(), summaryPalette(TlTheme::of(&host).colors(), false, true));
}

TEST_F(SummaryFaceTest, TheTurnCommitsPastThirtyPercentOrOnAFlingAndElseSettlesBack) {
    SummaryPulseCard* card = show(inputs(SummaryStyle::tiles), 400);
    const qreal width = card->width();
    // Left past 30 %: the next style.
    card->dragStart();
    card->dragBy(-0.35 * width);
    EXPECT_EQ(card->shownStyle(), SummaryStyle::tiles);
    card->dragEnd(0);
    // Right at 20 %, slowly: back to flat, no step.
    card->dragStart();
    card->dragBy(0.2 * width);
    card->dragEnd(100);
    EXPECT_EQ(card->turn(), 0);
    // A quick fling to the right: the previous style.
    card->dragStart();
    card->dragBy(0.05 * width);
    card->dragEnd(800);
    EXPECT_EQ(steps, (QList<int>{1, -1}));
    EXPECT_EQ(card->turn(), 0);

    // Past half a turn the neighbour shows: the previous style to the right, the next to the left.
    EXPECT_EQ(SummaryPulseCard::neighbour(SummaryStyle::tiles, 0.6), SummaryStyle::classic);
    EXPECT_EQ(SummaryPulseCard::neighbour(SummaryStyle::tiles, -0.6), SummaryStyle::orbit);
}

TEST_F(SummaryFaceTest, TheDotsPickAStyleAndTheClassicFaceHasFourTiles) {
    SummaryPulseCard* card = show(inputs(SummaryStyle::classic), 640);
    ASSERT_EQ(card->face()->classicTiles().size(), 4);
    // Four in a row from 600 px.
    const QWidget* first = card->face()->classicTiles()[0];
    const QWidget* last = card->face()->classicTiles()[3];
    EXPECT_EQ(first->mapTo(card, QPoint()).y(), last->mapTo(card, QPoint()).y());
    EXPECT_GT(last->mapTo(card, QPoint()).x(), first->mapTo(card, QPoint()).x());
    card->face()->dots()->dots()[int(SummaryStyle::dial)]->click();
    EXPECT_EQ(selected, QList<SummaryStyle>{SummaryStyle::dial});
}

TEST_F(SummaryFaceTest, TheLoopRepaintsOnlyTheOrbitHead) {
    theme->setReduceMotion(false);
    auto* sibling = new QWidget;
    sibling->setMinimumHeight(40);
    struct Counter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++paints;
            return false;
        }
    } siblingPaints, statPaints;
    SummaryPulseCard* card = show(inputs(SummaryStyle::orbit), 420);
    host.layout()->addWidget(sibling);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    SummaryFace* face = card->face();
    ASSERT_EQ(card->motion()->loop()->state(), QAbstractAnimation::Running);
    // The statistics' own entrance (their fade and count) has run.
    for (QVariantAnimation* entrance : face->statistics()->findChildren<QVariantAnimation*>()) {
        entrance->setCurrentTime(entrance->totalDuration());
        entrance->stop();
    }
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    sibling->installEventFilter(&siblingPaints);
    face->statistics()->installEventFilter(&statPaints);
    // Ten seconds of the loop, a frame at a time.
    for (int ms = 16; ms <= 10000; ms += 160) {
        card->motion()->loop()->setCurrentTime(ms);
        QApplication::processEvents();
    }
    EXPECT_EQ(siblingPaints.paints, 0);
    EXPECT_EQ(statPaints.paints, 0);
    EXPECT_EQ(card->face(), face);  // not rebuilt
}

// Every paint event in the program, by the widget it went to.
struct AllPaints : QObject {
    QHash<QObject*, int> paints;
    int total() const {
        int sum = 0;
        for (int n : paints) sum += n;
        return sum;
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints[watched];
        return false;
    }
};

TEST_F(SummaryFaceTest, TheOrbitPaintsOnceAFrameOfItsLoopAndOnceATickOfABurst) {
    theme->setReduceMotion(false);
    for (int width : {420, 760}) {  // the head over the statistics, and beside them
        SCOPED_TRACE(width);
        SummaryPulseCard* card = show(inputs(SummaryStyle::orbit), width);
        SummaryMotion* motion = card->motion();
        ASSERT_EQ(motion->loop()->state(), QAbstractAnimation::Running);
        motion->intro()->setCurrentTime(motion->intro()->duration());
        for (QVariantAnimation* entrance : card->face()->statistics()->findChildren<QVariantAnimation*>()) {
            entrance->setCurrentTime(entrance->totalDuration());
            entrance->stop();
        }
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        auto* orbit = card->face()->findChild<SummaryOrbitView*>();
        ASSERT_TRUE(orbit);
        EXPECT_EQ(orbit->shownCompleted(), 5);
        // Stepped here alone, not by the animation driver as well.
        motion->loop()->pause();
        AllPaints all;
        qApp->installEventFilter(&all);
        // One second of the loop on the animation driver's 60 ticks: a paint for each 33 ms frame, of the orbit.
        const int start = motion->loop()->currentTime();
        for (int tick = 1; tick <= 60; ++tick) {
            motion->loop()->setCurrentTime(start + tick * 1000 / 60);
            QApplication::processEvents();
        }
        EXPECT_GE(all.total(), 25);
        EXPECT_LE(all.total(), 31);
        EXPECT_EQ(all.paints.value(orbit), all.total());
        // A burst sweeps its ring over the card: a paint a tick, no more.
        all.paints.clear();
        motion->playBurst();
        motion->burst()->pause();
        for (int tick = 1; tick <= 20; ++tick) {
            motion->loop()->setCurrentTime(start + 1000 + tick * 1000 / 60);
            motion->burst()->setCurrentTime(tick * 1000 / 60);
            QApplication::processEvents();
        }
        EXPECT_GE(all.total(), 20);
        EXPECT_LE(all.total(), 21);
        EXPECT_EQ(all.paints.value(orbit), all.total());
        qApp->removeEventFilter(&all);
        delete card;
    }
}

// The tiles and the dial stand on the face's flat colour, which they paint first: their loop repaints them 30
// times a second, and nothing beneath or over them (the face, the card, the dial's percent, which it paints).
TEST_F(SummaryFaceTest, TheTilesAndTheDialPaintOnceAFrameOfTheirLoopAndNothingBeneathThem) {
    theme->setReduceMotion(false);
    for (SummaryStyle style : {SummaryStyle::tiles, SummaryStyle::dial}) {
        SCOPED_TRACE(int(style));
        SummaryPulseCard* card = show(inputs(style), 420);
        SummaryMotion* motion = card->motion();
        ASSERT_EQ(motion->loop()->state(), QAbstractAnimation::Running);
        motion->intro()->setCurrentTime(motion->intro()->duration());
        for (QVariantAnimation* entrance : card->face()->statistics()->findChildren<QVariantAnimation*>()) {
            entrance->setCurrentTime(entrance->totalDuration());
            entrance->stop();
        }
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        SummaryHeroView* hero = style == SummaryStyle::tiles ? static_cast<SummaryHeroView*>(card->face()->findChild<SummaryTilesView*>())
                                                             : card->face()->findChild<SummaryDialView*>();
        ASSERT_TRUE(hero);
        EXPECT_TRUE(hero->backdrop().isValid());
        motion->loop()->pause();
        AllPaints all;
        qApp->installEventFilter(&all);
        const int start = motion->loop()->currentTime();
        for (int tick = 1; tick <= 60; ++tick) {
            motion->loop()->setCurrentTime(start + tick * 1000 / 60);
            QApplication::processEvents();
        }
        qApp->removeEventFilter(&all);
        EXPECT_GE(all.paints.value(hero), 25);
        EXPECT_LE(all.paints.value(hero), 31);
        EXPECT_EQ(all.paints.value(card), 0);
        EXPECT_EQ(all.paints.value(card->face()), 0);
        EXPECT_EQ(all.paints.value(hero), all.total());
        delete card;
    }
}

// The dial paints its percent and its "done / all" where their labels stand, as the labels paint themselves, and
// the labels keep their places as the figures grow.
TEST_F(SummaryFaceTest, TheDialPaintsItsPercentAsItsLabelsWouldWhereTheyStand) {
    SummaryInputs in = inputs(SummaryStyle::dial);
    in.tasks = 11;
    in.completed = 1;  // 9 %
    SummaryPulseCard* card = show(in, 420);
    auto* dial = card->face()->findChild<SummaryDialView*>();
    ASSERT_TRUE(dial);
    in.tasks = in.completed = 1200;  // 100 %, "1200 / 1200"
    card->setInputs(in);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    QList<TlLabel*> captions;
    for (TlLabel* label : dial->parentWidget()->findChildren<TlLabel*>())
        if (!label->isVisibleTo(card)) captions << label;
    ASSERT_EQ(captions.size(), 3);  // the count, its sign and the line under them
    QStringList texts;
    for (TlLabel* caption : captions) {
        texts << caption->text();
        EXPECT_GE(caption->width(), caption->sizeHint().width()) << caption->text().toStdString();
        EXPECT_FALSE(caption->isCut()) << caption->text().toStdString();
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("100"))) << texts.join(u',').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("1200 / 1200"))) << texts.join(u',').toStdString();
    const QImage painted = dial->grab().toImage();
    // The dial alone, with the labels painted over it by themselves.
    dial->setCaptions({});
    QImage expected = dial->grab().toImage();
    EXPECT_NE(expected, painted);
    {
        QPainter p(&expected);
        for (TlLabel* caption : captions) {
            const QPoint at = dial->mapFrom(dial->window(), caption->mapTo(dial->window(), QPoint(0, 0)));
            caption->render(&p, at, QRegion(), QWidget::RenderFlags());
        }
    }
    EXPECT_EQ(expected, painted);
}

const StateProvider<HomePeriod> faceTestPeriod([](Ref) { return HomePeriod::week; });

TEST_F(SummaryFaceTest, ThePeriodChipStandsClearOfTheOrbitAndItsLoopLeavesTheChipAlone) {
    theme->setReduceMotion(false);
    Container::Options options;
    options.overrides.push_back(homePeriodProvider.overrideWith([](Ref ref) { return ref.watch(faceTestPeriod); }));
    Container container(std::move(options));
    for (int width : {420, 760}) {  // the narrow card, whose chip stands over the orbit's corner, and the wide one
        SCOPED_TRACE(width);
        SummaryPulseCard* card = show(inputs(SummaryStyle::orbit), width, &container);
        SummaryFace* face = card->face();
        auto* chip = face->findChild<SummaryPeriodChip*>();
        auto* orbit = face->findChild<SummaryOrbitView*>();
        ASSERT_TRUE(chip && orbit);
        ASSERT_TRUE(chip->isVisible());
        const QRect chipBox(chip->mapTo(face, QPoint(0, 0)), chip->size());
        const QRect orbitBox(orbit->mapTo(face, QPoint(0, 0)), orbit->size());
        EXPECT_FALSE(chipBox.intersects(orbitBox)) << chipBox.bottom() << " " << orbitBox.top();
        EXPECT_GE(chipBox.top(), 0);
        // A second of the loop repaints neither the chip nor its button.
        card->motion()->intro()->setCurrentTime(card->motion()->intro()->duration());
        card->motion()->loop()->pause();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        AllPaints all;
        qApp->installEventFilter(&all);
        const int start = card->motion()->loop()->currentTime();
        for (int tick = 1; tick <= 60; ++tick) {
            card->motion()->loop()->setCurrentTime(start + tick * 1000 / 60);
            QApplication::processEvents();
        }
        qApp->removeEventFilter(&all);
        EXPECT_GT(all.paints.value(orbit), 0);
        EXPECT_EQ(all.paints.value(chip), 0);
        EXPECT_EQ(all.paints.value(chip->button()), 0);
        delete card;
    }
}

// The pulse ring's steps are drawn once each and copied after; every copy is the whole ring, once, at its radius.
TEST(SummaryOrbitPulse, ItsStepsAreDrawnOnceAndEachCopyIsTheWholeRing) {
    const QColor color(118, 201, 255, 90);  // a colour of this test's own, so no other frames count
    for (const qreal dpr : {1.0, 2.0}) {
        SCOPED_TRACE(dpr);
        QImage image(int(200 * dpr), int(200 * dpr), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        const QPointF centre(100.25, 99.5);
        const auto paint = [&](qreal pulse) {
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            summaryPaintPulseRing(p, centre, pulse, color);
        };
        // Two pulses at 30 frames a second: the first draws the steps, the second only copies them.
        const int before = summaryPulseRingFramesMade();
        for (int frame = 0; frame < 120; ++frame) paint(frame / 120.0);
        const int drawn = summaryPulseRingFramesMade() - before;
        EXPECT_GT(drawn, 8);
        EXPECT_LE(drawn, 64);
        for (int frame = 0; frame < 120; ++frame) paint(frame / 120.0);
        EXPECT_EQ(summaryPulseRingFramesMade() - before, drawn);

        // Half way: a ring of radius 61 at half strength, all round, and nothing beside it.
        paint(0.5);
        const auto alphaAt = [&](qreal radius, qreal angle) {
            const QPointF at = (centre + radius * QPointF(std::cos(angle), std::sin(angle))) * dpr;
            return qAlpha(image.pixel(int(at.x()), int(at.y())));
        };
        QList<int> peaks;
        for (int degree = 0; degree < 360; ++degree) {
            const qreal angle = degree * std::numbers::pi / 180;
            int peak = 0;
            for (qreal r = 59; r <= 63; r += 0.25 / dpr) peak = std::max(peak, alphaAt(r, angle));
            peaks << peak;
            EXPECT_EQ(alphaAt(55, angle), 0) << degree;
            EXPECT_EQ(alphaAt(67, angle), 0) << degree;
        }
        QList<int> sorted = peaks;
        std::sort(sorted.begin(), sorted.end());
        const int median = sorted[sorted.size() / 2];
        EXPECT_GT(median, 10);
        EXPECT_LE(median, 60);
        // A band missing or laid twice where the bands meet (the diagonals) would show as a gap or a doubled arc.
        for (int degree = 0; degree < 360; ++degree) {
            EXPECT_GE(peaks[degree], median * 2 / 3) << degree;
            EXPECT_LE(peaks[degree], median * 4 / 3 + 2) << degree;
        }
    }
}

TEST_F(SummaryFaceTest, AFlightLandsOnTheSunAndTheOrbitDrawsItsBump) {
    theme->setReduceMotion(false);
    SummaryPulseCard* card = show(inputs(SummaryStyle::orbit), 420);
    card->motion()->loop()->pause();
    auto* orbit = card->face()->findChild<SummaryOrbitView*>();
    ASSERT_TRUE(orbit);
    const QList<TaskFlightTarget*> targets = TaskFlightTarget::registered(QString::fromLatin1(kHomeDoneFlightTarget));
    ASSERT_EQ(targets.size(), 1);
    TaskFlightTarget* sun = targets.first();
    // The sun's box, in the middle of the orbit.
    SummaryFace* face = card->face();
    const QRect box(sun->mapTo(face, QPoint(0, 0)), sun->size());
    const QRect drawn(orbit->mapTo(face, QPoint(0, 0)), orbit->size());
    EXPECT_EQ(box.size(), QSize(SummaryOrbitView::kSunBox, SummaryOrbitView::kSunBox));
    EXPECT_LE(std::abs(box.center().x() - drawn.center().x()), 1);
    EXPECT_LE(std::abs(box.center().y() - drawn.center().y()), 1);
    AllPaints all;
    orbit->installEventFilter(&all);
    sun->bump();
    EXPECT_TRUE(test::waitUntil([&] { return all.total() >= 3; }, 2000));  // the orbit repaints as it bumps
    EXPECT_TRUE(test::waitUntil([&] { return !sun->isBumping(); }, 2000));
    orbit->removeEventFilter(&all);
}

}  // namespace
}  // namespace tallowen
