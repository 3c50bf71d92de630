// The group header: sprint days in the screen's language, sprint figures, what the header announces and
// which sprint controls it offers.
#include <gtest/gtest.h>

#include "core/widgets/tl_button.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "desktop/pages/project/task_list/task_group_header.h"
#include "l10n/gen/app_localizations.h"

using namespace tallowen;

namespace {

// Builds tasks and sprints in memory and checks the header's text helpers as plain functions, then
// the header as a widget, with no service behind it. pointsRow supplies the tasks for the figures:
// the points may be missing, and a completion time is what marks a task as done. The widget tests
// fill a TaskGroupHeaderInputs, build a header from it and read back its labels, its buttons or
// its accessible name.
TaskItem pointsRow(std::optional<double> points, bool done) {
    TaskItemFields f;
    f.id = QStringLiteral("t");
    f.storyPoints = points;
    if (done) f.completedAt = QDateTime(QDate(2026, 3, 4), QTime(10, 0));
    return TaskItem(f);
}

}  // namespace

TEST(TaskGroupHeader, SprintDaysFollowTheScreensLanguage) {
    // The language decides the order as well as the month's name, "Mar 3" against "3. März", so a
    // fixed pattern would fail one of the two.
    EXPECT_EQ(taskSprintDay(QStringLiteral("2026-03-03"), QLocale(QStringLiteral("en_US"))), QStringLiteral("Mar 3"));
    EXPECT_EQ(taskSprintDay(QStringLiteral("2026-03-03"), QLocale(QStringLiteral("de_DE"))), QStringLiteral("3. März"));
    // A missing day and a text that is no date give the same "?", so callers need no check of
    // their own.
    EXPECT_EQ(taskSprintDay(std::nullopt, QLocale(QStringLiteral("en_US"))), QStringLiteral("?"));
    EXPECT_EQ(taskSprintDay(QStringLiteral("soon"), QLocale(QStringLiteral("en_US"))), QStringLiteral("?"));
}

TEST(TaskGroupHeader, SprintFigures) {
    const auto en = lookupAppLocalizations(QLocale(QStringLiteral("en")));
    Sprint sprint;
    sprint.scopeAdded = 1;
    const QList<TaskItem> tasks = {pointsRow(2, true), pointsRow(3, false), pointsRow(std::nullopt, false)};
    // The sprint still has its default status, so only the total shows: 2 + 3 = 5, the task
    // without points adding nothing. The added scope of 1 stays out as well.
    EXPECT_EQ(taskSprintHealth(*en, sprint, tasks), (TaskSprintHealth{QStringLiteral("· 5 pts"), QString()}));
    sprint.status = SprintStatus::active;
    // Once active, the same tasks read as done against total: 2 of 5 points, with the added scope
    // as a separate text.
    EXPECT_EQ(taskSprintHealth(*en, sprint, tasks),
              (TaskSprintHealth{QStringLiteral("2/5 pts completed"), QStringLiteral("+1 scope")}));
    // When no task has points, the figures count tasks instead, here one done out of two.
    const QList<TaskItem> unpointed = {pointsRow(std::nullopt, true), pointsRow(std::nullopt, false)};
    EXPECT_EQ(taskSprintHealth(*en, sprint, unpointed).progress, QStringLiteral("1/2 completed"));
    sprint.status = SprintStatus::planned;
    EXPECT_EQ(taskSprintHealth(*en, sprint, {pointsRow(2.5, false)}).progress, QStringLiteral("· 2.5 pts"));
    // Points in the interface language's marks.
    const auto de = lookupAppLocalizations(QLocale(QStringLiteral("de")));
    // Only the number is looked for, so the German wording around it is left open.
    EXPECT_TRUE(taskSprintHealth(*de, sprint, {pointsRow(2.5, false)}).progress.contains(QStringLiteral("2,5")));
}

// A narrow header gives way with the sprint's name; the counts and figures keep every digit.
TEST(TaskGroupHeader, ANarrowHeaderCutsTheNameNotTheFigures) {
    TaskGroupHeaderInputs inputs;
    inputs.group = TaskGroup({.id = QStringLiteral("s3"),
                              .title = QStringLiteral("Arbeitsbereichseinrichtung und Abrechnungsumstellung"),
                              .tasks = {pointsRow(2, true), pointsRow(13, false)}});
    Sprint sprint;
    sprint.id = QStringLiteral("s3");
    sprint.status = SprintStatus::active;
    sprint.start = QStringLiteral("2026-03-03");
    sprint.end = QStringLiteral("2026-03-17");
    inputs.sprint = sprint;
    TaskGroupHeader header(inputs);
    header.resize(640, 38);
    header.show();
    // Qt puts layout work off until events are handled; activating it here gives the labels their
    // widths before isCut is read.
    header.layout()->activate();
    bool nameCut = false;
    for (TlLabel* label : header.findChildren<TlLabel*>()) {
        // text() returns the whole title even when it is drawn cut, so the name's label can be
        // found by comparing.
        if (label->text() == header.title()) {
            nameCut = label->isCut();
            continue;
        }
        EXPECT_FALSE(label->isCut()) << label->text().toStdString();
    }
    // Starts out false, so the test also fails when no label carries the title.
    EXPECT_TRUE(nameCut);
}

TEST(TaskGroupHeader, AnnouncesWhatAClickDoes) {
    int toggles = 0;
    TaskGroupHeaderInputs inputs;
    inputs.group = TaskGroup({.id = QStringLiteral("g"), .title = QStringLiteral("To do")});
    inputs.collapsed = true;
    inputs.toggle = [&] { ++toggles; };
    TaskGroupHeader header(inputs);
    EXPECT_EQ(header.accessibleNameText(), QStringLiteral("Expand To do"));
    // Pressed the way a screen reader does it, without a mouse event; the toggle has to run
    // exactly once.
    header.doAccessibleAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(toggles, 1);
    inputs.collapsed = false;
    // The backlog flag replaces the title "To do" with "Backlog", and the open state changes the
    // verb. The existing header takes both through setInputs.
    inputs.backlogGroup = true;
    header.setInputs(inputs);
    EXPECT_EQ(header.accessibleNameText(), QStringLiteral("Collapse Backlog"));
}

TEST(TaskGroupHeader, SprintControlsOnlyForTheActionsGiven) {
    TaskGroupHeaderInputs inputs;
    inputs.group = TaskGroup({.id = QStringLiteral("s2"), .title = QStringLiteral("Launch")});
    Sprint sprint;
    sprint.id = QStringLiteral("s2");
    sprint.start = QStringLiteral("2026-03-03");
    inputs.sprint = sprint;
    // The right to manage is given from the start, so what shows below depends on the callbacks
    // alone.
    inputs.mayManage = true;
    // No sprint action yet: nothing to click (a click used to call an empty action).
    TaskGroupHeader bare(inputs);
    EXPECT_TRUE(bare.findChildren<TlButton*>().isEmpty());
    EXPECT_TRUE(bare.findChildren<TlIconButton*>().isEmpty());

    QStringList ran;
    inputs.start = [&](const Sprint& s) { ran << QStringLiteral("start:") + s.id; };
    inputs.changeDates = [&](const Sprint& s) { ran << QStringLiteral("dates:") + s.id; };
    TaskGroupHeader header(inputs);
    const QList<TlButton*> buttons = header.findChildren<TlButton*>();
    ASSERT_EQ(buttons.size(), 2);  // the dates and "Start sprint"; no edit button without its action
    for (TlButton* button : buttons) button->click();
    // The clicks follow the order of findChildren, in which the dates come first. The id in each
    // entry shows that the callback was handed the header's own sprint.
    EXPECT_EQ(ran, (QStringList{"dates:s2", "start:s2"}));
    EXPECT_TRUE(header.findChildren<TlIconButton*>().isEmpty());
}
