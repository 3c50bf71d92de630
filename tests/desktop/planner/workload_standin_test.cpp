// The team workload against the stand-in's demo team: the table by members and by projects and the
// add-task dialog in both modes (rendered to PNG); a member drop that reassigns and survives the reload;
// and an add-task whose assignment is refused once, then retried, which makes one task only.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QAccessible>
#include <QTest>

#include "core/state/state.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_tab_order.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_text_field.h"
#include "desktop/pages/planner/desk_planner_workload_page.h"
#include "desktop/pages/planner/planner_add_task_dialog.h"
#include "features/planner/data/planner_api.h"
#include "tests/render/screen_session.h"
#include "tests/support/async_wait.h"
#include "tests/support/focus_marks.h"
#include "tests/support/standin_client.h"
#include "core/utils/async.h"

namespace tallowen {
namespace {

using render::ScreenSession;

class WorkloadStandin : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenSession::installSettleDriver();
        standin = test::StandinClient::fromEnvironment();
        // Without the fixture the test is skipped, and neither a skip nor a failed reset lets the
        // test body run. That is why the tests and start() use standin without checking it. The
        // reset keeps a reassigned or added task of one test from showing up in the next.
        if (!standin) GTEST_SKIP() << "needs the stand-in fixture (TALLOWEN_STANDIN_STATE)";
        ASSERT_TRUE(standin->reset());
    }
    std::unique_ptr<ScreenSession> start(const QString& theme, const QString& locale) {
        render::SessionOptions options;
        options.standin = standin->baseUrl();
        options.user = ScreenSession::emailOf(QStringLiteral("owner"));
        options.theme = theme;
        options.locale = locale;
        options.size = QSize(1400, 860);
        options.location = QStringLiteral("/planner/workload");
        return ScreenSession::start(options);
    }
    static QString file(const QString& name) {
        const QString dir = qEnvironmentVariable("TALLOWEN_RENDER_DIR", QStringLiteral("screens"));
        QDir().mkpath(dir);
        return QDir(dir).filePath(name);
    }
    // Moves the page to the first week that has planned entries, up to a year either way.
    static bool findEntries(ScreenSession& session, DeskPlannerWorkloadPage* page) {
        // Up to step 29, step n looks at the period n shifts ahead. Step 29 then moves on once
        // more and takes all 30 shifts back, so step 30 looks at the starting period again and the
        // later steps go backwards. The periods looked at run from 29 ahead to 30 behind, the last
        // of them by the return below. The page is left at the period that was found, which the
        // callers go on to use.
        for (int step = 0; step < 60; ++step) {
            if (page->table() && !page->table()->entries().isEmpty()) return true;
            page->shift(step < 30 ? 1 : -1);
            if (step == 29) {
                for (int back = 0; back < 30; ++back) page->shift(-1);
            }
            session.settle();
        }
        return page->table() && !page->table()->entries().isEmpty();
    }
    static PlannerAddTaskDialog* openDialog(ScreenSession& session, DeskPlannerWorkloadPage* page) {
        // Opens the dialog for the first day and the first row, so the page must have columns and
        // rows: first() on an empty list is not allowed. The result is null if no dialog came up,
        // and the callers assert it.
        page->addTask(page->columns().first().dates.first(), page->rows().first().id);
        session.settle();
        return session.window()->findChild<PlannerAddTaskDialog*>();
    }

    // Every control over the table comes before its first cell, in reading order, and is named.
    static void expectControlsBeforeTheCells(DeskPlannerWorkloadPage* page) {
        const QList<QWidget*> stops = test::chainStops(page);
        ASSERT_FALSE(page->cells().isEmpty());
        const qsizetype cell = stops.indexOf(page->cells().first());
        // Rules out -1 for a cell that is not in the chain as well as 0, which would mean that no
        // control comes before it.
        ASSERT_GT(cell, 0);
        test::expectNamedInReadingOrder(page, stops, cell);
        for (qsizetype i = 0; i < cell; ++i) EXPECT_EQ(qobject_cast<WorkloadCell*>(stops[i]), nullptr) << i;
    }

    std::optional<test::StandinClient> standin;
};

TEST_F(WorkloadStandin, MembersProjectsAndTheAddTaskDialog) {
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        for (const QString& locale : {QStringLiteral("en"), QStringLiteral("de")}) {
            auto session = start(theme, locale);
            auto* page = session->window()->findChild<DeskPlannerWorkloadPage*>();
            ASSERT_NE(page, nullptr);
            session->settle();
            ASSERT_TRUE(findEntries(*session, page)) << "the demo team has planned tasks";
            EXPECT_FALSE(page->cells().isEmpty());
            EXPECT_TRUE(session->render().save(file(QStringLiteral("workload-members-%1-%2.png").arg(theme, locale))));
            page->setGroup(WorkloadGroup::projects);
            session->settle();
            EXPECT_FALSE(page->rows().isEmpty());
            EXPECT_TRUE(session->render().save(file(QStringLiteral("workload-projects-%1-%2.png").arg(theme, locale))));
            page->setRange(WorkloadRange::month);
            session->settle();
            EXPECT_EQ(page->columns().size(), 4);
            EXPECT_TRUE(session->render().save(file(QStringLiteral("workload-month-%1-%2.png").arg(theme, locale))));
            // Back to members and week before the dialog opens: openDialog passes the id of the
            // first row, and the rows are members in this grouping but projects in the other.
            page->setGroup(WorkloadGroup::members);
            page->setRange(WorkloadRange::week);
            session->settle();

            auto* dialog = openDialog(*session, page);
            ASSERT_NE(dialog, nullptr);
            dialog->submit();  // no project yet
            session->settle();
            EXPECT_FALSE(dialog->errorText().isEmpty());
            EXPECT_TRUE(session->render().save(file(QStringLiteral("workload-addtask-new-%1-%2.png").arg(theme, locale))));
            const auto projects = session->container().read(plannerProjectsProvider);
            ASSERT_TRUE(projects.hasValue() && !projects.value().isEmpty());
            dialog->setFromUnassigned(true);
            dialog->selectProject(projects.value().first().id);
            session->settle();
            EXPECT_TRUE(session->render().save(file(QStringLiteral("workload-addtask-unassigned-%1-%2.png").arg(theme, locale))));
            if (auto* route = TlOverlayRoute::of(dialog)) route->close();
            session->settle();
        }
    }
}

TEST_F(WorkloadStandin, AMemberDropReassignsAndShowsAfterTheReload) {
    auto session = start(QStringLiteral("light"), QStringLiteral("en"));
    auto* page = session->window()->findChild<DeskPlannerWorkloadPage*>();
    ASSERT_NE(page, nullptr);
    session->settle();
    ASSERT_TRUE(findEntries(*session, page));
    const WorkloadEntry entry = page->table()->entries().first();
    QString target;
    for (const WorkloadRow& row : page->rows()) {
        // Takes the first row whose member is not yet on the task, since dropping on someone
        // already assigned would not show a reassignment. The day stays the entry's own, so the
        // member is the one thing that changes.
        if (!entry.task.assigneeIds.contains(row.id)) {
            target = row.id;
            break;
        }
    }
    ASSERT_FALSE(target.isEmpty());
    const QDate day = QDate::fromString(entry.day, Qt::ISODate);
    bool done = false;
    // The coroutine takes the drop and the flag as parameters, which are kept in its own frame.
    // Captures would belong to the temporary lambda object, which is gone by the time the work
    // resumes. The flag turns true after the drop has finished, and the wait below depends on it.
    launch("test", [](QCoro::Task<> work, bool* flag) -> QCoro::Task<> {
        co_await std::move(work);
        *flag = true;
    }(page->drop(entry, target, QStringLiteral("Target"), day), &done));
    QTRY_VERIFY_WITH_TIMEOUT(done, test::scaledMs(15000));
    session->settle();
    QTRY_VERIFY_WITH_TIMEOUT(page->table() != nullptr, test::scaledMs(15000));
    bool moved = false;
    bool stillThere = false;
    // A task can have several assignees and so several entries. The target must have one on the
    // same day, while the former member must have none on any day in the table.
    for (const WorkloadEntry& e : page->table()->entries()) {
        if (e.task.id != entry.task.id) continue;
        if (e.memberId == target && e.day == entry.day) moved = true;
        if (e.memberId == entry.memberId) stillThere = true;
    }
    EXPECT_TRUE(moved);
    EXPECT_FALSE(stillThere);
}

TEST_F(WorkloadStandin, ARefusedAssignmentThenARetryMakesOneTask) {
    auto session = start(QStringLiteral("light"), QStringLiteral("en"));
    auto* page = session->window()->findChild<DeskPlannerWorkloadPage*>();
    ASSERT_NE(page, nullptr);
    session->settle();
    ASSERT_FALSE(page->rows().isEmpty());
    const auto projects = session->container().read(plannerProjectsProvider);
    ASSERT_TRUE(projects.hasValue() && !projects.value().isEmpty());
    auto* dialog = openDialog(*session, page);
    ASSERT_NE(dialog, nullptr);
    // Turns null when the dialog is destroyed. The last wait tests it first, so the plain dialog
    // pointer is not touched after that.
    const QPointer<PlannerAddTaskDialog> watch(dialog);
    dialog->selectProject(projects.value().first().id);
    dialog->nameField()->setText(QStringLiteral("Workload retry check"));
    // The refusal must be set before the first submit; otherwise the assignment could succeed at
    // once and the retry would go untested.
    ASSERT_EQ(standin->send("PUT", QStringLiteral("/__standin/planner/refuse-next-assign"),
                            QJsonDocument(QJsonObject{{"refuse", true}}).toJson(),
                            {{"Content-Type", "application/json"}}).status, 200);
    dialog->submit();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isBusy(), test::scaledMs(15000));
    ASSERT_TRUE(watch);  // still open after the refusal
    dialog->submit();
    QTRY_VERIFY_WITH_TIMEOUT(!watch || !TlOverlayRoute::of(dialog) || TlOverlayRoute::of(dialog)->isClosing(), test::scaledMs(15000));
    session->settle();

    // One task, dated once: the retry went on from the refused assignment.
    const int dated = int(standin->requests(QStringLiteral("/api/v1/schedule-gannt-v2/tasks/*/dates"), "PUT").size());
    EXPECT_EQ(dated, 1);
    const PlannerQuery query{workloadYmd(page->columns().first().dates.first()),
                             workloadYmd(page->columns().last().dates.last()), {}, {}};
    // The tasks are asked for anew through the API rather than read from the page, over the page's
    // whole period, which includes the day the dialog was opened for. A second task made by the
    // retry would have the same name and raise the count to 2.
    const auto tasks = test::waitFor(session->container().read(plannerApiProvider)->tasks(query));
    int named = 0;
    for (const PlannerTask& t : tasks) named += t.name == QStringLiteral("Workload retry check") ? 1 : 0;
    EXPECT_EQ(named, 1);
}

TEST_F(WorkloadStandin, TheKeyboardKeepsItsPlaceWhenTheControlsChangeTheTable) {
    auto session = start(QStringLiteral("light"), QStringLiteral("de"));
    auto* page = session->window()->findChild<DeskPlannerWorkloadPage*>();
    ASSERT_NE(page, nullptr);
    session->settle();
    expectControlsBeforeTheCells(page);
    // Each control that remakes the controls: the segment or button pressed keeps the focus, and the
    // controls stay before the table.
    struct Case {
        const char* name;
        int control;  // its place among the page's Tab stops
    };
    // Positions are taken once, from the first chain, and used for each press, because a press can
    // replace the widgets but must leave the order of the stops as it was.
    const QList<QWidget*> first = test::chainStops(page);
    const auto at = [&](QWidget* w) { return int(first.indexOf(w)); };
    const QList<DeskSegmented*> switches = page->findChildren<DeskSegmented*>();
    ASSERT_GE(switches.size(), 2);
    // The order of the cases matters: the grouping and the range are each changed and then changed
    // back, so the last case starts from members and week again. The today button is reached by
    // counting two stops on from the month segment, so a month segment at 6 puts it at 8. A stop
    // added between them would shift it.
    const QList<Case> cases{
        {"projects", at(switches[0]->segments()[1])},
        {"members", at(switches[0]->segments()[0])},
        {"month", at(switches[1]->segments()[2])},
        {"week", at(switches[1]->segments()[1])},
        {"today", at(switches[1]->segments()[2]) + 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<QWidget*> stops = test::chainStops(page);
        ASSERT_GE(c.control, 0);
        ASSERT_LT(c.control, stops.size());
        QWidget* pressed = stops[c.control];
        const QString name = QAccessible::queryAccessibleInterface(pressed)->text(QAccessible::Name);
        pressed->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pressed, Qt::Key_Space);
        session->settle();
        stops = test::chainStops(page);
        QWidget* focus = session->window()->focusWidget();
        ASSERT_NE(focus, nullptr);
        // Place and name are both compared: the place alone would accept another control that
        // moved there, the name alone the same control somewhere else.
        EXPECT_EQ(stops.indexOf(focus), c.control);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(focus)->text(QAccessible::Name), name);
        if (!page->cells().isEmpty()) expectControlsBeforeTheCells(page);
    }
    // Today still brings the period back after a move away.
    const QDate thisWeek = page->columns().first().dates.first();
    page->shift(2);
    session->settle();
    // Without this check a shift that did nothing would make the last comparison pass by itself.
    ASSERT_NE(page->columns().first().dates.first(), thisWeek);
    QWidget* today = test::chainStops(page).value(cases.last().control);
    ASSERT_NE(today, nullptr);
    QTest::keyClick(today, Qt::Key_Space);
    session->settle();
    EXPECT_EQ(page->columns().first().dates.first(), thisWeek);
}

TEST_F(WorkloadStandin, AssigneesAndTasksArePickedByKeyboardWhichStaysOnTheEntry) {
    auto session = start(QStringLiteral("light"), QStringLiteral("en"));
    auto* page = session->window()->findChild<DeskPlannerWorkloadPage*>();
    ASSERT_NE(page, nullptr);
    session->settle();
    ASSERT_FALSE(page->rows().isEmpty());
    auto* dialog = openDialog(*session, page);
    ASSERT_NE(dialog, nullptr);
    const auto projects = session->container().read(plannerProjectsProvider);
    ASSERT_TRUE(projects.hasValue() && !projects.value().isEmpty());
    // Tab walks the form top to bottom, left to right (the member list before the buttons under it).
    TlOverlayRoute* route = TlOverlayRoute::of(dialog);
    ASSERT_NE(route, nullptr);
    {
        const QList<QWidget*> stops = test::chainStops(route);
        ASSERT_GT(stops.size(), 4);
        QWidget* previous = nullptr;
        for (QWidget* stop : stops) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(stop);
            EXPECT_TRUE(a && !a->text(QAccessible::Name).isEmpty()) << stop->metaObject()->className();
            const QPoint here = stop->mapTo(route, QPoint(0, 0));
            if (previous) {
                const QPoint there = previous->mapTo(route, QPoint(0, 0));
                // A stop follows the previous one if its top is more than 8 pixels lower, or
                // within 8 pixels of it and further right. After a stop at x 200, y 100, one at x
                // 40, y 112 passes as a new line, while x 40, y 105 fails as a step back on the
                // same line.
                EXPECT_TRUE(here.y() > there.y() + 8 || (qAbs(here.y() - there.y()) <= 8 && here.x() > there.x()))
                    << stop->metaObject()->className() << " " << stop->accessibleName().toStdString() << " after "
                    << previous->metaObject()->className() << " " << previous->accessibleName().toStdString();
            }
            previous = stop;
        }
    }
    const auto members = session->container().read(plannerMembersProvider);
    ASSERT_TRUE(members.hasValue());
    // Members and tasks are both shown as TlPopoverItem, so the label decides which list an entry
    // belongs to. This holds while no task shown has a member's name.
    QSet<QString> memberNames;
    for (const PlannerMember& m : members.value()) memberNames.insert(m.name);
    // The visible entries of the members' list, or of the tasks' list.
    const auto entriesOf = [&](bool ofMembers) {
        QList<TlPopoverItem*> entries;
        for (TlPopoverItem* item : dialog->findChildren<TlPopoverItem*>())
            if (item->isVisible() && memberNames.contains(item->label()) == ofMembers) entries.append(item);
        return entries;
    };
    // The second entry pressed with Space: the list is made again, and the keyboard stays on that entry.
    const auto pressSecondEntry = [&](bool ofMembers) {
        SCOPED_TRACE(ofMembers ? "members" : "tasks");
        const QList<TlPopoverItem*> entries = entriesOf(ofMembers);
        // False means that there was nothing to press, which the caller can tell from a failed
        // check. Past this point the label is copied, because the entry itself may be gone once
        // the list is made again.
        if (entries.size() < 2) return false;
        TlPopoverItem* entry = entries[1];
        const QString label = entry->label();
        entry->setFocus(Qt::TabFocusReason);
        QTest::keyClick(entry, Qt::Key_Space);
        session->settle();
        auto* focus = qobject_cast<TlPopoverItem*>(session->window()->focusWidget());
        EXPECT_NE(focus, nullptr);
        if (focus) EXPECT_EQ(focus->label(), label);
        return true;
    };
    const QList<QString> before = dialog->assignees();
    ASSERT_TRUE(pressSecondEntry(true));
    EXPECT_EQ(dialog->assignees().size(), before.size() + 1);

    dialog->setFromUnassigned(true);
    bool picked = false;
    // Tries the projects in turn until one lists two tasks, and stops after that one press. picked
    // stays false when none has enough, which fails below with a message.
    for (const TimelineProject& p : projects.value()) {
        dialog->selectProject(p.id);
        session->settle();
        if (entriesOf(false).size() >= 2) {
            picked = pressSecondEntry(false);
            break;
        }
    }
    EXPECT_TRUE(picked) << "a demo project has two unassigned tasks";
    if (auto* route = TlOverlayRoute::of(dialog)) route->close();
    session->settle();
}

}  // namespace
}  // namespace tallowen
