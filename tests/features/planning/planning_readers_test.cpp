// The readers of the planning records over small JSON cases: the lenient rules (ids, names, counts, days,
// flags), the strict ones that fail a whole reply, and the derived fields.
#include <gtest/gtest.h>

#include <limits>

#include "core/json/json_error.h"
#include "core/json/json_reader.h"
#include "core/network/api_envelope.h"
#include "features/files/data/team_files.h"
#include "features/github/data/github_records.h"
#include "features/planner/data/planner_records.h"
#include "features/projects/data/project_delivery_api.h"
#include "features/projects/data/project_epics_api.h"
#include "features/projects/data/software_reports.h"
#include "features/recurring/data/recurring_tasks_api.h"
#include "features/releases/data/releases_api.h"
#include "features/roadmap/data/roadmap_api.h"
#include "features/sprints/data/sprints_api.h"
#include "features/workload/data/project_workload_api.h"

namespace tallowen {
namespace {

// Reads `json` with `read` while the parsed document lives.
template <class Read>
auto readJson(const char* json, Read&& read) {
    // The document stays in a named local because the reader walks values that belong to it. The
    // plain auto return type gives the result back by value, so a reader passed in here must not
    // return anything that points into the document.
    const JsonDocument doc = JsonDocument::parse(QByteArray(json));
    return read(doc.root());
}

// R needs a static fromJson that takes one JsonValue. Readers of another shape, such as
// TeamFile::fromProjectJson with its project id or PlannerCapacity with its list, go through
// readJson with their own lambda.
template <class R>
R readAs(const char* json) {
    return readJson(json, [](const JsonValue& v) { return R::fromJson(v); });
}

// True stands for a JsonError only. Another kind of exception passes through and fails the calling
// test, so a strict case cannot succeed for an unrelated reason.
template <class R>
bool failsToRead(const char* json) {
    try {
        // The record itself is dropped; only whether the read throws matters.
        readAs<R>(json);
    } catch (const JsonError&) {
        return true;
    }
    return false;
}

TEST(PlanningReaders, EpicsReadLenientlyButTypedFieldsStrictly) {
    // One record mixes the lenient cases: a numeric id becomes text, numeric strings count as
    // numbers, 3.9 is cut to 3 rather than rounded to 4, "x" falls to 0, and the text "true" does
    // not set a flag.
    const ProjectEpic epic = readAs<ProjectEpic>(R"({"id": 12, "total_points": "5", "done_points": "2.5",
        "issue_count": 3.9, "done_issue_count": "x", "is_archived": "true"})");
    EXPECT_EQ(epic.id, QStringLiteral("12"));
    EXPECT_EQ(epic.name, QString());
    // The colour is absent from the JSON, so this is the reader's default.
    EXPECT_EQ(epic.colorCode, QStringLiteral("#722ed1"));
    EXPECT_EQ(epic.totalPoints, 5);
    EXPECT_EQ(epic.donePoints, 2.5);
    EXPECT_EQ(epic.issueCount, 3);
    EXPECT_EQ(epic.doneIssueCount, 0);
    EXPECT_FALSE(epic.isArchived);
    // 2.5 of 5 points is 50 percent; the half point has to survive, as cutting it to 2 would give
    // 40.
    EXPECT_EQ(epic.percent(), 50);
    // A number is accepted for the id but not for the owner's name, where it fails the whole epic.
    EXPECT_TRUE(failsToRead<ProjectEpic>(R"({"id": "e", "owner_name": 4})"));

    // Counts and points far beyond the integer ranges keep to their ends.
    const ProjectEpic huge = readAs<ProjectEpic>(R"({"id": "e", "issue_count": 1e12, "done_issue_count": -3e10,
        "total_points": 1, "done_points": 9.3e16})");
    // 1e12 lies above 2147483647 and -3e10 below -2147483648, so a plain cast to int would have no
    // defined result; the reader clamps first.
    EXPECT_EQ(huge.issueCount, std::numeric_limits<int>::max());
    EXPECT_EQ(huge.doneIssueCount, std::numeric_limits<int>::min());
    // 9.3e16 done of 1 total is 9.3e18 percent, which is past even the 64-bit limit of about
    // 9.22e18. The clamp therefore has to happen before any conversion to an integer.
    EXPECT_EQ(huge.percent(), std::numeric_limits<int>::max());
}

TEST(PlanningReaders, SprintsTakeDayPrefixesStatusesAndWholeCounts) {
    // Each row holds a sprint's JSON and the three fields expected from it; nullopt means the
    // start day is dropped without failing the read.
    struct Case {
        const char* json;
        std::optional<QString> start;
        SprintStatus status;
        int scope;
    };
    // The rows show the limits of leniency. A timestamp is cut to its first ten characters, but
    // "2025-3-4" and a bare number give no day. Statuses match by exact case, so "Active" falls
    // back to planned. A count of "4" is taken, while 4.0 and "4.5" both give 0.
    const QList<Case> cases{
        {R"({"id": 1, "start_date": "2025-03-04T10:00:00Z", "sprint_status": "active", "scope_added_count": 4})",
         QStringLiteral("2025-03-04"), SprintStatus::active, 4},
        {R"({"id": 1, "start_date": "2025-03-04", "sprint_status": "Active", "scope_added_count": "4"})",
         QStringLiteral("2025-03-04"), SprintStatus::planned, 4},
        {R"({"id": 1, "start_date": "2025-3-4", "sprint_status": "done", "scope_added_count": 4.0})", std::nullopt,
         SprintStatus::planned, 0},
        {R"({"id": 1, "start_date": 20250304, "sprint_status": null, "scope_added_count": "4.5"})", std::nullopt,
         SprintStatus::planned, 0},
        {R"({"id": 1})", std::nullopt, SprintStatus::planned, 0},
    };
    for (const Case& c : cases) {
        // Adds the row's JSON to a failure message, since the expectations below are shared by the
        // whole table.
        SCOPED_TRACE(c.json);
        const Sprint sprint = readAs<Sprint>(c.json);
        EXPECT_EQ(sprint.id, QStringLiteral("1"));
        EXPECT_EQ(sprint.start, c.start);
        EXPECT_EQ(sprint.status, c.status);
        EXPECT_EQ(sprint.scopeAdded, c.scope);
        EXPECT_EQ(sprint.name, QString());
    }
    EXPECT_TRUE(failsToRead<Sprint>(R"({"id": 1, "sprint_goal": 3})"));

    // Only the moved count is sent, as text; the missing archived count becomes 0 and the missing
    // sprint stays absent.
    const SprintCompletion done = readAs<SprintCompletion>(R"({"moved_count": "3"})");
    EXPECT_EQ(done, (SprintCompletion{.archived = 0, .moved = 3, .startedSprint = std::nullopt}));
    // The field keeps just the name from the nested object. The next case sends that name as bare
    // text, which is an error and not a shortcut.
    EXPECT_EQ(readAs<SprintCompletion>(R"({"started_sprint": {"name": "S2"}})").startedSprint, QStringLiteral("S2"));
    EXPECT_TRUE(failsToRead<SprintCompletion>(R"({"started_sprint": "S2"})"));

    // Sets only the fields that the choice of destinations is tested on; the rest keep their
    // defaults.
    const auto sprintAt = [](const char* id, SprintStatus status, std::optional<QString> start) {
        Sprint s;
        s.id = QString::fromLatin1(id), s.status = status, s.start = std::move(start);
        return s;
    };
    // Completing "a" rules out "a" itself and the completed "d". Of the two planned sprints left,
    // dated "c" comes ahead of undated "b" although the input lists them the other way round.
    const QList<Sprint> destinations = completionDestinations(
        {sprintAt("a", SprintStatus::active, QStringLiteral("2025-01-01")), sprintAt("b", SprintStatus::planned, std::nullopt),
         sprintAt("c", SprintStatus::planned, QStringLiteral("2025-02-01")), sprintAt("d", SprintStatus::completed, std::nullopt)},
        QStringLiteral("a"));
    // Asserted rather than expected, because the lines below index into the list.
    ASSERT_EQ(destinations.size(), 2);
    EXPECT_EQ(destinations[0].id, QStringLiteral("c"));
    EXPECT_EQ(destinations[1].id, QStringLiteral("b"));
}

TEST(PlanningReaders, ReportsRoundWholeNumbersAndKeepAbsentValues) {
    // Report counts follow another rule than epics and sprints: they round. Here 12.0 is 12, where
    // a sprint's scope count of 4.0 reads as 0.
    const SprintReport report = readAs<SprintReport>(R"({"sprint": {"id": 5, "issue_count": "12", "done_issue_count": 12.0,
        "open_bug_count": "2.5", "open_critical_bug_count": -2.5, "total_points": "x", "is_committed_estimated": "true",
        "sprint_goal": "", "sprint_status": "completed"},
        "burndown": [{"date": "2025-03-01", "ideal": 10, "remaining": null, "scope_added": null}, 4],
        "sprints": [{"id": 1, "sprint_status": "active"}], "velocity": {"data": [{"sprint_id": 1, "committed_points": null}]}})");
    ASSERT_TRUE(report.sprint);
    EXPECT_EQ(report.sprint->issues, 12);
    EXPECT_EQ(report.sprint->doneIssues, 12);
    // Halves round away from zero in both directions: "2.5" becomes 3 and -2.5 becomes -3.
    EXPECT_EQ(report.sprint->openBugs, 3);
    EXPECT_EQ(report.sprint->criticalBugs, -3);
    EXPECT_EQ(report.sprint->totalPoints, 0);
    EXPECT_FALSE(report.sprint->isCommittedEstimated);
    // An empty goal reads as no goal, so callers need to test only for absence.
    EXPECT_FALSE(report.sprint->goal);
    EXPECT_TRUE(report.sprint->isCompleted);
    // The stray 4 in the burndown list is skipped as it is not an object, leaving one point.
    ASSERT_EQ(report.burndown.size(), 1);
    // A null remaining value stays absent, which keeps it apart from a true zero, while a null
    // scope change simply counts as 0.
    EXPECT_FALSE(report.burndown[0].remaining);
    EXPECT_EQ(report.burndown[0].scopeAdded, 0);
    EXPECT_TRUE(report.sprints[0].isActive);
    ASSERT_EQ(report.velocity.size(), 1);
    EXPECT_FALSE(report.velocity[0].committed);
    // A null sprint is allowed and is not filled in from the sprints list, even when that list has
    // an entry. Text in its place fails the report.
    EXPECT_FALSE(readAs<SprintReport>(R"({"sprint": null, "sprints": [{"id": 1}]})").sprint);
    EXPECT_TRUE(failsToRead<SprintReport>(R"({"sprint": "s1"})"));

    EXPECT_EQ(readAs<FlowReport>(R"({"statuses": [{"id": 1}]})").statuses[0].category, QStringLiteral("todo"));
    // Strictness reaches into nested objects: a wrongly typed sprint name fails the whole flow
    // report.
    EXPECT_TRUE(failsToRead<FlowReport>(R"({"sprint": {"name": 4}})"));
    EXPECT_TRUE(failsToRead<CycleTimeReport>(R"({"oldest_active_item": []})"));

    const CustomReport custom = readAs<CustomReport>(
        R"({"id": 3, "visualization": "pie", "visibility": "team", "metric": "points", "group_by": "epic"})");
    // "pie" and "team" are unknown words and fall back to bar and project, while the known metric
    // and group beside them are still read.
    EXPECT_EQ(custom.visual, CustomReportVisual::bar);
    EXPECT_EQ(custom.visibility, CustomReportVisibility::project);
    EXPECT_EQ(custom.definition.metric, CustomReportMetric::points);
    EXPECT_EQ(custom.definition.group, CustomReportGroup::epic);
    EXPECT_EQ(readAs<CustomReportData>(R"({"rows": []})").unit, CustomReportUnit::count);
    // The wire word is "private", a C++ keyword, so the enumerator needs a different spelling and
    // the mapping is checked on its own.
    EXPECT_EQ(readAs<CustomReport>(R"({"visibility": "private"})").visibility, CustomReportVisibility::privateReport);
}

TEST(PlanningReaders, ReleasesAndRoadmapTasks) {
    const ProjectRelease release = readAs<ProjectRelease>(R"({"id": 9, "target_date": "2025-04-01T00:00:00Z", "status": "released",
        "issue_count": "10", "done_issue_count": 9.5})");
    EXPECT_EQ(release.targetDate, QStringLiteral("2025-04-01"));
    EXPECT_TRUE(release.isReleased);
    EXPECT_EQ(release.issueCount, 10);
    // 9.5 is not a whole count and gives 0; it is neither cut to 9 nor rounded to 10.
    EXPECT_EQ(release.doneCount, 0);
    EXPECT_FALSE(readAs<ProjectRelease>(R"({"target_date": "2025-4-1"})").targetDate);
    EXPECT_TRUE(failsToRead<ProjectRelease>(R"({"description": 1})"));
    // Unreadable points stay absent instead of turning into an estimate of 0.
    EXPECT_FALSE(readAs<ReleaseItem>(R"({"story_points": "x"})").storyPoints);

    const RoadmapTask task = readAs<RoadmapTask>(R"({"id": 1, "priority_value": "2", "dependencies": [
        {"id": "d1", "related_task_id": "a"}, {"related_task_id": "b"}, {"id": "d3"}, {"id": "d4", "related_task_id": "a"}]})");
    // The entry without a related task is left out, but the one without a link id still blocks.
    // Repeats are kept in order, so "a" appears twice.
    EXPECT_EQ(task.blockedBy, (QList<QString>{"a", "b", "a"}));
    EXPECT_EQ(task.blockedLinks.size(), 1);
    // The map holds one link per blocking task, and the later "d4" replaces "d1". "b" has no link
    // id and so no entry, which makes the size 1.
    EXPECT_EQ(task.blockedLinks.value(QStringLiteral("a")), QStringLiteral("d4"));
    EXPECT_EQ(task.priorityValue, 2);
    const RoadmapTask bare = readAs<RoadmapTask>(R"({"id": 2, "priority_value": null})");
    EXPECT_TRUE(bare.assignees.isEmpty() && bare.phases.isEmpty() && bare.subtasks.isEmpty() && bare.blockedLinks.isEmpty());
    EXPECT_EQ(bare.priorityValue, 0);
    // Indexes count down from the list size, so the first of three phases gets 3 and the last gets
    // 1.
    EXPECT_EQ(phaseSortIndexes({"a", "b", "c"}), (QList<std::pair<QString, int>>{{"a", 3}, {"b", 2}, {"c", 1}}));
}

TEST(PlanningReaders, RecurringRowsAndQueries) {
    const RecurringTaskRow row = readAs<RecurringTaskRow>(R"({"id": 4, "days_of_week": [1, null, "3"],
        "schedule_type": "Weekly", "recurring_mode": "change_status", "start_date": "2025-03-01"})");
    // A null day becomes 0 and keeps its place rather than being dropped, and "3" is read as a
    // number.
    EXPECT_EQ(row.daysOfWeek, (QList<int>{1, 0, 3}));
    EXPECT_FALSE(row.intervalDays);
    // "Weekly" with a capital does not match, so the type falls back to daily.
    EXPECT_EQ(row.type, RepeatType::daily);
    EXPECT_EQ(row.mode, RecurringMode::changeStatus);
    EXPECT_TRUE(row.startDate);
    EXPECT_TRUE(failsToRead<RecurringTaskRow>(R"({"days_of_week": "1,2"})"));

    RecurringQuery query;
    // Defaults send paging and order only; filters and the sort field are left out until they are
    // set.
    EXPECT_EQ(query.params(), (QList<std::pair<QString, QString>>{{"index", "1"}, {"size", "20"}, {"order", "asc"}}));
    RecurringQuery a = query;
    RecurringQuery b = query;
    a.projectIds = TextSet{QStringLiteral("p1"), QStringLiteral("p2")};
    b.projectIds = TextSet{QStringLiteral("p2"), QStringLiteral("p1")};
    // The sets were filled in opposite orders. Equality and hash must both ignore that, or two
    // equal queries would land under different keys in a hash container.
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    a.field = QStringLiteral("name");
    // Setting and then clearing the field must leave no empty parameter behind.
    a.field = std::nullopt;
    EXPECT_EQ(a.params().size(), 4);  // index, size, project_id, order
}

TEST(PlanningReaders, PlannerRecords) {
    const PlannerTask task = readAs<PlannerTask>(R"({"id": 1, "start_date": "2025-03-04T00:00:00.000Z",
        "end_date": "2025-3-4", "done": false, "is_done_status": true, "total_minutes": "90",
        "assignees": [{"id": "m1"}, {"id": "m1"}, {"id": 2}]})");
    EXPECT_EQ(task.start, QStringLiteral("2025-03-04"));
    EXPECT_FALSE(task.end);
    // Either flag is enough: done is false here but the status flag is true.
    EXPECT_TRUE(task.isDone);
    EXPECT_EQ(task.totalMinutes, 90);
    // The repeated "m1" is kept once, so three entries give two assignees.
    EXPECT_EQ(task.assigneeIds.size(), 2);
    EXPECT_FALSE(readAs<PlannerTask>(R"({"done": "true"})").isDone);
    EXPECT_TRUE(failsToRead<PlannerTask>(R"({"project_color": 3})"));

    const PlannerMember member = readAs<PlannerMember>(R"({"id": 7, "email": "a@b.c"})");
    EXPECT_EQ(member.id, QStringLiteral("7"));
    // With no name in the JSON, the email stands in for it.
    EXPECT_EQ(member.name, QStringLiteral("a@b.c"));

    const PlannerSettings settings =
        readAs<PlannerSettings>(R"({"workingDays": ["Monday", "WEDNESDAY", "funday"], "workingHours": "7.5"})");
    // Day names match in any case, with Monday as 1 and Wednesday as 3; the unknown "funday" is
    // dropped without failing the read.
    EXPECT_EQ(settings.workingDays, (QSet<int>{1, 3}));
    EXPECT_EQ(settings.hoursPerDay, 7.5);
    const PlannerSettings empty = readAs<PlannerSettings>(R"({"workingDays": []})");
    // An empty list means the default days, not a week without work. Text in place of the list is
    // an error.
    EXPECT_EQ(empty.workingDays, defaultWorkingDays());
    EXPECT_EQ(empty.hoursPerDay, 8);
    EXPECT_TRUE(failsToRead<PlannerSettings>(R"({"workingDays": "monday"})"));

    const PlannerCapacity capacity = readJson(R"([{"team_member_id": 1, "daily_capacity": [
        {"date": "2025-03-03", "working_hours": "6"}, {"date": "2025-3-4", "working_hours": 8},
        {"date": "2025-03-03T00:00:00Z", "working_hours": 4, "is_time_off": true}]}])",
                                              [](const JsonValue& v) { return PlannerCapacity::fromJson(asJsonList(v)); });
    // Keys join member id and day with an underscore. The timestamp entry is cut to the same day
    // as the first one, so they share a key, and "2025-3-4" yields none.
    ASSERT_EQ(capacity.keys, (QList<QString>{"1_2025-03-03"}));
    // The later entry for the day replaces the earlier one, so the hours are 4 and not 6 or their
    // sum.
    EXPECT_EQ(capacity.find(QStringLiteral("1"), QStringLiteral("2025-03-03")),
              (DayCapacity{.hours = 4, .isHoliday = false, .isTimeOff = true}));
}

TEST(PlanningReaders, WorkloadMembersGroupTheirTaskEntries) {
    const WorkloadMember member = readAs<WorkloadMember>(R"({"project_member_id": null, "team_member_id": 5,
        "org_working_hours": "7.5", "logs_date_union": {"total_time_spent_seconds": 5400}, "has_any_assignment": "false",
        "org_working_days": {"monday": true, "tuesday": true, "wednesday": "true"},
        "tasks": [{"task_id": "A", "entry_type": "time_log", "logged_hours": 2},
                  {"task_id": "A", "entry_type": "task", "task_name": "Task A"},
                  {"task_id": "B", "entry_type": "time_log", "task_name": "Task B", "logged_hours": 1.5},
                  {"task_id": "A", "entry_type": "time_log", "logged_hours": "1.5"}]})");
    // The null project member id is passed over in favour of the team member id.
    EXPECT_EQ(member.id, QStringLiteral("5"));
    EXPECT_EQ(member.hoursPerDay, 7.5);
    // 5400 seconds are 1.5 hours. This total comes from the union field and not from the task
    // entries, which add up to 5 hours.
    EXPECT_EQ(member.loggedHours, 1.5);
    // The text "false" does not count as false; only the real boolean in the bare case below
    // clears the flag.
    EXPECT_TRUE(member.hasAnyAssignment);
    EXPECT_EQ(member.workingDays, (QSet<int>{1, 2}));
    ASSERT_EQ(member.tasks.size(), 2);
    EXPECT_EQ(member.tasks[0].name, QStringLiteral("Task A"));
    // The two time logs of task A add up to 2 + 1.5 = 3.5 hours. Its name comes from the later
    // task entry, as the first log has none, and groups keep the order in which their ids first
    // appear.
    EXPECT_EQ(member.tasks[0].loggedHours, 3.5);
    EXPECT_EQ(member.tasks[1].name, QStringLiteral("Task B"));
    EXPECT_EQ(member.tasks[1].loggedHours, 1.5);

    const WorkloadMember bare = readAs<WorkloadMember>(R"({"has_any_assignment": false, "org_working_days": []})");
    // With neither id present, the result is the text "null" rather than an empty string.
    EXPECT_EQ(bare.id, QStringLiteral("null"));
    EXPECT_EQ(bare.hoursPerDay, 8);
    EXPECT_EQ(bare.loggedHours, 0);
    EXPECT_FALSE(bare.hasAnyAssignment);
    // A list where the map of days is expected gives Monday to Friday, whereas a list for the
    // logged time fails the member.
    EXPECT_EQ(bare.workingDays, (QSet<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(failsToRead<WorkloadMember>(R"({"logs_date_union": [1]})"));
}

TEST(PlanningReaders, GithubRecords) {
    const GithubLinkedRepo repo = readAs<GithubLinkedRepo>(R"({"id": 1, "full_name": "acme/a&amp;b",
        "default_branch": "main", "settings": {"status_map": {"pr_opened": 12, "pr_merged": ""}}})");
    // The name arrives with HTML entities, which the reader turns back into plain characters.
    EXPECT_EQ(repo.fullName, QStringLiteral("acme/a&b"));
    EXPECT_EQ(repo.baseBranch, QStringLiteral("main"));
    EXPECT_TRUE(repo.isAvailable);
    EXPECT_EQ(repo.statusMap.value(GithubTransition::prOpened), QStringLiteral("12"));
    // An empty status id means unmapped, so the transition has no entry at all.
    EXPECT_FALSE(repo.statusMap.contains(GithubTransition::prMerged));
    // Clearing the one mapped transition must still send three keys with empty values; leaving
    // them out would not tell the service to clear anything.
    const auto wire = repo.withStatus(GithubTransition::prOpened, std::nullopt).wireStatusMap();
    EXPECT_EQ(wire.size(), 3);
    for (const auto& [key, status] : wire) EXPECT_FALSE(status) << key.toStdString();
    EXPECT_TRUE(readAs<GithubLinkedRepo>(R"({"id": 1, "settings": []})").statusMap.isEmpty());

    const GithubTaskDevelopment dev = readAs<GithubTaskDevelopment>(R"({"pull_requests": [
        {"number": "17"}, {"number": "abc", "state": "closed", "merged": true}, {"number": 4.6, "review_state": "approved"}],
        "commits": [{"author_login": "octo", "html_url": null}]})");
    // Numbers given as text are parsed, "abc" becomes 0, and 4.6 rounds to 5. A pull request
    // without a state counts as open.
    EXPECT_EQ(dev.pullRequests[0].number, 17);
    EXPECT_TRUE(dev.pullRequests[0].isOpen);
    EXPECT_EQ(dev.pullRequests[1].number, 0);
    EXPECT_FALSE(dev.pullRequests[1].isOpen);
    EXPECT_EQ(dev.pullRequests[2].number, 5);
    EXPECT_EQ(dev.pullRequests[2].review, GithubReviewState::approved);
    EXPECT_EQ(dev.commits[0].author, QStringLiteral("octo"));
    EXPECT_FALSE(dev.commits[0].url);

    // Events being processed are counted as pending: 2 + 3 = 5.
    EXPECT_EQ(readAs<GithubSyncStatus>(R"({"counts": {"pending": 2, "processing": "3"}})").pending, 5);
    const GithubSyncStatus listCounts = readAs<GithubSyncStatus>(R"({"counts": [1, 2]})");
    EXPECT_EQ(listCounts.pending + listCounts.processed + listCounts.failedCount + listCounts.ignored, 0);
}

TEST(PlanningReaders, FilesLinksUploadersAndExportJobs) {
    EXPECT_EQ(readAs<TeamLink>(R"({"id": 1, "title": "x"})").sourceType, QStringLiteral("manual"));
    // The project id comes from the caller, as this JSON does not carry one.
    const TeamFile own = readJson(R"({"id": 3, "size": "2048", "uploaded_by": ""})", [](const JsonValue& v) {
        return TeamFile::fromProjectJson(v, QStringLiteral("p1"));
    });
    EXPECT_EQ(own.projectId, QStringLiteral("p1"));
    EXPECT_EQ(own.size, 2048);
    EXPECT_FALSE(own.uploadedBy);
    EXPECT_TRUE(failsToRead<TeamFile>(R"({"task_key": 12})"));

    const QList<Uploader> uploaders = readJson(R"([{"user_id": "u1", "name": "Ada"}, {"user_id": "u1", "name": "Again"},
        {"user_id": "u2", "is_guest": true}, {"user_id": ""}, {"name": "Nobody"}, {"user_id": 3, "email": "e@x.y"}])",
                                               [](const JsonValue& v) { return uploadersOf(asJsonList(v)); });
    // The first entry for an id wins, guests and entries without an id are left out, and the email
    // replaces a missing name.
    EXPECT_EQ(uploaders, (QList<Uploader>{{"u1", "Ada"}, {"3", "e@x.y"}}));

    TeamFilesQuery links{.kind = TeamFilesKind::links, .page = 1, .size = 20, .search = QStringLiteral("   "),
                         .projectId = std::nullopt, .fileType = QStringLiteral("pdf"), .uploadedBy = std::nullopt};
    // A search of spaces only is not sent, and neither is the file type, which is ignored for
    // links.
    EXPECT_EQ(links.params(), (QList<std::pair<QString, QString>>{{"page", "1"}, {"size", "20"}}));

    const ExportJob job = readAs<ExportJob>(R"({"id": 1, "created_at": "yesterday", "download_available": "true", "status": "Gone"})");
    EXPECT_TRUE(job.included.isEmpty());
    // An unreadable time is dropped and the text "true" does not allow a download, but "included"
    // given as text fails the job.
    EXPECT_FALSE(job.createdAt);
    EXPECT_FALSE(job.canDownload);
    EXPECT_TRUE(job.isExpired());
    EXPECT_TRUE(failsToRead<ExportJob>(R"({"included": "tasks"})"));
}

}  // namespace
}  // namespace tallowen
