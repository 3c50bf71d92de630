/*
 * Checks how task details, subtasks and dependencies are read from and written to JSON, and how a
 * user's rights in a project are worked out. The JSON tests take a named case from one shared
 * document, pass it to fromJson and compare single fields, the exact written text or the value
 * after a round trip. Malformed cases go through readError, whose path tells where reading
 * stopped. The permission tests use no JSON: they build a project and a user, call resolve and
 * compare the result as a compact string of flags. No test depends on another having run.
 */
#include "features/tasks/data/task_detail.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>
#include <functional>

#include "features/tasks/data/project_permissions.h"
#include "tests/features/tasks/json_cases.h"

namespace tallowen {
namespace {
namespace task_detail_test {  // names of its own: the test files of a program are compiled together

using namespace std::chrono_literals;
using test::JsonCases;
using test::readError;
using test::roundTrip;
using test::written;

// Read anew for each use: its values live until the end of the expression that reads them.
JsonCases cases() {
    return JsonCases(QStringLiteral("tasks/task_details.json"));
}

// Nearly every field has a value that differs from its default, so a field the reader forgot would
// show up. That is why billable is false here: its default is true. Only parentTaskId is expected
// to be empty.
TEST(TaskDetailReading, EveryFieldOfAFullTask) {
    const TaskDetail d = TaskDetail::fromJson(cases()["full"]);
    EXPECT_EQ(d->id, "t-1");
    EXPECT_EQ(d->name, "Write the release notes");
    EXPECT_EQ(d->projectId, "p-1");
    EXPECT_EQ(d->taskKey, "TLW-1");
    EXPECT_EQ(d->description, "<p>Notes</p>");
    EXPECT_EQ(d->statusId, "st-doing");
    EXPECT_EQ(d->statusColor, "#3b82f6");
    EXPECT_EQ(d->priorityId, "pr-high");
    EXPECT_EQ(d->phaseId, "ph-build");
    EXPECT_EQ(d->parentTaskId, std::nullopt);
    // The start date has no zone in the JSON and is read as local time, while the end date is
    // marked as UTC. The two forms must stay apart, because writing turns them back into text
    // without and with a final Z.
    EXPECT_EQ(d->startDate, QDateTime(QDate(2024, 2, 1), QTime(0, 0)));
    EXPECT_EQ(d->endDate, QDateTime(QDate(2024, 2, 29), QTime(17, 30), QTimeZone::utc()));
    EXPECT_EQ(d->createdAt, QDateTime(QDate(2024, 1, 10), QTime(8, 0), QTimeZone::utc()));
    // The 250 milliseconds must survive reading, since the written form carries them.
    EXPECT_EQ(d->updatedAt, QDateTime(QDate(2024, 1, 11), QTime(9, 0, 0, 250), QTimeZone::utc()));
    EXPECT_EQ(d->reporter, "Ben Okafor");
    EXPECT_EQ(d->assignees, QStringList({"m-1", "m-2"}));
    EXPECT_EQ(d->labels, QList<TaskLabel>({TaskLabel({.id = "l-1", .name = "Bug", .colorCode = "#e11d48"})}));
    EXPECT_EQ(d->subTasksCount, 2);
    EXPECT_EQ(d->completedCount, 1);
    EXPECT_EQ(d->totalTasksCount, 3);
    EXPECT_EQ(d->completeRatio, 33);
    EXPECT_TRUE(d->assigneeScopeReadonly);
    EXPECT_FALSE(d->billable);
    EXPECT_EQ(d->totalHours, 2);
    EXPECT_EQ(d->totalMinutes, 30);
    EXPECT_EQ(d->scheduleId, "sch-1");
    EXPECT_EQ(d->storyPoints, 5.0);
    EXPECT_EQ(d->epicId, "ep-1");
    EXPECT_EQ(d->issueType, "story");
    EXPECT_EQ(d->releaseId, "rel-1");
    EXPECT_TRUE(d->isBlocked);
    EXPECT_EQ(d->customColumnValues, JsonMap({{"cost", 12}}));
    // The estimate is derived from the two stored numbers: 2 hours and 30 minutes give 2 * 60 + 30
    // = 150 minutes.
    EXPECT_EQ(d.estimate(), 150min);
}

TEST(TaskDetailReading, DefaultsAndFailures) {
    // Both cases must give the same defaults, so an explicit null for billable counts the same as
    // a missing key.
    for (const char* name : {"minimal", "billableNull"}) {
        SCOPED_TRACE(name);
        const TaskDetail d = TaskDetail::fromJson(cases()[name]);
        EXPECT_TRUE(d->billable);  // absent or null reads as billable, unlike every other flag
        EXPECT_FALSE(d->isBlocked);
        EXPECT_FALSE(d->assigneeScopeReadonly);
        EXPECT_EQ(d->description, std::nullopt);
        EXPECT_EQ(d->completeRatio, 0);
        EXPECT_EQ(d.estimate(), 0min);
        EXPECT_TRUE(d->customColumnValues.isEmpty());
    }
    // The name serves twice: it selects the case, and it is also the first segment of the reported
    // path, because paths start at the root of the shared document. A bad end date in endDateBad
    // is thus reported as endDateBad.end_date.
    const struct {
        const char* name;
        const char* path;
    } bad[] = {
        {"projectMissing", "projectMissing.project_id"},
        {"endDateBad", "endDateBad.end_date"},
        {"labelsText", "labelsText.labels"},
    };
    for (const auto& row : bad) {
        SCOPED_TRACE(row.name);
        const auto error = readError([&] { TaskDetail::fromJson(cases()[row.name]); });
        // The error is dereferenced next, so a row that reads without an error ends the whole test
        // and the rows after it are not tried.
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->path(), row.path);
    }
}

TEST(TaskDetailWriting, KeepsTheKeyOrderAndReadsBackEqual) {
    const TaskDetail d = TaskDetail::fromJson(cases()["full"]);
    // The comparison is on the exact text, so key order and number format count as well. An empty
    // optional is written as null instead of being left out, times always carry three digits of
    // milliseconds, and story points, being a fraction type, appear as 5.0 while the custom value
    // stays 12.
    EXPECT_EQ(
        written(d),
        R"({"id":"t-1","name":"Write the release notes","project_id":"p-1","task_key":"TLW-1",)"
        R"("description":"<p>Notes</p>","status_id":"st-doing","status_color":"#3b82f6",)"
        R"("priority_id":"pr-high","phase_id":"ph-build","parent_task_id":null,)"
        R"("start_date":"2024-02-01T00:00:00.000","end_date":"2024-02-29T17:30:00.000Z",)"
        R"("created_at":"2024-01-10T08:00:00.000Z","updated_at":"2024-01-11T09:00:00.250Z",)"
        R"("reporter":"Ben Okafor","assignees":["m-1","m-2"],)"
        R"("labels":[{"id":"l-1","name":"Bug","color_code":"#e11d48"}],"sub_tasks_count":2,)"
        R"("completed_count":1,"total_tasks_count":3,"complete_ratio":33,"assignee_scope_readonly":true,)"
        R"("billable":false,"total_hours":2,"total_minutes":30,"schedule_id":"sch-1","story_points":5.0,)"
        R"("epic_id":"ep-1","issue_type":"story","release_id":"rel-1","is_blocked":true,)"
        R"("custom_column_values":{"cost":12}})");
    EXPECT_EQ(roundTrip(d), d);
    // A sparse task must survive too: the defaults filled in on reading are written out and have
    // to read back as the same value, including billable, whose default is true.
    const TaskDetail minimal = TaskDetail::fromJson(cases()["minimal"]);
    EXPECT_EQ(roundTrip(minimal), minimal);
}

// Minutes are split into whole hours and a remainder: 150 becomes 2 and 30, 59 stays below the
// hour, and 60 carries over to 1 and 0. A negative estimate is stored as zero, so -5 gives 0 and
// 0. The name check stands for the rest of the task, which must be left alone.
TEST(TaskDetailValue, EstimateIsStoredAsHoursAndMinutes) {
    const TaskDetail d = TaskDetail::fromJson(cases()["minimal"]);
    const struct {
        std::chrono::minutes estimate;
        int hours, minutes;
    } table[] = {{150min, 2, 30}, {59min, 0, 59}, {60min, 1, 0}, {0min, 0, 0}, {-5min, 0, 0}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.estimate.count());
        const TaskDetail e = d.withEstimate(row.estimate);
        EXPECT_EQ(e->totalHours, row.hours);
        EXPECT_EQ(e->totalMinutes, row.minutes);
        EXPECT_EQ(e->name, d->name);
    }
    EXPECT_EQ(d.withEstimate(150min).estimate(), 150min);
}

TEST(SubtaskAndDependency, ReadingWritingAndCopying) {
    const Subtask s = Subtask::fromJson(cases()["subtask"]);
    EXPECT_EQ(s, Subtask({.id = "s-1",
                          .name = "Child",
                          .statusId = "st-todo",
                          .statusName = "To do",
                          .statusColor = "#999",
                          .endDate = QDateTime(QDate(2024, 3, 1), QTime(0, 0)),
                          .assignees = {TaskMember({.teamMemberId = "m-1", .name = "Ada"}),
                                        TaskMember({.teamMemberId = "m-2", .name = "Ben"})}}));
    // The subtask's status id is written under the key status, whereas a task detail writes it as
    // status_id. Members write their empty fields as null.
    EXPECT_EQ(written(s),
              R"({"id":"s-1","name":"Child","status":"st-todo","status_name":"To do","status_color":"#999",)"
              R"("end_date":"2024-03-01T00:00:00.000","assignees":[{"team_member_id":"m-1","name":"Ada",)"
              R"("avatar_url":null,"user_id":null,"email":null},{"team_member_id":"m-2","name":"Ben",)"
              R"("avatar_url":null,"user_id":null,"email":null}]})");
    EXPECT_EQ(roundTrip(s), s);

    // Marking done replaces the three status fields together.
    const Subtask done = s.copyWith([](SubtaskFields& f) {
        // The function edits the fields directly, so setting the colour to nullopt really clears
        // it; a copy that took optional arguments could not tell clearing from leaving unchanged.
        f.statusId = "st-done", f.statusName = "Done", f.statusColor = std::nullopt;
    });
    EXPECT_EQ(done->statusId, "st-done");
    EXPECT_EQ(done->statusColor, std::nullopt);
    EXPECT_EQ(done->assignees, s->assignees);

    // Everything but the id and the name may be missing; the rest falls back to the defaults of
    // the fields.
    EXPECT_EQ(Subtask::fromJson(cases()["subtaskMinimal"]), Subtask({.id = "s-2", .name = "Bare"}));
    const auto bad = readError([] { Subtask::fromJson(cases()["subtaskAssigneeText"]); });
    ASSERT_TRUE(bad.has_value());
    // For list elements the path includes a zero-based index, so the first faulty assignee is
    // reported as assignees[0].
    EXPECT_EQ(bad->path(), "subtaskAssigneeText.assignees[0]");

    EXPECT_EQ(TaskDependency::fromJson(cases()["dependency"]),
              TaskDependency({.id = "d-1", .taskName = "Design", .taskKey = "TLW-9"}));
    // A null name becomes an empty string instead of an error, unlike the id, which must be text:
    // a number there is refused further down.
    EXPECT_EQ(TaskDependency::fromJson(cases()["dependencyNullName"]),
              TaskDependency({.id = "d-2", .taskName = ""}));
    EXPECT_EQ(written(TaskDependency::fromJson(cases()["dependency"])),
              R"({"id":"d-1","task_name":"Design","task_key":"TLW-9"})");
    EXPECT_TRUE(readError([] { TaskDependency::fromJson(cases()["dependencyIdNumber"]); }).has_value());
}

// The twelve flags as "tasks|manager rights|admin rights|save as template|team admin":
// create edit delete | settings add remove statuses | archive delete assignPm | saveAsTemplate | isTeamAdmin.
std::string flags(const ProjectPermissions& p) {
    const auto b = [](bool v) { return v ? '1' : '0'; };
    // The braces build the string from single characters, twelve digits and four bars. For
    // example, 111|0000|000|0|0 is someone who may create, edit and delete tasks and nothing else.
    return std::string{b(p->canCreateTasks),
                       b(p->canEditTasks),
                       b(p->canDeleteTasks),
                       '|',
                       b(p->canManageSettings),
                       b(p->canAddMembers),
                       b(p->canRemoveMembers),
                       b(p->canManageStatuses),
                       '|',
                       b(p->canArchive),
                       b(p->canDelete),
                       b(p->canAssignPm),
                       '|',
                       b(p->canSaveAsTemplate),
                       '|',
                       b(p->isTeamAdmin)};
}

// The rows fix an order of precedence. A guest gets nothing, even as owner and administrator. An
// owner or administrator gets everything, also in a restricted project. The project's manager gets
// the settings group and templates, but neither archiving nor deletion, and loses the task rights
// when creation is restricted. Anyone else has just the task rights, and only where creation is
// not restricted. A right that the project states outright, true or false, replaces the derived
// one.
TEST(ProjectPermissions, ResolveTable) {
    using User = ProjectPermissions::User;
    using Project = ProjectDetailFields;
    const User member{.teamMemberId = "tm-member"};
    const User admin{.isAdmin = true, .teamMemberId = "tm-admin"};
    const User owner{.owner = true, .teamMemberId = "tm-owner"};
    // This user is the manager only because the id equals projectManagerId in the two projects
    // below; no flag says so.
    const User manager{.teamMemberId = "tm-pm"};
    const ProjectDetail open({.projectManagerId = "tm-pm"});
    // Differs from the open project in the restriction alone, so any change between their rows
    // comes from it.
    const ProjectDetail restricted({.restrictTaskCreation = true, .projectManagerId = "tm-pm"});

    const struct {
        const char* what;
        // Empty means that no project detail is available. Rights then come from the user alone: a
        // member keeps the task rights, an administrator has everything.
        std::optional<ProjectDetail> project;
        User user;
        const char* expected;
    } table[] = {
        {"a guest who owns the team", open, User{.isGuest = true, .owner = true, .isAdmin = true},
         "000|0000|000|0|0"},
        {"a member, restricted project", restricted, member, "000|0000|000|0|0"},
        {"an administrator, restricted project", restricted, admin, "111|1111|111|1|1"},
        {"the manager, restricted project", restricted, manager, "000|1111|000|1|0"},
        {"the manager, open project", open, manager, "111|1111|000|1|0"},
        {"a member, no project detail", std::nullopt, member, "111|0000|000|0|0"},
        {"an administrator, no project detail", std::nullopt, admin, "111|1111|111|1|1"},
        {"an owner without the admin flag", std::nullopt, owner, "111|1111|111|1|1"},
        {"a user without a team-member id", open, User{}, "111|0000|000|0|0"},
        {"settings stated false, administrator", ProjectDetail(Project{.canManageSettings = false}), admin,
         "111|0111|111|1|1"},
        {"deletion stated true, member", ProjectDetail(Project{.canDelete = true}), member, "111|0000|010|0|0"},
        {"every right stated, member",
         ProjectDetail(Project{.canManageSettings = true,
                               .canAddMembers = true,
                               .canRemoveMembers = false,
                               .canManageStatuses = true,
                               .canArchive = true,
                               .canDelete = false,
                               .canAssignPm = true,
                               .canSaveAsTemplate = true}),
         member, "111|1101|101|1|0"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(flags(ProjectPermissions::resolve(row.project, row.user)), row.expected);
    }
}

// Two separately made default values must be the same shared one, not merely equal.
TEST(ProjectPermissions, NothingAllowedIsOneSharedValue) {
    const ProjectPermissions none;
    EXPECT_EQ(flags(none), "000|0000|000|0|0");
    EXPECT_TRUE(none.isSameAs(ProjectPermissions()));
    // Being a guest matters even without a project: a plain member would have the task rights
    // here.
    const ProjectPermissions guest = ProjectPermissions::resolve(std::nullopt, {.isGuest = true});
    EXPECT_EQ(guest, none);
    // Equal values must hash equally, or lookups in hashed containers would miss them. Different
    // values may collide in general, so the last check below holds for this particular pair and is
    // not a rule for all.
    EXPECT_EQ(qHash(guest), qHash(none));
    const ProjectPermissions admin = ProjectPermissions::resolve(std::nullopt, {.isAdmin = true});
    EXPECT_NE(admin, none);
    EXPECT_NE(qHash(admin), qHash(none));
}

}  // namespace task_detail_test
}  // namespace
}  // namespace tallowen
