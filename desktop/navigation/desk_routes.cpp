/*
 * Builds the application's route table: screen functions turn the parameters of a match into
 * constructor arguments, two lists pair them with patterns, and deskRouteTable() adds the frame
 * and the not-found screen. The first matching pattern wins, so order is the rule to keep: a fixed
 * path stands before a pattern with parameters that would also take it. The override puts the
 * table into the provider from which the router reads it.
 */
#include "desktop/navigation/desk_routes.h"


#include "core/state/state.h"
#include "desktop/navigation/desk_screen_map.h"
#include "desktop/pages/client_portal/documents/document_routes.h"
#include "desktop/pages/auth/desk_auth_routes.h"
#include "desktop/pages/client_portal/requests/approval_page.h"
#include "desktop/pages/client_portal/requests/change_request_page.h"
#include "desktop/pages/client_portal/clients/clients_page.h"
#include "desktop/pages/client_portal/discussions/discussions_page.h"
#include "desktop/pages/client_portal/projects/project_page.h"
#include "desktop/pages/client_portal/clients/workspace_page.h"
#include "desktop/pages/desk_link_page.h"
#include "desktop/pages/interim_page.h"
#include "desktop/pages/project/settings/desk_project_settings.h"
#include "desktop/pages/project/desk_project_page.h"
#include "desktop/pages/reporting/analytics/hub/hub_page.h"
#include "desktop/pages/project/roadmap/roadmap_dialogs.h"
#include "desktop/shell/desk_shell.h"
#include "core/utils/errors.h"
#include "core/widgets/tl_state_views.h"
#include "core/widgets/tl_window.h"
#include "features/tasks/presentation/task_fields_screen.h"
#include "features/time/presentation/task_time_views.h"
#include "features/time/presentation/timer_views.h"
#include "desktop/navigation/desk_router.h"
#include "l10n/gen/app_localizations.h"
#include "desktop/pages/client_portal/preview/preview_page.h"

namespace tallowen {

namespace {

using K = DeskPageKind;

QWidget* deskAnDashboardsScreen(const DeskRouteMatch&, Container& container) {
    return new DeskAnDashboardsPage(container);
}

QWidget* deskAnDashboardScreen(const DeskRouteMatch&, Container&) {
    return new DeskAnDashboardPage();
}

// A saved report: a new page for every template, so one saved report never starts from another's state.
QWidget* deskAnCustomReportScreen(const DeskRouteMatch& match, Container& container) {
    return new DeskAnCustomReportPage(container, match.param(QStringLiteral("id")));
}

// A change request, opened on the tab its location names; "convert" starts the conversion only as "1".
QWidget* deskCpChangeRequestScreen(const DeskRouteMatch& match, Container& container) {
    // A missing "tab" is passed on as none. A missing "convert" is none too, which compares
    // unequal to "1".
    return new DeskCpChangeRequestPage(container, match.param(QStringLiteral("id")),
                                       match.queryParam(QStringLiteral("tab")),
                                       match.queryParam(QStringLiteral("convert")) == QStringLiteral("1"));
}

// A portal project on the tab its location names; a new tab or project on the same route is taken in place.
QWidget* deskCpProjectScreen(const DeskRouteMatch& match, Container& container) {
    std::optional<QString> tab;
    // Two patterns lead here and only one has ":tab". param() gives an empty string for a missing
    // name, so the check is what turns "/client-portal/projects/7" into no tab rather than an
    // empty one.
    if (match.params.contains(QStringLiteral("tab"))) tab = match.param(QStringLiteral("tab"));
    return new DeskCpProjectPage(container, match.param(QStringLiteral("id")), tab);
}

// keyedByLocation starts as false; a route that needs it sets it on the returned value before
// joining the list.
DeskRoute route(const char* pattern, K kind, DeskScreenBuilder build, std::vector<DeskRoute> nested = {}) {
    return DeskRoute{QString::fromLatin1(pattern), kind, std::move(build), false, std::move(nested)};
}

QWidget* linkPage(const DeskRouteMatch& match, Container& container) {
    // Both link patterns share this builder and are told apart by the pattern's own text, so a
    // change to the "/t/" pattern in shellRoutes() must be made here too. match.route is set,
    // because the builder is reached through a matched route.
    if (match.route->pattern.startsWith(QLatin1String("/t/"))) {
        return new DeskLinkPage(container, TaskLink{match.param(QStringLiteral("taskId")),
                                                    match.queryParam(QStringLiteral("comment"))});
    }
    return new DeskLinkPage(container, CommentLink{match.param(QStringLiteral("commentId"))});
}

// These are searched before the shell routes, so a path listed here hides an equal one there. All
// are plain: they come in with the zoom, and a new path, such as another invite token, gets a new
// page.
std::vector<DeskRoute> outsideRoutes() {
    return {
        route("/splash", K::plain, deskSplashPage),
        route("/invite/team/:token", K::plain, deskInvitePage),
        route("/invite/project/:token", K::plain, deskInvitePage),
        route("/login", K::plain, deskLoginPage),
        route("/signup", K::plain, deskSignupPage),
        route("/forgot-password", K::plain, deskForgotPasswordPage),
        route("/setup", K::plain, deskSetupPage),
        route("/account/delete", K::plain, deskDeleteAccountPage),
    };
}

// The order of the pushes is the order of matching. A new client portal route belongs above the
// two general "/client-portal/:page/..." patterns, or they take its locations first.
std::vector<DeskRoute> shellRoutes() {
    std::vector<DeskRoute> routes;
    routes.push_back(route("/unauthorized", K::plain, deskUnauthorizedPage));
    DeskRoute task = route("/t/:taskId", K::plain, linkPage);
    // The query counts towards the key: "/t/9?comment=1" and "/t/9?comment=2" have the same path
    // but each gets a page of its own.
    task.keyedByLocation = true;
    routes.push_back(std::move(task));
    DeskRoute comment = route("/c/:commentId", K::plain, linkPage);
    comment.keyedByLocation = true;
    routes.push_back(std::move(comment));
    routes.push_back(route("/client-portal/preview", K::page, [](const DeskRouteMatch& match, Container& c) -> QWidget* {
        // The project comes from the query and is none when absent. Another project leaves the
        // page key unchanged, as that holds only the path.
        return new DeskCpPreviewPage(c, match.queryParam(QStringLiteral("project")));
    }));

    // Each place gives one route whose pattern is its own location. The builder copies the place,
    // since it runs long after this loop has ended.
    for (const DeskPlace& place : deskPlaces()) {
        routes.push_back(DeskRoute{place.area->location(*place.page), K::page,
                                   [place](const DeskRouteMatch&, Container& c) { return deskScreenFor(c, place); }});
    }

    routes.push_back(route("/reporting/analytics/dashboards", K::page, deskAnDashboardsScreen));
    routes.push_back(route("/reporting/analytics/dashboards/:id", K::page, deskAnDashboardScreen));
    routes.push_back(route("/reporting/analytics/custom/:id", K::page, deskAnCustomReportScreen));
    routes.push_back(route("/client-portal/clients/:id", K::page, [](const DeskRouteMatch& match, Container& c) -> QWidget* {
        // The client is part of the path and so of the page key; the tab is in the query and is
        // not.
        return new DeskCpWorkspacePage(c, match.param(QStringLiteral("id")), match.queryParam(QStringLiteral("tab")));
    }));
    routes.push_back(route("/client-portal/approvals/:id", K::page, [](const DeskRouteMatch& match, Container& c) -> QWidget* {
                               return new DeskCpApprovalPage(c, match.param(QStringLiteral("id")));
                           }));
    routes.push_back(route("/client-portal/change-requests/:id", K::page, deskCpChangeRequestScreen));
    // Going from discussion 4 to discussion 5 keeps the page key, so a DeskRouteAware screen is
    // handed the new match instead of being replaced.
    routes.push_back(route("/client-portal/discussions/:id", K::pageWithoutKey, [](const DeskRouteMatch& match, Container& c) -> QWidget* {
        return new DeskCpDiscussionsPage(c, std::nullopt, match.param(QStringLiteral("id")));
    }));
    // Stands before the ":id" pattern, which would otherwise match this path with "create" as the
    // id. The invoice pair below follows the same order.
    routes.push_back(route("/client-portal/quotes/create", K::page, deskCpQuoteCreateScreen));
    routes.push_back(route("/client-portal/quotes/:id", K::page, deskCpQuoteScreen));
    routes.push_back(route("/client-portal/invoices/create", K::page, deskCpInvoiceCreateScreen));
    // One segment longer than the invoice pattern below, so the two never compete. The general
    // three-part pattern further down would take it, though, reading "invoices" as the page and
    // "edit" as the tab.
    routes.push_back(route("/client-portal/invoices/:id/edit", K::page, deskCpInvoiceEditScreen));
    routes.push_back(route("/client-portal/invoices/:id", K::page, deskCpInvoiceScreen));
    // Two routes mean two page keys: moving between tabs keeps the key, while going from the
    // location without a tab to one with a tab changes it and builds a new page.
    routes.push_back(route("/client-portal/projects/:id", K::pageWithoutKey, deskCpProjectScreen));
    routes.push_back(route("/client-portal/projects/:id/:tab", K::pageWithoutKey, deskCpProjectScreen));
    const DeskScreenBuilder itemSoon = [](const DeskRouteMatch&, Container& c) -> QWidget* { return new DeskCpItemSoonPage(c); };
    // Takes what the client portal patterns above left over, with any page name and id. A path
    // with only a page name has too few segments and does not match.
    routes.push_back(route("/client-portal/:page/:id", K::pageWithoutKey, itemSoon));
    routes.push_back(route("/client-portal/:page/:id/:tab", K::pageWithoutKey, itemSoon));

    // Serves both a project and a task inside it; the whole match is handed on, and "taskId" is
    // among its parameters only for a task location.
    const DeskScreenBuilder project = [](const DeskRouteMatch& match, Container& c) -> QWidget* {
        return new DeskProjectPage(c, deskProjectInputs(match));
    };
    const DeskScreenBuilder taskFields = [](const DeskRouteMatch& match, Container& c) -> QWidget* {
        return new TlReadableWidth(
            new TaskFieldsScreen(c, match.param(QStringLiteral("projectId")), match.param(QStringLiteral("taskId"))), 680);
    };
    const DeskScreenBuilder taskTime = [](const DeskRouteMatch& match, Container& c) -> QWidget* {
        return new TaskTimeScreen(c, match.param(QStringLiteral("projectId")), match.param(QStringLiteral("taskId")));
    };
    const DeskScreenBuilder settings = [](const DeskRouteMatch& match, Container& c) -> QWidget* {
        // The statuses section is the roadmap's list of statuses, editable with the project's rights.
        return new DeskProjectSettings(c, match.param(QStringLiteral("projectId")),
                                       [](Container& cc, const QString& projectId, bool canEdit) -> QWidget* {
                                           return new DeskStatusesList(cc, projectId, canEdit);
                                       });
    };
    // Nested patterns are joined with their parents and matched whole, so
    // "/projects/5/tasks/9/time" gives projectId "5" and taskId "9" to the innermost screen.
    // Opening a task from its project changes the path, and with it the page key, so a new page is
    // built although the builder is the same.
    routes.push_back(route("/projects/:projectId", K::plain, project,
                           {route("settings", K::plain, settings),
                            route("tasks/:taskId", K::plain, project,
                                  {route("time", K::plain, taskTime),
                                   route("fields", K::plain, taskFields)})}));
    const DeskScreenBuilder timers = [](const DeskRouteMatch&, Container& c) -> QWidget* {
        Container* scope = &c;
        // The router is looked up when a location is followed, not when the screen is built. The
        // callback keeps a plain pointer to the container, which must therefore outlive the
        // screen.
        return new RunningTimersScreen(c, [scope](const QString& location) { scope->read(deskRouterProvider)->go(location); });
    };
    routes.push_back(route("/timers", K::plain, timers));
    return routes;
}

}  // namespace

DeskScreenBuilder deskInterimScreen(DeskLabel title, TlIcon glyph) {
    // The title and glyph are copied into the builder, which can run many times and makes a new
    // page each time.
    return [title, glyph](const DeskRouteMatch&, Container&) -> QWidget* { return new DeskInterimPage(title, glyph); };
}

DeskRouteTable deskRouteTable() {
    DeskRouteTable table;
    table.outside = outsideRoutes();
    table.shell = shellRoutes();
    // Runs when a shell location needs a frame and none is there, shown or prepared; the frame is
    // then kept until an outside location is shown.
    table.frame = [](Container& container) -> DeskShellFrame* { return new DeskShell(container); };
    // A location no route knows is the kit's "Not found" view, with the way to the person's first area.
    table.notFound = [](const DeskRouteMatch&, Container&) -> QWidget* {
        // The match has a null route here, so a builder in this place must not read match.route.
        return new TlErrorState(std::make_exception_ptr(NotFoundException()), false);
    };
    return table;
}

Override deskRouteTableOverride() {
    // The table is built when the provider's value is made, not when the override is created.
    return deskRouteTableProvider.overrideWith([](Ref) { return deskRouteTable(); });
}

}  // namespace tallowen
