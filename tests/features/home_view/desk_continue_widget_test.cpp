// The desktop continue card: which tabs show, the tab chooser in its menu, and the rows of each tab.
#include <gtest/gtest.h>

#include <QLayout>
#include <QTest>

#include "core/state/clock_provider.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "features/home/application/home_preferences_controller.h"
#include "features/home/presentation/desk_continue_widget.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_transport.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

TextSet hiddenOf(const QStringList& names) {
    TextSet set;
    for (const QString& name : names) set.insert(name);
    return set;
}

// A chosen tab is kept while it is visible, otherwise the first visible one is shown: projects
// falls back to tasks, activity stays. Toggling takes a hidden name out of the set and puts an
// absent one in.
TEST(ContinueTabs, VisibleTabsAndTheShownOne) {
    using T = ContinueTab;
    EXPECT_EQ(continueVisibleTabs({}), allContinueTabs());
    EXPECT_EQ(continueVisibleTabs(hiddenOf({"time", "projects"})), (QList<T>{T::tasks, T::activity}));
    // A document that hides all four (written elsewhere) shows all four.
    EXPECT_EQ(continueVisibleTabs(hiddenOf({"projects", "tasks", "activity", "time"})), allContinueTabs());
    EXPECT_EQ(continueShownTab(T::projects, {T::tasks, T::activity}), T::tasks);
    EXPECT_EQ(continueShownTab(T::activity, {T::tasks, T::activity}), T::activity);
    EXPECT_EQ(continueToggled(hiddenOf({"time"}), T::time), TextSet{});
    EXPECT_EQ(continueToggled(hiddenOf({"time"}), T::tasks), hiddenOf({"time", "tasks"}));
}

// Each tab has its own endpoint and its own task, t1 to t3, so a row's content tells which tab it
// came from. The widget is declared after the container it uses and the container after the clock
// it points to, so they are destroyed in the reverse, needed order.
class DeskContinueTest : public ::testing::Test {
protected:
    DeskContinueTest() {
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        transport->on("GET", "/api/v1/home/projects", FakeReply::json(200, R"({"done": true, "body": [
            {"id": "p1", "name": "Site", "color_code": "#3366ff"}]})"));
        transport->on("GET", "/api/v1/home/tasks", FakeReply::json(200, R"({"done": true, "body": {"tasks": [
            {"id": "t1", "name": "Launch", "project_id": "p1", "project_name": "Site"}]}})"));
        // This reply carries no time for its task, which is what leaves the trailing label of an
        // activity row empty.
        transport->on("GET", "/api/v1/logs/user-recent-tasks", FakeReply::json(200, R"({"done": true, "body": [
            {"task_id": "t2", "task_name": "Docs", "project_id": "p2", "project_name": "Guide"}]})"));
        // The logged time is in seconds, so 3600 is shown as "1h".
        transport->on("GET", "/api/v1/logs/user-time-logged-tasks", FakeReply::json(200, R"({"done": true, "body": [
            {"task_id": "t3", "task_name": "Audit", "project_id": "p3", "project_name": "Ops",
             "total_time_logged": 3600, "last_logged_at": "2025-01-06T08:00:00Z"}]})"));
        Container::Options options = test::scriptedScope(transport);
        options.overrides.push_back(clockProvider.overrideWithValue(&clock));
        container = std::make_unique<Container>(std::move(options));
        // Both callbacks write to one log, so a test can check their order and that a click
        // reached only one of them.
        DeskContinueActions actions;
        actions.openTask = [this](const QString& task, const QString& project) { log << "task " + task + '/' + project; };
        actions.go = [this](const QString& location) { log << "go " + location; };
        widget = std::make_unique<DeskContinueWidget>(*container, HomeColumn::side, actions);
        widget->resize(360, 500);
        widget->show();
    }
    // Replaces the whole hidden set rather than adding to it, so names hidden before must be
    // listed again. The flush and the turn let the widget take up the change before the test looks
    // at it.
    void hide(const QStringList& names) {
        container->notifier(homePreferencesProvider).setHiddenContinueTabs(hiddenOf(names));
        container->flush();
        test::runTurns(1);
    }
    QWidget* firstRow() {
        // The rows exist only once the tab's data has arrived. EXPECT is used because ASSERT
        // returns without a value and so can't be used in a function that returns a pointer.
        EXPECT_TRUE(test::waitUntil([this] { return widget->tabStates()->face() == QLatin1String("data"); }));
        return widget->tabStates()->shown()->layout()->itemAt(0)->widget();
    }

    test::FakeClock clock;
    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::unique_ptr<Container> container;
    std::unique_ptr<DeskContinueWidget> widget;
    QStringList log;
};

TEST_F(DeskContinueTest, HidingTheShownTabMovesToTheFirstVisibleAndAllHiddenShowsAll) {
    EXPECT_EQ(widget->shownTab(), ContinueTab::projects);
    EXPECT_EQ(widget->segmented()->segments().size(), 4);
    hide({"projects"});
    EXPECT_EQ(widget->shownTab(), ContinueTab::tasks);
    EXPECT_EQ(widget->segmented()->segments().size(), 3);
    EXPECT_EQ(widget->segmented()->selected().toInt(), int(ContinueTab::tasks));
    // Time is picked by hand before everything is hidden. Since hiding all four shows all four,
    // that choice is still visible and must not fall back to projects.
    widget->choose(ContinueTab::time);
    hide({"projects", "tasks", "activity", "time"});
    EXPECT_EQ(widget->visibleTabs(), allContinueTabs());
    EXPECT_EQ(widget->shownTab(), ContinueTab::time);  // the chosen tab shows again
}

TEST_F(DeskContinueTest, TheLastVisibleTabCannotBeHiddenAndTheMenuFollowsEachTick) {
    hide({"projects", "tasks", "activity"});
    // The menu reads the same container as the widget, so a tick in the menu reaches the card
    // through the stored preferences with no direct link between them.
    DeskContinueTabsMenu menu(*container);
    const QList<DeskContinueTabEntry*> entries = menu.entries();
    ASSERT_EQ(entries.size(), 4);
    // The entries follow the tab order projects, tasks, activity, time. The first three are hidden
    // yet stay enabled, or they could never be shown again; only the last visible one is locked,
    // with a tooltip saying why.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(entries[i]->isEnabled());
        EXPECT_FALSE(entries[i]->isShown());
        EXPECT_TRUE(entries[i]->toolTip().isEmpty());
    }
    EXPECT_FALSE(entries[3]->isEnabled());
    EXPECT_TRUE(entries[3]->isShown());
    EXPECT_EQ(entries[3]->toolTip(), QStringLiteral("At least one tab must stay visible."));

    menu.show();
    QTest::mouseClick(entries[1], Qt::LeftButton);  // show "tasks" again
    // The preference has changed as soon as the click returns, while the menu's entries catch up
    // later, hence the wait on the next line. With tasks visible too, time may be hidden again.
    EXPECT_EQ(container->read(homePreferencesProvider).hiddenContinueTabs(), hiddenOf({"projects", "activity"}));
    EXPECT_TRUE(test::waitUntil([&] { return entries[3]->isEnabled(); }));
    EXPECT_TRUE(entries[1]->isShown());
    EXPECT_EQ(widget->visibleTabs(), (QList<ContinueTab>{ContinueTab::tasks, ContinueTab::time}));
}

TEST_F(DeskContinueTest, RowsOpenTheTaskAndTheProjectNameOnlyTheProject) {
    widget->choose(ContinueTab::tasks);
    QWidget* row = firstRow();
    // The click lands near the left edge, at half the row's height, away from the project name, so
    // it must open the task.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(30, row->height() / 2));
    auto buttons = row->findChildren<QAbstractButton*>();
    // The search covers only what is inside the row, so the row itself isn't counted.
    ASSERT_EQ(buttons.size(), 1);  // the project name
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    EXPECT_EQ(log, (QStringList{"task t1/p1", "go /projects/p1"}));
}

TEST_F(DeskContinueTest, TimeRowsShowTheShortDurationAndActivityRowsWithoutATimeShowNothing) {
    widget->choose(ContinueTab::time);
    auto* trailing = firstRow()->findChild<TlLabel*>(QStringLiteral("trailing"));
    ASSERT_TRUE(trailing);
    EXPECT_EQ(trailing->text(), QStringLiteral("1h"));
    widget->choose(ContinueTab::activity);
    // The label has to be looked up again, since the earlier pointer belongs to a row of the time
    // tab. It must exist with empty text, not be left out.
    trailing = firstRow()->findChild<TlLabel*>(QStringLiteral("trailing"));
    ASSERT_TRUE(trailing);
    EXPECT_EQ(trailing->text(), QString());
}

}  // namespace
}  // namespace tallowen
