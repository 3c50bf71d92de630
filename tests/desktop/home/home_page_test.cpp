// The Home page offscreen over a scripted service: the greeting by the hour, where a dropped card lands,
// the side column while a card is dragged, the empty state, the customise sheet's actions, and the rules of
// the priorities card (height, "View all", siblings when a task opens).
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QScrollArea>
#include <QTest>
#include <QApplication>

#include <QTemporaryDir>

#include "core/state/clock_provider.h"
#include "core/utils/date_texts.h"
#include "core/storage/preferences.h"
#include "core/storage/storage_providers.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/home/desk_overview_page.h"
#include "desktop/pages/home/desk_priorities_widget.h"
#include "desktop/pages/home/home_screen.h"
#include "features/tasks/presentation/panel/desk_task_panel.h"
#include "features/auth/application/auth_controller.h"
#include "features/home/application/home_preferences_controller.h"
#include "features/home/application/home_tasks_controller.h"
#include "features/home/presentation/customize_home.h"
#include "features/home/presentation/customize_home_rows.h"
#include "features/home/presentation/desk_continue_widget.h"
#include "features/home/presentation/desk_progress_donut.h"
#include "features/home/presentation/home_drop_gap.h"
#include "features/home/presentation/home_tab_chips.h"
#include "features/home/presentation/desk_widget_menu.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_transport.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "features/home/presentation/desk_home_card.h"
#include "features/home/presentation/home_widget_text.h"
#include "l10n/localization_scope.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {
namespace {

using test::FakeReply;
using W = HomeWidgetId;

// The cases sit on both sides of each change of greeting: 11:59 and 12:00, 16:59 and 17:00, and
// midnight, which counts as morning. The first name ends at any white space, a tab included, and
// outer blanks are dropped. An empty name leaves the greeting with its comma and trailing space.
TEST(HomeGreetingTest, TheHourPicksTheGreetingAndTheFirstNameStandsApart) {
    const AppLocalizations& l10n = tlCatalogue(nullptr);
    struct Case {
        int hour;
        int minute;
        QString name;
        QString spoken;
        QString shownName;
    };
    const QList<Case> cases = {
        {11, 59, "Ada Lovelace", "Good morning, Ada", "Ada"},
        {12, 0, "  Ada \t Lovelace ", "Good afternoon, Ada", "Ada"},
        {16, 59, "Ada", "Good afternoon, Ada", "Ada"},
        {17, 0, "Ada", "Good evening, Ada", "Ada"},
        {0, 0, "", "Good morning, ", ""},
    };
    for (const Case& c : cases) {
        // The time is built as local time, so the hour in the case is the hour the greeting sees,
        // whatever the machine's time zone.
        const QDateTime at(QDate(2025, 1, 6), QTime(c.hour, c.minute), Qt::LocalTime);
        const HomeGreeting greeting = homeGreeting(l10n, at, c.name);
        EXPECT_EQ(greeting.spoken, c.spoken) << c.hour << ':' << c.minute;
        EXPECT_EQ(greeting.name, c.shownName);
        // The three parts exist so that the name can be drawn apart from the rest; joined, they
        // must give the spoken text without a gap or a repeat.
        EXPECT_EQ(greeting.before + greeting.name + greeting.after, c.spoken);
    }
}

TEST(HomeArrangeTest, ADropBesideItselfChangesNothing) {
    const HomeLayout layout({W::summary, W::myTasks}, {W::myProgress, W::todo, W::mentions}, {}, false);
    // A drop position counts the gaps between the cards with the dragged card still in its place.
    // The to-do card is at index 1 of three, so gaps 1 and 2 both touch it, and gap 3 is the end
    // of the column.
    const QList<W> side = layout.visible(HomeColumn::side);
    // Just above itself (index 1) and just below it (index 2).
    for (qsizetype drop : {1, 2}) {
        EXPECT_EQ(layout.moveTo(W::todo, HomeColumn::side, homeArrangeIndex(side, W::todo, drop)), layout) << drop;
    }
    // To the end of its column, and to the other column's top.
    EXPECT_EQ(layout.moveTo(W::todo, HomeColumn::side, homeArrangeIndex(side, W::todo, 3)).side(),
              (QList<W>{W::myProgress, W::mentions, W::todo}));
    // The to-do card isn't in the main column, so its own place shifts nothing and the position
    // stays 0.
    EXPECT_EQ(homeArrangeIndex(layout.visible(HomeColumn::main), W::todo, 0), 0);
}

TEST(HomeArrangeTest, TheSideColumnShowsWhileACardThatMayGoThereIsDragged) {
    // With no card in the side column, only the drag decides: none hides it, the to-do card brings
    // it up, and the summary doesn't, because it may not go there. The default layout has side
    // cards and shows the column without a drag.
    const HomeLayout noSide({W::summary, W::myTasks, W::todo}, {}, {}, false);
    EXPECT_FALSE(homeSideColumnShown(noSide, std::nullopt));
    EXPECT_TRUE(homeSideColumnShown(noSide, W::todo));
    EXPECT_FALSE(homeSideColumnShown(noSide, W::summary));
    EXPECT_TRUE(homeSideColumnShown(HomeLayout::defaults(), std::nullopt));
}

TEST(DeskPrioritiesRulesTest, HeightAndViewAll) {
    // The height has a floor up to 4 tasks and a ceiling from 10, and the figures between fit 42
    // for each further task: 206 + 3 × 42 = 332 for 7 tasks, and 206 + 6 × 42 = 458 for 10.
    for (const auto& [tasks, height] : QList<QPair<int, int>>{{0, 206}, {4, 206}, {7, 332}, {10, 458}, {50, 458}}) {
        EXPECT_EQ(deskPrioritiesHeight(tasks), height) << tasks;
    }
    HomeTaskPage page;
    for (int i = 0; i < 50; ++i) page.tasks.push_back(HomeTask({.id = QString::number(i), .name = "t", .projectId = "p"}));
    // The page holds 50 tasks while the service counts 73 in total, so the "all" tab has more to
    // show. The 50 counted for today are no more than the page holds, so that tab offers no "View
    // all".
    page.counts = HomeTaskCounts({.total = 73, .today = 50});
    // Before a page has loaded there is nothing to compare, so the link stays away.
    EXPECT_FALSE(deskPrioritiesViewAll(HomeTab::all, nullptr));
    EXPECT_TRUE(deskPrioritiesViewAll(HomeTab::all, &page));
    EXPECT_EQ(deskPrioritiesTabCount(HomeTab::all, &page), 73);
    EXPECT_FALSE(deskPrioritiesViewAll(HomeTab::today, &page));
    EXPECT_FALSE(deskPrioritiesViewAll(HomeTab::pinned, &page));
    // No count was given for pinned tasks, so the number falls back to the 50 tasks held, which
    // also keeps "View all" off that tab.
    EXPECT_EQ(deskPrioritiesTabCount(HomeTab::pinned, &page), 50);
}

TEST(DeskProgressDonutTest, PercentAndCentreText) {
    struct Case {
        qint64 done;
        qint64 total;
        int percent;
        QString centre;
    };
    // Halves round up: 1 of 8 is 12.5 and shows as 13%. With no tasks at all the centre is a bare
    // "0", which tells that case apart from 0 of 4, shown as "0%"; the total of 0 must not be
    // divided by either.
    for (const Case& c : QList<Case>{{0, 0, 0, "0"}, {1, 3, 33, "33%"}, {1, 8, 13, "13%"}, {0, 4, 0, "0%"}, {4, 4, 100, "100%"}}) {
        EXPECT_EQ(deskProgressPercent(c.done, c.total), c.percent) << c.done << '/' << c.total;
        EXPECT_EQ(deskProgressCentre(c.done, c.total), c.centre);
    }
}

// Supplies a signed-in user without a request. The coroutine finishes without waiting for
// anything, and its name is the one the greeting tests expect.
class PageUserAuth final : public AuthController {
public:
    QCoro::Task<std::optional<AuthUser>> build() override {
        co_return AuthUser({.id = "u1", .email = "ada@example.test", .name = "Ada Lovelace"});
    }
};

// Puts the whole Home page on a container whose transport, user, clock and preferences belong to
// the test. The constructor scripts the replies, sets the overrides, builds the container and then
// the page, and lets everything settle, so a test starts with the cards loaded. Layout changes go
// through the preferences notifier, as the page listens there, and each one has to be followed by
// settle before the widgets are looked at.
class HomePageTest : public ::testing::Test {
protected:
    HomePageTest() {
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        transport->on("GET", "/api/v1/home/tasks", FakeReply::json(200, R"({"done": true, "body": {"total": 3, "tasks": [
            {"id": "t1", "name": "One", "project_id": "p1"}, {"id": "t2", "name": "Two", "project_id": "p1"},
            {"id": "t3", "name": "Three", "project_id": "p2"}]}})"));
        // The overrides have to be in the options before the container is built from them, and the
        // container must exist before the page, which reads its state from it.
        Container::Options options = test::scriptedScope(transport);
        options.overrides.push_back(authControllerProvider.overrideWith([] { return std::make_unique<PageUserAuth>(); }));
        options.overrides.push_back(clockProvider.overrideWithValue(&clock));
        // The preferences live in a file in this test's temporary directory, so a layout saved by
        // one test can't reach the next one or the user's own settings.
        options.overrides.push_back(sharedPreferencesProvider.overrideWithValue(
            Preferences::openFile(dir.filePath(QStringLiteral("prefs.ini")))));
        container = std::make_unique<Container>(std::move(options));
        page = std::make_unique<DeskOverviewPage>(*container);
        // The size is set before the first show, so the page starts in the wide layout that most
        // of the tests rely on.
        page->resize(1280, 900);
        page->show();
        settle();
    }
    ~HomePageTest() override {
        // The page works on the container it was given by reference, so it has to go first.
        page.reset();
        container.reset();
    }
    void settle() {
        // One round isn't enough: a flush can start work that completes in a later turn of the
        // event loop, and its result then needs another flush to reach the widgets.
        for (int i = 0; i < 5; ++i) {
            container->flush();
            test::runTurns(2);
        }
    }
    void setLayout(const HomeLayout& layout) {
        container->notifier(homePreferencesProvider).setLayout(layout);
        settle();
    }
    // The layout is read from the container each time, so a test sees what was stored and not what
    // a widget happens to show.
    HomeLayout layout() { return container->read(homePreferencesProvider).layout(); }
    HomeScreen* screen() { return page->screen(); }

    QTemporaryDir dir;
    // The container gets this clock by address. Declared before the container, the clock is also
    // destroyed after it.
    test::FakeClock clock;
    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::unique_ptr<Container> container;
    std::unique_ptr<DeskOverviewPage> page;
};

TEST_F(HomePageTest, OnlyHiddenCardsGiveTheEmptyStateWhoseActionOpensTheSheet) {
    ASSERT_EQ(screen()->windowClass(), TlWindow::expanded);
    EXPECT_EQ(screen()->emptyState(), nullptr);
    HomeLayout hidden = HomeLayout::defaults();
    // The loop runs over the default cards and not over the layout being changed. Each remove
    // gives a new layout, which has to be assigned back.
    for (W id : HomeLayout::defaults().flat()) hidden = hidden.remove(id);
    setLayout(hidden);
    ASSERT_NE(screen()->emptyState(), nullptr);
    // Hiding the cards doesn't hide the header: the greeting and the customise button stay above
    // the empty state.
    EXPECT_NE(screen()->header(), nullptr);
    EXPECT_EQ(screen()->mainColumn(), nullptr);
    auto* empty = screen()->emptyState()->findChild<TlEmptyState*>();
    ASSERT_NE(empty, nullptr);
    // The signal is sent directly in place of a click on the empty state's button.
    emit empty->action();
    settle();
    EXPECT_NE(page->window()->findChild<CustomizeHomeSheet*>(), nullptr);
}

TEST_F(HomePageTest, TheSideColumnAppearsForADragThatMayGoThereAndItsGapsRefuseMainOnlyCards) {
    // All four cards are in the main column, so the side column can appear only because of a drag.
    setLayout(HomeLayout({W::summary, W::myTasks, W::todo, W::myProgress}, {}, {}, false));
    EXPECT_EQ(screen()->sideColumn(), nullptr);
    ASSERT_NE(screen()->mainColumn(), nullptr);
    ASSERT_EQ(screen()->mainColumn()->grips().size(), 4);

    screen()->mainColumn()->grips()[0]->beginDrag();  // the summary: main only
    settle();
    EXPECT_EQ(screen()->sideColumn(), nullptr);
    // No drop ends this drag, so the test clears the dragged card itself. Left set, it would still
    // be the summary when the next step begins.
    container->notifier(homeDraggedWidgetProvider).set(std::nullopt);
    settle();

    // The to-do card is third in the main column, which makes its grip index 2.
    HomeGrip* todo = screen()->mainColumn()->grips()[2];
    todo->beginDrag();
    settle();
    ASSERT_NE(screen()->sideColumn(), nullptr);
    // A column without cards still needs one gap, as there would be nowhere to drop otherwise.
    ASSERT_EQ(screen()->sideColumn()->gaps().size(), 1);
    EXPECT_FALSE(HomeDropGap::accepts(HomeColumn::side, W::summary));
    // The move is made through the same screen call with column and position, without a mouse. The
    // dragged card is cleared only afterwards, as at the end of a real drag.
    screen()->arrange(W::todo, HomeColumn::side, 0);
    container->notifier(homeDraggedWidgetProvider).set(std::nullopt);
    settle();
    EXPECT_EQ(layout().side(), (QList<W>{W::todo}));
    // The drag is over, so the column now stays because it holds a card.
    ASSERT_NE(screen()->sideColumn(), nullptr);
    // The card moved keeps being the card built for its new column.
    EXPECT_NE(screen()->card(W::todo), nullptr);
}

TEST_F(HomePageTest, ANarrowWindowShowsOneColumnWithoutHandles) {
    // The page is its own window here, so its resize changes the window class as well.
    page->resize(700, 900);
    settle();
    EXPECT_NE(screen()->windowClass(), TlWindow::expanded);
    ASSERT_NE(screen()->mainColumn(), nullptr);
    EXPECT_EQ(screen()->sideColumn(), nullptr);
    // Without grips no drag can start, so gaps to drop into would have no use either.
    EXPECT_TRUE(screen()->mainColumn()->grips().isEmpty());
    EXPECT_TRUE(screen()->mainColumn()->gaps().isEmpty());
}

TEST_F(HomePageTest, AWideWindowWithLittleRoomForThePageKeepsEveryCardInside) {
    // The window is wide, but the shell's bars leave the page too little room for both columns.
    QWidget host;
    auto* row = new QHBoxLayout(&host);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* bars = new QWidget;
    // The bars take 312 of the window's width, so the page gets 688, 788 and 968 at window widths
    // of 1000, 1100 and 1280.
    bars->setFixedWidth(312);
    row->addWidget(bars);
    page->setParent(&host);
    row->addWidget(page.get(), 1);
    // The last width repeats the first, to check that the side column goes away again after both
    // columns have been shown.
    for (const int width : {1000, 1100, 1280, 1000}) {
        host.resize(width, 800);
        host.show();
        settle();
        // The class follows the window and not the page's own width, so it can't be what decides
        // between one column and two here.
        ASSERT_EQ(screen()->windowClass(), TlWindow::expanded) << width;
        ASSERT_NE(screen()->mainColumn(), nullptr);
        const int right = screen()->scrollArea()->viewport()->width();
        // Content no wider than the viewport means nothing has to be scrolled sideways.
        EXPECT_LE(screen()->scrollArea()->widget()->width(), right) << width;
        EXPECT_EQ(screen()->sideColumn() != nullptr, width > 1000) << width;
        for (W id : layout().flat()) {
            QWidget* view = screen()->card(id);
            ASSERT_NE(view, nullptr) << width;
            // The card's right edge is mapped into the viewport's coordinates, because a card can
            // stick out of its column even when the content as a whole is narrow enough.
            EXPECT_LE(view->mapTo(screen()->scrollArea()->viewport(), QPoint(view->width(), 0)).x(), right)
                << width << ' ' << homeWidgetTitle(tlCatalogue(nullptr), id).toStdString();
        }
    }
    // The fixture owns the page, but a parent widget deletes its children. The page has to leave
    // the host before the host goes out of scope, or it would be deleted twice.
    page->setParent(nullptr);
}

TEST_F(HomePageTest, TheCustomizeSheetRemovesWithUndoAddsAndResets) {
    // The sheet is built on the fixture's container, so its actions change the same layout that
    // layout() reads.
    CustomizeHomeSheet sheet(*container, true);
    sheet.resize(520, 760);
    sheet.show();
    settle();
    // Resetting is offered only when there is something to undo, and the layout is still the
    // default.
    EXPECT_FALSE(sheet.resetButton()->isEnabled());
    ASSERT_EQ(sheet.onHomeRows().size(), 4);

    sheet.onHomeRows()[3]->removeButton()->click();  // the to-do card: hidden, listed to add again
    settle();
    EXPECT_TRUE(layout().hidden().contains(W::todo));
    EXPECT_TRUE(sheet.resetButton()->isEnabled());
    bool listed = false;
    // The result is gathered over all the rows, as the hidden card may stand anywhere in the list.
    for (HomeAddRow* row : sheet.addRows()) listed = listed || row->kind() == W::todo;
    EXPECT_TRUE(listed);

    sheet.greetingSwitch()->setValue(false);
    emit sheet.greetingSwitch()->changed(false);
    settle();
    EXPECT_TRUE(layout().isGreetingHidden());

    // The reset comes from the notifier and not from the sheet's button, so the button can be
    // disabled again only by following the stored layout. The default also brings back the
    // greeting hidden above.
    container->notifier(homePreferencesProvider).reset();
    settle();
    EXPECT_TRUE(layout().isDefault());
    EXPECT_FALSE(sheet.resetButton()->isEnabled());
}

TEST_F(HomePageTest, TheCardsAndTheHeaderFollowALanguageChangeWhileShown) {
    // Signed in with a German system default into an English account: the page is shown in German first.
    QWidget host;
    // The page takes its language from the scope on its host, so moving it under the host is what
    // turns it German.
    auto* scope = new LocalizationScope(QLocale(QLocale::German), &host);
    page->setParent(&host);
    host.resize(1280, 900);
    host.show();
    // Qt hides a widget when its parent changes, so the page has to be shown again.
    page->show();
    settle();
    const AppLocalizations& de = *scope->catalogue();
    auto* priorities = page->findChild<DeskPrioritiesWidget*>();
    auto* donut = page->findChild<DeskProgressDonut*>();
    ASSERT_NE(priorities, nullptr);
    ASSERT_NE(donut, nullptr);
    ASSERT_EQ(priorities->card()->titleLabel()->text(), de.deskTaskPriorities());
    // The donut's title depends on its period, so the expected text is picked by the period it
    // currently has.
    ASSERT_EQ(donut->card()->titleLabel()->text(), donut->period() == HomePeriod::today ? de.deskHwProgressToday()
                                                                                        : de.deskHwProgressWeek());
    // The text is kept as a copy, to compare with after the language has changed.
    const QString germanDate = screen()->header()->dateLabel()->text();

    scope->setLocale(QLocale(QLocale::English));
    settle();
    const AppLocalizations& en = *scope->catalogue();
    // The widgets are looked up again, since a change of language may replace the cards and leave
    // the earlier pointers behind.
    priorities = page->findChild<DeskPrioritiesWidget*>();
    donut = page->findChild<DeskProgressDonut*>();
    EXPECT_EQ(priorities->card()->titleLabel()->text(), en.deskTaskPriorities());
    EXPECT_EQ(priorities->addButton()->text(), en.deskAddTask());
    EXPECT_EQ(donut->card()->titleLabel()->text(), donut->period() == HomePeriod::today ? en.deskHwProgressToday()
                                                                                        : en.deskHwProgressWeek());
    // The tool tip contains the card's title, so it is right only if both were renewed in the new
    // language.
    EXPECT_EQ(donut->card()->menu()->toolTip(), en.deskHwOptions(donut->card()->titleLabel()->text()));
    // Each card's handle is named by the card's title in the new language.
    ASSERT_NE(screen()->sideColumn(), nullptr);
    for (HomeGrip* grip : screen()->mainColumn()->grips() + screen()->sideColumn()->grips()) {
        EXPECT_EQ(grip->handle()->toolTip(), en.deskDragWidget(homeWidgetTitle(en, grip->kind())));
    }
    HomeHeader* header = screen()->header();
    EXPECT_NE(header->dateLabel()->text(), germanDate);
    // The date is built from the fixture's clock, so the expected text doesn't depend on the day
    // the test runs.
    EXPECT_EQ(header->dateLabel()->text(), formatSkeleton(clock.now(), "MMMMEEEEd", QLocale(QLocale::English)));
    EXPECT_EQ(header->customizeButton()->toolTip(), en.customizeHome());
    // Only the start is compared, because the clock is fixed in UTC and the local hour, and with
    // it the greeting, depends on the machine's time zone.
    EXPECT_TRUE(header->greeting()->accessibleName().startsWith(QStringLiteral("Good ")))
        << header->greeting()->accessibleName().toStdString();
    page->setParent(nullptr);
}

// What the open Home has read: every GET but the session's and the layout's, by path and query.
QSet<QString> homeReads(const test::FakeTransport& transport, qsizetype from) {
    QSet<QString> reads;
    const QList<HttpRequest>& requests = transport.requests();
    // The start is a position in the request log, so a caller can leave out what was read before a
    // given moment.
    for (qsizetype i = from; i < requests.size(); ++i) {
        const HttpRequest& request = requests[i];
        if (request.method != "GET" || request.pathOnly() == QLatin1String("/csrf-token") ||
            request.pathOnly() == QLatin1String("/api/v1/home/preferences"))
            continue;
        // The query is part of the key: two tabs may read one path with different parameters, and
        // refreshing one must not count for the other.
        QString key = request.pathOnly();
        for (const auto& [name, value] : request.query) key += u' ' + name + u'=' + value;
        reads.insert(key);
    }
    return reads;
}

TEST_F(HomePageTest, RefreshReadsAgainEveryListAndFigureOnScreen) {
    HomeLayout layout = HomeLayout::defaults();
    // Every card kind is added, so the refresh is checked for cards outside the default layout
    // too.
    for (const W id : allHomeWidgetIds()) layout = layout.add(id);
    setLayout(layout);
    // Presses F5, collects what is read from then on and returns the expected reads that are
    // missing, joined into one text. An empty text means that each was read again; further reads
    // are allowed. Returning the names, and not a yes or no, lets a failure say which list went
    // stale.
    const auto refreshed = [&](const QSet<QString>& shown) {
        const qsizetype before = transport->requests().size();
        QTest::keyClick(page.get(), Qt::Key_F5);
        settle();
        const QSet<QString> again = homeReads(*transport, before);
        QStringList stale;
        for (const QString& read : shown)
            if (!again.contains(read)) stale << read;
        return stale.join(QStringLiteral(" | ")).toStdString();
    };
    // The cards as the page opened them, the continue card on its first tab.
    EXPECT_EQ(refreshed(homeReads(*transport, 0)), "");
    auto* next = page->findChild<DeskContinueWidget*>();
    ASSERT_NE(next, nullptr);
    for (const ContinueTab tab : {ContinueTab::tasks, ContinueTab::activity, ContinueTab::time}) {
        // The mark is set before the tab is chosen, so the set holds the reads that this choice
        // caused.
        const qsizetype mark = transport->requests().size();
        next->choose(tab);
        settle();
        EXPECT_EQ(refreshed(homeReads(*transport, mark)), "") << int(tab);
    }
}

TEST_F(HomePageTest, TheDateAndTheGreetingFollowTheClock) {
    // The test's clock stands at 09:00 UTC on Monday 6 January 2025.
    const auto greeting = [&] { return screen()->header()->greeting()->accessibleName(); };
    const auto date = [&] { return screen()->header()->dateLabel()->text(); };
    const AppLocalizations& en = tlCatalogue(page.get());
    const QDateTime start = clock.now();
    // The next turn always lies after the given time: 12:00 leads to 17:00 and not to itself. Were
    // it the same moment, the wait for it would be zero and the header would never get past it.
    EXPECT_EQ(homeHeaderTurn(QDateTime(QDate(2025, 1, 6), QTime(11, 59), Qt::LocalTime)),
              QDateTime(QDate(2025, 1, 6), QTime(12, 0), Qt::LocalTime));
    EXPECT_EQ(homeHeaderTurn(QDateTime(QDate(2025, 1, 6), QTime(12, 0), Qt::LocalTime)),
              QDateTime(QDate(2025, 1, 6), QTime(17, 0), Qt::LocalTime));
    EXPECT_EQ(homeHeaderTurn(QDateTime(QDate(2025, 1, 6), QTime(17, 0), Qt::LocalTime)),
              QDateTime(QDate(2025, 1, 7), QTime(0, 0), Qt::LocalTime));

    const QString morning = greeting();
    const QString monday = date();
    // One millisecond short of the turn nothing may change yet. In a UTC time zone the turn is
    // three hours from 09:00, so the clock moves 10,799,999 ms here and the last one below.
    // Working from homeHeaderTurn keeps the test right in other time zones.
    clock.advance(start.msecsTo(homeHeaderTurn(start)) - 1);
    settle();
    EXPECT_EQ(greeting(), morning);
    clock.advance(1);
    settle();
    EXPECT_EQ(greeting(), homeGreeting(en, clock.now(), QStringLiteral("Ada Lovelace")).spoken);
    EXPECT_NE(greeting(), morning);
    // On to the next midnight: a new day's date.
    const QDateTime now = clock.now();
    // Midnight is taken in local time, as that is when the date in the header changes; midnight
    // UTC may fall in the middle of the local day.
    clock.advance(now.msecsTo(QDateTime(now.toLocalTime().date().addDays(1), QTime(0, 0), Qt::LocalTime)));
    settle();
    EXPECT_NE(date(), monday);
    EXPECT_EQ(date(), formatSkeleton(clock.now(), "MMMMEEEEd", QLocale(en.localeName())));
    EXPECT_EQ(greeting(), homeGreeting(en, clock.now(), QStringLiteral("Ada Lovelace")).spoken);
}

TEST_F(HomePageTest, ATaskOpenedFromThePrioritiesCardStepsWithinItsList) {
    settle();
    auto* card = page->findChild<DeskPrioritiesWidget*>();
    ASSERT_NE(card, nullptr);
    // The rows come from a provider that loads asynchronously, and its value may be taken only
    // once it has one.
    ASSERT_TRUE(test::waitUntil([&] { return container->read(prioritiesProvider).hasValue(); }));
    const QList<HomeTask> tasks = container->read(prioritiesProvider).value().tasks;
    ASSERT_EQ(tasks.size(), 3);
    // Rows count from 0, so row 1 is the second task of the scripted reply, "t2".
    card->table()->clickRow(1, Qt::NoModifier);
    settle();
    ASSERT_TRUE(page->openedTask().has_value());
    EXPECT_EQ(page->openedTask()->taskId, QStringLiteral("t2"));
    // The siblings are the card's whole list in its order, the opened task included, so stepping
    // can go both ways from "t2".
    EXPECT_EQ(page->siblings().size(), 3);
    EXPECT_EQ(page->siblings()[2].taskId, QStringLiteral("t3"));

    // A task opened from another card offers no stepping.
    page->openTask(QStringLiteral("t9"), QStringLiteral("p9"));
    EXPECT_TRUE(page->siblings().isEmpty());
    page->closeTask();
    EXPECT_FALSE(page->openedTask().has_value());
}

TEST_F(HomePageTest, ThePrioritiesCardKeepsItsTabOrderAndTheFocusWhenATabIsChosenByKeyboard) {
    auto* card = page->findChild<DeskPrioritiesWidget*>();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(test::waitUntil([&] { return container->read(prioritiesProvider).hasValue(); }));
    settle();
    page->activateWindow();
    // Qt reports a focus widget only for the active window, so the page is made active before the
    // focus is checked.
    QApplication::setActiveWindow(page.get());
    // The next control that Tab reaches after `from`.
    const auto tabAfter = [](QWidget* from) {
        // Walks Qt's focus chain and skips what Tab would skip: widgets that don't take focus by
        // Tab, are hidden or are disabled. If the walk comes round without finding another, the
        // start itself is returned.
        for (QWidget* w = from->nextInFocusChain(); w != from; w = w->nextInFocusChain()) {
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(w->window()) && w->isEnabled()) return w;
        }
        return from;
    };
    // Two tabs are chosen in turn, so the order is checked again after a second change. A widget
    // created later joins the end of Qt's focus chain, so chips built anew on a choice would fall
    // behind the table unless the order is set again.
    for (const int chosen : {1, 4}) {
        HomeTabChip* chip = card->chips()[chosen];
        chip->setFocus(Qt::TabFocusReason);
        QTest::keyClick(chip, Qt::Key_Space);
        settle();
        // The chip is fetched from the card again and not taken from the pointer above, as the
        // choice may have replaced it. The focus has to be on the chip the card has now.
        ASSERT_TRUE(card->chips()[chosen]->isSelected()) << chosen;
        EXPECT_EQ(QApplication::focusWidget(), card->chips()[chosen]) << chosen;

        // The controls in reading order: the header's two buttons, the tab chips, the two segments
        // and the table. The loop below checks each neighbouring pair, so a failure names the
        // place where the order breaks.
        QList<QWidget*> reading{card->addButton(), card->card()->menu()};
        for (HomeTabChip* c : card->chips()) reading << c;
        auto* mine = card->findChild<HomeToMeOrByMe*>();
        ASSERT_NE(mine, nullptr);
        reading << mine->toMeSegment() << mine->byMeSegment() << card->table();
        for (qsizetype i = 0; i + 1 < reading.size(); ++i) {
            EXPECT_EQ(tabAfter(reading[i]), reading[i + 1]) << chosen << " after " << i;
        }
    }
    // The cards' option buttons show only an icon: each is named for assistive technology.
    const QList<DeskWidgetMenu*> menus = page->findChildren<DeskWidgetMenu*>();
    ASSERT_FALSE(menus.isEmpty());
    for (DeskWidgetMenu* menu : menus) EXPECT_EQ(menu->accessibleName(), menu->toolTip());
}

TEST_F(HomePageTest, EscapeClosesTheOpenTaskAndGivesTheFocusBack) {
    page->activateWindow();
    QApplication::setActiveWindow(page.get());
    auto* card = page->findChild<DeskPrioritiesWidget*>();
    ASSERT_NE(card, nullptr);
    // The focus is put on a known control first, as this is where it has to return when the task
    // closes.
    card->addButton()->setFocus(Qt::TabFocusReason);
    page->openTask(QStringLiteral("t1"), QStringLiteral("p1"));
    settle();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    auto* panel = page->findChild<DeskTaskPanel*>();
    ASSERT_NE(panel, nullptr);
    // Opening has to bring the focus into the panel, either to the panel itself or to something
    // within it; otherwise the Escape below would not start from there.
    EXPECT_TRUE(panel->isAncestorOf(focus) || focus == panel) << focus->metaObject()->className();
    // The key goes to the focused widget, as a real key press would, and not straight to the
    // panel.
    QTest::keyClick(focus, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(page->openedTask().has_value());
    // The panel has to be gone from the page and not just hidden, since findChild finds hidden
    // widgets too.
    EXPECT_EQ(page->findChild<DeskTaskPanel*>(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), card->addButton());
}

}  // namespace
}  // namespace tallowen
