// The team pages against the stand-in's demo team, rendered to PNG: my team as an administrator and as a
// member, the edit dialog (what a save sends for a lower-case "admin", a failure at the second step), the
// bulk department run, the team files page (files, links, a project's tab), uploads one after another with a
// failure in the middle, the link dialog's checks, and the project members tab's "Edit member".
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "core/widgets/tl_button.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_dialog.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_menu_chip.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_page.h"
#include "core/widgets/tl_popover.h"
#include "core/widgets/tl_text_area.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_text_field.h"
#include "desktop/pages/project/members/desk_project_members.h"
#include "core/utils/dropped_files.h"
#include "desktop/widgets/files/desk_files_dialogs.h"
#include "desktop/widgets/files/desk_files_page.h"
#include "desktop/widgets/desk_member_dialogs.h"
#include "desktop/pages/team/desk_my_team_page.h"
#include "features/teams/data/team.h"
#include "tests/render/standin_screen_test.h"
#include "tests/support/realtime_standin.h"

namespace tallowen {
namespace {

using render::ScreenSession;

const QString kDemoProjectId = QStringLiteral("2e7efd38-79f8-426d-9809-13624a5be96e");

class TeamPagesStandin : public render::StandinScreenTest {
protected:
    void SetUp() override {
        StandinScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The members are posted before a session opens, so the first load of a page already
        // contains them.
        ASSERT_EQ(standin->send("POST", "/__standin/team-pages/members").status, 200);
    }
    // Opens one page as one user. The defaults (owner, light, English) let a test name only what
    // it varies. The caller keeps the returned session for as long as it uses widgets found in its
    // window.
    std::unique_ptr<ScreenSession> start(const QString& location, const QString& user = QStringLiteral("owner"),
                                         const QString& theme = QStringLiteral("light"),
                                         const QString& locale = QStringLiteral("en")) {
        return startScreen({.location = location, .user = user, .theme = theme, .locale = locale});
    }
    // Matches the whole name or the whole e-mail and returns the first hit in table order, or
    // nothing. The row is what the table held at the time of the call, so a test that changed a
    // member has to look it up again to see the new values.
    static std::optional<TeamMemberRow> rowNamed(DeskMyTeamPage* page, const QString& name) {
        for (const TeamMemberRow& row : page->table()->rows()) {
            if (row->name == name || row->email == name) return row;
        }
        return std::nullopt;
    }
    // The bodies of the writes to a member since `since`.
    QStringList memberWrites(qint64 since) {
        QStringList out;
        // The pattern covers both the member's own path and the deeper ".../name" path, so a save
        // in two steps shows as two entries in the order they were sent. Reads are dropped; each
        // entry is "METHOD path body", which lets a test compare the entire list.
        for (const auto& r : standin->requests(QStringLiteral("/api/v1/team-members/**"), {}, since)) {
            if (r.method != "GET") out << QString::fromLatin1(r.method + ' ' + r.path + ' ' + r.body);
        }
        return out;
    }
    // The number of the newest request so far, or 0 for an empty log. Take it immediately before
    // the action under test; passing it as `since` keeps the earlier traffic of the session out of
    // the result.
    qint64 lastSeq() {
        const auto all = standin->requests();
        return all.isEmpty() ? 0 : all.last().seq;
    }
};

TEST_F(TeamPagesStandin, MyTeamAsAdministratorAndAsMember) {
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        SCOPED_TRACE(theme.toStdString());
        auto session = start(QStringLiteral("/home/my-team"), QStringLiteral("owner"), theme, QStringLiteral("sq"));
        auto* page = session->window()->findChild<DeskMyTeamPage*>();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->inviteButton()->isVisible());
        EXPECT_TRUE(page->table()->isSelectable());
        ASSERT_TRUE(rowNamed(page, QStringLiteral("Fiona Hale")));
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("my-team-owner-%1-sq.png").arg(theme))));
        // Three selected: the bulk bar.
        QSet<QString> picked;
        // Needs at least three rows in the table. The set holds ids, not row positions, since
        // `setSelection` works with ids.
        for (int i = 0; i < 3; ++i) picked.insert(page->table()->rows().at(i)->id);
        page->setSelection(picked);
        session->settle();
        EXPECT_TRUE(page->bulkBar()->isVisible());
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("my-team-selected-%1-sq.png").arg(theme))));
    }
    auto session = start(QStringLiteral("/home/my-team"), QStringLiteral("member"), QStringLiteral("light"),
                         QStringLiteral("de"));
    auto* page = session->window()->findChild<DeskMyTeamPage*>();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->inviteButton()->isVisible());
    EXPECT_FALSE(page->table()->isSelectable());
    const auto fiona = rowNamed(page, QStringLiteral("Fiona Hale"));
    ASSERT_TRUE(fiona);
    // The menu is asked for directly, without a click, so the check covers the page's own
    // decision: for a plain member it must build no menu at all. The position is in global
    // coordinates.
    page->openMenu(*fiona, page->mapToGlobal(QPoint(200, 200)));
    EXPECT_EQ(page->rowMenu(), nullptr);
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("my-team-member-light-de.png"))));
    // The owner's table at 1280 px narrows its columns, and the fixed "no team lead" text keeps its room in
    // German; names, e-mails and job titles give way, eliding with a tooltip.
    session = startScreen({.location = QStringLiteral("/settings/team-members"), .theme = QStringLiteral("dark"),
                           .locale = QStringLiteral("de"), .size = QSize(1280, 800)});
    // The assignment above replaced the session, so the earlier page pointer belongs to a window
    // that is gone and the page has to be found again. The settings address shows the same page
    // class as the home address.
    page = session->window()->findChild<DeskMyTeamPage*>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(rowNamed(page, QStringLiteral("Fiona Hale")));
    // Counts the labels that were really checked. If the German wording changed or no row lacked a
    // team lead, the loop would check nothing and still pass; the count above zero at the end
    // rules that out.
    int noLead = 0;
    for (const TlLabel* label : page->table()->findChildren<TlLabel*>()) {
        if (label->text() != QStringLiteral("Keine Teamleitung") || !label->isVisible()) continue;
        ++noLead;
        EXPECT_FALSE(label->isCut());
    }
    EXPECT_GT(noLead, 0);
}

TEST_F(TeamPagesStandin, EditDialogSendsOnlyWhatChangedAndKeepsAnEarlierStep) {
    auto session = start(QStringLiteral("/home/my-team"));
    auto* page = session->window()->findChild<DeskMyTeamPage*>();
    ASSERT_NE(page, nullptr);
    const auto fiona = rowNamed(page, QStringLiteral("Fiona Hale"));
    ASSERT_TRUE(fiona);

    // A lower-case administrator opens with the administrator role; a rename sends the name only.
    page->editMember(*fiona);
    session->settle();
    // `inTop` finds the dialog in the session's top layer and gives null when there is none. The
    // tests use it both ways: to get the open dialog, and after a save to tell whether it closed.
    auto* dialog = inTop<DeskEditMemberDialog>(*session);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->hasForm());
    // The stored role name is "admin" in lower case. If the dialog failed to map it to a role, the
    // role would look changed on a save, and a plain rename would send a role too.
    EXPECT_EQ(dialog->role(), TeamRole::admin);
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("edit-member-light-en.png"))));
    // Taken once the dialog is loaded, so whatever its opening requested stays outside the
    // comparison below.
    qint64 since = lastSeq();
    dialog->nameField()->setText(QStringLiteral("Fiona Hale-Ross"));
    dialog->save();
    session->settle();
    EXPECT_EQ(inTop<DeskEditMemberDialog>(*session), nullptr);
    // The whole list is compared, so this checks the path, the exact body and that nothing else
    // was written. An additional write for the unchanged role, job title or department would make
    // the list longer and fail here.
    EXPECT_EQ(memberWrites(since),
              QStringList{QStringLiteral("PUT /api/v1/team-members/%1/name {\"name\":\"Fiona Hale-Ross\"}").arg((*fiona)->id)});

    // A changed department sends the department alone: no practice, no role.
    page->editMember(*fiona);
    session->settle();
    dialog = inTop<DeskEditMemberDialog>(*session);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->departmentField()->isVisible());
    // The first department sits at index 1, so the picker needs at least two entries before
    // `at(1)` is read.
    ASSERT_GE(dialog->departmentPicker()->children().size(), 2);
    dialog->departmentPicker()->children().at(1).onTap();  // the first department
    since = lastSeq();
    dialog->save();
    session->settle();
    const QStringList writes = memberWrites(since);
    // The size is asserted before `writes[0]` is used. One write also means that the name, which
    // was not touched this time, was not sent again.
    ASSERT_EQ(writes.size(), 1);
    EXPECT_TRUE(writes[0].contains("\"department_id\"")) << writes[0].toStdString();
    EXPECT_FALSE(writes[0].contains("practice_id")) << writes[0].toStdString();
    EXPECT_FALSE(writes[0].contains("role_name")) << writes[0].toStdString();

    // A failure at the second step: the rename stays done, the dialog shows the error and stays open.
    const auto dritan = rowNamed(page, QStringLiteral("Dritan Hoxha")).value_or(page->table()->rows().at(3));
    // The fallback row in the line above is evaluated even when the name is found, so the table
    // needs at least four rows either way. Everything below uses the id of the chosen row, so it
    // works for the fallback as well.
    page->editMember(dritan);
    session->settle();
    dialog = inTop<DeskEditMemberDialog>(*session);
    ASSERT_NE(dialog, nullptr);
    test::StandinFault fault;
    fault.method = "PUT";
    // The member's own path without "/name": the rename goes to another address and succeeds, and
    // only the step after it is answered with 500. Being limited to PUT, the fault leaves reads of
    // the member alone.
    fault.path = QStringLiteral("/api/v1/team-members/") + dritan->id;
    fault.status = 500;
    fault.message = QStringLiteral("Storage is down");
    ASSERT_FALSE(standin->addFault(fault).isEmpty());
    // Two fields are changed so that the save has two steps: the name first, then the job title on
    // the path that fails. With only one of them changed there would be no earlier step to keep.
    dialog->nameField()->setText(QStringLiteral("Dritan H."));
    dialog->jobField()->setCurrent(QStringLiteral("Lead engineer"));
    dialog->save();
    session->settle();
    // Compares pointers, not just presence: it must be the same dialog with its entered values,
    // not one that closed and was opened anew. The save button has to be enabled again so the user
    // can retry.
    ASSERT_EQ(inTop<DeskEditMemberDialog>(*session), dialog);
    EXPECT_TRUE(dialog->error()->isVisible());
    EXPECT_TRUE(dialog->saveButton()->isEnabled());
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("edit-member-error-light-en.png"))));
    // Counted over the whole log, without a mark: the rename went out exactly once, and no second
    // PUT took it back after the failure.
    EXPECT_EQ(standin->requests(QStringLiteral("/api/v1/team-members/") + dritan->id + QStringLiteral("/name"), "PUT").size(), 1);
}

TEST_F(TeamPagesStandin, InlineEditsAndTheJobTitleOfALowerCaseAdmin) {
    auto session = start(QStringLiteral("/home/my-team"));
    auto* page = session->window()->findChild<DeskMyTeamPage*>();
    ASSERT_NE(page, nullptr);
    const auto fiona = rowNamed(page, QStringLiteral("Fiona Hale"));
    ASSERT_TRUE(fiona);
    qint64 since = lastSeq();
    // Both edits are made before the session settles, and the full list below then has to hold one
    // write only. That shows the two blanks are treated differently: a blank name is ignored,
    // while a blank job title is a value of its own and goes out as null.
    page->rename(*fiona, QStringLiteral("   "));  // blanks: nothing sent
    page->setJobTitle(*fiona, QStringLiteral("  "));  // blanks: the job title is cleared
    session->settle();
    EXPECT_EQ(memberWrites(since),
              QStringList{QStringLiteral("PUT /api/v1/team-members/%1 {\"emails\":[\"fiona@demo.tallowen.test\"],\"job_title\":null}")
                              .arg((*fiona)->id)});
    page->setJobTitle(*fiona, QStringLiteral("Ops"));
    session->settle();
    // Looked up again, because `fiona` was read before the edits. The role has to come back in its
    // stored lower-case spelling, so changing a job title must not rewrite it in another form.
    const auto after = rowNamed(page, QStringLiteral("Fiona Hale"));
    ASSERT_TRUE(after);
    EXPECT_EQ((*after)->jobTitle, QStringLiteral("Ops"));
    EXPECT_EQ((*after)->roleName, QStringLiteral("admin"));  // kept as it was
}

TEST_F(TeamPagesStandin, BulkDepartmentSkipsTheOwnerAndNamesTheFailingMember) {
    auto session = start(QStringLiteral("/home/my-team"));
    auto* page = session->window()->findChild<DeskMyTeamPage*>();
    ASSERT_NE(page, nullptr);
    std::optional<TeamMemberRow> owner;
    QList<TeamMemberRow> members;
    for (const TeamMemberRow& row : page->table()->rows()) {
        // Sorts the rows into the owner and the first two active members whose role name is a
        // known one. The two checks after the loop stop the test early if the demo team lacks such
        // a mix, before anything is read by index.
        if (row.isOwner()) owner = row;
        else if (teamRoleFromName(row->roleName) && row->active && members.size() < 2) members << row;
    }
    ASSERT_TRUE(owner);
    ASSERT_EQ(members.size(), 2);
    // Three people are selected, but the dialog must count two: the owner stays in the selection
    // and is left out of the run, which the note in the dialog tells the user.
    page->setSelection({(*owner)->id, members[0]->id, members[1]->id});
    session->settle();
    page->bulkOrganization(true);
    session->settle();
    auto* dialog = inTop<DeskBulkOrganizationDialog>(*session);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->ownerNote(), nullptr);
    EXPECT_TRUE(dialog->ownerNote()->isVisible());
    // Nothing is chosen yet, so there is nothing to assign. Further down, choosing an entry in the
    // picker is what enables the button.
    EXPECT_FALSE(dialog->assignButton()->isEnabled());
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("bulk-department-light-en.png"))));
    auto* frame = dialog->findChild<TlDialog*>();
    ASSERT_NE(frame, nullptr);
    TlLabel* title = frame->titleLabel();
    EXPECT_TRUE(title->text().contains(QStringLiteral("2 members"))) << title->text().toStdString();

    // The second of the two fails: the notice names them, the first keeps its department.
    QStringList order;
    // The run is expected to follow the table's order, not the order in which the ids were passed
    // to the selection. Reading the order from the table makes `order[1]` the member handled last,
    // so the fault hits after one success.
    for (const TeamMemberRow& row : page->table()->rows()) {
        if (row->id == members[0]->id || row->id == members[1]->id) order << row->id;
    }
    test::StandinFault fault;
    fault.method = "PUT";
    fault.path = QStringLiteral("/api/v1/team-members/") + order[1];
    fault.status = 500;
    fault.message = QStringLiteral("Storage is down");
    ASSERT_FALSE(standin->addFault(fault).isEmpty());
    ASSERT_GE(dialog->picker()->children().size(), 1);
    dialog->picker()->children().at(0).onTap();
    EXPECT_TRUE(dialog->assignButton()->isEnabled());
    const qint64 since = lastSeq();
    dialog->assignButton()->click();
    session->settle();
    TlNoticeHost* host = TlNoticeHost::of(page);
    ASSERT_NE(host, nullptr);
    // Maps the failing id back to its row to get the text the notice should contain. A member
    // without a name is shown by e-mail, so the expected text falls back in the same way.
    const TeamMemberRow failing = order[1] == members[0]->id ? members[0] : members[1];
    const QString failingName = failing->name.isEmpty() ? failing->email : failing->name;
    EXPECT_TRUE(host->noticeText().contains(failingName)) << host->noticeText().toStdString();
    // One PUT for the first member since the click: the change was sent once and was neither
    // repeated nor undone when the second one failed.
    EXPECT_EQ(standin->requests(QStringLiteral("/api/v1/team-members/") + order[0], "PUT", since).size(), 1);
    // All three ids remain, the owner's included, so the user can start the run again without
    // picking everyone anew.
    EXPECT_EQ(page->selection().size(), 3);  // the selection stays
}

// --- files ---

class TeamFilesStandin : public TeamPagesStandin {};

TEST_F(TeamFilesStandin, FilesLinksAndAProjectsTab) {
    // Posted before the sessions open, so that the links tab has rows to load in both themes.
    ASSERT_EQ(standin->send("POST", "/__standin/team-pages/links").status, 200);
    for (const QString& theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        SCOPED_TRACE(theme.toStdString());
        auto session = start(QStringLiteral("/projects/files"), QStringLiteral("owner"), theme, QStringLiteral("de"));
        auto* page = session->window()->findChild<DeskFilesPage*>();
        ASSERT_NE(page, nullptr);
        EXPECT_GT(page->fileTable()->rowCount(), 0);
        EXPECT_FALSE(page->fileTable()->columnSpecs().at(0).sortable);  // no sort in team mode
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("files-project-%1-de.png").arg(theme))));
        page->setTab(TeamFilesKind::links);
        session->settle();
        EXPECT_GT(page->linkTable()->rowCount(), 0);
        EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("files-links-%1-de.png").arg(theme))));
    }
    auto session = start(QStringLiteral("/projects/") + kDemoProjectId + QStringLiteral("?tab=all-attachments"),
                         QStringLiteral("owner"), QStringLiteral("dark"), QStringLiteral("sq"));
    auto* page = session->window()->findChild<DeskFilesPage*>();
    ASSERT_NE(page, nullptr);
    // Inside a project the page drops what only makes sense across projects: there is no project
    // filter and the type filter is hidden. In return it shows the storage line and lets the
    // columns be sorted.
    EXPECT_TRUE(page->isProjectList());
    EXPECT_TRUE(page->storageLine()->isVisible());
    EXPECT_FALSE(page->typeFilter()->isVisible());
    EXPECT_EQ(page->projectFilter(), nullptr);
    EXPECT_TRUE(page->fileTable()->columnSpecs().at(0).sortable);
    // The first request for this project's files shows the order the list starts with, before
    // anyone has sorted: newest first by creation time.
    const auto first = standin->requests(QStringLiteral("/api/v1/projects/") + kDemoProjectId + QStringLiteral("/files"), "GET");
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(first.first().query.contains("sort=created_at")) << first.first().query.toStdString();
    EXPECT_TRUE(first.first().query.contains("order=desc")) << first.first().query.toStdString();
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("files-project-tab-dark-sq.png"))));
}

TEST_F(TeamFilesStandin, ManualLinksOpenOnlyAsWebAddresses) {
    ASSERT_EQ(standin->send("POST", "/__standin/team-pages/links").status, 200);
    auto session = start(QStringLiteral("/projects/files"));
    auto* page = session->window()->findChild<DeskFilesPage*>();
    ASSERT_NE(page, nullptr);
    page->setTab(TeamFilesKind::links);
    session->settle();
    int checked = 0;
    for (const TeamLink& link : page->linkTable()->rows()) {
        // `openLink` returns the address it opened, or nothing when it refuses, so the result can
        // be checked for each link without looking at a browser.
        const std::optional<QUrl> opened = page->openLink(link);
        // Addresses that begin with "file:" or "smb:" must be refused whatever their source. The
        // other manual links must open, and with https; links from other sources are not checked
        // here.
        if (link.url.startsWith(QStringLiteral("file:")) || link.url.startsWith(QStringLiteral("smb:"))) {
            EXPECT_EQ(opened, std::nullopt) << link.url.toStdString();
            ++checked;
        } else if (link.sourceType == QStringLiteral("manual")) {
            ASSERT_TRUE(opened);
            EXPECT_EQ(opened->scheme(), QStringLiteral("https"));
        }
    }
    // The seeded links contain exactly two such addresses. Without this count the test would pass
    // on an empty table.
    EXPECT_EQ(checked, 2);
}

TEST_F(TeamFilesStandin, LinkDialogChecksAndAddsTheScheme) {
    auto session = start(QStringLiteral("/projects/files"), QStringLiteral("owner"), QStringLiteral("dark"),
                         QStringLiteral("sq"));
    auto* page = session->window()->findChild<DeskFilesPage*>();
    ASSERT_NE(page, nullptr);
    page->setTab(TeamFilesKind::links);
    session->settle();
    // No link is passed, so the dialog opens for a new one, with the title, address and project
    // all empty.
    page->editLink(std::nullopt);
    session->settle();
    auto* dialog = inTop<DeskLinkDialog>(*session);
    ASSERT_NE(dialog, nullptr);
    // One mark serves both halves of the test. The first check expects no POST after the refused
    // saves; the last expects exactly one in total, so a late request from a refused save would
    // also show up there.
    const qint64 before = lastSeq();
    // Only the address is filled in, and with a scheme that is not allowed. All three fields must
    // report their error after a single save, not one after another.
    dialog->urlField()->setText(QStringLiteral("ftp://files.example.com"));
    dialog->save();
    session->settle();
    EXPECT_FALSE(dialog->titleField()->errorText().isEmpty());
    EXPECT_FALSE(dialog->urlField()->errorText().isEmpty());
    EXPECT_FALSE(dialog->projectField()->error().isEmpty());
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("link-dialog-errors-dark-sq.png"))));
    dialog->urlField()->setText(QStringLiteral("https://"));  // no host
    dialog->save();
    session->settle();
    EXPECT_FALSE(dialog->urlField()->errorText().isEmpty());
    EXPECT_TRUE(standin->requests(QStringLiteral("/api/v1/projects/*/links"), "POST", before).isEmpty());

    // Without a scheme the address goes out with "https://".
    dialog->setProject(kDemoProjectId);
    dialog->titleField()->setText(QStringLiteral("Specs"));
    dialog->urlField()->setText(QStringLiteral(" docs.example.com/specs "));
    dialog->save();
    session->settle();
    EXPECT_EQ(inTop<DeskLinkDialog>(*session), nullptr);
    const auto posts = standin->requests(QStringLiteral("/api/v1/projects/*/links"), "POST", before);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_TRUE(posts[0].body.contains("\"https://docs.example.com/specs\"")) << posts[0].body.toStdString();
}

TEST_F(TeamFilesStandin, UploadsGoOneAfterAnotherAndStopAtAFailure) {
    // Declared before the session, so it is destroyed after it, and the files stay on disk for as
    // long as the dialog may read them.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QList<QUrl> files;
    for (const char* name : {"one.txt", "two.txt", "three.txt"}) {
        // The file object ends with each pass of the loop, which closes the file and writes it
        // out. All 2048 bytes are therefore on disk before the upload reads them.
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2048, 'x'));
        files.append(QUrl::fromLocalFile(f.fileName()));
    }
    auto session = start(QStringLiteral("/projects/") + kDemoProjectId + QStringLiteral("?tab=all-attachments"),
                         QStringLiteral("owner"), QStringLiteral("light"), QStringLiteral("de"));
    auto* page = session->window()->findChild<DeskFilesPage*>();
    ASSERT_NE(page, nullptr);
    page->upload(Dropped::take(files));
    session->settle();
    auto* dialog = inTop<DeskUploadDialog>(*session);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->projectId(), kDemoProjectId);
    // On a project's tab the target project is fixed, so the picker is filled in and locked. In
    // team mode the same picker is open, as the next test checks.
    EXPECT_FALSE(dialog->projectPicker()->isEnabled());
    EXPECT_EQ(dialog->files().size(), 3);

    // A slow service: the dialog shows each file's progress while it uploads.
    test::StandinFault slow;
    slow.method = "POST";
    // Only the confirmation is slowed down. Holding it for 1.5 seconds gives the test time to
    // render the dialog while the first file is still under way.
    slow.path = QStringLiteral("/api/v1/projects/*/files/confirm");
    slow.delayMs = 1500;
    ASSERT_FALSE(standin->addFault(slow).isEmpty());
    // The failure is set for the second upload, so there is one file before it that succeeds and
    // one after it that must not start. Both this and the delay have to be in place before
    // `submit`.
    ASSERT_EQ(standin->send("POST", "/__standin/team-pages/fail-upload", R"({"nth": 2})",
                            {{"content-type", "application/json"}}).status, 200);
    dialog->submit();
    EXPECT_TRUE(dialog->isUploading());
    // The picture shows the first file under way: its bytes are sent and the slow confirmation holds it.
    const QString firstFile = dialog->files().first().fileName();
    // The second condition ends the wait if the run stops early, so a broken upload does not use
    // up the full five seconds.
    EXPECT_TRUE(test::waitUntil([&] { return dialog->progressOf(firstFile) > 0 || !dialog->isUploading(); }, 5000));
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("upload-slow-light-de.png"))));
    // The storage's answers do not count as the session's requests: wait for the dialog itself.
    ASSERT_TRUE(test::waitUntil([&] { return !dialog->isUploading(); }, 10000));
    session->settle();
    ASSERT_EQ(inTop<DeskUploadDialog>(*session), dialog);
    EXPECT_FALSE(dialog->isUploading());
    // A finished file leaves the list; the failed one and those not yet tried stay, in their
    // order. Another submit would therefore send only "two.txt" and "three.txt".
    QStringList left;
    for (const PickedFile& f : dialog->files()) left << f.fileName();
    EXPECT_EQ(left, (QStringList{"two.txt", "three.txt"}));
    EXPECT_TRUE(dialog->error()->isVisible());
    EXPECT_TRUE(session->render().save(screenFile(QStringLiteral("upload-failed-light-de.png"))));
    // The first is on the service; the page lists it after its next refresh.
    const auto confirms = standin->requests(QStringLiteral("/api/v1/projects/*/files/confirm"), "POST");
    // Only "one.txt" was confirmed: the second file failed before its confirmation and the third
    // was never started.
    EXPECT_EQ(confirms.size(), 1);
}

TEST_F(TeamFilesStandin, UploadInTeamModeNeedsAProject) {
    auto session = start(QStringLiteral("/projects/files"));
    auto* page = session->window()->findChild<DeskFilesPage*>();
    ASSERT_NE(page, nullptr);
    page->upload();
    session->settle();
    auto* dialog = inTop<DeskUploadDialog>(*session);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->projectPicker()->isEnabled());
    // The paths need not exist, as the lengths are given with them. The upper-case ending has to
    // be refused like a lower-case one, and the message names it as ".exe"; the text file next to
    // it is still accepted, which leaves one.
    dialog->add({PickedFile{.path = QStringLiteral("/nowhere/Setup.EXE"), .knownLength = 3},
                 PickedFile{.path = QStringLiteral("/nowhere/notes.txt"), .knownLength = 3}});
    EXPECT_EQ(dialog->files().size(), 1);
    EXPECT_TRUE(dialog->error()->text().contains(QStringLiteral(".exe")));
    const qint64 before = lastSeq();
    dialog->submit();
    session->settle();
    // The message about the refused file is replaced by the one about the project. The check comes
    // before any request, so the log must hold no POST after the mark.
    EXPECT_EQ(dialog->error()->text(), QStringLiteral("Select a project"));
    EXPECT_FALSE(dialog->isUploading());
    EXPECT_TRUE(standin->requests(QStringLiteral("/api/v1/projects/**"), "POST", before).isEmpty());
}

TEST_F(TeamPagesStandin, ProjectMembersEditEntryOpensTheEditDialog) {
    auto session = start(QStringLiteral("/projects/") + kDemoProjectId + QStringLiteral("?tab=members"));
    auto* members = session->window()->findChild<DeskProjectMembers*>();
    ASSERT_NE(members, nullptr);
    ASSERT_GT(members->table()->rowCount(), 1);
    std::optional<ProjectMemberRow> target;
    for (const ProjectMemberRow& row : members->table()->rows()) {
        // Takes the first row that is not the owner. The access text is lowered first, so the test
        // does not depend on how the service spells it. More than one row is required above so
        // that such a row can exist.
        if (row->access.toLower() != QStringLiteral("owner")) {
            target = row;
            break;
        }
    }
    ASSERT_TRUE(target);
    members->openMenu(*target, members->mapToGlobal(QPoint(300, 160)));
    session->settle();
    // Null if the menu was not built or is of another type. The entries are in a menu widget
    // inside the popover, which is why a second lookup follows.
    auto* popover = qobject_cast<TlPopover*>(members->menu());
    ASSERT_NE(popover, nullptr);
    auto* menu = popover->findChild<TlPopoverMenu*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->items().isEmpty());
    menu->items().first()->click();
    session->settle();
    auto* dialog = inTop<DeskEditMemberDialog>(*session);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->hasForm());
    // The dialog was opened from a project row, not a team row. The same name in its field shows
    // that it loaded the member that was clicked.
    EXPECT_EQ(dialog->nameField()->text(), (*target)->name);
}

}  // namespace
}  // namespace tallowen
