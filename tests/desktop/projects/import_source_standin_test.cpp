// The import from other tools against the stand-in's demo team, rendered to PNG (German, both themes): the
// source choice, the Jira form with its error and the select step. Then the runs of both live sources with
// their requests in order and their bodies, the Asana consent given in the "browser", a failing step that
// deletes the project the run made, and a failed job announced with the service's text. By keyboard, the
// typed fields and the focus are kept through a change and a step back and forth.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "core/state/state.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "desktop/pages/projects/desk_projects_page.h"
#include "desktop/widgets/imports/import_source_dialog.h"
#include "features/auth/application/social_sign_in.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/async_wait.h"

namespace tallowen {
namespace {

using render::ScreenSession;
using Field = ImportSourceDialog::Field;

class ImportSourceStandin : public render::StandinScreenTest {
protected:
    std::unique_ptr<ScreenSession> start(const QString& theme = QStringLiteral("light"),
                                         const QString& locale = QStringLiteral("en")) {
        return startScreen({.location = QStringLiteral("/projects/all-projects"),
                            .theme = theme,
                            .locale = locale,
                            .size = QSize(1400, 900)});
    }
    static QWidget* projectsPage(ScreenSession& session) { return session.window()->findChild<DeskProjectsPage*>(); }
    // Gives null when no import dialog is on top, which the Jira test uses to see that the dialog
    // has closed.
    static ImportSourceDialog* dialogOf(ScreenSession& session) { return inTop<ImportSourceDialog>(session); }
    // Settles until `done` holds, for at most `ms`.
    static bool settleUntil(ScreenSession& session, const std::function<bool()>& done, int ms = 10000) {
        return settleFor(session, done, ms);
    }
    // The requests that change something, each as its method and path with the job's id left out.
    static QStringList pathsOf(const QList<test::StandinRequest>& requests) {
        QStringList paths;
        for (const test::StandinRequest& r : requests) {
            const QString path = QString::fromUtf8(r.path);
            if (r.method == "GET") continue;
            // Posts to other paths, such as the test's own call to "/__standin/imports/progress",
            // stay out of the compared lists.
            if (!path.startsWith(u"/api/v1/imports") && !path.startsWith(u"/api/v1/projects")) continue;
            const QString step = path.section(u'/', 5);
            paths.append(QString::fromLatin1(r.method) + u' ' + path.section(u'/', 0, 3) +
                         (step.isEmpty() ? QString() : QStringLiteral("/*/") + step));
        }
        return paths;
    }
    // The body of the one POST to `path`. With none or several it returns a text such as "(2
    // requests)", which equals no expected JSON, so the comparison fails and shows the count. This
    // also makes every use of it a check that the request was sent exactly once.
    QByteArray onlyBody(const QString& path) {
        const QList<test::StandinRequest> sent = standin->requests(path, "POST");
        return sent.size() == 1 ? sent.first().body : QByteArray("(" + QByteArray::number(sent.size()) + " requests)");
    }
};

TEST_F(ImportSourceStandin, StepsRenderedAndAJiraImport) {
    // Both themes go as far as the select step for their pictures; the dark round then closes the
    // dialog, and the light round goes on to the import.
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        auto session = start(theme, QStringLiteral("de"));
        auto flow = showImportSourceDialog(projectsPage(*session), session->container());
        session->settle();
        ImportSourceDialog* dialog = dialogOf(*session);
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->primaryButton()->isVisible());
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("import-source-choice-%1-de.png").arg(theme))));

        dialog->choose(ImportSource::trello);  // not offered yet
        EXPECT_FALSE(dialog->source());
        dialog->choose(ImportSource::jira);
        // A bare "acme" does not pass the domain check, so this first attempt has to end in an
        // error line on the form, with no job or validate request sent.
        dialog->setField(Field::jiraDomain, QStringLiteral("acme"));
        dialog->setField(Field::jiraEmail, QStringLiteral("me@acme.com"));
        dialog->setField(Field::jiraToken, QStringLiteral("jira-secret"));
        standin->clearRequests();
        dialog->connectSource();
        session->settle();
        ASSERT_TRUE(dialog->errorLine());
        EXPECT_FALSE(dialog->isSelecting());
        EXPECT_TRUE(pathsOf(standin->requests()).isEmpty()) << "nothing is sent before the checks pass";
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("import-source-jira-error-%1-de.png").arg(theme))));

        // The address is reduced to its host: outer spaces, scheme and path go and the case is
        // lowered, leaving "acme.atlassian.net". The form's field shows that value afterwards and
        // the request carries the same one.
        dialog->setField(Field::jiraDomain, QStringLiteral(" https://Acme.Atlassian.net/jira/projects "));
        dialog->connectSource();
        ASSERT_TRUE(settleUntil(*session, [&] { return dialog->isSelecting() && !dialog->isBusy(); }));
        EXPECT_FALSE(dialog->errorLine());
        EXPECT_EQ(dialog->field(Field::jiraDomain), QStringLiteral("acme.atlassian.net"));
        // Nothing has been chosen yet: the step opens with a project already selected and its name
        // filled in as the name of the new project.
        EXPECT_EQ(dialog->selectedItem(), QStringLiteral("WEB"));
        EXPECT_EQ(dialog->field(Field::projectName), QStringLiteral("Website"));
        // The bodies are compared as bytes, so the order of the JSON keys counts as well as their
        // values.
        EXPECT_EQ(onlyBody(QStringLiteral("/api/v1/imports/*/auth/jira/validate")),
                  QByteArray(R"({"token":"jira-secret","email":"me@acme.com","domain":"acme.atlassian.net"})"));
        session->settle();
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("import-source-select-%1-de.png").arg(theme))));
        if (theme == u"dark") {
            // Closing the overlay ends the flow without an import, so its result tests false. The
            // flow is awaited before the session of this round is destroyed.
            if (TlOverlayRoute* top = topOverlay(*session)) top->close();
            EXPECT_FALSE(test::waitFor(std::move(flow)));
            continue;
        }

        // Choosing another project replaces the name; going back and connecting again keeps the job.
        const std::optional<QString> job = dialog->jobId();
        // The name now differs from the one the step opens with, so the check after the next
        // connect can tell a kept choice from a fresh default, which would read "Website".
        dialog->chooseItem(QStringLiteral("OPS"));
        EXPECT_EQ(dialog->field(Field::projectName), QStringLiteral("OPS"));
        dialog->back();
        dialog->connectSource();
        ASSERT_TRUE(settleUntil(*session, [&] { return dialog->isSelecting() && !dialog->isBusy(); }))
            << dialog->errorLine().value_or(QString()).toStdString();
        EXPECT_EQ(dialog->jobId(), job);
        EXPECT_EQ(dialog->field(Field::projectName), QStringLiteral("OPS"));
        // Back to the choice forgets the job: choosing again makes a new one.
        dialog->back();
        dialog->back();
        EXPECT_FALSE(dialog->source());
        EXPECT_FALSE(dialog->jobId());
        dialog->choose(ImportSource::jira);
        // No field is set again here: the domain, email and token survive the return to the
        // choice, although the job does not.
        dialog->connectSource();
        ASSERT_TRUE(settleUntil(*session, [&] { return dialog->isSelecting() && !dialog->isBusy(); }));
        ASSERT_TRUE(dialog->jobId());
        EXPECT_NE(dialog->jobId(), job);
        dialog->chooseItem(QStringLiteral("WEB"));
        // The outer spaces are there to be trimmed; the body of the project request is checked for
        // the name with the quotes directly around it.
        dialog->setField(Field::projectName, QStringLiteral("  Website (Jira)  "));
        dialog->setImportAttachments(true);

        // The failure has to be set up before the import starts, because the job is watched as
        // soon as it has been committed.
        ASSERT_TRUE(standin->send("POST", QStringLiteral("/__standin/imports/progress"),
                                  R"({"statuses": ["failed"], "error": "The Jira site refused the token"})",
                                  {{"content-type", "application/json"}}).status == 200);
        // Connecting also posts below /api/v1/imports, and those requests would otherwise stand at
        // the front of the list compared below.
        standin->clearRequests();
        dialog->startImport();
        // True means that the import was started, not that it succeeded: this job fails, and the
        // failure arrives later as a notice.
        EXPECT_TRUE(test::waitFor(std::move(flow)));
        // The project comes first because the job needs it as its target. The source is posted
        // twice, first with the options and then with the chosen project. No mapping was reviewed
        // in this run, so fields/auto is asked before the fields are posted.
        EXPECT_EQ(pathsOf(standin->requests()),
                  (QStringList{"POST /api/v1/projects", "POST /api/v1/imports/*/target", "POST /api/v1/imports/*/source",
                               "POST /api/v1/imports/*/source", "POST /api/v1/imports/*/fields/auto",
                               "POST /api/v1/imports/*/hierarchy/auto", "POST /api/v1/imports/*/fields",
                               "POST /api/v1/imports/*/ingest", "POST /api/v1/imports/*/commit"}));
        const QList<test::StandinRequest> sources = standin->requests(QStringLiteral("/api/v1/imports/*/source"), "POST");
        ASSERT_EQ(sources.size(), 2);
        // importMembers is on without the test touching it, so that is the dialog's default;
        // importAttachments comes from the call above.
        EXPECT_EQ(sources.at(0).body, QByteArray(R"({"importMembers":true,"importAttachments":true})"));
        // For Jira the source keeps the name the project has there, "Website". The typed "Website
        // (Jira)" goes into the new project alone.
        EXPECT_EQ(sources.at(1).body, QByteArray(R"({"projectId":"WEB","projectKey":"WEB","projectName":"Website"})"));
        // The token, email and domain travel again with the ingest request; neither of the two
        // source bodies holds them.
        EXPECT_EQ(onlyBody(QStringLiteral("/api/v1/imports/*/ingest")),
                  QByteArray(R"({"sourceReference":{"provider":"jira","token":"jira-secret","email":"me@acme.com",)"
                             R"("domain":"acme.atlassian.net","projectKey":"WEB","projectName":"Website"}})"));
        const QByteArray created = onlyBody(QStringLiteral("/api/v1/projects"));
        EXPECT_TRUE(created.contains("\"Website (Jira)\"")) << created.toStdString();
        EXPECT_TRUE(created.contains("#164c9b")) << created.toStdString();
        EXPECT_EQ(dialogOf(*session), nullptr);
        EXPECT_TRUE(session->router().location().startsWith(u"/projects/")) << session->router().location().toStdString();

        // The watch: the job failed, and the service's text is the notice.
        TlNoticeHost* notices = TlNoticeHost::of(session->window());
        ASSERT_NE(notices, nullptr);
        // The dialog is gone by now, so the notice has to come from a watch that outlives it.
        EXPECT_TRUE(settleUntil(*session, [&] {
            return notices->hasNotice() && notices->noticeText() == u"The Jira site refused the token";
        }));
        EXPECT_EQ(notices->noticeKind(), TlNoticeKind::error);
    }
}

TEST_F(ImportSourceStandin, AsanaConsentThenAFailingStepDeletesTheProjectAndARetryStarts) {
    auto session = start();
    // The field mapping review as a stand-in for its dialog: it moves the first field to "phase" and saves.
    auto reviews = std::make_shared<QList<QList<ImportFieldMapping>>>();
    // The lambda is a coroutine and reads `reviews` through its closure, so it does so before the
    // first co_await, while the closure is surely alive. `fields` and `save` are parameters, which
    // the coroutine keeps in its own frame. The list is recorded before the change, so `reviews`
    // holds what the dialog handed over, not what was saved.
    const ImportFieldReview review =
        [reviews](QWidget*, std::function<QCoro::Task<>(QList<ImportFieldMapping>)> save, QList<ImportFieldMapping> fields,
                  QString) -> QCoro::Task<std::optional<QList<ImportFieldMapping>>> {
        reviews->append(fields);
        if (!fields.isEmpty()) fields.first().target = QStringLiteral("phase");
        co_await save(fields);
        co_return fields;
    };
    // The dialog is built here instead of by showImportSourceDialog so that the review can be
    // passed in. Shown this way the flow gives an optional bool, empty when the dialog is closed
    // without a result.
    auto* dialog = new ImportSourceDialog(session->container(), review);
    auto flow = showDeskDialog<bool>(projectsPage(*session), dialog);
    session->settle();
    dialog->choose(ImportSource::asana);
    standin->clearRequests();
    dialog->connectSource();
    // The job exists before the consent is given, and its id is needed to fetch the consent page.
    // Until then the dialog stays busy on the form and hides its back button.
    ASSERT_TRUE(settleUntil(*session, [&] { return dialog->jobId().has_value(); }));
    // The session's browser only logs: the test fetches the consent page as the browser would.
    session->settle();
    EXPECT_TRUE(dialog->isBusy());
    EXPECT_FALSE(dialog->isSelecting());
    EXPECT_FALSE(dialog->backButton()->isVisible());
    EXPECT_EQ(standin->requests(QStringLiteral("/api/v1/imports/*/auth/asana/start"), "POST").size(), 1);
    // Copied now because the id is needed once more after the flow has ended, when the dialog may
    // no longer be read.
    const QString job = *dialog->jobId();
    const test::StandinReply consent = standin->send("GET", QStringLiteral("/oauth/asana/consent/") + job);
    ASSERT_EQ(consent.status, 200) << consent.body.toStdString() << " " << job.toStdString();
    // The test makes no further call on the dialog: it has to notice the consent by itself and
    // move on to the select step.
    ASSERT_TRUE(settleUntil(*session, [&] { return dialog->isSelecting(); }, 15000));
    EXPECT_FALSE(dialog->isBusy());
    EXPECT_EQ(dialog->workspaces().size(), 2);
    EXPECT_EQ(dialog->selectedWorkspace(), QStringLiteral("ws-1"));
    EXPECT_EQ(dialog->visibleItems().size(), 2);
    EXPECT_EQ(dialog->field(Field::projectName), QStringLiteral("Website"));
    // The selected project follows the workspace, from ws-1 to as-3 in ws-2. The name does not,
    // unlike with chooseItem, which replaces it.
    dialog->chooseWorkspace(QStringLiteral("ws-2"));
    EXPECT_EQ(dialog->selectedItem(), QStringLiteral("as-3"));
    EXPECT_EQ(dialog->field(Field::projectName), QStringLiteral("Website")) << "a workspace keeps the name";

    // The review saves on the job; opened again it starts from the saved rows without asking the service.
    standin->clearRequests();
    dialog->reviewFields();
    ASSERT_TRUE(settleUntil(*session, [&] { return dialog->reviewedMapping().has_value(); }));
    ASSERT_EQ(reviews->size(), 1);
    ASSERT_EQ(reviews->first().size(), 6);
    EXPECT_EQ(reviews->first().first().source, QStringLiteral("Title"));
    const QByteArray savedBody = onlyBody(QStringLiteral("/api/v1/imports/*/fields"));
    // The row sent is the changed one: "Title" was moved to "phase" by the review above, and the
    // dialog's save callback posted it.
    EXPECT_TRUE(savedBody.startsWith(
        R"({"fields":[{"source_field":"Title","target_field":"phase","required":false,"include":true},)"))
        << savedBody.toStdString();
    session->settle();
    auto* subtitle = dialog->findChild<TlLabel*>(QStringLiteral("fieldMappingSubtitle"));
    ASSERT_NE(subtitle, nullptr);
    // The session runs in English, so the text can be compared literally. Six rows came from the
    // service and five of them count as mapped.
    EXPECT_EQ(subtitle->text(), QStringLiteral("5/6 fields mapped"));
    dialog->reviewFields();
    // The count reaches two as soon as the second review is called. The list it received already
    // has "phase" in its first row, which shows that it came from the saved mapping.
    ASSERT_TRUE(settleUntil(*session, [&] { return reviews->size() == 2; }));
    EXPECT_EQ(reviews->last(), *dialog->reviewedMapping());
    // The record was cleared before the first review, so this one request covers both openings.
    EXPECT_EQ(standin->requests(QStringLiteral("/api/v1/imports/*/fields/auto"), "POST").size(), 1);

    // A blank name is refused before anything is sent.
    dialog->setField(Field::projectName, QStringLiteral("   "));
    standin->clearRequests();
    // The error line is read straight after the call, with no turn of the event loop between, so
    // the name has to be checked before startImport first waits.
    dialog->startImport();
    EXPECT_TRUE(dialog->errorLine());
    EXPECT_TRUE(pathsOf(standin->requests()).isEmpty());
    dialog->setField(Field::projectName, QStringLiteral("Portfolio"));

    test::StandinFault fault;
    fault.method = "POST";
    // Commit is the last step of the run, so by the time it fails the project exists and all the
    // other steps are done.
    fault.path = QStringLiteral("/api/v1/imports/*/commit");
    fault.status = 500;
    const QString faultId = standin->addFault(fault);
    ASSERT_FALSE(faultId.isEmpty());
    dialog->startImport();
    ASSERT_TRUE(settleUntil(*session, [&] { return !dialog->isBusy(); }));
    EXPECT_TRUE(dialog->errorLine());
    EXPECT_EQ(dialogOf(*session), dialog);
    const QStringList failed = pathsOf(standin->requests());
    ASSERT_FALSE(failed.isEmpty());
    // The lists leave out the id and show the deletion as "DELETE /api/v1/projects"; the wildcard
    // query below confirms that it named a project. It has to be the last request, after the
    // failed commit.
    EXPECT_EQ(failed.first(), QStringLiteral("POST /api/v1/projects"));
    EXPECT_EQ(failed.last(), QStringLiteral("DELETE /api/v1/projects"));
    const QList<test::StandinRequest> deleted = standin->requests(QStringLiteral("/api/v1/projects/*"), "DELETE");
    ASSERT_EQ(deleted.size(), 1);

    // The fault would otherwise hit the retry's commit too. The retry uses the same dialog and job
    // but creates a new project, as the first one was deleted.
    ASSERT_TRUE(standin->clearFaults());
    standin->clearRequests();
    dialog->startImport();
    EXPECT_TRUE(test::waitFor(std::move(flow)).value_or(false));
    // The reviewed mapping goes with the job; the service is not asked for its own.
    EXPECT_EQ(pathsOf(standin->requests()),
              (QStringList{"POST /api/v1/projects", "POST /api/v1/imports/*/target", "POST /api/v1/imports/*/source",
                           "POST /api/v1/imports/*/source", "POST /api/v1/imports/*/hierarchy/auto",
                           "POST /api/v1/imports/*/fields", "POST /api/v1/imports/*/ingest",
                           "POST /api/v1/imports/*/commit"}));
    EXPECT_TRUE(onlyBody(QStringLiteral("/api/v1/imports/*/fields")).contains(R"("target_field":"phase")"));
    const QList<test::StandinRequest> sources = standin->requests(QStringLiteral("/api/v1/imports/*/source"), "POST");
    ASSERT_EQ(sources.size(), 2);
    // For Asana the source and the ingest carry the typed name, "Portfolio", where the Jira run
    // sends the name of the source project.
    EXPECT_EQ(sources.at(1).body, QByteArray(R"({"workspaceId":"ws-2","projectId":"as-3","projectName":"Portfolio"})"));
    // The token was never typed: it reached the dialog through the consent and ends in the job's
    // id, so a token belonging to another job would not match.
    EXPECT_EQ(onlyBody(QStringLiteral("/api/v1/imports/*/ingest")),
              QByteArray(R"({"sourceReference":{"provider":"asana","token":"asana-token-)") + job.toUtf8() +
                  QByteArray(R"(","projectId":"as-3","workspaceId":"ws-2","projectName":"Portfolio"}})"));
}

TEST_F(ImportSourceStandin, TypedFieldsAndTheFocusStayThroughAChangeAndAStepBackAndForthByKeyboard) {
    auto session = start(QStringLiteral("light"), QStringLiteral("de"));
    session->window()->activateWindow();
    // QApplication::focusWidget() is null while no window of the application is active, and both
    // the focus checks and tabTo depend on it.
    QApplication::setActiveWindow(session->window());
    auto flow = showImportSourceDialog(projectsPage(*session), session->container());
    session->settle();
    ImportSourceDialog* dialog = dialogOf(*session);
    ASSERT_NE(dialog, nullptr);
    auto* asana = dialog->findChild<QWidget*>(QStringLiteral("tile-asana"));
    auto* jira = dialog->findChild<QWidget*>(QStringLiteral("tile-jira"));
    ASSERT_TRUE(asana && jira);
    // Tab moves the focus from control to control; `until` says where it should arrive.
    const auto tabTo = [&](QWidget* until) {
        // The focus is read anew for each press, as every Tab moves it. Twenty presses are the
        // limit, so a control that Tab cannot reach gives false instead of an endless loop.
        for (int i = 0; i < 20 && QApplication::focusWidget() != until; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return QApplication::focusWidget() == until;
    };
    EXPECT_EQ(QApplication::focusWidget(), asana) << "the choice starts at its first tile";
    ASSERT_TRUE(tabTo(jira));
    QTest::keyClick(jira, Qt::Key_Space);
    session->settle();
    ASSERT_EQ(dialog->source(), ImportSource::jira);
    // A QPointer turns null when its widget is deleted, so the later checks can tell the same
    // field from a rebuilt one with the same text. The edits are found by "edit" and the number of
    // their Field value.
    const QPointer<QLineEdit> domain =
        dialog->findChild<QLineEdit*>(QStringLiteral("edit%1").arg(int(Field::jiraDomain)));
    ASSERT_NE(domain, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), domain.data()) << "a new step starts at its first field";
    QTest::keyClicks(domain, QStringLiteral("acme"));
    // The caret goes from 4, the end of "acme", to 3. Setting the text again would put it back at
    // 4, so the later check for 3 shows that the field was left alone.
    QTest::keyClick(domain, Qt::Key_Left);
    EXPECT_EQ(dialog->field(Field::jiraDomain), QStringLiteral("acme"));

    // A change of the dialog's values while the person types: the field, its caret and the focus stay.
    dialog->setField(Field::jiraEmail, QStringLiteral("me@acme.com"));
    session->settle();
    ASSERT_FALSE(domain.isNull());
    EXPECT_EQ(QApplication::focusWidget(), domain.data());
    EXPECT_EQ(domain->text(), QStringLiteral("acme"));
    EXPECT_EQ(domain->cursorPosition(), 3);
    const auto* email = dialog->findChild<QLineEdit*>(QStringLiteral("edit%1").arg(int(Field::jiraEmail)));
    ASSERT_NE(email, nullptr);
    EXPECT_EQ(email->text(), QStringLiteral("me@acme.com"));

    // Back to the choice and on to Jira again, all by keyboard: the same field, still holding the text.
    ASSERT_TRUE(tabTo(dialog->backButton()));
    QTest::keyClick(dialog->backButton(), Qt::Key_Space);
    session->settle();
    EXPECT_FALSE(dialog->source());
    // The choice starts at its first tile again, not at the Jira tile used before.
    EXPECT_EQ(QApplication::focusWidget(), asana);
    // The page is hidden, not deleted, which is why the pointers to its fields can be used again
    // below.
    EXPECT_FALSE(domain->isVisibleTo(dialog));
    ASSERT_TRUE(tabTo(jira));
    // The tile was pressed with Space the first time and with Return now, so both keys are
    // covered.
    QTest::keyClick(jira, Qt::Key_Return);
    session->settle();
    ASSERT_FALSE(domain.isNull()) << "the step's page is kept";
    EXPECT_TRUE(domain->isVisibleTo(dialog));
    EXPECT_EQ(QApplication::focusWidget(), domain.data());
    EXPECT_EQ(domain->text(), QStringLiteral("acme"));
    EXPECT_EQ(email->text(), QStringLiteral("me@acme.com"));
    EXPECT_EQ(dialog->field(Field::jiraDomain), QStringLiteral("acme"));
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("import-source-jira-kept-light-de.png"))));

    // Return in the token field connects; the fields are disabled while it runs, and when the service
    // refuses, the token field has the focus again.
    dialog->setField(Field::jiraDomain, QStringLiteral("acme.atlassian.net"));
    test::StandinFault fault;
    fault.method = "POST";
    // With a full domain the dialog's own checks pass, so the refusal has to come from the
    // service.
    fault.path = QStringLiteral("/api/v1/imports/*/auth/jira/validate");
    fault.status = 500;
    ASSERT_FALSE(standin->addFault(fault).isEmpty());
    auto* token = dialog->findChild<QLineEdit*>(QStringLiteral("edit%1").arg(int(Field::jiraToken)));
    ASSERT_NE(token, nullptr);
    ASSERT_TRUE(tabTo(token));
    QTest::keyClicks(token, QStringLiteral("jira-secret"));
    QTest::keyClick(token, Qt::Key_Return);
    // No event has been processed since the key press: the dialog has to be busy and its fields
    // disabled before the handler returns, which keeps a second Return from connecting twice.
    EXPECT_TRUE(dialog->isBusy());
    EXPECT_FALSE(token->isEnabled());
    ASSERT_TRUE(settleUntil(*session, [&] { return !dialog->isBusy(); }));
    EXPECT_TRUE(dialog->errorLine());
    EXPECT_FALSE(dialog->isSelecting());
    EXPECT_TRUE(token->isEnabled());
    // Qt takes the focus from a widget that is disabled, so the dialog has to give it back after
    // enabling the fields.
    EXPECT_EQ(QApplication::focusWidget(), token);
    EXPECT_EQ(token->text(), QStringLiteral("jira-secret"));

    // The flow ends only when its overlay closes, so it is closed here before the task is awaited.
    if (TlOverlayRoute* top = topOverlay(*session)) top->close();
    EXPECT_FALSE(test::waitFor(std::move(flow)));
}

}  // namespace
}  // namespace tallowen
