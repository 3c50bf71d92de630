/*
 * Ties the locations of the navigation model to the page widgets shown there. A request comes in
 * as a place, its area and page are turned into a location string, and that string is looked up in
 * one table of builder functions. A hit runs the builder with the caller's container; a miss gives
 * the coming-soon page for the same area and page. The table is the state shared between calls: it
 * holds functions and no widgets, so looking a place up twice makes two separate pages.
 */
#include "desktop/navigation/desk_screen_map.h"

#include "desktop/pages/admin/desk_admin_lists.h"
#include "desktop/pages/admin/desk_admin_overview_page.h"
#include "desktop/pages/admin/desk_admin_security_page.h"
#include "desktop/pages/admin/desk_admin_settings_page.h"
#include "desktop/pages/calendar/desk_calendar_page.h"
#include "desktop/pages/client_portal/requests/approval_list_page.h"
#include "desktop/pages/client_portal/requests/change_request_list_page.h"
#include "desktop/pages/client_portal/discussions/discussions_page.h"
#include "desktop/pages/client_portal/documents/invoice_list_page.h"
#include "desktop/pages/client_portal/audit/audit_page.h"
#include "desktop/pages/client_portal/clients/clients_page.h"
#include "desktop/pages/client_portal/overview/overview_page.h"
#include "desktop/pages/client_portal/projects/projects_page.h"
#include "desktop/pages/client_portal/documents/quote_list_page.h"
#include "desktop/pages/client_portal/settings/settings_page.h"
#include "desktop/pages/coming_soon_page.h"
#include "desktop/pages/home/desk_overview_page.h"
#include "desktop/pages/inbox/desk_inbox_page.h"
#include "desktop/pages/my_tasks/desk_my_tasks_page.h"
#include "desktop/pages/planner/desk_planner_workload_page.h"
#include "desktop/pages/planner/desk_schedule_page.h"
#include "desktop/pages/planner/desk_timeline_page.h"
#include "desktop/pages/projects/desk_projects_page.h"
#include "desktop/pages/projects/desk_recurring_page.h"
#include "desktop/pages/projects/desk_templates_page.h"
#include "desktop/pages/reporting/analytics/pages/flow_page.h"
#include "desktop/pages/reporting/analytics/hub/hub_page.h"
#include "desktop/pages/reporting/analytics/pages/project_pages.h"
#include "desktop/pages/reporting/analytics/pages/status_time_page.h"
#include "desktop/pages/reporting/analytics/pages/velocity_page.h"
#include "desktop/pages/reporting/time/estimate_vs_actual_page.h"
#include "desktop/pages/reporting/reports/members_report_page.h"
#include "desktop/pages/reporting/reports/reporting_overview_page.h"
#include "desktop/pages/reporting/reports/projects_report_page.h"
#include "desktop/pages/reporting/reports/progress_page.h"
#include "desktop/pages/reporting/reports/all_tasks_page.h"
#include "desktop/pages/reporting/reports/team_lead_page.h"
#include "desktop/pages/reporting/time/time_logs_page.h"
#include "desktop/pages/reporting/time/members_time_page.h"
#include "desktop/pages/reporting/time/projects_time_page.h"
#include "desktop/pages/reporting/time/timesheet_page.h"
#include "desktop/pages/todo/desk_todo_page.h"
#include "desktop/pages/time/desk_log_time_page.h"
#include "desktop/pages/time/desk_time_entries_page.h"
#include "desktop/pages/settings/desk_set_account_pages.h"
#include "desktop/pages/settings/desk_set_catalog_page.h"
#include "desktop/pages/settings/desk_set_config_page.h"
#include "desktop/pages/settings/desk_set_currency_page.h"
#include "desktop/pages/settings/desk_set_guests_page.h"
#include "desktop/pages/settings/desk_set_hierarchy_page.h"
#include "desktop/pages/settings/desk_set_integrations_page.h"
#include "desktop/pages/settings/desk_set_misc_pages.h"
#include "desktop/pages/settings/desk_set_notifications_page.h"
#include "desktop/pages/docs/desk_team_docs_page.h"
#include "desktop/pages/finance/desk_fin_overview_page.h"
#include "desktop/pages/finance/desk_fin_expenses.h"
#include "desktop/pages/finance/desk_fin_pages.h"
#include "desktop/pages/settings/desk_set_profile_page.h"
#include "desktop/pages/settings/desk_set_rate_card_page.h"
#include "desktop/pages/settings/desk_set_teams_page.h"
#include "desktop/widgets/files/desk_files_page.h"
#include "desktop/pages/team/desk_my_team_page.h"

namespace tallowen {

// Keys are compared as whole, case-sensitive strings, so each must equal what the area's
// location() gives for its page. A misspelt key still compiles, but its place then shows the
// coming-soon page. With a repeated key the later entry replaces the earlier one. Some page
// classes serve several locations and are told apart by a constructor argument: "/settings/labels"
// and "/settings/clients" both build DeskSetCatalogPage, with CatalogKind::labels and
// CatalogKind::clients, so the argument must be kept in step with the key. The builders capture
// nothing and get their container at call time, which lets one table serve different containers.
const QHash<QString, DeskPlaceScreen>& deskBuiltScreens() {
    // One entry per place whose screen is built, in the order the screens arrive.
    static const QHash<QString, DeskPlaceScreen> screens = {
        {QStringLiteral("/projects/all-projects"), [](Container& c) -> QWidget* { return new DeskProjectsPage(c); }},
        {QStringLiteral("/home/calendar"), [](Container& c) -> QWidget* { return new DeskCalendarPage(c); }},
        {QStringLiteral("/home/todo"), [](Container& c) -> QWidget* { return new DeskTodoPage(c); }},
        {QStringLiteral("/home/log-time"), [](Container& c) -> QWidget* { return new DeskLogTimePage(c); }},
        {QStringLiteral("/projects/time-entries"), [](Container& c) -> QWidget* { return new DeskTimeEntriesPage(c); }},
        {QStringLiteral("/settings/profile"), [](Container& c) -> QWidget* { return new DeskSetProfilePage(c); }},
        {QStringLiteral("/settings/notifications"),
         [](Container& c) -> QWidget* { return new DeskSetNotificationsPage(c); }},
        {QStringLiteral("/settings/appearance"), [](Container& c) -> QWidget* { return new DeskSetAppearancePage(c); }},
        {QStringLiteral("/settings/password"), [](Container& c) -> QWidget* { return new DeskSetPasswordPage(c); }},
        {QStringLiteral("/settings/language-and-region"),
         [](Container& c) -> QWidget* { return new DeskSetLanguagePage(c); }},
        {QStringLiteral("/settings/mobile-app"), [](Container& c) -> QWidget* { return new DeskSetMobileAppPage(c); }},
        {QStringLiteral("/settings/help"), [](Container& c) -> QWidget* { return new DeskSetHelpPage(c); }},
        {QStringLiteral("/settings/account-deletion"), [](Container& c) -> QWidget* { return new DeskSetDeletePage(c); }},
        {QStringLiteral("/home/overview"), [](Container& c) -> QWidget* { return new DeskOverviewPage(c); }},
        {QStringLiteral("/home/my-tasks"), [](Container& c) -> QWidget* { return new DeskMyTasksPage(c); }},
        {QStringLiteral("/home/my-team"), [](Container& c) -> QWidget* { return new DeskMyTeamPage(c); }},
        {QStringLiteral("/settings/team-members"), [](Container& c) -> QWidget* { return new DeskMyTeamPage(c, true); }},
        {QStringLiteral("/projects/files"), [](Container& c) -> QWidget* { return new DeskFilesPage(c); }},
        {QStringLiteral("/projects/docs"), [](Container& c) -> QWidget* { return new DeskTeamDocsPage(c); }},
        {QStringLiteral("/planner/timeline"), [](Container& c) -> QWidget* { return new DeskTimelinePage(c); }},
        {QStringLiteral("/planner/workload"), [](Container& c) -> QWidget* { return new DeskPlannerWorkloadPage(c); }},
        {QStringLiteral("/home/inbox"), [](Container& c) -> QWidget* { return new DeskInboxPage(c); }},
        {QStringLiteral("/projects/templates"), [](Container& c) -> QWidget* { return new DeskTemplatesPage(c); }},
        {QStringLiteral("/settings/project-templates"),
         [](Container& c) -> QWidget* { return new DeskTemplatesPage(c, DeskTemplatesOnly::project); }},
        {QStringLiteral("/settings/task-templates"),
         [](Container& c) -> QWidget* { return new DeskTemplatesPage(c, DeskTemplatesOnly::task); }},
        {QStringLiteral("/projects/recurring-tasks"), [](Container& c) -> QWidget* { return new DeskRecurringPage(c); }},
        {QStringLiteral("/planner/schedule"), [](Container& c) -> QWidget* { return new DeskSchedulePage(c); }},
        {QStringLiteral("/client-portal/invoices"), [](Container& c) -> QWidget* { return new DeskCpInvoicesPage(c); }},
        {QStringLiteral("/client-portal/overview"), [](Container& c) -> QWidget* { return new DeskCpOverviewPage(c); }},
        {QStringLiteral("/client-portal/quotes"), [](Container& c) -> QWidget* { return new DeskCpQuotesPage(c); }},
        {QStringLiteral("/client-portal/settings"), [](Container& c) -> QWidget* { return new DeskCpSettingsPage(c); }},
        {QStringLiteral("/client-portal/change-requests"),
         [](Container& c) -> QWidget* { return new DeskCpChangeRequestsPage(c); }},
        {QStringLiteral("/client-portal/approvals"), [](Container& c) -> QWidget* { return new DeskCpApprovalsPage(c); }},
        {QStringLiteral("/client-portal/audit-log"), [](Container& c) -> QWidget* { return new DeskCpAuditPage(c); }},
        {QStringLiteral("/client-portal/clients"), [](Container& c) -> QWidget* { return new DeskCpClientsPage(c); }},
        {QStringLiteral("/client-portal/projects"), [](Container& c) -> QWidget* { return new DeskCpProjectsPage(c); }},
        {QStringLiteral("/client-portal/discussions"), [](Container& c) -> QWidget* { return new DeskCpDiscussionsPage(c); }},
        {QStringLiteral("/reporting/analytics/velocity"), [](Container& c) -> QWidget* { return new DeskAnVelocityPage(c); }},
        {QStringLiteral("/reporting/analytics/cumulative-flow"),
         [](Container& c) -> QWidget* { return new DeskAnFlowPage(c); }},
        {QStringLiteral("/finance/overview"), [](Container& c) -> QWidget* { return new DeskFinOverviewPage(c); }},
        {QStringLiteral("/finance/profitability"), [](Container& c) -> QWidget* { return new DeskFinProfitPage(c); }},
        {QStringLiteral("/finance/budgets"), [](Container& c) -> QWidget* { return new DeskFinBudgetsPage(c); }},
        {QStringLiteral("/finance/forecasts"), [](Container& c) -> QWidget* { return new DeskFinForecastPage(c); }},
        {QStringLiteral("/finance/invoices"), [](Container& c) -> QWidget* { return new DeskFinInvoicesPage(c); }},
        {QStringLiteral("/finance/expenses"), [](Container& c) -> QWidget* { return new DeskFinExpensesPage(c); }},
        {QStringLiteral("/finance/billable-time"), [](Container& c) -> QWidget* { return new DeskFinBillablePage(c); }},
        {QStringLiteral("/finance/utilization"), [](Container& c) -> QWidget* { return new DeskFinUtilPage(c); }},
        {QStringLiteral("/settings/ratecard"), [](Container& c) -> QWidget* { return new DeskSetRateCardPage(c); }},
        {QStringLiteral("/reporting/members"), [](Container& c) -> QWidget* { return new DeskRepMembersPage(c); }},
        {QStringLiteral("/reporting/overview"), [](Container& c) -> QWidget* { return new DeskRepOverviewPage(c); }},
        {QStringLiteral("/reporting/projects"), [](Container& c) -> QWidget* { return new DeskRepProjectsPage(c); }},
        {QStringLiteral("/reporting/all-tasks"), [](Container& c) -> QWidget* { return new DeskRepTasksPage(c); }},
        {QStringLiteral("/reporting/progress-tracking"),
         [](Container& c) -> QWidget* { return new DeskRepProgressPage(c); }},
        {QStringLiteral("/reporting/time-sheet-logs"), [](Container& c) -> QWidget* { return new DeskTimeLogsPage(c); }},
        {QStringLiteral("/reporting/time-sheet-estimate-vs-actual"),
         [](Container& c) -> QWidget* { return new DeskEstVsActualPage(c); }},
        {QStringLiteral("/reporting/time-sheet-overview"), [](Container& c) -> QWidget* { return new DeskTimesheetPage(c); }},
        {QStringLiteral("/reporting/time-sheet-projects"),
         [](Container& c) -> QWidget* { return new DeskTimeProjectsPage(c); }},
        {QStringLiteral("/reporting/time-sheet-members"),
         [](Container& c) -> QWidget* { return new DeskTimeMembersPage(c); }},
        {QStringLiteral("/team-lead-reports/overview"), [](Container& c) -> QWidget* { return new DeskTeamLeadPage(c); }},
        {QStringLiteral("/admin-center/overview"), [](Container& c) -> QWidget* { return new DeskAdminOverviewPage(c); }},
        {QStringLiteral("/admin-center/users"), [](Container& c) -> QWidget* { return new DeskAdminUsersPage(c); }},
        {QStringLiteral("/admin-center/teams"), [](Container& c) -> QWidget* { return new DeskAdminTeamsPage(c); }},
        {QStringLiteral("/admin-center/projects"), [](Container& c) -> QWidget* { return new DeskAdminProjectsPage(c); }},
        {QStringLiteral("/admin-center/settings"), [](Container& c) -> QWidget* { return new DeskAdminSettingsPage(c); }},
        {QStringLiteral("/admin-center/security"), [](Container& c) -> QWidget* { return new DeskAdminSecurityPage(c); }},
        {QStringLiteral("/reporting/analytics"), [](Container& c) -> QWidget* { return new DeskAnAllReportsPage(c); }},
        {QStringLiteral("/reporting/analytics/time-in-status"),
         [](Container& c) -> QWidget* { return new DeskAnStatusTimePage(c); }},
        {QStringLiteral("/reporting/analytics/project-health"),
         [](Container& c) -> QWidget* { return new DeskAnProjectHealthPage(c); }},
        {QStringLiteral("/reporting/analytics/planned-vs-actual-tasks"),
         [](Container& c) -> QWidget* { return new DeskAnPlannedTasksPage(c); }},
        {QStringLiteral("/reporting/analytics/planned-vs-actual-milestones"),
         [](Container& c) -> QWidget* { return new DeskAnMilestonesPage(c); }},
        {QStringLiteral("/reporting/analytics/utilization"),
         [](Container& c) -> QWidget* { return new DeskAnUtilizationPage(c); }},
        {QStringLiteral("/reporting/analytics/time-report"),
         [](Container& c) -> QWidget* { return new DeskAnTimeReportPage(c); }},
        {QStringLiteral("/reporting/analytics/budget-tracking"),
         [](Container& c) -> QWidget* { return new DeskAnBudgetPage(c); }},
        {QStringLiteral("/settings/configuration"), [](Container& c) -> QWidget* { return new DeskSetConfigPage(c); }},
        {QStringLiteral("/settings/organization-currency"),
         [](Container& c) -> QWidget* { return new DeskSetCurrencyPage(c); }},
        {QStringLiteral("/settings/team-hierarchy"), [](Container& c) -> QWidget* { return new DeskSetHierarchyPage(c); }},
        {QStringLiteral("/settings/teams"), [](Container& c) -> QWidget* { return new DeskSetTeamsPage(c); }},
        {QStringLiteral("/settings/guest-members"), [](Container& c) -> QWidget* { return new DeskSetGuestsPage(c); }},
        {QStringLiteral("/settings/job-titles"),
         [](Container& c) -> QWidget* { return new DeskSetCatalogPage(c, CatalogKind::jobTitles); }},
        {QStringLiteral("/settings/departments"),
         [](Container& c) -> QWidget* { return new DeskSetCatalogPage(c, CatalogKind::departments); }},
        {QStringLiteral("/settings/practices"),
         [](Container& c) -> QWidget* { return new DeskSetCatalogPage(c, CatalogKind::practices); }},
        {QStringLiteral("/settings/clients"),
         [](Container& c) -> QWidget* { return new DeskSetCatalogPage(c, CatalogKind::clients); }},
        {QStringLiteral("/settings/categories"),
         [](Container& c) -> QWidget* { return new DeskSetCatalogPage(c, CatalogKind::categories); }},
        {QStringLiteral("/settings/labels"),
         [](Container& c) -> QWidget* { return new DeskSetCatalogPage(c, CatalogKind::labels); }},
        {QStringLiteral("/settings/integrations"),
         [](Container& c) -> QWidget* { return new DeskSetIntegrationsPage(c); }},
    };
    // The reference points to a function-local static, so it stays valid after the call and until
    // static objects are destroyed at program exit. The language guarantees that the
    // initialisation runs once, even if two threads arrive here together. The table is const, so
    // lookups cannot detach or change it. Being a hash, it does not keep the order in which the
    // entries are written: code that walks over it must not rely on that order, while lookups by
    // key are unaffected.
    return screens;
}

// Both pointers in the place must be set: area and page are dereferenced without a null check, on
// the lookup and again for the fallback. The result is a newly allocated widget on either path,
// and no parent is passed to it here, so the caller has to take ownership or hand it on.
// DeskShellFrame, for one, owns the page it shows and deletes it when another replaces it. That is
// why a page must not be cached and returned twice: the second caller could receive a widget that
// is already deleted.
QWidget* deskScreenFor(Container& container, const DeskPlace& place) {
    // Bound by reference, so the table is not copied. The first call pays for building all
    // entries, later ones only for the lookup. No page is constructed at this point, since the
    // entries are just functions waiting to be called.
    const auto& screens = deskBuiltScreens();
    // The key is the full location: area id "home" with page id "inbox" gives "/home/inbox", which
    // finds the builder of DeskInboxPage. There is no prefix matching, so "/reporting/analytics"
    // and "/reporting/analytics/velocity" are independent entries, and removing one does not make
    // its place fall back to the other. An iterator is used because it tells a missing entry from
    // a present one; value() would return an empty std::function for a missing key, and calling
    // that throws std::bad_function_call.
    const auto it = screens.constFind(place.area->location(*place.page));
    // Dereferencing a QHash iterator gives the value and not the key, so this calls the stored
    // builder at once. It runs the page's constructor before returning, and an exception thrown
    // there passes through to the caller, as nothing is caught here.
    if (it != screens.constEnd()) return (*it)(container);
    // Reached when the location has no entry, which is a normal case and not an error: a place can
    // be added to the navigation model before its screen is built. The page is given the area and
    // page themselves, as there is no entry to draw on. Once a builder is added under the same
    // location, the lookup above succeeds and this line is no longer reached for that place, with
    // no change needed here.
    return new ComingSoonPage(container, *place.area, *place.page);
}

}  // namespace tallowen
