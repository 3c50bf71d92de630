// The spreadsheet import wizard against the stand-in's demo team, rendered to PNG: its four steps over a
// fixture file in both themes (Albanian), the field mapping of an import from another service (German), the requests of an import in order with the ingest body, a
// failing ingest in new-project mode that deletes the project it made, and Import again after a failure
// that creates no status twice. By keyboard in German, each step rendered in both themes: the typed e-mail,
// the drop-downs and the focus are kept through a reload of the project's statuses and a step back and forth.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QFile>
#include <QScrollArea>

#include "core/state/state.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_switch.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/projects/desk_projects_page.h"
#include "desktop/widgets/imports/import_field_mapping.h"
#include "desktop/widgets/imports/import_tasks_dialog.h"
#include "features/imports/application/csv_import_run.h"
#include "features/tasks/application/board_columns.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/data/tasks_api.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/async_wait.h"
#include "tests/support/fixtures.h"

namespace tallowen {
namespace {

using render::ScreenSession;

// Runs the import dialogs inside a whole desktop session that opens on the projects list. Each
// test starts a dialog as a coroutine flow, settles the session so that the dialog is on top, and
// then works it through its own methods or by key. The flow is awaited last: it gives true after
// an import and false when the wizard was closed without one. The requests that `standin` recorded
// then show what was sent, so a test clears them just before the part it wants to count.
class ImportWizardStandin : public render::StandinScreenTest {
protected:
    // Every session opens on the projects list because the helpers below read their project ids
    // from that page's table. The fixed size gives the pictures of a step the same dimensions in
    // both themes.
    std::unique_ptr<ScreenSession> start(const QString& theme = QStringLiteral("light"),
                                         const QString& locale = QStringLiteral("en")) {
        return startScreen({.location = QStringLiteral("/projects/all-projects"),
                            .theme = theme,
                            .locale = locale,
                            .size = QSize(1400, 900)});
    }
    static QWidget* projectsPage(ScreenSession& session) { return session.window()->findChild<DeskProjectsPage*>(); }
    // Empty when the page is not there or its table has no rows, so a caller checks the id before
    // it opens the wizard with it.
    static QString firstProjectId(ScreenSession& session) {
        auto* page = session.window()->findChild<DeskProjectsPage*>();
        return page && !page->table()->rows().isEmpty() ? page->table()->rows().at(0)->id : QString();
    }
    // The first listed project that has statuses of its own, so that the file's values find their matches.
    static QString projectWithStatuses(ScreenSession& session) {
        auto* page = session.window()->findChild<DeskProjectsPage*>();
        if (!page) return QString();
        for (const Project& project : page->table()->rows()) {
            // Waits for one project's statuses before looking at the next, so the order of the
            // table decides which project is taken. If none has any, the empty string at the end
            // stops the caller at its assertion instead of letting the status matching run against
            // nothing.
            if (!test::waitFor(session.container().future(taskStatusesProvider(project->id))).isEmpty()) return project->id;
        }
        return QString();
    }
    // Null once the wizard is no longer the top overlay. The tests tell an import that ended
    // (null) from one that failed and stayed open (the same pointer as before) by this.
    static ImportTasksDialog* wizardOf(ScreenSession& session) { return inTop<ImportTasksDialog>(session); }
    // The name is only what the wizard gets to see; the bytes come from import_tasks.csv whatever
    // it says. A test can so try the case of the ending or a dotted name without another fixture.
    static CsvFileRead fixtureFile(const QString& name = QStringLiteral("import_tasks.csv")) {
        return readCsvFileNow(PickedFile{.path = name, .bytes = test::fixture(QStringLiteral("projects/import_tasks.csv"))});
    }
    // The requests that change something, each as its method and path with the job's id left out.
    static QStringList pathsOf(const QList<test::StandinRequest>& requests) {
        QStringList paths;
        for (const test::StandinRequest& r : requests) {
            const QString path = QString::fromUtf8(r.path);
            if (r.method == "GET") continue;
            // Writes to other paths are passed over, but statuses and projects stay in the list:
            // an import that made one unasked would add an entry and fail the comparison of the
            // whole sequence.
            if (!path.startsWith(u"/api/v1/imports") && !path.startsWith(u"/api/v1/statuses") &&
                !path.startsWith(u"/api/v1/projects"))
                continue;
            const QString step = path.section(u'/', 5);
            paths.append(QString::fromLatin1(r.method) + u' ' + path.section(u'/', 0, 3) +
                         (step.isEmpty() ? QString() : QStringLiteral("/*/") + step));
        }
        return paths;
    }

    // Ends a dialog's flow when no import is run, so it has to come before the wait for that flow.
    // With no overlay open it only settles the session.
    static void topOverlayClose(ScreenSession& session) {
        if (TlOverlayRoute* top = topOverlay(session)) top->close();
        session.settle();
    }
};

TEST_F(ImportWizardStandin, FourStepsRenderedAndAnImportIntoAProject) {
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        auto session = start(theme, QStringLiteral("sq"));
        const QString projectId = projectWithStatuses(*session);
        ASSERT_FALSE(projectId.isEmpty());
        // The flow is kept, not awaited: it does not finish while the wizard is open, and waiting
        // here would block the test before it could touch the dialog.
        auto flow = showImportTasksDialog(projectsPage(*session), session->container(), projectId);
        session->settle();
        ImportTasksDialog* wizard = wizardOf(*session);
        ASSERT_NE(wizard, nullptr);
        EXPECT_FALSE(wizard->primaryButton()->isEnabled());  // nothing read yet
        // The ending in capitals is accepted, so the check of the ending ignores case; the name is
        // still shown as it was given.
        wizard->takeFile(fixtureFile(QStringLiteral("Harbour.CSV")));
        session->settle();
        EXPECT_EQ(wizard->fileName(), QStringLiteral("Harbour.CSV"));
        EXPECT_EQ(wizard->steps(), (QList<int>{0, 1, 2, 3}));
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("import-csv-file-%1-sq.png").arg(theme))));

        // Another ending is refused and the file read before stays.
        wizard->takeFile(readCsvFileNow(PickedFile{.path = QStringLiteral("plan.xlsx"), .bytes = QByteArray("x")}));
        EXPECT_EQ(wizard->fileName(), QStringLiteral("Harbour.CSV"));
        ASSERT_TRUE(wizard->errorLine().has_value());

        wizard->next();
        session->settle();
        EXPECT_EQ(wizard->step(), int(csvStepStatuses));
        // The message about the refused file goes away with the step. Nothing had to be corrected
        // first, because the file read before it was still there to go on with.
        EXPECT_FALSE(wizard->errorLine().has_value());
        EXPECT_EQ(wizard->statusValues(), (QStringList{"To Do", "In Progress", "Blocked", "Done"}));
        // The project's "To do", "In progress" and "Done" match by their normal form; "Blocked" matches none.
        EXPECT_EQ(wizard->statusMapping().value(QStringLiteral("To Do")), QStringLiteral("To do"));
        EXPECT_EQ(wizard->statusMapping().value(QStringLiteral("In Progress")), QStringLiteral("In progress"));
        // value() gives an empty string for a missing key as well as for a value mapped to
        // nothing, so this says only that no status was chosen. The next() below still leaves the
        // step: an unmatched value does not hold the user back.
        EXPECT_EQ(wizard->statusMapping().value(QStringLiteral("Blocked")), QString());
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("import-csv-statuses-%1-sq.png").arg(theme))));
        wizard->next();
        session->settle();
        EXPECT_EQ(wizard->step(), int(csvStepPeople));
        // A person the file names by e-mail address is proposed with that same address. One given
        // only by name, like "Ann Weber", starts empty and waits for the user to type one.
        EXPECT_EQ(wizard->emails().value(QStringLiteral("bo@harbour.example")), QStringLiteral("bo@harbour.example"));
        EXPECT_EQ(wizard->emails().value(QStringLiteral("Ann Weber")), QString());
        // This choice comes back at the end of the test as "importMembers":true in the body of the
        // source request.
        wizard->setAddPeople(true);
        session->settle();
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("import-csv-people-%1-sq.png").arg(theme))));
        wizard->next();
        session->settle();
        EXPECT_EQ(wizard->step(), int(csvStepReview));
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("import-csv-review-%1-sq.png").arg(theme))));
        // The dark round is there for its pictures and sends no import. The wizard is closed and
        // its flow awaited before `continue` destroys the session that both live in.
        if (theme == u"dark") {
            topOverlayClose(*session);
            test::waitFor(std::move(flow));
            continue;
        }

        // Drops what the page and the wizard asked for while loading, so that the lists below hold
        // the requests of the import alone.
        standin->clearRequests();
        wizard->runImport();
        session->settle();
        const bool imported = test::waitFor(std::move(flow));
        EXPECT_TRUE(imported);
        EXPECT_EQ(wizardOf(*session), nullptr);
        const QList<test::StandinRequest> sent = standin->requests();
        // The job is created first because the three requests after it carry its id in their path.
        // The list is compared as a whole, so it also proves that no status was created for the
        // unmatched "Blocked" and no project was made.
        EXPECT_EQ(pathsOf(sent), (QStringList{"POST /api/v1/imports", "POST /api/v1/imports/*/target",
                                               "POST /api/v1/imports/*/source", "POST /api/v1/imports/*/ingest"}));
        const QList<test::StandinRequest> ingest = standin->requests(QStringLiteral("/api/v1/imports/*/ingest"), "POST");
        ASSERT_EQ(ingest.size(), 1);
        const QByteArray body = ingest.first().body;
        {
            // Written before the comparison, so that after a mismatch the body really sent can be
            // laid beside the fixture.
            QFile out(screenFile(QStringLiteral("import-csv-ingest-body.json")));
            if (out.open(QIODevice::WriteOnly)) out.write(body);
        }
        // Compared byte for byte, so the order of the keys and the spacing count as well as the
        // values. trimmed() takes off only the white space around the fixture's text, such as a
        // final line break, which the body does not have.
        EXPECT_EQ(body, test::fixture(QStringLiteral("projects/import_ingest_body.json")).trimmed());
        const QList<test::StandinRequest> options = standin->requests(QStringLiteral("/api/v1/imports/*/source"), "POST");
        ASSERT_EQ(options.size(), 1);
        EXPECT_EQ(options.first().body, QByteArray("{\"importMembers\":true,\"importAttachments\":false}"));
    }
}

TEST_F(ImportWizardStandin, NewProjectModeNeedsANameAndAFailedIngestDeletesTheProject) {
    auto session = start();
    // Without a project id the wizard opens in new-project mode, where the file step also asks for
    // a name.
    auto flow = showImportTasksDialog(projectsPage(*session), session->container());
    session->settle();
    ImportTasksDialog* wizard = wizardOf(*session);
    ASSERT_NE(wizard, nullptr);
    wizard->takeFile(fixtureFile(QStringLiteral("harbour.plan.csv")));
    // Only the last ending is cut off for the proposed name: "harbour.plan.csv" gives
    // "harbour.plan", not "harbour".
    EXPECT_EQ(wizard->projectName(), QStringLiteral("harbour.plan"));
    // A name made only of spaces counts as no name: next() sets the error line and stays on the
    // file step.
    wizard->setProjectName(QStringLiteral("  "));
    wizard->next();
    ASSERT_TRUE(wizard->errorLine().has_value());
    EXPECT_EQ(wizard->step(), int(csvStepFile));
    wizard->setProjectName(QStringLiteral("Harbour works"));
    // Three steps on from the file step is the review; the proposed statuses and people are taken
    // as they are.
    for (int i = 0; i < 3; ++i) wizard->next();
    session->settle();
    ASSERT_EQ(wizard->step(), int(csvStepReview));

    standin->clearRequests();
    // The fault is not taken away before the second runImport(), which is expected to succeed, so
    // the test relies on it failing a single ingest request.
    test::StandinFault fault;
    fault.method = "POST";
    fault.path = QStringLiteral("/api/v1/imports/*/ingest");
    fault.status = 500;
    ASSERT_FALSE(standin->addFault(fault).isEmpty());
    wizard->runImport();
    session->settle();
    // After the failure the same dialog is still open, no longer busy and with its choices kept,
    // so Import can be pressed again without going through the steps once more.
    ASSERT_EQ(wizardOf(*session), wizard);
    ASSERT_TRUE(wizard->errorLine().has_value());
    EXPECT_FALSE(wizard->isBusy());
    // The project has to exist before the ingest can fill it, so a failing ingest would leave an
    // empty one behind. One POST and one DELETE show that it was made once and taken back once.
    const QList<test::StandinRequest> created = standin->requests(QStringLiteral("/api/v1/projects"), "POST");
    ASSERT_EQ(created.size(), 1);
    const QList<test::StandinRequest> deleted = standin->requests(QStringLiteral("/api/v1/projects/*"), "DELETE");
    ASSERT_EQ(deleted.size(), 1);

    // A second Import makes another project and lands on it.
    wizard->runImport();
    session->settle();
    EXPECT_TRUE(test::waitFor(std::move(flow)));
    // Two because the requests were not cleared between the runs: one project from the failed run,
    // which was deleted, and one from the run that succeeded.
    EXPECT_EQ(standin->requests(QStringLiteral("/api/v1/projects"), "POST").size(), 2);
    EXPECT_TRUE(session->router().location().startsWith(QStringLiteral("/projects/")));
}

TEST_F(ImportWizardStandin, ImportAgainAfterAFailureCreatesNoStatusTwice) {
    auto session = start();
    const QString projectId = firstProjectId(*session);
    ASSERT_FALSE(projectId.isEmpty());
    auto flow = showImportTasksDialog(projectsPage(*session), session->container(), projectId);
    session->settle();
    ImportTasksDialog* wizard = wizardOf(*session);
    ASSERT_NE(wizard, nullptr);
    wizard->takeFile(fixtureFile());
    wizard->next();
    session->settle();
    ASSERT_EQ(wizard->step(), int(csvStepStatuses));
    // The choice the new-status dialog makes.
    const QList<StatusCategory> categories = test::waitFor(session->container().future(statusCategoriesProvider));
    ASSERT_FALSE(categories.isEmpty());
    // The new status needs the id of a category besides its name, which is why the categories are
    // loaded first. Any category will do here; the test looks only at how often the status is
    // created.
    wizard->chooseNewStatus(QStringLiteral("Blocked"), CsvNewStatus{categories.first()->id, QStringLiteral("On hold")});
    // The prefix marks a status that has yet to be created and keeps it apart from an existing one
    // of the same name; what follows the colon is the name to create.
    EXPECT_EQ(wizard->statusMapping().value(QStringLiteral("Blocked")), QStringLiteral("__new__:On hold"));
    wizard->next();
    wizard->next();
    session->settle();
    ASSERT_EQ(wizard->step(), int(csvStepReview));

    standin->clearRequests();
    test::StandinFault fault;
    fault.method = "POST";
    fault.path = QStringLiteral("/api/v1/imports/*/ingest");
    fault.status = 500;
    ASSERT_FALSE(standin->addFault(fault).isEmpty());
    wizard->runImport();
    session->settle();
    ASSERT_TRUE(wizard->errorLine().has_value());
    wizard->runImport();
    session->settle();
    EXPECT_TRUE(test::waitFor(std::move(flow)));
    const QList<test::StandinRequest> statuses = standin->requests(QStringLiteral("/api/v1/statuses"), "POST");
    // Counted over both runs, since nothing was cleared between them. The status is created before
    // the ingest, so it is already there when the first run fails, and the second run has to use
    // it again instead of posting "On hold" a second time.
    ASSERT_EQ(statuses.size(), 1);
    EXPECT_TRUE(statuses.first().body.contains("\"name\":\"On hold\""));
    // A failed import into a project that existed before must leave it alone; only a project the
    // wizard made itself is deleted, as the test above shows.
    EXPECT_EQ(standin->requests(QStringLiteral("/api/v1/projects/*"), "DELETE").size(), 0);
}

TEST_F(ImportWizardStandin, TypedEmailsAndTheFocusStayThroughAReloadAndAStepBackAndForthByKeyboard) {
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        auto session = start(theme, QStringLiteral("de"));
        session->window()->activateWindow();
        // QApplication::focusWidget() is null while no window of the application is active, and
        // the key presses below are sent to whatever it returns.
        QApplication::setActiveWindow(session->window());
        const QString projectId = projectWithStatuses(*session);
        ASSERT_FALSE(projectId.isEmpty());
        auto flow = showImportTasksDialog(projectsPage(*session), session->container(), projectId);
        session->settle();
        ImportTasksDialog* wizard = wizardOf(*session);
        ASSERT_NE(wizard, nullptr);
        // Tab moves the focus from control to control; `until` says where it should arrive.
        const auto tabTo = [&](const std::function<bool(QWidget*)>& until) {
            // The place is checked before the first key, so no Tab is sent when the focus is there
            // already. The limit of 30 ends the search when the target is not in the tab order,
            // and the result then says that it was not reached.
            for (int i = 0; i < 30 && !until(QApplication::focusWidget()); ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            return until(QApplication::focusWidget());
        };
        const auto is = [](QWidget* target) { return [target](QWidget* w) { return w == target; }; };
        // Goes to the target by Tab alone and presses Space, which clicks a focused button.
        // Asserting its result therefore also proves that the button can be reached by keyboard
        // from where the focus was.
        const auto press = [&](QWidget* target) {
            if (!tabTo(is(target))) return false;
            QTest::keyClick(target, Qt::Key_Space);
            session->settle();
            return true;
        };
        // Invalidating makes the provider load again, and the wait holds the test until the new
        // list is there. Settling then lets the wizard take it up, which is the moment when
        // controls could be rebuilt and lose their text or the focus.
        const auto reload = [&] {
            session->container().invalidate(*taskStatusesProvider(projectId));
            test::waitFor(session->container().future(taskStatusesProvider(projectId)));
            session->settle();
        };
        auto* choose = wizard->findChild<QWidget*>(QStringLiteral("chooseFile"));
        ASSERT_NE(choose, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), choose) << "the file step starts at its button";
        wizard->takeFile(fixtureFile(QStringLiteral("Harbour.CSV")));
        session->settle();

        // The file step: the focus on a column's drop-down stays through a reload.
        // The drop-down that holds a widget (its line takes the focus).
        const auto dropDownOf = [](QWidget* w) -> TlComboField* {
            // The focus sits on the line edit inside a drop-down, so the search climbs the parents
            // until it meets the drop-down itself. Null when there is none above the widget, or no
            // widget at all.
            for (; w; w = w->parentWidget())
                if (auto* box = qobject_cast<TlComboField*>(w)) return box;
            return nullptr;
        };
        ASSERT_TRUE(tabTo([&](QWidget* w) { return dropDownOf(w) != nullptr; }));
        // A QPointer becomes null if the reload destroys the drop-down, where a plain pointer
        // would dangle. That is why isNull() is asserted before the pointer is used again.
        const QPointer<TlComboField> column = dropDownOf(QApplication::focusWidget());
        const QString columnField = column->current();
        reload();
        ASSERT_FALSE(column.isNull());
        EXPECT_EQ(QApplication::focusWidget(), column->lineEdit());
        EXPECT_EQ(column->current(), columnField);
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("import-csv-file-%1-de.png").arg(theme))));

        ASSERT_TRUE(press(wizard->primaryButton()));
        ASSERT_EQ(wizard->step(), int(csvStepStatuses));
        auto* status = dropDownOf(QApplication::focusWidget());
        ASSERT_NE(status, nullptr) << "a new step starts at its first control";
        // The drop-down is named by the value from the file, so a screen reader says which status
        // is being matched.
        EXPECT_EQ(status->lineEdit()->accessibleName(), QStringLiteral("To Do"));
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("import-csv-statuses-%1-de.png").arg(theme))));

        ASSERT_TRUE(press(wizard->primaryButton()));
        ASSERT_EQ(wizard->step(), int(csvStepPeople));
        QWidget* addPeople = QApplication::focusWidget();
        ASSERT_NE(addPeople, nullptr);
        // The focus may be on the widget called "add-people" or on a control inside it; both
        // count.
        ASSERT_TRUE(wizard->findChild<QWidget*>(QStringLiteral("add-people"))->isAncestorOf(addPeople) ||
                    addPeople->objectName() == u"add-people");
        QTest::keyClick(addPeople, Qt::Key_Space);
        session->settle();
        ASSERT_TRUE(tabTo([](QWidget* w) { return w && w->accessibleName() == u"Ann Weber"; }));
        const QPointer<QLineEdit> ann = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(ann, nullptr);
        QTest::keyClicks(ann, QStringLiteral("ann@harbour"));
        reload();
        ASSERT_FALSE(ann.isNull());
        EXPECT_EQ(QApplication::focusWidget(), ann.data());
        EXPECT_EQ(ann->text(), QStringLiteral("ann@harbour"));
        // "ann@harbour" has 11 characters, so the cursor is still behind the last one and typing
        // could go on where it stopped. The address is left unfinished on purpose: it has to be
        // kept as typed.
        EXPECT_EQ(ann->cursorPosition(), 11);
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("import-csv-people-%1-de.png").arg(theme))));

        // Back to the statuses and on again: the same field with what was typed.
        ASSERT_TRUE(press(wizard->backButton()));
        ASSERT_EQ(wizard->step(), int(csvStepStatuses));
        // Going back puts the focus on the same drop-down object as before, which holds because
        // the pages of the steps are kept and not built anew.
        EXPECT_EQ(QApplication::focusWidget(), status->lineEdit());
        ASSERT_TRUE(press(wizard->primaryButton()));
        ASSERT_EQ(wizard->step(), int(csvStepPeople));
        ASSERT_FALSE(ann.isNull()) << "the step's page is kept";
        EXPECT_EQ(ann->text(), QStringLiteral("ann@harbour"));
        EXPECT_TRUE(ann->isEnabled());
        EXPECT_EQ(wizard->emails().value(QStringLiteral("Ann Weber")), QStringLiteral("ann@harbour"));

        ASSERT_TRUE(press(wizard->primaryButton()));
        ASSERT_EQ(wizard->step(), int(csvStepReview));
        EXPECT_NE(qobject_cast<QScrollArea*>(QApplication::focusWidget()), nullptr) << "the review starts at its preview";
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("import-csv-review-%1-de.png").arg(theme))));
        topOverlayClose(*session);
        EXPECT_FALSE(test::waitFor(std::move(flow)));
    }
}

TEST_F(ImportWizardStandin, FieldMappingRendered) {
    const auto row = [](const char* source, const char* target, bool include, bool required = false) {
        return ImportFieldMapping{.source = QString::fromUtf8(source), .target = QString::fromUtf8(target),
                                  .isRequired = required, .include = include};
    };
    // "Created At" has a target and is still switched off, while the last two rows have no target
    // at all: whether a field is taken over is stored apart from where it goes. Only "Name" is
    // required.
    const QList<ImportFieldMapping> proposed{
        row("Name", "key", true, true),          row("Notes", "description", true),
        row("Section/Column", "status", true),   row("Assignee", "assignees", true),
        row("Tags", "labels", true),             row("Start Date", "startDate", true),
        row("Due Date", "dueDate", true),        row("Created At", "createdDate", false),
        row("Story Points (estimate)", "story_points_estimate", true),
        row("Approval status of the marketing review", "", false),
        row("Parent task", "", false)};
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        auto session = start(theme, QStringLiteral("de"));
        // The callback that would carry out the import does nothing, since the dialog is only
        // drawn here and closed without being confirmed; the flow then gives nullopt.
        auto shown = showImportFieldMapping(session->window(), [](QList<ImportFieldMapping>) -> QCoro::Task<> { co_return; },
                                            proposed, QStringLiteral("Asana"));
        session->settle();
        ImportFieldMappingDialog* dialog = inTop<ImportFieldMappingDialog>(*session);
        ASSERT_NE(dialog, nullptr);
        dialog->includeSwitch(1)->setFocus();
        session->settle();
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("import-field-mapping-%1-de.png").arg(theme))));
        // The end of the list (a custom field to be made) with the menu of its last row open.
        TlButtonBase* last = dialog->targetButton(int(proposed.size()) - 1);
        auto* list = dialog->findChild<QScrollArea*>(QStringLiteral("rows"));
        ASSERT_NE(list, nullptr);
        // The list is longer than its view, so the last row is scrolled into sight before the
        // picture is taken and its menu opened.
        list->ensureWidgetVisible(dialog->rowWidget(int(proposed.size()) - 1));
        session->settle();
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("import-field-mapping-end-%1-de.png").arg(theme))));
        last->click();
        session->settle();
        // The menu is looked up by the button it belongs to and drawn by its own grab(), apart
        // from the picture of the window.
        TlPopover* menu = TlPopover::openFor(last);
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->grab().save(screenFile(QStringLiteral("import-field-mapping-menu-%1-de.png").arg(theme))));
        menu->close();
        session->settle();
        topOverlayClose(*session);
        EXPECT_EQ(test::waitFor(std::move(shown)), std::nullopt);
    }
}

}  // namespace
}  // namespace tallowen
