// The tray timer: shown and hidden by the clock, a menu rebuilt only when its texts change, and the two
// menu choices sent back to the library.
#include "host/menu_bar_timer.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWidget>

#include "host/method_channel.h"
#include "tests/host/host_test_support.h"
#include "tests/support/realtime_standin.h"

namespace tallowen {
namespace {

using test::CallRecorder;

// Flattens a menu into one list, so that order, separators and disabled lines are checked in a
// single comparison. A disabled "00:00:01" becomes "(off) 00:00:01" and a separator becomes "---".
QStringList menuTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        texts.append(action->isSeparator()
                         ? QStringLiteral("---")
                         : (action->isEnabled() ? QString() : QStringLiteral("(off) ")) + action->text());
    }
    return texts;
}

class MenuBarTimerTest : public ::testing::Test {
protected:
    // Declaration order matters: the timer is built on the channel's host end and the window, and
    // is destroyed before both.
    LocalMethodChannel channel{QString::fromLatin1(kWindowChannelName)};
    QWidget window;
    MenuBarTimer timer{*channel.hostEnd(), &window};
    CallRecorder library{*channel.libraryEnd()};
};

// Comparing pointers shows that the second update edits the existing menu in place, since only the
// clock differs between the two calls.
TEST_F(MenuBarTimerTest, AClockOnlyChangeKeepsTheMenuObject) {
    timer.update(QStringLiteral("00:00:01"), QStringLiteral("Write brief"), QStringLiteral("Stop timer"),
                 QStringLiteral("Open Tallowen"));
    QSystemTrayIcon* item = timer.item();
    QMenu* menu = timer.menu();
    ASSERT_NE(item, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(item->contextMenu(), menu);
    EXPECT_EQ(menuTexts(menu), (QStringList{QStringLiteral("(off) 00:00:01"),
                                            QStringLiteral("(off) Write brief"), QStringLiteral("---"),
                                            QStringLiteral("Stop timer"), QStringLiteral("Open Tallowen")}));

    timer.update(QStringLiteral("00:00:02"), QStringLiteral("Write brief"), QStringLiteral("Stop timer"),
                 QStringLiteral("Open Tallowen"));
    EXPECT_EQ(timer.item(), item);
    EXPECT_EQ(timer.menu(), menu);
    // The title carries a leading space that the tool tip does not: " 00:00:02" against
    // "00:00:02".
    EXPECT_EQ(timer.title(), QStringLiteral(" 00:00:02"));
    EXPECT_EQ(item->toolTip(), QStringLiteral("00:00:02"));
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("00:00:02"));
}

TEST_F(MenuBarTimerTest, ChangedTextsRebuildTheMenu) {
    timer.update(QStringLiteral("00:00:01"), QStringLiteral("Write brief"), QStringLiteral("Stop"),
                 QStringLiteral("Open"));
    // QPointer turns null once the menu is destroyed, which lets the end of the test see the
    // release without touching a dangling pointer.
    QPointer<QMenu> first = timer.menu();

    // The clock changes here too, but the test above shows that a clock change alone keeps the
    // menu, so the new task text is what forces the rebuild.
    timer.update(QStringLiteral("00:00:02"), QStringLiteral("Review"), QStringLiteral("Stop"),
                 QStringLiteral("Open"));
    ASSERT_NE(timer.menu(), first.data());
    EXPECT_EQ(menuTexts(timer.menu()),
              (QStringList{QStringLiteral("(off) 00:00:02"), QStringLiteral("(off) Review"),
                           QStringLiteral("---"), QStringLiteral("Stop"), QStringLiteral("Open")}));
    EXPECT_EQ(timer.item()->contextMenu(), timer.menu());

    // An empty task: no task line.
    timer.update(QStringLiteral("00:00:03"), QString(), QStringLiteral("Anhalten"), QStringLiteral("Öffnen"));
    EXPECT_EQ(menuTexts(timer.menu()), (QStringList{QStringLiteral("(off) 00:00:03"), QStringLiteral("---"),
                                                    QStringLiteral("Anhalten"), QStringLiteral("Öffnen")}));

    test::drainEvents();
    // Processing events outside a running loop leaves deferred deletions queued, so they are sent
    // explicitly, here for all receivers. Without this step the replaced menu could still be alive
    // at the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "a replaced menu is released";
}

TEST_F(MenuBarTimerTest, NoClockHidesAndTheNextClockStartsAfresh) {
    // Hiding before anything was shown must be harmless, and the other texts must not create an
    // item by themselves.
    timer.update(std::nullopt, QStringLiteral("x"), QStringLiteral("Stop"), QStringLiteral("Open"));
    EXPECT_EQ(timer.item(), nullptr);
    EXPECT_EQ(timer.menu(), nullptr);

    timer.update(QStringLiteral("00:00:01"), QString(), QStringLiteral("Stop"), QStringLiteral("Open"));
    QPointer<QMenu> menu = timer.menu();
    timer.update(std::nullopt, QString(), QStringLiteral("Stop"), QStringLiteral("Open"));
    EXPECT_EQ(timer.item(), nullptr);
    // The key must go with the menu. The next update brings the same "Stop" and "Open" texts, so a
    // key left over would make them look unchanged although no menu exists.
    EXPECT_EQ(timer.menuKey(), std::nullopt);

    timer.update(QStringLiteral("00:00:09"), QString(), QStringLiteral("Stop"), QStringLiteral("Open"));
    ASSERT_NE(timer.item(), nullptr);
    EXPECT_NE(timer.menu(), menu.data());
    EXPECT_EQ(timer.menu()->actions().front()->text(), QStringLiteral("00:00:09"));
}

TEST_F(MenuBarTimerTest, MenuChoicesAreSentToTheLibrary) {
    timer.update(QStringLiteral("00:00:01"), QStringLiteral("Task"), QStringLiteral("Stop"),
                 QStringLiteral("Open"));
    // With a task the actions are clock, task, separator, stop, open. Of these five, size() - 2 is
    // index 3, the stop action, and back() is the open action.
    const QList<QAction*> actions = timer.menu()->actions();

    actions.at(actions.size() - 2)->trigger();  // stop
    // The choice reaches the library's end through the event loop, so the test waits for the
    // recorded call before it reads `calls`.
    ASSERT_TRUE(test::waitUntil([&] { return library.calls.size() == 1; }, 5000));
    EXPECT_EQ(library.calls[0].first, QStringLiteral("menuBarStop"));
    EXPECT_FALSE(library.calls[0].second.isValid());
    // The fixture never shows the window, so it can only become visible through a menu choice.
    // Stop is triggered first because open would leave it visible.
    EXPECT_FALSE(window.isVisible()) << "stopping does not bring the window up";

    actions.back()->trigger();  // open
    ASSERT_TRUE(test::waitUntil([&] { return library.calls.size() == 2; }, 5000));
    EXPECT_EQ(library.calls[1].first, QStringLiteral("menuBarOpen"));
    EXPECT_TRUE(window.isVisible()) << "opening brings the window up";
}

}  // namespace
}  // namespace tallowen
