// The task fields against the stand-in: values set through the task's controller are there when the task
// is opened again, and the all-fields page and the recurring dialog (a monthly schedule on a weekday) as
// rendered, light and dark, in English and Albanian.
#include <gtest/gtest.h>


#include "core/state/state.h"
#include "desktop/navigation/desk_router.h"
#include "features/tasks/application/task_detail_controller.h"
#include "features/tasks/presentation/panel/task_recurring.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/async_wait.h"

namespace tallowen {
namespace {

using render::ScreenSession;

// The software project and its first task; the general project with weighted progress and its repeating
// task by weekday of the month, and a plain task of it.
const QString kSoftwareProject = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");
const QString kSoftwareTask = QStringLiteral("d362b422-39c6-4a93-9f3e-ea7874125fa4");
const QString kGeneralProject = QStringLiteral("375fc2ee-fb27-451e-aad7-f8dd54c7030b");
const QString kPlainTask = QStringLiteral("d220f34c-7e27-48a1-a953-e6a2e97d4235");
const QString kMonthlyTask = QStringLiteral("c7118406-11f0-43d6-b272-491dd5923a48");

class TaskFieldsStandinTest : public render::StandinScreenTest {
protected:
    // The session goes here, in TearDown, while the rest of the fixture is still whole, and not
    // with the members in the destructor.
    void TearDown() override { session.reset(); }

    // The old session is destroyed before the new one is built. Assignment alone would build the
    // second screen while the first was still alive. An empty location leaves the start page to
    // startScreen.
    void startAs(const QString& theme, const QString& locale, const QString& location = {}) {
        session.reset();
        session =
            startScreen({.location = location, .theme = theme, .locale = locale, .size = QSize(1280, 800)});
    }
    // Reads the task anew: the provider is invalidated first, then listened to until its future
    // has answered, so the listener spans the whole wait. The result is a copy and stays usable
    // after the listener is cancelled.
    TaskDetail load(const TaskDetailKey& key) {
        Container& c = session->container();
        c.invalidate(*taskDetailProvider(key));
        auto held = c.listen(taskDetailProvider(key), [](const auto*, const auto&) {});
        const TaskDetail task = test::waitFor(c.future(taskDetailProvider(key)));
        held.cancel();
        return task;
    }
    // Settling first lets pending work reach the widgets before they are painted. The check is
    // only that the image could be written; an EXPECT lets the remaining pictures follow if one
    // fails.
    void save(const QString& name) {
        session->settle();
        EXPECT_TRUE(session->render().save(screenFile(name)));
    }

    std::unique_ptr<ScreenSession> session;
};

TEST_F(TaskFieldsStandinTest, ValuesSetAreKeptWhenTheTaskOpensAgain) {
    startAs(QStringLiteral("light"), QStringLiteral("en"));
    Container& c = session->container();
    const TaskDetailKey software{kSoftwareProject, kSoftwareTask};
    const TaskDetailKey plain{kGeneralProject, kPlainTask};
    load(software);
    load(plain);
    {
        // Both listeners stay until the last edit has been answered, so the four edits run on
        // providers that are being listened to. Each edit is waited for before the next starts.
        auto a = c.listen(taskDetailProvider(software), [](const auto*, const auto&) {});
        auto b = c.listen(taskDetailProvider(plain), [](const auto*, const auto&) {});
        test::waitFor(c.future(taskDetailProvider(software)));
        test::waitFor(c.future(taskDetailProvider(plain)));
        test::waitFor(c.notifier(taskDetailProvider(software)).setCustomValue(QStringLiteral("cost"), QVariant(42.5)));
        test::waitFor(c.notifier(taskDetailProvider(software)).setStoryPoints(8));
        // The task is made recurring before its schedule is saved, and the schedule id read
        // further down belongs to this task.
        test::waitFor(c.notifier(taskDetailProvider(plain)).setRecurring(true));
        const RecurringSchedule weekly = RecurringSchedule().copyWith([](auto& f) {
            f.type = RepeatType::weekly;
            f.daysOfWeek = {1, 3};
        });
        test::waitFor(c.notifier(taskDetailProvider(plain)).saveRecurring(weekly));
        a.cancel();
        b.cancel();
    }

    // load() invalidates, so the checks look at a fresh read and not at the state the edits left
    // in the controller.
    const TaskDetail softwareAgain = load(software);
    // 42.5 has an exact binary form, so comparing the doubles for equality is sound here.
    EXPECT_EQ(softwareAgain->customColumnValues.value(QStringLiteral("cost")).toDouble(), 42.5);
    EXPECT_EQ(softwareAgain->storyPoints, 8);
    const TaskDetail plainAgain = load(plain);
    // An assertion, because the id is dereferenced on the next line.
    ASSERT_TRUE(plainAgain->scheduleId);
    // The schedule has a provider of its own, keyed by the schedule's id, so reading the task
    // again does not refresh it.
    c.invalidate(*recurringScheduleProvider(*plainAgain->scheduleId));
    auto held = c.listen(recurringScheduleProvider(*plainAgain->scheduleId), [](const auto*, const auto&) {});
    const RecurringSchedule schedule = test::waitFor(c.future(recurringScheduleProvider(*plainAgain->scheduleId)));
    held.cancel();
    EXPECT_EQ(schedule->type, RepeatType::weekly);
    EXPECT_EQ(schedule->daysOfWeek, (QList<int>{1, 3}));
}

TEST_F(TaskFieldsStandinTest, RendersTheAllFieldsPageAndTheRecurringDialog) {
    for (const QString& theme : QStringList{QStringLiteral("light"), QStringLiteral("dark")}) {
        for (const QString& locale : QStringList{QStringLiteral("en"), QStringLiteral("sq")}) {
            ASSERT_TRUE(standin->reset());
            startAs(theme, locale, "/projects/" + kGeneralProject + "/tasks/" + kPlainTask + "/fields");
            const QString suffix = theme + u'-' + locale + QStringLiteral(".png");
            EXPECT_TRUE(session->router().location().endsWith(QStringLiteral("/fields")));
            save(QStringLiteral("task-fields-page-") + suffix);

            const TaskDetailKey key{kGeneralProject, kMonthlyTask};
            const TaskDetail task = load(key);
            ASSERT_TRUE(task->scheduleId);
            Container& c = session->container();
            auto held = c.listen(recurringScheduleProvider(*task->scheduleId), [](const auto*, const auto&) {});
            const RecurringSchedule schedule = test::waitFor(c.future(recurringScheduleProvider(*task->scheduleId)));
            // Makes sure the picture shows the weekday form of the schedule and not another
            // monthly form.
            EXPECT_TRUE(schedule.onWeekday());
            // The dialog opens over the fields page of the plain task but edits the monthly one.
            // It is left open: the next startAs() or TearDown() drops the session with it.
            showRecurringDialog(session->window(), c, TaskKey{key.projectId, key.taskId}, schedule);
            save(QStringLiteral("recurring-dialog-monthly-") + suffix);
            held.cancel();
        }
    }
}

}  // namespace
}  // namespace tallowen
