// The reporting paths of the stand-in over real HTTP: the report teams, the time reports' choices, and the
// all-tasks, progress-tracking and time-logs reports with their filters and exports.
#include <gtest/gtest.h>

#include <QCoroTimer>

#include "features/reporting/application/report_filters.h"
#include "features/reporting/data/reporting_api.h"
#include "features/reporting/data/time_logs_api.h"
#include "features/reporting/data/time_reports_api.h"
#include "tests/support/async_wait.h"
#include "tests/support/service_scope.h"
#include "tests/support/standin_client.h"

namespace tallowen {
namespace {

class ReportingStandinTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin = test::StandinClient::fromEnvironment();
        // Skipping here also keeps the test body from running, so the bodies can use the container
        // without checking it.
        if (!standin) GTEST_SKIP() << "needs the stand-in fixture (TALLOWEN_STANDIN_STATE)";
        ASSERT_TRUE(standin->reset());
        container = std::make_unique<Container>(test::standinScope(*standin));
        // Signing in needs the container, and comes before the reads so that they run as this
        // user.
        test::signInAs(*container, QStringLiteral("ada@demo.tallowen.test"));
    }

    std::optional<test::StandinClient> standin;
    std::unique_ptr<Container> container;
};

TEST_F(ReportingStandinTest, TeamsCategoriesAndProjectsOfTheDemo) {
    auto reporting = container->read(reportingApiProvider);
    const QList<ReportTeam> teams = test::waitFor(reporting->teams(false));
    ASSERT_EQ(teams.size(), 2);
    EXPECT_EQ(teams[0]->name, "Demo Team");
    EXPECT_EQ(teams[0]->projects, 34);  // the nine demo projects and the list's thirty, less the archived
    EXPECT_EQ(teams[0]->members.size(), 5);
    EXPECT_EQ(test::waitFor(reporting->teams(true))[0]->projects, 39);  // with the five archived ones

    auto time = container->read(timeReportsApiProvider);
    const QList<TimeReportOption> categories = test::waitFor(time->categories({teams[0]->id}));
    ASSERT_EQ(categories.size(), 3);
    EXPECT_EQ(categories[0]->name, "Client work");
    EXPECT_EQ(categories[0]->color, QString("#0ea5e9"));

    QStringList names;
    // The last argument leaves out projects without a category, so the list holds just those of
    // the first category.
    for (const TimeReportOption& p : test::waitFor(time->projects({teams[0]->id}, {categories[0]->id}, false)))
        names << p->name;
    // Not the archived "Legacy CRM Sunset" (nor the archived "Alder Initiative"), not the projects of other
    // categories or of none.
    EXPECT_EQ(names.join(", ").toStdString(),
              "Tallowen Launch, Website Redesign, Mobile App v2, Data Warehouse Migration, Customer Portal, "
              "Atlas Initiative, Delta Initiative, Granite Initiative, Meridian Initiative, Prairie Initiative, "
              "Summit Initiative, Vista Initiative, Birch Initiative");
    names.clear();
    // The reverse case: no category chosen but uncategorised projects let in, which leaves the
    // second team's single one.
    for (const TimeReportOption& p : test::waitFor(time->projects({teams[1]->id}, {}, true))) names << p->name;
    EXPECT_EQ(names, QStringList{"Field Study"});
}

TEST_F(ReportingStandinTest, AllTasksFiltersCountsAndExports) {
    auto reporting = container->read(reportingApiProvider);
    const AllTasksReport all = test::waitFor(reporting->allTasks(AllTasksQuery()));
    // The counts cover every matching task, not just the page: the total agrees with the stats
    // while the rows stop at 20.
    EXPECT_EQ(all->total, all->stats->total);
    EXPECT_EQ(all->rows.size(), 20);
    EXPECT_GT(all->stats->completed, 0);
    EXPECT_GT(all->stats->unassigned, 0);

    const AllTasksReport done =
        test::waitFor(reporting->allTasks(AllTasksQuery().copyWith({.size = 100, .statuses = TextSet{"done"}})));
    // With only done tasks let through, the completed count must take in the whole total and the
    // in-progress count must be zero.
    EXPECT_EQ(done->stats->completed, done->total);
    EXPECT_EQ(done->stats->inProgress, 0);
    // The id "unassigned" stands for tasks with nobody on them, and is sent where a member's id
    // would go.
    const AllTasksReport unassigned = test::waitFor(reporting->allTasks(
        AllTasksQuery().copyWith({.assigneeIds = TextSet{"unassigned"}, .completion = AllTasksCompletion::incomplete})));
    EXPECT_EQ(unassigned->stats->unassigned, unassigned->total);
    EXPECT_EQ(unassigned->stats->completed, 0);
    const AllTasksReport searched = test::waitFor(reporting->allTasks(AllTasksQuery().copyWith({.search = "sync"})));
    for (const AllTasksRow& row : searched->rows) EXPECT_TRUE(row->name.contains("sync", Qt::CaseInsensitive));

    // The team's labels without a project; the exports answer with file bytes.
    EXPECT_EQ(test::waitFor(reporting->labels()).size(), 3);
    const QByteArray csv = test::waitFor(reporting->exportAllTasks(AllTasksQuery(), false));
    EXPECT_TRUE(csv.startsWith("Key,Task,Project")) << csv.left(40).toStdString();
    // The flag picks the format: false gives comma-separated text, true a workbook, which is a zip
    // archive and so begins with "PK".
    const QByteArray sheet = test::waitFor(reporting->exportAllTasks(AllTasksQuery(), true));
    EXPECT_TRUE(sheet.startsWith("PK")) << sheet.toHex().left(40).toStdString();
}

TEST_F(ReportingStandinTest, ProgressSummaryAndConfidenceFilter) {
    auto reporting = container->read(reportingApiProvider);
    const ProgressReport all = test::waitFor(reporting->progress(ProgressQuery()));
    const ProgressSummary& s = all->summary;
    EXPECT_EQ(s->total, all->total);
    // The four confidence counts split the total with no overlap or gap; archived projects are
    // counted apart and are not part of it.
    EXPECT_EQ(s->onTrack + s->atRisk + s->offTrack + s->notSet, s->total);
    EXPECT_EQ(s->archivedExcluded, 5);
    const ProgressReport unset = test::waitFor(reporting->progress(ProgressQuery().copyWith({.unset = true})));
    // The filtered total must match the count in the unfiltered summary, which ties the filter to
    // the figure shown for it.
    EXPECT_EQ(unset->total, s->notSet);
    for (const ProgressRow& row : unset->rows) EXPECT_EQ(row->confidence, std::nullopt);
    const ProgressReport blocked = test::waitFor(reporting->progress(
        ProgressQuery().copyWith({.sortField = QString("blocked"), .isAscending = false, .hasBlockers = true})));
    // Calling first() or last() on an empty list is not allowed, so the test stops here if no row
    // came back.
    ASSERT_FALSE(blocked->rows.isEmpty());
    EXPECT_GE(blocked->rows.first()->blocked, blocked->rows.last()->blocked);
    // The order is descending, so the last row has the fewest blocked tasks; if it is above zero,
    // so are the others on the page.
    EXPECT_GT(blocked->rows.last()->blocked, 0);
}

TEST_F(ReportingStandinTest, TimeLogsGroupsAndOptions) {
    // The demo's logs are all on projects of clients: sixty more on a project of none.
    ASSERT_EQ(standin->send("POST", "/__standin/reporting/time-logs/more", R"({"count": 60})",
                            {{"content-type", "application/json"}}).status,
              200);
    auto logs = container->read(timeLogsApiProvider);
    // The stand-in's days are not the client's: all time.
    const TimeLogsQuery allTime = TimeLogsQuery().copyWith({.period = TimeLogsPeriod::allTime});
    // Holds the logs of all time, whatever its name says. In this view each row is one entry, so
    // both totals agree.
    const TimeLogsResult<TimeLogRow> week = test::waitFor(logs->logs(allTime));
    EXPECT_EQ(week.total, week.totalEntries);
    const TimeLogsResult<TimeLogRow> perTask =
        test::waitFor(logs->logs(TimeLogsQuery().copyWith({.period = TimeLogsPeriod::allTime, .view = TimeLogsView::task})));
    // Entries on the same task share a row, so there are fewer rows than entries, while the entry
    // total stays the same.
    EXPECT_LT(perTask.total, week.total);
    EXPECT_EQ(perTask.totalEntries, week.totalEntries);
    int entries = 0;
    for (const TimeLogRow& row : perTask.rows) entries += row->entries;
    // This sum reaches the total only while all task rows fit on one page.
    EXPECT_EQ(entries, week.totalEntries);

    const TimeLogsResult<TimeLogGroupRow> byClient =
        test::waitFor(logs->groups(TimeLogsQuery().copyWith({.period = TimeLogsPeriod::allTime, .group = TimeLogsGroup::client})));
    bool unlabelled = false;
    // Logs without a client form a group with no label, known by its fixed key alone.
    for (const TimeLogGroupRow& g : byClient.rows) unlabelled = unlabelled || (!g->label && g->key == "__no_client__");
    EXPECT_TRUE(unlabelled);
    // The same key works as a client id in the filter, so the group's logs can be listed.
    const TimeLogsResult<TimeLogRow> noClient =
        test::waitFor(logs->logs(TimeLogsQuery().copyWith({.period = TimeLogsPeriod::allTime, .clientIds = TextSet{"__no_client__"}})));
    for (const TimeLogRow& row : noClient.rows) EXPECT_EQ(row->client, std::nullopt);

    EXPECT_FALSE(test::waitFor(logs->members(allTime)).isEmpty());
    EXPECT_FALSE(test::waitFor(logs->projects()).isEmpty());
    EXPECT_TRUE(test::waitFor(logs->exportLogs(allTime, false, true)).startsWith("Date,Task"));
    EXPECT_TRUE(test::waitFor(logs->exportLogs(allTime, true, false)).startsWith("PK"));
}

}  // namespace
}  // namespace tallowen
