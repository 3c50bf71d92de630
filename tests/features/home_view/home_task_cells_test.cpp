// The cells of a Home task row: name, project, status picker and due date.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "core/theme/tl_colors.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_avatar.h"
#include "core/widgets/tl_pill.h"
#include "features/home/presentation/home_task_cells.h"
#include "tests/support/scoped_time_zone.h"
#include "tests/support/wait_scale.h"

namespace tallowen {
namespace {

// Fills in just the fields left empty, so each test names what it is about. It also means that an
// empty name or project can't be requested through this helper.
HomeTask cellTask(HomeTaskFields fields = {}) {
    if (fields.id.isEmpty()) fields.id = QStringLiteral("t1");
    if (fields.name.isEmpty()) fields.name = QStringLiteral("Write the release notes");
    if (fields.projectId.isEmpty()) fields.projectId = QStringLiteral("p1");
    if (fields.projectName.isEmpty()) fields.projectName = QStringLiteral("Website");
    return HomeTask(std::move(fields));
}

// The order matters to the menu test: s2 lies between the other two, so the keyboard has an entry
// to step over.
QList<StatusOption> cellStatuses() {
    return {StatusOption({.id = QStringLiteral("s1"), .name = QStringLiteral("To do"), .colorCode = QStringLiteral("#aaaaaa")}),
            StatusOption({.id = QStringLiteral("s2"), .name = QStringLiteral("Doing"), .colorCode = QStringLiteral("#3b82f6")}),
            StatusOption({.id = QStringLiteral("s3"), .name = QStringLiteral("Done"), .colorCode = QStringLiteral("#22c55e")})};
}

TEST(HomeTaskNameCell, ShowsKeyParentAndSubTaskCountOnlyWhenGiven) {
    struct Case {
        std::optional<QString> key;
        std::optional<QString> parent;
        qint64 subTasks;
        QString text;
        bool icon;
    };
    // The parts are joined by ", " in a fixed order: key, name, parent, count. A count of 0 adds
    // neither text nor icon, while 1 adds both.
    const QList<Case> cases = {
        {std::nullopt, std::nullopt, 0, QStringLiteral("Write the release notes"), false},
        {QStringLiteral("WEB-7"), std::nullopt, 0, QStringLiteral("WEB-7, Write the release notes"), false},
        {std::nullopt, QStringLiteral("Launch"), 0, QStringLiteral("Write the release notes, Subtask of Launch"), false},
        {std::nullopt, std::nullopt, 1, QStringLiteral("Write the release notes, 1"), true},
        {QStringLiteral("WEB-7"), QStringLiteral("Launch"), 12,
         QStringLiteral("WEB-7, Write the release notes, Subtask of Launch, 12"), true},
    };
    for (const Case& c : cases) {
        HomeTaskNameCell cell(cellTask({.taskKey = c.key, .parentTaskName = c.parent, .subTasksCount = c.subTasks}));
        EXPECT_EQ(cell.text(), c.text);
        EXPECT_EQ(cell.showsSubTaskCount(), c.icon) << c.text.toStdString();
        cell.resize(120, 40);  // narrower than the texts: paints without overlapping the end
        // grab() renders the cell into a pixmap, so the paint code really runs at this width.
        EXPECT_FALSE(cell.grab().isNull());
    }
}

TEST(HomeTaskNameCell, TheNameGivesWayLastAndTheParentsLineGoesBeforeItReadsOnlyItsFirstLetter) {
    // With a space of 8 between the two, 240 leaves 240 - 8 - 150 = 82 for the parent. At 210 the
    // name is held to two thirds, 140, and the parent gets 210 - 140 - 8 = 62. At 90 a name of 40
    // would leave 90 - 40 - 8 = 42, which is too little to read, so the parent is dropped and the
    // name keeps its 40. The long name at 90 would leave the parent even less, so it takes the
    // full 90.
    const struct {
        qreal free, name, parent;
        qreal shownName, shownParent;
    } cases[] = {
        {400, 150, 120, 150, 120},  // room for both
        {240, 150, 120, 150, 82},   // the name whole, the parent's line cut
        {210, 180, 120, 140, 62},   // both cut, the name keeps two thirds
        {90, 150, 120, 90, 0},      // a narrow card: no "S…", the name has it all
        {90, 40, 120, 40, 0},       // what the name leaves is still too little for the parent
        {90, 150, 0, 90, 0},        // no parent
    };
    for (const auto& c : cases) {
        // The last argument is the space between the name and the parent's line; it is charged
        // only when both are shown, which is why the name can reach the full 90.
        const HomeTaskNameCell::Shares shares = HomeTaskNameCell::shares(c.free, c.name, c.parent, 8);
        EXPECT_DOUBLE_EQ(shares.name, c.shownName) << c.free << " " << c.name;
        EXPECT_DOUBLE_EQ(shares.parent, c.shownParent) << c.free << " " << c.name;
    }
}

TEST(HomeTaskProjectCell, ClickAndKeysRunTheTap) {
    int taps = 0;
    HomeTaskProjectCell cell(cellTask({.projectColor = QStringLiteral("#ff0000")}), [&taps] { ++taps; });
    cell.resize(200, 40);
    cell.show();
    EXPECT_EQ(cell.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(&cell, Qt::LeftButton, {}, QPoint(190, 20));  // the empty end of the cell too
    QTest::keyClick(&cell, Qt::Key_Return);
    // One from the mouse and one from the Return key, so each way runs the action once.
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(cell.text(), QStringLiteral("Website"));
}

TEST(HomeTaskStatusCell, WithoutStatusesOnlyTheTag) {
    int calls = 0;
    // The task has a status but no list of project statuses, so there is nothing to choose from.
    HomeTaskStatusCell cell(cellTask({.status = QStringLiteral("Doing")}), [&calls](const StatusOption&) { ++calls; });
    EXPECT_FALSE(cell.canOpen());
    // Called directly, past the pointer and the trigger: openMenu() must do its own check and
    // leave the menu null.
    cell.openMenu();
    EXPECT_EQ(cell.menu(), nullptr);
    EXPECT_EQ(cell.tag()->label(), QStringLiteral("Doing"));
    // A hand cursor would promise a click that does nothing.
    EXPECT_NE(cell.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(calls, 0);
}

TEST(HomeTaskStatusCell, MenuListsStatusesAndNeverOffersTheCurrentOne) {
    QList<QString> chosen;
    HomeTaskStatusCell cell(cellTask({.statusId = QStringLiteral("s2"), .status = QStringLiteral("Doing"),
                                      .statusColor = QStringLiteral("#3b82f6"), .projectStatuses = cellStatuses()}),
                            [&chosen](const StatusOption& s) { chosen << s->id; });
    cell.show();
    ASSERT_TRUE(cell.canOpen());
    QTest::mouseClick(cell.trigger(), Qt::LeftButton);
    ASSERT_NE(cell.menu(), nullptr);
    HomeStatusMenu* menu = cell.menu();
    // The checks below use places 0 to 2, so the size has to be right before going on.
    ASSERT_EQ(menu->statuses().size(), 3);
    EXPECT_EQ(menu->accessibleItemName(0), QStringLiteral("To do"));
    // The current status, s2 at place 1, stays in the list but can't be picked.
    EXPECT_FALSE(menu->isEntryEnabled(1));
    // Screen readers get the same facts: the entry is checked because it is current and disabled
    // because it can't be chosen.
    QAccessible::State state;
    menu->accessibleItemState(1, state);
    EXPECT_TRUE(state.checked);
    EXPECT_TRUE(state.disabled);
    menu->activate(1);  // the current status: nothing happens, the menu stays
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_TRUE(menu->isVisible());
    // The keyboard steps over the current entry.
    EXPECT_EQ(menu->current(), 0);
    // The highlight starts at 0; one step down would land on 1, the current status, so it goes on
    // to 2. Return then picks s3.
    QTest::keyClick(menu, Qt::Key_Down);
    EXPECT_EQ(menu->current(), 2);
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_EQ(chosen, (QList<QString>{QStringLiteral("s3")}));
    // The menu goes away on a later turn of the event loop, hence the wait. `menu` must not be
    // used from here on.
    QTRY_VERIFY_WITH_TIMEOUT(cell.menu() == nullptr, test::scaledMs(5000));
    // A second tap while open closes the menu without choosing.
    QTest::mouseClick(cell.trigger(), Qt::LeftButton);
    ASSERT_NE(cell.menu(), nullptr);
    cell.closeMenu();
    QTRY_VERIFY_WITH_TIMEOUT(cell.menu() == nullptr, test::scaledMs(5000));
    // Still the one choice made by Return: closing the menu reports nothing.
    EXPECT_EQ(chosen.size(), 1);
}

TEST(HomeTaskDueCell, TextAndColourFollowDateAndOverdueFlag) {
    // "Today" depends on the local day, so the zone is fixed for the length of the test and the
    // result doesn't vary with the machine.
    const test::ScopedTimeZone zone("Europe/Berlin");
    // 23:30 UTC on 9 March is already 10 March in Berlin.
    const QDateTime now(QDate(2026, 3, 9), QTime(23, 30), Qt::UTC);
    const TlColors& light = TlColors::light();
    struct Case {
        std::optional<QDateTime> due;
        bool overdue;
        QString text;
        QColor color;
    };
    // Berlin is one hour ahead of UTC here, so `now` is 00:30 on 10 March. A due time of 08:00 UTC
    // on the 10th is the same local day and reads "Today", while noon on the 9th is the day before
    // and reads "Mar 9". The colour follows the flag and not the date: the same "Mar 9" is plain
    // in one case and red in the other.
    const QList<Case> cases = {
        {std::nullopt, false, QStringLiteral("No date"), light.text3},
        {QDateTime(QDate(2026, 3, 10), QTime(8, 0), Qt::UTC), true, QStringLiteral("Today"), light.redText},
        {QDateTime(QDate(2026, 3, 9), QTime(12, 0), Qt::UTC), false, QStringLiteral("Mar 9"), light.text},
        {QDateTime(QDate(2026, 3, 9), QTime(12, 0), Qt::UTC), true, QStringLiteral("Mar 9"), light.redText},
    };
    for (const Case& c : cases) {
        int taps = 0;
        // `now` is passed in, so the cell's text doesn't depend on the day the test is run.
        HomeTaskDueCell cell(cellTask({.endDate = c.due, .isOverdue = c.overdue}), now, [&taps] { ++taps; });
        EXPECT_EQ(cell.text(), c.text);
        EXPECT_EQ(cell.textColor(), c.color) << c.text.toStdString();
        cell.resize(160, 48);
        cell.show();
        QTest::mouseClick(&cell, Qt::LeftButton, {}, QPoint(150, 4));  // the empty corner reacts as well
        EXPECT_EQ(taps, 1);
    }
}

}  // namespace
}  // namespace tallowen
