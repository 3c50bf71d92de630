// The reporting overview's and the project panel's reads over a scripted service: the lenient counts,
// the fixed status and health keys, the paths, the slices and task groups, and the three project exports.
#include <gtest/gtest.h>

#include "core/json/json_error.h"
#include "core/state/clock_provider.h"
#include "core/utils/errors.h"
#include "features/reporting/application/report_providers.h"
#include "features/reporting/data/reporting_api.h"
#include "tests/support/async_wait.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_transport.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using test::FakeReply;

// Calls the reporting API over scripted replies and checks both what is read from a body and what
// is sent in the query. Each test scripts a path, awaits one call, then looks at the returned
// values or at the last request recorded for that path. Counts and ids bend to odd input, while a
// wrong type for a colour or for one of the project overview's maps fails the read. The clock is
// pinned, and the container, transport and API object are shared through the fixture.
class TeamOverviewDataTest : public ::testing::Test {
protected:
    TeamOverviewDataTest() {
        transport->on("GET", "/csrf-token", FakeReply::json(200, R"({"token": "t1"})"));
        Container::Options options = test::scriptedScope(transport);
        // The override has to be in the options before they are moved into the container, which is
        // built with them.
        options.overrides.push_back(clockProvider.overrideWithValue(&clock));
        container = std::make_unique<Container>(std::move(options));
        api = container->read(reportingApiProvider);
    }
    // Scripts a GET path; calling it again for the same path replaces the body for the requests
    // that follow.
    void reply(const QString& path, const QByteArray& body) { transport->on("GET", path, FakeReply::json(200, body)); }
    QString lastQuery(const QString& path) const {
        const QList<HttpRequest> requests = transport->requestsTo("GET", path);
        // "(none)" tells a path that was never asked from one asked without a query, which gives
        // an empty string.
        return requests.isEmpty() ? QString("(none)") : requests.last().url.query(QUrl::FullyDecoded);
    }

    // The container is given a pointer to this clock. Declared first, the clock is destroyed last
    // and so outlives it.
    test::FakeClock clock{QDateTime(QDate(2026, 3, 9), QTime(12, 0))};
    std::shared_ptr<test::FakeTransport> transport = std::make_shared<test::FakeTransport>();
    std::unique_ptr<Container> container;
    std::shared_ptr<ReportingApi> api;
};

TEST_F(TeamOverviewDataTest, StatisticsCountLenientlyAndMissingMapsCountZero) {
    reply("/api/v1/reporting/overview/statistics",
          R"({"done": true, "body": {"teams": {"count": "2", "projects": 7.0, "members": 4.6},
              "projects": "none", "members": {"count": 5, "unassigned": null, "overdue": "x"}}})");
    const OverviewStats s = test::waitFor(api->overviewStats(true));
    EXPECT_EQ(s.teams, 2);
    EXPECT_EQ(s.teamProjects, 7);
    EXPECT_EQ(s.teamMembers, 5);  // a real is rounded, never lost
    // The reply has the text "none" where a map belongs. It is treated like a missing map, so both
    // project counts are 0 and nothing is thrown.
    EXPECT_EQ(s.projects, 0);
    EXPECT_EQ(s.activeProjects, 0);
    EXPECT_EQ(s.members, 5);
    EXPECT_EQ(s.unassignedMembers, 0);
    EXPECT_EQ(s.membersWithOverdue, 0);
    EXPECT_EQ(lastQuery("/api/v1/reporting/overview/statistics"), "archived=true");
}

TEST_F(TeamOverviewDataTest, TeamInfoAlwaysHasEveryStatusAndHealthInOrder) {
    // The slash in the id "a/b" must be sent as %2F, or it would split the id into two path
    // segments.
    reply("/api/v1/reporting/overview/team/info/a%2Fb", R"({"done": true, "body": {
        "by_status": {"blocked": 2, "in_progress": "3", "unknown": 9},
        "by_category": {"data": [{"label": "Client work", "color": "#0ea5e9", "count": 4}, {"count": 1}, 5]}}})");
    const TeamInfo info = test::waitFor(api->teamInfo("a/b", false));
    QStringList statuses;
    for (const auto& [key, count] : info.byStatus) statuses << key + u'=' + QString::number(count);
    // The keys and their order come from a fixed list, not from the reply: missing ones count 0
    // and "unknown" is dropped with its 9.
    EXPECT_EQ(statuses, (QStringList{"in_progress=3", "in_planning=0", "completed=0", "proposed=0", "on_hold=0",
                                     "blocked=2", "cancelled=0"}));
    QStringList healths;
    for (const auto& [key, count] : info.byHealth) healths << key + u'=' + QString::number(count);
    // The reply has no health map at all, and still each key is listed with 0.
    EXPECT_EQ(healths, (QStringList{"not_set=0", "needs_attention=0", "at_risk=0", "good=0"}));
    // The bare 5 is no object and is dropped; the row without a label stays, with an empty one.
    ASSERT_EQ(info.byCategory.size(), 2);
    EXPECT_EQ(info.byCategory[0], (DistributionRow{"Client work", QString("#0ea5e9"), 4}));
    EXPECT_EQ(info.byCategory[1], (DistributionRow{"", std::nullopt, 1}));
    EXPECT_EQ(lastQuery("/api/v1/reporting/overview/team/info/a%2Fb"), "archived=false");
}

TEST_F(TeamOverviewDataTest, TeamProjectsAndMembersReadTheirRows) {
    reply("/api/v1/reporting/overview/projects/t1", R"({"done": true, "body": [
        {"id": 7, "name": "Web", "status": {"name": "Doing", "color_code": "#123"}, "start_date": "2026-01-05T10:00:00Z",
         "end_date": "2026-1", "days_left": "-4", "is_overdue": true, "tasks_stat": {"total": 5, "done": 2.0},
         "estimated_time_string": "10h"},
        {"id": "p2", "status_name": "Open", "status": {"name": "ignored"}, "is_overdue": "true"}]})");
    const QList<TeamProjectRow> projects = test::waitFor(api->teamProjects("t1"));
    ASSERT_EQ(projects.size(), 2);
    EXPECT_EQ(projects[0].id, "7");
    EXPECT_EQ(projects[0].statusName, QString("Doing"));
    EXPECT_EQ(projects[0].statusColor, QString("#123"));
    // A timestamp is cut to its day. The end date "2026-1" is no full date, so it becomes null
    // instead of a guess.
    EXPECT_EQ(projects[0].start, QString("2026-01-05"));
    EXPECT_EQ(projects[0].end, std::nullopt);
    EXPECT_EQ(projects[0].daysLeft, -4);
    EXPECT_TRUE(projects[0].isOverdue);
    EXPECT_EQ(projects[0].total, 5);
    EXPECT_EQ(projects[0].done, 2);
    EXPECT_EQ(projects[1].name, "");
    // A flat status_name wins over the name inside the status map, which is used only when the
    // flat one is missing, as in the first row.
    EXPECT_EQ(projects[1].statusName, QString("Open"));
    // Only a JSON true counts; the text "true" does not, although numbers sent as text are
    // accepted.
    EXPECT_FALSE(projects[1].isOverdue);
    EXPECT_EQ(projects[1].daysLeft, std::nullopt);
    // Called without the archived argument, the read sends no query at all, leaving the choice to
    // the service.
    EXPECT_EQ(lastQuery("/api/v1/reporting/overview/projects/t1"), "");
    // The team dialog's read follows the include-archived switch, as the dialog's other reads do.
    test::waitFor(api->teamProjects("t1", false));
    EXPECT_EQ(lastQuery("/api/v1/reporting/overview/projects/t1"), "archived=false");

    reply("/api/v1/reporting/overview/members/t1", R"({"done": true, "body": [
        {"id": 3, "name": "Ada", "projects": "2", "tasks": 5, "overdue": 1.0, "completed": "x"}]})");
    const QList<TeamMemberStat> members = test::waitFor(api->teamMembers("t1", true));
    ASSERT_EQ(members.size(), 1);
    EXPECT_EQ(members[0].id, "3");
    EXPECT_EQ(members[0].email, "");
    EXPECT_EQ(members[0].projects, 2);
    EXPECT_EQ(members[0].overdue, 1);
    EXPECT_EQ(members[0].completed, 0);
    EXPECT_EQ(lastQuery("/api/v1/reporting/overview/members/t1"), "archived=true");
}

TEST_F(TeamOverviewDataTest, ProjectOverviewSlicesAndMalformedMaps) {
    reply("/api/v1/reporting/overview/project/info/p%2F1", R"({"done": true, "body": {
        "stats": {"completed": 3, "incompleted": "4", "overdue": 1, "total_allocated": 12.5, "total_logged": "6"},
        "by_status": {"all": 7, "chart": [{"name": "todo", "y": 7.0, "color": "#abc"}, {"name": "doing", "y": "7"}]},
        "by_due": {"chart": [{"name": "overdue", "y": "x", "color": null}]}}})");
    const ProjectReportOverview o = test::waitFor(api->projectOverview("p/1"));
    EXPECT_EQ(o.completed, 3);
    EXPECT_EQ(o.incomplete, 4);
    // Hours are rounded to whole numbers, so 12.5 becomes 13.
    EXPECT_EQ(o.allocatedHours, 13);
    EXPECT_EQ(o.loggedHours, 6);
    EXPECT_EQ(o.all, 7);
    ASSERT_EQ(o.byStatus.size(), 2);
    EXPECT_EQ(o.byStatus[0]->count, 7);  // 7.0 counts 7, not 0
    EXPECT_EQ(o.byStatus[1]->count, 7);
    // The reply has no priority map, which gives an empty list and not an error.
    EXPECT_TRUE(o.byPriority.isEmpty());
    ASSERT_EQ(o.byDue.size(), 1);
    // A slice with an unreadable count is kept at 0, and its null colour is accepted.
    EXPECT_EQ(o.byDue[0]->count, 0);

    reply("/api/v1/reporting/overview/project/info/p2", R"({"done": true, "body": {}})");
    const ProjectReportOverview empty = test::waitFor(api->projectOverview("p2"));
    EXPECT_EQ(empty.completed + empty.incomplete + empty.overdue + empty.all, 0);
    EXPECT_TRUE(empty.byStatus.isEmpty());

    // Missing maps are fine, as the empty body showed, but a list for the stats, a text for a
    // slice map or a number for a colour must fail.
    for (const char* body : {R"({"stats": [1]})", R"({"by_status": "x"})",
                             R"({"by_status": {"chart": [{"name": "a", "color": 5}]}})"}) {
        reply("/api/v1/reporting/overview/project/info/p3", QByteArray(R"({"done": true, "body": )") + body + "}");
        EXPECT_THROW(test::waitFor(api->projectOverview("p3")), JsonError) << body;
    }
}

TEST_F(TeamOverviewDataTest, ProjectMembersAndTaskGroups) {
    reply("/api/v1/reporting/overview/project/members/p1", R"({"done": true, "body": [
        {"id": 1, "team_member_id": 9, "name": "Ada", "tasks_count": "4", "incompleted": 1,
         "contribution": 33.3, "progress": 66.7, "time_logged": "3h"}]})");
    const QList<ProjectMemberStat> members = test::waitFor(api->projectMembers("p1"));
    ASSERT_EQ(members.size(), 1);
    // The team member id is separate from the row's own id of 1, and is turned from a number into
    // text.
    EXPECT_EQ(members[0].teamMemberId, "9");
    EXPECT_EQ(members[0].tasks, 4);
    EXPECT_EQ(members[0].contribution, 33);  // a fractional share keeps its bar
    EXPECT_EQ(members[0].progress, 67);
    EXPECT_EQ(members[0].timeLogged, "3h");

    reply("/api/v1/reporting/overview/project/tasks/p1", R"({"done": true, "body": [
        {"id": "g1", "name": "Design", "color_code": null, "tasks": [
            {"id": 1, "name": "Draw", "is_sub_task": "true", "end_date": "2026-03-01T10:00:00Z", "completed_at": "2026-03",
             "status_name": "", "priority_name": 4, "total_minutes": "90", "total_seconds_spent": 5400.0}, 7]},
        {"id": "g2", "tasks": {"data": [{"id": 2, "is_sub_task": true}]}}]})");
    const QList<ProjectTaskGroup> groups = test::waitFor(api->projectTasks("p1", ProjectTaskGrouping::phase));
    // The grouping chosen in the call is sent as the group parameter.
    EXPECT_EQ(lastQuery("/api/v1/reporting/overview/project/tasks/p1"), "group=phase");
    ASSERT_EQ(groups.size(), 2);
    // The 7 among the tasks is dropped. The second group has its tasks under "data", and both
    // shapes are read.
    ASSERT_EQ(groups[0].tasks.size(), 1);
    const ProjectTaskRow& draw = groups[0].tasks[0];
    EXPECT_FALSE(draw.isSubtask);
    EXPECT_EQ(draw.due, QString("2026-03-01"));
    // A month without a day is no date, so the task does not count as having a completion day.
    EXPECT_EQ(draw.completed, std::nullopt);
    // An empty status name is read as none, and so is the numeric priority name: here a number is
    // not turned into text, as it is for ids.
    EXPECT_EQ(draw.statusName, std::nullopt);
    EXPECT_EQ(draw.priorityName, std::nullopt);
    EXPECT_EQ(draw.estimatedMinutes, 90);
    EXPECT_EQ(draw.loggedSeconds, 5400);
    ASSERT_EQ(groups[1].tasks.size(), 1);
    EXPECT_TRUE(groups[1].tasks[0].isSubtask);

    reply("/api/v1/reporting/overview/project/tasks/p2", R"({"done": true, "body": [{"id": 1, "color_code": 3}]})");
    // The first reply's null colour was accepted; a number is not.
    EXPECT_THROW(test::waitFor(api->projectTasks("p2", ProjectTaskGrouping::status)), JsonError);
}

TEST_F(TeamOverviewDataTest, ProjectExportsLeaveOutAMissingTeamAndRefusalsFail) {
    const QString tasks = "/api/v1/reporting-export/project-tasks/export";
    const QString members = "/api/v1/reporting-export/project-members/export";
    const QString memberTasks = "/api/v1/reporting-export/project-member-tasks/export";
    // The replies are raw bytes, not JSON, and the export must hand them back unchanged.
    for (const QString& path : {tasks, members, memberTasks}) transport->on("GET", path, FakeReply{200, "PK\x03\x04"});
    EXPECT_EQ(test::waitFor(api->exportProjectTasks("p1", "Web", std::nullopt)), "PK\x03\x04");
    EXPECT_EQ(lastQuery(tasks), "project_id=p1&project_name=Web");
    test::waitFor(api->exportProjectMembers("p1", "Web", "Studio"));
    EXPECT_EQ(lastQuery(members), "project_id=p1&project_name=Web&team_name=Studio");
    test::waitFor(api->exportProjectMemberTasks(true, "Ada", "p1", "Web", "m9", std::nullopt));
    // The leading true ends up as the archived parameter. The ids and names are all plain texts,
    // so swapped arguments would compile and show only in this query.
    EXPECT_EQ(lastQuery(memberTasks), "team_member_id=m9&team_member_name=Ada&project_id=p1&project_name=Web&archived=true");

    // The refusal arrives with status 200, so the status alone looks like success. The export has
    // to notice the "done": false and throw, or the message would be saved as if it were the file.
    transport->on("GET", tasks, FakeReply::json(200, R"({"done": false, "message": "Not allowed"})"));
    EXPECT_THROW(test::waitFor(api->exportProjectTasks("p1", "Web", std::nullopt)), RequestException);
}

}  // namespace
}  // namespace tallowen
