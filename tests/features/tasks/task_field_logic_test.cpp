// The field list's decisions: rows by project and task, percentages, custom values, planning menus and the
// recurring dialog's schedule edits.
#include <gtest/gtest.h>

#include <QTimeZone>

#include "features/projects/data/project_detail.h"
#include "features/tasks/application/task_field_logic.h"
#include "l10n/gen/app_localizations.h"

using namespace tallowen;

namespace {

// The fields are filled in one by one inside a lambda that is called at once, because the project
// value is constructed from a complete set of fields. Whatever is not named here keeps its
// default.
ProjectDetail fieldProject(const char* type, bool manual, bool weighted, bool time) {
    return ProjectDetail([&] {
        ProjectDetailFields f;
        f.projectType = QString::fromLatin1(type);
        f.useManualProgress = manual;
        f.useWeightedProgress = weighted;
        f.useTimeProgress = time;
        return f;
    }());
}

// A parent id is what makes a task a sub-task; subTasks is the number of its own children. The two
// are independent, so a task in the middle of a tree can be built as well.
TaskDetail fieldTask(bool subTask, int subTasks) {
    return TaskDetail([&] {
        TaskDetailFields f;
        f.id = QStringLiteral("t1");
        if (subTask) f.parentTaskId = QStringLiteral("parent");
        f.subTasksCount = subTasks;
        return f;
    }());
}

}  // namespace

// The expected pair has both flags set only for a sub-task without children in a weighted project.
// Manual or time progress sets the second flag alone. A software project, a project that has not
// loaded, or a task with children of its own gets neither, whatever mode is on: the last case has
// all three modes enabled and still expects nothing.
TEST(TaskFieldLogic, RowsFollowTheProjectAndTheTask) {
    struct Case {
        const char* name;
        std::optional<ProjectDetail> project;
        TaskDetail task;
        ProgressRows expected;
    };
    const Case cases[] = {
        {"not loaded", std::nullopt, fieldTask(true, 0), {false, false}},
        {"software, weighted", fieldProject("software", false, true, false), fieldTask(true, 0), {false, false}},
        {"weighted sub-task", fieldProject("general", false, true, false), fieldTask(true, 0), {true, true}},
        {"weighted top task", fieldProject("general", false, true, false), fieldTask(false, 0), {false, false}},
        {"manual", fieldProject("general", true, false, false), fieldTask(false, 0), {false, true}},
        {"time", fieldProject("general", false, false, true), fieldTask(false, 0), {false, true}},
        {"no mode, sub-task", fieldProject("general", false, false, false), fieldTask(true, 0), {false, false}},
        {"with sub-tasks", fieldProject("general", true, true, true), fieldTask(true, 2), {false, false}},
    };
    for (const Case& c : cases) {
        // The function under test takes a pointer, and null stands for a project that has not
        // loaded yet.
        const ProjectDetail* project = c.project ? &*c.project : nullptr;
        EXPECT_EQ(progressRows(project, c.task), c.expected) << c.name;
    }

    const QList<TaskFieldRow> software = visibleFieldRows(true, {});
    EXPECT_TRUE(software.contains(TaskFieldRow::storyPoints));
    EXPECT_TRUE(software.contains(TaskFieldRow::blocked));
    EXPECT_FALSE(software.contains(TaskFieldRow::recurring));
    const QList<TaskFieldRow> plain = visibleFieldRows(false, {true, true});
    EXPECT_FALSE(plain.contains(TaskFieldRow::epic));
    // Position matters as well as presence: weight, progress and phase must follow each other
    // directly.
    EXPECT_EQ(plain.indexOf(TaskFieldRow::weight) + 1, plain.indexOf(TaskFieldRow::progress));
    EXPECT_EQ(plain.indexOf(TaskFieldRow::progress) + 1, plain.indexOf(TaskFieldRow::phase));
    EXPECT_EQ(plain.size(), 12);
    EXPECT_EQ(visibleFieldRows(true, {}).size(), 17 - 3);

    // Below some width between 470 and 480 a row takes the full width. Above it two rows share the
    // line: 480 less 16 for the gap, halved, is 232.
    EXPECT_EQ(fieldRowWidth(470), 470);
    EXPECT_EQ(fieldRowWidth(480), 232);
}

TEST(TaskFieldLogic, EstimateBar) {
    // Without an estimate there is nothing to divide by, so the result is empty instead of zero or
    // infinite.
    EXPECT_FALSE(estimateFraction(0, 90 * 60));
    // The estimate is in minutes and the logged time in seconds: 3 * 3600 seconds are 180 minutes,
    // and 180 / 120 is 1.5. The fraction is not capped at 1, so overrun stays visible to the
    // caller.
    EXPECT_DOUBLE_EQ(*estimateFraction(120, 3 * 3600), 1.5);
    EXPECT_DOUBLE_EQ(*estimateFraction(120, 3600), 0.5);
}

// The result pairs the text the field should show with the value to send, which is empty when
// nothing needs sending.
TEST(TaskFieldLogic, PercentCommits) {
    struct Case {
        const char* typed;
        std::optional<int> value;
        std::optional<int> last;
        PercentCommit expected;
    };
    // Numbers are limited to 0 to 100, so 150 becomes 100 and -3 becomes 0. A comma counts as a
    // decimal point, and 4,6 rounds to 5. Text without a number restores the current value, or
    // stays empty if there is none, and sends nothing. Nor is anything sent when the number equals
    // the current value or the one last committed.
    const Case cases[] = {
        {"150", 20, std::nullopt, {"100", 100}},
        {"%", 20, std::nullopt, {"20", std::nullopt}},
        {"", 20, std::nullopt, {"20", std::nullopt}},
        {"", std::nullopt, std::nullopt, {"", std::nullopt}},
        {" 40 % ", 20, std::nullopt, {"40", 40}},
        {"40", 20, 40, {"40", std::nullopt}},  // committed once already
        {"40", 40, std::nullopt, {"40", std::nullopt}},
        {"4,6", 20, std::nullopt, {"5", 5}},
        {"-3", 20, std::nullopt, {"0", 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(commitPercent(QString::fromLatin1(c.typed), c.value, c.last), c.expected) << c.typed;
    EXPECT_TRUE(acceptsPercentText(QStringLiteral("40%")));
    // The filter on typing is stricter than the commit, which does understand a comma. Digits
    // outside ASCII are refused too, so a general Unicode digit test would be too wide.
    EXPECT_FALSE(acceptsPercentText(QStringLiteral("4,6")));
    EXPECT_FALSE(acceptsPercentText(QStringLiteral("٤")));
}

TEST(TaskFieldLogic, CustomTextCommits) {
    // Number column holding 2.
    CustomTextCommit c = commitCustomText(QStringLiteral("3,5"), true, QVariant(2), std::nullopt);
    ASSERT_TRUE(c.send);
    // The value is sent as a number, but the last commit is remembered as typed, with its comma.
    EXPECT_DOUBLE_EQ(c.send->toDouble(), 3.5);
    EXPECT_EQ(c.lastCommitted, QStringLiteral("3,5"));

    // Text that is no number sends nothing and asks for the field to be set back to the stored
    // value.
    c = commitCustomText(QStringLiteral("abc"), true, QVariant(2), std::nullopt);
    EXPECT_FALSE(c.send);
    EXPECT_EQ(c.reset, QStringLiteral("2"));

    // An empty field clears the value. That is a send holding a null value, which differs from
    // having nothing to send, so both layers are checked.
    c = commitCustomText(QStringLiteral(""), true, QVariant(2), std::nullopt);
    ASSERT_TRUE(c.send);
    EXPECT_TRUE(c.send->isNull());

    // The same text twice sends once; after the service changed the value (the editor forgot its last
    // commit), the old text is sent again.
    c = commitCustomText(QStringLiteral("Hello"), false, QVariant(QStringLiteral("Old")), std::nullopt);
    EXPECT_EQ(c.send, QVariant(QStringLiteral("Hello")));
    // The stored value is still Old, so only the remembered commit prevents a second send, and the
    // comparison ignores surrounding spaces.
    c = commitCustomText(QStringLiteral(" Hello "), false, QVariant(QStringLiteral("Old")), c.lastCommitted);
    EXPECT_FALSE(c.send);
    c = commitCustomText(QStringLiteral("Hello"), false, QVariant(QStringLiteral("Other")), std::nullopt);
    EXPECT_EQ(c.send, QVariant(QStringLiteral("Hello")));

    EXPECT_EQ(customTextForm(true, QVariant(QStringLiteral("2.5"))), QStringLiteral("2.5"));
    // A whole number is shown without decimals, so 4.0 becomes 4.
    EXPECT_EQ(customTextForm(true, QVariant(4.0)), QStringLiteral("4"));
    EXPECT_EQ(customTextForm(false, QVariant()), QString());
}

// Removal takes out both entries of m1 in one go, since leaving one would keep the person
// selected. Adding appends at the end and does not tidy duplicates already present.
TEST(TaskFieldLogic, PeopleToggleKeepsUnknownIdsAndDropsEveryOccurrence) {
    const QStringList ids{QStringLiteral("gone"), QStringLiteral("m1"), QStringLiteral("m1")};
    EXPECT_EQ(toggledPeople(ids, QStringLiteral("m1")), QStringList{QStringLiteral("gone")});
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // macro arguments.
    EXPECT_EQ(toggledPeople(ids, QStringLiteral("m2")),
              (QStringList{QStringLiteral("gone"), QStringLiteral("m1"), QStringLiteral("m1"), QStringLiteral("m2")}));
}

TEST(TaskFieldLogic, DatePickedEastOfUtcIsSentAsThePreviousEvening) {
    // The zone is given explicitly so that the result does not depend on the machine. Tokyo is
    // nine hours ahead of UTC, so midnight on 4 June is 15:00 on 3 June.
    const QDateTime tokyoMidnight(QDate(2025, 6, 4), QTime(0, 0), QTimeZone("Asia/Tokyo"));
    EXPECT_EQ(customDateWire(tokyoMidnight).toString(), QStringLiteral("2025-06-03T15:00:00.000Z"));
    EXPECT_TRUE(customDateWire(std::nullopt).isNull());
}

TEST(TaskFieldLogic, PlanningMenus) {
    // The task's present value is added in its sorted place when the scale lacks it, so the menu
    // can show it. An empty scale falls back to a built-in one, and an unsorted scale with repeats
    // comes out sorted and without them.
    EXPECT_EQ(storyPointOptions({1, 2, 3, 5}, 4), (QList<double>{1, 2, 3, 4, 5}));
    EXPECT_EQ(storyPointOptions({}, std::nullopt), (QList<double>{0, 1, 2, 3, 5, 8, 13, 21}));
    EXPECT_EQ(storyPointOptions({3, 1, 3}, 3), (QList<double>{1, 3}));
    EXPECT_EQ(effectiveIssueType(QStringLiteral("bug")), QStringLiteral("bug"));
    // An unlisted type is treated like a missing one and becomes task.
    EXPECT_EQ(effectiveIssueType(QStringLiteral("epic")), QStringLiteral("task"));
    EXPECT_EQ(effectiveIssueType(std::nullopt), QStringLiteral("task"));
}

TEST(TaskFieldLogic, ScheduleEdits) {
    RecurringSchedule schedule;
    // The days are added as 3 and then 1, yet are stored in ascending order.
    schedule = withWeekday(withWeekday(schedule, 3, true), 1, true);
    EXPECT_EQ(schedule->daysOfWeek, (QList<int>{1, 3}));
    EXPECT_EQ(withWeekday(schedule, 3, false)->daysOfWeek, QList<int>{1});

    const RecurringSchedule weekday = withMonthlyOnWeekday(RecurringSchedule(), true);
    EXPECT_TRUE(weekday.onWeekday());
    EXPECT_EQ(weekday->weekOfMonth, 1);
    EXPECT_EQ(weekday->dayOfWeek, 0);
    // Going back to a date clears the week but leaves dayOfWeek at 0, so that field alone does not
    // tell which of the two forms is in use.
    const RecurringSchedule byDate = withMonthlyOnWeekday(weekday, false);
    EXPECT_EQ(byDate->dateOfMonth, 1);
    EXPECT_FALSE(byDate->weekOfMonth);
    EXPECT_EQ(byDate->dayOfWeek, 0);

    struct Interval {
        RepeatType type;
        const char* typed;
        int stored;
    };
    // Empty text and 0 both become 1, and each type has its own upper limit: 365 days, 52 weeks or
    // 12 months. The last entry does not fit in 64 bits and must still end at the upper limit, not
    // fall back to 1 as unreadable.
    const Interval intervals[] = {
        {RepeatType::everyXDays, "400", 365},  {RepeatType::everyXDays, "", 1},
        {RepeatType::everyXDays, "0", 1},      {RepeatType::everyXWeeks, "53", 52},
        {RepeatType::everyXMonths, "6", 6},    {RepeatType::everyXMonths, "99999999999999999999", 12},
    };
    for (const Interval& i : intervals) {
        const RecurringSchedule s = withInterval(RecurringSchedule(), i.type, QString::fromLatin1(i.typed));
        const int stored = i.type == RepeatType::everyXDays    ? s->intervalDays
                           : i.type == RepeatType::everyXWeeks ? s->intervalWeeks
                                                               : s->intervalMonths;
        EXPECT_EQ(stored, i.stored) << i.typed;
    }

    const RecurringSchedule change = RecurringSchedule().copyWith([](auto& f) { f.mode = RecurringMode::changeStatus; });
    const QList<StatusOption> statuses{StatusOption({.id = QStringLiteral("s1"), .name = QStringLiteral("To do")})};
    // When the mode changes a status and no target was chosen, saving fills in the first status.
    // With no statuses the target stays empty, and in the default mode it is not filled in at all.
    EXPECT_EQ(scheduleToSave(change, statuses)->targetStatusId, QStringLiteral("s1"));
    EXPECT_FALSE(scheduleToSave(change, {})->targetStatusId);
    EXPECT_FALSE(scheduleToSave(RecurringSchedule(), statuses)->targetStatusId);
}

TEST(TaskFieldLogic, Names) {
    // Static, so that the catalogue outlives the reference taken from it on the next line.
    static const auto catalogue = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    const AppLocalizations& en = *catalogue;
    EXPECT_EQ(repeatTypeLabel(en, RepeatType::everyXWeeks), QStringLiteral("Every X weeks"));
    EXPECT_EQ(issueTypeLabel(en, QStringLiteral("story")), QStringLiteral("Story"));
    // An unknown type gets the label of a task, in line with effectiveIssueType.
    EXPECT_EQ(issueTypeLabel(en, QStringLiteral("whatever")), QStringLiteral("Task"));
}
