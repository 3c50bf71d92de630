// The backlog tab over the stand-in's software project: the tab with an epic filter set, the epics dialog,
// the create issue dialog (a story, an epic), the sprint form and the complete dialog rendered in both
// themes and two languages; and a sprint's life: created from the tab, an issue added from its row,
// started, completed to the backlog.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTest>

#include "core/state/state.h"
#include "core/utils/async.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_text_field.h"
#include "desktop/pages/project/backlog/desk_backlog.h"
#include "desktop/pages/project/backlog/desk_create_issue_dialog.h"
#include "desktop/pages/project/backlog/desk_epics_dialog.h"
#include "desktop/pages/project/task_list/desk_estimate_dialog.h"
#include "desktop/pages/project/releases/desk_releases.h"
#include "desktop/pages/project/task_list/desk_task_list.h"
#include "desktop/pages/project/planning_form.h"
#include "desktop/pages/project/backlog/sprint_actions.h"
#include "desktop/pages/project/task_list/task_group_header.h"
#include "features/projects/data/project_epics_api.h"
#include "features/sprints/data/sprints_api.h"
#include "features/tasks/application/task_list_controller.h"
#include "features/tasks/application/task_query_controller.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/async_wait.h"

namespace tallowen {
namespace {

using render::ScreenSession;

// The same id goes into the routes and into the provider keys below, so what a test reads from the
// container belongs to the project on screen.
const QString kBacklogProject = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");

class BacklogStandinTest : public render::StandinScreenTest {
protected:
    std::unique_ptr<ScreenSession> start(const QString& theme, const QString& locale) {
        return startScreen({.location = QStringLiteral("/projects/") + kBacklogProject + QStringLiteral("?tab=backlog"),
                            .theme = theme,
                            .locale = locale});
    }
    // Looks again on every round, because the page and its buttons come up only as their data
    // loads. Both buttons are waited for since the tests click them straight away; callers check
    // the pointer for null before using it.
    static DeskBacklog* backlogOf(ScreenSession& session) {
        DeskBacklog* backlog = nullptr;
        settleFor(session, [&] {
            backlog = session.window()->findChild<DeskBacklog*>();
            return backlog != nullptr && backlog->epicsButton() != nullptr && backlog->createSprintButton() != nullptr;
        }, 10000);
        return backlog;
    }
};

TEST_F(BacklogStandinTest, TheTabAndItsDialogsInBothThemesAndLanguages) {
    // Two runs and not four: light goes with English, dark with German, so each theme and each
    // language is drawn once.
    for (const auto& [theme, locale] : {std::pair{QStringLiteral("light"), QStringLiteral("en")},
                                        std::pair{QStringLiteral("dark"), QStringLiteral("de")}}) {
        SCOPED_TRACE(theme.toStdString());
        ASSERT_TRUE(standin->reset());
        auto session = start(theme, locale);
        DeskBacklog* backlog = backlogOf(*session);
        ASSERT_NE(backlog, nullptr);
        // The filter needs the id of an epic that exists, so the list is awaited here instead of
        // being read while it may still be loading.
        const QList<ProjectEpic> epics = test::waitFor(session->container().future(projectEpicsProvider(kBacklogProject)));
        ASSERT_FALSE(epics.isEmpty());
        backlog->setEpicFilter(epics.first().id);
        // The filter's chip and the task list arrive separately. Waiting for both keeps the
        // picture from being taken while one of them is still loading.
        ASSERT_TRUE(test::waitUntil([&] {
            session->settle();
            return backlog->epicChip() != nullptr &&
                   session->container().read(taskListProvider(kBacklogProject)).hasValue();
        }, 10000));
        // The filter lives in the project's shared query and not just in the tab, so the query has
        // to hold the same id that the tab was given.
        EXPECT_EQ(session->container().read(taskQueryProvider(kBacklogProject))->epicId, epics.first().id);
        // The check is that the image could be written; what it shows is not compared with
        // anything. The first run gives backlog-light-en.png, the second backlog-dark-de.png.
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("backlog-%1-%2.png").arg(theme, locale))));

        backlog->epicsButton()->click();
        ASSERT_NE(shownWidget<DeskEpicsDialog>(*session), nullptr);
        // The dialog can be up before its list area exists, so the picture waits for the area.
        test::waitUntil([&] {
            session->settle();
            return session->window()->findChild<DeskEpicsDialog*>()->listArea() != nullptr;
        }, 10000);
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("backlog-epics-%1-%2.png").arg(theme, locale))));
        // Each dialog is closed before the next one opens, so the next picture shows one dialog
        // over the tab and not a stack of them.
        closeTopOverlay(*session);

        backlog->createIssueButton()->click();
        DeskCreateIssueDialog* issue = shownWidget<DeskCreateIssueDialog>(*session);
        ASSERT_NE(issue, nullptr);
        issue->setType(QStringLiteral("story"));
        issue->summaryField()->setText(QStringLiteral("Sign-up with a magic link"));
        session->settle();
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("backlog-issue-story-%1-%2.png").arg(theme, locale))));
        // The dialog stays open and only its type changes, so the second picture also shows how
        // the form rearranges itself from a story to an epic.
        issue->setType(QStringLiteral("epic"));
        session->settle();
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("backlog-issue-epic-%1-%2.png").arg(theme, locale))));
        closeTopOverlay(*session);

        const QList<Sprint> sprints = test::waitFor(session->container().future(sprintsProvider(kBacklogProject)));
        Sprint active;
        // An id that is still empty after the loop means that no sprint was active, which the
        // assertion below turns into a clear failure.
        for (const Sprint& s : sprints)
            if (s.status == SprintStatus::active) active = s;
        ASSERT_FALSE(active.id.isEmpty());
        // Launched and not waited for: the form has to stay open while the test goes on to find
        // it, draw it and close it.
        launch("test", editSprint(backlog, session->container(), kBacklogProject, active));
        ASSERT_NE(shownWidget<SprintForm>(*session), nullptr);
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("backlog-sprint-form-%1-%2.png").arg(theme, locale))));
        closeTopOverlay(*session);
        launch("test", completeSprint(backlog, session->container(), kBacklogProject, active, 3));
        ASSERT_NE(shownWidget<SprintCompleteDialog>(*session), nullptr);
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("backlog-complete-%1-%2.png").arg(theme, locale))));
        closeTopOverlay(*session);
    }
}

TEST_F(BacklogStandinTest, ASprintIsCreatedFilledStartedAndCompletedToTheBacklog) {
    auto session = start(QStringLiteral("light"), QStringLiteral("en"));
    DeskBacklog* backlog = backlogOf(*session);
    ASSERT_NE(backlog, nullptr);
    Container& container = session->container();
    const QList<Sprint> before = test::waitFor(container.future(sprintsProvider(kBacklogProject)));
    // Only one sprint runs at a time: the demo's active one ends first.
    const auto api = container.read(sprintsApiProvider);
    // These calls go straight to the service, past the tab and the sprint list that the container
    // already holds.
    for (const Sprint& s : before)
        if (s.status == SprintStatus::active) test::waitFor(api->complete(kBacklogProject, s.id, std::nullopt));
    // Without this the container could go on showing the sprint as active after the service has
    // completed it.
    refreshSprints(container, kBacklogProject);

    backlog->createSprintButton()->click();
    // The number follows the count of all sprints read before the click, whatever their status:
    // with 3 of them the new one is "Sprint 4". The name is English, so it depends on the locale
    // the session started with.
    const QString name = QStringLiteral("Sprint %1").arg(before.size() + 1);
    Sprint sprint;
    // The service gives the new sprint its id, so it is found by name. The lambda fills in
    // `sprint` on the way, and a list that is still loading counts as not there yet.
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        const AsyncValue<QList<Sprint>> now = container.read(sprintsProvider(kBacklogProject));
        if (!now.hasValue()) return false;
        for (const Sprint& s : now.value())
            if (s.name == name) sprint = s;
        return !sprint.id.isEmpty();
    }, 10000));

    // An issue added from the sprint's row (its group shows once it holds a task, so the row's action is
    // used when the row is there).
    TaskGroupHeader* row = backlog->taskList()->groupHeader(sprint.id);
    // Both ways lead to the same dialog with the new sprint as its target. The callback is tested
    // as well as the row, since a header need not offer the action.
    if (row && row->inputs().createIssue) row->inputs().createIssue(sprint);
    else launch("test", showCreateIssueDialog(backlog, container, kBacklogProject, sprint.id, sprint.name));
    DeskCreateIssueDialog* dialog = shownWidget<DeskCreateIssueDialog>(*session);
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->summaryField()->lineEdit(), QStringLiteral("Password rules"));
    dialog->createButton()->click();
    // Gives the names of a group's tasks in list order. The result is empty for a loading list, a
    // missing group and a group without tasks alike, so callers poll it and do not rely on a
    // single read.
    auto sprintTaskIds = [&](const QString& groupId) {
        QStringList names;
        const AsyncValue<QList<TaskGroup>> list = container.read(taskListProvider(kBacklogProject));
        if (!list.hasValue()) return names;
        for (const TaskGroup& g : list.value())
            if (g->id == groupId)
                for (const TaskItem& t : g->tasks) names << t->name;
        return names;
    };
    // The held data and the header on screen can change at different moments. Both are needed,
    // because the next step uses the header's callbacks.
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        return sprintTaskIds(sprint.id).contains(QStringLiteral("Password rules")) &&
               backlog->taskList()->groupHeader(sprint.id) != nullptr;
    }, 10000));

    TaskGroupHeader* header = backlog->taskList()->groupHeader(sprint.id);
    ASSERT_TRUE(header->inputs().start);
    header->inputs().start(sprint);
    // Starting runs through the service, so the test waits until the sprint list itself reports
    // the new status. By now the id is known and is used in place of the name.
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        const AsyncValue<QList<Sprint>> now = container.read(sprintsProvider(kBacklogProject));
        if (!now.hasValue()) return false;
        for (const Sprint& s : now.value())
            if (s.id == sprint.id) return s.status == SprintStatus::active;
        return false;
    }, 10000));

    // The header is looked up again because the list may have been rebuilt after the start, which
    // would leave the earlier pointer dangling.
    header = backlog->taskList()->groupHeader(sprint.id);
    ASSERT_NE(header, nullptr);
    // The local `sprint` still describes the state before the start, so the header's own value is
    // taken. It is a copy and stays valid if the header is replaced.
    Sprint started = *header->inputs().sprint;
    header->inputs().complete(started);
    SprintCompleteDialog* complete = shownWidget<SprintCompleteDialog>(*session);
    ASSERT_NE(complete, nullptr);
    // The backlog is the first choice; the planned sprints follow it.
    auto* choice = static_cast<PlanningChoiceBox*>(complete->choiceBox());
    EXPECT_EQ(choice->choices().first().id, std::nullopt);
    // Picks the backlog explicitly, so the steps below do not depend on which entry the dialog
    // preselects.
    choice->showId(std::nullopt);
    complete->completeButton()->click();
    // Completion shows in two places: the unfinished task turns up in the "Unmapped" group, and
    // the sprint's header is gone from the list.
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        return sprintTaskIds(QStringLiteral("Unmapped")).contains(QStringLiteral("Password rules")) &&
               backlog->taskList()->groupHeader(sprint.id) == nullptr;
    }, 10000));
}

// Every planning dialog by keyboard: it opens on its first control, Tab visits only named controls, in reading
// order (line by line, left to right within a line) and comes back round, and Escape closes it.
TEST_F(BacklogStandinTest, PlanningDialogsWalkByKeyboardInReadingOrder) {
    auto session = start(QStringLiteral("light"), QStringLiteral("en"));
    DeskBacklog* backlog = backlogOf(*session);
    ASSERT_NE(backlog, nullptr);
    // QApplication::focusWidget() gives a widget only while the application has an active window,
    // so the window is activated before focus is followed.
    session->window()->activateWindow();
    QApplication::setActiveWindow(session->window());
    const QString releasesTab = QStringLiteral("/projects/") + kBacklogProject + QStringLiteral("?tab=releases");
    // Filled in by the "release form" case and used by those after it.
    DeskReleases* releases = nullptr;
    // A list that is still loading and a project without releases both come back empty; the caller
    // asserts that there is something to open.
    auto releaseList = [&] {
        const AsyncValue<QList<ProjectRelease>> held = session->container().read(releasesProvider(kBacklogProject));
        return held.hasValue() ? held.value() : QList<ProjectRelease>();
    };
    // Asks the accessibility interface and not the widget's property, so a name that Qt derives,
    // such as a button's text, counts too.
    auto accessibleName = [](QWidget* w) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        return a ? a->text(QAccessible::Name) : QString();
    };
    struct Case {
        const char* name;
        std::function<void()> open;
        QString firstName;  // the accessible name of the control focused when it opens
    };
    // The cases share one session and their order matters. The first two click buttons on the
    // backlog tab, the third moves to the releases tab and sets `releases`, and the rest build on
    // that page.
    const QList<Case> cases{
        {"create issue", [&] { backlog->createIssueButton()->click(); }, QStringLiteral("Summary")},
        {"epics", [&] { backlog->epicsButton()->click(); }, QStringLiteral("Create Epic")},
        {"release form",
         [&] {
             session->go(releasesTab);
             releases = shownWidget<DeskReleases>(*session);
             ASSERT_NE(releases, nullptr);
             releases->openForm(std::nullopt);
         },
         QStringLiteral("Version name")},
        {"work picker",
         [&] {
             // The Escape that ended the previous case closed the form, so it is opened afresh to
             // reach the picker.
             releases->openForm(std::nullopt);
             DeskReleaseForm* form = shownWidget<DeskReleaseForm>(*session);
             ASSERT_NE(form, nullptr);
             form->addWorkButton()->click();
             // Focus is expected on the first row, so the picker must have its scroll area before
             // the walk begins.
             settleFor(*session, [&] {
                 auto* picker = session->window()->findChild<DeskWorkPicker*>();
                 return picker && picker->findChild<QScrollArea*>() != nullptr;
             }, 10000);
         },
         QStringLiteral("Plan the beta feedback round, TLW-6 · To do")},  // the first row, not Cancel
        {"release detail",
         [&] {
             closeTopOverlay(*session);  // the form the picker was opened from
             const QList<ProjectRelease> list = releaseList();
             ASSERT_FALSE(list.isEmpty());
             releases->openDetail(list.last());
             // The detail is ready for the walk once a row with its remove button is there; before
             // that the round would miss those controls. The tooltip is matched in English, as the
             // session was started.
             settleFor(*session, [&] {
                 auto* detail = session->window()->findChild<DeskReleaseDetail*>();
                 if (!detail) return false;
                 for (TlIconButton* b : detail->findChildren<TlIconButton*>())
                     if (b->toolTip() == QStringLiteral("Remove from release")) return true;
                 return false;
             }, 10000);
         },
         QStringLiteral("Edit release")},
        {"estimate",
         [&] {
             // The lambda captures nothing because it is a temporary, gone while the coroutine is
             // still waiting. The parameter and `current`, 95 minutes, live in the coroutine's own
             // frame.
             launch("test", [](QWidget* w) -> QCoro::Task<> {
                 const std::chrono::minutes current(95);
                 co_await showEstimateDialog(w, current);
             }(releases));
         },
         QStringLiteral("Hours")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        // An ASSERT inside `open` leaves only that lambda, so the test itself has to stop here
        // before it works with a dialog that never opened.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(settleFor(*session, [&] { return topOverlay(*session) != nullptr; }, 10000));
        session->settle();
        QWidget* first = QApplication::focusWidget();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(accessibleName(first), c.firstName);
        QWidget* top = session->window();
        QList<QWidget*> stops{first};
        // Thirty steps are the limit in case focus never returns. With five controls the fifth Tab
        // lands on the first one again and `stops` holds five entries; the check after the loop
        // reports a round that did not close.
        for (int i = 0; i < 30; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            session->settle();
            if (QApplication::focusWidget() == first) break;
            stops.append(QApplication::focusWidget());
        }
        EXPECT_EQ(QApplication::focusWidget(), first) << "Tab does not come back round";
        // The round read from the dialog's top.
        auto place = [&](QWidget* w) { return w->mapTo(top, QPoint(0, w->height() / 2)); };
        // Focus may open in the middle of the dialog. Stops are compared by the height of their
        // middle and then by their left edge, and the round is turned to begin at the topmost:
        // Summary, Create, Close with Close at the top becomes Close, Summary, Create.
        const auto topmost = std::min_element(stops.begin(), stops.end(), [&](QWidget* a, QWidget* b) {
            return std::pair(place(a).y(), place(a).x()) < std::pair(place(b).y(), place(b).x());
        });
        std::rotate(stops.begin(), topmost, stops.end());
        for (int i = 0; i < stops.size(); ++i) {
            QWidget* w = stops.at(i);
            // Tab must stay inside the dialog and not reach the page behind it.
            EXPECT_TRUE(topOverlay(*session)->isAncestorOf(w)) << w->metaObject()->className();
            EXPECT_FALSE(accessibleName(w).isEmpty()) << w->metaObject()->className();
            // The topmost stop has nothing before it to compare with. The step from the last stop
            // back to it goes upwards and is left out on purpose.
            if (i == 0) continue;
            const QRect a(stops.at(i - 1)->mapTo(top, QPoint()), stops.at(i - 1)->size());
            const QRect b(w->mapTo(top, QPoint()), w->size());
            // Controls of different heights may be a little off centre, so 2 pixels are allowed:
            // centres at 100 and 101 share a line and must then run left to right, while 103 is
            // the next line.
            const bool nextLine = b.center().y() > a.center().y() + 2;
            const bool sameLine = std::abs(b.center().y() - a.center().y()) <= 2;
            EXPECT_TRUE(nextLine || (sameLine && b.x() > a.x()))
                << accessibleName(stops.at(i - 1)).toStdString() << " then " << accessibleName(w).toStdString();
        }
        // The dialog's controls go with it: asked about only while they still exist.
        const QPointer<QWidget> firstStop = first;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // Closed can mean no overlay at all, a first control already destroyed, or another overlay
        // now on top, as with the form beneath the work picker. The null test comes before
        // isAncestorOf, which needs a living widget.
        EXPECT_TRUE(settleFor(*session, [&] { return topOverlay(*session) == nullptr || !firstStop ||
                                                    !topOverlay(*session)->isAncestorOf(firstStop); }, 5000));
    }
}

}  // namespace
}  // namespace tallowen
