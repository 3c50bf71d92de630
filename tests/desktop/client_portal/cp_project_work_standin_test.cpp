// A portal project's tasks and milestones tabs against the stand-in, each opened on its own in the window:
// the task list's queries, counts and paging, sharing from a row, the sharing dialog's body; the milestones
// of both sources, row changes and what they reload, the status list's cancelled completion, and the
// milestone and completion dialogs, which keep what was typed when a save is refused. Every tab and dialog
// is rendered in light and dark, English and German.
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QUrlQuery>

#include "core/state/container.h"
#include "core/state/state_watcher.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_filter_bar.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_pill.h"
#include "core/widgets/tl_switch.h"
#include "core/widgets/tl_table_parts.h"
#include "core/widgets/tl_text_field.h"
#include "desktop/app/tallowen_desktop_app.h"
#include "desktop/navigation/desk_router_view.h"
#include "desktop/pages/client_portal/documents/document_parts.h"
#include "features/docs/presentation/doc_editor.h"
#include "desktop/pages/client_portal/projects/milestones_tab.h"
#include "desktop/pages/client_portal/projects/tasks_tab.h"
#include "features/portal/application/portal_clients.h"
#include "features/portal/application/portal_workspace.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "tests/render/standin_screen_test.h"

namespace tallowen {
namespace {

// Drives the tasks and milestones tabs in a real window and compares what they show with the
// requests the local service recorded. open() starts the app, and show() lays one tab over the
// routed screen, replacing the previous one. Tests call the tab's methods or its controls, wait
// with settleFor(), and use lastSeq() and sent() to pick out the requests of that step. Added
// faults delay or refuse a write, which shows the busy guard and what a dialog keeps. Pointers to
// tabs and dialogs are valid until the next show(), open() or closing, so tests fetch them again
// after such a step.
const QString kV2 = QStringLiteral("/api/v1/clients/portal/v2/");
// Tallowen Launch: milestones kept by hand; Website Redesign: milestones from its phases; Data Warehouse
// Migration: a portal project for the long task list; Customer Portal: a milestone without a target date.
const QString kLaunch = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");
// The test that switches this project's source to manual writes to the service, and the render
// test expects the phases.
const QString kWebsite = QStringLiteral("375fc2ee-fb27-451e-aad7-f8dd54c7030b");
const QString kWarehouse = QStringLiteral("e09e6af0-8884-40ac-83a2-ee8d92d635a0");
const QString kCustomerPortal = QStringLiteral("f29d5e84-9ed1-4967-9de8-436b39d18915");
// An id that a task of kLaunch carries among its attachments, although the project's file list
// does not contain it.
const QString kUnknownFile = QStringLiteral("f0f0f0f0-0000-4000-8000-00000000dead");

// Tables of inputs for two formatting functions; no session is started.
TEST(CpProjectWorkTexts, HoursKeepADigitAfterTheMarkAndTargetsReadWithoutATimeZone) {
    // At least one and at most two decimals are shown. 1.005 has to read 1.01 although the nearest
    // double lies slightly below it, so rounding the binary value directly would give 1.00. Zero
    // hours are a value and read "0.0 h"; a missing number alone gives the dash.
    const struct {
        std::optional<double> hours;
        const char* locale;
        QString shown;
    } hours[] = {{2.0, "en", "2.0 h"}, {2.5, "en", "2.5 h"}, {2.25, "en", "2.25 h"}, {0.0, "en", "0.0 h"},
                 {2.5, "de", "2,5 h"}, {1.005, "en", "1.01 h"}, {12.345, "de", "12,35 h"},
                 {1234.5, "en", "1,234.5 h"},  {std::nullopt, "en", "\u2014"}};
    for (const auto& c : hours) EXPECT_EQ(deskCpTaskHours(c.hours, c.locale), c.shown) << c.shown.toStdString();

    // A target is a plain calendar day. A full timestamp is refused and not cut down to its date,
    // so no time zone can move the day, and an impossible month gives the dash like any other
    // text.
    const struct {
        const char* text;
        QString shown;
    } targets[] = {{"2026-02-03", "Feb 3, 2026"}, {"", "\u2014"}, {"2026-13-01", "\u2014"}, {"soon", "\u2014"},
                   {"2026-02-03T23:30:00Z", "\u2014"}};
    for (const auto& c : targets) EXPECT_EQ(deskCpMilestoneTarget(c.text, "en"), c.shown) << c.text;
}

// The session lives for one test or one call of open(). The tab is put in separately, so that one
// session can show several tabs in turn.
class CpProjectWork : public render::StandinScreenTest {
protected:
    // Starts on the client list; the tab under test is added later by show(). Call it before any
    // other helper, since they all read the session.
    void open(const QString& theme = "light", const QString& locale = "en") {
        tab = nullptr;
        // The old window is closed before the next one starts, so two sessions never compete for
        // the focus.
        session.reset();
        session = startScreen({.location = QStringLiteral("/client-portal/clients"), .theme = theme, .locale = locale});
        // The window has the keyboard, as on a desktop, so the tests see where a dialog puts the focus.
        session->window()->activateWindow();
        // QApplication::focusWidget() gives null while no window of the application is active, and
        // the focus checks below depend on it.
        QApplication::setActiveWindow(session->window());
    }
    // Builds the given tab for a project that has just its id filled in, so a tab under test must
    // not need more than that from it. The result is typed for the caller, while the fixture keeps
    // a plain widget pointer.
    template <class Tab>
    Tab* show(const QString& projectId) {
        PortalProject project;
        project.id = projectId;
        // Deleting the tab clears the guarded pointer by itself, and deleting null does nothing,
        // so the first call needs no check. Whatever the last show() returned is invalid from here
        // on.
        delete tab;
        // Over the routed screen, where a project page would hold it.
        QWidget* place = session->app()->routerView();
        auto* shown = new Tab(session->container(), project, place);
        tab = shown;
        // Without a filled background the routed screen would shine through in the pictures.
        shown->setAutoFillBackground(true);
        // A margin of 24 pixels on each side, set once. No layout keeps it up to date if the
        // window changes its size.
        shown->setGeometry(place->rect().adjusted(24, 24, -24, -24));
        shown->show();
        shown->raise();
        return shown;
    }
    // Returns 0 before the first request, which makes a later sent() cover everything.
    qint64 lastSeq() {
        const auto all = standin->requests();
        return all.isEmpty() ? 0 : all.last().seq;
    }
    // Takes the method first, unlike the service's own call. An empty path stands for any path, as
    // the test of the four reloads uses it.
    QList<test::StandinRequest> sent(const QByteArray& method, const QString& path, qint64 since = 0) {
        return standin->requests(path, method, since);
    }
    // Empty when nothing is shown, so it compares directly with an expected text.
    QString notice() {
        auto* host = session->window()->findChild<TlNoticeHost*>();
        return host && host->hasNotice() ? host->noticeText() : QString();
    }
    // Waits up to five seconds for a dialog of this type on top and returns null if none comes.
    // Callers check for null themselves, because the outcome of the wait is not reported here.
    template <class Dialog>
    Dialog* dialog() {
        Dialog* found = nullptr;
        settleFor(*session, [&] { return (found = inTop<Dialog>(*session)) != nullptr; }, 5000);
        return found;
    }
    // Settles first, so that pending layout and animation steps do not end up in the picture. The
    // file name takes the form cp-project-tasks-dark-de.png.
    void snap(const QString& name, const QString& theme, const QString& locale) {
        session->settle();
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("cp-project-%1-%2-%3.png").arg(name, theme, locale))));
    }
    // Scrolls the dialog's body to its end and renders it again.
    void snapEnd(QWidget* dialog, const QString& name, const QString& theme, const QString& locale) {
        // Areas that can scroll by 200 pixels or less stay where they are, so small overflows
        // inside the dialog are not moved.
        for (QScrollArea* area : dialog->findChildren<QScrollArea*>())
            if (area->verticalScrollBar()->maximum() > 200) area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        // Saved under a second name, so the picture of the dialog's top is kept.
        snap(name + "-end", theme, locale);
    }
    // Goes through key events instead of setting the text, so the field's length limit and its
    // edit signals apply. Selecting everything first makes the new text replace the old.
    static void type(TlTextField* field, const QString& text) {
        field->lineEdit()->selectAll();
        QTest::keyClicks(field->lineEdit(), text);
    }
    // Index of the first matching row, or -1. Callers have to write the row type out, as in
    // rowOf<PortalTask>, because a lambda does not let the compiler deduce it through
    // std::function.
    template <class Row>
    static int rowOf(TlDataTable<Row>* table, const std::function<bool(const Row&)>& match) {
        for (int i = 0; i < table->rows().size(); ++i)
            if (match(table->rows().at(i))) return i;
        return -1;
    }

    // Destroying it destroys the window and the widgets in it.
    std::unique_ptr<render::ScreenSession> session;
    // Guarded, because the tab may be destroyed with its window before show() comes to delete it.
    // It then reads null and is not deleted twice.
    QPointer<QWidget> tab;
};

// ---- Tasks --------------------------------------------------------------------------------------------

TEST_F(CpProjectWork, TheTaskListAsksPageByPageAndCountsTheWholeProject) {
    open();
    // Gives the project its long list before the tab opens. `since` is taken afterwards, so this
    // request is not among those counted.
    ASSERT_TRUE(standin->send("POST", "/__standin/portal/workspace/more-tasks",
                              QJsonDocument(QJsonObject{{"project_id", kWarehouse}}).toJson(),
                              {{"Content-Type", "application/json"}}).status == 200);
    const qint64 since = lastSeq();
    auto* tasks = show<DeskCpProjectTasks>(kWarehouse);
    // Nothing has come yet: every count reads 0.
    EXPECT_EQ(tasks->filter()->segments().at(0)->text(), "All (0)");
    // Read directly after show(), before the event loop has turned, so no answer can have arrived.
    EXPECT_EQ(tasks->filter()->segments().at(1)->text(), "Client visible (0)");
    ASSERT_TRUE(settleFor(*session, [tasks] { return tasks->form() == u"content"; }, 10000));
    // 2 visible and 162 internal tasks make 164. The table holds a page of 20, so the counts
    // cannot come from its rows.
    EXPECT_EQ(tasks->filter()->segments().at(0)->text(), "All (164)");
    EXPECT_EQ(tasks->filter()->segments().at(1)->text(), "Client visible (2)");
    EXPECT_EQ(tasks->filter()->segments().at(2)->text(), "Internal only (162)");
    EXPECT_EQ(tasks->table()->rowCount(), 20);
    const QList<test::StandinRequest> first = sent("GET", kV2 + "projects/" + kWarehouse + "/tasks", since);
    ASSERT_EQ(first.size(), 1);
    // No visibility key is sent while all tasks are shown; the filter adds one below.
    EXPECT_EQ(QUrlQuery(QString::fromUtf8(first.first().query)).toString(), "page=1&limit=20");

    tasks->setPage(4);
    // Every full page has 20 rows, so the row count alone would be met by the old page too; the
    // page number is checked with it.
    ASSERT_TRUE(settleFor(*session, [tasks] { return tasks->table()->rowCount() == 20 && tasks->query().page == 4; }, 10000));
    const qint64 beforeFilter = lastSeq();
    tasks->filter()->segments().at(2)->click();
    // 162 tasks at 20 a page make 9 pages, and so do all 164, so it is the query read below that
    // shows the filter.
    ASSERT_TRUE(settleFor(*session, [tasks] { return tasks->form() == u"content" && tasks->pager()->window().pages == 9; }, 10000));
    // A new filter has to go back to the first page, since page 4 of the former list means nothing
    // in the new one.
    EXPECT_EQ(tasks->query().page, 1);
    const QList<test::StandinRequest> filtered = sent("GET", kV2 + "projects/" + kWarehouse + "/tasks", beforeFilter);
    ASSERT_FALSE(filtered.isEmpty());
    // The last read is taken, as the step may cause more than one.
    EXPECT_EQ(QUrlQuery(QString::fromUtf8(filtered.last().query)).toString(), "page=1&limit=20&visibility=internal");

    const qint64 beforeSearch = lastSeq();
    // The blanks around the text have to be cut before it is sent.
    tasks->setSearch(QStringLiteral("  Checklist item 120  "));
    ASSERT_TRUE(settleFor(*session, [tasks] { return tasks->form() == u"content" && tasks->table()->rowCount() == 1; }, 10000));
    const QUrlQuery searched(QString::fromUtf8(sent("GET", kV2 + "projects/" + kWarehouse + "/tasks", beforeSearch).last().query));
    EXPECT_EQ(searched.queryItemValue("search"), "Checklist item 120");
    // Searching narrows the filtered list, so the filter chosen earlier must still be in the
    // query.
    EXPECT_EQ(searched.queryItemValue("visibility"), "internal");
}

// Covers a slow write and a refused one on the same task.
TEST_F(CpProjectWork, ARowSwitchSharesTheTaskUnderItsShownNameAndHoldsTheOtherSwitchesMeanwhile) {
    open();
    auto* tasks = show<DeskCpProjectTasks>(kLaunch);
    ASSERT_TRUE(settleFor(*session, [tasks] { return tasks->form() == u"content"; }, 10000));
    // The second shared task has no client title: the notices name it by its own title.
    const int row = rowOf<PortalTask>(tasks->table(), [](const PortalTask& t) { return t.clientVisible && t.clientTitle.isEmpty(); });
    ASSERT_GE(row, 0);
    // A copy, so the task can still be used for the notice and the second change after the table
    // has reloaded.
    const PortalTask task = tasks->table()->rows().at(row);
    const qint64 since = lastSeq();
    // The write is held for 300 ms, so the second change below surely arrives while the first is
    // still running.
    standin->addFault({.method = "PUT", .path = kV2 + "tasks/*", .delayMs = 300});
    tasks->setTaskVisible(task, false);
    EXPECT_TRUE(tasks->isBusy());
    // While it runs a second change is not taken.
    tasks->setTaskVisible(tasks->table()->rows().at(row == 0 ? 1 : 0), true);
    ASSERT_TRUE(settleFor(*session, [tasks] { return !tasks->isBusy(); }, 10000));
    const QList<test::StandinRequest> puts = sent("PUT", kV2 + "tasks/*", since);
    // One write in all: the second change was dropped and not queued.
    ASSERT_EQ(puts.size(), 1);
    EXPECT_EQ(puts.first().path, (kV2 + "tasks/" + task.id).toUtf8());
    // The complete body, so a row switch sends the visibility and nothing else.
    EXPECT_EQ(QJsonDocument::fromJson(puts.first().body).object(), (QJsonObject{{"visibility", "internal"}}));
    EXPECT_EQ(notice(), QStringLiteral("\u201C%1\u201D is now internal only").arg(task.title));
    // The count falls from 2 to 1 through a new read, which can come after the tab has stopped
    // being busy. Hence a wait of its own.
    ASSERT_TRUE(settleFor(*session, [tasks] { return tasks->filter()->segments().at(1)->text() == u"Client visible (1)"; }, 10000));

    // A refused change says why and leaves the list as it was.
    standin->addFault({.method = "PUT", .path = kV2 + "tasks/*", .status = 422, .message = "Tasks are locked."});
    tasks->setTaskVisible(task, true);
    ASSERT_TRUE(settleFor(*session, [tasks] { return !tasks->isBusy(); }, 10000));
    EXPECT_EQ(notice(), "Tasks are locked.");
    // The refused change would have brought the count back to 2.
    EXPECT_EQ(tasks->filter()->segments().at(1)->text(), "Client visible (1)");
}

// Opens the dialog on a task with one known and one unknown attachment, then saves twice, first
// refused and then accepted.
TEST_F(CpProjectWork, TheSharingDialogSendsItsKeysInOrderAndKeepsAFileIdTheListLacks) {
    open();
    auto* tasks = show<DeskCpProjectTasks>(kLaunch);
    ASSERT_TRUE(settleFor(*session, [tasks] { return tasks->form() == u"content"; }, 10000));
    const int row = rowOf<PortalTask>(tasks->table(), [](const PortalTask& t) { return t.attachedFileIds.contains(kUnknownFile); });
    ASSERT_GE(row, 0);
    const PortalTask task = tasks->table()->rows().at(row);
    // One id from the project's files and the unknown one. The first is expected to be the known
    // one, which the search in the list below relies on.
    ASSERT_EQ(task.attachedFileIds.size(), 2);
    tasks->openTask(task);
    auto* sharing = dialog<DeskCpTaskDialog>();
    ASSERT_NE(sharing, nullptr);
    // The dialog opens on its first field, the switch, not in the description further down.
    auto* firstField = sharing->findChild<TlSwitchRow*>();
    ASSERT_NE(firstField, nullptr);
    // Focus may sit on the row itself or on a control inside it; both count as the first field.
    QWidget* focused = QApplication::focusWidget();
    EXPECT_TRUE(focused == firstField || firstField->isAncestorOf(focused));
    // The dialog opens before the project's files are read, so the list starts empty.
    ASSERT_TRUE(settleFor(*session, [sharing] { return !sharing->fileList()->items().isEmpty(); }, 10000));
    // The list shows the project's files; the unknown one is not among them and stays attached.
    const QList<DeskCpLinkItem> files = sharing->fileList()->items();
    EXPECT_TRUE(std::none_of(files.begin(), files.end(), [](const DeskCpLinkItem& i) { return i.key == kUnknownFile; }));
    // Points into `files`, a local copy, and so stays valid when the dialog changes its own list
    // after the toggle.
    const auto known = std::find_if(files.begin(), files.end(), [&](const DeskCpLinkItem& i) { return i.key == task.attachedFileIds.first(); });
    ASSERT_NE(known, files.end());
    EXPECT_TRUE(known->checked);
    EXPECT_FALSE(sharing->internalNotice()->isVisible());

    // Switched off, untick the known file, a 256th character never lands, blanks are not sent.
    sharing->setClientVisible(false);
    // The notice follows the switch at once, before anything is saved.
    EXPECT_TRUE(sharing->internalNotice()->isVisible());
    // This unticks the file, so the unknown id should be the one left in the saved body.
    sharing->fileList()->toggle(known->key);
    type(sharing->titleField(), QStringLiteral("  Launch checklist  "));
    EXPECT_EQ(sharing->titleField()->lineEdit()->maxLength(), 255);

    // A refused save keeps the dialog and what was typed.
    standin->addFault({.method = "PUT", .path = kV2 + "tasks/*", .status = 422, .message = "Not now."});
    sharing->save();
    ASSERT_TRUE(settleFor(*session, [sharing] { return !sharing->isBusy(); }, 10000));
    EXPECT_EQ(notice(), "Not now.");
    // Compared by pointer: it has to be the same dialog, not a new one opened after the failure.
    ASSERT_EQ(inTop<DeskCpTaskDialog>(*session), sharing);
    // The blanks are still in the field. They are cut from the value that is sent, not from what
    // the user sees.
    EXPECT_EQ(sharing->titleField()->text(), "  Launch checklist  ");

    // Return in the title saves.
    const qint64 since = lastSeq();
    // The refusal was used up by the first try, so this save is accepted.
    QTest::keyClick(sharing->titleField()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(settleFor(*session, [&] { return inTop<DeskCpTaskDialog>(*session) == nullptr; }, 10000));
    EXPECT_EQ(notice(), "Client-facing wording saved");
    const QList<test::StandinRequest> puts = sent("PUT", kV2 + "tasks/" + task.id, since);
    ASSERT_EQ(puts.size(), 1);
    // QJsonObject sorts its keys, so their order can be read from the raw bytes alone. indexOf()
    // gives -1 for a missing key, and the chain starting at 0 or above therefore also proves that
    // all four are present.
    const QByteArray raw = puts.first().body;
    const qsizetype visibility = raw.indexOf("\"visibility\""), title = raw.indexOf("\"client_title\""),
                    description = raw.indexOf("\"client_description\""), attached = raw.indexOf("\"attached_file_ids\"");
    EXPECT_TRUE(visibility >= 0 && visibility < title && title < description && description < attached) << raw.toStdString();
    const QJsonObject body = QJsonDocument::fromJson(raw).object();
    EXPECT_EQ(body["visibility"], "internal");
    EXPECT_EQ(body["client_title"], "Launch checklist");
    // The description was not touched and is sent as it was, not left out.
    EXPECT_EQ(body["client_description"], task.clientDescription);
    // Unticking removed the known file, while the id that the list could not show was carried
    // through.
    EXPECT_EQ(body["attached_file_ids"], (QJsonArray{kUnknownFile}));
}

// Four passes, each in its own session, with the tab, the dialog's top and its end.
TEST_F(CpProjectWork, TheTasksTabAndItsDialogRender) {
    for (const auto& [theme, locale] : {std::pair{"light", "en"}, std::pair{"dark", "de"}, std::pair{"light", "de"}, std::pair{"dark", "en"}}) {
        open(theme, locale);
        auto* tasks = show<DeskCpProjectTasks>(kLaunch);
        ASSERT_TRUE(settleFor(*session, [tasks] { return tasks->form() == u"content"; }, 10000));
        snap("tasks", theme, locale);
        // A task with a client title is chosen, so that the dialog is rendered with a filled
        // field.
        const int row = rowOf<PortalTask>(tasks->table(), [](const PortalTask& t) { return !t.clientTitle.isEmpty(); });
        ASSERT_GE(row, 0);
        tasks->openTask(tasks->table()->rows().at(row));
        auto* sharing = dialog<DeskCpTaskDialog>();
        ASSERT_NE(sharing, nullptr);
        // The outcome is not asserted; the picture is taken after five seconds at the latest, with
        // or without files.
        settleFor(*session, [sharing] { return !sharing->fileList()->items().isEmpty(); }, 5000);
        snap("task-dialog", theme, locale);
        snapEnd(sharing, "task-dialog", theme, locale);
        closeTopOverlay(*session);
    }
}

// ---- Milestones ---------------------------------------------------------------------------------------

TEST_F(CpProjectWork, MilestonesFromPhasesOnlyShowAndTheSourceSwitchReloads) {
    // Starts on a project whose milestones come from its phases and then switches it to manual
    // ones.
    open();
    auto* milestones = show<DeskCpProjectMilestones>(kWebsite);
    // Both conditions are needed, because the source is read separately from the list of
    // milestones.
    ASSERT_TRUE(settleFor(*session, [milestones] { return milestones->form() == u"content" && milestones->fromPhases(); }, 10000));
    EXPECT_FALSE(milestones->addButton()->isVisible());
    EXPECT_TRUE(milestones->hint()->text().startsWith("Showing this project's Tallowen phases"));
    ASSERT_GT(milestones->table()->rowCount(), 0);
    EXPECT_TRUE(milestones->table()->rows().first().readOnly);
    TlTableRow* row = milestones->table()->rowWidget(0);
    ASSERT_NE(row, nullptr);
    // The controls may exist in a row that cannot be changed, but none of them may be visible.
    for (DeskMenuChip* list : row->findChildren<DeskMenuChip*>()) EXPECT_FALSE(list->isVisible());
    for (TlSwitch* control : row->findChildren<TlSwitch*>()) EXPECT_FALSE(control->isVisible());
    for (DeskCpRowMenu* menu : row->findChildren<DeskCpRowMenu*>()) EXPECT_FALSE(menu->isVisible());

    const qint64 since = lastSeq();
    // False stands for milestones kept by hand, which the body below names "manual".
    milestones->setSource(false);
    ASSERT_TRUE(settleFor(*session, [milestones] { return !milestones->isBusy() && !milestones->fromPhases(); }, 10000));
    const QList<test::StandinRequest> puts = sent("PUT", kV2 + "projects/" + kWebsite + "/overview", since);
    ASSERT_EQ(puts.size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(puts.first().body).object(), (QJsonObject{{"milestone_source", "manual"}}));
    // The add button comes back once the source has been read again as manual.
    ASSERT_TRUE(settleFor(*session, [milestones] { return milestones->addButton()->isVisible(); }, 10000));
    EXPECT_TRUE(milestones->hint()->text().endsWith(" internal only"));
    // The source already chosen sends nothing.
    const qint64 again = lastSeq();
    milestones->setSource(false);
    session->settle();
    EXPECT_TRUE(sent("PUT", kV2 + "projects/" + kWebsite + "/overview", again).isEmpty());
}

// Keeps the data of two other pages in use and expects one row change to refresh them too.
TEST_F(CpProjectWork, ARowChangeReloadsMilestonesOverviewProjectAndLists) {
    open();
    // The project and a project list are watched, as the project page and the list page would.
    const PortalProjectQuery list{};
    // The callback needs the watcher that it is itself passed to, so it reaches it through this
    // pointer.
    StateWatcher* pages = nullptr;
    bool loaded = false;
    StateWatcher watcher(session->container(), session->window(), [&] {
        // Both results are stored before they are combined. Written as one && expression, a
        // missing project would skip the second watch, and the list would not be watched in that
        // round.
        const bool project = pages->watch(portalProjectProvider(kLaunch)).valueOrNull() != nullptr;
        const bool projects = pages->watch(portalProjectsProvider(list)).valueOrNull() != nullptr;
        loaded = project && projects;
    });
    // Has to be set before rebuild(), because the callback reads through it.
    pages = &watcher;
    watcher.rebuild();
    // Both are loaded before the change, so any read of them found after the write is a reload and
    // not their first one.
    ASSERT_TRUE(settleFor(*session, [&] { return loaded; }, 10000));
    auto* milestones = show<DeskCpProjectMilestones>(kLaunch);
    ASSERT_TRUE(settleFor(*session, [milestones] { return milestones->form() == u"content" && milestones->table()->rowCount() == 2; }, 10000));
    EXPECT_EQ(milestones->hint()->text(), "2 shared with the client \u00B7 0 internal only");
    const int beta = rowOf<PortalMilestone>(milestones->table(), [](const PortalMilestone& m) { return m.name == u"Beta launch"; });
    ASSERT_GE(beta, 0);
    const qint64 since = lastSeq();
    milestones->setMilestoneVisible(milestones->table()->rows().at(beta), false);
    // The hint moves from 2 and 0 to 1 and 1 after the milestones are read again.
    ASSERT_TRUE(settleFor(*session, [milestones] { return milestones->hint()->text() == u"1 shared with the client \u00B7 1 internal only"; }, 10000));
    const QList<test::StandinRequest> writes = sent("PUT", kV2 + "milestones/*", since);
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(writes.first().body).object(), (QJsonObject{{"visibility", "internal"}}));
    // The list shows the change once the milestones are read again; the other reads may still be on their way.
    // The four are asked for in one turn, so they reach the service over parallel connections in any order.
    QStringList reads;
    // Reads are counted from the write onward, so the opening reads of the same addresses are left
    // out.
    const qint64 written = writes.first().seq;
    // The list is built anew at each poll. The outcome of the wait is not asserted, so that after
    // a timeout the comparison below prints which read is missing.
    settleFor(*session, [&] {
        reads.clear();
        for (const test::StandinRequest& r : sent("GET", QString(), written)) {
            const QString path = QString::fromUtf8(r.path);
            // The order of these branches matters: a path such as projects/<id>/milestones also
            // contains the project's own address, so the last and widest test has to come after
            // the narrow ones.
            if (path.endsWith("/milestones")) reads << "milestones";
            else if (path.endsWith("/overview")) reads << "overview";
            else if (path.endsWith("/portal/v2/projects")) reads << "projects";
            else if (path.contains("/portal/v2/projects/" + kLaunch)) reads << "project";
        }
        // Repeated reads count once, and sorting takes out the order of arrival.
        reads.removeDuplicates();
        reads.sort();
        return reads.size() == 4;
    }, 10000);
    EXPECT_EQ(reads, (QStringList{"milestones", "overview", "project", "projects"}));
    // No success notice for a row change.
    EXPECT_TRUE(notice().isEmpty() || !notice().contains("saved"));
}

// Opens the completion dialog three ways in effect: cancelled, refused and accepted, on the
// milestone "Beta launch".
TEST_F(CpProjectWork, CompletedChosenInARowThenCancelledSendsNothingAndTheListShowsTheStoredStatus) {
    open();
    auto* milestones = show<DeskCpProjectMilestones>(kLaunch);
    ASSERT_TRUE(settleFor(*session, [milestones] { return milestones->form() == u"content" && milestones->table()->rowCount() == 2; }, 10000));
    const int beta = rowOf<PortalMilestone>(milestones->table(), [](const PortalMilestone& m) { return m.name == u"Beta launch"; });
    // A copy of the milestone as it was before any change, used again below for the direct calls.
    const PortalMilestone milestone = milestones->table()->rows().at(beta);
    ASSERT_EQ(milestone.status, MilestoneStatus::inProgress);
    DeskMenuChip* list = milestones->table()->rowWidget(beta)->findChild<DeskMenuChip*>();
    ASSERT_NE(list, nullptr);
    // One entry per status. The indexes used below are 1 for "In progress" and 2 for "Completed".
    EXPECT_EQ(list->children().size(), 4);
    const qint64 since = lastSeq();
    list->children().at(2).onTap();  // "Completed"
    auto* completing = dialog<DeskCpCompleteDialog>();
    ASSERT_NE(completing, nullptr);
    EXPECT_EQ(inTop<TlDialog>(*session)->titleLabel()->text(), "Mark \u201CBeta launch\u201D complete");
    // The note has the focus, so the user can type at once.
    EXPECT_EQ(QApplication::focusWidget(), completing->noteEditor()->editor()->textEdit()) << "opens in its field";
    closeTopOverlay(*session);
    session->settle();
    // The cancelled choice has to be taken back in the row. The counter shows that the reset
    // happened once, where the label alone could not tell a reset from a list that never changed.
    EXPECT_EQ(milestones->resetCount(), 1);
    EXPECT_TRUE(sent("PUT", kV2 + "**", since).isEmpty());
    EXPECT_TRUE(sent("POST", kV2 + "**", since).isEmpty());
    // Looked up again, since the reset may have replaced the row's widget.
    list = milestones->table()->rowWidget(beta)->findChild<DeskMenuChip*>();
    EXPECT_TRUE(list->children().at(1).selected);  // "In progress" still
    EXPECT_FALSE(list->children().at(2).selected);

    // The same status does nothing; completing with an empty note sends no note.
    milestones->chooseStatus(milestone, MilestoneStatus::inProgress);
    // Checked at once: choosing the stored status must not even start a write.
    EXPECT_FALSE(milestones->isBusy());
    // Opens the dialog directly, without going through the row's list.
    milestones->complete(milestone);
    completing = dialog<DeskCpCompleteDialog>();
    ASSERT_NE(completing, nullptr);
    // An editor emptied again still holds markup: no note all the same.
    emit completing->noteEditor()->changed(QStringLiteral("<p></p>"));
    standin->addFault({.method = "POST", .path = kV2 + "milestones/*/complete", .status = 422, .message = "Not yet."});
    completing->submit();
    ASSERT_TRUE(settleFor(*session, [completing] { return !completing->isBusy(); }, 10000));
    EXPECT_EQ(notice(), "Not yet.");
    // A refusal leaves the same dialog open, so submit() can be called on it again.
    ASSERT_EQ(inTop<DeskCpCompleteDialog>(*session), completing);
    completing->submit();
    ASSERT_TRUE(settleFor(*session, [&] { return inTop<DeskCpCompleteDialog>(*session) == nullptr; }, 10000));
    const QList<test::StandinRequest> completes = sent("POST", kV2 + "milestones/" + milestone.id + "/complete", since);
    // The refused try and the accepted one. `since` dates from before the cancelled choice, so
    // that one is shown to have sent nothing here either.
    ASSERT_EQ(completes.size(), 2);
    // An empty object: the note's key is left out, not sent as an empty string.
    EXPECT_EQ(QJsonDocument::fromJson(completes.last().body).object(), QJsonObject());
    EXPECT_EQ(notice(), "Milestone saved");
    // The dialog closes before the list has been read again, so the new status is waited for.
    ASSERT_TRUE(settleFor(*session, [&] {
        const int at = rowOf<PortalMilestone>(milestones->table(), [](const PortalMilestone& m) { return m.name == u"Beta launch"; });
        return at >= 0 && milestones->table()->rows().at(at).status == MilestoneStatus::completed;
    }, 10000));
}

// Checks the rules for the Save button first, then a refused and an accepted save of the same
// input.
TEST_F(CpProjectWork, ARefusedMilestoneSaveKeepsTheDialogOpenWithItsInput) {
    open();
    auto* milestones = show<DeskCpProjectMilestones>(kLaunch);
    ASSERT_TRUE(settleFor(*session, [milestones] { return milestones->form() == u"content"; }, 10000));
    // No milestone is given, which makes the dialog create one.
    milestones->edit(std::nullopt);
    auto* editing = dialog<DeskCpMilestoneDialog>();
    ASSERT_NE(editing, nullptr);
    EXPECT_EQ(inTop<TlDialog>(*session)->titleLabel()->text(), "Add milestone");
    EXPECT_EQ(QApplication::focusWidget(), editing->nameField()->lineEdit()) << "opens in its first field";
    EXPECT_EQ(editing->dateButton()->text(), "\u2014");
    // Blanks alone, or no date, keep Save disabled.
    type(editing->nameField(), QStringLiteral("   "));
    editing->setDate(QStringLiteral("2026-03-02"));
    // The date is there, but the name holds just blanks.
    EXPECT_FALSE(editing->saveButton()->isEnabled());
    type(editing->nameField(), QStringLiteral("  Store release  "));
    editing->setDate(QString());
    // Now the name counts and the date is missing, so each condition is tested while the other is
    // met.
    EXPECT_FALSE(editing->saveButton()->isEnabled());
    editing->setDate(QStringLiteral("2026-03-02"));
    EXPECT_TRUE(editing->saveButton()->isEnabled());
    EXPECT_EQ(editing->dateButton()->text(), "Mar 2, 2026");
    // Set and taken back again, so the notice is shown to follow the status in both directions.
    editing->setStatus(MilestoneStatus::delayed);
    EXPECT_TRUE(editing->delayedNotice()->isVisible());
    editing->setStatus(MilestoneStatus::upcoming);
    EXPECT_FALSE(editing->delayedNotice()->isVisible());
    editing->setShared(true);
    // The tasks and files that can be linked are read after the dialog opens.
    ASSERT_TRUE(settleFor(*session, [editing] { return !editing->linkList()->items().isEmpty(); }, 10000));
    const DeskCpLinkItem firstTask = editing->linkList()->items().first();
    EXPECT_TRUE(firstTask.label.startsWith("Task: "));
    editing->linkList()->toggle(firstTask.key);

    standin->addFault({.method = "POST", .path = kV2 + "projects/*/milestones", .status = 422, .message = "Milestones are locked."});
    const qint64 since = lastSeq();
    editing->submit();
    // The button is expected to be usable again once the dialog is idle; the check further down
    // confirms it.
    ASSERT_TRUE(settleFor(*session, [editing] { return !editing->isBusy(); }, 10000));
    EXPECT_EQ(notice(), "Milestones are locked.");
    ASSERT_EQ(inTop<DeskCpMilestoneDialog>(*session), editing);
    EXPECT_EQ(editing->nameField()->text(), "  Store release  ");
    // body() is what the next save would send, so this shows that the refusal lost neither the
    // date nor the link.
    EXPECT_EQ(editing->body().targetDate, "2026-03-02");
    EXPECT_EQ(editing->body().linkedTaskIds.size(), 1);
    EXPECT_TRUE(editing->saveButton()->isEnabled());

    editing->submit();
    ASSERT_TRUE(settleFor(*session, [&] { return inTop<DeskCpMilestoneDialog>(*session) == nullptr; }, 10000));
    EXPECT_EQ(notice(), "Milestone saved");
    const QList<test::StandinRequest> posts = sent("POST", kV2 + "projects/" + kLaunch + "/milestones", since);
    // One refused and one accepted; the second is the one read below.
    ASSERT_EQ(posts.size(), 2);
    const QJsonObject body = QJsonDocument::fromJson(posts.last().body).object();
    // The blanks typed around the name are gone here, although the field still showed them after
    // the refusal.
    EXPECT_EQ(body["name"], "Store release");
    EXPECT_EQ(body["target_date"], "2026-03-02");
    EXPECT_EQ(body["visibility"], "client");
    EXPECT_EQ(body["status"], "upcoming");
    // Two milestones before and three after, through the tab's own reload.
    ASSERT_TRUE(settleFor(*session, [milestones] { return milestones->table()->rowCount() == 3; }, 10000));
}

// Uses the one milestone that has no date, for the row, for the edit dialog and for the question
// before deleting.
TEST_F(CpProjectWork, AMilestoneWithoutATargetDateShowsADashAndCannotBeSavedUntilOneIsPicked) {
    open();
    auto* milestones = show<DeskCpProjectMilestones>(kCustomerPortal);
    ASSERT_TRUE(settleFor(*session, [milestones] { return milestones->form() == u"content" && milestones->table()->rowCount() == 1; }, 10000));
    const PortalMilestone goLive = milestones->table()->rows().first();
    EXPECT_TRUE(goLive.targetDate.isEmpty());
    EXPECT_FALSE(goLive.clientVisible);
    QStringList shown;
    // The labels of the row are gathered, so the check does not depend on which column holds the
    // date.
    for (TlLabel* label : milestones->table()->rowWidget(0)->findChildren<TlLabel*>()) shown << label->text();
    EXPECT_TRUE(shown.contains("\u2014")) << shown.join(" | ").toStdString();
    milestones->edit(goLive);
    auto* editing = dialog<DeskCpMilestoneDialog>();
    ASSERT_NE(editing, nullptr);
    EXPECT_EQ(inTop<TlDialog>(*session)->titleLabel()->text(), "Edit milestone");
    EXPECT_EQ(editing->nameField()->text(), "Go-live");
    // The name is filled in, so the missing date alone keeps the button disabled.
    EXPECT_FALSE(editing->saveButton()->isEnabled());
    editing->setDate(QStringLiteral("2026-04-01"));
    EXPECT_TRUE(editing->saveButton()->isEnabled());
    // Closed without saving. The edit dialog has to be gone before the deletion asks, because the
    // search below takes whichever TlDialog is on top.
    closeTopOverlay(*session);

    // Deleting asks first and names the milestone.
    const qint64 since = lastSeq();
    milestones->remove(goLive);
    auto* confirm = dialog<TlDialog>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->titleLabel()->text(), "Delete \u201CGo-live\u201D?");
    closeTopOverlay(*session);
    session->settle();
    // Closing the question counts as no, so nothing is deleted.
    EXPECT_TRUE(sent("DELETE", kV2 + "milestones/*", since).isEmpty());
}

// Each pass shows both kinds of source and both dialogs. Nothing is saved, so the passes all start
// from the same data.
TEST_F(CpProjectWork, TheMilestonesTabAndItsDialogsRender) {
    for (const auto& [theme, locale] : {std::pair{"light", "en"}, std::pair{"dark", "de"}, std::pair{"light", "de"}, std::pair{"dark", "en"}}) {
        open(theme, locale);
        auto* manual = show<DeskCpProjectMilestones>(kLaunch);
        ASSERT_TRUE(settleFor(*session, [manual] { return manual->form() == u"content" && manual->table()->rowCount() == 2; }, 10000));
        snap("milestones-manual", theme, locale);
        // A copy, as it is used for two dialogs. The last row is expected to be the milestone
        // still open.
        const PortalMilestone beta = manual->table()->rows().last();
        manual->edit(beta);
        auto* editing = dialog<DeskCpMilestoneDialog>();
        ASSERT_NE(editing, nullptr);
        // Set so that the notice for a delay is in the picture.
        editing->setStatus(MilestoneStatus::delayed);
        settleFor(*session, [editing] { return !editing->linkList()->items().isEmpty(); }, 5000);
        snap("milestone-dialog", theme, locale);
        snapEnd(editing, "milestone-dialog", theme, locale);
        closeTopOverlay(*session);
        manual->complete(beta);
        ASSERT_NE(dialog<DeskCpCompleteDialog>(), nullptr);
        snap("complete-dialog", theme, locale);
        closeTopOverlay(*session);
        // show() deletes the manual tab, so `manual` must not be used after this line.
        auto* phases = show<DeskCpProjectMilestones>(kWebsite);
        ASSERT_TRUE(settleFor(*session, [phases] { return phases->form() == u"content" && phases->fromPhases(); }, 10000));
        snap("milestones-phases", theme, locale);
    }
}

}  // namespace
}  // namespace tallowen
