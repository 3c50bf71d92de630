// The all-tasks, progress-tracking and time-logs reports against the stand-in's demo team, rendered to PNG:
// what each page asks for first, the filters that page back to 1, the phase choices of two projects, the
// cards that filter by confidence, grouping and the group entries dialog with its pages, and the exports.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "core/utils/routes.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_progress.h"
#include "core/widgets/tl_table_parts.h"
#include "desktop/navigation/desk_history.h"
#include "desktop/pages/reporting/reports/paged_report_parts.h"
#include "desktop/pages/reporting/panels/panel_parts.h"
#include "desktop/pages/reporting/reports/progress_page.h"
#include "desktop/pages/reporting/reports/all_tasks_page.h"
#include "desktop/pages/reporting/time/time_logs_page.h"
#include "desktop/utils/desk_export.h"
#include "tests/render/standin_screen_test.h"

namespace tallowen {
namespace {

using render::ScreenSession;

class PagedReportsStandin : public render::StandinScreenTest {
protected:
    // Starts a new session at the location and returns the page shown there. The page belongs to
    // the session, so pointers from an earlier session passed in here are no longer valid after
    // the call. Callers check the result for null before using it.
    template <class Page>
    Page* open(std::unique_ptr<ScreenSession>& session, const QString& location, const QString& theme = "light",
               const QString& locale = "en") {
        // Assigning the new session alone would build it while the old window still exists,
        // because the old one is destroyed after the right-hand side is evaluated. The reset has
        // to come first.
        session.reset();  // one window at a time: its theme and language are the application's
        // Taken before the screen starts, so that the page's very first requests count as later
        // than the mark.
        since = lastSeq();
        session = startScreen({.location = location, .theme = theme, .locale = locale});
        return shownWidget<Page>(*session);
    }
    // The number of the newest logged request, or 0 with an empty log, which makes every later
    // request count as new. Tests use it as a lower bound and rely on the request with that number
    // being left out.
    qint64 lastSeq() {
        const auto all = standin->requests();
        return all.isEmpty() ? 0 : all.last().seq;
    }
    // The POST bodies logged for a path after the mark, in log order. A body that is not a JSON
    // object becomes an empty object instead of being dropped, so the size still counts requests.
    QList<QJsonObject> bodies(const QString& path, qint64 from) {
        QList<QJsonObject> out;
        for (const auto& r : standin->requests(path, "POST", from)) out << QJsonDocument::fromJson(r.body).object();
        return out;
    }
    // The raw query strings of the GET requests. They are compared as text, so an expectation also
    // fixes the order of the parameters.
    QStringList queries(const QString& path, qint64 from) {
        QStringList out;
        for (const auto& r : standin->requests(path, "GET", from)) out << QString::fromUtf8(r.query);
        return out;
    }
    // Keys in the order of the column specs. It takes the table's base type so that it works for
    // tables of different row types.
    static QStringList columnKeys(const TlDataTableBase* table) {
        QStringList keys;
        for (const TlColumnSpec& c : table->columnSpecs()) keys << c.key;
        return keys;
    }
    // Empty both when there is no notice host and when the host shows nothing, so a test needs a
    // single check.
    static QString notice() {
        TlNoticeHost* host = TlNoticeHost::current();
        return host && host->hasNotice() ? host->noticeText() : QString();
    }
    // The mark set by open(). Navigation inside a running session leaves it alone, so it covers
    // everything asked since the session started.
    qint64 since = 0;
};

TEST_F(PagedReportsStandin, AllTasksFiltersPagesAndPhases) {
    std::unique_ptr<ScreenSession> session;
    auto* page = open<DeskRepTasksPage>(session, "/reporting/all-tasks");
    ASSERT_NE(page, nullptr);
    // The result is not checked here: if the rows do not arrive in time, the expectations that
    // follow report it.
    settleFor(*session, [page] { return !page->table()->rows().isEmpty(); }, 10000);
    const QList<QJsonObject> first = bodies("/api/v1/reporting/all-tasks", since);
    // Opening the page sends one request, not one per filter that gets its default. The assert
    // also protects the first[0] below.
    ASSERT_EQ(first.size(), 1);
    // Both sides go through QJsonDocument, which orders an object's keys, so the order in which
    // the body was written does not matter. Comparing text instead of objects makes a failure
    // readable.
    EXPECT_EQ(QJsonDocument(first[0]).toJson(QJsonDocument::Compact), QJsonDocument::fromJson(AllTasksQuery().body()).toJson(QJsonDocument::Compact));
    EXPECT_EQ(columnKeys(page->table()), (QStringList{"key", "task", "project", "status", "priority", "assignees",
                                                       "start", "due", "overdue", "estimated", "logged"}));
    ASSERT_TRUE(page->table()->sort());
    EXPECT_EQ(page->table()->sort()->key, "due");
    // Phases belong to projects, and with no project chosen the filter stays hidden.
    EXPECT_FALSE(page->phaseFilter()->isVisible());

    // Two projects, chosen in either order, load each one's phases once.
    ASSERT_GE(page->projectFilter()->options().size(), 2);
    // The ids are copied out of the options, so they stay usable whatever the filter does with its
    // list later.
    const QString a = page->projectFilter()->options()[0].id;
    const QString b = page->projectFilter()->options()[1].id;
    qint64 mark = lastSeq();
    // Emitting the filter's signal runs the page's own handler without opening a menu. The second
    // choice follows without settling in between, so it can arrive while the phases of the first
    // are still loading.
    emit page->projectFilter()->changed({b});
    emit page->projectFilter()->changed({a, b});
    settleFor(*session, [page] { return !page->phaseFilter()->options().isEmpty(); }, 10000);
    EXPECT_TRUE(page->phaseFilter()->isVisible());
    EXPECT_EQ(page->query()->projectIds, (TextSet{b, a}));
    const QStringList phaseCalls = queries("/api/v1/task-phases", mark);
    // filter() keeps the queries that contain the id, so a query naming both projects counts for
    // both. Choosing {b} gives a 0 and b 1; choosing {a, b} then gives a 1 and b 2.
    EXPECT_EQ(phaseCalls.filter(a).size(), 1) << phaseCalls.join(' ').toStdString();
    EXPECT_EQ(phaseCalls.filter(b).size(), 2);  // once alone, once with the other
    // A new mark, so that the check below sees what follows the repeated choice and not the phase
    // requests counted above.
    mark = lastSeq();
    page->setQuery(page->query().copyWith({.projectIds = TextSet{a, b}}));
    // That something was not requested can be checked only after the page has had time to ask for
    // it.
    session->settle();
    EXPECT_TRUE(queries("/api/v1/task-phases", mark).isEmpty());

    // Clear keeps the search, the sort and the page size, and returns to page 1.
    page->setQuery(page->query().copyWith({.size = 50, .sortField = QString("name"), .search = "the",
                                           .completion = AllTasksCompletion::incomplete}));
    // Page 2 is set in a call of its own after the filters, so that clearing has a page other than
    // 1 to bring back.
    page->setQuery(page->query().copyWith({.page = 2}));
    session->settle();
    ASSERT_TRUE(page->clearButton()->isVisible());
    page->clearButton()->click();
    session->settle();
    // The count is 0 although a search, a sort field and a page size are still set: none of these
    // counts as a filter, which is also why the clear button hides below.
    EXPECT_EQ(page->query().filterCount(), 0);
    EXPECT_EQ(page->query()->search, "the");
    EXPECT_EQ(page->query()->sortField, "name");
    EXPECT_EQ(page->query()->size, 50);
    EXPECT_EQ(page->query()->page, 1);
    EXPECT_FALSE(page->clearButton()->isVisible());

    // With archived projects included, the next page asks for page 2 with them.
    page->setQuery(page->query().copyWith({.size = 20}));
    QTest::mouseClick(page->archivedBox(), Qt::LeftButton);
    session->settle();
    // The click reaches the query through the box's own handler, so the test waits for the query
    // to change before it looks at the pager.
    settleFor(*session, [page] { return page->query()->archived; }, 5000);
    settleFor(*session, [page] { return page->pager()->nextButton()->isEnabled(); }, 10000);
    // Marked after the archived box has done its work, so the body read below comes from paging
    // and not from the change of filter.
    mark = lastSeq();
    page->pager()->nextButton()->click();
    settleFor(*session, [&] { return !bodies("/api/v1/reporting/all-tasks", mark).isEmpty(); }, 10000);
    const QJsonObject next = bodies("/api/v1/reporting/all-tasks", mark).last();
    // The body's index counts from 1, like the query's page.
    EXPECT_EQ(next["index"].toInt(), 2);
    EXPECT_TRUE(next["includeArchived"].toBool());

    // The CSV export is offered under a dated name.
    QStringList offered;
    // Replaces the save dialog with one that notes the suggested name and returns no path, as if
    // the user had cancelled. It holds a reference to the local list, so it must be taken out
    // again before the test ends.
    setDeskSaveDialog([&offered](QWidget*, QString fileName, QString) -> QCoro::Task<std::optional<QString>> {
        offered << fileName;
        co_return std::nullopt;
    });
    // With false the export is a CSV, as the ending checked below shows.
    page->exportTasks(false);
    settleFor(*session, [&] { return !offered.isEmpty(); }, 10000);
    // An empty function removes the replacement, which would otherwise outlive the list it refers
    // to.
    setDeskSaveDialog({});
    ASSERT_EQ(offered.size(), 1);
    // The date between the two parts changes from day to day, so just the start and the ending are
    // fixed.
    EXPECT_TRUE(offered[0].startsWith("all-tasks-report-") && offered[0].endsWith(".csv")) << offered[0].toStdString();
}

// Filtered and sorted, a task opened from the report and Back: the report shows the query and the columns it
// was left with. Reached by a new navigation, it starts from the defaults.
TEST_F(PagedReportsStandin, AllTasksReachedByBackShowsTheQueryItWasLeftWith) {
    std::unique_ptr<ScreenSession> session;
    auto* page = open<DeskRepTasksPage>(session, "/reporting/all-tasks");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(settleFor(*session, [page] { return !page->table()->rows().isEmpty(); }, 10000));
    // The changes go through the widgets' signals instead of setQuery, so the handlers that a
    // user's choices run are part of what must be restored.
    emit page->statusFilter()->changed({QStringLiteral("doing")});
    // The table sorts by column key and the request by field name: "priority" becomes
    // "priority_name" in the query. The false means descending.
    emit page->table()->sortRequested(TlSort{QStringLiteral("priority"), false});
    emit page->search()->changed(QStringLiteral("a"));
    emit page->columnChooser()->changed({QStringLiteral("phase"), QStringLiteral("labels")});
    ASSERT_TRUE(settleFor(*session, [page] { return !page->table()->rows().isEmpty(); }, 10000));
    // Query, columns and row are taken by value because the page is destroyed when the session
    // navigates away, and its pointer must not be used after that.
    const AllTasksQuery left = page->query();
    EXPECT_EQ(left->statuses, TextSet{QStringLiteral("doing")});
    EXPECT_EQ(left->sortField, QStringLiteral("priority_name"));
    const QStringList leftColumns = columnKeys(page->table());
    const AllTasksRow opened = page->table()->rows().first();

    session->go(Routes::task(opened->projectId, opened->id));
    session->settle();
    // The page must really be gone. Otherwise the later checks could pass on the old widget, with
    // no state restored at all.
    ASSERT_EQ(session->window()->findChild<DeskRepTasksPage*>(), nullptr);
    // Asking the history for the way back is what sets this arrival apart. Both returns to the
    // report use go() with the same location; the one preceded by back() restores the query, the
    // other starts from the defaults.
    const std::optional<QString> back = session->container().read(deskHistoryProvider)->back();
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, QStringLiteral("/reporting/all-tasks"));
    session->go(*back);
    auto* again = shownWidget<DeskRepTasksPage>(*session);
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(settleFor(*session, [again] { return !again->table()->rows().isEmpty(); }, 10000));
    EXPECT_EQ(again->query(), left);
    EXPECT_EQ(again->search()->text(), QStringLiteral("a"));
    ASSERT_TRUE(again->table()->sort());
    EXPECT_EQ(again->table()->sort()->key, QStringLiteral("priority"));
    EXPECT_FALSE(again->table()->sort()->ascending);
    EXPECT_EQ(columnKeys(again->table()), leftColumns);
    // Counted from the opening of the session, so the last body is the one the rebuilt page sent.
    // It shows that the restored sort reaches the server and not just the table header.
    const QList<QJsonObject> asked = bodies("/api/v1/reporting/all-tasks", since);
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.last()["sortField"].toString(), QStringLiteral("priority_name"));

    // Elsewhere and back to the report by a new navigation: the defaults.
    session->go(QStringLiteral("/reporting/projects"));
    session->settle();
    session->go(QStringLiteral("/reporting/all-tasks"));
    auto* fresh = shownWidget<DeskRepTasksPage>(*session);
    ASSERT_NE(fresh, nullptr);
    // The archived setting is taken from the fresh page itself, which leaves it out of the
    // comparison: everything else must equal the defaults.
    EXPECT_EQ(fresh->query(), AllTasksQuery().copyWith({.archived = fresh->query()->archived}));
    EXPECT_TRUE(fresh->search()->text().isEmpty());
}

// Checks that the page loads and its picture can be saved in both themes and languages. The
// picture is not compared with anything.
TEST_F(PagedReportsStandin, AllTasksRenders) {
    for (const QString theme : {"light", "dark"}) {
        for (const QString locale : {"en", "de"}) {
            // Declared inside the loop, so the window closes at the end of each round before the
            // next theme and language are applied.
            std::unique_ptr<ScreenSession> session;
            auto* page = open<DeskRepTasksPage>(session, "/reporting/all-tasks", theme, locale);
            ASSERT_NE(page, nullptr);
            settleFor(*session, [page] { return !page->table()->rows().isEmpty(); }, 10000);
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("all-tasks-%1-%2.png").arg(theme, locale))));
        }
    }
}

TEST_F(PagedReportsStandin, ProgressCardsFilterByConfidence) {
    std::unique_ptr<ScreenSession> session;
    auto* page = open<DeskRepProgressPage>(session, "/reporting/progress-tracking");
    ASSERT_NE(page, nullptr);
    settleFor(*session, [page] { return !page->table()->rows().isEmpty(); }, 10000);
    const QList<ReportFigureCard*> cards = page->cards();
    ASSERT_EQ(cards.size(), 5);
    // The first card stands for no confidence filter, so it is the selected one on a fresh page.
    EXPECT_TRUE(cards[0]->isSelected());
    // The cards count delivery confidence, as their caption says, not the health Project Health counts.
    EXPECT_EQ(page->cardsCaption()->text(), "Delivery confidence");
    // Comparing the whole list checks two things at once: a single request, and no confidence
    // parameter in it.
    EXPECT_EQ(queries("/api/v1/reporting/progress-tracking", since), QStringList{"page=1&page_size=20"});
    ASSERT_TRUE(page->archivedNote()->isVisible());
    // Every "% complete" bar has the same track, whatever the width of its number: equal fractions draw equal
    // bars.
    QSet<int> tracks;
    QSet<QString> numbers;
    for (int row = 0; row < page->table()->rowCount(); ++row) {
        QWidget* shown = page->table()->rowWidget(row);
        // A row may have no widget at the moment, and such rows are skipped.
        if (!shown) continue;
        if (auto* bar = shown->findChild<TlProgressBar*>()) tracks.insert(bar->width());
        for (TlLabel* label : shown->findChildren<TlLabel*>())
            if (label->text().endsWith(u'%')) numbers.insert(label->text());
    }
    // Guards the check after it: if all rows showed the same number, equal tracks would prove
    // nothing about numbers of different width.
    EXPECT_GE(numbers.size(), 2) << numbers.values().join(u' ').toStdString();
    // One distinct width. Finding no bar at all gives 0 and fails as well.
    EXPECT_EQ(tracks.size(), 1) << tracks.size();

    qint64 mark = lastSeq();
    // The card is worked from the keyboard here and by click further down, so both ways are
    // covered.
    cards[4]->setFocus();
    QTest::keyClick(cards[4], Qt::Key_Space);
    settleFor(*session, [&] { return !queries("/api/v1/reporting/progress-tracking", mark).isEmpty(); }, 10000);
    EXPECT_EQ(queries("/api/v1/reporting/progress-tracking", mark).last(), "confidence=unset&page=1&page_size=20");
    EXPECT_TRUE(cards[4]->isSelected());
    EXPECT_FALSE(cards[0]->isSelected());
    settleFor(*session, [page] { return !page->table()->rows().isEmpty(); }, 10000);
    // What the request calls "unset" is a row without a confidence value.
    for (const ProgressRow& row : page->table()->rows()) EXPECT_EQ(row->confidence, std::nullopt) << row->name.toStdString();

    cards[0]->click();
    session->settle();
    // Choosing the first card drops the filter, and the query equals a newly made one again.
    EXPECT_EQ(page->query(), ProgressQuery());
    EXPECT_EQ(DeskRepProgressPage::rowLocation(ProgressRow({.id = "p1"})), "/projects/p1?tab=project-insights-member-overview");

    // The session is shared by these rounds, and open() closes the previous window. From the first
    // round on, the page and cards used above are gone. The order changes the theme in every
    // round.
    for (const auto& [theme, locale] : {std::pair{QString("light"), QString("en")}, std::pair{QString("dark"), QString("de")},
                                        std::pair{QString("light"), QString("de")}, std::pair{QString("dark"), QString("en")}}) {
        auto* shown = open<DeskRepProgressPage>(session, "/reporting/progress-tracking", theme, locale);
        ASSERT_NE(shown, nullptr);
        settleFor(*session, [shown] { return !shown->table()->rows().isEmpty(); }, 10000);
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("progress-%1-%2.png").arg(theme, locale))));
    }
}

TEST_F(PagedReportsStandin, TimeLogsOpenGroupAndPractices) {
    // The data is added before the screen opens, so the page's first load already finds it.
    ASSERT_EQ(standin->send("POST", "/__standin/reporting/practices", R"({"count": 130})",
                            {{"content-type", "application/json"}}).status,
              200);
    // A member with sixty entries this week: a group that the dialog pages.
    ASSERT_EQ(standin->send("POST", "/__standin/reporting/time-logs/more", R"({"count": 60})",
                            {{"content-type", "application/json"}}).status,
              200);
    std::unique_ptr<ScreenSession> session;
    auto* page = open<DeskTimeLogsPage>(session, "/reporting/time-sheet-logs");
    ASSERT_NE(page, nullptr);
    settleFor(*session, [page] { return !page->entriesTable()->rows().isEmpty(); }, 10000);
    settleFor(*session, [page] { return page->practiceFilter()->options().size() == 131; }, 10000);
    EXPECT_EQ(page->practiceFilter()->options().size(), 131);  // "No practice" and every one of the 130
    const QList<QJsonObject> first = bodies("/api/v1/reporting/time-logs", since);
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0]["page"].toInt(), 1);
    EXPECT_EQ(first[0]["page_size"].toInt(), 20);
    EXPECT_EQ(first[0]["view"].toString(), "flat");
    EXPECT_FALSE(first[0].contains("sort_field"));
    EXPECT_EQ(first[0]["date_from"].toString(), "2026-01-12");  // the Monday of the stand-in's week
    // Monday to Thursday: the period ends before the week does.
    EXPECT_EQ(first[0]["date_to"].toString(), "2026-01-15");

    page->setQuery(page->query().copyWith({.view = TimeLogsView::task}));
    settleFor(*session, [page] { return !page->entriesTable()->rows().isEmpty(); }, 10000);
    EXPECT_TRUE(columnKeys(page->entriesTable()).contains("entries"));
    // The same table serves both views. By task, a row sums up several entries, so its first
    // column gives the last of their dates.
    EXPECT_EQ(page->entriesTable()->columnSpecs()[0].label, "Last logged");
    EXPECT_TRUE(session->render().save(screenFile("time-logs-by-task-light-en.png")));

    page->setQuery(page->query().copyWith({.group = TimeLogsGroup::member}));
    settleFor(*session, [page] { return !page->groupsTable()->rows().isEmpty(); }, 10000);
    // The query still holds the task view, but a grouping replaces the entries table, so the
    // switch is hidden.
    EXPECT_FALSE(page->viewSwitch()->isVisible());
    // Grouped by member, a count of members would say nothing, so that column is dropped while the
    // projects stay.
    EXPECT_FALSE(columnKeys(page->groupsTable()).contains("members"));
    EXPECT_TRUE(columnKeys(page->groupsTable()).contains("projects"));
    EXPECT_TRUE(session->render().save(screenFile("time-logs-grouped-light-en.png")));

    std::optional<TimeLogGroupRow> big;
    for (const TimeLogGroupRow& g : page->groupsTable()->rows()) {
        // The prepared group is recognised by its number of entries, which spares the test from
        // knowing the member's name.
        if (g->entries == 60) big = g;
    }
    ASSERT_TRUE(big);
    DeskGroupEntriesDialog* dialog = page->openGroup(*big);
    // Read before settling: the total comes from the group's row, so the footer knows 60 before
    // any entry has loaded.
    EXPECT_EQ(dialog->footer()->text(), "Showing 0 of 60");
    settleFor(*session, [dialog] { return !dialog->rows().isEmpty(); }, 10000);
    EXPECT_EQ(dialog->footer()->text(), "Showing 25 of 60");
    // The entries all belong to the one member of the group, so the column is left out.
    EXPECT_FALSE(columnKeys(dialog->table()).contains("member"));
    EXPECT_TRUE(session->render().save(screenFile("time-logs-group-dialog-light-en.png")));

    // A failing second page keeps the rows and the button, and says so.
    standin->addFault({.method = "POST", .path = "/api/v1/reporting/time-logs", .status = 500});
    // Return in the dialog does what its button for more entries does.
    QTest::keyClick(dialog, Qt::Key_Return);
    // The rows do not change when the request fails, so the end of loading is what can be waited
    // for.
    settleFor(*session, [dialog] { return !dialog->isLoading(); }, 10000);
    EXPECT_EQ(dialog->rows().size(), 25);
    EXPECT_TRUE(dialog->loadMoreButton()->isVisible());
    EXPECT_FALSE(notice().isEmpty());
    // The fault was used up by the failed request, so this one succeeds. It asks for the missing
    // page again instead of skipping it: 25 rows become 50, and the last page adds the remaining
    // 10.
    dialog->loadMore();
    settleFor(*session, [dialog] { return dialog->rows().size() == 50; }, 10000);
    dialog->loadMore();
    settleFor(*session, [dialog] { return dialog->rows().size() == 60; }, 10000);
    EXPECT_EQ(dialog->footer()->text(), "Showing 60 of 60");
    EXPECT_FALSE(dialog->loadMoreButton()->isVisible());
    closeTopOverlay(*session);

    // The dialog of a group without label is titled with the name of what it lacks.
    page->setQuery(page->query().copyWith({.group = TimeLogsGroup::client}));
    settleFor(*session, [page] { return !page->groupsTable()->rows().isEmpty(); }, 10000);
    std::optional<TimeLogGroupRow> bare;
    for (const TimeLogGroupRow& g : page->groupsTable()->rows()) {
        if (!g->label) bare = g;
    }
    ASSERT_TRUE(bare);
    DeskGroupEntriesDialog* noClient = page->openGroup(*bare);
    EXPECT_EQ(noClient->title()->text(), "Entries of No client");
    // Grouped by client, entries can come from several members, so the member column stays.
    EXPECT_TRUE(columnKeys(noClient->table()).contains("member"));
    closeTopOverlay(*session);
    // By member or project, a group without label is named for the member or project it lacks.
    for (const auto& [by, title] : {std::pair{TimeLogsGroup::member, "Entries of No member"},
                                    std::pair{TimeLogsGroup::project, "Entries of No project"}}) {
        page->setQuery(page->query().copyWith({.group = by}));
        session->settle();
        // A row made by hand, with a key and no label, is enough. The same row gives both titles,
        // so the wording comes from the page's current grouping and not from the row.
        EXPECT_EQ(page->openGroup(TimeLogGroupRow({.key = "none"}))->title()->text(), title);
        closeTopOverlay(*session);
    }
    // The loop left the page grouped by project. The filtered export below must carry the client
    // grouping.
    page->setQuery(page->query().copyWith({.group = TimeLogsGroup::client}));

    // What is shown exports with its filters; everything in the period only with the period.
    QStringList offered;
    setDeskSaveDialog([&offered](QWidget*, QString fileName, QString) -> QCoro::Task<std::optional<QString>> {
        offered << fileName;
        co_return std::nullopt;
    });
    const qint64 mark = lastSeq();
    page->exportLogs(false, true);
    // Waiting for the first name before starting the second export keeps the names and the logged
    // requests in a known order.
    settleFor(*session, [&] { return offered.size() == 1; }, 10000);
    page->exportLogs(true, false);
    settleFor(*session, [&] { return offered.size() == 2; }, 10000);
    setDeskSaveDialog({});
    ASSERT_EQ(offered.size(), 2);
    EXPECT_TRUE(offered[0].startsWith("time-logs-") && offered[0].endsWith(".csv"));
    EXPECT_TRUE(offered[1].endsWith(".xlsx"));
    const QStringList exports = queries("/api/v1/reporting-export/time-logs/export", mark);
    // Both requests were sent although the dialog returned no path.
    ASSERT_EQ(exports.size(), 2);
    // The first flag chooses the format and the second limits the export to what is shown: false,
    // true gives csv and filtered. Only the two ends of the query are fixed here.
    EXPECT_TRUE(exports[0].startsWith("format=csv&mode=filtered") && exports[0].endsWith("group_by=client"))
        << exports[0].toStdString();
    // The page is still grouped by client, yet the query carries no group_by. The exact comparison
    // would catch any filter that slipped in.
    EXPECT_EQ(exports[1], "format=xlsx&mode=all&date_from=2026-01-12&date_to=2026-01-15");
}

TEST_F(PagedReportsStandin, TimeLogsRenders) {
    for (const QString theme : {"light", "dark"}) {
        for (const QString locale : {"en", "de"}) {
            std::unique_ptr<ScreenSession> session;
            auto* page = open<DeskTimeLogsPage>(session, "/reporting/time-sheet-logs", theme, locale);
            ASSERT_NE(page, nullptr);
            settleFor(*session, [page] { return !page->entriesTable()->rows().isEmpty(); }, 10000);
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("time-logs-%1-%2.png").arg(theme, locale))));
            if (theme == locale || (theme == "dark" && locale == "de")) {
                page->setQuery(page->query().copyWith({.group = TimeLogsGroup::project}));
                settleFor(*session, [page] { return !page->groupsTable()->rows().isEmpty(); }, 10000);
                DeskGroupEntriesDialog* dialog = page->openGroup(page->groupsTable()->rows().first());
                // The dialog loads its entries by itself, so filled groups in the table do not
                // mean that it has rows to draw yet.
                settleFor(*session, [dialog] { return !dialog->rows().isEmpty(); }, 10000);
                EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("time-logs-dialog-%1-%2.png").arg(theme, locale))));
            }
        }
    }
}

}  // namespace
}  // namespace tallowen
