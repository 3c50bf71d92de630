// The dialog table's rows of the pages: admin, settings, finance, reporting, the portal, projects and templates,
// the planner, time and the backlog (dialog_writes_standin_test.cpp runs them).
#include <QPlainTextEdit>
#include <QTest>
#include "core/widgets/tl_button.h"
#include "core/widgets/tl_combo_field.h"
#include "core/widgets/tl_data_table.h"
#include "core/widgets/tl_label.h"
#include "core/widgets/tl_notice.h"
#include "core/widgets/tl_overlay.h"
#include "core/widgets/tl_sheet.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_text_field.h"
#include "core/widgets/tl_texts.h"
#include "desktop/app/tallowen_desktop_app.h"
#include "desktop/navigation/desk_router_view.h"
#include "desktop/pages/admin/desk_admin_lists.h"
#include "desktop/pages/admin/desk_admin_team_dialogs.h"
#include "desktop/pages/client_portal/discussions/discussions_page.h"
#include "desktop/pages/client_portal/discussions/new_discussion_dialog.h"
#include "desktop/pages/client_portal/documents/invoice_page.h"
#include "desktop/pages/client_portal/documents/payment_form.h"
#include "desktop/pages/client_portal/requests/approval_form.h"
#include "desktop/pages/client_portal/requests/approval_list_page.h"
#include "desktop/pages/client_portal/requests/change_request_page.h"
#include "desktop/pages/client_portal/requests/convert_dialog.h"
#include "core/utils/async.h"
#include "core/utils/routes.h"
#include "core/widgets/tl_chip.h"
#include "core/widgets/tl_text_area.h"
#include "desktop/navigation/desk_router.h"
#include "desktop/pages/finance/desk_fin_expenses.h"
#include "desktop/pages/inbox/desk_inbox_page.h"
#include "desktop/pages/planner/desk_planner_workload_page.h"
#include "desktop/pages/planner/desk_schedule_page.h"
#include "desktop/pages/planner/planner_add_task_dialog.h"
#include "desktop/pages/planner/schedule_settings_dialog.h"
#include "desktop/pages/project/backlog/desk_create_issue_dialog.h"
#include "desktop/pages/project/backlog/desk_epics_dialog.h"
#include "desktop/pages/project/backlog/sprint_actions.h"
#include "desktop/pages/project/settings/desk_custom_columns.h"
#include "features/tasks/application/custom_columns_controller.h"
#include "desktop/pages/project/header/import_task_template_dialog.h"
#include "desktop/pages/project/header/save_as_template_dialog.h"
#include "desktop/widgets/desk_time_off_dialog.h"
#include "desktop/widgets/files/desk_files_dialogs.h"
#include "features/calendar/application/calendar_time_off.h"
#include "desktop/widgets/files/desk_files_page.h"
#include "features/sprints/data/sprints_api.h"
#include "desktop/pages/project/reports/desk_custom_reports.h"
#include "desktop/pages/projects/desk_project_template_dialog.h"
#include "desktop/widgets/desk_task_template_dialog.h"
#include "features/projects/data/project_epics_api.h"
#include "features/projects/data/software_reports.h"
#include "features/projects/data/task_templates_api.h"
#include "desktop/pages/project/releases/desk_releases.h"
#include "desktop/pages/projects/desk_new_project_dialog.h"
#include "desktop/pages/projects/desk_template_dialogs.h"
#include "desktop/pages/projects/desk_templates_page.h"
#include "desktop/pages/time/desk_time_entries_page.h"
#include "desktop/pages/time/time_entry_dialog.h"
#include "desktop/widgets/imports/import_tasks_dialog.h"
#include "features/imports/application/csv_import_run.h"
#include "features/planner/data/planner_api.h"
#include "features/projects/application/template_providers.h"
#include "features/releases/data/releases_api.h"
#include "features/tasks/application/task_list_controller.h"
#include "tests/support/async_wait.h"
#include "tests/support/fixtures.h"
#include "desktop/pages/project/finance/desk_project_finance.h"
#include "desktop/pages/project/finance/desk_project_rate_card.h"
#include "desktop/pages/reporting/analytics/pages/flow_page.h"
#include "desktop/pages/reporting/analytics/parts/report_frame.h"
#include "desktop/pages/reporting/analytics/parts/save_template_dialog.h"
#include "desktop/pages/settings/desk_set_catalog_page.h"
#include "desktop/pages/settings/desk_set_rate_card_page.h"
#include "desktop/pages/settings/desk_set_teams_page.h"
#include "desktop/pages/team/desk_my_team_page.h"
#include "desktop/shell/desk_shell_sources.h"
#include "desktop/widgets/desk_member_dialogs.h"
#include "features/portal/presentation/desk_rich_text.h"
#include "l10n/gen/app_localizations.h"
#include "tests/desktop/client_portal/cp_seed_ids.h"
#include "tests/desktop/kit/dialog_writes_table.h"
#include "tests/render/standin_screen_test.h"

namespace tallowen::dialog_table {
namespace {

// Builds the table of dialog checks that a test runner walks through, one DialogRow for a dialog
// that writes to the service. A row gives the screen to start on, the request the save should
// cause and the notice expected, then small functions that work as a chain. The open function
// brings the dialog up, fills it and returns the widget, or nullptr when some step can't be
// reached. The save function gets that same widget back and presses or calls its save, and shows
// then looks for the written value on the page or in the held data. The functions capture nothing,
// so what open and shows share is the session and the name passed to both. Pages and dialogs load
// asynchronously, which is why nearly every step polls before it reads or types.
const QString kPartlyPaid = QStringLiteral("ece6a4e1-3706-4f53-be5f-8e56a2edcf01");  // INV-1001

// Whether the window has gone to a project of its own (a new one), not the list of projects.
bool onNewProject(ScreenSession& s) {
    // Polled, because the window moves only after the service has answered the create request. The
    // location is read again on each pass.
    return until(s, [&] {
        const QString at = s.router().location();
        // The start pages of the rows that use this, all-projects and templates, also begin with
        // /projects/, so they are ruled out or the check would pass before anything was created.
        // kProject is ruled out as the project that is already there. So /projects/ followed by a
        // new id passes, while /projects/all-projects does not.
        return at.startsWith(QStringLiteral("/projects/")) && !at.startsWith(QStringLiteral("/projects/all-projects")) &&
               !at.startsWith(QStringLiteral("/projects/templates")) && !at.contains(kProject);
    });
}

// Runs the action `label` of the first card of the templates page's `tab`; false when there is none.
bool runCardAction(ScreenSession& s, DeskTemplatesPage::Tab tab, const QString& label) {
    // Looked up on each call instead of being handed in, so callers need only the session. Without
    // a templates page this returns false, and the row's open turns that into nullptr.
    auto* page = s.window()->findChild<DeskTemplatesPage*>();
    if (!page) return false;
    page->setTab(tab);
    // The cards of a tab can arrive after the switch. The wait also guards the first() below,
    // which must not be called on an empty list.
    if (!until(s, [&] { return !page->cardData().isEmpty(); })) return false;
    // Only the first card is searched, so the template that gets changed is whichever the tab
    // lists first.
    for (const TemplateCardAction& action : page->cardData().first().actions) {
        if (action.label != label) continue;
        // True means the action was started, not that its dialog is up. The callers wait for the
        // dialog themselves with topOnce.
        action.run();
        return true;
    }
    // The card has no action with exactly this label; the comparison is on the full text, case
    // included.
    return false;
}

// Waits until the templates page has a card titled exactly `title`. It looks at the tab the page
// is on, which is the one runCardAction switched to when the row opened its dialog. The page is
// used unchecked, so this is only for rows whose open has already found it.
bool cardShown(ScreenSession& s, const QString& title) {
    auto* page = s.window()->findChild<DeskTemplatesPage*>();
    return until(s, [&] {
        // Fetched inside the poll so that a list reloaded after the save is seen; cards taken once
        // before the loop would keep the old title.
        const QList<TemplateCardData>& cards = page->cardData();
        return std::any_of(cards.begin(), cards.end(), [&](const TemplateCardData& c) { return c.title == title; });
    });
}

}  // namespace

// Makes a new list on each call, in the order written here. A * in a path stands where the request
// carries an id that the row does not know in advance. Rows that set tells to false give no notice
// text, and the others give one, empty where there is no text to name. To add a dialog, append a
// row whose open returns nullptr instead of a half-filled dialog, and whose shows looks at
// something the save alone can have changed.
QList<DialogRow> dialogRows() {
    QList<DialogRow> rows;
    // A new team, made from the name alone. The dialog class differs from the one in the next row,
    // although both come from the same openDialog call on the page.
    rows.append({.name = "AddTeam", .location = "/admin-center/teams", .method = "POST", .path = "/api/v1/teams",
                 .notice = "Saved",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     auto* page = screenOf<DeskAdminTeamsPage>(s);
                     if (!page) return nullptr;
                     // No team is passed, which selects the short name dialog for a new one.
                     // Passing a table row, as TeamSettings does, brings up the settings dialog
                     // instead.
                     page->openDialog(std::nullopt);
                     // Waits for the dialog to be on top. If it never comes, the pointer is null,
                     // the name is not typed and the null goes back as the result of open.
                     auto* dialog = topOnce<DeskAdminTeamNameDialog>(s);
                     if (dialog) dialog->nameField()->setText(name);
                     return dialog;
                 },
                 .save = [](QWidget* d) { static_cast<DeskAdminTeamNameDialog*>(d)->save(); },
                 .shows = [](ScreenSession& s, const QString& name) {
                     auto* page = screenOf<DeskAdminTeamsPage>(s);
                     // Searching for the name first narrows the table to it, so the check does not
                     // hang on where the new team would be listed among the others.
                     page->searched(name);
                     return until(s, [&] {
                         return rowsHold<OrgTeamRow>(page->table(), [&](const OrgTeamRow& r) { return r.name == name; });
                     });
                 }});
    // The same page and the same final check as AddTeam, but for a team that exists: the request
    // is a PUT whose path ends in the team's id.
    rows.append({.name = "TeamSettings", .location = "/admin-center/teams", .method = "PUT",
                 .path = "/api/v1/admin-center/organization/team/*", .notice = "Saved",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     auto* page = screenOf<DeskAdminTeamsPage>(s);
                     // The rows must have arrived before the first one is taken below, since
                     // first() needs a list that is not empty.
                     if (!page || !until(s, [&] { return page->table()->rowCount() > 0; })) return nullptr;
                     page->openDialog(page->table()->rows().first());
                     // The dialog appears before its team has been read. Typing waits for
                     // isLoaded, because a name set earlier could be replaced when the loaded
                     // values are put into the fields.
                     auto* dialog = topOnce<DeskAdminTeamSettingsDialog>(s, [](auto* d) { return d->isLoaded(); });
                     if (dialog) dialog->nameField()->setText(name);
                     return dialog;
                 },
                 .save = [](QWidget* d) { static_cast<DeskAdminTeamSettingsDialog*>(d)->save(); },
                 .shows = [](ScreenSession& s, const QString& name) {
                     auto* page = screenOf<DeskAdminTeamsPage>(s);
                     // The team was renamed, so it is the new name that is searched for; the old
                     // one would no longer lead to it.
                     page->searched(name);
                     return until(s, [&] {
                         return rowsHold<OrgTeamRow>(page->table(), [&](const OrgTeamRow& r) { return r.name == name; });
                     });
                 }});
    // Renames a member from the My Team page. The path ends in /name after the member's id, so it
    // is the request for the name that is expected here.
    rows.append({.name = "EditMember", .location = "/home/my-team", .method = "PUT", .path = "/api/v1/team-members/*/name",
                 .notice = "Saved",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     auto* page = screenOf<DeskMyTeamPage>(s);
                     if (!page || !until(s, [&] { return page->table()->rowCount() > 0; })) return nullptr;
                     // Takes the last member listed, not the first as the team rows do. The wait
                     // above makes sure there is one.
                     page->editMember(page->table()->rows().last());
                     // The name field is touched only once hasForm is true, as the dialog can be
                     // open before it has its form.
                     auto* dialog = topOnce<DeskEditMemberDialog>(s, [](auto* d) { return d->hasForm(); });
                     if (dialog) dialog->nameField()->setText(name);
                     return dialog;
                 },
                 .save = [](QWidget* d) { static_cast<DeskEditMemberDialog*>(d)->save(); },
                 .shows = [](ScreenSession& s, const QString& name) {
                     auto* page = screenOf<DeskMyTeamPage>(s);
                     return until(s, [&] {
                         // The name is compared in the table's own rows, so the page must have
                         // taken up the change; a saved request alone would not pass.
                         return rowsHold<TeamMemberRow>(page->table(), [&](const TeamMemberRow& r) { return r->name == name; });
                     });
                 }});
    // This dialog is reached without a class of its own: open finds the text field on top and
    // works outwards from it to the dialog's body.
    rows.append({.name = "RenameTeam", .location = "/settings/teams", .method = "PUT",
                 .path = "/api/v1/settings/team-name/*", .notice = "Saved",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     auto* page = screenOf<DeskSetTeamsPage>(s);
                     // table() can still be null while the page is being built, so the pointer is
                     // tested before the row count on each pass.
                     if (!page || !until(s, [&] { return page->table() && page->table()->rowCount() > 0; })) return nullptr;
                     page->rename(page->table()->rows().first());
                     TlTextField* field = topOnce<TlTextField>(s);
                     if (field) field->setText(name);
                     // Returns the body of the overlay that holds the field. Save later searches
                     // that widget for its button, so a button labelled Save on the page
                     // underneath cannot be clicked by mistake.
                     return field ? TlOverlayRoute::of(field)->body() : nullptr;
                 },
                 .save = [](QWidget* d) { clickIn(d, QStringLiteral("Save")); },
                 .shows = [](ScreenSession& s, const QString& name) {
                     auto* page = screenOf<DeskSetTeamsPage>(s);
                     return until(s, [&] { return rowsHold<Team>(page->table(), [&](const Team& t) { return t->name == name; }); });
                 }});
    // Adds a job title through the catalogue page. The save clicks Create here and not Save,
    // because this is the label on the dialog for a new item.
    rows.append({.name = "CatalogueItem", .location = "/settings/job-titles", .method = "POST", .path = "/api/v1/job-titles",
                 .notice = "Saved",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     auto* page = screenOf<DeskSetCatalogPage>(s);
                     if (!page) return nullptr;
                     // An empty optional asks for a new item; an existing one would be passed to
                     // change it.
                     page->edit(std::nullopt);
                     // The dialog is recognised by its text field, as in RenameTeam, and the body
                     // around that field is what save gets.
                     TlTextField* field = topOnce<TlTextField>(s);
                     if (field) field->setText(name);
                     return field ? TlOverlayRoute::of(field)->body() : nullptr;
                 },
                 .save = [](QWidget* d) { clickIn(d, QStringLiteral("Create")); },
                 .shows = [](ScreenSession& s, const QString& name) {
                     auto* page = screenOf<DeskSetCatalogPage>(s);
                     // Narrows the catalogue to the new title before the rows are compared, so its
                     // place among the existing titles does not matter.
                     page->searched(name);
                     return until(s, [&] {
                         return rowsHold<CatalogItem>(page->table(), [&](const CatalogItem& i) { return i.name == name; });
                     });
                 }});
    // Creates a rate card template from a name only. It follows the same path as CatalogueItem:
    // open with an empty optional, find the text field, hand its body to save.
    rows.append({.name = "RateCardTemplate", .location = "/settings/ratecard", .method = "POST", .path = "/api/v1/ratecard",
                 .notice = "saved",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     auto* page = screenOf<DeskSetRateCardPage>(s);
                     if (!page) return nullptr;
                     page->open(std::nullopt);
                     TlTextField* field = topOnce<TlTextField>(s);
                     if (field) field->setText(name);
                     return field ? TlOverlayRoute::of(field)->body() : nullptr;
                 },
                 .save = [](QWidget* d) { clickIn(d, QStringLiteral("Save")); },
                 .shows = [](ScreenSession& s, const QString& name) {
                     auto* page = screenOf<DeskSetRateCardPage>(s);
                     // This page takes the search text through setSearch, where the other list
                     // pages are given it through searched. The purpose is the same, to bring the
                     // new card into the rows being checked.
                     page->setSearch(name);
                     return until(s, [&] {
                         return rowsHold<RateCardRow>(page->table(), [&](const RateCardRow& r) { return r->name == name; });
                     });
                 }});
    // An expense has no name to look for, so the passed name goes unused and the check rests on an
    // amount. The request is a PUT on a task's fixed cost: the 20 typed here is added to the 100
    // the task already has, and the table must then show 120. A save that replaced the cost would
    // leave 20 and fail.
    rows.append({.name = "AddExpense", .location = "/finance/expenses", .method = "PUT",
                 .path = "/api/v1/project-finance/task/*/fixed-cost", .notice = "",
                 .open = [](ScreenSession& s, const QString&) -> QWidget* {
                     auto* page = screenOf<DeskFinExpensesPage>(s);
                     if (!page) return nullptr;
                     page->addExpense();
                     // The dialog opens before its projects are in. Choosing needs options to
                     // choose from, so the wait is part of finding the dialog.
                     auto* dialog = topOnce<DeskAddExpenseDialog>(s, [](auto* d) { return !d->projectField()->options().isEmpty(); });
                     if (!dialog) return nullptr;
                     dialog->projectField()->choose(optionIndex(dialog->projectField(), [](const TlComboOption& o) { return o.value == kProject; }));
                     // The tasks on offer depend on the project chosen just above and arrive
                     // later. Looking for the task at once could search an empty list.
                     if (!until(s, [&] { return !dialog->taskField()->options().isEmpty(); })) return nullptr;
                     dialog->taskField()->choose(optionIndex(dialog->taskField(), [](const TlComboOption& o) {
                         return o.label == QStringLiteral("Fix the login timeout");  // 100 so far
                     }));
                     dialog->amountField()->setText(QStringLiteral("20"));
                     // value() is empty until the fields make up a complete expense. Returning
                     // nullptr then stops the row here, before a save that would have nothing to
                     // send.
                     return dialog->value() ? dialog : nullptr;
                 },
                 .save = [](QWidget* d) { static_cast<DeskAddExpenseDialog*>(d)->save(); },
                 .shows = [](ScreenSession& s, const QString&) {
                     auto* page = screenOf<DeskFinExpensesPage>(s);
                     return until(s, [&] {
                         // Both the task and the amount must match in the same row. The task is in
                         // the table with its old cost from the start, so its name alone would
                         // prove nothing.
                         return rowsHold<FinanceFixedCostRow>(page->table(), [](const FinanceFixedCostRow& r) {
                             return r.taskName == QStringLiteral("Fix the login timeout") && r.amount == 120;
                         });
                     });
                 }});
    // Saves the current analytics report under a name. The result does not appear on the report
    // page, so shows looks at the saved reports held for the sidebar.
    rows.append({.name = "SaveAsTemplate", .location = "/reporting/analytics/cumulative-flow", .method = "POST",
                 .path = "/api/v1/reporting/analytics/templates", .notice = "",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     auto* page = s.window()->findChild<DeskAnFlowPage*>();
                     // The button belongs to the frame around the report and may not be there, so
                     // both the page and the button are tested before the click.
                     if (!page || !page->shell()->saveButton()) return nullptr;
                     page->shell()->saveButton()->click();
                     auto* dialog = topOnce<AnalyticsSaveTemplateDialog>(s);
                     if (dialog) dialog->nameField()->setText(name);
                     return dialog;
                 },
                 .save = [](QWidget* d) { static_cast<AnalyticsSaveTemplateDialog*>(d)->save(); },
                 .shows = [](ScreenSession& s, const QString& name) {
                     return until(s, [&] {
                         // Reads the list the app already holds and does not ask the service
                         // itself, so the check passes only when saving has also brought the
                         // sidebar up to date.
                         const QList<DeskSavedReport> sidebar = s.container().read(deskSavedReportsProvider);
                         return std::any_of(sidebar.begin(), sidebar.end(), [&](const DeskSavedReport& r) { return r.name == name; });
                     });
                 }});
    // Turns a seeded change request into work. The location is put together from the seed id when
    // the table is built, and the notice is expected to name the request, CR-107.
    rows.append({.name = "ConvertRequest",
                 .location = QStringLiteral("/client-portal/change-requests/") + test::seedId("portal_change_request", 7),
                 .method = "POST", .path = "/api/v1/clients/portal/v2/change-requests/*/convert", .notice = "CR-107",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     auto* page = screenOf<DeskCpChangeRequestPage>(s);
                     // The page exists before its request has loaded. convert below takes the
                     // request out of the optional, which must hold one by then.
                     if (!page || !until(s, [&] { return page->shown().has_value(); })) return nullptr;
                     page->convert(*page->shown());
                     auto* dialog = topOnce<DeskCpConvertDialog>(s);
                     if (dialog) dialog->titleField()->setText(name);
                     return dialog;
                 },
                 .save = [](QWidget* d) { static_cast<DeskCpConvertDialog*>(d)->submit(); },
                 .shows = [](ScreenSession& s, const QString&) {
                     auto* page = screenOf<DeskCpChangeRequestPage>(s);
                     // The sign of success is the link from the request to its new work, not the
                     // title typed. shown() is tested first on each pass, as it may be empty while
                     // the request is read again.
                     return until(s, [&] { return page->shown() && page->shown()->linkedWork.has_value(); });
                 }});
    // The form has fields that depend on each other, so the order matters: first the project, then
    // the approvers that come with it, then the title, the link and one approver.
    rows.append({.name = "RequestApproval", .location = "/client-portal/approvals", .method = "POST",
                 .path = "/api/v1/clients/portal/v2/approvals", .notice = "",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     auto* page = screenOf<DeskCpApprovalsPage>(s);
                     if (!page) return nullptr;
                     page->openForm(std::nullopt);
                     // Without project options there would be nothing to search for below, so the
                     // form counts as ready only when it has some.
                     auto* form = topOnce<DeskCpApprovalForm>(s, [](auto* f) { return !f->projectField()->options().isEmpty(); });
                     if (!form) return nullptr;
                     // Picked by part of its label, so the position of the project in the list may
                     // change without breaking the row.
                     const int northwind = optionIndex(form->projectField(), [](const TlComboOption& o) { return o.label.contains("Northwind"); });
                     // A negative index means no option matched. It must be caught here, because
                     // the next line uses the index to reach into the options.
                     if (northwind < 0) return nullptr;
                     form->setProject(form->projectField()->options()[northwind].value);
                     // The approvers follow from the project set above. The first of them is used
                     // further down, so the list has to be filled.
                     if (!until(s, [&] { return !form->approverOptions().isEmpty(); })) return nullptr;
                     form->titleField()->setText(name);
                     // A freeform link points at no existing item; the thing to approve is named
                     // in the name field instead. That is why the same text is set twice, as the
                     // title and as the name.
                     form->setLink(DeskCpApprovalForm::Link::freeform);
                     form->nameField()->setText(name);
                     // This switches the approver on because the form is new and nobody has been
                     // picked yet. A second call with the same id would take the approver off
                     // again.
                     form->toggleApprover(form->approverOptions().first().id);
                     return form;
                 },
                 .save = [](QWidget* d) { static_cast<DeskCpApprovalForm*>(d)->save(true); },
                 .shows = [](ScreenSession& s, const QString& name) {
                     auto* page = screenOf<DeskCpApprovalsPage>(s);
                     return until(s, [&] {
                         // Compares the title, which was set to the name; the freeform name with
                         // the same text is not looked at.
                         return rowsHold<PortalApproval>(page->table(), [&](const PortalApproval& a) { return a.title == name; });
                     });
                 }});
    // Starts a thread on the portal's discussions page. The name serves as the message, and the
    // check is about the thread being opened and listed, not about its words.
    rows.append({.name = "NewDiscussion", .location = "/client-portal/discussions", .method = "POST",
                 .path = "/api/v1/clients/portal/v2/threads", .notice = "",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     auto* page = screenOf<DeskCpDiscussionsPage>(s);
                     if (!page) return nullptr;
                     page->startDiscussion();
                     auto* dialog = topOnce<DeskCpNewDiscussion>(s, [](auto* d) { return !d->projectField()->options().isEmpty(); });
                     if (!dialog) return nullptr;
                     // Any project will do here, so the first is taken; the wait above ensures
                     // that there is one.
                     dialog->setProjectId(dialog->projectField()->options().first().value);
                     dialog->messageField()->editor()->setPlainText(name);
                     // canSend is polled because the dialog need not be ready the moment the
                     // project and the message are set. A dialog that never becomes ready gives
                     // nullptr, so submit is not called on it.
                     return until(s, [&] { return dialog->canSend(); }) ? dialog : nullptr;
                 },
                 .save = [](QWidget* d) { static_cast<DeskCpNewDiscussion*>(d)->submit(); },
                 .shows = [](ScreenSession& s, const QString&) {
                     auto* page = screenOf<DeskCpDiscussionsPage>(s);
                     return until(s, [&] {
                         // selected() is empty while no thread is open. It is tested before the
                         // tiles are searched, since the comparison below takes the id out of it.
                         if (!page->selected()) return false;
                         const QList<DeskCpThreadTile*> tiles = page->tiles();
                         // Two things must agree: the page has a thread open, and the list has a
                         // tile with that thread's id. An open thread with a list that was not
                         // read again would not pass.
                         return std::any_of(tiles.begin(), tiles.end(), [&](const DeskCpThreadTile* t) {
                             return t->thread().id == *page->selected();
                         });
                     });
                 }});
    // Starts from an invoice that is partly paid, so setting it to paid is a real change, and the
    // check on the payment status cannot succeed before the save.
    rows.append({.name = "RecordPayment", .location = QStringLiteral("/client-portal/invoices/") + kPartlyPaid,
                 .method = "PUT", .path = "/api/v1/clients/portal/invoices/*/payment", .notice = "INV-1001",
                 .open = [](ScreenSession& s, const QString&) -> QWidget* {
                     auto* page = screenOf<DeskCpInvoicePage>(s);
                     // The payment form is about the invoice shown, so the page must have loaded
                     // it before the form is asked for.
                     if (!page || !until(s, [&] { return page->shown().has_value(); })) return nullptr;
                     page->recordPayment();
                     auto* form = topOnce<DeskCpPaymentForm>(s);
                     // Only the status is set. The other fields keep what the form gives them, and
                     // the passed name has no place in this dialog.
                     if (form) form->setStatus(PaymentStatus::paid);
                     return form;
                 },
                 .save = [](QWidget* d) { static_cast<DeskCpPaymentForm*>(d)->save(); },
                 .shows = [](ScreenSession& s, const QString&) {
                     auto* page = screenOf<DeskCpInvoicePage>(s);
                     // Reads the status from the invoice the page shows, so the page must have
                     // taken in the new state as well as sent the request.
                     return until(s, [&] { return page->shown() && page->shown()->invoice.payment == PaymentStatus::paid; });
                 }});
    // Brings rate card roles into a project. The row has a prepare step because its check, that
    // the table has any rows at all, means something only when the table starts out empty.
    rows.append({.name = "ImportRateCard", .location = QStringLiteral("/projects/") + kProject + QStringLiteral("?tab=finance"),
                 .method = "POST", .path = "/api/v1/project-ratecard", .notice = "",
                 .prepare = [](test::StandinClient& standin) {
                     standin.send("POST", "/__standin/finance/rate-card", R"({"roles": []})", {{"content-type", "application/json"}});
                 },
                 .open = [](ScreenSession& s, const QString&) -> QWidget* {
                     auto* tab = s.window()->findChild<DeskProjectFinance*>();
                     // Editing rights are known only after the page has loaded. The import button
                     // depends on the rate card tab being ready, so this wait comes before
                     // switching to it.
                     if (!tab || !until(s, [&] { return tab->canEdit(); })) return nullptr;
                     tab->setTab(DeskProjectFinance::Tab::rateCard);
                     // The rate card part is made when its tab is opened, so the pointer is tested
                     // before the button. The button may exist and still be hidden, hence the
                     // check that it is visible.
                     if (!until(s, [&] { return tab->rateCard() && tab->rateCard()->importButton()->isVisible(); })) return nullptr;
                     tab->rateCard()->openImport();
                     // Filled in by the poll below and used after it. When the poll succeeds the
                     // pointer is not null, as the last condition requires it.
                     TlButton* import = nullptr;
                     if (!until(s, [&] {
                             // The top overlay and its button are looked up anew on each pass, so
                             // a dialog that appears late is still found and no pointer from an
                             // earlier pass is relied on.
                             TlOverlayRoute* top = topRoute(s.window());
                             import = top ? buttonIn(top, QStringLiteral("Import")) : nullptr;
                             // Waiting for the button to be enabled, and not just present, matters
                             // because save clicks it: Qt ignores a click on a disabled button,
                             // and no request would follow.
                             return import && import->isEnabled();
                         }))
                         return nullptr;
                     return TlOverlayRoute::of(import)->body();
                 },
                 .save = [](QWidget* d) { clickIn(d, QStringLiteral("Import")); },
                 .shows = [](ScreenSession& s, const QString&) {
                     auto* tab = s.window()->findChild<DeskProjectFinance*>();
                     // Any row counts, since prepare left none. The rate card pointer is tested
                     // again because the tab may rebuild its parts after the import.
                     return until(s, [&] { return tab->rateCard() && tab->rateCard()->table()->rowCount() > 0; });
                 }});
    // Creates a project from a name. Success is the window moving to the new project's own page,
    // so the name is not looked for.
    rows.append({.name = "NewProject", .location = "/projects/all-projects", .method = "POST", .path = "/api/v1/projects",
                 .tells = false,
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     // Opened directly over the router's current screen instead of through a
                     // button on the page, so the row does not depend on where the page puts that
                     // button.
                     showNewProjectDialog(s.app()->routerView()->screen(), s.container());
                     auto* dialog = topOnce<DeskNewProjectDialog>(s);
                     if (dialog) dialog->nameField()->setText(name);
                     return dialog;
                 },
                 .save = [](QWidget* d) { static_cast<DeskNewProjectDialog*>(d)->create(); },
                 .shows = [](ScreenSession& s, const QString&) { return onNewProject(s); }});
    // Creates a project from a library template. It needs at least one template and the callback
    // passed to the dialog, since the callback is what takes the window to the project that shows
    // waits for.
    rows.append({.name = "LibraryTemplate", .location = "/projects/templates", .method = "POST",
                 .path = "/api/v1/project-templates/import-custom-template", .tells = false,
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     // Runs the provider to its result before the dialog is opened, as the dialog
                     // has to be given a template. An empty library ends the row with nullptr.
                     const QList<ProjectTemplate> library = test::waitFor(s.container().future(libraryTemplatesProvider));
                     if (library.isEmpty()) return nullptr;
                     // As the templates page opens it.
                     Container* store = &s.container();
                     // The callback keeps a pointer to the session's container and may run after
                     // this function has returned, so the session has to outlive the dialog. The
                     // id it receives is that of the project just created.
                     showLibraryTemplateDialog(s.app()->routerView()->screen(), s.container(), library.first(),
                                               [store](const QString& id) { openCreatedProject(*store, id); });
                     auto* dialog = topOnce<DeskLibraryConfirmDialog>(s);
                     if (dialog) dialog->nameField()->setText(name);
                     return dialog;
                 },
                 .save = [](QWidget* d) { static_cast<DeskLibraryConfirmDialog*>(d)->create(); },
                 .shows = [](ScreenSession& s, const QString&) { return onNewProject(s); }});
    // Adds a task from the workload page. The request expected is the one that sets the task's
    // dates, as a task needs dates to appear in the workload table that shows reads.
    rows.append({.name = "PlanTask", .location = "/planner/workload", .method = "PUT",
                 .path = "/api/v1/schedule-gannt-v2/tasks/*/dates", .tells = false,
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     auto* page = s.window()->findChild<DeskPlannerWorkloadPage*>();
                     // Both lists are needed, because the call below takes the first of each: the
                     // column gives the date and the row gives the person.
                     if (!page || !until(s, [&] { return !page->rows().isEmpty() && !page->columns().isEmpty(); })) return nullptr;
                     // Acts as if the first cell of the grid had been chosen: the first date of
                     // the first column, for the first row's id.
                     page->addTask(page->columns().first().dates.first(), page->rows().first().id);
                     auto* dialog = topOnce<PlannerAddTaskDialog>(s);
                     // Declared outside the poll so that the projects found on the last pass can
                     // still be used once it ends.
                     QList<TimelineProject> projects;
                     if (!dialog || !until(s, [&] {
                             const auto held = s.container().read(plannerProjectsProvider);
                             // The provider may still be loading, and then it has no value to
                             // read. The list stays empty in that case and the poll goes on.
                             if (held.hasValue()) projects = held.value();
                             return !projects.isEmpty();
                         }))
                         return nullptr;
                     // The new task has to belong to a project, so the first one held is selected
                     // before the name is typed.
                     dialog->selectProject(projects.first().id);
                     dialog->nameField()->setText(name);
                     return dialog;
                 },
                 .save = [](QWidget* d) { static_cast<PlannerAddTaskDialog*>(d)->submit(); },
                 .shows = [](ScreenSession& s, const QString& name) {
                     auto* page = s.window()->findChild<DeskPlannerWorkloadPage*>();
                     return until(s, [&] {
                         // The page may have no table while it loads again after the save, so the
                         // pointer is tested on each pass.
                         if (!page->table()) return false;
                         const QList<WorkloadEntry> entries = page->table()->entries();
                         // Searches the entries the table holds, not text on the screen, so the
                         // task is found wherever it lies in the grid.
                         return std::any_of(entries.begin(), entries.end(), [&](const WorkloadEntry& e) { return e.task.name == name; });
                     });
                 }});
    // Creates an issue from the backlog. It is checked through the project's task list, since an
    // issue is a task there too.
    rows.append({.name = "CreateIssue", .location = QStringLiteral("/projects/") + kProject + QStringLiteral("?tab=backlog"),
                 .method = "POST", .path = "/api/v1/software-issues", .notice = "created",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     // The dialog function is asynchronous. launch starts it and comes back at
                     // once, so the lines below can fill in the dialog while it is open; waiting
                     // for its result here would block the very steps that lead to it.
                     launch("test", showCreateIssueDialog(s.app()->routerView()->screen(), s.container(), kProject));
                     auto* dialog = topOnce<DeskCreateIssueDialog>(s);
                     if (dialog) dialog->summaryField()->setText(name);
                     return dialog;
                 },
                 .save = [](QWidget* d) { static_cast<DeskCreateIssueDialog*>(d)->create(); },
                 .shows = [](ScreenSession& s, const QString& name) { return projectListsTask(s, name); }});
    // Changes the note of an existing time entry and expects it back as the entry's description.
    // The PUT path carries the id of the entry that open happened to pick.
    rows.append({.name = "TimeEntry", .location = "/projects/time-entries", .method = "PUT",
                 .path = "/api/v1/task-time-log/entries/*", .notice = "",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     auto* page = s.window()->findChild<DeskTimeEntriesPage*>();
                     // Set inside the condition of the poll and used after it. The table can turn
                     // up later than the page, so it is looked for on each pass along with its
                     // rows.
                     TlDataTable<TimeEntryRow>* table = nullptr;
                     if (!page || !until(s, [&] { return (table = tableIn<TimeEntryRow>(s)) && table->rowCount() > 0; })) return nullptr;
                     for (const TimeEntryRow& row : table->rows()) {
                         // Skips entries that this user may not edit and entries without a start.
                         // The first entry that meets both conditions is the one changed.
                         if (!page->canEdit(row) || !timeEntryStart(row)) continue;
                         page->editEntry(row);
                         auto* dialog = topOnce<TimeEntryDialog>(s);
                         if (dialog) dialog->note()->setText(name);
                         // Leaves the loop with the first suitable entry whether or not its dialog
                         // came up; a missing dialog gives nullptr and no other entry is tried.
                         return dialog;
                     }
                     // None of the entries could be edited, so there is nothing for this row to
                     // save.
                     return nullptr;
                 },
                 .save = [](QWidget* d) { static_cast<TimeEntryDialog*>(d)->save(); },
                 .shows = [](ScreenSession& s, const QString& name) {
                     return until(s, [&] {
                         // The table is found again on each pass, in case the page replaces it
                         // when the entries are reloaded.
                         return rowsHold<TimeEntryRow>(tableIn<TimeEntryRow>(s), [&](const TimeEntryRow& r) { return r->description == name; });
                     });
                 }});
    // Flips one working day in the schedule settings. Since the start value is not assumed, shows
    // compares what the app holds with what the service stored, instead of expecting a fixed
    // answer.
    rows.append({.name = "ScheduleSettings", .location = "/planner/schedule", .method = "PUT",
                 .path = "/api/v1/schedule-gannt-v2/settings", .notice = "",
                 .open = [](ScreenSession& s, const QString&) -> QWidget* {
                     auto* page = s.window()->findChild<DeskSchedulePage*>();
                     // The dialog starts from the settings held, so they must be there before it
                     // opens. Otherwise the click below would flip a day that does not yet have
                     // its real state.
                     if (!page || !until(s, [&] { return s.container().read(plannerSettingsProvider).hasValue(); })) return nullptr;
                     page->editSettings();
                     auto* dialog = topOnce<ScheduleSettingsDialog>(s);
                     if (!dialog) return nullptr;
                     // Saturday becomes a working day, or stops being one.
                     dialog->dayChips().at(5)->click();
                     // The chips count from 0 and the working days from 1, so the chip at index 5
                     // is day 6, the number that shows looks for.
                     return dialog;
                 },
                 .save = [](QWidget* d) { static_cast<ScheduleSettingsDialog*>(d)->save(); },
                 .shows = [](ScreenSession& s, const QString&) {
                     // What the schedule holds is what the service stored.
                     const bool stored = test::waitFor(s.container().read(plannerApiProvider)->settings()).workingDays.contains(6);
                     // The service was asked first, and its answer is the measure. If Saturday was
                     // switched on, stored is true and the held days must contain 6; if it was
                     // switched off, stored is false and they must not.
                     return until(s, [&] {
                         const auto held = s.container().read(plannerSettingsProvider);
                         // hasValue comes first because the held settings may be loading again
                         // after the save, with no value to look into.
                         return held.hasValue() && held.value().workingDays.contains(6) == stored;
                     });
                 }});
    // Starts a chat with a client in two steps: a first overlay to pick the client, and a second
    // with the subject and the message. Only the second is returned, as that is where the send
    // button is.
    rows.append({.name = "StartClientChat", .location = "/home/inbox", .method = "POST", .path = "/api/v1/clients/portal/chats",
                 .notice = "",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     auto* page = s.window()->findChild<DeskInboxPage*>();
                     if (!page) return nullptr;
                     page->setTab(InboxTab::clients);
                     // Lets the change of tab finish before a new chat is asked for, so that the
                     // request is taken as one for a client chat.
                     s.settle();
                     page->newChat();
                     // Found by the poll below and clicked after it; a null here means the client
                     // was never listed.
                     QAbstractButton* juniper = nullptr;
                     if (!until(s, [&] {
                             TlOverlayRoute* route = topRoute(s.window());
                             // No overlay yet means trying again, not giving up: the poll
                             // continues until the picker is there and its list has been filled.
                             if (!route) return false;
                             for (QAbstractButton* row : route->findChildren<QAbstractButton*>())
                                 if (row->text() == QLatin1String("Juniper Dental")) juniper = row;
                             return juniper != nullptr;
                         }))
                         return nullptr;
                     // Picking the client leads on to the message form, which the next line
                     // recognises by its send button.
                     juniper->click();
                     QWidget* form = topWithButton(s, QStringLiteral("Send Message"));
                     if (!form) return nullptr;
                     // The overlay's first text field takes the name, and the message goes into
                     // its plain text editor. Both are looked up within the form, so fields on the
                     // inbox page stay as they are.
                     form->findChild<TlTextField*>()->setText(name);
                     form->findChild<QPlainTextEdit*>()->setPlainText(QStringLiteral("Hello Juniper"));
                     return form;
                 },
                 .save = [](QWidget* d) { clickIn(d, QStringLiteral("Send Message")); },
                 .shows = [](ScreenSession& s, const QString&) {
                     auto* page = s.window()->findChild<DeskInboxPage*>();
                     return until(s, [&] {
                         // A client chat is listed under the client's name, so the title to find
                         // is the client picked above and not the text typed in the form.
                         const QList<InboxRow>& listed = page->list()->rows();
                         return std::any_of(listed.begin(), listed.end(), [](const InboxRow& r) { return r.title == QLatin1String("Juniper Dental"); });
                     });
                 }});
    // Adds a release on the project's releases tab. The name typed is also the name its table row
    // must have.
    rows.append({.name = "Release", .location = QStringLiteral("/projects/") + kProject + QStringLiteral("?tab=releases"),
                 .method = "POST", .path = "/api/v1/project-releases", .notice = "",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     auto* page = s.window()->findChild<DeskReleases*>();
                     // Waiting for rows shows that the project's releases have loaded before the
                     // form opens; the row needs no particular release among them.
                     if (!page || !until(s, [&] { return page->table() && page->table()->rowCount() > 0; })) return nullptr;
                     // An empty optional asks for a new release, which matches the POST expected
                     // by this row.
                     page->openForm(std::nullopt);
                     auto* form = topOnce<DeskReleaseForm>(s);
                     if (form) form->nameField()->setText(name);
                     return form;
                 },
                 .save = [](QWidget* d) { static_cast<DeskReleaseForm*>(d)->save(); },
                 .shows = [](ScreenSession& s, const QString& name) {
                     auto* page = s.window()->findChild<DeskReleases*>();
                     return until(s, [&] {
                         return rowsHold<ProjectRelease>(page->table(), [&](const ProjectRelease& r) { return r.name == name; });
                     });
                 }});
    // Takes a CSV file through the import wizard and ends on the project the import created. The
    // request named is the ingest step, whose path carries the id of an import that has to exist
    // before it.
    rows.append({.name = "CsvImport", .location = "/projects/all-projects", .method = "POST", .path = "/api/v1/imports/*/ingest",
                 .notice = "",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     launch("test", showImportTasksDialog(s.app()->routerView()->screen(), s.container()));
                     auto* wizard = topOnce<ImportTasksDialog>(s);
                     if (!wizard) return nullptr;
                     // The file is handed over directly, so no file chooser opens. The path only
                     // gives the file a name; its contents are the fixture's bytes.
                     wizard->takeFile(readCsvFileNow(PickedFile{.path = QStringLiteral("harbour.csv"),
                                                                .bytes = test::fixture(QStringLiteral("projects/import_tasks.csv"))}));
                     // Set while the wizard is still at its beginning, so the name is in place for
                     // the steps that follow.
                     wizard->setProjectName(name);
                     // Three moves forward lead from the file to the review. The session settles
                     // after each one, because a step may still be working when next returns and a
                     // second call would come too early.
                     for (int i = 0; i < 3; ++i) {
                         wizard->next();
                         s.settle();
                     }
                     // next may refuse to leave a step that is not complete. Only a wizard that
                     // has really reached the review is returned, as that is where the import is
                     // run from.
                     return wizard->step() == int(csvStepReview) ? wizard : nullptr;
                 },
                 .save = [](QWidget* d) { static_cast<ImportTasksDialog*>(d)->runImport(); },
                 .shows = [](ScreenSession& s, const QString&) { return onNewProject(s); }});
    // Sets the project's budget in a dialog and reads it back from the first figure on the finance
    // tab. The amount is fixed, so the passed name is unused.
    rows.append({.name = "Budget", .location = QStringLiteral("/projects/") + kProject + QStringLiteral("?tab=finance"),
                 .method = "PUT", .path = "/api/v1/project-finance/project/*/budget", .notice = "budget",
                 .open = [](ScreenSession& s, const QString&) -> QWidget* {
                     auto* tab = s.window()->findChild<DeskProjectFinance*>();
                     // Waits for the right to edit and for the finance table, so that the budget
                     // dialog opens on a project that has been loaded.
                     if (!tab || !until(s, [&] { return tab->canEdit() && tab->table()->rowCount() > 0; })) return nullptr;
                     tab->editBudget();
                     QWidget* dialog = topWithButton(s, QStringLiteral("Save"));
                     // The dialog is known only by its Save button, so its first text field is
                     // taken to be the budget.
                     if (dialog) dialog->findChild<TlTextField*>()->setText(QStringLiteral("7000"));
                     return dialog;
                 },
                 .save = [](QWidget* d) { clickIn(d, QStringLiteral("Save")); },
                 .shows = [](ScreenSession& s, const QString&) {
                     auto* tab = s.window()->findChild<DeskProjectFinance*>();
                     // The figure is compared as formatted text: 7000 typed in the dialog must
                     // come back as USD 7,000.00, with the currency, the separator and two
                     // decimals. A change in how amounts are written will fail this row.
                     return until(s, [&] { return tab->figureValues().at(0)->text() == QStringLiteral("USD 7,000.00"); });
                 }});
    // Creates an epic for the project. Its form is opened over the backlog directly, without going
    // through the list of epics.
    rows.append({.name = "Epic", .location = QStringLiteral("/projects/") + kProject + QStringLiteral("?tab=backlog"),
                 .method = "POST", .path = "/api/v1/project-epics", .notice = "",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     // The form is made here and given to the overlay to show; the empty optional
                     // means a new epic. It is then found again with topOnce, which waits until it
                     // is really on top.
                     tlOpenDeskDialog(s.app()->routerView()->screen(), new EpicFormDialog(s.container(), kProject, std::nullopt));
                     auto* dialog = topOnce<EpicFormDialog>(s);
                     if (dialog) dialog->nameField()->setText(name);
                     return dialog;
                 },
                 .save = [](QWidget* d) { static_cast<EpicFormDialog*>(d)->save(); },
                 .shows = [](ScreenSession& s, const QString& name) {
                     // Nothing on the backlog holds the epics: they are read as the next screen would.
                     const QList<ProjectEpic> epics = test::waitFor(s.container().future(projectEpicsProvider(kProject)));
                     // A single look is enough and no poll is needed, as waitFor has already
                     // waited for the list to arrive.
                     return std::any_of(epics.begin(), epics.end(), [&](const ProjectEpic& e) { return e.name == name; });
                 }});
    // Builds a custom report with a name and the builder's own starting choices, and expects it in
    // the project's list of custom reports.
    rows.append({.name = "CustomReport", .location = QStringLiteral("/projects/") + kProject + QStringLiteral("?tab=reports"),
                 .method = "POST", .path = "/api/v1/software-reports/custom", .notice = "",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     launch("test", showCustomReportBuilder(s.app()->routerView()->screen(), s.container(), kProject));
                     auto* builder = topOnce<DeskCustomReportBuilder>(s);
                     if (builder) builder->nameField()->setText(name);
                     return builder;
                 },
                 .save = [](QWidget* d) { static_cast<DeskCustomReportBuilder*>(d)->save(); },
                 .shows = [](ScreenSession& s, const QString& name) {
                     // heldHas takes two functions: one that reads the provider and one that tests
                     // an item. The reading is passed as a function and not as a value so that it
                     // can be repeated while the list is being refreshed.
                     return heldHas(s, [&] { return s.container().read(customReportsProvider(kProject)); },
                                    [&](const CustomReport& r) { return r.name == name; });
                 }});
    // Renames an existing project template, reached through the Edit action of its card. The check
    // goes back to the cards of the same tab.
    rows.append({.name = "ProjectTemplate", .location = "/projects/templates", .method = "PUT",
                 .path = "/api/v1/project-templates/custom-template/*", .notice = "",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     if (!runCardAction(s, DeskTemplatesPage::Tab::project, QStringLiteral("Edit"))) return nullptr;
                     // The definition is null until the template has been read. It must be there
                     // before the next line writes to it.
                     auto* dialog = topOnce<DeskProjectTemplateDialog>(s, [](auto* d) { return d->definition() != nullptr; });
                     // The name is written into the definition the dialog is editing, not typed
                     // into a field; save is then called on that same dialog.
                     if (dialog) dialog->definition()->name = name;
                     return dialog;
                 },
                 .save = [](QWidget* d) { static_cast<DeskProjectTemplateDialog*>(d)->save(); },
                 .shows = [](ScreenSession& s, const QString& name) { return cardShown(s, name); }});
    // The task template counterpart of ProjectTemplate: the same card action on the other tab, and
    // the same check by card title.
    rows.append({.name = "TaskTemplate", .location = "/projects/templates", .method = "PUT", .path = "/api/v1/task-templates/*",
                 .tells = false,
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     if (!runCardAction(s, DeskTemplatesPage::Tab::task, QStringLiteral("Edit"))) return nullptr;
                     // Waits for the template's tasks, which shows that the dialog has its
                     // contents. A name set before they arrive could be overwritten, and the save
                     // would not work from the whole template.
                     auto* dialog = topOnce<DeskTaskTemplateDialog>(s, [](auto* d) { return !d->tasks().isEmpty(); });
                     if (dialog) dialog->nameField()->setText(name);
                     return dialog;
                 },
                 .save = [](QWidget* d) { static_cast<DeskTaskTemplateDialog*>(d)->save(); },
                 .shows = [](ScreenSession& s, const QString& name) { return cardShown(s, name); }});
    // Renames a sprint. The service keeps sprints as phases of the project's tasks, which is why
    // the path speaks of task-phases.
    rows.append({.name = "Sprint", .location = QStringLiteral("/projects/") + kProject + QStringLiteral("?tab=backlog"),
                 .method = "PUT", .path = "/api/v1/task-phases/*", .notice = "",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     // The sprint to edit has to be passed to the form, so the list is read to its
                     // end first. With no sprints the row stops at the next line.
                     const QList<Sprint> sprints = test::waitFor(s.container().future(sprintsProvider(kProject)));
                     if (sprints.isEmpty()) return nullptr;
                     launch("test", editSprint(s.app()->routerView()->screen(), s.container(), kProject, sprints.first()));
                     auto* form = topOnce<SprintForm>(s);
                     if (form) form->nameField()->setText(name);
                     return form;
                 },
                 .save = [](QWidget* d) { static_cast<SprintForm*>(d)->save(); },
                 .shows = [](ScreenSession& s, const QString& name) {
                     // Looks through the project's held sprints for the new name, repeating the
                     // read until the list has been refreshed.
                     return heldHas(s, [&] { return s.container().read(sprintsProvider(kProject)); },
                                    [&](const Sprint& sprint) { return sprint.name == name; });
                 }});
    // Adds a link on the team's files page. The path carries the project's id, so the dialog has
    // to be given a project as well as a title and an address.
    rows.append({.name = "TeamLink", .location = "/projects/files", .method = "POST", .path = "/api/v1/projects/*/links",
                 .tells = false,
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     auto* page = s.window()->findChild<DeskFilesPage*>();
                     if (!page) return nullptr;
                     page->setTab(TeamFilesKind::links);
                     // The switch to the links tab has to be complete before the link dialog is
                     // opened from it; the table that shows reads also belongs to this tab.
                     s.settle();
                     page->editLink(std::nullopt);
                     auto* dialog = topOnce<DeskLinkDialog>(s);
                     if (!dialog) return nullptr;
                     // The page spans several projects, so none follows from the place the dialog
                     // was opened. Choosing kProject fills the id in the request's path.
                     dialog->setProject(kProject);
                     dialog->titleField()->setText(name);
                     dialog->urlField()->setText(QStringLiteral("https://example.com/kit"));
                     return dialog;
                 },
                 .save = [](QWidget* d) { static_cast<DeskLinkDialog*>(d)->save(); },
                 .shows = [](ScreenSession& s, const QString& name) {
                     // The table is found by the type of its rows, so this matches only a table of
                     // links, and it is looked for again on each pass.
                     return until(s, [&] { return rowsHold<TeamLink>(tableIn<TeamLink>(s), [&](const TeamLink& l) { return l.title == name; }); });
                 }});
    // Saves the project as a template in the library. Field and button are found by their object
    // names, not by class or label.
    rows.append({.name = "SaveProjectAsTemplate", .location = QStringLiteral("/projects/") + kProject + QStringLiteral("?tab=tasks-list"),
                 .method = "POST", .path = "/api/v1/project-templates/custom-template", .notice = "Template",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     launch("test", showSaveAsTemplateDialog(s.app()->routerView()->screen(), s.container(), kProject));
                     // Accepts only the field named templateName. Testing the name inside topOnce
                     // keeps the wait going until that very field is there, even if others are
                     // found first.
                     auto* field = topOnce<TlTextField>(s, [](TlTextField* f) { return f->objectName() == QLatin1String("templateName"); });
                     if (!field) return nullptr;
                     field->setText(name);
                     return TlOverlayRoute::of(field)->body();
                 },
                 .save = [](QWidget* d) {
                     // Found by object name, so the label on the button may change. If there is no
                     // such button nothing is clicked, and the row fails for want of a request.
                     if (auto* save = d->findChild<TlButton*>(QStringLiteral("save"))) save->click();
                 },
                 .shows = [](ScreenSession& s, const QString& name) {
                     // Nothing on the project page shows the library: it is read as the templates page would.
                     const QList<ProjectTemplate> library = test::waitFor(s.container().future(libraryTemplatesProvider));
                     return std::any_of(library.begin(), library.end(), [&](const ProjectTemplate& t) { return t->name == name; });
                 }});
    // Adds the tasks of a template to the project. The row has no name of its own to look for, so
    // it reads a task name out of the template and expects that on the project.
    rows.append({.name = "ImportTaskTemplate", .location = QStringLiteral("/projects/") + kProject + QStringLiteral("?tab=tasks-list"),
                 .method = "POST", .path = "/api/v1/task-templates/import/*", .notice = "",
                 .open = [](ScreenSession& s, const QString&) -> QWidget* {
                     const QList<TaskTemplateSummary> templates = test::waitFor(s.container().future(taskTemplatesProvider));
                     // With no templates there is nothing to pick, and the first() calls here and
                     // in shows would have no element to return.
                     if (templates.isEmpty()) return nullptr;
                     launch("test", showImportTaskTemplateDialog(s.app()->routerView()->screen(), s.container(), kProject));
                     auto* dialog = topOnce<ImportTaskTemplateDialog>(s);
                     if (!dialog) return nullptr;
                     dialog->pick(templates.first()->id);
                     // tasks() is null or empty until the picked template has been read. Waiting
                     // for at least one task also gives shows the first task that it relies on.
                     return until(s, [&] { return dialog->tasks() && !dialog->tasks()->isEmpty(); }) ? dialog : nullptr;
                 },
                 .save = [](QWidget* d) { static_cast<ImportTaskTemplateDialog*>(d)->importButton()->click(); },
                 .shows = [](ScreenSession& s, const QString&) {
                     // The list was read again after the import: the tasks it added are on it.
                     const QList<TaskTemplateSummary> templates = test::waitFor(s.container().future(taskTemplatesProvider));
                     // Reads the content of the first template, the one open picked, as the list
                     // gives only summaries. Both functions go by position, so they mean the same
                     // template as long as the order of the list stays the same.
                     const TaskTemplateContent content =
                         test::waitFor(s.container().read(taskTemplatesApiProvider)->detail(templates.first()->id));
                     return projectListsTask(s, content->tasks.first()->name);
                 }});
    // Adds a column of numbers to the project's tasks. The new column is looked for in the held
    // list of columns and not in the header of the task table.
    rows.append({.name = "CustomColumn", .location = QStringLiteral("/projects/") + kProject + QStringLiteral("?tab=tasks-list"),
                 .method = "POST", .path = "/api/v1/custom-columns", .notice = "",
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     launch("test", addCustomColumn(s.app()->routerView()->screen(), s.container(), kProject));
                     auto* dialog = topOnce<CustomColumnDialog>(s);
                     if (!dialog) return nullptr;
                     dialog->titleField()->lineEdit()->setText(name);
                     // The title alone does not make a column: a kind has to be picked too. The
                     // number type is given, with the first part left empty.
                     dialog->pick({std::nullopt, CustomFieldType::number});
                     return dialog;
                 },
                 .save = [](QWidget* d) { static_cast<CustomColumnDialog*>(d)->save(); },
                 .shows = [](ScreenSession& s, const QString& name) {
                     // Compares the name of each held column, reading the project's list anew
                     // until the one just added is in it.
                     return heldHas(s, [&] { return s.container().read(customColumnsProvider(kProject)); },
                                    [&](const CustomColumn& c) { return c->name == name; });
                 }});
    // Enters time off for a full day from the calendar. The reason is the only free text, so it
    // carries the name by which the entry is found again.
    rows.append({.name = "TimeOff", .location = "/home/calendar", .method = "POST", .path = "/api/v1/schedule-gannt-v2/time-off",
                 .tells = false,
                 .open = [](ScreenSession& s, const QString& name) -> QWidget* {
                     TlOverlayRoute* route = showTimeOffDialog(s.app()->routerView()->screen(), s.container());
                     // The route returned tells whether a dialog was opened at all; the body is
                     // then found by its Save button, which waits until the contents are there.
                     QWidget* body = route ? topWithButton(s, QStringLiteral("Save")) : nullptr;
                     if (!body) return nullptr;
                     // The reason: the one field shown for a full day.
                     for (TlTextField* field : body->findChildren<TlTextField*>())
                         if (field->isVisibleTo(body)) field->setText(name);
                     // Hidden fields were left alone above, so the name cannot end up in a value
                     // that a full day does not use.
                     return body;
                 },
                 .save = [](QWidget* d) { clickIn(d, QStringLiteral("Save")); },
                 .shows = [](ScreenSession& s, const QString& name) {
                     // The calendar's held list of time off is read, so the entry must have
                     // reached the calendar and not just the service.
                     return heldHas(s, [&] { return s.container().read(calendarTimeOffProvider); },
                                    [&](const TimeOffEntry& e) { return e->reason == name; });
                 }});
    // Changes the same budget through the same request as the Budget row, but from the settings
    // panel at the side of the page; hence sidePanel. The amounts differ, 6000 here and 7000
    // there, so a figure left by one row cannot satisfy the other.
    rows.append({.name = "FinanceSettingsPanel", .location = QStringLiteral("/projects/") + kProject + QStringLiteral("?tab=finance"),
                 .method = "PUT", .path = "/api/v1/project-finance/project/*/budget", .notice = "", .sidePanel = true,
                 .open = [](ScreenSession& s, const QString&) -> QWidget* {
                     auto* tab = s.window()->findChild<DeskProjectFinance*>();
                     if (!tab || !until(s, [&] { return tab->canEdit() && tab->table()->rowCount() > 0; })) return nullptr;
                     tab->openSettings();
                     // The panel is null until it has been opened, and its child is taken right
                     // after, so the wait must come first.
                     if (!until(s, [&] { return tab->settingsPanel() != nullptr; })) return nullptr;
                     // The settings are found through the panel and not through the top overlay,
                     // which the dialog rows use. The cast relies on the panel holding nothing but
                     // the finance settings.
                     auto* settings = static_cast<DeskProjectFinanceSettings*>(tab->settingsPanel()->child());
                     settings->budgetField()->setText(QStringLiteral("6000"));
                     // Leaves the cursor in the budget field, so the save happens while it is
                     // still being edited and the typed amount must be taken from there.
                     settings->budgetField()->lineEdit()->setFocus(Qt::OtherFocusReason);
                     // If the budget were already 6000 there would be no change and nothing to
                     // save, so the row gives up here. It also shows that the form has noticed the
                     // typed amount.
                     return settings->hasChanges() ? settings : nullptr;
                 },
                 .save = [](QWidget* d) { static_cast<DeskProjectFinanceSettings*>(d)->save(); },
                 .shows = [](ScreenSession& s, const QString&) {
                     auto* tab = s.window()->findChild<DeskProjectFinance*>();
                     // Reads the first figure on the tab outside the panel, so the change has to
                     // pass from the settings to the page. The 6000 typed must appear there as USD
                     // 6,000.00.
                     return until(s, [&] { return tab->figureValues().at(0)->text() == QStringLiteral("USD 6,000.00"); });
                 }});
    return rows;
}

}  // namespace tallowen::dialog_table
