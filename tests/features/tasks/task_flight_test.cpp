// The flight of a completed task: its duration and end scale, the frames of both landings, the choice of
// the nearest target, and when a flight starts at all (reduced motion, a row scrolled out of view).
#include <gtest/gtest.h>

#include <QScrollArea>
#include <QVBoxLayout>

#include "core/theme/tl_theme.h"
#include "features/tasks/presentation/widgets/task_flight.h"
#include "tests/support/realtime_standin.h"

using namespace tallowen;
using namespace tallowen::test;

// The duration is 440 ms plus 0.35 ms per pixel travelled, up to 760: 100 px gives 440 + 35 = 475,
// and 914.3 px just reaches the limit. The end scale is the target's shorter side over the row's
// width, kept between 0.12 and 0.6: 40 / 300 = 0.1333, while 400 / 300 and 10 / 300 fall outside
// and are clamped.
TEST(TaskFlightRules, DurationAndEndScale) {
    const QRectF row(0, 0, 300, 48);
    EXPECT_EQ(taskFlightDurationMs(row, row), 440);
    EXPECT_EQ(taskFlightDurationMs(row, row.translated(100, 0)), 475);
    EXPECT_EQ(taskFlightDurationMs(row, row.translated(0, 914.3)), 760);
    EXPECT_EQ(taskFlightDurationMs(row, row.translated(3000, 0)), 760);
    EXPECT_NEAR(taskFlightEndScale(row, QRectF(0, 0, 60, 40)), 0.1333, 0.0005);
    EXPECT_DOUBLE_EQ(taskFlightEndScale(row, QRectF(0, 0, 400, 400)), 0.6);
    EXPECT_DOUBLE_EQ(taskFlightEndScale(row, QRectF(0, 0, 10, 10)), 0.12);
}

TEST(TaskFlightRules, FramesOfBothLandings) {
    const QRectF from(100, 400, 300, 48);
    const QRectF to(600, 40, 60, 40);
    const TaskFlightFrame start = taskFlightFrame(FlightLanding::target, from, to, 0);
    EXPECT_EQ(start.rect, from);
    EXPECT_DOUBLE_EQ(start.scale, 1);
    EXPECT_DOUBLE_EQ(start.opacity, 1);
    EXPECT_DOUBLE_EQ(start.radius, 8);
    const TaskFlightFrame end = taskFlightFrame(FlightLanding::target, from, to, 1);
    EXPECT_EQ(end.rect.center(), to.center());
    EXPECT_EQ(end.rect.size(), from.size());  // the card keeps its size and scales instead
    EXPECT_NEAR(end.scale, 40.0 / 300, 1e-6);
    EXPECT_DOUBLE_EQ(end.opacity, 0);
    // The card is still fully opaque at 65 % of the run, so its fade into the target belongs to
    // the last part.
    EXPECT_DOUBLE_EQ(taskFlightFrame(FlightLanding::target, from, to, 0.65).opacity, 1);
    const TaskFlightFrame middle = taskFlightFrame(FlightLanding::target, from, to, 0.5);
    EXPECT_NEAR(middle.radius, 14, 1e-9);

    // Vanishing: up 48 px, sideways and back, fading from 55 % of the run.
    const QRectF up = from.translated(0, -48);
    EXPECT_DOUBLE_EQ(taskFlightFrame(FlightLanding::vanish, from, up, 0.55).opacity, 1);
    // The fade takes the remaining 45 % of the run: (0.775 - 0.55) / 0.45 = 0.5, so half the
    // opacity is left.
    EXPECT_NEAR(taskFlightFrame(FlightLanding::vanish, from, up, 0.775).opacity, 0.5, 1e-9);
    const TaskFlightFrame gone = taskFlightFrame(FlightLanding::vanish, from, up, 1);
    EXPECT_NEAR(gone.rect.left(), up.left(), 1e-9);
    EXPECT_NEAR(gone.rect.top(), up.top(), 1e-9);
    EXPECT_NEAR(gone.scale, 0.88, 1e-9);
    // Start and end share the same left edge, so this offset at half time comes from the sideways
    // swing alone.
    EXPECT_GT(taskFlightFrame(FlightLanding::vanish, from, up, 0.5).rect.left(), from.left() + 10);
}

TEST(TaskFlightRules, TheNearestTargetWinsAndATieGoesToTheFirst) {
    const QRectF source(0, 0, 100, 20);
    EXPECT_EQ(nearestFlightTarget(source, {}), std::nullopt);
    EXPECT_EQ(nearestFlightTarget(source, {std::nullopt}), std::nullopt);
    EXPECT_EQ(nearestFlightTarget(source, {QRectF(500, 0, 10, 10), QRectF(200, 0, 10, 10)}), 1);
    // Both centres are 200 px from the source's centre at (50, 10), one below and one above, so
    // the order in the list decides.
    EXPECT_EQ(nearestFlightTarget(source, {QRectF(45, 200, 10, 20), QRectF(45, -200, 10, 20)}), 0);
    // The result is an index into the list as passed, with the empty entries counted.
    EXPECT_EQ(nearestFlightTarget(source, {std::nullopt, QRectF(900, 0, 10, 10)}), 1);
}

namespace {

struct FlightWindow {
    FlightWindow() {
        theme = new TlTheme(&window);
        auto* column = new QVBoxLayout(&window);
        scroll = new QScrollArea;
        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        // The counting widget sits in the same scrolling page as the rows, as on the home page.
        near = new TaskFlightTarget(QString::fromLatin1(kHomeDoneFlightTarget), new QWidget);
        near->setFixedSize(60, 40);
        rows->addWidget(near);
        // Thirty rows of 48 px make at least 1440 px in a window 400 px high, so the first rows
        // are in view and the last ones are not.
        for (int i = 0; i < 30; ++i) {
            auto* row = new QWidget;
            row->setFixedHeight(48);
            rows->addWidget(row);
            this->rows.append(row);
        }
        scroll->setWidget(list);
        scroll->setWidgetResizable(true);
        column->addWidget(scroll, 1);
        window.resize(400, 400);
        window.show();
        // Lets the layout run, since the rows have no usable positions before that and both
        // visibility and distance depend on them.
        QCoreApplication::processEvents();
    }
    QWidget window;
    TlTheme* theme;
    QScrollArea* scroll;
    QList<QWidget*> rows;
    TaskFlightTarget* near;
};

}  // namespace

TEST(TaskFlightRun, AVisibleRowFliesIntoTheTargetWhichBumps) {
    FlightWindow w;
    ASSERT_TRUE(flyTaskInto(w.rows.at(0), new QWidget));
    TaskFlight* flight = nullptr;
    // The flight widget appears some time after flyTaskInto() has returned true, so it has to be
    // waited for.
    ASSERT_TRUE(waitUntil([&] { return (flight = w.window.findChild<TaskFlight*>()) != nullptr; }));
    EXPECT_EQ(flight->landing(), FlightLanding::target);
    EXPECT_EQ(flight->to().size(), QSizeF(60, 40));
    // A flight lasts at most 760 ms, which leaves ample room within the 3000 ms limit on a slow
    // machine.
    ASSERT_TRUE(waitUntil([&] { return w.near->isBumping(); }, 3000));
    EXPECT_TRUE(waitUntil([&] { return !w.window.findChild<TaskFlight*>(); }));
}

TEST(TaskFlightRun, NoFlightForARowOutOfViewOrWithReducedMotion) {
    FlightWindow w;
    EXPECT_FALSE(flyTaskInto(w.rows.at(29), new QWidget));  // below the visible part of the list
    w.theme->setReduceMotion(true);
    // Row 0 is in view and flies in the test above, so reduced motion is the reason for the
    // refusal here.
    EXPECT_FALSE(flyTaskInto(w.rows.at(0), new QWidget));
    w.near->bump();
    EXPECT_FALSE(w.near->isBumping());
    // A flight would show up only after events have run, so without this the check below would
    // pass too early to mean anything.
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.window.findChild<TaskFlight*>());
}

TEST(TaskFlightRun, WithoutATargetTheCardRisesAndVanishes) {
    FlightWindow w;
    // Deleting the target also takes it off the register, which leaves the flight nowhere to land
    // and makes it choose the vanishing end.
    delete w.near;
    EXPECT_TRUE(TaskFlightTarget::registered(QString::fromLatin1(kHomeDoneFlightTarget)).isEmpty());
    ASSERT_TRUE(flyTaskInto(w.rows.at(1), new QWidget));
    TaskFlight* flight = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (flight = w.window.findChild<TaskFlight*>()) != nullptr; }));
    EXPECT_EQ(flight->landing(), FlightLanding::vanish);
    EXPECT_EQ(flight->to(), flight->from().translated(0, -48));
    EXPECT_EQ(flight->durationMs(), 457);  // 48 px: 440 + 16.8
}
