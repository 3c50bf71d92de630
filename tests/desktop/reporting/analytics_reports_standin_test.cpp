// The analytics report pages against the stand-in, rendered to PNG: time in status in both views with its
// view, sort and weekend controls, project health with its chart note and sortable table, and planned
// against actual tasks and milestones, utilization, the time report and budget tracking.
#include <gtest/gtest.h>

#include "core/widgets/desk_grouped_bars.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_switch.h"
#include "desktop/pages/reporting/analytics/parts/report_frame.h"
#include "desktop/pages/reporting/analytics/pages/project_pages.h"
#include "desktop/pages/reporting/analytics/pages/status_time_page.h"
#include "desktop/pages/reporting/analytics/parts/blocks.h"
#include "desktop/pages/reporting/analytics/parts/table.h"
#include "features/reporting/application/analytics_report_filters.h"
#include "tests/desktop/client_portal/cp_seed_ids.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/async_wait.h"

namespace tallowen {
namespace {

using render::ScreenSession;

class AnalyticsReportsStandin : public render::StandinScreenTest {
protected:
    // Fixes the user to the owner and leaves theme and language to the caller, who puts the same
    // two values into the picture's file name so that the four passes do not overwrite each other.
    std::unique_ptr<ScreenSession> start(const QString& location, const QString& theme = QStringLiteral("light"),
                                         const QString& locale = QStringLiteral("en")) {
        return startScreen({.location = location, .user = QStringLiteral("owner"), .theme = theme, .locale = locale});
    }
    // The number of the newest request, or 0 when the log is empty. Taken just before an action
    // and handed to standin->requests(), it keeps earlier traffic out of the check.
    qint64 lastSeq() {
        const auto all = standin->requests();
        return all.isEmpty() ? 0 : all.last().seq;
    }
    // Chooses the entry labelled `label` of a chip's menu.
    static bool choose(ScreenSession& session, DeskMenuChip* chip, const QString& label) {
        // Runs the entry's callback without opening the menu. The label must match exactly, and an
        // entry without a callback counts as not found, so the caller's ASSERT_TRUE stops the test
        // instead of letting it go on in the old state.
        for (const DeskChoice& choice : chip->children()) {
            if (choice.label == label && choice.onTap) {
                choice.onTap();
                session.settle();
                // Leaving right after the callback keeps the loop from reading the entries again
                // once the choice has changed the screen.
                return true;
            }
        }
        return false;
    }
};

// The sample goes in before the first session so that each page opened here loads it. After the
// pictures, one English session walks from Aggregate to Per issue and back, which shows that the
// sort is remembered for each view, and then turns on the weekend switch.
TEST_F(AnalyticsReportsStandin, TimeInStatusSwitchesViewsAndKeepsEachViewsSort) {
    // Thirty issues over four statuses, one of them without a key.
    ASSERT_EQ(standin->send("POST", "/__standin/analytics/sample", R"({"report": "time-in-status"})",
                            {{"content-type", "application/json"}}).status,
              200);
    const QString series = QStringLiteral("/api/v1/reporting/analytics/time-in-status/series");
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        for (const QString& locale : {QStringLiteral("en"), QStringLiteral("de")}) {
            // A new session for each combination; it closes at the end of the pass, and `page`
            // goes with it.
            auto session = start(QStringLiteral("/reporting/analytics/time-in-status"), theme, locale);
            auto* page = shownWidget<DeskAnStatusTimePage>(*session);
            ASSERT_NE(page, nullptr);
            // bars() is null until the chart exists, so this wait also keeps the picture from
            // showing a page that is still loading.
            ASSERT_TRUE(settleFor(*session, [&] { return page->bars() != nullptr; }, 10000));
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("analytics-tis-%1-%2.png").arg(theme, locale))));
            // Changes the view through the filters, with all other filters kept by copyWith. No
            // menu label is involved, so the step works in German as well.
            page->filterState()->setFilters(page->filterState()->filters().copyWith({.tisView = TisView::perIssue}));
            // Waiting for a table would not be enough, since the four status rows of the first
            // view may still be there. Thirty rows mean that the new view has arrived.
            ASSERT_TRUE(settleFor(*session, [&] { return page->tableRows() == 30; }, 10000));
            EXPECT_TRUE(session->render().save(
                screenFile(QStringLiteral("analytics-tis-per-issue-%1-%2.png").arg(theme, locale))));
        }
    }

    auto session = start(QStringLiteral("/reporting/analytics/time-in-status"));
    auto* page = shownWidget<DeskAnStatusTimePage>(*session);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(settleFor(*session, [&] { return page->bars() != nullptr; }, 10000));
    // Aggregate has one bar and one row for each of the four statuses.
    EXPECT_EQ(page->bars()->rows().size(), 4);
    EXPECT_EQ(page->tableRows(), 4);

    // The mark covers both choices below, so the log may hold a request for the count sort as
    // well; that is why the body is read from the last one.
    qint64 since = lastSeq();
    ASSERT_TRUE(choose(*session, page->sortChip(), QStringLiteral("Count (high → low)")));
    EXPECT_EQ(page->sortChip()->text(), QStringLiteral("Count (high → low)"));
    ASSERT_TRUE(choose(*session, page->viewChip(), QStringLiteral("Per issue")));
    // The count sort picked a moment ago belongs to Aggregate. Per issue starts from its own, by
    // total.
    EXPECT_EQ(page->sortChip()->text(), QStringLiteral("Total (high → low)"));
    ASSERT_TRUE(settleFor(*session, [&] { return page->tableRows() == 30; }, 10000));
    // Thirty tasks: twenty bars in the order received; the one without a key by its name alone.
    ASSERT_EQ(page->bars()->rows().size(), 20);
    // Key and name are joined by a space, as in "AP-1 Task 1". Row 7 is the eighth task, and
    // without a key no leading space may remain.
    EXPECT_EQ(page->bars()->rows()[0].label, QStringLiteral("AP-1 Task 1"));
    EXPECT_EQ(page->bars()->rows()[7].label, QStringLiteral("Task 8"));
    const auto sent = standin->requests(series, "POST", since);
    ASSERT_FALSE(sent.isEmpty());
    // Compared as raw text, so the order of the fields and the lack of spaces count too. The limit
    // of 100 leaves room for all thirty tasks in the table, while the chart stops at twenty.
    EXPECT_TRUE(sent.last().body.contains(R"("view_mode":"per_issue","sort":"total_desc","limit":100)"))
        << sent.last().body.toStdString();
    ASSERT_TRUE(choose(*session, page->viewChip(), QStringLiteral("Aggregate")));
    // Back in Aggregate the earlier choice is in force again, not the default and not the total
    // sort of the other view.
    EXPECT_EQ(page->sortChip()->text(), QStringLiteral("Count (high → low)"));

    // A new mark, so that the requests of the view changes cannot end the wait below.
    since = lastSeq();
    // Emitting the signal does not by itself move the switch. That value() is true afterwards
    // shows that the page took the request and wrote the new state back.
    emit page->weekendSwitch()->changeRequested(true);
    session->settle();
    EXPECT_TRUE(page->weekendSwitch()->value());
    ASSERT_TRUE(settleFor(*session, [&] { return !standin->requests(series, "POST", since).isEmpty(); }, 10000));
    // The flag travels as the string "true", not as a JSON boolean.
    EXPECT_TRUE(standin->requests(series, "POST", since).last().body.contains(R"("exclude_weekends":"true")"));
}

TEST_F(AnalyticsReportsStandin, ProjectHealthChartsTheLatestAndSortsItsTable) {
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        for (const QString& locale : {QStringLiteral("en"), QStringLiteral("de")}) {
            auto session = start(QStringLiteral("/reporting/analytics/project-health"), theme, locale);
            auto* page = shownWidget<DeskAnProjectHealthPage>(*session);
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(settleFor(*session, [&] { return page->content() != nullptr; }, 10000));
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("analytics-health-%1-%2.png").arg(theme, locale))));
        }
    }
    auto session = start(QStringLiteral("/reporting/analytics/project-health"));
    auto* page = shownWidget<DeskAnProjectHealthPage>(*session);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(settleFor(*session, [&] { return page->content() != nullptr; }, 10000));
    auto* table = page->table();
    ASSERT_NE(table, nullptr);
    // The team's 34 projects, none selected: the table lists all, the chart the 20 latest with its note.
    EXPECT_EQ(table->table()->rows().size(), 34);
    EXPECT_EQ(table->countLabel()->text(), QStringLiteral("Showing 34 rows"));
    // A lower bound: the table may be taller than the height worked out for 34 rows, but not
    // squeezed below it.
    EXPECT_EQ(table->height() >= analyticsTableHeight(34), true);
    // The note is searched for in all cards of the page. isVisibleTo() asks whether the label
    // would show within its window, so a note that exists but is hidden does not count. Only the
    // start of the text is compared.
    const QList<AnalyticsCard*> cards = page->findChildren<AnalyticsCard*>();
    EXPECT_TRUE(std::any_of(cards.begin(), cards.end(), [](AnalyticsCard* card) {
        const QList<TlLabel*> labels = card->findChildren<TlLabel*>();
        return std::any_of(labels.begin(), labels.end(), [](TlLabel* l) {
            return l->isVisibleTo(l->window()) && l->text().startsWith(QStringLiteral("Showing the latest updated 20 projects"));
        });
    }));

    // A header click sorts by that column, the next one flips it.
    emit table->table()->sortRequested(TlSort{QStringLiteral("project"), true});
    session->settle();
    // The page holds the sort and the table shows its result, so both are checked: one without the
    // other would mean a sort that was stored but not applied, or the reverse.
    EXPECT_EQ(page->sort(), (TlSort{QStringLiteral("project"), true}));
    EXPECT_EQ(table->table()->rows().first().projectName, QStringLiteral("Atlas Initiative"));
    emit table->table()->sortRequested(TlSort{QStringLiteral("project"), false});
    session->settle();
    EXPECT_EQ(table->table()->rows().first().projectName, QStringLiteral("Zephyr Initiative"));
}

// Takes the four pictures and uses the light English pass for the figures as well, which saves
// opening a fifth session.
TEST_F(AnalyticsReportsStandin, PlannedTasksShowItsFiguresAndSortsByVariance) {
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        for (const QString& locale : {QStringLiteral("en"), QStringLiteral("de")}) {
            auto session = start(QStringLiteral("/reporting/analytics/planned-vs-actual-tasks"), theme, locale);
            auto* page = shownWidget<DeskAnPlannedTasksPage>(*session);
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(settleFor(*session, [&] { return page->table() != nullptr; }, 10000));
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("analytics-planned-tasks-%1-%2.png").arg(theme, locale))));
            if (theme == u"light" && locale == u"en") {
                // Every project of the team; the tasks done early and late give each its own variance.
                EXPECT_EQ(page->table()->table()->rows().size(), 34);
                // False is descending, so the project with the largest variance comes first.
                emit page->table()->table()->sortRequested(TlSort{QStringLiteral("variance"), false});
                session->settle();
                const auto rows = page->table()->table()->rows();
                // A strict comparison, because the loop below lets equal neighbours pass. With a
                // variance of 0 in every row the loop would be content, and this line would not.
                EXPECT_GT(rows.first().varianceDays, rows.last().varianceDays);
                // Starts at 1 and looks back one row, which makes 33 pairs for 34 rows. The index
                // in the message names the pair that is out of order.
                for (qsizetype i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i - 1].varianceDays, rows[i].varianceDays) << i;
            }
        }
    }
}

// The row count is checked in each theme and language. It is not fatal, so the picture is still
// saved when the count is off and can be looked at.
TEST_F(AnalyticsReportsStandin, MilestonesChartTwentyAndListAll) {
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        for (const QString& locale : {QStringLiteral("en"), QStringLiteral("de")}) {
            auto session = start(QStringLiteral("/reporting/analytics/planned-vs-actual-milestones"), theme, locale);
            auto* page = shownWidget<DeskAnMilestonesPage>(*session);
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(settleFor(*session, [&] { return page->table() != nullptr; }, 10000));
            EXPECT_EQ(page->table()->table()->rows().size(), 6);  // the portal's milestones of the team's projects
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("analytics-milestones-%1-%2.png").arg(theme, locale))));
        }
    }
}

TEST_F(AnalyticsReportsStandin, UtilizationChartsEveryMember) {
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        for (const QString& locale : {QStringLiteral("en"), QStringLiteral("de")}) {
            auto session = start(QStringLiteral("/reporting/analytics/utilization"), theme, locale);
            auto* page = shownWidget<DeskAnUtilizationPage>(*session);
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(settleFor(*session, [&] { return page->table() != nullptr; }, 10000));
            EXPECT_EQ(page->table()->table()->rows().size(), 5);  // the demo team
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("analytics-utilization-%1-%2.png").arg(theme, locale))));
        }
    }
}

// The table has one row for each pair of member and project: four on the demo project and one more
// for Ada make 5. Her two added logs are on the same task, so they share a row.
TEST_F(AnalyticsReportsStandin, TimeReportListsEachMemberOnEachProject) {
    // The four who log time on the demo project, and Ada on a second project too.
    ASSERT_EQ(standin->send("POST", "/__standin/time/more-logs",
                            QStringLiteral(R"({"member_id": "%1", "count": 2, "task_id": "%2"})")
                                .arg(test::seedId("team_member", 1), test::seedId("task", 2001)).toUtf8(),
                            {{"content-type", "application/json"}}).status,
              200);
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        for (const QString& locale : {QStringLiteral("en"), QStringLiteral("de")}) {
            auto session = start(QStringLiteral("/reporting/analytics/time-report"), theme, locale);
            auto* page = shownWidget<DeskAnTimeReportPage>(*session);
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(settleFor(*session, [&] { return page->table() != nullptr; }, 10000));
            // The member on two projects has two rows.
            EXPECT_EQ(page->table()->table()->rows().size(), 5);
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("analytics-time-%1-%2.png").arg(theme, locale))));
        }
    }
}

// Each pass checks the row count, one row for each of the 34 projects. The currencies are read
// from the chart's description only in the English pass, where the sign stands before the amount;
// German puts it after.
TEST_F(AnalyticsReportsStandin, BudgetTotalsInThePageCurrencyAndRowsInTheirOwn) {
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        for (const QString& locale : {QStringLiteral("en"), QStringLiteral("de")}) {
            auto session = start(QStringLiteral("/reporting/analytics/budget-tracking"), theme, locale);
            auto* page = shownWidget<DeskAnBudgetPage>(*session);
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(settleFor(*session, [&] { return page->table() != nullptr; }, 10000));
            EXPECT_EQ(page->table()->table()->rows().size(), 34);
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("analytics-budget-%1-%2.png").arg(theme, locale))));
            if (theme == u"light" && locale == u"en") {
                // The demo projects' budgets are in their own currencies: euros, pounds.
                auto* bars = qobject_cast<DeskGroupedBars*>(page->chart());
                ASSERT_NE(bars, nullptr);
                // Looks for the project's name, a colon and the currency sign, so the check holds
                // whatever the amount is. The failure message is cut to 400 characters because the
                // text lists many projects.
                EXPECT_TRUE(bars->accessibleDescription().contains(QStringLiteral("Website Redesign: €")))
                    << bars->accessibleDescription().left(400).toStdString();
                EXPECT_TRUE(bars->accessibleDescription().contains(QStringLiteral("Mobile App v2: £")));
            }
        }
    }
}

}  // namespace
}  // namespace tallowen
