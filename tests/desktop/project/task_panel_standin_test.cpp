// The task panel on the project page over the stand-in: a task opened from the list is renamed, gets a new
// status and a ticked sub-task, and keeps all three when opened again; a refused edit comes back with a
// notice; a read-only task offers no editor; the delete asks, deletes, closes and then says so. The panel,
// a sub-task, the activity tab and the status sheet are rendered in both themes and two languages.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAccessible>
#include <QApplication>
#include <QScrollArea>
#include <QTest>
#include <QTextEdit>

#include "core/state/state.h"
#include "core/widgets/tl_check.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_state_views.h"
#include "desktop/navigation/desk_router.h"
#include "features/tasks/presentation/task_fields_screen.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_text_area.h"
#include "desktop/pages/project/desk_project_page.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/task_list_controller.h"
#include "features/tasks/application/task_detail_controller.h"
#include "features/tasks/application/task_sections.h"
#include "features/tasks/presentation/panel/comment_composer.h"
#include "features/tasks/presentation/panel/desk_task_panel.h"
#include "features/tasks/presentation/panel/task_field_list.h"
#include "features/tasks/presentation/panel/task_field_values.h"
#include "features/tasks/presentation/panel/task_activity_view.h"
#include "features/tasks/presentation/panel/task_panel_header.h"
#include "features/tasks/presentation/panel/task_stepper.h"
#include "features/tasks/presentation/widgets/editable_title.h"
#include "features/tasks/presentation/widgets/field_pickers.h"
#include "features/tasks/presentation/widgets/subtasks_card.h"
#include "features/time/application/running_timers.h"
#include "features/time/presentation/timer_views.h"
#include "core/widgets/tl_state_views.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/async_wait.h"

namespace tallowen {
namespace {

using render::ScreenSession;

const QString kPanelProject = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");
const QString kSyncTask = QStringLiteral("3b55644d-f8aa-4528-a1c8-b9ea723abb1b");      // two sub-tasks
const QString kSyncSubtask = QStringLiteral("bc776eab-c211-4a31-804b-60e6ecac0e84");   // a sub-task of it

// Each test owns its session as a local, and the helpers take it by reference. They look widgets
// up anew on every call, because navigation and reloads can replace the page, its panel and the
// sections in it.
class TaskPanelStandinTest : public render::StandinScreenTest {
protected:
    std::unique_ptr<ScreenSession> open(const QString& location, const QString& theme = QStringLiteral("light"),
                                        const QString& locale = QStringLiteral("en")) {
        return startScreen({.location = location, .theme = theme, .locale = locale, .size = QSize(1280, 800)});
    }
    // The project page on its list tab with the task in the query, which is what opens the panel
    // beside the list. Leaving out the task part, as some tests do, gives the same page without a
    // panel.
    static QString taskLocation(const QString& taskId) {
        return QStringLiteral("/projects/") + kPanelProject + QStringLiteral("?tab=tasks-list&task=") + taskId;
    }
    // Null both when no project page is in the window and when the page has no panel, so it also
    // serves to check that the panel has closed. The pointer should not be kept over a navigation.
    static DeskTaskPanel* panelOf(ScreenSession& session) {
        auto* page = session.window()->findChild<DeskProjectPage*>();
        return page ? page->taskPanel() : nullptr;
    }
    // Waits up to ten seconds for the panel to have its data form and a title block. Sections that
    // load on their own, such as the sub-tasks or the parent's link, may still be missing then and
    // need a wait of their own.
    static bool loaded(ScreenSession& session) {
        return settleFor(session, [&] {
            DeskTaskPanel* panel = panelOf(session);
            return panel && panel->form() == QStringLiteral("data") && panel->titleBlock();
        }, 10000);
    }
    // Reads the provider's present state without waiting or asking the service again, so call it
    // once loaded() has succeeded.
    static TaskDetail detailOf(ScreenSession& session, const QString& taskId) {
        return session.container().read(taskDetailProvider(TaskDetailKey{kPanelProject, taskId})).value();
    }
    // The header's delete, asked and confirmed.
    static void confirmDeleteInPanel(ScreenSession& session) {
        // The confirmation is an overlay on the window's host. Closing it with true gives the
        // answer that confirming gives. The assertion in between ends only this helper on failure,
        // not the test that called it.
        panelOf(session)->header()->confirmDelete();
        session.settle();
        TlOverlayHost* overlays = TlOverlayHost::find(session.window());
        ASSERT_NE(overlays->top(), nullptr);
        overlays->top()->close(QVariant(true));
    }
};

TEST_F(TaskPanelStandinTest, EditsMadeInThePanelAreKeptWhenTheTaskOpensAgain) {
    auto session = open(taskLocation(kSyncTask));
    ASSERT_TRUE(loaded(*session));
    DeskTaskPanel* panel = panelOf(*session);
    EXPECT_TRUE(panel->canEdit());
    EXPECT_TRUE(panel->fileDropEnabled());
    ASSERT_NE(panel->header()->stepper(), nullptr);  // opened from the list: it steps through the list

    // Rename (keys and focus reach the window as on a desktop, where it is the active window).
    session->window()->activateWindow();
    // Focus is given only within the active window, and the rename depends on the editor gaining
    // and then losing it.
    QApplication::setActiveWindow(session->window());
    session->settle();
    QTextEdit* field = panel->titleBlock()->title()->editor();
    ASSERT_NE(field, nullptr);
    field->setFocus();
    session->settle();
    ASSERT_TRUE(field->hasFocus());
    // The spaces around the name are deliberate. Losing the focus commits the edit, and the name
    // that arrives is trimmed: "  Build the sync engine " becomes "Build the sync engine".
    field->setPlainText(QStringLiteral("  Build the sync engine "));
    field->clearFocus();
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        return detailOf(*session, kSyncTask)->name == QStringLiteral("Build the sync engine");
    }, 10000));

    // Status: the pill's menu entry "Done".
    TaskMenuPill* status = panel->titleBlock()->statusPill();
    ASSERT_TRUE(status->isMenuEnabled());
    // The entry is found by its label, so the order of the project's statuses does not matter. It
    // stays -1 when there is no such entry, and the assertion stops the test before choose() gets
    // it.
    int done = -1;
    for (int i = 0; i < status->options().size(); ++i)
        if (status->options().at(i).label == QStringLiteral("Done")) done = i;
    ASSERT_GE(done, 0);
    // Kept to see the status change, since the id of the new one is not known beforehand. A task
    // without a status counts as an empty id.
    const QString before = detailOf(*session, kSyncTask)->statusId.value_or(QString());
    status->choose(done);
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        return detailOf(*session, kSyncTask)->statusId.value_or(QString()) != before;
    }, 10000));
    // The id taken after the change is what the reopened task is compared with, so the check does
    // not lean on the label.
    const QString doneId = *detailOf(*session, kSyncTask)->statusId;

    // Tick the sub-task that is not done yet.
    auto* card = panel->body()->findChild<SubtasksCard*>();
    ASSERT_NE(card, nullptr);
    // Asserted because the second check is clicked by its index below.
    ASSERT_EQ(card->checks().size(), 2);
    EXPECT_EQ(card->progressLabel()->text(), QStringLiteral("1 of 2 done"));
    card->checks().at(1)->click();
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        // The card is looked up on every round, as a reload may replace it; the pointer from
        // before the click is not used again.
        auto* shown = panelOf(*session)->body()->findChild<SubtasksCard*>();
        return shown && shown->progressLabel()->text() == QStringLiteral("2 of 2 done");
    }, 10000));

    // Closed and opened again: everything comes from the service once more.
    session->go(QStringLiteral("/projects/") + kPanelProject + QStringLiteral("?tab=tasks-list"));
    session->settle();
    EXPECT_EQ(panelOf(*session), nullptr);
    // The panel was gone in between, so the old pointer is dead and is taken again once the task
    // has loaded.
    session->go(taskLocation(kSyncTask));
    ASSERT_TRUE(loaded(*session));
    panel = panelOf(*session);
    EXPECT_EQ(panel->titleBlock()->title()->text(), QStringLiteral("Build the sync engine"));
    EXPECT_EQ(detailOf(*session, kSyncTask)->statusId, doneId);
    // The card's progress is waited for rather than checked at once, because loaded() does not
    // cover the sub-tasks.
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        auto* shown = panelOf(*session)->body()->findChild<SubtasksCard*>();
        return shown && shown->progressLabel()->text() == QStringLiteral("2 of 2 done");
    }, 10000));
}

TEST_F(TaskPanelStandinTest, AGuestMeetsNoAccessForATaskOfAProjectTheyMayNotOpen) {
    // Eve, the guest, is a member of the data warehouse project only.
    const QString task = QStringLiteral("/projects/") + kPanelProject + QStringLiteral("/tasks/") + kSyncTask;
    // Five ways to the same task: the short link, the panel beside the list, the task's own page,
    // and its time and fields pages. Each starts a session of its own as the guest, so one refusal
    // cannot carry over to the next.
    for (const QString& location : {QStringLiteral("/t/") + kSyncTask, taskLocation(kSyncTask), task,
                                    task + QStringLiteral("/time"), task + QStringLiteral("/fields")}) {
        auto session = startScreen({.location = location, .user = QStringLiteral("guest")});
        // Only a visible error with the no-access face counts; another kind of error, or one that
        // is hidden, does not satisfy the wait.
        const auto noAccess = [&] {
            for (TlErrorState* error : session->window()->findChildren<TlErrorState*>())
                if (error->isVisible() && error->face() == ErrorFace::noAccess) return true;
            return false;
        };
        EXPECT_TRUE(settleFor(*session, noAccess, 10000)) << location.toStdString();
        // A panel object may exist as long as it is hidden, so the check is on visibility and not
        // on presence.
        for (DeskTaskPanel* panel : session->window()->findChildren<DeskTaskPanel*>())
            EXPECT_FALSE(panel->isVisible()) << location.toStdString();
    }
}

TEST_F(TaskPanelStandinTest, TheHeaderStartsAndStopsTheTasksTimer) {
    auto session = open(taskLocation(kSyncTask));
    ASSERT_TRUE(loaded(*session));
    auto* chip = qobject_cast<TimerChip*>(panelOf(*session)->header()->timerChip());
    ASSERT_NE(chip, nullptr);
    EXPECT_TRUE(chip->isVisible());
    EXPECT_FALSE(chip->isRunning());
    // Looks for the task among the running timers held by the provider. While there is no list
    // yet, valueOrNull() gives null and the task counts as not running.
    const auto runningOnTask = [&] {
        const AsyncValue<QList<RunningTimer>> value = session->container().read(runningTimersProvider);
        const QList<RunningTimer>* timers = value.valueOrNull();
        return timers && std::any_of(timers->cbegin(), timers->cend(),
                                     [](const RunningTimer& t) { return t->taskId == kSyncTask; });
    };
    chip->click();
    session->settle();
    // The seed left a timer running on another task: starting this one asks to switch.
    if (TlOverlayRoute* ask = topOverlay(*session)) ask->close(QVariant(true));
    ASSERT_TRUE(settleFor(*session, runningOnTask, 10000));
    // Taken from the header again, since starting the timer may have replaced the chip that was
    // clicked.
    chip = qobject_cast<TimerChip*>(panelOf(*session)->header()->timerChip());
    ASSERT_NE(chip, nullptr);
    EXPECT_TRUE(chip->isRunning());
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("task-panel-timer-light-en.png"))));
    // The same chip works both ways: clicked while running, it stops the timer.
    chip->click();
    EXPECT_TRUE(settleFor(*session, [&] { return !runningOnTask(); }, 10000));
}

TEST_F(TaskPanelStandinTest, MoreActionsOpenTheTasksAllFieldsPage) {
    auto session = open(taskLocation(kSyncTask));
    ASSERT_TRUE(loaded(*session));
    TlIconButton* more = panelOf(*session)->header()->moreButton();
    ASSERT_NE(more, nullptr);
    more->click();
    session->settle();
    // The popover is found through the button it belongs to, so another popover in the window
    // could not be taken for it.
    TlPopover* popover = TlPopover::openFor(more);
    ASSERT_NE(popover, nullptr);
    auto* menu = popover->findChild<TlPopoverMenu*>();
    ASSERT_NE(menu, nullptr);
    // Guards first(), which must not be called on an empty list.
    ASSERT_FALSE(menu->items().isEmpty());
    EXPECT_EQ(menu->items().first()->label(), QStringLiteral("All fields"));
    menu->items().first()->click();
    TaskFieldsScreen* fields = nullptr;
    // The condition also assigns the pointer it tests, so fields is set once the wait succeeds.
    ASSERT_TRUE(settleFor(*session, [&] { return (fields = session->window()->findChild<TaskFieldsScreen*>()) != nullptr; },
                          10000));
    EXPECT_TRUE(fields->isVisible());
    EXPECT_EQ(session->container().read(deskRouterProvider)->location(),
              QStringLiteral("/projects/") + kPanelProject + QStringLiteral("/tasks/") + kSyncTask + QStringLiteral("/fields"));
}

TEST_F(TaskPanelStandinTest, ARefusedEditComesBackWithANotice) {
    auto session = open(taskLocation(kSyncTask));
    ASSERT_TRUE(loaded(*session));
    TaskMenuPill* priority = panelOf(*session)->titleBlock()->priorityPill();
    const std::optional<QString> before = detailOf(*session, kSyncTask)->priorityId;
    // Any option but the selected one will do; the loop ends with the last such one. Choosing the
    // present priority would change nothing and leave no write to refuse.
    int other = -1;
    for (int i = 0; i < priority->options().size(); ++i)
        if (!priority->options().at(i).selected) other = i;
    ASSERT_GE(other, 0);
    // The options' squares are the palette's priority levels, read when the menu paints, so they follow a
    // change of theme; they were copied when the pill was made.
    for (const TaskMenuPill::Option& option : priority->options()) EXPECT_NE(option.colorRole, nullptr) << option.label.toStdString();
    // Armed just before the choice, so that the write refused is the priority's and not an earlier
    // one.
    ASSERT_TRUE(standin->refuseNextTaskWrite());
    priority->choose(other);
    TlNoticeHost* host = TlNoticeHost::of(panelOf(*session));
    ASSERT_NE(host, nullptr);
    // The notice is what tells that the refusal has arrived. Only then does the comparison below
    // show that the old priority was put back; before that it could pass or fail by timing.
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        return host->hasNotice();
    }, 10000));
    EXPECT_EQ(host->noticeKind(), TlNoticeKind::error);
    EXPECT_EQ(detailOf(*session, kSyncTask)->priorityId, before);
}

TEST_F(TaskPanelStandinTest, ASubtaskShowsItsParentAndNoStepper) {
    // Four passes of two themes by two languages, each in a new session and each saving three
    // pictures: the sub-task's panel, the parent's activity and the status sheet.
    for (const char* theme : {"light", "dark"}) {
        for (const char* locale : {"en", "de"}) {
            auto session = open(taskLocation(kSyncSubtask), QString::fromLatin1(theme), QString::fromLatin1(locale));
            ASSERT_TRUE(loaded(*session));
            DeskTaskPanel* panel = panelOf(*session);
            // Unlike the parent task, which steps through the list, a sub-task opened the same way
            // gets no stepper.
            EXPECT_EQ(panel->header()->stepper(), nullptr);
            // The link to the parent can come after the panel's own data, so it has a wait of its
            // own before the picture is taken.
            ASSERT_TRUE(test::waitUntil([&] {
                session->settle();
                return panelOf(*session)->titleBlock()->parentLink() != nullptr;
            }, 10000));
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("task-panel-subtask-%1-%2.png").arg(theme, locale))));

            // The activity tab: every kind of change the stand-in records, the creation last.
            panel->setTab(TaskPanelTab::activity);
            session->settle();
            EXPECT_FALSE(panel->composerSlot()->isVisible());
            // Moves to the parent task within the same session. The panel may be another one from
            // here on, so it is asked for again and the pointer above is left alone.
            session->go(taskLocation(kSyncTask));
            ASSERT_TRUE(loaded(*session));
            panelOf(*session)->setTab(TaskPanelTab::activity);
            auto* activity = panelOf(*session)->body()->findChild<TaskActivityView*>();
            // findChild() searches below a widget and never returns the widget itself, so the view
            // being the body is a case of its own.
            if (!activity) activity = qobject_cast<TaskActivityView*>(panelOf(*session)->body());
            ASSERT_NE(activity, nullptr);
            ASSERT_TRUE(test::waitUntil([&] {
                session->settle();
                // An exact count: a change the view leaves out or shows twice keeps the wait from
                // ending. The creation stands last because the newest line comes first.
                return activity->lines().size() == 17;
            }, 10000));
            EXPECT_TRUE(activity->lines().last().sentence.contains(QStringLiteral("Ada")));
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("task-panel-activity-%1-%2.png").arg(theme, locale))));

            // The status sheet over the window, with the project's statuses.
            const QList<StatusOption> statuses =
                session->container().read(taskStatusesProvider(kPanelProject)).value();
            // The sheet's answer is still pending here. Waiting for it now would not end, since
            // nothing has closed the sheet; the picture is taken first, then the sheet is closed,
            // then the answer is read.
            auto sheet = showStatusSheet(session->window(), statuses, statuses.first()->id);
            session->settle();
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("status-sheet-%1-%2.png").arg(theme, locale))));
            StatusSheet* shown = session->window()->findChild<StatusSheet*>();
            ASSERT_NE(shown, nullptr);
            // Closed without a value, which arrives as nullopt: the person left the sheet without
            // choosing a status.
            TlOverlayRoute::of(shown)->close();
            EXPECT_EQ(test::waitFor(std::move(sheet)), std::nullopt);
        }
    }
}

TEST_F(TaskPanelStandinTest, AReadOnlyTaskOffersNoEditorButTakesFiles) {
    // "Plan the beta feedback round" is read-only for the owner's assignee scope.
    auto session = open(QStringLiteral("/projects/") + kPanelProject + QStringLiteral("?tab=tasks-list"));
    // The list is opened first without a task because the id of the read-only one is not known
    // beforehand; it is looked up by name in the loaded groups.
    const QList<TaskGroup> groups = session->container().read(taskListProvider(kPanelProject)).value();
    QString scoped;
    for (const TaskGroup& group : groups)
        for (const TaskItem& task : group->tasks)
            if (task->name == QStringLiteral("Plan the beta feedback round")) scoped = task->id;
    // An empty id would open the list with no task, and the wait for the panel would run out
    // without saying why.
    ASSERT_FALSE(scoped.isEmpty());
    session->go(taskLocation(scoped));
    ASSERT_TRUE(loaded(*session));
    DeskTaskPanel* panel = panelOf(*session);
    // Editing, deleting and adding files are decided separately: this task refuses the first and
    // allows the other two. That is why the more button stays while the title, the pills and the
    // sub-task field are closed to edits.
    EXPECT_FALSE(panel->canEdit());
    EXPECT_TRUE(panel->canDelete());
    EXPECT_TRUE(panel->fileDropEnabled());
    EXPECT_FALSE(panel->titleBlock()->title()->isEditable());
    EXPECT_FALSE(panel->titleBlock()->statusPill()->isMenuEnabled());
    EXPECT_FALSE(panel->titleBlock()->priorityPill()->isMenuEnabled());
    EXPECT_EQ(panel->body()->findChild<SubtasksCard*>()->addField(), nullptr);
    EXPECT_NE(panel->header()->moreButton(), nullptr);
}

TEST_F(TaskPanelStandinTest, DeleteAsksThenDeletesClosesAndSaysSo) {
    auto session = open(taskLocation(kSyncSubtask));
    ASSERT_TRUE(loaded(*session));
    // A refused delete: the panel stays with the error.
    ASSERT_FALSE(standin->addFault(test::StandinFault{.method = "DELETE", .path = QStringLiteral("/api/v1/tasks/*"),
                                                        .status = 403})
                     .isEmpty());
    confirmDeleteInPanel(*session);
    // Fetched while the panel is there. The same host is asked again after the panel has closed,
    // so the notice about the delete has to live outside the panel.
    TlNoticeHost* host = TlNoticeHost::of(panelOf(*session));
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        return host->hasNotice() && host->noticeKind() == TlNoticeKind::error;
    }, 20000));
    ASSERT_NE(panelOf(*session), nullptr);
    // Without this the error would still be up, and the next wait for a notice could be met by the
    // old one.
    host->dismiss();

    ASSERT_TRUE(standin->clearFaults());
    confirmDeleteInPanel(*session);
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        // Both are needed: the panel gone and a notice shown. Either alone would also be true
        // halfway through.
        return panelOf(*session) == nullptr && host->hasNotice();
    }, 10000));
    EXPECT_EQ(host->noticeText(), QStringLiteral("Task deleted"));
    // The refused request and the accepted one.
    EXPECT_EQ(standin->requests(QStringLiteral("/api/v1/tasks/") + kSyncSubtask, "DELETE").size(), 2);
}

TEST_F(TaskPanelStandinTest, ADeleteAnsweredAfterThePageClosedTouchesNothingOfIt) {
    // The delete is still on its way when the person goes Home: the project page and its panel are gone
    // when the reply comes, and the close action of the page must not run on them.
    auto session = open(taskLocation(kSyncSubtask));
    ASSERT_TRUE(loaded(*session));
    // The reply is held back for 1500 ms, which leaves time to see the request arrive and to leave
    // the page before it is answered.
    ASSERT_FALSE(standin->addFault(test::StandinFault{.method = "DELETE", .path = QStringLiteral("/api/v1/tasks/*"),
                                                        .delayMs = 1500})
                     .isEmpty());
    confirmDeleteInPanel(*session);
    const QString deletePath = QStringLiteral("/api/v1/tasks/") + kSyncSubtask;
    ASSERT_TRUE(test::waitUntil([&] {
        QCoreApplication::processEvents();
        return !standin->requests(deletePath, "DELETE").isEmpty();
    }, 10000));
    session->go(QStringLiteral("/home"));
    // Widgets released with deleteLater() are deleted now instead of at some later turn of the
    // event loop. The reply then meets a page that is truly gone, and the lookup below cannot find
    // one that is only waiting to be deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(session->window()->findChild<DeskProjectPage*>(), nullptr);
    // There is no panel left to start from, so the host is found through the window. It outlives
    // the page, and the person still learns on the home page that the task was deleted.
    auto* host = session->window()->findChild<TlNoticeHost*>();
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        return host->hasNotice();
    }, 10000));
    EXPECT_EQ(host->noticeText(), QStringLiteral("Task deleted"));
}

TEST_F(TaskPanelStandinTest, StatesTabsAndTheComposerPlace) {
    // Nothing loaded and the read fails: the error with a retry, which loads it.
    test::StandinFault fault{.method = "GET", .path = QStringLiteral("/api/v1/tasks/info"), .status = 404};
    // The fault must last until it is taken away, because the number of reads before the error
    // shows is not fixed. Its id is kept to remove exactly this one.
    fault.sticky = true;
    const QString faultId = standin->addFault(fault);
    ASSERT_FALSE(faultId.isEmpty());
    auto session = open(taskLocation(kSyncTask) + QStringLiteral("&comment=c1"));
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        return panelOf(*session) && panelOf(*session)->form() == QStringLiteral("error");
    }, 10000));
    ASSERT_TRUE(standin->removeFault(faultId));
    auto* error = qobject_cast<TlErrorState*>(panelOf(*session)->errorView());
    ASSERT_NE(error, nullptr);
    // Sends the signal of the retry button directly. The fault has been removed by then, so the
    // new read succeeds; the other way round it would fail again.
    emit error->retry();
    ASSERT_TRUE(loaded(*session));
    DeskTaskPanel* panel = panelOf(*session);

    // A comment to reveal opens the comments tab, with the composer's place below it.
    EXPECT_EQ(panel->tab(), TaskPanelTab::comments);
    EXPECT_TRUE(panel->composerSlot()->isVisible());
    // The tab buttons stand in the order of the TaskPanelTab values, so int(tab) is the button's
    // index: 1 is the sub-tasks and 2 the comments.
    EXPECT_TRUE(panel->tabButtons().at(2)->isSelected());
    EXPECT_EQ(panel->tabButtons().at(1)->count(), 2);  // the sub-tasks
    // Pairs of a tab and whether the composer shows on it. The info tab comes last, so the
    // composer is seen to come back after three tabs without it.
    for (const auto& [tab, composer] : {std::pair{TaskPanelTab::subtasks, false}, std::pair{TaskPanelTab::time, false},
                                        std::pair{TaskPanelTab::activity, false}, std::pair{TaskPanelTab::info, true}}) {
        panel->tabButtons().at(int(tab))->click();
        session->settle();
        EXPECT_EQ(panel->tab(), tab);
        EXPECT_EQ(panel->composerSlot()->isVisible(), composer) << int(tab);
    }

    // A refresh that fails keeps the loaded task on screen.
    fault.sticky = false;
    fault.status = 500;
    fault.times = 10;
    ASSERT_FALSE(standin->addFault(fault).isEmpty());
    // Starts a new read of a task that is already loaded. The provider then carries an error, yet
    // the panel keeps its data form and the title it had.
    session->container().invalidate(*taskDetailProvider(TaskDetailKey{kPanelProject, kSyncTask}));
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        return session->container().read(taskDetailProvider(TaskDetailKey{kPanelProject, kSyncTask})).hasError();
    }, 20000));
    EXPECT_EQ(panelOf(*session)->form(), QStringLiteral("data"));
    EXPECT_EQ(panelOf(*session)->titleBlock()->title()->text(), QStringLiteral("Build the sync service"));
}

TEST_F(TaskPanelStandinTest, TabWalksThePanelInReadingOrder) {
    auto session = open(taskLocation(kSyncTask));
    ASSERT_TRUE(loaded(*session));
    DeskTaskPanel* panel = panelOf(*session);
    session->window()->activateWindow();
    QApplication::setActiveWindow(session->window());
    // The walk must meet the sub-tasks, and they can come in after the panel's data. Starting
    // earlier would walk an order that is still changing.
    ASSERT_TRUE(settleFor(*session, [&] { return panel->findChild<SubtasksCard*>() != nullptr; }, 10000));
    session->settle();
    // Presses Tab on whatever has the focus and returns where it went. The next press starts from
    // there, so repeated calls walk on; setting the focus by hand starts a new walk.
    const auto tab = [&] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        session->settle();
        return QApplication::focusWidget();
    };
    // The header, then the title block, then the tabs, then the tab's body and last the composer, whatever
    // order the sections loaded in.
    panel->header()->closeButton()->setFocus(Qt::TabFocusReason);
    session->settle();
    QWidget* focus = tab();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(panel->titleBlock()->isAncestorOf(focus)) << focus->metaObject()->className();
    // The title's editor is the last stop of its block: the next one is the first tab button.
    panel->titleBlock()->title()->editor()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(tab(), panel->tabButtons().first());
    // The body's scrolling itself is no stop (it has no name and no mark): the first control in it is.
    panel->tabButtons().last()->setFocus(Qt::TabFocusReason);
    focus = tab();
    ASSERT_TRUE(panel->body()->isAncestorOf(focus)) << focus->metaObject()->className();
    EXPECT_EQ(qobject_cast<QScrollArea*>(focus), nullptr);
    auto* composer = panel->composerSlot()->findChild<CommentComposer*>();
    ASSERT_NE(composer, nullptr);
    auto* subtasks = panel->body()->findChild<SubtasksCard*>();
    ASSERT_NE(subtasks, nullptr);
    int steps = 0;
    bool reachedSubtasks = false;
    // Walks until the focus is in the composer's field or is that field itself. The step count is
    // the last condition, so it grows only when another Tab follows. A walk that circles without
    // getting there stops at 300, and the check after the loop fails instead of the test hanging.
    while (!composer->field()->isAncestorOf(focus) && focus != composer->field() && ++steps < 300) {
        // The focus may pass from the body into the composer, but to nothing else on the way. The
        // message names the step and the widget where it strayed.
        ASSERT_TRUE(panel->body()->isAncestorOf(focus) || composer->isAncestorOf(focus) || focus == panel->body())
            << "left the panel's body at step " << steps << ": " << focus->metaObject()->className();
        // Remembers whether the walk ever stood in the sub-tasks, as the focus has long moved on
        // when the loop ends.
        reachedSubtasks = reachedSubtasks || subtasks->isAncestorOf(focus);
        focus = tab();
    }
    EXPECT_LT(steps, 300);
    EXPECT_TRUE(reachedSubtasks);
    EXPECT_FALSE(panel->isAncestorOf(tab()));  // the composer's field is the panel's last stop

    // Every stop of every tab's body is named for assistive technology.
    for (TaskPanelTab shown : {TaskPanelTab::info, TaskPanelTab::subtasks, TaskPanelTab::comments, TaskPanelTab::time,
                               TaskPanelTab::activity}) {
        panel->tabButtons().at(int(shown))->click();
        session->settle();
        // Each tab's walk starts from the last tab button, so the first Tab enters the body just
        // shown, and the composer follows on the tabs that have one.
        panel->tabButtons().last()->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 300; ++i) {
            focus = tab();
            // The walk is over when the focus leaves the panel or there is none; 300 is only the
            // bound for one that never leaves.
            if (!focus || !panel->isAncestorOf(focus)) break;
            // The name is asked of the accessible interface, as a screen reader would get it, so
            // names that a widget class supplies itself count too.
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(focus);
            ASSERT_NE(face, nullptr);
            EXPECT_FALSE(face->text(QAccessible::Name).isEmpty())
                << "tab " << int(shown) << ": " << focus->metaObject()->className();
        }
    }
}

// A field changed by keys rebuilds the field list: the focus stays on the new row's control instead of
// going nowhere with the old one.
TEST_F(TaskPanelStandinTest, WatchingByKeysKeepsTheFocusOnTheRow) {
    auto session = open(taskLocation(kSyncTask));
    ASSERT_TRUE(loaded(*session));
    session->window()->activateWindow();
    QApplication::setActiveWindow(session->window());
    auto* fields = panelOf(*session)->findChild<TaskFieldList*>();
    ASSERT_NE(fields, nullptr);
    // The rows are built once their data is there, so the watchers row is waited for before it is
    // used.
    ASSERT_TRUE(settleFor(*session, [&] { return fields->row(TaskFieldRow::watchers) != nullptr; }, 10000));
    // A QPointer turns null when the old row is deleted. A plain pointer would keep the old
    // address, which the new row might be given, and the wait for a different row could then miss
    // the change.
    QPointer<PanelFieldRow> before = fields->row(TaskFieldRow::watchers);
    auto* link = before->findChild<PanelFieldLink*>();
    ASSERT_NE(link, nullptr);
    // The text is copied now, because the link goes away with its row.
    const QString watch = link->text();
    link->setFocus(Qt::TabFocusReason);
    QTest::keyClick(link, Qt::Key_Return);
    // The key press leads to a rebuild of the list, and a different row in this place is the sign
    // that it has happened. Looking at the focus earlier would find it still on the old link.
    ASSERT_TRUE(settleFor(*session, [&] { return fields->row(TaskFieldRow::watchers) != before; }, 10000));
    session->settle();
    PanelFieldRow* after = fields->row(TaskFieldRow::watchers);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(after->isAncestorOf(focus)) << focus->metaObject()->className();
    // Being somewhere in the row is not enough: the focus must be on the link again, so that
    // Return could undo the change at once.
    ASSERT_NE(qobject_cast<PanelFieldLink*>(focus), nullptr);
    EXPECT_NE(qobject_cast<PanelFieldLink*>(focus)->text(), watch);  // "Watch" became "Stop watching"
}

}  // namespace
}  // namespace tallowen
