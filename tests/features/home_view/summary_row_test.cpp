// The desktop summary row over a container with fixed values: dashes for what has not loaded, the period
// switch, the options button shown only under the pointer, and the period entries of its menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QVBoxLayout>
#include <memory>

#include "core/state/state.h"
#include "core/theme/tl_theme.h"
#include "core/widgets/tl_label.h"
#include "features/home/application/home_preferences_controller.h"
#include "features/home/application/home_providers.h"
#include "features/home/presentation/desk_home_card.h"
#include "features/home/presentation/summary_row.h"
#include "l10n/localization_scope.h"

namespace tallowen {
namespace {

// Runs the desktop stat cards over a Container whose period, task statistics and focus time are
// overridden. The period override watches this provider, so a test switches period by setting it
// through the container's notifier. The two others read a shared RowValues when they are computed,
// so its flags are set before open() builds the container, window and row. After a change settle()
// has to run before tiles are read, because results arrive through the event loop.
const StateProvider<HomePeriod> rowTestPeriod([](Ref) { return HomePeriod::week; });

struct RowValues {
    bool statsFail = false;
    bool focusFail = false;
    // The five numbers all differ, so a tile's text shows which field it was filled from.
    HomeTaskStats stats{.completedToday = 2, .completedWeek = 9, .overdue = 4, .today = 3, .week = 12};
};

class SummaryRowTest : public ::testing::Test {
protected:
    void open() {
        Container::Options options;
        options.overrides.push_back(homePeriodProvider.overrideWith([](Ref ref) { return ref.watch(rowTestPeriod); }));
        // The lambda is a coroutine, so the throw ends up in the returned task as a failed load
        // instead of reaching whoever called it. The copied shared pointer keeps the values alive
        // as long as the override.
        options.overrides.push_back(taskStatsProvider.overrideWith([v = data](Ref) -> QCoro::Task<HomeTaskStats> {
            if (v->statsFail) throw std::runtime_error("no stats");
            co_return v->stats;
        }));
        options.overrides.push_back(
            focusTimeProvider.overrideWith([v = data](Ref, HomePeriod period) -> QCoro::Task<FocusTime> {
                if (v->focusFail) throw std::runtime_error("no focus");
                // Seconds, billable first: 7 * 3600 + 300 reads "7h 05m" and 0 reads "0m", while
                // today's 3600 and 1800 read "1h" and "30m".
                co_return period == HomePeriod::today ? FocusTime{3600, 1800} : FocusTime{7 * 3600 + 300, 0};
            }));
        container = std::make_unique<Container>(std::move(options));
        window = std::make_unique<QWidget>();
        new TlTheme(window.get());
        new LocalizationScope(QLocale(QStringLiteral("en")), window.get());
        auto* column = new QVBoxLayout(window.get());
        // The period callback only records the choice and leaves rowTestPeriod as it is, so
        // picking an entry does not switch the row in these tests.
        row = new DeskStatCards(*container, HomeColumn::main,
                                {{}, [this](HomePeriod p) { chosen.append(p); }});
        column->addWidget(row);
        window->resize(900, 160);
        settle();
    }
    // Handling one event can post others, so a single pass might stop before a loaded value has
    // reached its tile.
    void settle() {
        for (int i = 0; i < 10; ++i) QApplication::processEvents();
    }
    QStringList titles() const {
        QStringList out;
        for (DeskStatTile* tile : row->tiles()) out << tile->titleLabel()->text();
        return out;
    }
    // Takes the first three tiles only; the fourth is the focus tile, whose two values are read
    // through halfTexts().
    QStringList shown() const {
        QStringList out;
        for (int i = 0; i < 3; ++i) out << row->tiles()[i]->valueText();
        return out;
    }

    std::shared_ptr<RowValues> data = std::make_shared<RowValues>();
    // Declared before the window so that it is destroyed after it: the row in that window was
    // built on a reference to this container.
    std::unique_ptr<Container> container;
    std::unique_ptr<QWidget> window;
    DeskStatCards* row = nullptr;
    QList<HomePeriod> chosen;
};

TEST_F(SummaryRowTest, DashesForWhatHasNoValue) {
    const QString dash = QStringLiteral("\u2013");
    data->focusFail = true;
    open();
    EXPECT_EQ(shown(), (QStringList{"12", "4", "9"}));
    // Counts shown, focus failed: both halves of the focus tile read a dash.
    EXPECT_EQ(row->tiles()[3]->halfTexts(), (QStringList{dash, "Billable", dash, "Non-billable"}));

    // The second open() starts from a new container, so the 12, 4 and 9 loaded above cannot linger
    // in place of the dashes.
    data->statsFail = true;
    data->focusFail = false;
    open();
    EXPECT_EQ(shown(), (QStringList{dash, dash, dash}));
    EXPECT_EQ(row->tiles()[3]->halfTexts(), (QStringList{"7h 05m", "Billable", "0m", "Non-billable"}));
}

TEST_F(SummaryRowTest, PeriodSwitchChangesThreeTilesAndKeepsOverdue) {
    open();
    const QStringList weekTitles = titles();
    const QString overdueTip = row->tiles()[1]->tip()->text();
    EXPECT_EQ(weekTitles, (QStringList{"Tasks this week", "Overdue", "Completed this week", "Week's Focus Time"}));

    container->notifier(rowTestPeriod).set(HomePeriod::today);
    settle();
    EXPECT_EQ(titles(), (QStringList{"Tasks today", "Overdue", "Completed today", "Today's Focus Time"}));
    // Tasks go from 12 to 3 and completed from 9 to 2; overdue has one count for both periods and
    // stays 4.
    EXPECT_EQ(shown(), (QStringList{"3", "4", "2"}));
    EXPECT_EQ(row->tiles()[3]->halfTexts(), (QStringList{"1h", "Billable", "30m", "Non-billable"}));
    EXPECT_EQ(row->tiles()[1]->tip()->text(), overdueTip);
    EXPECT_TRUE(row->tiles()[0]->tip()->text().contains(QStringLiteral("due date today")));
}

TEST_F(SummaryRowTest, OptionsButtonOnlyUnderThePointer) {
    open();
    // A child of a hidden window is not visible whatever its own state, so without this the first
    // check would pass for the wrong reason.
    window->show();
    settle();
    EXPECT_FALSE(row->menuBase()->isVisible());
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(row, &enter);
    EXPECT_TRUE(row->isHovered());
    EXPECT_TRUE(row->menuBase()->isVisible());
    // It floats over the top-right corner of the row.
    EXPECT_EQ(row->menuBase()->geometry().topRight(), QPoint(row->width() - 1, 0));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(row, &leave);
    EXPECT_FALSE(row->menuBase()->isVisible());
}

TEST_F(SummaryRowTest, PeriodEntriesMarkOnlyTheCurrentPeriod) {
    open();
    QList<DeskMenuEntry> entries = row->periodEntries();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].kind, DeskMenuEntry::Kind::heading);
    EXPECT_EQ(entries[0].label, QStringLiteral("Show"));
    EXPECT_EQ(entries[1].label, QStringLiteral("Today"));
    EXPECT_TRUE(entries[1].icon.isNull());
    EXPECT_EQ(entries[2].label, QStringLiteral("This Week"));
    EXPECT_FALSE(entries[2].icon.isNull());
    entries[1].action();
    EXPECT_EQ(chosen, QList<HomePeriod>{HomePeriod::today});

    container->notifier(rowTestPeriod).set(HomePeriod::today);
    settle();
    // The list fetched earlier describes the week, so it is asked for again once the period has
    // changed.
    entries = row->periodEntries();
    EXPECT_FALSE(entries[1].icon.isNull());
    EXPECT_TRUE(entries[2].icon.isNull());
}

}  // namespace
}  // namespace tallowen
