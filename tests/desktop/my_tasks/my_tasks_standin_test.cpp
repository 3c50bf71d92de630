// The my-tasks page against the stand-in's demo team, rendered to PNG: the route's assigned-by-me view with
// its assignee column and filter, the sorted table, a status change the service refuses (a notice, no
// refetch), the task panel whose closing refetches, and the banner of a pushed notification.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QTest>

#include "core/realtime/socket_providers.h"
#include "core/state/clock_provider.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_table_parts.h"
#include "desktop/pages/my_tasks/desk_my_tasks_page.h"
#include "desktop/shell/inbox_events.h"
#include "features/home/application/my_tasks_state.h"
#include "features/home/data/my_tasks_query.h"
#include "tests/support/async_wait.h"
#include "tests/support/realtime_standin.h"
#include "features/home/presentation/home_task_cells.h"
#include "tests/render/standin_screen_test.h"

namespace tallowen {
namespace {

using render::ScreenSession;

class MyTasksStandin : public render::StandinScreenTest {
protected:
    std::unique_ptr<ScreenSession> start(const QString& location, const QString& theme = QStringLiteral("light"),
                                         const QString& locale = QStringLiteral("en")) {
        return startScreen({.location = location, .theme = theme, .locale = locale});
    }
    static DeskMyTasksPage* pageOf(ScreenSession& session) { return session.window()->findChild<DeskMyTasksPage*>(); }
    qsizetype pageRequests() { return standin->requests(QStringLiteral("/api/v1/home/tasks"), "GET").size(); }
    QByteArray lastPageQuery() {
        const auto all = standin->requests(QStringLiteral("/api/v1/home/tasks"), "GET");
        return all.isEmpty() ? QByteArray() : all.last().query;
    }
    // Whether the page asked with a query holding `part`, at any time: the Home cards that start-up showed read
    // the same path, and under load their reads can reach the stand-in after the page's, so the last query
    // need not be the page's.
    bool askedFor(const QByteArray& part) {
        const auto all = standin->requests(QStringLiteral("/api/v1/home/tasks"), "GET");
        return std::any_of(all.begin(), all.end(), [&](const auto& request) { return request.query.contains(part); });
    }
    // The page holds the answer for `view` and its table shows that answer, by the page's own state.
    static bool pageShows(ScreenSession& session, DeskMyTasksPage* page, MyTasksView view) {
        const AsyncValue<HomeTaskPage> read = session.container().read(myTasksPageProvider);
        return session.container().read(myTasksQueryProvider).view == view && read.hasData() &&
               !read.value().tasks.isEmpty() && page->table()->rows().size() == read.value().tasks.size();
    }
    static bool waitFor(ScreenSession& session, const std::function<bool()>& done) { return waitRounds(session, done, 200); }
    // The realtime channel is connected: edits of a task and pushed notifications go over it, and a busy machine
    // shows the page's rows before it has connected.
    static bool connected(ScreenSession& session) {
        return waitFor(session, [&] { return test::realtimeConnected(session.container()); });
    }
};

TEST_F(MyTasksStandin, TheRouteFilterOpensAssignedByMeWithItsAssignees) {
    const auto idsOf = [](const QList<HomeTask>& tasks) {
        QStringList ids;
        for (const HomeTask& task : tasks) ids << task->id;
        return ids;
    };
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        ASSERT_TRUE(standin->reset());
        // In the dark run the stand-in holds back the first read of the path, the page's read of the view it
        // opens on before the route's filter applies, so that it answers after the filter's grouped read: that
        // late answer of the earlier query never replaces what the page shows (a superseded read is dropped).
        const bool late = theme == u"dark";
        if (late) {
            ASSERT_FALSE(standin->addFault({.method = "GET", .path = QStringLiteral("/api/v1/home/tasks"), .delayMs = 1500})
                             .isEmpty());
        }
        auto session = start(QStringLiteral("/home/my-tasks?filter=assigned-by-me"), theme, QStringLiteral("de"));
        DeskMyTasksPage* page = pageOf(*session);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(waitFor(*session, [&] {
            return askedFor("group_by=1") && pageShows(*session, page, MyTasksView::assignedByMe);
        })) << lastPageQuery().toStdString();
        const QStringList shown = idsOf(page->table()->rows());
        session->settle();  // the held read is answered by now: a settle waits for every request under way
        if (late) {
            const auto reads = standin->requests(QStringLiteral("/api/v1/home/tasks"), "GET");
            ASSERT_FALSE(reads.isEmpty());
            EXPECT_FALSE(reads.first().fault.isEmpty()) << "the first read was held back";
            EXPECT_TRUE(pageShows(*session, page, MyTasksView::assignedByMe));
            EXPECT_EQ(idsOf(page->table()->rows()), shown);
        }
        EXPECT_EQ(page->viewSelector()->selected().toInt(), int(MyTasksView::assignedByMe));
        EXPECT_TRUE(page->assigneeFilter()->isVisible());
        EXPECT_GT(page->table()->rowCount(), 0);
        EXPECT_GT(page->table()->widthOf(QStringLiteral("assignees")), 0);
        session->render().save(screenFile(QStringLiteral("my-tasks-assigned-by-me-%1-de.png").arg(theme)));
    }
    // Every Tab stop of the page outside the table is named for assistive technology, the search field too.
    auto session = start(QStringLiteral("/home/my-tasks"), QStringLiteral("light"), QStringLiteral("de"));
    DeskMyTasksPage* page = pageOf(*session);
    ASSERT_NE(page, nullptr);
    session->settle();
    QWidget* table = page->table();
    int named = 0;
    for (QWidget* w = page->nextInFocusChain(); w != page; w = w->nextInFocusChain()) {
        if (!page->isAncestorOf(w) || !w->isVisible() || !(w->focusPolicy() & Qt::TabFocus)) continue;
        if (w == table || table->isAncestorOf(w)) continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        EXPECT_TRUE(a && !a->text(QAccessible::Name).isEmpty()) << w->metaObject()->className();
        ++named;
    }
    EXPECT_GE(named, 8);
    EXPECT_EQ(page->searchField()->lineEdit()->accessibleName(), QStringLiteral("Aufgaben suchen"));

    // Tab goes from Add through the filter bar as it reads, then on to the table.
    const QList<QWidget*> parts = {page->viewSelector(),   page->searchField(),   page->statusFilter(),
                                   page->priorityFilter(), page->projectFilter(), page->assigneeFilter(), table};
    QList<int> order;
    for (QWidget* w = page->addButton()->nextInFocusChain(); w != page->addButton(); w = w->nextInFocusChain()) {
        if (!page->isAncestorOf(w) || !w->isVisible() || !(w->focusPolicy() & Qt::TabFocus)) continue;
        int part = -1;
        for (int i = 0; i < parts.size() && part < 0; ++i)
            if (w == parts[i] || parts[i]->isAncestorOf(w)) part = i;
        if (order.isEmpty() || order.last() != part) order << part;
        if (part == parts.size() - 1) break;
    }
    EXPECT_EQ(order, (QList<int>{0, 1, 2, 3, 4, 5, 6}));
}

// The header's counts and the groups below it follow one rule: by the due day, in due-date order, page by
// page, so the first page's overdue and today groups hold the tasks the header counts.
TEST_F(MyTasksStandin, TheHeaderCountsAndTheGroupsAgree) {
    auto session = start(QStringLiteral("/home/my-tasks?filter=assigned-by-me"));
    DeskMyTasksPage* page = pageOf(*session);
    ASSERT_NE(page, nullptr);
    // The page of the view asked for has come, and the table shows that page. The page's own state says so,
    // not the stand-in's log: the Home cards that start-up showed read the same path, and under load their
    // reads can reach the stand-in after the page's.
    const auto shown = [&] { return pageShows(*session, page, MyTasksView::assignedByMe); };
    ASSERT_TRUE(waitFor(*session, shown)) << [&] {
        const AsyncValue<HomeTaskPage> read = session->container().read(myTasksPageProvider);
        return QStringLiteral("last query %1; page read: data %2, loading %3, error %4, tasks %5; rows shown %6")
            .arg(QString::fromUtf8(lastPageQuery()))
            .arg(read.hasData())
            .arg(read.isLoading())
            .arg(read.hasError())
            .arg(read.hasValue() ? read.value().tasks.size() : -1)
            .arg(page->table()->rows().size())
            .toStdString();
    }();
    session->settle();
    const AsyncValue<HomeTaskPage> result = session->container().read(myTasksPageProvider);
    ASSERT_TRUE(result.hasValue());
    const HomeTaskPage data = result.value();
    const QList<HomeTask> rows = page->table()->rows();
    const QDateTime now = session->container().read(clockProvider)->now();
    // What a failure needs to be read: the day the client took for today, the header's counts, the rows' days.
    QStringList days;
    for (const HomeTask& task : rows) days << (task->endDate ? task->endDate->toString(Qt::ISODate) : QStringLiteral("-"));
    SCOPED_TRACE(QStringLiteral("now %1, overdue %2, today %3, rows %4")
                     .arg(now.toString(Qt::ISODate))
                     .arg(data.counts->overdue)
                     .arg(data.counts->today)
                     .arg(days.join(u' '))
                     .toStdString());
    const auto groups = dueGroupsOf(rows, now);
    QMap<DueGroup, QList<HomeTask>> byGroup;
    for (const auto& [group, tasks] : groups) byGroup[group] = tasks;
    ASSERT_GT(data.counts->overdue, 0);
    ASSERT_GT(data.counts->today, 0);
    const qint64 size = rows.size();
    EXPECT_EQ(byGroup[DueGroup::overdue].size(), std::min(data.counts->overdue, size));
    EXPECT_EQ(byGroup[DueGroup::today].size(), std::min(data.counts->today, std::max<qint64>(0, size - data.counts->overdue)));
    // The rows stand in the groups' order, each group in date order, and a task due today is under Today.
    const QDate today = now.toLocalTime().date();
    for (qsizetype i = 1; i < rows.size(); ++i) {
        if (rows[i]->endDate && rows[i - 1]->endDate)
            EXPECT_LE(*rows[i - 1]->endDate, *rows[i]->endDate) << i;
    }
    for (const HomeTask& task : byGroup[DueGroup::overdue]) EXPECT_LT(task->endDate->toLocalTime().date(), today);
    for (const HomeTask& task : byGroup[DueGroup::today]) EXPECT_EQ(task->endDate->toLocalTime().date(), today);
}

// Options of the filters that arrive again change the filter menus only: the rows keep their cells.
TEST_F(MyTasksStandin, FilterOptionsArrivingKeepTheRowsAndTheirCells) {
    auto session = start(QStringLiteral("/home/my-tasks"));
    DeskMyTasksPage* page = pageOf(*session);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitFor(*session, [&] { return page->table()->rowCount() > 0 && page->table()->rowWidget(0); }));
    session->settle();
    const QPointer<QWidget> name = page->table()->rowWidget(0)->cellWidgetAt(0);
    const QPointer<QWidget> due = page->table()->rowWidget(0)->cellWidgetAt(4);
    ASSERT_TRUE(name && due);
    const auto optionRequests = [&] {
        return standin->requests(QStringLiteral("/api/v1/home/tasks/filter-options"), "GET").size();
    };
    const qsizetype before = optionRequests();
    const qsizetype pagesBefore = pageRequests();
    session->container().invalidate(*myTasksFilterOptionsProvider(session->container().read(myTasksQueryProvider).view));
    ASSERT_TRUE(waitFor(*session, [&] { return optionRequests() > before; }));
    session->settle();
    EXPECT_EQ(pageRequests(), pagesBefore);
    ASSERT_NE(page->table()->rowWidget(0), nullptr);
    EXPECT_TRUE(name && due) << "the row's cells were made again";
    EXPECT_EQ(page->table()->rowWidget(0)->cellWidgetAt(0), name.data());
    EXPECT_EQ(page->table()->rowWidget(0)->cellWidgetAt(4), due.data());
}

// Rows made while the table waits hidden behind the loading view keep the size it had there: once it shows
// they are placed again and more are made. The first rows are made in the shown table.
TEST_F(MyTasksStandin, TheFirstRowsAreMadeInTheShownTable) {
    struct RowWatch : QObject {
        int made = 0;
        int madeHidden = 0;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::ChildPolished && qobject_cast<TlTableRow*>(static_cast<QChildEvent*>(event)->child())) {
                auto* viewport = static_cast<QWidget*>(watched);
                bool inPage = false;
                for (QWidget* w = viewport; w; w = w->parentWidget()) inPage = inPage || qobject_cast<DeskMyTasksPage*>(w);
                if (!inPage) return false;
                ++made;
                if (!viewport->isVisibleTo(viewport->window())) ++madeHidden;
            }
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    auto session = start(QStringLiteral("/home/my-tasks"));
    DeskMyTasksPage* page = pageOf(*session);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitFor(*session, [&] { return page->table()->rowCount() > 0 && page->table()->rowWidget(0); }));
    session->settle();
    qApp->removeEventFilter(&watch);
    EXPECT_GT(watch.made, 0);
    EXPECT_EQ(watch.madeHidden, 0) << "rows were made while the table was hidden";
}

TEST_F(MyTasksStandin, SortingAskesTheServiceAndListsWithoutSections) {
    auto session = start(QStringLiteral("/home/my-tasks"), QStringLiteral("light"), QStringLiteral("sq"));
    DeskMyTasksPage* page = pageOf(*session);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitFor(*session, [&] { return page->table()->rowCount() > 0; }));
    emit page->table()->sortRequested(TlSort{QStringLiteral("name"), true});
    ASSERT_TRUE(waitFor(*session, [&] { return askedFor("sort_field=name&sort_order=asc"); }));
    session->settle();
    const QList<HomeTask> rows = page->table()->rows();
    ASSERT_GT(rows.size(), 2);
    EXPECT_LE(rows[0]->name.toLower(), rows[1]->name.toLower());
    EXPECT_EQ(page->table()->sectionLine(0, false), nullptr) << "a sorted table has no sections";
    session->render().save(screenFile(QStringLiteral("my-tasks-sorted-light-sq.png")));
}

TEST_F(MyTasksStandin, ARefusedStatusChangeShowsItsNoticeAndDoesNotRefetch) {
    auto session = start(QStringLiteral("/home/my-tasks?filter=assigned-by-me"));
    DeskMyTasksPage* page = pageOf(*session);
    ASSERT_NE(page, nullptr);
    // The task, wherever the due-date order puts it, found by its name.
    page->searchField()->lineEdit()->setText(QStringLiteral("Sign off the store"));
    HomeTaskStatusCell* cell = nullptr;
    ASSERT_TRUE(waitFor(*session, [&] {
        for (HomeTaskStatusCell* c : page->findChildren<HomeTaskStatusCell*>())
            if (c->isVisible() && c->task()->name == QLatin1String("Sign off the store listing")) cell = c;
        return cell != nullptr;
    }));
    const qsizetype before = pageRequests();
    cell->openMenu();
    ASSERT_NE(cell->menu(), nullptr);
    int other = 0;
    while (!cell->menu()->isEntryEnabled(other)) ++other;
    cell->menu()->activate(other);
    TlNoticeHost* host = TlNoticeHost::of(page);
    ASSERT_TRUE(waitFor(*session, [&] { return host && host->hasNotice(); }));
    EXPECT_EQ(host->noticeKind(), TlNoticeKind::error);
    EXPECT_TRUE(host->noticeText().contains(QStringLiteral("Carla"))) << host->noticeText().toStdString();
    session->settle();
    EXPECT_EQ(pageRequests(), before);
}

TEST_F(MyTasksStandin, ClosingTheTaskPanelRefetches) {
    auto session = start(QStringLiteral("/home/my-tasks"));
    DeskMyTasksPage* page = pageOf(*session);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitFor(*session, [&] { return page->table()->rowCount() > 0; }));
    page->openTask(page->table()->rows().first());
    session->settle();
    ASSERT_NE(page->sidePanel(), nullptr);
    const qsizetype before = pageRequests();
    page->closeTask();
    ASSERT_TRUE(waitFor(*session, [&] { return pageRequests() == before + 1; }));
    EXPECT_FALSE(page->selectedTask().has_value());
}

TEST_F(MyTasksStandin, ADueDateIsPickedAndClearedAndTheTableFollows) {
    auto session = start(QStringLiteral("/home/my-tasks?filter=assigned-by-me"));
    DeskMyTasksPage* page = pageOf(*session);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitFor(*session, [&] { return page->table()->rowCount() > 0; }));
    ASSERT_TRUE(connected(*session));
    const HomeTask task = page->table()->rows().first();
    const auto edits = session->container().read(myTasksEditsProvider);
    const auto dueOf = [&]() -> std::optional<std::optional<QDateTime>> {
        for (const HomeTask& t : page->table()->rows())
            if (t->id == task->id) return t->endDate;
        return std::nullopt;
    };
    const QDateTime picked(QDate(2027, 2, 3), QTime(12, 0), Qt::LocalTime);
    test::waitFor(edits->setDueDate(task, picked));
    ASSERT_TRUE(waitFor(*session, [&] {
        const auto due = dueOf();
        return !due || (*due && (*due)->toLocalTime().date() == QDate(2027, 2, 3));
    }));
    test::waitFor(edits->setDueDate(task, std::nullopt));
    ASSERT_TRUE(waitFor(*session, [&] {
        const auto due = dueOf();
        return !due || !due->has_value();
    }));
}

TEST_F(MyTasksStandin, APushedNotificationShowsTheBanner) {
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        ASSERT_TRUE(standin->reset());
        auto session = start(QStringLiteral("/home/my-tasks"), theme, QStringLiteral("sq"));
        ASSERT_TRUE(waitFor(*session, [&] { return pageOf(*session) && pageOf(*session)->table()->rowCount() > 0; }));
        // The realtime channel is connected, so the push reaches the window.
        ASSERT_TRUE(connected(*session));
        const test::StandinReply reply = standin->send(
            "POST", QStringLiteral("/__standin/notifications/push"),
            R"({"message": "Ben assigned you", "message_key": "taskAssigned",
                "message_params": {"reporter": "Ben Okafor", "task": "Update the release notes"},
                "project_id": "p1", "task_id": "k1"})",
            {{"content-type", "application/json"}});
        ASSERT_EQ(reply.status, 200);
        InboxBanner* banner = nullptr;
        ASSERT_TRUE(waitFor(*session, [&] {
            banner = session->window()->findChild<InboxBanner*>();
            return banner != nullptr;
        }));
        session->settle();
        session->render().save(screenFile(QStringLiteral("my-tasks-banner-%1-sq.png").arg(theme)));
    }
}

}  // namespace
}  // namespace tallowen
