// The progress card's pieces: the week strip's counts and spoken labels, the day bars, the donut's arcs
// and the up-next row of a done task.
#include <gtest/gtest.h>

#include <QTimeZone>
#include <memory>

#include "core/theme/tl_theme.h"
#include "core/widgets/tl_check.h"
#include "core/widgets/tl_label.h"
#include "features/home/presentation/progress_pieces.h"
#include "l10n/localization_scope.h"

namespace tallowen {
namespace {

// Builds the progress card's pieces from fixed numbers and work items, then reads back their
// texts, geometry and callbacks. The fixture's window carries the theme and an English locale and
// is the parent of the widgets made with new. The donut's arcs come from a plain function that
// needs only a palette. The window is not shown: clicks are made in code and their effects checked
// straight after.
constexpr double kProgressPi = 3.14159265358979323846;

WorkItem dueItem(const QDateTime& due, WorkState state) {
    WorkItem item;
    item.due = due;
    item.category = state;
    item.id = QStringLiteral("t");
    item.name = QStringLiteral("Task");
    return item;
}

class ProgressPiecesTest : public ::testing::Test {
protected:
    ProgressPiecesTest() {
        new TlTheme(&window);
        new LocalizationScope(QLocale(QStringLiteral("en")), &window);
    }
    // Callbacks given to the window's children refer to locals of a test body, which the window
    // outlives, so nothing may fire them during teardown.
    QWidget window;
};

TEST_F(ProgressPiecesTest, WeekStripCountsAndSpokenLabels) {
    // Tuesday 30 December 2025; the week runs Sunday 28 December to Saturday 3 January.
    const QDateTime today(QDate(2025, 12, 30), QTime(10, 0));
    // Three tasks fall on the 30th, one of them later than the 10:00 of today, and two are done:
    // counting goes by calendar day and gives 2/3.
    const QList<WorkItem> tasks = {
        dueItem(QDateTime(QDate(2025, 12, 30), QTime(23, 59)), WorkState::done),
        dueItem(QDateTime(QDate(2025, 12, 30), QTime(9, 0)), WorkState::doing),
        dueItem(QDateTime(QDate(2025, 12, 30), QTime(8, 0)), WorkState::done),
        dueItem(QDateTime(QDate(2026, 1, 2), QTime(12, 0)), WorkState::todo),
    };
    QDateTime chosen;
    auto* strip = new ProgressWeekStrip(tasks, today, QDateTime(QDate(2026, 1, 2), QTime(0, 0)),
                                        [&chosen](const QDateTime& d) { chosen = d; }, &window);
    const QList<ProgressDayCell*> cells = strip->cells();
    ASSERT_EQ(cells.size(), 7);
    QList<int> days;
    for (ProgressDayCell* cell : cells) days << cell->day().date().day();
    // The index is the number of days after Sunday the 28th, so cells[2] is today and cells[5] is
    // 2 January, the day chosen at the start.
    EXPECT_EQ(days, (QList<int>{28, 29, 30, 31, 1, 2, 3}));
    EXPECT_EQ(cells[0]->letter()->text(), QStringLiteral("S"));
    EXPECT_EQ(cells[2]->countLabel()->text(), QStringLiteral("2/3"));
    EXPECT_EQ(cells[5]->countLabel()->text(), QStringLiteral("0/1"));
    EXPECT_EQ(cells[1]->countLabel()->text(), QStringLiteral("\u2013"));
    EXPECT_EQ(cells[2]->spokenLabel(), QStringLiteral("Tuesday: 2 of 3 done, Today"));
    EXPECT_EQ(cells[1]->spokenLabel(), QStringLiteral("Monday: nothing due"));
    EXPECT_TRUE(cells[5]->isSelectedDay());
    EXPECT_FALSE(cells[2]->isSelectedDay());
    cells[3]->click();
    EXPECT_EQ(chosen.date(), QDate(2025, 12, 31));
    // The cells fetched before the click are read again below, so the strip has to keep its cell
    // widgets when the selection moves.
    strip->setSelected(chosen);
    EXPECT_TRUE(cells[3]->isSelectedDay());
    EXPECT_FALSE(cells[5]->isSelectedDay());
}

TEST_F(ProgressPiecesTest, DayBarShares) {
    struct Case {
        int done, total;
        qreal green, blue;
    };
    // A full bar is 44 high, so 1 of 4 gives 11 and 33. With 0 of 0 both parts are 0, without a
    // division by the total.
    const Case cases[] = {{3, 3, 44, 0}, {0, 3, 0, 44}, {1, 4, 11, 33}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        ProgressDayBar bar(c.done, c.total);
        EXPECT_DOUBLE_EQ(bar.doneHeight(), c.green) << c.done << "/" << c.total;
        EXPECT_DOUBLE_EQ(bar.restHeight(), c.blue) << c.done << "/" << c.total;
    }
}

TEST_F(ProgressPiecesTest, DonutArcsAndGaps) {
    // Roles are pointers to members of TlColors, resolved against the palette passed in, which is
    // why an arc's colour can be compared with a field of light.
    const TlColorRole g = &TlColors::progressDone, b = &TlColors::progressActive, t = &TlColors::progressTodo;
    const TlColors& light = TlColors::light();
    // Only done work: one full circle from the top, no gap.
    QList<ProgressDonutArc> arcs = progressDonutArcs({{4, g}, {0, b}, {0, t}}, light, 1);
    ASSERT_EQ(arcs.size(), 1);
    EXPECT_DOUBLE_EQ(arcs[0].start, -kProgressPi / 2);
    EXPECT_DOUBLE_EQ(arcs[0].sweep, 2 * kProgressPi);
    // Two non-empty states: each arc is shortened by the gap, half of it at its start.
    arcs = progressDonutArcs({{1, g}, {0, b}, {1, t}}, light, 1);
    ASSERT_EQ(arcs.size(), 2);
    EXPECT_NEAR(arcs[0].sweep, kProgressPi - 0.04, 1e-9);
    // Arcs begin at -pi/2 and the first state fills half the circle, so the second would begin at
    // pi/2; half of the 0.04 gap moves it on by 0.02.
    EXPECT_NEAR(arcs[1].start, kProgressPi / 2 + 0.02, 1e-9);
    EXPECT_EQ(arcs[1].color, light.progressTodo);
    // Nothing counted: the track only. Halfway through the entrance: half the sweep.
    EXPECT_TRUE(progressDonutArcs({{0, g}, {0, b}, {0, t}}, light, 1).isEmpty());
    EXPECT_DOUBLE_EQ(progressDonutArcs({{2, g}}, light, 0.5)[0].sweep, kProgressPi);

    auto* donut = new ProgressDonut(1, 1, 2, 50, &window);
    EXPECT_EQ(donut->percentLabel()->text(), QStringLiteral("50%"));
}

TEST_F(ProgressPiecesTest, DoneRowCannotBeUnchecked) {
    WorkItem task = dueItem(QDateTime::currentDateTime(), WorkState::done);
    task.name = QStringLiteral("Write notes");
    int completions = 0;
    QStringList opened;
    auto* done = new ProgressUpNextRow(task, true, [&completions](QWidget*) { ++completions; },
                                       [&opened](const QString& id, const QString&) { opened << id; }, &window);
    done->check()->click();
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(done->check()->isEnabled());

    // The item is still in the done state here: the false flag alone makes this row's check live.
    auto* open = new ProgressUpNextRow(task, false, [&completions](QWidget*) { ++completions; },
                                       [&opened](const QString& id, const QString&) { opened << id; }, &window);
    EXPECT_EQ(open->check()->accessibleName(), QStringLiteral("Mark Write notes complete"));
    open->check()->click();
    EXPECT_EQ(completions, 1);
    open->click();
    // A single id shows that neither click on a check also opened its row.
    EXPECT_EQ(opened, QStringList{"t"});
}

}  // namespace
}  // namespace tallowen
