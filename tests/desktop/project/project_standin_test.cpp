// The project page over the stand-in's demo project: the task list rendered in both themes and two
// languages, selection and a bulk delete, archive and date change with a filter hiding part of the
// selection, a task added from an add row, a due date picked and cleared on a row, another person's edit
// arriving in the open list, the assignee and label pickers opened from the cells, files dropped on a row,
// and the backlog's sprint headers.
#include <gtest/gtest.h>

#include <algorithm>

#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QJsonArray>
#include <QLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include "core/realtime/socket_providers.h"
#include "core/state/state.h"
#include "core/widgets/tl_accessible.h"
#include "core/theme/tl_theme.h"
#include "core/theme/tl_tones.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_file_drop.h"
#include "core/widgets/tl_table_parts.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_popover.h"
#include "desktop/pages/project/board/desk_board.h"
#include "desktop/pages/project/desk_project_page.h"
#include "core/widgets/tl_sheet.h"
#include "desktop/pages/project/task_list/desk_task_list.h"
#include "desktop/widgets/task_cells.h"
#include "desktop/pages/project/task_list/task_group_header.h"
#include "desktop/pages/project/task_list/task_list_filters.h"
#include "features/sprints/data/sprints_api.h"
#include "features/tasks/presentation/widgets/multi_pickers.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/application/session_life.h"
#include "features/projects/application/project_actions.h"
#include "features/tasks/application/task_list_controller.h"
#include "features/tasks/application/task_query_controller.h"
#include "core/widgets/tl_date_sheet.h"
#include "features/tasks/presentation/widgets/quick_add_sheet.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/async_wait.h"
#include "tests/support/focus_marks.h"
#include "tests/support/realtime_standin.h"
#include "tests/support/service_scope.h"

namespace tallowen {
namespace {

using render::ScreenSession;

const QString kDemoProject = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");

class ProjectStandinTest : public render::StandinScreenTest {
protected:
    // The tab is chosen by the location's query, so no click is needed to reach the list. The
    // caller owns the session; a loop that starts one per theme gets a new window in each pass and
    // has to look its widgets up again.
    std::unique_ptr<ScreenSession> start(const QString& theme = QStringLiteral("light"),
                                         const QString& locale = QStringLiteral("en")) {
        return startScreen({.location = QStringLiteral("/projects/") + kDemoProject + QStringLiteral("?tab=tasks-list"),
                            .theme = theme,
                            .locale = locale});
    }
    // Null when the window holds no list, which the Tab order test uses to tell the list from the
    // board. With two lists in the window findChild gives just one of them, so the backlog test
    // keeps its own pointer to the second.
    static DeskTaskList* listOf(ScreenSession& session) { return session.window()->findChild<DeskTaskList*>(); }
    // A plain widget is enough for setting the focus and walking the Tab stops. Tests that need
    // the tabs or the header look the DeskProjectPage up themselves.
    static QWidget* page(QWidget* window) { return window->findChild<DeskProjectPage*>(); }
    // Keys reach the window as they would on a desktop, where it is the active window.
    static void activate(ScreenSession& session) {
        // This is a request that the window system may carry out late or not at all.
        session.window()->activateWindow();
        // Sets Qt's own idea of the active window directly. Without an active window focusWidget()
        // and hasFocus() do not follow setFocus(), and the tests that send keys to the focused
        // widget would have no target.
        QApplication::setActiveWindow(session.window());
        session.settle();
    }
    // The cell of a column in the first row.
    static TaskCell* firstRowCell(DeskTaskList* list, const QString& columnKey) {
        const QList<TlColumnSpec>& columns = list->table()->columnSpecs();
        // A column has the same index in the specs and in the row's cells, so the i found by key
        // goes straight to cellWidgetAt. Null comes back for an unknown key, for a first row
        // without a widget, or for a cell that is not a TaskCell; callers assert before they tap.
        for (int i = 0; i < columns.size(); ++i)
            if (columns.at(i).key == columnKey && list->table()->rowWidget(0))
                return qobject_cast<TaskCell*>(list->table()->rowWidget(0)->cellWidgetAt(i));
        return nullptr;
    }
    // The task's assignee ids or label ids as the list shows them.
    static QStringList firstRowIds(DeskTaskList* list, bool labels) {
        QStringList ids;
        // Taken from the table's row data and not from the drawn cells, so the count does not
        // depend on how many avatars or labels fit in a cell. The list must have a first row.
        const TaskItem row = list->table()->rowAt(0);
        if (labels) {
            for (const TaskLabel& l : row->labels) ids << l->id;
        } else {
            for (const TaskMember& m : row->assignees) ids << m->teamMemberId;
        }
        return ids;
    }
};

// Two languages times two themes make four sessions. Theme and locale are part of each picture's
// name, as in project-task-list-dark-de.png, so no pass overwrites another's picture.
TEST_F(ProjectStandinTest, TaskListShowsTheProjectInBothThemesAndLanguages) {
    for (const QString& locale : {QStringLiteral("en"), QStringLiteral("de")}) {
        for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
            auto session = start(theme, locale);
            auto* page = session->window()->findChild<DeskProjectPage*>();
            ASSERT_NE(page, nullptr);
            // Shows that the tab in the location's query was obeyed.
            EXPECT_EQ(page->currentTab(), DeskProjectTab::taskList);
            EXPECT_TRUE(page->isSoftware());
            EXPECT_EQ(page->tabButtons().size(), 11);
            DeskTaskList* list = listOf(*session);
            ASSERT_NE(list, nullptr);
            EXPECT_GT(list->table()->rowCount(), 3);
            session->settle();
            // The status pill wears its status's own colour ("In progress" is #3b82f6), not one blue for all, and
            // names the service's fixed status in the interface language.
            auto* status = page->findChild<TlPill*>(QStringLiteral("projectStatus"));
            ASSERT_NE(status, nullptr);
            EXPECT_EQ(status->label(), locale == QStringLiteral("de") ? QStringLiteral("In Bearbeitung") : QStringLiteral("In progress"));
            EXPECT_EQ(status->colors(), tlPillColors(TlTheme::of(status).colors(), theme == QStringLiteral("dark"),
                                                     TlTone::gray, colorFromHex(QStringLiteral("#3b82f6"))));
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("project-task-list-%1-%2.png").arg(theme, locale))));
            // The keyboard's mark on a cell, scrolled sideways under the pinned part.
            activate(*session);
            // The focus is given with the Tab reason, as if the person had tabbed in. Down then
            // puts the cursor on the first row and the Right presses carry it along the columns.
            list->table()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(list->table(), Qt::Key_Down);
            for (int i = 0; i < 7; ++i) QTest::keyClick(list->table(), Qt::Key_Right);
            session->settle();
            // An empty rectangle would mean that the cursor is on no cell, and the picture below
            // would show nothing of the mark.
            EXPECT_FALSE(list->table()->cursorRect().isEmpty());
            EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("project-task-list-cell-%1-%2.png").arg(theme, locale))));
        }
    }
}

// The bulk bar stays in view beside an open task panel, and goes back to the middle when it closes.
TEST_F(ProjectStandinTest, TheBulkBarMovesOutFromUnderTheTaskPanel) {
    auto session = start();
    DeskTaskList* list = listOf(*session);
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->shownIds().size(), 2);
    // Kept as an id because the list is looked up again after each navigation, while the id stays
    // good and also goes into the location that opens the panel.
    const QString first = list->shownIds().at(0);
    list->setSelection({first, list->shownIds().at(1)});
    session->settle();
    TaskBulkBar* bar = list->bulkBar();
    ASSERT_TRUE(bar->isVisible());
    // The bar's resting place, measured before the panel opens, in its parent's coordinates. The
    // last check compares the same measure once the panel has closed.
    const int middle = bar->geometry().center().x();
    // The same tab with a task added to the query: this opens the side panel beside the list.
    session->go(QStringLiteral("/projects/") + kDemoProject + QStringLiteral("?tab=tasks-list&task=") + first);
    session->settle();
    // Looked up again, since going to another location may build the page anew. The selection is
    // not set a second time, so the visible bar asserted below also shows that it outlived the
    // navigation.
    list = listOf(*session);
    ASSERT_NE(list, nullptr);
    auto* panel = session->window()->findChild<DeskSidePanel*>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(list->bulkBar()->isVisible());
    // Bar and panel need not share a parent, so their edges are compared in global coordinates.
    // The bar's right edge is its own point (width, 0): a bar 600 wide that starts at 300 ends at
    // 900, and the panel may begin at 900 but not at 899.
    const int barRight = list->bulkBar()->mapToGlobal(QPoint(list->bulkBar()->width(), 0)).x();
    EXPECT_LE(barRight, panel->mapToGlobal(QPoint(0, 0)).x());
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("project-bulk-bar-beside-panel.png"))));
    // Leaving the task out of the location closes the panel.
    session->go(QStringLiteral("/projects/") + kDemoProject + QStringLiteral("?tab=tasks-list"));
    session->settle();
    EXPECT_EQ(listOf(*session)->bulkBar()->geometry().center().x(), middle);
}

// The selection may hold tasks that the filters no longer show. The question has to say how many
// of them are hidden, and the request has to carry the same tasks that the question counted.
TEST_F(ProjectStandinTest, BulkDeleteNamesHiddenTasksAndSendsWhatItNamed) {
    auto session = start();
    DeskTaskList* list = listOf(*session);
    ASSERT_NE(list, nullptr);
    // Asserted and not merely expected, because at(1) on a shorter list would end the whole run.
    ASSERT_GE(list->shownIds().size(), 2);
    const QString first = list->shownIds().at(0), second = list->shownIds().at(1);
    // The first row's full name becomes the search text, which keeps that row and drops the second
    // one as long as the second task's name does not contain it. The assertion after the search
    // checks this.
    const QString firstName = list->table()->rowAt(0)->name;
    list->setSelection({first, second});
    session->settle();
    ASSERT_TRUE(list->bulkBar()->isVisible());
    EXPECT_EQ(list->bulkBar()->countLabel()->text(), QStringLiteral("2 tasks selected"));

    // A search that hides the second selected task: it stays selected and counted.
    session->container().notifier(taskQueryProvider(kDemoProject)).update([&](const TaskQuery& q) {
        // The update gets the present query and returns a copy with the search alone changed, so
        // grouping, sorting and other filters stay as they were.
        return q.copyWith([&](TaskQueryFields& f) { f.search = firstName; });
    });
    session->settle();
    // If the second task were still shown, nothing would be hidden and the sentence looked for
    // below could not appear.
    ASSERT_FALSE(list->shownIds().contains(second));
    EXPECT_EQ(list->bulkBar()->countLabel()->text(), QStringLiteral("2 tasks selected"));

    // Emptied just before the delete, so the record holds nothing from opening and filtering the
    // page.
    ASSERT_TRUE(standin->clearRequests());
    // With no row given, targets() answers with the whole selection, the hidden task included; the
    // ids in the request prove it.
    list->deleteTasks(list->targets(std::nullopt));
    session->settle();
    TlOverlayRoute* route = topOverlay(*session);
    ASSERT_NE(route, nullptr);
    const QList<TlLabel*> labels = route->findChildren<TlLabel*>();
    const bool namesHidden = std::any_of(labels.begin(), labels.end(), [](TlLabel* l) {
        return l->text().contains(QStringLiteral("1 of them is hidden by the current filters."));
    });
    EXPECT_TRUE(namesHidden);
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("project-bulk-delete-confirm.png"))));
    // Closing the route with true is the answer "yes", given without looking for the dialog's
    // button. The archive and date test declines in the same way with false.
    route->close(QVariant(true));
    session->settle();

    const auto requests = standin->requests(QStringLiteral("/api/v1/tasks/bulk/delete"), "PUT");
    // One request for the whole selection, not one per task.
    ASSERT_EQ(requests.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(requests.first().body).object();
    QStringList sent;
    for (const QJsonValue v : body.value(QStringLiteral("tasks")).toArray()) sent << v.toString();
    // Lists are compared, so the order counts as well as the ids. A mismatch prints the body that
    // was sent.
    EXPECT_EQ(sent, (QStringList{first, second})) << requests.first().body.toStdString();
    // The deleted ids must not stay selected, or the next bulk action would name tasks that are
    // gone.
    EXPECT_TRUE(list->selection().isEmpty());
}

// The same hidden task is taken through three rounds: a date declined and then accepted, an
// archive accepted, and last an archive with the search cleared, which has nothing to ask about.
TEST_F(ProjectStandinTest, BulkArchiveAndDatesAskFirstWhenTheFiltersHideSomeOfTheSelection) {
    auto session = start();
    DeskTaskList* list = listOf(*session);
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->shownIds().size(), 2);
    const QString first = list->shownIds().at(0), second = list->shownIds().at(1);
    const QString firstName = list->table()->rowAt(0)->name;
    list->setSelection({first, second});
    session->container().notifier(taskQueryProvider(kDemoProject)).update([&](const TaskQuery& q) {
        return q.copyWith([&](TaskQueryFields& f) { f.search = firstName; });
    });
    session->settle();
    ASSERT_FALSE(list->shownIds().contains(second));
    ASSERT_TRUE(standin->clearRequests());

    // Looks the top overlay up at every call. No overlay, or one that is already closing, counts
    // as no question, so a dialog that was just answered is not taken for a new one.
    const auto questionNamesHidden = [&] {
        TlOverlayRoute* route = topOverlay(*session);
        if (!route || route->isClosing()) return false;
        const QList<TlLabel*> labels = route->findChildren<TlLabel*>();
        return std::any_of(labels.begin(), labels.end(), [](TlLabel* l) {
            return l->text().contains(QStringLiteral("1 of them is hidden by the current filters."));
        });
    };
    // Gives one list of ids per recorded PUT. Comparing the result with a list that holds a single
    // {first, second} therefore checks the ids, their order, and that exactly one request was
    // made.
    const auto sentIds = [&](const QString& path) {
        QList<QStringList> out;
        for (const test::StandinRequest& r : standin->requests(path, "PUT")) {
            QStringList ids;
            for (const QJsonValue v : QJsonDocument::fromJson(r.body).object().value(QStringLiteral("tasks")).toArray())
                ids << v.toString();
            out << ids;
        }
        return out;
    };

    // A due date for both: the sheet, then the question; declining sends nothing.
    list->bulkDate(list->targets(std::nullopt), true);
    session->settle();
    TlOverlayRoute* sheetRoute = topOverlay(*session);
    ASSERT_NE(sheetRoute, nullptr);
    DateSheet* sheet = sheetRoute->findChild<DateSheet*>();
    ASSERT_NE(sheet, nullptr);
    // dayCell takes the day of the month shown. Any day would do in this test, since the checks
    // look at which tasks were sent and not at the date.
    sheet->calendar()->dayCell(11)->click();
    sheet->saveButton()->click();
    session->settle();
    // The question comes after Save, so by now it has taken the date sheet's place as the top
    // overlay.
    ASSERT_TRUE(questionNamesHidden());
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("project-bulk-date-hidden-confirm.png"))));
    // Declined: the chosen date must be dropped together with the question.
    topOverlay(*session)->close(QVariant(false));
    session->settle();
    EXPECT_TRUE(sentIds(QStringLiteral("/api/v1/tasks/bulk/due-date")).isEmpty());

    // The declined round left nothing open, so the sheet has to be asked for again. The record
    // needs no clearing here, because it was just shown to hold no due date request.
    list->bulkDate(list->targets(std::nullopt), true);
    session->settle();
    // The earlier pointer belonged to the sheet that has closed; this is a new one.
    sheet = topOverlay(*session)->findChild<DateSheet*>();
    ASSERT_NE(sheet, nullptr);
    sheet->calendar()->dayCell(12)->click();
    sheet->saveButton()->click();
    session->settle();
    ASSERT_TRUE(questionNamesHidden());
    topOverlay(*session)->close(QVariant(true));
    // The request leaves some time after the answer, so the record is asked repeatedly for up to
    // ten seconds. Settling inside the condition lets the window carry on with its work between
    // the tries.
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        return !sentIds(QStringLiteral("/api/v1/tasks/bulk/due-date")).isEmpty();
    }, 10000));
    EXPECT_EQ(sentIds(QStringLiteral("/api/v1/tasks/bulk/due-date")), QList<QStringList>{(QStringList{first, second})});

    // Archiving both asks as well, and sends the tasks it named.
    list->archiveTasks(list->targets(std::nullopt));
    session->settle();
    // The selection outlives the date change and the search is still set, so targets() again gives
    // both tasks with one of them hidden.
    ASSERT_TRUE(questionNamesHidden());
    topOverlay(*session)->close(QVariant(true));
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        return !sentIds(QStringLiteral("/api/v1/tasks/bulk/archive")).isEmpty();
    }, 10000));
    EXPECT_EQ(sentIds(QStringLiteral("/api/v1/tasks/bulk/archive")), QList<QStringList>{(QStringList{first, second})});

    // With nothing hidden, archiving does not ask.
    ASSERT_TRUE(standin->clearRequests());
    // Clearing the search brings the hidden tasks back. The record was emptied first because it
    // still held the earlier archive request, which would have satisfied the wait below at once.
    session->container().notifier(taskQueryProvider(kDemoProject)).update([&](const TaskQuery& q) {
        return q.copyWith([&](TaskQueryFields& f) { f.search.clear(); });
    });
    session->settle();
    ASSERT_FALSE(list->shownIds().isEmpty());
    const QString shownOne = list->shownIds().first();
    // An id that is on screen is passed directly, without going through targets(), so the number
    // of hidden tasks is zero.
    list->archiveTasks({shownOne});
    session->settle();
    // No overlay is answered in this round; the request awaited below has to go out on its own.
    EXPECT_FALSE(questionNamesHidden());
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        return !sentIds(QStringLiteral("/api/v1/tasks/bulk/archive")).isEmpty();
    }, 10000));
}

TEST_F(ProjectStandinTest, AddRowCreatesATask) {
    auto session = start();
    activate(*session);
    DeskTaskList* list = listOf(*session);
    ASSERT_NE(list, nullptr);
    // Add rows are found by the id of their group, and the first group is as good as any other.
    // The provider must already hold a value here, which the settled start gives.
    const QString groupId = session->container().read(taskListProvider(kDemoProject)).value().first()->id;
    TaskAddRow* add = list->addRow(groupId);
    ASSERT_NE(add, nullptr);
    add->opener()->click();
    session->settle();
    // Fetched again after the click, because opening the row may have rebuilt it.
    add = list->addRow(groupId);
    ASSERT_TRUE(add->isOpen());
    // The spaces are there on purpose: "  Prepare the demo  " typed here has to turn up in the
    // list as "Prepare the demo".
    add->field()->setText(QStringLiteral("  Prepare the demo  "));
    QTest::keyClick(add->field(), Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        for (const QString& id : list->shownIds()) Q_UNUSED(id);
        // Looked for by name, since the new task's id is not known to the test. The rows are held
        // in a local so that begin() and end() come from the same list.
        const auto rows = list->table()->rows();
        return std::any_of(rows.begin(), rows.end(), [](const TaskItem& r) { return r->name == QStringLiteral("Prepare the demo"); });
    }, 10000));
    EXPECT_TRUE(list->addRow(groupId)->isOpen());  // open for the next one, emptied
    EXPECT_TRUE(list->addRow(groupId)->field()->text().isEmpty());
    // ...and the keyboard stays in it for the next name (it used to fall out to the window's first control).
    session->settle();
    // Compared with the field of the row as it is now, not with the one typed into, so the check
    // also holds if the list was rebuilt around the new task.
    EXPECT_EQ(QApplication::focusWidget(), list->addRow(groupId)->field());
}

// The bar's "Add task" follows the project's rights, also when they come after the list or board is made
// (the button used to be left out for good), and a guest, who may not create tasks, never sees it.
TEST_F(ProjectStandinTest, AddTaskButtonFollowsRightsThatComeLate) {
    const QString guestProject = QStringLiteral("e09e6af0-8884-40ac-83a2-ee8d92d635a0");  // Eve is a member
    // One user on one tab of one project, and whether the button is expected there.
    struct Case {
        QString user, project, tab;
        bool shown;
    };
    // Both tabs are tried for both users because the list and the board each show a filter bar of
    // their own.
    const QList<Case> cases{{QStringLiteral("owner"), kDemoProject, QStringLiteral("tasks-list"), true},
                            {QStringLiteral("owner"), kDemoProject, QStringLiteral("board"), true},
                            {QStringLiteral("guest"), guestProject, QStringLiteral("tasks-list"), false},
                            {QStringLiteral("guest"), guestProject, QStringLiteral("board"), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE((c.user + u' ' + c.tab).toStdString());
        // A slow reply is good for four uses, and a pass may not take them all; what is left must
        // not carry over into the next case.
        ASSERT_TRUE(standin->clearFaults());
        test::StandinFault slow;
        // Holds back the project's own GET by 1200 ms so that the bar can be built before the
        // rights are there. The other paths answer at their usual speed, and four uses leave room
        // for the project being asked for more than once.
        slow.method = "GET";
        slow.path = QStringLiteral("/api/v1/projects/") + c.project;
        slow.delayMs = 1200;
        slow.times = 4;
        ASSERT_FALSE(standin->addFault(slow).isEmpty());
        auto session = startScreen({.location = QStringLiteral("/projects/") + c.project + QStringLiteral("?tab=") + c.tab,
                                    .user = c.user});
        // Taken before the wait for the rights, and the same object is checked after it. A button
        // that appeared only in a newly built bar would not satisfy the test.
        TaskListFilters* filters = shownWidget<TaskListFilters>(*session);
        ASSERT_NE(filters, nullptr);
        // The rights come with the project's details, so a value in that provider marks the moment
        // from which the bar can know them.
        const auto rightsKnown = [&] {
            return session->container().read(projectDetailProvider(c.project)).hasValue();
        };
        ASSERT_TRUE(settleFor(*session, rightsKnown, 10000));
        // The provider has its value now; this gives the bar time to act on it before the button
        // is looked at.
        session->settle();
        if (c.shown) {
            ASSERT_NE(filters->addButton(), nullptr);
            EXPECT_TRUE(filters->addButton()->isVisible());
            // It opens the quick-add sheet for this project, in the list as on the board.
            filters->addButton()->click();
            session->settle();
            // The sheet is looked for in the top overlay, so one lying under something else would
            // not count.
            auto* sheet = inTop<QuickAddSheet>(*session);
            ASSERT_NE(sheet, nullptr);
            ASSERT_TRUE(sheet->shownProject().has_value());
            EXPECT_EQ(sheet->shownProject()->id, c.project);
        } else {
            // Both ways of leaving the button out are accepted: it was never made, or it was made
            // and is hidden.
            EXPECT_TRUE(!filters->addButton() || !filters->addButton()->isVisible());
        }
    }
}

// The bulk bar stays whole in a narrow window in the long languages: it keeps inside the table area, and
// its count and every button are shown in full (it used to run off both sides).
TEST_F(ProjectStandinTest, BulkBarFitsANarrowWindow) {
    for (const QString& locale : {QStringLiteral("de"), QStringLiteral("sq")}) {
        for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
            const QString location = QStringLiteral("/projects/") + kDemoProject + QStringLiteral("?tab=tasks-list");
            auto session = startScreen({.location = location,
                                        .theme = theme,
                                        .locale = locale,
                                        .size = QSize(1100, 700)});
            DeskTaskList* list = listOf(*session);
            ASSERT_NE(list, nullptr);
            ASSERT_GE(list->shownIds().size(), 2);
            list->setSelection({list->shownIds().at(0), list->shownIds().at(1)});
            session->settle();
            TaskBulkBar* bar = list->bulkBar();
            ASSERT_TRUE(bar->isVisible());
            // A widget's geometry() is in its parent's coordinates, so it is compared with the
            // parent's rect(), which starts at (0, 0). A bar centred in too little room would have
            // a negative left edge and fail here.
            const QRect area = bar->parentWidget()->rect();
            EXPECT_TRUE(area.contains(bar->geometry())) << locale.toStdString();
            // The count, the clear button and the actions together, so one loop applies the same
            // two checks to all of them.
            QList<QWidget*> parts{bar->countLabel(), bar->clearButton()};
            for (TlButton* b : bar->actions()) parts.append(b);
            for (QWidget* w : parts) {
                // The part's place is translated into the bar's coordinates, because a part may
                // sit in a nested container and its own geometry() would then be relative to that.
                const QRect inBar(w->mapTo(bar, QPoint(0, 0)), w->size());
                EXPECT_TRUE(bar->rect().contains(inBar)) << locale.toStdString() << ' ' << w->metaObject()->className();
                // Lying inside the bar is not enough, since a layout can squeeze a part until its
                // text is cut. A button that asks for 120 pixels and gets 100 passes the check
                // above and fails this one.
                EXPECT_GE(w->width(), w->sizeHint().width())
                    << locale.toStdString() << ' ' << w->metaObject()->className();
            }
            const QString file = QStringLiteral("task-list-bulk-bar-1100-%1-%2.png").arg(theme, locale);
            EXPECT_TRUE(session->render().save(screenFile(file)));
        }
    }
}

// The filter bar's menus open in the long languages and both themes in a narrow window: the status filter
// (with one status chosen), the sort menu and the columns menu.
TEST_F(ProjectStandinTest, FilterBarMenusRenderInALongLanguage) {
    // Two pairs, not all four combinations: light with German and dark with Albanian cover both
    // themes and both languages in half the sessions.
    for (const auto& [theme, locale] : {std::pair{QStringLiteral("light"), QStringLiteral("de")},
                                        std::pair{QStringLiteral("dark"), QStringLiteral("sq")}}) {
        const QString location = QStringLiteral("/projects/") + kDemoProject + QStringLiteral("?tab=tasks-list");
        auto session = startScreen({.location = location, .theme = theme, .locale = locale, .size = QSize(1100, 700)});
        activate(*session);
        DeskTaskList* list = listOf(*session);
        ASSERT_NE(list, nullptr);
        TaskListFilters* bar = list->filters();
        // The three chips are held as the base type they share, so one loop opens, renders and
        // closes them. The second value becomes part of the picture's name.
        const QList<std::pair<DeskMenuChip*, QString>> menus{{bar->statusFilter(), QStringLiteral("status")},
                                                             {bar->sortMenu(), QStringLiteral("sort")},
                                                             {bar->columnsMenu(), QStringLiteral("columns")}};
        for (const auto& [chip, name] : menus) {
            // The status chip is recognised by its pointer. Its first option is chosen before the
            // menu opens, so the picture shows the chip and the menu with a choice made; the list
            // is checked first because first() needs an entry.
            if (chip == bar->statusFilter()) {
                ASSERT_FALSE(bar->statusFilter()->options().isEmpty());
                bar->statusFilter()->setSelected({bar->statusFilter()->options().first().id});
            }
            chip->openMenu();
            session->settle();
            // menu() is null while the menu is closed, so it serves both here, as proof that it
            // opened, and after Escape, as proof that it went away.
            ASSERT_NE(chip->menu(), nullptr) << name.toStdString();
            const QString file = QStringLiteral("task-list-filter-%1-%2-%3.png").arg(name, theme, locale);
            // The menu is a popup in a window of its own, so a picture of the session's window
            // alone would leave it out; the two are put together for the file.
            EXPECT_TRUE(withPopup(*session, chip->menu()).save(screenFile(file)));
            // The key goes straight to the menu. It has to be closed before the next chip's turn,
            // or two menus would be open in one picture.
            QTest::keyClick(chip->menu(), Qt::Key_Escape);
            session->settle();
            EXPECT_EQ(chip->menu(), nullptr) << name.toStdString();
        }
    }
}

// A project without a single group (no statuses): the list's empty state with its add row, and no
// sideways scroll bar over nothing (it used to show a header, white space and a scroll bar).
TEST_F(ProjectStandinTest, AProjectWithoutGroupsShowsTheEmptyStateAndItsAddRow) {
    // The list request gets a successful reply whose body holds no groups, so this is an empty
    // project and not a failed load. Being sticky, the reply serves both sessions and any reload
    // within them.
    test::StandinFault noGroups;
    noGroups.method = "GET";
    noGroups.path = QStringLiteral("/api/v1/tasks/list/v3/") + kDemoProject;
    noGroups.status = 200;
    noGroups.rawBody = R"({"done":true,"body":{"groups":[]}})";
    noGroups.sticky = true;
    ASSERT_FALSE(standin->addFault(noGroups).isEmpty());
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        auto session = start(theme, QStringLiteral("de"));
        session->settle();
        DeskTaskList* list = listOf(*session);
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->table()->rows().isEmpty());
        // Collects the texts of the labels that show, so that a failure can print what the list
        // said instead. isVisibleTo(list) leaves out labels hidden within the list, whatever the
        // state of the widgets around it.
        QStringList texts;
        for (TlLabel* label : list->findChildren<TlLabel*>())
            if (label->isVisibleTo(list)) texts << label->text();
        EXPECT_TRUE(texts.contains(QStringLiteral("Noch keine Aufgaben"))) << texts.join(u'|').toStdString();
        // Without a group there is no group id to ask by, so the lone add row is kept under
        // kUnmappedGroup.
        TaskAddRow* add = list->addRow(kUnmappedGroup);
        ASSERT_NE(add, nullptr);
        EXPECT_TRUE(add->isVisibleTo(list));
        // A maximum of 0 means there is nothing to scroll to, and so no reason for a bar.
        EXPECT_EQ(list->table()->horizontalScrollBar()->maximum(), 0);
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("task-list-no-groups-%1-de.png").arg(theme))));
        add->opener()->click();
        session->settle();
        EXPECT_TRUE(list->addRow(kUnmappedGroup)->isOpen());
    }
    // A sticky reply does not run out by itself, so it is taken away by hand.
    ASSERT_TRUE(standin->clearFaults());
}

TEST_F(ProjectStandinTest, DueDatePickedOnARowReachesTheService) {
    auto session = start();
    DeskTaskList* list = listOf(*session);
    ASSERT_NE(list, nullptr);
    // The row as it was before any edit. Its id is what finds the task again in each later reading
    // from the service.
    const TaskItem row = list->table()->rowAt(0);
    // Asked anew each time, since every pickDate opens another sheet. A sheet on its way out
    // counts as none, which lets the read-only check and the reopening tell old from new.
    const auto sheetOf = [&]() -> DateSheet* {
        TlOverlayRoute* route = topOverlay(*session);
        return route && !route->isClosing() ? route->findChild<DateSheet*>() : nullptr;
    };
    // Reloads the list from the service before reading it, so the answer is what was stored and
    // not what the list shows ahead of the reply. An empty TaskItem comes back if the id is in no
    // group.
    const auto serviceRow = [&] {
        test::waitFor(session->container().notifier(taskListProvider(kDemoProject)).refresh());
        const AsyncValue<QList<TaskGroup>> groups = session->container().read(taskListProvider(kDemoProject));
        for (const TaskGroup& group : groups.value())
            for (const TaskItem& r : group->tasks)
                if (r->id == row->id) return r;
        return TaskItem();
    };

    // A row this person may not change opens nothing.
    list->pickDate(row.copyWith([](TaskItemFields& f) { f.isReadOnly = true; }), true);
    session->settle();
    // The copy differs from the real row in its read-only flag alone, so the flag is the reason
    // that no sheet opens; the same call with the unchanged row opens one next.
    EXPECT_EQ(sheetOf(), nullptr);

    list->pickDate(row, true);
    session->settle();
    ASSERT_NE(sheetOf(), nullptr);
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("project-due-date-sheet.png"))));
    // The month is read from the open sheet and not written into the test, so the expected date
    // fits whenever the test runs: a sheet open on June expects 11 June, the very cell clicked
    // below.
    const QDate month = sheetOf()->month();
    const QDate picked(month.year(), month.month(), 11);
    sheetOf()->calendar()->dayCell(11)->click();
    sheetOf()->saveButton()->click();
    session->settle();
    // The stored moment is turned into local time before its date is taken, because the day can
    // differ between zones: 22:00 UTC on the 10th is already the 11th in a zone two hours ahead. A
    // task without a due date gives nullopt, which equals no date.
    const auto dueOnService = [&] {
        const std::optional<QDateTime> due = serviceRow()->endDate;
        return due ? std::optional<QDate>(due->toLocalTime().date()) : std::nullopt;
    };
    ASSERT_TRUE(test::waitUntil([&] { return dueOnService() == picked; }, 10000));

    // Dismissed after a pick: nothing is sent. Cleared: the date is gone.
    list->pickDate(serviceRow(), true);
    session->settle();
    ASSERT_NE(sheetOf(), nullptr);
    sheetOf()->calendar()->dayCell(20)->click();
    // Closed without a value, as when the person clicks away. The 20th was picked first so that a
    // date sent by mistake would differ from the 11th and be noticed.
    topOverlay(*session)->close();
    session->settle();
    EXPECT_EQ(dueOnService(), picked);
    list->pickDate(serviceRow(), true);
    session->settle();
    ASSERT_NE(sheetOf(), nullptr);
    ASSERT_NE(sheetOf()->clearButton(), nullptr);
    // Clearing needs no Save: the button alone must lead to the date being removed.
    sheetOf()->clearButton()->click();
    session->settle();
    EXPECT_TRUE(test::waitUntil([&] { return !dueOnService(); }, 10000));
}

TEST_F(ProjectStandinTest, AnotherPersonsEditShowsInTheOpenList) {
    auto session = start();
    DeskTaskList* list = listOf(*session);
    ASSERT_NE(list, nullptr);
    // The task to rename, taken from the first person's window; both clients look at the same
    // service, so its id is good for the second one too.
    const TaskItem row = list->table()->rowAt(0);

    Container::Options options = test::standinScope(*standin);
    // Gives the socket the id of whoever is signed in to this container. It is watched, so signing
    // in below brings the id up to date.
    options.overrides.push_back(socketUserIdProvider.overrideWith(
        [](Ref ref) { return carriedUserId(ref.watch(authControllerProvider)); }));
    auto other = std::make_unique<Container>(std::move(options));
    test::signInAs(*other, ScreenSession::emailOf(QStringLiteral("admin")));
    test::waitFor(other->future(authControllerProvider));
    // The callbacks are empty because only the subscriptions matter: they keep the socket and the
    // task list of the second container in use while the rename runs.
    Subscription socket = other->listen(socketProvider, [](const auto*, const auto&) {});
    Subscription tasks = other->listen(taskListProvider(kDemoProject), [](const auto*, const auto&) {});
    test::waitFor(other->future(taskListProvider(kDemoProject)));
    // The rename is held back until the second client's live connection stands.
    ASSERT_TRUE(test::waitUntil([&] { return test::realtimeConnected(*other); }, 8000));
    test::waitFor(other->notifier(taskListProvider(kDemoProject)).rename(row, QStringLiteral("Renamed elsewhere")));

    // The test does not refresh the first window's list, so the new name has to get there by
    // itself.
    EXPECT_TRUE(test::waitUntil([&] {
        const auto rows = list->table()->rows();
        return std::any_of(rows.begin(), rows.end(), [](const TaskItem& r) { return r->name == QStringLiteral("Renamed elsewhere"); });
    }, 10000));
    // The subscriptions come from this container, so they are ended before it is destroyed.
    tasks.cancel();
    socket.cancel();
    other.reset();
}

TEST_F(ProjectStandinTest, CellsOpenThePickersWhichWriteEachTap) {
    for (const auto& [theme, locale] : {std::pair{QStringLiteral("light"), QStringLiteral("de")},
                                        std::pair{QStringLiteral("dark"), QStringLiteral("sq")}}) {
        // Both passes write: an assignee and a new label. Without going back to the starting data,
        // the second pass would find "Launch blocker" already there and no row offering to create
        // it.
        ASSERT_TRUE(standin->reset());
        auto session = start(theme, locale);
        DeskTaskList* list = listOf(*session);
        ASSERT_NE(list, nullptr);
        // The count before the tap; the wait below looks for exactly one more.
        const QStringList assigned = firstRowIds(list, false);

        TaskCell* cell = firstRowCell(list, QStringLiteral("ASSIGNEES"));
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(cell->isTappable());
        cell->tap();
        session->settle();
        TlOverlayRoute* route = topOverlay(*session);
        ASSERT_NE(route, nullptr);
        auto* people = route->findChild<TaskAssigneesPicker*>();
        ASSERT_NE(people, nullptr);
        ASSERT_FALSE(people->rows().isEmpty());
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("task-assignees-picker-%1-%2.png").arg(theme, locale))));
        // The first member not on the task yet: a tap assigns them, and the list shows it.
        TaskPickRow* pick = nullptr;
        // Keeps the first unchecked row; the `!pick` stops later ones from taking its place.
        for (TaskPickRow* row : people->rows())
            if (!row->isChecked() && !pick) pick = row;
        ASSERT_NE(pick, nullptr);
        pick->click();
        // The picker is still open while this waits, so the tap itself does the saving: one
        // assignee before has to be two now, without Done.
        ASSERT_TRUE(test::waitUntil([&] {
            session->settle();
            return firstRowIds(list, false).size() == assigned.size() + 1;
        }, 10000));
        EXPECT_TRUE(pick->isChecked());
        // The change was already seen in the list, so Done has nothing left to save and just
        // closes the picker.
        people->doneButton()->click();
        session->settle();

        const QStringList labelled = firstRowIds(list, true);
        // The cell is found again because the new assignee may have rebuilt the row.
        cell = firstRowCell(list, QStringLiteral("LABELS"));
        ASSERT_NE(cell, nullptr);
        cell->tap();
        session->settle();
        route = topOverlay(*session);
        ASSERT_NE(route, nullptr);
        auto* labels = route->findChild<TaskLabelsPicker*>();
        ASSERT_NE(labels, nullptr);
        // The typed text is both the search and the name of the new label. No label matches it, so
        // the row that offers to create one appears.
        QTest::keyClicks(labels->searchField()->lineEdit(), QStringLiteral("Launch blocker"));
        session->settle();
        ASSERT_TRUE(labels->createRow()->isVisible());
        labels->createRow()->click();
        // Two things must come true: the first task has one more label, and the create row is gone
        // because the typed name now belongs to a label.
        ASSERT_TRUE(test::waitUntil([&] {
            session->settle();
            return firstRowIds(list, true).size() == labelled.size() + 1 && !labels->createRow()->isVisible();
        }, 10000));
        ASSERT_EQ(labels->rows().size(), 1);  // the new label, checked
        EXPECT_TRUE(labels->rows().first()->isChecked());
        EXPECT_EQ(labels->headingTags().size(), 1);
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("task-labels-picker-%1-%2.png").arg(theme, locale))));
        // Closed without an answer, which loses nothing, as the label was written when the row was
        // clicked.
        route->close();
        session->settle();
    }
}

// Keys alone, as a person without a mouse: into the table, along the first row's cells, each picker opened
// with Return and worked with keys; what changed is read back as assistive technology reads the cells.
TEST_F(ProjectStandinTest, KeyboardChangesStatusDueDateAndAssigneesAndOpensTheRowMenu) {
    auto session = start();
    activate(*session);
    DeskTaskList* list = listOf(*session);
    ASSERT_NE(list, nullptr);
    TlDataTableBase* table = list->table();
    // The objects that were announced as focused, in order. It shows whether a cell is reported to
    // assistive technology while the real focus stays on the table.
    QList<QObject*> focused;
    tlSetAccessibleHook([&](QAccessibleEvent* e) {
        if (e->type() == QAccessible::Focus) focused.append(e->object());
    });
    // Moving the focus is immediate; what opens or writes is waited for.
    const auto press = [&](int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // QTest sends a key to the widget it is given, so the choice a desktop would make is made
        // here: an open popup gets the keys first, otherwise the focused widget does.
        QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
        // Inside a lambda an ASSERT leaves the lambda and not the test, and it compiles only where
        // nothing is returned. That is why press, goTo and tabTo have no result.
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, Qt::Key(k), mods);
        const bool moves = k == Qt::Key_Tab || k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down;
        if (moves) QCoreApplication::processEvents();
        else session->settle();
    };
    const auto columnOf = [&](const QString& key) {
        // The index is the same one that cursorState().column uses; -1 means that the table has no
        // such column.
        for (int i = 0; i < table->columnSpecs().size(); ++i)
            if (table->columnSpecs().at(i).key == key) return i;
        return -1;
    };
    // Right or Left until the cursor is on the column.
    const auto goTo = [&](const QString& key) {
        // From column 2 to column 5 this takes three Rights, from column 6 one Left. A cursor
        // without a column counts as -1 and so begins with Right. Forty steps are the limit, so a
        // cursor that cannot move ends in a failed assertion and not in an endless loop.
        const int target = columnOf(key);
        ASSERT_GE(target, 0) << key.toStdString();
        for (int i = 0; i < 40 && table->cursorState().column != target; ++i)
            press(table->cursorState().column.value_or(-1) < target ? Qt::Key_Right : Qt::Key_Left);
        ASSERT_EQ(table->cursorState().column, target);
    };
    // Asked for anew at every use, because a write can rebuild the rows and leave an old pointer
    // behind. The cursor must have both a row and a column by then, which goTo sees to.
    const auto cursorCell = [&]() -> QWidget* {
        TlTableRow* row = table->rowWidget(*table->cursorState().cursor);
        return row ? row->cellWidgetAt(*table->cursorState().column) : nullptr;
    };
    const auto spoken = [](QWidget* w) {
        // The name a screen reader would be given, not the widget's own text; empty when there is
        // no widget or no interface for it.
        QAccessibleInterface* face = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
        return face ? face->text(QAccessible::Name) : QString();
    };
    // Tab until the focus is on a widget that `matches`.
    const auto tabTo = [&](const std::function<bool(QWidget*)>& matches) {
        // The match is tested before each press, so nothing is pressed when the focus is already
        // right. After eighty stops the search gives up and the assertion fails.
        for (int i = 0; i < 80 && !matches(QApplication::focusWidget()); ++i) press(Qt::Key_Tab);
        ASSERT_TRUE(matches(QApplication::focusWidget()));
    };

    table->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Down);  // the first row
    // The task is followed by this key from here on, since its row index changes when a new status
    // moves it to another group.
    const QString taskId = table->keyOf(0);
    ASSERT_FALSE(taskId.isEmpty());
    const auto serviceRow = [&] {
        test::waitFor(session->container().notifier(taskListProvider(kDemoProject)).refresh());
        const AsyncValue<QList<TaskGroup>> groups = session->container().read(taskListProvider(kDemoProject));
        for (const TaskGroup& group : groups.value())
            for (const TaskItem& r : group->tasks)
                if (r->id == taskId) return r;
        return TaskItem();
    };

    // The due date: Return opens the date sheet; Tab to the first preset, Space, Tab to Save, Space.
    goTo(QStringLiteral("DUE_DATE"));
    EXPECT_TRUE(focused.contains(cursorCell()));
    EXPECT_FALSE(table->cursorRect().isEmpty());
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("task-list-keyboard-cell.png"))));
    // The first preset's date is not known to the test, so it waits for any change from this value
    // and not for a certain day.
    const std::optional<QDateTime> dueBefore = serviceRow()->endDate;
    press(Qt::Key_Return);
    TlOverlayRoute* route = topOverlay(*session);
    ASSERT_NE(route, nullptr);
    DateSheet* sheet = route->findChild<DateSheet*>();
    ASSERT_NE(sheet, nullptr);
    tabTo([](QWidget* w) { return qobject_cast<TlChip*>(w) != nullptr; });
    press(Qt::Key_Space);
    tabTo([&](QWidget* w) { return w == sheet->saveButton(); });
    press(Qt::Key_Space);
    ASSERT_TRUE(test::waitUntil([&] { return serviceRow()->endDate != dueBefore; }, 10000));
    // The write may renew the rows. Before the cell is read, the cursor must be back on the same
    // task and its cell must have a name to give.
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        return table->keyOf(*table->cursorState().cursor) == taskId && !spoken(cursorCell()).isEmpty();
    }, 10000));
    // Checked first because the next line uses the cast's result; the spoken name must then match
    // the text the cell shows.
    ASSERT_NE(qobject_cast<TaskCell*>(cursorCell()), nullptr);
    EXPECT_EQ(spoken(cursorCell()), qobject_cast<TaskCell*>(cursorCell())->text());
    EXPECT_EQ(table->keyOf(0), taskId);  // a new date keeps the row in its place

    // An assignee: Return opens the picker; Tab to the first member not on the task, Space; Escape closes.
    table->setFocus(Qt::TabFocusReason);
    goTo(QStringLiteral("ASSIGNEES"));
    const int assignedBefore = int(serviceRow()->assignees.size());
    press(Qt::Key_Return);
    route = topOverlay(*session);
    ASSERT_NE(route, nullptr);
    ASSERT_NE(route->findChild<TaskAssigneesPicker*>(), nullptr);
    // Rows that are already checked are passed over, since Space on one of those would take a
    // member away.
    tabTo([](QWidget* w) {
        auto* row = qobject_cast<TaskPickRow*>(w);
        return row && !row->isChecked();
    });
    // Read while the focus is still on the row; the closed picker could not be asked. The name is
    // looked for later in what the cell says.
    const QString member = qobject_cast<TaskPickRow*>(QApplication::focusWidget())->title();
    press(Qt::Key_Space);
    // Awaited while the picker is open, so Space alone has saved the change, as a tap does.
    ASSERT_TRUE(test::waitUntil([&] { return int(serviceRow()->assignees.size()) == assignedBefore + 1; }, 10000));
    session->settle();
    EXPECT_EQ(table->keyOf(0), taskId);  // and so does a new assignee
    press(Qt::Key_Escape);
    // A closing overlay may stay in the window for a moment, so one that has begun to close
    // already counts as gone.
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        return !topOverlay(*session) || topOverlay(*session)->isClosing();
    }, 5000));
    table->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        return spoken(cursorCell()).contains(member);
    }, 10000)) << spoken(cursorCell()).toStdString();

    // The status: Return opens its menu; Down and Return pick the next status. The row moves to that
    // status's group and the cursor goes with it.
    goTo(QStringLiteral("STATUS"));
    const QString statusBefore = spoken(cursorCell());
    press(Qt::Key_Return);
    auto* menu = qobject_cast<TlMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // The entry that Down will reach, worked out before the key is pressed. It wraps round at the
    // end: of four entries, current 1 gives 2, and current 3 gives (3 + 1) % 4 = 0.
    const int next = (menu->current() + 1) % int(menu->entries().size());
    // Copied now, because the menu closes with the choice.
    const QString picked = menu->entries().at(next).label;
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    // Compared by key and not by row number: the row lands in another group, and the cursor has to
    // be on the task there, with the cell naming the new status.
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        return table->keyOf(*table->cursorState().cursor) == taskId && spoken(cursorCell()) == picked;
    }, 10000)) << statusBefore.toStdString() << " -> " << picked.toStdString();
    EXPECT_NE(picked, statusBefore);

    // The row menu: the Menu key, then Shift+F10; Escape closes it.
    press(Qt::Key_Menu);
    // The row menu is a popup too, so it is found as the active one; the cast fails if some other
    // kind of popup is open.
    auto* rowMenu = qobject_cast<TlPopover*>(QApplication::activePopupWidget());
    ASSERT_NE(rowMenu, nullptr);
    QList<TlPopoverItem*> entries = qobject_cast<TlPopoverMenu*>(rowMenu->content())->items();
    ASSERT_GT(entries.size(), 2);
    EXPECT_EQ(entries.first()->label(), QStringLiteral("Open"));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(entries.first());
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::MenuItem);
    press(Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    table->setFocus(Qt::TabFocusReason);
    press(Qt::Key_F10, Qt::ShiftModifier);
    rowMenu = qobject_cast<TlPopover*>(QApplication::activePopupWidget());
    ASSERT_NE(rowMenu, nullptr);
    entries = qobject_cast<TlPopoverMenu*>(rowMenu->content())->items();
    // Its Rename: the name's editor takes the keys, and Return hands the focus back to the table.
    int rename = -1;
    // Found by its label, so entries may be added or moved without breaking the test.
    for (int i = 0; i < entries.size(); ++i)
        if (entries.at(i)->label() == QStringLiteral("Rename")) rename = i;
    ASSERT_GE(rename, 0);
    // The first entry is current when the menu opens, so the index is also the number of Down
    // presses: entry 3 needs three.
    for (int i = 0; i < rename; ++i) press(Qt::Key_Down);
    press(Qt::Key_Return);
    auto* field = qobject_cast<TaskInlineField*>(QApplication::focusWidget());
    ASSERT_NE(field, nullptr);
    // Selects the old name, so the typed one replaces it and is not added to it.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QStringLiteral("Renamed by keys"));
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), table);
    EXPECT_TRUE(test::waitUntil([&] { return serviceRow()->name == QStringLiteral("Renamed by keys"); }, 10000));
    // The hook writes into the local list `focused`, so it is removed before that list goes out of
    // scope.
    tlSetAccessibleHook({});
}

// Escape in an open add row gives the focus back to the list; the bulk bar's buttons follow the table
// in the Tab order, and its clear button has a name.
TEST_F(ProjectStandinTest, AddRowEscapeAndTheBulkBarByKeys) {
    auto session = start();
    activate(*session);
    DeskTaskList* list = listOf(*session);
    ASSERT_NE(list, nullptr);
    const QString groupId = session->container().read(taskListProvider(kDemoProject)).value().first()->id;
    list->addRow(groupId)->opener()->click();
    session->settle();
    // Fetched again after the click, and once more after Escape, because opening and closing may
    // rebuild the row.
    TaskAddRow* add = list->addRow(groupId);
    ASSERT_TRUE(add->isOpen());
    // Escape is sent to the field, so the field has to hold the focus for the return to the table
    // to mean anything.
    ASSERT_TRUE(add->field()->hasFocus());
    QTest::keyClick(add->field(), Qt::Key_Escape);
    session->settle();
    EXPECT_FALSE(list->addRow(groupId)->isOpen());
    EXPECT_EQ(QApplication::focusWidget(), list->table());

    // By keys alone: Down puts the cursor on the first row and Space selects it, which brings the
    // bulk bar up.
    list->table()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list->table(), Qt::Key_Down);
    QTest::keyClick(list->table(), Qt::Key_Space);
    session->settle();
    ASSERT_TRUE(list->bulkBar()->isVisible());
    // Tabs on until the walk has entered the bar and left it again, noting the stops inside. A
    // stop outside the bar ends the walk, so a foreign control between two of its buttons would
    // leave the list short and fail the comparison.
    QList<QWidget*> stops;
    for (int i = 0; i < 60 && stops.size() < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        QWidget* w = QApplication::focusWidget();
        if (w && list->bulkBar()->isAncestorOf(w)) stops.append(w);
        else if (!stops.isEmpty()) break;
    }
    QList<QWidget*> expected;
    // The order expected is the bar's own: its actions from first to last, then the clear button.
    // Widgets are compared by pointer.
    for (TlButton* b : list->bulkBar()->actions()) expected.append(b);
    expected.append(list->bulkBar()->clearButton());
    EXPECT_EQ(stops, expected);
    QAccessibleInterface* clear = QAccessible::queryAccessibleInterface(list->bulkBar()->clearButton());
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->text(QAccessible::Name), QStringLiteral("Clear Selection"));
}

// Every Tab stop of the page draws a mark: the band along the edge of the focused control changes when
// the focus leaves it (a caret inside a field does not count).
TEST_F(ProjectStandinTest, EveryTabStopOfThePageShowsItsFocusMark) {
    auto session = start();
    activate(*session);
    DeskTaskList* list = listOf(*session);
    ASSERT_NE(list, nullptr);
    list->setSelection({list->shownIds().first()});  // the bulk bar is there too
    session->settle();
    QWidget* window = session->window();
    // The walk begins from the page itself, so its first Tab leads to the page's first control.
    page(window)->setFocus(Qt::OtherFocusReason);
    const test::TabWalk walk = test::walkTabStops(window, page(window));
    // An empty list of unmarked stops would also come from a walk that went nowhere; more than ten
    // stops rules that out.
    EXPECT_GT(walk.stops, 10);  // the whole page was walked
    EXPECT_TRUE(walk.unmarked.isEmpty()) << walk.unmarked.join(QStringLiteral(", ")).toStdString();
}

// A tab that has the focus without the keyboard having been used (the first control of a page opened by a
// click) draws no focus mark, so only the open tab looks chosen; once a key is pressed it shows.
TEST_F(ProjectStandinTest, ATabFocusedWithoutTheKeyboardShowsNoFocusMark) {
    auto session = startScreen({.location = QStringLiteral("/projects/") + kDemoProject + QStringLiteral("?tab=finance")});
    activate(*session);
    auto* projectPage = session->window()->findChild<DeskProjectPage*>();
    ASSERT_NE(projectPage, nullptr);
    session->settle();
    // value(0) gives null for an empty list, where at(0) would end the run, so the assertion below
    // can report it.
    QAbstractButton* list = projectPage->tabButtons().value(0);
    ASSERT_NE(list, nullptr);
    QTest::mouseClick(projectPage, Qt::LeftButton, {}, QPoint(1, 1));  // the pointer was used last
    // The comparison picture must be of the tab without focus, whatever got the focus when the
    // page opened.
    list->clearFocus();
    session->settle();
    const QImage idle = list->grab().toImage();
    // Focus given by the program and not by Tab, after a mouse click: the case in which no mark
    // may be drawn.
    list->setFocus(Qt::OtherFocusReason);
    session->settle();
    // Without this the pictures could be equal merely because the tab never got the focus.
    ASSERT_TRUE(list->hasFocus());
    EXPECT_EQ(list->grab().toImage(), idle) << "a mark on a tab the person did not reach by keyboard";
    QTest::keyClick(list, Qt::Key_Shift);  // a modifier alone is no keyboard navigation
    QTest::keyClick(list, Qt::Key_A);
    session->settle();
    ASSERT_TRUE(list->hasFocus());
    EXPECT_NE(list->grab().toImage(), idle) << "the mark shows once a key is used";
}

TEST_F(ProjectStandinTest, FilesDroppedOnARowUploadToItsTask) {
    auto session = start();
    DeskTaskList* list = listOf(*session);
    ASSERT_NE(list, nullptr);
    QWidget* row = list->table()->rowWidget(0);
    ASSERT_NE(row, nullptr);
    // The drop target is looked up from the row's widget; it must know both the project and the
    // task, since the upload is filed under them.
    TaskFileDrop* drop = TaskFileDrop::find(row);
    ASSERT_NE(drop, nullptr);
    const QString taskId = list->table()->rowAt(0)->id;
    EXPECT_TRUE(drop->isEnabled());
    EXPECT_EQ(drop->task(), (TlTaskRef{kDemoProject, taskId}));

    // The directory and the file in it are deleted when this object goes out of scope, so it has
    // to outlive the upload awaited below.
    QTemporaryDir dir;
    QFile notes(dir.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("Launch notes");
    // Writes the buffered text to disk, so the upload reads the whole file.
    notes.close();
    ASSERT_TRUE(standin->clearRequests());
    QMimeData data;
    // A local file URL is the form in which a file manager hands over a dragged file.
    data.setUrls({QUrl::fromLocalFile(notes.fileName())});
    const QPoint at = row->rect().center();
    // The enter event comes before the drop, as in a real drag. Both go straight to the row by
    // sendEvent, which returns once they are handled, so the events and the data may live on the
    // stack.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(row, &enter);
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(row, &dropped);
    // The confirm is the last step of an upload, so once it is recorded the presign request
    // checked below is there as well.
    ASSERT_TRUE(test::waitUntil([&] {
        session->settle();
        return !standin->requests(QStringLiteral("/api/v1/attachments/tasks/confirm"), "POST").isEmpty();
    }, 10000));
    const auto presigns = standin->requests(QStringLiteral("/api/v1/attachments/tasks/presign"), "POST");
    ASSERT_EQ(presigns.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(presigns.first().body).object();
    EXPECT_EQ(body.value(QStringLiteral("task_id")).toString(), taskId);
    EXPECT_EQ(body.value(QStringLiteral("filename")).toString(), QStringLiteral("notes.txt"));
}

TEST_F(ProjectStandinTest, BacklogShowsSprintHeadersWithoutCompletedSprints) {
    for (const auto& [theme, locale] : {std::pair{QStringLiteral("light"), QStringLiteral("sq")},
                                        std::pair{QStringLiteral("dark"), QStringLiteral("de")}}) {
        ASSERT_TRUE(standin->reset());
        auto session = start(theme, locale);
        DeskTaskList* list = listOf(*session);
        ASSERT_NE(list, nullptr);
        // The task list in its backlog mode, in the tab's place.
        auto* backlog = new DeskTaskList(session->container(), kDemoProject, {}, true);
        QWidget* holder = list->parentWidget();
        // replaceWidget hands back the layout item of the old list, which the caller has to
        // delete. The old list itself remains a child of the holder, so it is hidden next to keep
        // it from being drawn with the backlog.
        delete holder->layout()->replaceWidget(list, backlog);
        list->hide();
        // Two loads have to finish, the sprints and the tasks. The "Unmapped" header appears once
        // the groups are built, so after this wait a missing sprint header means that there is
        // none, and not that it is still to come.
        ASSERT_TRUE(test::waitUntil([&] {
            session->settle();
            return session->container().read(sprintsProvider(kDemoProject)).hasValue() &&
                   backlog->groupHeader(QStringLiteral("Unmapped")) != nullptr;
        }, 10000));
        const QList<Sprint> sprints = session->container().read(sprintsProvider(kDemoProject)).value();
        int active = 0, completed = 0;
        for (const Sprint& sprint : sprints) {
            // In the backlog a sprint's group carries the sprint's id, so the header is asked for
            // by that.
            TaskGroupHeader* header = backlog->groupHeader(sprint.id);
            if (sprint.status == SprintStatus::completed) {
                // Counted so that the final check for one completed sprint proves this branch was
                // taken; without such a sprint the missing header would show nothing.
                ++completed;
                EXPECT_EQ(header, nullptr) << sprint.name.toStdString();
                continue;
            }
            if (!header) continue;  // a sprint without tasks has no group
            ASSERT_TRUE(header->inputs().sprint.has_value());
            EXPECT_EQ(header->inputs().sprint->id, sprint.id);
            // Reached only with a header present, so the count of one at the end says that the
            // active sprint has a group of its own.
            if (sprint.status == SprintStatus::active) ++active;
        }
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(active, 1);
        // The tasks outside any sprint: their header has no sprint to show and is marked as the
        // backlog's group instead.
        EXPECT_FALSE(backlog->groupHeader(QStringLiteral("Unmapped"))->inputs().sprint.has_value());
        EXPECT_TRUE(backlog->groupHeader(QStringLiteral("Unmapped"))->inputs().backlogGroup);
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("backlog-sprints-%1-%2.png").arg(theme, locale))));
    }
}


// Tab walks the page in the order it shows, whatever order its parts were made in: the header's controls, the
// tabs, the filter bar, then the body. In the list the column headers come before the groups, and the groups go
// from the top; on the board each column's header controls lead to its cards from the top, then its add field.
TEST_F(ProjectStandinTest, TabFollowsThePageInTheOrderItShows) {
    for (const QString& tab : {QStringLiteral("tasks-list"), QStringLiteral("board")}) {
        SCOPED_TRACE(tab.toStdString());
        auto session = startScreen({.location = QStringLiteral("/projects/") + kDemoProject + QStringLiteral("?tab=") + tab});
        activate(*session);
        QWidget* window = session->window();
        auto* projectPage = window->findChild<DeskProjectPage*>();
        ASSERT_NE(projectPage, nullptr);
        // The header's actions come with the project's rights, after the body was made.
        settleFor(*session, [&] { return projectPage->header()->findChild<TlButton*>() != nullptr; }, 25000);
        session->settle();
        projectPage->setFocus(Qt::OtherFocusReason);
        QList<QWidget*> stops;
        // Goes on until a stop comes round again, the focus is lost, or 150 keys were sent. Stops
        // outside the page, such as those of the window around it, are passed over and not
        // recorded.
        for (int i = 0; i < 150; ++i) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Tab);
            QWidget* w = QApplication::focusWidget();
            if (!w || stops.contains(w)) break;
            if (projectPage->isAncestorOf(w)) stops.append(w);
        }
        const QList<QAbstractButton*> tabs = projectPage->tabButtons();
        // Gives each stop the number of its place on the page: 0 for the header, 1 for the tabs, 2
        // for the filter bar and the body.
        const auto part = [&](QWidget* w) {
            if (projectPage->header()->isAncestorOf(w)) return 0;
            if (std::any_of(tabs.begin(), tabs.end(), [w](QAbstractButton* b) { return b == w; })) return 1;
            return 2;
        };
        QList<int> parts;
        for (QWidget* w : stops) parts.append(part(w));
        // Sorted numbers mean that the walk never goes back to an earlier part: 0, 0, 1, 2, 2
        // passes and 0, 1, 0 fails.
        EXPECT_TRUE(std::is_sorted(parts.begin(), parts.end()));
        // A part that is missing would not disturb the sorting, so the presence of all three is
        // checked on its own.
        EXPECT_TRUE(parts.contains(0) && parts.contains(1) && parts.contains(2));

        // No list in the window means that the board is open.
        if (listOf(*session)) {
            QStringList groups;  // the groups' headers, in Tab order
            bool groupSeen = false;
            bool columnAfterGroup = false;
            for (QWidget* w : stops) {
                if (auto* header = qobject_cast<TaskGroupHeader*>(w)) {
                    groups << header->inputs().group->id;
                    groupSeen = true;
                }
                // Set when a column header follows a group header, which would put the table's
                // head after part of its rows.
                if (qobject_cast<TlTableHeaderCell*>(w) && groupSeen) columnAfterGroup = true;
            }
            // The order of the groups as the provider holds them, which is the order the list
            // shows from the top.
            QStringList shown;
            const auto read = session->container().read(taskListProvider(kDemoProject));
            ASSERT_TRUE(read.hasValue());
            for (const TaskGroup& g : read.value()) shown << g->id;
            ASSERT_GE(groups.size(), 3);
            // The walk may reach its limit before the last group, so it is compared with as many
            // groups as it met: after three headers, with the first three shown.
            EXPECT_EQ(groups, shown.mid(0, groups.size()));
            EXPECT_FALSE(columnAfterGroup);
        } else {
            DeskBoard* board = window->findChild<DeskBoard*>();
            ASSERT_NE(board, nullptr);
            // Per column: its two header buttons, its cards in the column's order, its add field.
            for (const TaskGroup& g : board->groups()) {
                BoardColumnView* column = board->column(g->id);
                // A group without a column view on the board has nothing to walk.
                if (!column) continue;
                QList<QWidget*> expected{column->header()->addButton(), column->header()->moreButton()};
                // Goes by the group's order of tasks and finds each card by its task's id, so
                // cards created in another order still have to be walked in the order shown. A
                // task without a card adds nothing.
                for (const TaskItem& t : g->tasks)
                    for (BoardCard* card : column->list()->cards())
                        if (card->taskId() == t->id) expected.append(card);
                expected.append(column->list()->addTask()->opener());
                // The stops that lie in this column, left in Tab order; any extra control in the
                // column would lengthen the list and fail the comparison.
                QList<QWidget*> walked;
                for (QWidget* w : stops)
                    if (column->isAncestorOf(w)) walked.append(w);
                EXPECT_EQ(walked, expected) << g->title.toStdString();
            }
        }
    }
}

// A change from the service renews the list without throwing the keyboard to the top: the cursor cell and
// the focus stay, also in the bulk bar; then the list grouped by priority and by phase, rendered.
TEST_F(ProjectStandinTest, RenewalKeepsTheCursorAndFocusAndOtherGroupingsRender) {
    auto session = start();
    activate(*session);
    DeskTaskList* list = listOf(*session);
    ASSERT_NE(list, nullptr);
    TlDataTableBase* table = list->table();
    table->setFocus(Qt::TabFocusReason);
    // Three times down and twice to the right, to a cell away from the first row. The rename below
    // is of the first row's task, so it changes a task other than the one under the cursor.
    QTest::keyClick(table, Qt::Key_Down);
    QTest::keyClick(table, Qt::Key_Down);
    QTest::keyClick(table, Qt::Key_Down);
    QTest::keyClick(table, Qt::Key_Right);
    QTest::keyClick(table, Qt::Key_Right);
    session->settle();
    // The cursor is remembered by its task's key and not by its row number, as it has to stay with
    // the task when the rows are renewed.
    const QString key = table->keyOf(*table->cursorState().cursor);
    const auto col = table->cursorState().column;
    const TaskItem other = list->table()->rowAt(0);
    // Made through the container and not in the table, so the list is renewed without a key or
    // click that could move the focus.
    test::waitFor(session->container().notifier(taskListProvider(kDemoProject)).rename(other, QStringLiteral("Renamed elsewhere")));
    session->settle();
    EXPECT_EQ(QApplication::focusWidget(), table);
    EXPECT_EQ(table->keyOf(*table->cursorState().cursor), key);
    EXPECT_EQ(table->cursorState().column, col);
    // A plain reload, with no change made by the test, has to leave the cursor and the focus alone
    // too.
    test::waitFor(session->container().notifier(taskListProvider(kDemoProject)).refresh());
    session->settle();
    EXPECT_EQ(QApplication::focusWidget(), table);
    EXPECT_EQ(table->keyOf(*table->cursorState().cursor), key);
    // Selected, with the focus in the bulk bar.
    list->setSelection({key});
    session->settle();
    ASSERT_TRUE(list->bulkBar()->isVisible());
    // The second action, so that a focus thrown back to the bar's first button would be noticed.
    list->bulkBar()->actions().at(1)->setFocus(Qt::TabFocusReason);
    test::waitFor(session->container().notifier(taskListProvider(kDemoProject)).rename(other, QStringLiteral("Renamed again")));
    session->settle();
    // The buttons are asked for again after the renewal, so the focus must be on the button that
    // the bar has now.
    EXPECT_EQ(QApplication::focusWidget(), list->bulkBar()->actions().at(1));
    // Grouped by priority and by phase.
    for (const TaskGrouping g : {TaskGrouping::priority, TaskGrouping::phase}) {
        // Changes the grouping alone; the selection made above stays, so the bulk bar may be part
        // of these pictures as well.
        session->container().notifier(taskQueryProvider(kDemoProject)).update([g](const TaskQuery& q) {
            return q.copyWith([g](TaskQueryFields& f) { f.grouping = g; });
        });
        session->settle();
        session->settle();
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("task-list-grouped-%1.png").arg(g == TaskGrouping::priority ? QStringLiteral("priority") : QStringLiteral("phase")))));
    }
}

}  // namespace
}  // namespace tallowen
