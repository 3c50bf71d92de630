// The group header: sprint days in the screen's language, sprint figures, and what the header announces.
#include <gtest/gtest.h>

#include "desktop/pages/project/task_group_header.h"
#include "l10n/gen/app_localizations.h"

using namespace tallowen;

namespace {

TaskItem pointsRow(std::optional<double> points, bool done) {
    TaskItemFields f;
    f.id = QStringLiteral("t");
    f.storyPoints = points;
    if (done) f.completedAt = QDateTime(QDate(2026, 3, 4), QTime(10, 0));
    return TaskItem(f);
}

}  // namespace

TEST(TaskGroupHeader, SprintDaysFollowTheScreensLanguage) {
    EXPECT_EQ(taskSprintDay(QStringLiteral("2026-03-03"), QLocale(QStringLiteral("en_US"))), QStringLiteral("Mar 3"));
    EXPECT_EQ(taskSprintDay(QStringLiteral("2026-03-03"), QLocale(QStringLiteral("de_DE"))), QStringLiteral("3. März"));
    EXPECT_EQ(taskSprintDay(std::nullopt, QLocale(QStringLiteral("en_US"))), QStringLiteral("?"));
    EXPECT_EQ(taskSprintDay(QStringLiteral("soon"), QLocale(QStringLiteral("en_US"))), QStringLiteral("?"));
}

TEST(TaskGroupHeader, SprintFigures) {
    const auto en = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    Sprint sprint;
    sprint.scopeAdded = 1;
    const QList<TaskItem> tasks = {pointsRow(2, true), pointsRow(3, false), pointsRow(std::nullopt, false)};
    EXPECT_EQ(taskSprintHealth(*en, sprint, tasks), (TaskSprintHealth{QStringLiteral("· 5 pts"), QString()}));
    sprint.status = SprintStatus::active;
    EXPECT_EQ(taskSprintHealth(*en, sprint, tasks),
              (TaskSprintHealth{QStringLiteral("2/5 pts completed"), QStringLiteral("+1 scope")}));
    const QList<TaskItem> unpointed = {pointsRow(std::nullopt, true), pointsRow(std::nullopt, false)};
    EXPECT_EQ(taskSprintHealth(*en, sprint, unpointed).progress, QStringLiteral("1/2 completed"));
    sprint.status = SprintStatus::planned;
    EXPECT_EQ(taskSprintHealth(*en, sprint, {pointsRow(2.5, false)}).progress, QStringLiteral("· 2.5 pts"));
}

TEST(TaskGroupHeader, AnnouncesWhatAClickDoes) {
    int toggles = 0;
    TaskGroupHeaderInputs inputs;
    inputs.group = TaskGroup({.id = QStringLiteral("g"), .title = QStringLiteral("To do")});
    inputs.collapsed = true;
    inputs.toggle = [&] { ++toggles; };
    TaskGroupHeader header(inputs);
    EXPECT_EQ(header.accessibleNameText(), QStringLiteral("Expand To do"));
    header.doAccessibleAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(toggles, 1);
    inputs.collapsed = false;
    inputs.backlogGroup = true;
    header.setInputs(inputs);
    EXPECT_EQ(header.accessibleNameText(), QStringLiteral("Collapse Backlog"));
}
