// The team schedule against the stand-in's planner team: each zoom with a "+n more" menu and the working
// week dialog (rendered to PNG), a chip dropped on another day that shows moved after the reload, an estimate dragged on its handle, and the keyboard's twin of a move in the chip's menu.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QDragMoveEvent>
#include <QMimeData>

#include "core/widgets/tl_menu_chip.h"
#include "desktop/pages/planner/desk_schedule_page.h"
#include "desktop/pages/planner/schedule_chip.h"
#include "desktop/pages/planner/schedule_grid.h"
#include "desktop/pages/planner/schedule_settings_dialog.h"
#include "features/planner/application/planner_live_updates.h"
#include "features/planner/data/planner_api.h"
#include "features/tasks/presentation/widgets/quick_add_sheet.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/focus_marks.h"

namespace tallowen {
namespace {

using render::ScreenSession;

class ScheduleStandin : public render::StandinScreenTest {
protected:
    std::unique_ptr<ScreenSession> start(const QString& theme, const QString& locale) {
        return startScreen({.location = QStringLiteral("/planner/schedule"),
                            .user = QStringLiteral("sam@planner.tallowen.test"),
                            .theme = theme,
                            .locale = locale});
    }
    static ScheduleChip* chipNamed(ScheduleGrid* grid, const QString& name) {
        for (ScheduleChip* chip : grid->chips()) {
            if (chip->task().name == name) return chip;
        }
        return nullptr;
    }
    static int rowOf(ScheduleGrid* grid, const QString& name) {
        for (int r = 0; r < grid->rows().size(); ++r) {
            if (grid->rows().at(r).name == name) return r;
        }
        return -1;
    }
};

TEST_F(ScheduleStandin, EachZoomWithTheOverflowMenuAndTheWorkingWeekDialog) {
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        for (const QString& locale : {QStringLiteral("en"), QStringLiteral("de")}) {
            auto session = start(theme, locale);
            auto* page = session->window()->findChild<DeskSchedulePage*>();
            ASSERT_NE(page, nullptr);
            session->settle();
            ASSERT_NE(page->grid(), nullptr);
            EXPECT_EQ(page->grid()->rows().size(), 4);
            auto* more = page->grid()->cells()->findChild<ScheduleMore*>();
            ASSERT_NE(more, nullptr) << "Sam's Tuesday holds four tasks";
            more->openMenu();
            session->settle();
            EXPECT_EQ(more->menu()->entries().size(), 3);
            EXPECT_TRUE(withPopup(*session, more->menu()).save(screenFile(QStringLiteral("schedule-days-%1-%2.png").arg(theme, locale))));
            more->menu()->close();
            for (const auto& [zoom, name] : {std::pair(ScheduleZoom::weeks, "weeks"), std::pair(ScheduleZoom::months, "months")}) {
                page->setZoom(zoom);
                session->settle();
                ASSERT_NE(page->grid(), nullptr);
                EXPECT_TRUE(session->render().save(
                    screenFile(QStringLiteral("schedule-%1-%2-%3.png").arg(QString::fromLatin1(name), theme, locale))));
            }
            page->editSettings();
            session->settle();
            auto* dialog = session->window()->findChild<ScheduleSettingsDialog*>();
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("schedule-settings-%1-%2.png").arg(theme, locale))));
        }
    }
}

// Ctrl+N on a planner page opens the new-task sheet over it with its title focused: what is typed goes there,
// also once the page behind the sheet has had its data and refreshed.
TEST_F(ScheduleStandin, CtrlNOnAPlannerPageTypesIntoTheNewTasksTitle) {
    for (const char* location : {"/planner/schedule", "/planner/timeline", "/planner/workload"}) {
        SCOPED_TRACE(location);
        auto session = startScreen({.location = QString::fromLatin1(location), .user = QStringLiteral("sam@planner.tallowen.test")});
        QWidget* window = session->window();
        window->activateWindow();
        QApplication::setActiveWindow(window);
        session->settle();
        // The person was working on the page: the last control the page offers has the focus.
        QWidget* page = nullptr;
        for (const char* name : {"DeskSchedulePage", "DeskTimelinePage", "DeskPlannerWorkloadPage"})
            for (QWidget* w : window->findChildren<QWidget*>())
                if (w->inherits((QStringLiteral("tallowen::") + QString::fromLatin1(name)).toLatin1()) && w->isVisible()) page = w;
        ASSERT_NE(page, nullptr);
        QWidget* held = nullptr;
        for (QWidget* w : page->findChildren<QWidget*>())
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) held = w;
        ASSERT_NE(held, nullptr);
        held->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), held);
        QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
        QuickAddSheet* sheet = nullptr;
        ASSERT_TRUE(settleFor(*session, [&] { return (sheet = window->findChild<QuickAddSheet*>()) && sheet->isVisible(); },
                              5000));
        EXPECT_EQ(QApplication::focusWidget(), sheet->titleField());
        // The planner behind the sheet refreshes.
        session->container().invalidateFamily(&plannerTasksProvider);
        session->settle();
        QTest::keyClicks(QApplication::focusWidget(), "Plan the sprint");
        EXPECT_EQ(QApplication::focusWidget(), sheet->titleField());
        EXPECT_EQ(sheet->titleField()->text(), "Plan the sprint");
    }
}

TEST_F(ScheduleStandin, TabReachesTheToolbarBeforeTheGrid) {
    auto session = start(QStringLiteral("light"), QStringLiteral("en"));
    auto* page = session->window()->findChild<DeskSchedulePage*>();
    ASSERT_NE(page, nullptr);
    session->settle();
    ASSERT_NE(page->grid(), nullptr);
    const QList<QWidget*> stops = test::chainStops(page);
    const qsizetype grid = stops.indexOf(page->grid());
    ASSERT_GE(grid, 0);
    const QList<DeskMultiFilter*> filters = page->findChildren<DeskMultiFilter*>();
    ASSERT_FALSE(filters.isEmpty());
    QList<qsizetype> at;
    for (DeskMultiFilter* filter : filters) at.append(stops.indexOf(filter));
    for (qsizetype i = 0; i < at.size(); ++i) {
        EXPECT_GE(at[i], 0);
        EXPECT_LT(at[i], grid) << "a filter of the toolbar comes before the grid";
    }
    // The toolbar's stops in reading order: top to bottom, then left to right; each, and the grid, named.
    test::expectNamedInReadingOrder(page, stops, grid);
    QAccessibleInterface* named = QAccessible::queryAccessibleInterface(page->grid());
    EXPECT_TRUE(named && !named->text(QAccessible::Name).isEmpty()) << "the grid is named";
}

TEST_F(ScheduleStandin, AChipDroppedOnAnotherDayShowsMovedAfterTheReload) {
    auto session = start(QStringLiteral("light"), QStringLiteral("en"));
    auto* page = session->window()->findChild<DeskSchedulePage*>();
    ASSERT_NE(page, nullptr);
    session->settle();
    ScheduleGrid* grid = page->grid();
    ASSERT_NE(grid, nullptr);
    ScheduleChip* chip = chipNamed(grid, QStringLiteral("Quay walkthrough"));
    ASSERT_NE(chip, nullptr);
    const QString from = *chip->task().start;
    // Sam's Monday chip to Sam's Thursday (the fourth column with the weekend hidden).
    const int row = rowOf(grid, QStringLiteral("Sam Reyes"));
    ASSERT_GE(row, 0);
    ScheduleCells* cells = grid->cells();
    const QPoint target = grid->cellRect(row, 3).center() + QPoint(0, 30);
    // The platform's drag loop does not run offscreen: the chip's drag data travels over the table and is
    // dropped as the platform delivers a drag to the cells.
    std::unique_ptr<QMimeData> mime(chip->mimeData());
    QDragEnterEvent enter(target - QPoint(40, 0), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(cells, &enter);
    // Over the chip's own cell the drop is refused; over Thursday it is taken.
    QDragMoveEvent own(grid->cellRect(row, 0).center(), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(cells, &own);
    EXPECT_FALSE(own.isAccepted());
    QDragMoveEvent over(target, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(cells, &over);
    EXPECT_TRUE(over.isAccepted());
    EXPECT_EQ(cells->hovered(), std::pair(row, 3));
    QDropEvent dropped(QPointF(target), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(cells, &dropped);
    session->settle();
    const auto moved = standin->requests(QStringLiteral("/api/v1/schedule-gannt-v2/tasks/*/dates"), "PUT");
    ASSERT_EQ(moved.size(), 1);
    const QString expected = QDate::fromString(from, Qt::ISODate).addDays(3).toString(Qt::ISODate);
    EXPECT_TRUE(moved.first().body.contains(expected.toUtf8()));
    chip = chipNamed(page->grid(), QStringLiteral("Quay walkthrough"));
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(*chip->task().start, expected);
}

TEST_F(ScheduleStandin, TheEstimateHandleAndTheMenuTwinOfAMove) {
    auto session = start(QStringLiteral("light"), QStringLiteral("en"));
    auto* page = session->window()->findChild<DeskSchedulePage*>();
    ASSERT_NE(page, nullptr);
    session->settle();
    ScheduleChip* chip = chipNamed(page->grid(), QStringLiteral("Venue contract"));
    ASSERT_NE(chip, nullptr);
    ASSERT_NE(chip->estimateHandle(), nullptr);
    EXPECT_EQ(chip->estimateHandle()->objectName(), QStringLiteral("chip-estimate-edge"));
    // 30 px down: three steps of 30 minutes over the 2 h estimate.
    QWidget* handle = chip->estimateHandle();
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, QPoint(10, 3));
    QTest::mouseMove(handle, QPoint(10, 33));
    EXPECT_EQ(chip->liveEstimate(), 210);
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, QPoint(10, 33));
    EXPECT_FALSE(chip->liveEstimate());
    session->settle();

    // The menu's "Move to another day…" twin moves the chip as a drop does.
    chip = chipNamed(page->grid(), QStringLiteral("Quay walkthrough"));
    ASSERT_NE(chip, nullptr);
    chip->setFocus();
    QTest::keyClick(chip, Qt::Key_Return);
    ASSERT_NE(chip->menu(), nullptr);
    int twin = -1;
    for (int i = 0; i < chip->menu()->entries().size(); ++i) {
        if (chip->menu()->entries().at(i).label == QStringLiteral("Move to another day…")) twin = i;
    }
    ASSERT_GE(twin, 0);
    chip->menu()->activate(twin);
    session->settle();
    ASSERT_NE(chip->menu(), nullptr);
    chip->menu()->activate(0);  // the first other day: Monday
    session->settle();
    const auto moved = standin->requests(QStringLiteral("/api/v1/schedule-gannt-v2/tasks/*/dates"), "PUT");
    ASSERT_EQ(moved.size(), 1);
}


// The week of Monday 15 June 2026 of one member, "m1", and a task of theirs on that Monday.
const QDate kGridMonday(2026, 6, 15);

PlannerTask mondayTask(const char* id) {
    PlannerTask t;
    t.id = QString::fromLatin1(id);
    t.name = t.id;
    t.start = kGridMonday.toString(Qt::ISODate);
    t.end = t.start;
    t.totalMinutes = 120;
    t.assigneeIds = TextSet{QStringLiteral("m1")};
    return t;
}

ScheduleGridInput oneMemberWeek(QList<PlannerTask> tasks) {
    ScheduleGridInput in;
    in.start = kGridMonday;
    in.today = kGridMonday;
    PlannerMember member;
    member.id = QStringLiteral("m1");
    member.name = QStringLiteral("Sam");
    in.members = {member};
    in.tasks = std::move(tasks);
    return in;
}

// Shows `grid` (never on a screen) large enough for the week's chips, with `in`.
void showGrid(ScheduleGrid& grid, const ScheduleGridInput& in) {
    grid.setAttribute(Qt::WA_DontShowOnScreen);
    grid.resize(1200, 500);
    grid.show();
    grid.setInput(in);
}

// A chip's drag names its task by id: when a realtime refresh reorders the list under a drag in flight, the
// drop still moves the dragged task, and a task that is gone takes no drop.
TEST(ScheduleDragData, FollowsTheTaskIdAcrossARefresh) {
    const auto task = mondayTask;
    ScheduleGridInput in = oneMemberWeek({task("t1"), task("t2")});
    ScheduleGrid grid({});
    grid.setInput(in);

    QMimeData mime;
    mime.setData(QString::fromLatin1(kScheduleChipMime), QByteArrayLiteral("2026-06-15\nm1\n0\nt1"));
    ASSERT_TRUE(grid.cells()->dragOf(&mime));
    EXPECT_EQ(grid.cells()->dragOf(&mime)->task.id, QStringLiteral("t1"));

    in.tasks = {task("t2"), task("t1")};
    grid.setInput(in);
    ASSERT_TRUE(grid.cells()->dragOf(&mime));
    EXPECT_EQ(grid.cells()->dragOf(&mime)->task.id, QStringLiteral("t1"));

    in.tasks = {task("t2")};
    grid.setInput(in);
    EXPECT_FALSE(grid.cells()->dragOf(&mime));
}

// A refresh keeps the chip that holds a person's input (an estimate being dragged, its open menu) on its own
// task when the list is reordered under it; the chips of the others are made again.
TEST(ScheduleGridRefresh, KeepsTheChipThatHoldsInputOnItsOwnTask) {
    const auto task = mondayTask;
    ScheduleGridInput in = oneMemberWeek({task("t1"), task("t2")});
    QStringList estimated;
    ScheduleGridActions actions;
    actions.estimate = [&](const PlannerTask& t, double) { estimated << t.id; };
    ScheduleGrid grid(actions);
    showGrid(grid, in);
    const auto chipOf = [&](const char* id) -> ScheduleChip* {
        for (ScheduleChip* c : grid.chips())
            if (c->task().id == QLatin1String(id) && c->isVisible()) return c;
        return nullptr;
    };
    ScheduleChip* dragged = chipOf("t1");
    ScheduleChip* menuOf = chipOf("t2");
    ASSERT_TRUE(dragged && menuOf);
    dragged->estimateStep(1);
    menuOf->openMenu();
    ASSERT_TRUE(menuOf->menu());

    in.tasks = {task("t2"), task("t1")};
    grid.setInput(in);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(chipOf("t1"), dragged);
    EXPECT_EQ(chipOf("t2"), menuOf);
    EXPECT_TRUE(menuOf->menu());
    EXPECT_EQ(grid.chips().size(), 2);
    dragged->commitEstimate();
    EXPECT_EQ(estimated, QStringList{QStringLiteral("t1")});
}

// The "+n more" of a day keeps its open menu across a refresh that changes the further tasks.
TEST(ScheduleGridRefresh, KeepsTheOpenMenuOfADaysFurtherTasks) {
    const auto task = mondayTask;
    ScheduleGridInput in = oneMemberWeek({task("t1"), task("t2"), task("t3")});
    ScheduleGrid grid({});
    showGrid(grid, in);
    const auto mores = [&] { return grid.cells()->findChildren<ScheduleMore*>(Qt::FindDirectChildrenOnly); };
    ASSERT_EQ(mores().size(), 1);
    ScheduleMore* more = mores().first();
    more->openMenu();
    ASSERT_TRUE(more->menu());

    in.tasks = {task("t3"), task("t2"), task("t1"), task("t4")};
    grid.setInput(in);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(mores(), QList<ScheduleMore*>{more});
    EXPECT_TRUE(more->menu());
}

}  // namespace
}  // namespace tallowen
