// The dialog table's rows of the tasks, the teams and their integrations: each dialog opened on its page
// and filled for its write, and what the page shows once it landed (dialog_writes_standin_test.cpp runs them).
#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include "core/utils/async.h"
#include "core/utils/picked_file.h"
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_button_base.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_icon_button.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_section_title.h"
#include "core/widgets/tl_text_area.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "desktop/pages/project/backlog/desk_epics_dialog.h"
#include "desktop/pages/client_portal/clients/add_client_wizard.h"
#include "desktop/pages/client_portal/clients/clients_page.h"
#include "desktop/pages/client_portal/clients/user_actions.h"
#include "desktop/pages/client_portal/projects/files_tab.h"
#include "desktop/pages/client_portal/projects/milestones_tab.h"
#include "desktop/pages/client_portal/projects/tasks_tab.h"
#include "desktop/pages/project/finance/desk_project_finance.h"
#include "desktop/pages/project/finance/desk_project_rate_card.h"
#include "desktop/shell/desk_add_guest_dialog.h"
#include "desktop/shell/desk_shell.h"
#include "features/portal/presentation/desk_cp_list_controls.h"
#include "features/tasks/application/task_sections.h"
#include "features/tasks/presentation/widgets/dependency_picker.h"
#include "features/time/application/task_time.h"
#include "features/time/presentation/task_time_views.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/project/members/desk_add_member_dialog.h"
#include "desktop/pages/project/members/desk_project_members.h"
#include "desktop/pages/project/releases/desk_releases.h"
#include "desktop/pages/project/roadmap/roadmap_dialogs.h"
#include "desktop/pages/project/settings/desk_slack_project_dialog.h"
#include "desktop/pages/projects/desk_projects_page.h"
#include "desktop/pages/settings/desk_set_integrations_page.h"
#include "desktop/pages/team/desk_my_team_page.h"
#include "desktop/widgets/files/desk_files_dialogs.h"
#include "desktop/widgets/files/desk_files_page.h"
#include "desktop/widgets/imports/import_field_mapping.h"
#include "desktop/widgets/imports/import_source_dialog.h"
#include "features/auth/application/auth_controller.h"
#include "features/github/data/github_api.h"
#include "features/project_members/application/project_members_controller.h"
#include "features/releases/data/releases_api.h"
#include "features/settings/data/integrations_api.h"
#include "features/survey/application/survey_rules.h"
#include "features/survey/presentation/desk_survey_dialog.h"
#include "features/tasks/application/project_updates.h"
#include "features/tasks/application/task_detail_controller.h"
#include "features/tasks/application/task_list_controller.h"
#include "features/tasks/presentation/panel/desk_task_development.h"
#include "features/tasks/presentation/panel/task_recurring.h"
#include "features/tasks/presentation/widgets/board_column_sheet.h"
#include "features/tasks/presentation/widgets/github_dialogs.h"
#include "features/tasks/presentation/widgets/quick_add_sheet.h"
#include "features/teams/application/teams_controller.h"
#include "features/teams/presentation/invite_team_sheet.h"
#include "features/teams/presentation/team_switcher_sheet.h"
#include "l10n/gen/app_localizations.h"
#include "tests/desktop/client_portal/cp_seed_ids.h"
#include "tests/desktop/kit/dialog_writes_table.h"
#include "tests/support/async_wait.h"
#include "tests/support/realtime_standin.h"

namespace tallowen::dialog_table {
namespace {

// Only the RecurringSchedule row uses this project, paired with kMonthlyTask in its location. The
// other rows that need a project work in kProject from the table's header, so an id changed here
// has to stay consistent with the task it is joined to.
const QString kGeneralProject = QStringLiteral("375fc2ee-fb27-451e-aad7-f8dd54c7030b");  // Website Redesign
const QString kMonthlyTask = QStringLiteral("c7118406-11f0-43d6-b272-491dd5923a48");     // repeats monthly
const QString kRichTask = QStringLiteral("3b55644d-f8aa-4528-a1c8-b9ea723abb1b");        // GitHub played apart

// The tab is the last thing in the address, so a caller can append further query parameters:
// CreateBranch adds "&task=" and a task id to the "tasks-list" result. The tab goes in as it
// stands, without any encoding.
QString inProject(const QString& tab) {
    return QStringLiteral("/projects/") + kProject + QStringLiteral("?tab=") + tab;
}

// The address an invitation for `name` goes to ("Kit 1": kit1@example.com).
QString addressOf(const QString& name) {
    return name.toLower().remove(u' ') + QStringLiteral("@example.com");
}

// A branch name for `name` ("Kit 1": kit-1).
QString slugOf(const QString& name) {
    // Only case and spaces are changed, and any other character passes through. The upload rows
    // build file names on it as well, so "Kit 1" is uploaded as kit-1.txt or kit-1.pdf and looked
    // up under that same name afterwards.
    return name.toLower().replace(u' ', u'-');
}

// The first team member who is not in the project yet, as the add-member dialog offers them.
std::optional<TaskMember> memberToAdd(ScreenSession& s) {
    // Both lists are waited for before they are compared, since a members list that had not
    // arrived yet would make a member who is already in the project look free.
    const QList<TaskMember> candidates = test::waitFor(s.container().future(projectMembersProvider(kProject)));
    const QList<ProjectMember> current = test::waitFor(s.container().future(projectMemberListProvider(kProject)));
    for (const TaskMember& candidate : candidates) {
        // People are matched by team member id, so equal names do not matter. With candidates A,
        // B, C and A, B already in the project, A and B are skipped and C is returned.
        const bool in = std::any_of(current.begin(), current.end(),
                                    [&](const ProjectMember& m) { return m->teamMemberId == candidate->teamMemberId; });
        if (!in) return candidate;
    }
    // Nobody is left to add when the whole team is in the project or there are no candidates. The
    // AddProjectMember row turns this into a null dialog.
    return std::nullopt;
}

// Whether the project's members page lists a member that `match` finds.
bool membersPageLists(ScreenSession& s, const std::function<bool(const ProjectMemberRow&)>& match) {
    // The table is looked up again on every try instead of once before the wait, so a page that
    // builds its table late is still covered. rowsHold answers false for a null table, which
    // simply leads to another try.
    return until(s, [&] { return rowsHold<ProjectMemberRow>(tableIn<ProjectMemberRow>(s), match); });
}

// The release the detail shows, and how many items it had when it opened.
struct ShownRelease {
    // The id finds the same release again in the releases' table after the write. The item count
    // is the baseline for the rows that change it: AddReleaseWork expects one more than this and
    // RemoveReleaseItem one fewer. MarkReleased uses the id alone.
    QString id;
    int items = 0;
};

// The release detail of the project's first release that is not out (with items when `withItems`), opened as
// its row opens it.
DeskReleaseDetail* openReleaseDetail(ScreenSession& s, ShownRelease& shown, bool withItems = false) {
    // Returns null when the page is missing, when its table never gets a row, or when no release
    // fits. In the last case `shown` is left untouched, so callers have to test the result before
    // relying on it.
    auto* page = s.window()->findChild<DeskReleases*>();
    if (!page || !until(s, [&] { return page->table() && page->table()->rowCount() > 0; })) return nullptr;
    for (const ProjectRelease& release : page->table()->rows()) {
        // A release that is out never qualifies, and an empty one is passed over only when items
        // are asked for. Given a released one with 3 items, an open one with 0 and an open one
        // with 2, the default takes the second and `withItems` takes the third.
        if (release.isReleased || (withItems && release.issueCount == 0)) continue;
        // The baseline is stored before the detail opens, from the same table that releaseShows
        // reads later, so the counts before and after come from one source.
        shown = {release.id, release.issueCount};
        page->openDetail(release);
        // The visible mark button is the sign that the detail is ready to be driven. The return
        // also ends the loop: if the detail of the first fitting release does not come up, no
        // other release is tried.
        return topOnce<DeskReleaseDetail>(s, [](DeskReleaseDetail* d) { return d->markButton()->isVisible(); });
    }
    return nullptr;
}

// Whether the releases' table shows the release with that many items.
bool releaseShows(ScreenSession& s, const QString& id, const std::function<bool(const ProjectRelease&)>& match) {
    // The page is looked up once, but its table is asked for on every try, so the rows compared
    // are the ones it holds at that moment. The id test comes first, so `match` only judges the
    // release that was written to and another release in the same state cannot satisfy the wait.
    auto* page = s.window()->findChild<DeskReleases*>();
    return until(s, [&] {
        return rowsHold<ProjectRelease>(page->table(), [&](const ProjectRelease& r) { return r.id == id && match(r); });
    });
}

// The tool import's dialog at its last step, connected to Jira, with the new project named `name`.
ImportSourceDialog* toolImportAtSelect(ScreenSession& s, const QString& name) {
    // ToolImport and ImportFieldMapping both start from here. Every stage that does not come about
    // gives null, so a caller gets either a dialog that is connected and named or nothing.
    auto* projects = s.window()->findChild<DeskProjectsPage*>();
    if (!projects) return nullptr;
    launch("test", showImportSourceDialog(projects, s.container(), &showImportFieldMapping));
    auto* dialog = topOnce<ImportSourceDialog>(s);
    if (!dialog) return nullptr;
    // The order matters: the source is chosen first, then the three Jira fields are filled, and
    // only then is the connection started, so that it starts with all of its details in place.
    dialog->choose(ImportSource::jira);
    dialog->setField(ImportSourceDialog::Field::jiraDomain, QStringLiteral("acme.atlassian.net"));
    dialog->setField(ImportSourceDialog::Field::jiraEmail, QStringLiteral("me@acme.com"));
    dialog->setField(ImportSourceDialog::Field::jiraToken, QStringLiteral("jira-secret"));
    dialog->connectSource();
    // Reaching the select step is not enough by itself, because the dialog may still be busy
    // there. Both conditions must hold in the same try before the project name is set and the
    // dialog handed on.
    if (!until(s, [&] { return dialog->isSelecting() && !dialog->isBusy(); })) return nullptr;
    dialog->setField(ImportSourceDialog::Field::projectName, name);
    return dialog;
}

}  // namespace

// Every row's `open`, `save` and `shows` run after this function has returned, so values they pass
// to each other live in shared pointers captured by copy; a captured reference to a local would
// dangle. `open` fills such a value, and `save` and `shows` read it. A null from `open` means the
// page or its data did not allow the write. `save` gets the widget that `open` returned and casts
// it without a check, so the type in one has to follow the type in the other.
QList<DialogRow> taskDialogRows() {
    QList<DialogRow> rows;
    // Each candidate's Add writes on its own; the dialog stays open for the next.
    const auto member = std::make_shared<QString>();
    // The id chosen in `open` is what `save` adds and what `shows` looks for. Each `open` chooses
    // again through memberToAdd, which skips whoever the project's member list holds by then, so a
    // repeated run moves on to another candidate.
    rows.append({.name = "AddProjectMember", .location = inProject(QStringLiteral("members")), .method = "POST",
                 .path = "/api/v1/project-members", .tells = false, .staysOpen = true,
                 .open = [member](ScreenSession& s, const QString&) -> QWidget* {
                     const std::optional<TaskMember> candidate = memberToAdd(s);
                     // The check comes before the dialog is shown, so a project that already has
                     // the whole team leaves no dialog open behind the null result.
                     if (!candidate) return nullptr;
                     *member = (*candidate)->teamMemberId;
                     launch("test", showAddProjectMemberDialog(s.app()->routerView()->screen(), s.container(), kProject));
                     // Waiting for the visible list, and not just for the dialog, means that the
                     // candidates are on show before `save` asks for one of them by id.
                     return topOnce<DeskAddMemberDialog>(s, [](DeskAddMemberDialog* d) { return d->listWidget()->isVisible(); });
                 },
                 .save = [member](QWidget* d) { static_cast<DeskAddMemberDialog*>(d)->add(*member); },
                 .shows = [member](ScreenSession& s, const QString&) {
                     return membersPageLists(s, [&](const ProjectMemberRow& r) { return r->teamMemberId == *member; });
                 }});
    rows.append({.name = "InviteProjectMember", .location = inProject(QStringLiteral("members")), .method = "POST",
                 .path = "/api/v1/project-members/invite", .notice = "kit", .staysOpen = true,
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     launch("test", showAddProjectMemberDialog(s.app()->routerView()->screen(), s.container(), kProject));
                     auto* dialog = topOnce<DeskAddMemberDialog>(s);
                     if (dialog) dialog->emailField()->setText(addressOf(name));
                     return dialog;
                 },
                 .save = [](QWidget* d) { static_cast<DeskAddMemberDialog*>(d)->inviteButton()->click(); },
                 .shows = [](ScreenSession& s, const QString& name) {
                     // The invited person has no known member id at this point, so the address is
                     // the key. It is derived again from `name`, which is why nothing has to be
                     // carried over from `open`.
                     return membersPageLists(s, [&](const ProjectMemberRow& r) { return r->email == addressOf(name); });
                 }});
    // The invitation goes to the team and not to a project, so the result is looked for in the
    // table of the team page.
    rows.append({.name = "InviteToTeam", .location = "/home/my-team", .method = "POST", .path = "/api/v1/team-members",
                 .notice = "Invite sent",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     showInviteTeamSheet(s.app()->routerView()->screen(), s.container());
                     auto* form = topOnce<InviteTeamForm>(s);
                     if (form) form->take(addressOf(name), true);
                     // The address has to have become exactly one chip. None means that the form
                     // did not accept it, and more than one means that the invitation would go to
                     // others too; either way the row reports that it could not be filled.
                     return form && form->chips().size() == 1 ? form : nullptr;
                 },
                 .save = [](QWidget* d) { static_cast<InviteTeamForm*>(d)->sendButton()->click(); },
                 .shows = [](ScreenSession& s, const QString& name) {
                     auto* page = screenOf<DeskMyTeamPage>(s);
                     return until(s, [&] {
                         return rowsHold<TeamMemberRow>(page->table(), [&](const TeamMemberRow& r) {
                             return r->email == addressOf(name);
                         });
                     });
                 }});
    const auto team = std::make_shared<QString>();
    rows.append({.name = "SwitchTeam", .location = "/home/my-team", .method = "PUT", .path = "/api/v1/teams/activate",
                 .notice = "",
                 .open = [team](ScreenSession& s, const QString&) -> QWidget* {
                     showTeamSwitcher(s.app()->routerView()->screen(), s.container());
                     // At least two teams must be listed, since with one there would be nothing to
                     // switch to. The wait also covers a sheet that opens before its teams have
                     // arrived.
                     auto* sheet = topOnce<TeamSwitcherSheet>(s, [](TeamSwitcherSheet* t) { return t->teamRows().size() > 1; });
                     if (!sheet) return nullptr;
                     const QList<Team> teams = test::waitFor(s.container().future(teamsProvider));
                     // The loop runs to the end, so the last inactive team wins: with A active and
                     // B and C not, C is chosen. The active team is left out because choosing it
                     // would change nothing that `shows` could see.
                     for (const Team& other : teams)
                         if (!other->active) *team = other->name;
                     return team->isEmpty() ? nullptr : sheet;
                 },
                 .save = [team](QWidget* d) {
                     // The sheet's rows are plain buttons that carry no team id here, so the name
                     // chosen in `open` is compared with each button's text. A row whose label
                     // held more than the bare name would no longer be found.
                     for (QAbstractButton* row : static_cast<TeamSwitcherSheet*>(d)->teamRows())
                         if (row->text() == *team) row->click();
                 },
                 .shows = [team](ScreenSession& s, const QString&) {
                     // The signed-in user is checked and not the page. The state must hold a
                     // value, and that value must hold a user, before the team name may be read;
                     // until both are so, the wait goes on.
                     return until(s, [&] {
                         const auto user = s.container().read(authControllerProvider);
                         return user.hasValue() && user.value() && (*user.value())->teamName == *team;
                     });
                 }});
    rows.append({.name = "Survey", .location = "/home", .method = "POST", .path = "/api/v1/surveys/responses",
                 .notice = "",
                 .open = [](ScreenSession& s, const QString&) -> QWidget* {
                     launch("test", showDeskSurvey(s.app()->routerView()->screen(), s.container()));
                     auto* dialog = topOnce<DeskSurveyDialog>(s);
                     if (!dialog) return nullptr;
                     // The survey is walked in its own order: organization and role, then a use
                     // case, then how the user heard of it. Answers are given before each next(),
                     // because a step left unfinished would not let the survey move on to the
                     // following one.
                     dialog->chooseOrganization(QStringLiteral("agency"));
                     dialog->chooseRole(QStringLiteral("designer"));
                     dialog->next();
                     dialog->toggleUseCase(QStringLiteral("time_tracking"));
                     dialog->next();
                     dialog->chooseHowHeard(QStringLiteral("linkedin"));
                     // Two next() calls should lead from step 0 to step 2. If either did not
                     // advance, the step is lower and the row gives null. The last step must be
                     // valid as well, because `save` clicks the next button there to send the
                     // answers.
                     return dialog->step() == 2 && dialog->isStepValid() ? dialog : nullptr;
                 },
                 .save = [](QWidget* d) { static_cast<DeskSurveyDialog*>(d)->nextButton()->click(); },
                 .shows = [](ScreenSession& s, const QString&) {
                     // The survey counts as done, and its thanks close by themselves.
                     const auto open = [&] {
                         // Finding the dialog is not proof that it is open, since a closing one
                         // can still be in the widget tree. It counts as open only while its route
                         // exists, is visible and is not closing.
                         auto* dialog = s.window()->findChild<DeskSurveyDialog*>();
                         TlOverlayRoute* route = dialog ? TlOverlayRoute::of(dialog) : nullptr;
                         return route && !route->isClosing() && route->isVisible();
                     };
                     // The stored status is judged first, and a survey that is not completed fails
                     // at once without waiting for the dialog to go. Both parts are needed: a
                     // dialog that closed says nothing about whether the answers were kept.
                     return test::waitFor(s.container().future(surveyStatusProvider)).isCompleted && until(s, [&] { return !open(); });
                 }});
    const auto archived = std::make_shared<qsizetype>(0);
    // The count before the write is kept here as the baseline. A count is enough because the row
    // never needs to know which epic its button belonged to.
    const auto archivedOf = [](const QList<ProjectEpic>& epics) {
        return std::count_if(epics.begin(), epics.end(), [](const ProjectEpic& e) { return e.isArchived; });
    };
    rows.append({.name = "ArchiveEpic", .location = inProject(QStringLiteral("backlog")), .method = "PUT",
                 .path = "/api/v1/project-epics/*", .notice = "", .staysOpen = true,
                 .open = [archived, archivedOf](ScreenSession& s, const QString&) -> QWidget* {
                     const QList<ProjectEpic> epics = test::waitFor(s.container().future(projectEpicsProvider(kProject)));
                     *archived = archivedOf(epics);
                     // Stops when there is nothing left to archive. An empty list ends here too,
                     // as 0 equals 0. With 5 epics of which 2 are archived the row goes on, and
                     // `shows` then expects 3.
                     if (*archived == epics.size()) return nullptr;
                     tlOpenDeskDialog(s.app()->routerView()->screen(), new DeskEpicsDialog(s.container(), kProject, true));
                     return topOnce<DeskEpicsDialog>(s, [](DeskEpicsDialog* d) { return d->listArea() != nullptr; });
                 },
                 .save = [](QWidget* d) {
                     // The archive button is known by its tooltip, taken from the same catalogue
                     // as the interface, so the search follows the language in use. Buttons that
                     // are not visible are passed over. The return leaves after one click; a
                     // second archived epic would break the count that `shows` expects.
                     for (TlIconButton* button : d->findChildren<TlIconButton*>())
                         if (button->toolTip() == tlCatalogue(d).epcArchiveEpic() && button->isVisible()) return button->click();
                 },
                 .shows = [archived, archivedOf](ScreenSession& s, const QString&) {
                     // Nothing on the backlog holds the epics: they are read as the next screen would.
                     return archivedOf(test::waitFor(s.container().future(projectEpicsProvider(kProject)))) == *archived + 1;
                 }});
    const auto moved = std::make_shared<QString>();
    // The check depends on position: the id that was first must end up second. With statuses a, b,
    // c the move from 0 to 1 gives b, a, c, and the id kept from `open` is then found at index 1.
    rows.append({.name = "StatusOrder", .location = inProject(QStringLiteral("roadmap")), .method = "PUT",
                 .path = "/api/v1/statuses/order", .tells = false, .staysOpen = true,
                 .open = [moved](ScreenSession& s, const QString&) -> QWidget* {
                     const QList<StatusOption> statuses = test::waitFor(s.container().future(taskStatusesProvider(kProject)));
                     // The move needs a second place to go to, so a project with fewer than two
                     // statuses cannot run this row. The same test makes it valid to take the
                     // first status just below.
                     if (statuses.size() < 2) return nullptr;
                     *moved = statuses.first()->id;
                     showRoadmapStatusesDialog(s.app()->routerView()->screen(), s.container(), kProject);
                     return topOnce<DeskStatusesList>(s);
                 },
                 .save = [](QWidget* d) { static_cast<DeskStatusesList*>(d)->move(0, 1); },
                 .shows = [moved](ScreenSession& s, const QString&) {
                     return until(s, [&] {
                         const auto statuses = s.container().read(taskStatusesProvider(kProject));
                         // The size is tested before index 1 is read, because the list is read as
                         // it stands at each try and may be without a value or shorter than two
                         // entries while it is being refreshed.
                         return statuses.hasValue() && statuses.value().size() > 1 && statuses.value().at(1)->id == *moved;
                     });
                 }});
    rows.append({.name = "BoardColumn", .location = inProject(QStringLiteral("board")), .method = "POST",
                 .path = "/api/v1/statuses", .tells = false,
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     TlButton* add = nullptr;
                     // The search and the assignment happen together inside the wait, so `add`
                     // holds the button found by the successful try. It is looked up by its
                     // translated label, and the board may show it only after its columns have
                     // loaded.
                     if (!until(s, [&] { return (add = buttonIn(s.window(), tlCatalogue(s.window()).addColumn())) != nullptr; }))
                         return nullptr;
                     add->click();
                     // A sheet without a category in use is not ready to save. The name is
                     // therefore typed only after the sheet has one, and the sheet is handed back
                     // with both parts of the new column in place.
                     auto* sheet = topOnce<BoardColumnSheet>(s, [](BoardColumnSheet* b) { return b->categoryInUse().has_value(); });
                     if (sheet) sheet->nameField()->setText(name);
                     return sheet;
                 },
                 .save = [](QWidget* d) { static_cast<BoardColumnSheet*>(d)->save(); },
                 .shows = [](ScreenSession& s, const QString& name) {
                     // The status list is read afresh on every try and not captured once, so the
                     // column is found when the refreshed list arrives. A read that has no value
                     // yet counts as not found.
                     return heldHas(s, [&] { return s.container().read(taskStatusesProvider(kProject)); },
                                    [&](const StatusOption& status) { return status->name == name; });
                 }});
    // This write is awaited as a realtime event and not as a request, which is why method and path
    // are left out. The expected notice part is the name of kProject, the same pair of id and name
    // that the AddGuest row gives its dialog.
    rows.append({.name = "QuickAdd", .location = inProject(QStringLiteral("tasks-list")), .notice = "Tallowen Launch",
                 .event = QStringLiteral("6"),
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     // The project is handed over as the sheet opens, so the title is the only
                     // thing left to fill before it is submitted.
                     showQuickAddSheet(s.app()->routerView()->screen(), s.container(), {.projectId = kProject});
                     auto* sheet = topOnce<QuickAddSheet>(s);
                     if (sheet) sheet->titleField()->setText(name);
                     return sheet;
                 },
                 .save = [](QWidget* d) { static_cast<QuickAddSheet*>(d)->submit(); },
                 .shows = [](ScreenSession& s, const QString& name) { return projectListsTask(s, name); }});
    // The request that counts as this row's write is the confirm call, so a matching row in the
    // file table is looked for only as the outcome of that call and not of any earlier step of the
    // upload.
    rows.append({.name = "UploadTeamFile", .location = "/projects/files", .method = "POST",
                 .path = "/api/v1/projects/*/files/confirm", .notice = "",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     auto* page = s.window()->findChild<DeskFilesPage*>();
                     if (!page) return nullptr;
                     page->upload();
                     auto* dialog = topOnce<DeskUploadDialog>(s);
                     if (!dialog) return nullptr;
                     dialog->setProject(kProject);
                     // The file exists only in memory: a bare name stands where a path would be,
                     // and the bytes are given directly, so nothing is read from disk and no
                     // system file chooser is involved. The same name is built again in `shows` to
                     // find the row.
                     dialog->add({PickedFile{.path = slugOf(name) + QStringLiteral(".txt"), .bytes = QByteArray("kit")}});
                     return dialog;
                 },
                 .save = [](QWidget* d) { static_cast<DeskUploadDialog*>(d)->submit(); },
                 .shows = [](ScreenSession& s, const QString& name) {
                     auto* page = s.window()->findChild<DeskFilesPage*>();
                     return until(s, [&] {
                         return rowsHold<TeamFile>(page->fileTable(), [&](const TeamFile& f) {
                             return f.name == slugOf(name) + QStringLiteral(".txt");
                         });
                     });
                 }});
    const auto channel = std::make_shared<QString>();
    // A channel that is already linked would make `shows` true before anything was written, so
    // `open` has to find one that is still free and keep its name for the check.
    rows.append({.name = "SlackChannel", .location = inProject(QStringLiteral("tasks-list")), .method = "POST",
                 .path = "/api/v1/slack/channel-configs", .notice = "",
                 .open = [channel](ScreenSession& s, const QString&) -> QWidget* {
                     launch("test", showDeskDialog<bool>(s.app()->routerView()->screen(),
                                                         new DeskSlackProjectDialog(s.container(), kProject, std::nullopt)));
                     auto* dialog = topOnce<DeskSlackProjectDialog>(s, [](DeskSlackProjectDialog* d) { return !d->channels().isEmpty(); });
                     if (!dialog) return nullptr;
                     const QList<SlackChannelConfig> linked =
                         test::waitFor(s.container().future(slackProjectChannelsProvider(kProject)));
                     // The first free channel is taken. With "general" and "design" offered and
                     // "general" linked, "design" is chosen. The link records are compared by
                     // channel name, while the dialog's own selection goes by option id, so both
                     // parts of the option are used.
                     for (const SlackChannelOption& option : dialog->channels()) {
                         const bool used = std::any_of(linked.begin(), linked.end(),
                                                       [&](const SlackChannelConfig& c) { return c.channelName == option.name; });
                         if (used) continue;
                         *channel = option.name;
                         dialog->selectChannel(option.id);
                         // One notification type is chosen along with the channel, so the link is
                         // not submitted with an empty choice.
                         dialog->setChosen({slackNotificationTypes().first()});
                         return dialog;
                     }
                     return nullptr;
                 },
                 .save = [](QWidget* d) { static_cast<DeskSlackProjectDialog*>(d)->add(); },
                 .shows = [channel](ScreenSession& s, const QString&) {
                     // The project's settings list the channels: they are read as that page would.
                     const QList<SlackChannelConfig> linked =
                         test::waitFor(s.container().future(slackProjectChannelsProvider(kProject)));
                     return std::any_of(linked.begin(), linked.end(), [&](const SlackChannelConfig& c) { return c.channelName == *channel; });
                 }});
    const auto task = std::make_shared<QString>(test::seedId("task", 1));
    // The task id is read while the row is being built, so it must be set before this line, unlike
    // the values that an `open` fills in later. The same pointer serves LogTime and AddDependency,
    // and none of the rows changes it.
    rows.append({.name = "CreateBranch", .location = inProject(QStringLiteral("tasks-list")) + QStringLiteral("&task=") + *task,
                 .method = "POST", .path = "/api/v1/github/tasks/*/branches", .tells = false, .staysOpen = true,
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     DeskTaskDevelopment* section = nullptr;
                     // The development section belongs to the task's panel, which opens from the
                     // address and may come after the page. Each try therefore looks for the
                     // section again, and tests in order that it exists, that it has the button,
                     // and that the button is visible.
                     if (!until(s, [&] {
                             section = s.window()->findChild<DeskTaskDevelopment*>();
                             return section && section->createBranchButton() && section->createBranchButton()->isVisible();
                         }))
                         return nullptr;
                     section->openCreateBranch();
                     // The branch list has to finish loading first. The name is typed after that
                     // and is the last change made to the dialog before it is submitted.
                     auto* dialog = topOnce<CreateBranchDialog>(s, [](CreateBranchDialog* d) { return !d->isLoadingBranches(); });
                     if (dialog) dialog->nameField()->setText(slugOf(name));
                     return dialog;
                 },
                 .save = [](QWidget* d) { static_cast<CreateBranchDialog*>(d)->submit(); },
                 .shows = [](ScreenSession& s, const QString& name) {
                     return until(s, [&] {
                         auto* section = s.window()->findChild<DeskTaskDevelopment*>();
                         if (!section) return false;
                         const QList<DevelopmentRow*>& shown = section->rows();
                         // The title has to contain the slug and need not equal it, so a row that
                         // shows more than the branch name still counts. For "Kit 1" the text
                         // looked for is "kit-1".
                         return std::any_of(shown.begin(), shown.end(), [&](const DevelopmentRow* r) { return r->title().contains(slugOf(name)); });
                     });
                 }});
    rows.append({.name = "GithubRetry", .location = "/settings/integrations", .method = "POST",
                 .path = "/api/v1/github/events/*/retry", .notice = "", .staysOpen = true,
                 .prepare = [](test::StandinClient& standin) {
                     standin.send("POST", "/__standin/github", R"({"state": "connected"})", {{"content-type", "application/json"}});
                 },
                 .open = [](ScreenSession& s, const QString&) -> QWidget* {
                     auto* page = s.window()->findChild<DeskSetIntegrationsPage*>();
                     if (!page || !until(s, [&] { return page->syncButton() && page->syncButton()->isVisible(); })) return nullptr;
                     page->syncButton()->click();
                     // The dialog is ready only when it offers at least one retry. With no failed
                     // event in the list the wait runs out and the row gives null, so `save`
                     // normally finds a button to click.
                     return topOnce<GithubSyncStatusDialog>(s, [](GithubSyncStatusDialog* d) { return !d->retryButtons().isEmpty(); });
                 },
                 .save = [](QWidget* d) {
                     const QList<TlButton*> retries = static_cast<GithubSyncStatusDialog*>(d)->retryButtons();
                     if (!retries.isEmpty()) retries.first()->click();
                 },
                 .shows = [](ScreenSession& s, const QString&) {
                     // Nothing on the integrations page shows the failed events: they are read as the dialog would.
                     return test::waitFor(s.container().future(githubSyncStatusProvider)).failed.isEmpty();
                 }});
    // The address is put together by hand because inProject is tied to kProject, and the repeating
    // task belongs to the other project. The task parameter opens the panel that holds the repeat
    // field.
    rows.append({.name = "RecurringSchedule",
                 .location = QStringLiteral("/projects/") + kGeneralProject + QStringLiteral("?tab=tasks-list&task=") + kMonthlyTask,
                 .method = "PUT", .path = "/api/v1/task-recurring/*", .tells = false,
                 .open = [](ScreenSession& s, const QString&) -> QWidget* {
                     RecurringValue* value = nullptr;
                     // The field can be there before the task's schedule is, so it must also be
                     // idle. Opening the dialog from a busy field could start from a schedule that
                     // has not loaded.
                     if (!until(s, [&] {
                             value = s.window()->findChild<RecurringValue*>();
                             return value && value->typeButton()->isVisible() && !value->isBusy();
                         }))
                         return nullptr;
                     value->openDialog();
                     auto* dialog = topOnce<RecurringDialog>(s);
                     if (!dialog || !dialog->repeatsBox()) return nullptr;
                     // The option is found by its label, so the row does not depend on the order
                     // of the list. A negative index means that no option reads "Weekly", and
                     // nothing is chosen then.
                     const int weekly = optionIndex(dialog->repeatsBox(), [](const TlComboOption& o) { return o.label == QLatin1String("Weekly"); });
                     if (weekly < 0) return nullptr;
                     dialog->repeatsBox()->choose(weekly);
                     // The dialog's working copy is checked after the choice, since choosing an
                     // entry in the box is of use only if it reached the value that will be saved.
                     // The task starts out monthly, so weekly is a real change.
                     return dialog->working()->type == RepeatType::weekly ? dialog : nullptr;
                 },
                 .save = [](QWidget* d) { static_cast<RecurringDialog*>(d)->saveButton()->click(); },
                 .shows = [](ScreenSession& s, const QString&) {
                     // The task's field says how it repeats now.
                     return until(s, [&] {
                         auto* value = s.window()->findChild<RecurringValue*>();
                         return value && value->typeButton()->text().contains(QLatin1String("Weekly"));
                     });
                 }});
    rows.append({.name = "ToolImport", .location = "/projects/all-projects", .method = "POST", .path = "/api/v1/projects",
                 .notice = "",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* { return toolImportAtSelect(s, name); },
                 .save = [](QWidget* d) { static_cast<ImportSourceDialog*>(d)->startImport(); },
                 .shows = [](ScreenSession& s, const QString&) {
                     // The new project opens.
                     return until(s, [&] {
                         const QString at = s.router().location();
                         // The row starts at "/projects/all-projects", which itself begins with
                         // "/projects/". Without the second test the check would hold before any
                         // project had opened.
                         return at.startsWith(QStringLiteral("/projects/")) && !at.startsWith(QStringLiteral("/projects/all-projects"));
                     });
                 }});
    const auto source = std::make_shared<QPointer<ImportSourceDialog>>();
    // Two dialogs are involved: the mapping, which is returned and saved, and the import dialog
    // below it, which shows the result. The lower one is kept in a QPointer, which turns null if
    // the dialog is deleted, so `shows` tests it before use on every try.
    rows.append({.name = "ImportFieldMapping", .location = "/projects/all-projects", .method = "POST",
                 .path = "/api/v1/imports/*/fields", .notice = "",
                 .open = [source](ScreenSession& s, const QString& name) -> QWidget* {
                     ImportSourceDialog* dialog = toolImportAtSelect(s, name);
                     if (!dialog) return nullptr;
                     *source = dialog;
                     dialog->reviewFields();
                     // The mapping may open before its fields are known. Waiting for a first row
                     // makes the index 0 and first() used below valid.
                     auto* mapping = topOnce<ImportFieldMappingDialog>(s, [](ImportFieldMappingDialog* m) { return !m->rows().isEmpty(); });
                     if (!mapping) return nullptr;
                     // The first field's setting is flipped and not set to a fixed value, so there
                     // is a change to save whichever way it started: an included field becomes
                     // excluded, and an excluded one included.
                     mapping->setInclude(0, !mapping->rows().first().include);
                     return mapping;
                 },
                 .save = [](QWidget* d) { static_cast<ImportFieldMappingDialog*>(d)->save(); },
                 .shows = [source](ScreenSession& s, const QString&) {
                     // The import's dialog, under the mapping, starts with the list that was saved.
                     return until(s, [&] { return *source && (*source)->reviewedMapping().has_value(); });
                 }});
    const auto release = std::make_shared<ShownRelease>();
    // The shared release record also serves the two rows after this one, and each `open` fills it
    // anew. One row's `open`, `save` and `shows` must therefore be finished before another of the
    // three is opened, or the check would look at the wrong release.
    rows.append({.name = "MarkReleased", .location = inProject(QStringLiteral("releases")), .method = "PUT",
                 .path = "/api/v1/project-releases/*/release", .notice = "",
                 .open = [release](ScreenSession& s, const QString&) -> QWidget* { return openReleaseDetail(s, *release); },
                 .save = [](QWidget* d) {
                     auto* detail = static_cast<DeskReleaseDetail*>(d);
                     // The route on top is noted before the action, because topRoute gives a route
                     // whether or not a confirmation opens. Only the comparison of before and
                     // after tells a new overlay from the detail's own.
                     TlOverlayRoute* below = topRoute(detail);
                     detail->markReleased();
                     // The confirmation, when one opened over the detail; the write starts once it has gone.
                     TlOverlayRoute* confirm = topRoute(detail);
                     if (!confirm || confirm == below) return;
                     // The search is limited to the confirmation's route, so a button with the
                     // same label in the detail underneath cannot be clicked by mistake.
                     clickIn(confirm, tlCatalogue(detail).deskRlMarkReleased());
                     (void)test::waitUntil([&] { return detail->isWriting(); });
                 },
                 .shows = [release](ScreenSession& s, const QString&) {
                     return releaseShows(s, release->id, [](const ProjectRelease& r) { return r.isReleased; });
                 }});
    const auto work = std::make_shared<QString>();
    rows.append({.name = "AddReleaseWork", .location = inProject(QStringLiteral("releases")), .method = "POST",
                 .path = "/api/v1/project-releases/*/items", .notice = "1", .staysOpen = true,
                 .open = [release, work](ScreenSession& s, const QString&) -> QWidget* {
                     // The work still free to add is asked for through the API before the detail
                     // is opened. With none available the row stops here and leaves no dialog
                     // open; otherwise the first one's id is kept for the picker.
                     const QList<ReleaseItem> available = test::waitFor(s.container().read(releasesApiProvider)->available(kProject));
                     if (available.isEmpty()) return nullptr;
                     *work = available.first().id;
                     return openReleaseDetail(s, *release);
                 },
                 .save = [work](QWidget* d) {
                     auto* detail = static_cast<DeskReleaseDetail*>(d);
                     TlOverlayRoute* below = topRoute(detail);
                     detail->addWork();
                     if (topRoute(detail) == below) return;  // no picker opened
                     // The new route can be on top before its picker is found in it, so the picker
                     // is polled for separately. If it does not come, `save` ends without adding
                     // anything.
                     DeskWorkPicker* picker = nullptr;
                     (void)test::waitUntil([&] { return (picker = topNow<DeskWorkPicker>(detail)) != nullptr; });
                     if (!picker) return;
                     // The picker is told which item to take by id, and the add button is clicked
                     // only after that, so the write covers exactly the one item that the count in
                     // `shows` allows for.
                     picker->setPicked(*work, true);
                     picker->addButton()->click();
                     // The write starts once the picker has gone.
                     (void)test::waitUntil([&] { return detail->isWriting(); });
                 },
                 .shows = [release](ScreenSession& s, const QString&) {
                     // The count must grow by exactly one from the baseline that openReleaseDetail
                     // stored: a release opened with 2 items has to show 3.
                     return releaseShows(s, release->id, [&](const ProjectRelease& r) { return r.issueCount == release->items + 1; });
                 }});
    // The optional stands for "nothing chosen yet", since no item exists until `open` has run.
    // That is why `save` dereferences twice, once for the shared pointer and once for the
    // optional.
    const auto item = std::make_shared<std::optional<ReleaseItem>>();
    rows.append({.name = "RemoveReleaseItem", .location = inProject(QStringLiteral("releases")), .method = "DELETE",
                 .path = "/api/v1/project-releases/*/items/*", .notice = "", .staysOpen = true,
                 .open = [release, item](ScreenSession& s, const QString&) -> QWidget* {
                     // Passing true asks for a release that has items. Without it the first
                     // release that is not out could be an empty one, with nothing to remove.
                     DeskReleaseDetail* detail = openReleaseDetail(s, *release, true);
                     if (!detail) return nullptr;
                     // The items are read under the project and the id of the release just opened,
                     // so the item chosen belongs to the detail that will be asked to remove it.
                     // An empty answer gives null in spite of the count in the table.
                     const QList<ReleaseItem> items =
                         test::waitFor(s.container().future(releaseItemsProvider(ReleaseItemsKey{kProject, release->id})));
                     if (items.isEmpty()) return nullptr;
                     *item = items.first();
                     return detail;
                 },
                 .save = [item](QWidget* d) { static_cast<DeskReleaseDetail*>(d)->remove(**item); },
                 .shows = [release](ScreenSession& s, const QString&) {
                     // Exactly one item fewer than at the start is expected, so a release opened
                     // with 2 has to show 1.
                     return releaseShows(s, release->id, [&](const ProjectRelease& r) { return r.issueCount == release->items - 1; });
                 }});
    rows.append({.name = "LogTime", .location = inProject(QStringLiteral("tasks-list")), .method = "POST",
                 .path = "/api/v1/task-time-log", .tells = false,
                 .open = [task](ScreenSession& s, const QString& name) -> QWidget* {
                     launch("test", showLogTimeSheet(s.app()->routerView()->screen(), s.container(), TaskKey{kProject, *task}));
                     auto* sheet = topOnce<LogTimeSheet>(s);
                     // The note carries `name` and is how the entry is recognized later, as the
                     // description of a logged time. No other field is touched, so the sheet is
                     // saved with the values it opened with.
                     if (sheet) sheet->note()->setText(name);
                     return sheet;
                 },
                 .save = [](QWidget* d) { static_cast<LogTimeSheet*>(d)->save(); },
                 .shows = [task](ScreenSession& s, const QString& name) {
                     // The task's time, as its panel reads it.
                     const TaskTimeLogs logged = test::waitFor(s.container().future(taskTimeProvider(TaskKey{kProject, *task})));
                     return std::any_of(logged.logs.begin(), logged.logs.end(), [&](const TimeLog& l) { return l->description == name; });
                 }});
    const auto dependencies = std::make_shared<qsizetype>(0);
    // The number of dependencies is taken before the picker opens, so the baseline cannot already
    // include the new one. `shows` then expects one more, for example 1 after a start from 0.
    rows.append({.name = "AddDependency", .location = inProject(QStringLiteral("tasks-list")), .method = "POST",
                 .path = "/api/v1/task-dependencies", .tells = false,
                 .open = [task, dependencies](ScreenSession& s, const QString&) -> QWidget* {
                     *dependencies = test::waitFor(s.container().future(dependenciesProvider(*task))).size();
                     showDependencyPicker(s.app()->routerView()->screen(), s.container(), kProject, *task);
                     auto* picker = topOnce<DependencyPicker>(s);
                     if (!picker) return nullptr;
                     picker->setSearchText(QStringLiteral("login"));  // "Fix the login timeout"
                     // The results follow the search text with a delay, so the picker is handed
                     // back only when there is a row for `save` to click. A search without a match
                     // gives null.
                     return until(s, [&] { return !picker->rows().isEmpty(); }) ? picker : nullptr;
                 },
                 .save = [](QWidget* d) {
                     const QList<QWidget*> found = static_cast<DependencyPicker*>(d)->rows();
                     // The picker gives its rows as plain widgets, and the cast relies on each
                     // being a TlButtonBase. There is no check at run time, so a picker whose rows
                     // became another kind of widget would need a change here too.
                     if (!found.isEmpty()) static_cast<TlButtonBase*>(found.first())->click();
                 },
                 .shows = [task, dependencies](ScreenSession& s, const QString&) {
                     // The task's dependencies, as its panel reads them.
                     return test::waitFor(s.container().future(dependenciesProvider(*task))).size() == *dependencies + 1;
                 }});
    const auto members = std::make_shared<qsizetype>(0);
    rows.append({.name = "RateCardMembers", .location = inProject(QStringLiteral("finance")), .method = "PUT",
                 .path = "/api/v1/project-ratecard/project/*/members/*/rate-card-role", .tells = false, .staysOpen = true,
                 .open = [members](ScreenSession& s, const QString&) -> QWidget* {
                     auto* tab = s.window()->findChild<DeskProjectFinance*>();
                     // The right to edit is waited for first, because it may be known only after
                     // the tab has loaded. The rate card is opened after that, and its table gets
                     // a wait of its own.
                     if (!tab || !until(s, [&] { return tab->canEdit(); })) return nullptr;
                     tab->setTab(DeskProjectFinance::Tab::rateCard);
                     if (!until(s, [&] { return tab->rateCard() && tab->rateCard()->table()->rowCount() > 0; })) return nullptr;
                     *members = tab->rateCard()->table()->rows().first().memberIds.size();
                     // The role assigned is the one in row 0, the same row whose members were
                     // counted just before and are counted again in `shows`. Using another row in
                     // one of these places would compare two different roles.
                     tab->rateCard()->assign(tab->rateCard()->table()->keyOf(0));
                     // The dialog is found by its Done button and not by its type. The body alone
                     // is not enough either: it is returned only if it holds a member line that
                     // can be switched.
                     QWidget* body = topWithButton(s, tlCatalogue(s.window()).done());
                     const auto lines = body ? body->findChildren<QAbstractButton*>() : QList<QAbstractButton*>();
                     return std::any_of(lines.begin(), lines.end(), [](QAbstractButton* b) { return b->isCheckable() && b->isEnabled(); })
                                ? body
                                : nullptr;
                 },
                 .save = [](QWidget* d) {
                     // The test for a line is the same as the one in `open`, so a line found there
                     // is found here. The return stops after one click, because switching two
                     // lines could add one member and take away another and leave the count as it
                     // was.
                     for (QAbstractButton* line : d->findChildren<QAbstractButton*>())
                         if (line->isCheckable() && line->isEnabled()) return line->click();
                 },
                 .shows = [members](ScreenSession& s, const QString&) {
                     auto* tab = s.window()->findChild<DeskProjectFinance*>();
                     return until(s, [&] {
                         const auto* table = tab->rateCard() ? tab->rateCard()->table() : nullptr;
                         // The clicked line may have been on or off, so the count can go either
                         // way: from 2 members to 3 or to 1. The check therefore asks for a
                         // different number and not for one more.
                         return table && table->rowCount() > 0 && table->rows().first().memberIds.size() != *members;
                     });
                 }});
    rows.append({.name = "PortalMilestone", .location = QStringLiteral("/client-portal/projects/") + kProject + QStringLiteral("/milestones"),
                 .method = "POST", .path = "/api/v1/clients/portal/v2/projects/*/milestones", .notice = "Milestone saved",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     auto* tab = s.window()->findChild<DeskCpProjectMilestones*>();
                     // The tab must have reached its "content" form before it is asked to edit.
                     // Any other form means that the milestones are not on show yet, and the wait
                     // goes on.
                     if (!tab || !until(s, [&] { return tab->form() == u"content"; })) return nullptr;
                     // No milestone is passed, so the dialog starts without an existing one to
                     // change, and the row's write is the POST that creates a milestone.
                     tab->edit(std::nullopt);
                     auto* dialog = topOnce<DeskCpMilestoneDialog>(s);
                     if (!dialog) return nullptr;
                     dialog->nameField()->setText(name);
                     dialog->setDate(QStringLiteral("2026-03-02"));
                     // Name and date are both set by now, and the dialog's own check decides
                     // whether they are enough. A dialog that would not submit is reported here
                     // and not left to fail as a missing request.
                     return dialog->isValid() ? dialog : nullptr;
                 },
                 .save = [](QWidget* d) { static_cast<DeskCpMilestoneDialog*>(d)->submit(); },
                 .shows = [](ScreenSession& s, const QString& name) {
                     auto* tab = s.window()->findChild<DeskCpProjectMilestones*>();
                     return until(s, [&] { return rowsHold<PortalMilestone>(tab->table(), [&](const PortalMilestone& m) { return m.name == name; }); });
                 }});
    const auto milestone = std::make_shared<QString>();
    rows.append({.name = "CompleteMilestone", .location = QStringLiteral("/client-portal/projects/") + kProject + QStringLiteral("/milestones"),
                 .method = "POST", .path = "/api/v1/clients/portal/v2/milestones/*/complete", .notice = "Milestone saved",
                 .open = [milestone](ScreenSession& s, const QString&) -> QWidget* {
                     auto* tab = s.window()->findChild<DeskCpProjectMilestones*>();
                     if (!tab || !until(s, [&] { return tab->form() == u"content"; })) return nullptr;
                     for (const PortalMilestone& m : tab->table()->rows()) {
                         // Completed milestones are skipped, since completing one again would
                         // change nothing. With the statuses completed, open, open the second is
                         // taken, and the return below keeps the loop from going further.
                         if (m.status == MilestoneStatus::completed) continue;
                         *milestone = m.id;
                         tab->complete(m);
                         return topOnce<DeskCpCompleteDialog>(s);
                     }
                     return nullptr;
                 },
                 .save = [](QWidget* d) { static_cast<DeskCpCompleteDialog*>(d)->submit(); },
                 .shows = [milestone](ScreenSession& s, const QString&) {
                     auto* tab = s.window()->findChild<DeskCpProjectMilestones*>();
                     return until(s, [&] {
                         return rowsHold<PortalMilestone>(tab->table(), [&](const PortalMilestone& m) {
                             // Id and status must hold for the same row. The status alone would be
                             // satisfied by any milestone that had been completed before the row
                             // ran.
                             return m.id == *milestone && m.status == MilestoneStatus::completed;
                         });
                     });
                 }});
    const auto portalTask = std::make_shared<QString>();
    rows.append({.name = "PortalTaskWording", .location = QStringLiteral("/client-portal/projects/") + kProject + QStringLiteral("/tasks"),
                 .method = "PUT", .path = "/api/v1/clients/portal/v2/tasks/*", .notice = "Client-facing wording saved",
                 .open = [portalTask](ScreenSession& s, const QString& name) -> QWidget* {
                     auto* tab = s.window()->findChild<DeskCpProjectTasks*>();
                     if (!tab || !until(s, [&] { return tab->form() == u"content" && tab->table()->rowCount() > 0; })) return nullptr;
                     // The task is copied out of the table, so its id and contents stay the same
                     // while the dialog opens and the table is refreshed.
                     const PortalTask first = tab->table()->rows().first();
                     *portalTask = first.id;
                     tab->openTask(first);
                     auto* dialog = topOnce<DeskCpTaskDialog>(s);
                     if (dialog) dialog->titleField()->setText(name);
                     return dialog;
                 },
                 .save = [](QWidget* d) { static_cast<DeskCpTaskDialog*>(d)->save(); },
                 .shows = [portalTask](ScreenSession& s, const QString& name) {
                     auto* tab = s.window()->findChild<DeskCpProjectTasks*>();
                     return until(s, [&] {
                         // The task is found again by id and must carry the new title in its
                         // client-facing field. Another task that happened to have this title
                         // would not count.
                         return rowsHold<PortalTask>(tab->table(), [&](const PortalTask& t) { return t.id == *portalTask && t.clientTitle == name; });
                     });
                 }});
    rows.append({.name = "PortalFileUpload", .location = QStringLiteral("/client-portal/projects/") + kProject + QStringLiteral("/files"),
                 .method = "POST", .path = "/api/v1/clients/portal/v2/projects/*/files/confirm", .notice = "uploaded",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     auto* tab = s.window()->findChild<DeskCpProjectFiles*>();
                     if (!tab || !until(s, [&] { return tab->table() && tab->uploadButton()->isVisible(); })) return nullptr;
                     tab->upload();
                     auto* dialog = topOnce<DeskCpUploadDialog>(s);
                     if (!dialog) return nullptr;
                     // The name ends in .pdf and the bytes begin with the PDF marker, so name and
                     // content agree on the type. Whether the dialog accepts the file is read from
                     // its upload button on the next line.
                     dialog->setChosen(PickedFile{.path = slugOf(name) + QStringLiteral(".pdf"), .bytes = QByteArray("%PDF-1.4 kit")});
                     return dialog->uploadButton()->isEnabled() ? dialog : nullptr;
                 },
                 .save = [](QWidget* d) { static_cast<DeskCpUploadDialog*>(d)->upload(); },
                 .shows = [](ScreenSession& s, const QString& name) {
                     auto* tab = s.window()->findChild<DeskCpProjectFiles*>();
                     return until(s, [&] {
                         return rowsHold<PortalFile>(tab->table(), [&](const PortalFile& f) { return f.name == slugOf(name) + QStringLiteral(".pdf"); });
                     });
                 }});
    const auto clientUser = std::make_shared<QString>();
    // Both client user rows need the users view and begin here. The view and the page size are set
    // before the wait, so the rows found are the ones of that setting. `shows` searches only what
    // the table holds, and the larger page keeps more users within its reach.
    const auto usersShown = [](ScreenSession& s) -> DeskCpClientsPage* {
        auto* page = s.window()->findChild<DeskCpClientsPage*>();
        if (!page) return nullptr;
        page->switchView(DeskCpClientsPage::View::users);
        page->setPageSize(50);
        return until(s, [&] { return page->usersTable()->table()->rowCount() > 0; }) ? page : nullptr;
    };
    // Runs a user's menu action without opening the menu: the entries are built for that user and
    // the one with the given label is called. If no label matches, or the entry has no action,
    // nothing happens, and the caller notices because no dialog comes up.
    const auto userAction = [](ScreenSession& s, DeskCpClientsPage* page, const ClientUser& user, const QString& label) {
        for (const DeskCpMenuEntry& entry : deskCpUserMenu(page, s.container(), user, {}))
            if (entry.label == label && entry.action) return entry.action();
    };
    rows.append({.name = "EditClientUser", .location = "/client-portal/clients", .method = "PUT",
                 .path = "/api/v1/clients/portal/v2/client-users/*", .notice = "updated",
                 .open = [clientUser, usersShown, userAction](ScreenSession& s, const QString& name) -> QWidget* {
                     DeskCpClientsPage* page = usersShown(s);
                     if (!page) return nullptr;
                     const ClientUser user = page->usersTable()->table()->rows().first();
                     *clientUser = user.id;
                     userAction(s, page, user, tlCatalogue(page).deskCpuEdit());
                     auto* dialog = topOnce<DeskCpEditUserDialog>(s);
                     if (dialog) dialog->jobField()->setText(name);
                     // The job title is the only field changed, and it doubles as the mark that
                     // `shows` looks for. The dialog must still be valid with it, which also
                     // depends on the details the user already had.
                     return dialog && dialog->isValid() ? dialog : nullptr;
                 },
                 .save = [](QWidget* d) { static_cast<DeskCpEditUserDialog*>(d)->save(); },
                 .shows = [clientUser](ScreenSession& s, const QString& name) {
                     auto* page = s.window()->findChild<DeskCpClientsPage*>();
                     return until(s, [&] {
                         return rowsHold<ClientUser>(page->usersTable()->table(), [&](const ClientUser& u) {
                             return u.id == *clientUser && u.jobTitle == name;
                         });
                     });
                 }});
    const auto assigned = std::make_shared<qsizetype>(0);
    rows.append({.name = "AssignClientProjects", .location = "/client-portal/clients", .method = "PUT",
                 .path = "/api/v1/clients/portal/v2/client-users/*/projects", .notice = "",
                 .open = [clientUser, assigned, usersShown, userAction](ScreenSession& s, const QString&) -> QWidget* {
                     DeskCpClientsPage* page = usersShown(s);
                     if (!page) return nullptr;
                     const ClientUser user = page->usersTable()->table()->rows().first();
                     *clientUser = user.id;
                     *assigned = user.projects.size();
                     userAction(s, page, user, tlCatalogue(page).deskCpuAssign());
                     // The dialog needs at least one line that can be switched. Waiting for any
                     // enabled line also covers a project list that loads after the dialog has
                     // opened.
                     auto* dialog = topOnce<DeskCpAssignDialog>(s, [](DeskCpAssignDialog* d) {
                         const auto rows = d->findChildren<DeskCpCheckRow*>();
                         return std::any_of(rows.begin(), rows.end(), [](DeskCpCheckRow* r) { return r->isEnabled(); });
                     });
                     if (!dialog) return nullptr;
                     for (DeskCpCheckRow* row : dialog->findChildren<DeskCpCheckRow*>())
                         if (row->isEnabled()) {
                             row->click();
                             // One line is switched and no more. If one project were switched on
                             // and another off, the user would have as many as before, and the
                             // comparison by count would see no change.
                             break;
                         }
                     return dialog;
                 },
                 .save = [](QWidget* d) { static_cast<DeskCpAssignDialog*>(d)->save(); },
                 .shows = [clientUser, assigned](ScreenSession& s, const QString&) {
                     auto* page = s.window()->findChild<DeskCpClientsPage*>();
                     return until(s, [&] {
                         return rowsHold<ClientUser>(page->usersTable()->table(), [&](const ClientUser& u) {
                             // The switched project may have been assigned or not, so 3 projects
                             // can become 4 or 2, and any number other than the first one counts.
                             return u.id == *clientUser && u.projects.size() != *assigned;
                         });
                     });
                 }});
    rows.append({.name = "AddClient", .location = "/client-portal/clients", .method = "POST",
                 .path = "/api/v1/clients/portal/v2/add-client", .notice = "Invitation sent",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     auto* page = s.window()->findChild<DeskCpClientsPage*>();
                     if (!page) return nullptr;
                     page->addClient();
                     auto* wizard = topOnce<DeskCpAddClientDialog>(s);
                     if (!wizard) return nullptr;
                     // The method is chosen before the first next(), since it decides what the
                     // wizard asks for afterwards: the organization, first name and email fields
                     // filled below.
                     wizard->setMethod(DeskCpAddClientDialog::Method::fresh);
                     wizard->next();
                     for (auto [field, text] : {std::pair{wizard->organizationNameField(), name},
                                                std::pair{wizard->firstNameField(), QStringLiteral("Kit")},
                                                std::pair{wizard->emailField(), addressOf(name)}}) {
                         field->setText(text);
                         // Besides setting the text, the edited signal is sent by hand, as typing
                         // into the field would do, so that whatever in the wizard listens for
                         // edits takes the value in. canContinue() is asked only after all three
                         // fields have gone through this.
                         emit field->edited(text);
                     }
                     if (!wizard->canContinue()) return nullptr;
                     wizard->next();
                     // Two next() calls are expected to end at step 3 here, whereas the survey's
                     // two end at step 2. Only from this step does the next() in `save` send the
                     // invitation, so any other step gives null.
                     return wizard->step() == 3 ? wizard : nullptr;
                 },
                 .save = [](QWidget* d) { static_cast<DeskCpAddClientDialog*>(d)->next(); },
                 .shows = [](ScreenSession& s, const QString& name) {
                     auto* page = s.window()->findChild<DeskCpClientsPage*>();
                     return until(s, [&] {
                         return rowsHold<ClientOrganization>(page->table(), [&](const ClientOrganization& o) { return o.name == name; });
                     });
                 }});
    // The request is the same as that of InviteProjectMember, but it comes from a dialog of the
    // shell. The location is the members page of the project the guest is invited to, so that the
    // result can be read there.
    rows.append({.name = "AddGuest", .location = inProject(QStringLiteral("members")), .method = "POST",
                 .path = "/api/v1/project-members/invite", .notice = "1 guest invited",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     auto* shell = s.window()->findChild<DeskShell*>();
                     if (!shell) return nullptr;
                     showAddGuestDialog(shell, s.container());
                     auto* dialog = topOnce<DeskAddGuestDialog>(s);
                     if (!dialog) return nullptr;
                     // The dialog is given the project as a pair of id and name, which must belong
                     // together: the id decides where the guest is added. One address follows,
                     // which matches the single guest in the expected notice.
                     dialog->setProject({kProject, QStringLiteral("Tallowen Launch")});
                     dialog->addressField()->setText(addressOf(name));
                     return dialog;
                 },
                 .save = [](QWidget* d) { static_cast<DeskAddGuestDialog*>(d)->invite(); },
                 .shows = [](ScreenSession& s, const QString& name) {
                     // The members page lists the invited guest (pending until the invitation is taken).
                     return membersPageLists(s, [&](const ProjectMemberRow& r) { return r->email == addressOf(name); });
                 }});
    return rows;
}

}  // namespace tallowen::dialog_table
