/*
 * Builds the table of areas once, on the first call of deskAreas(), and derives the rest from it:
 * look-ups by location, the part a user may see, the flat list of places. The table is constant
 * afterwards, which is what lets deskPlaces() and deskPlaceOf() hand out plain pointers into it.
 * Visibility has two levels, the access of the area and that of each page, and groupsFor() applies
 * just the second. deskPlaceOf() finds a place without asking who the user is, so access has to be
 * checked separately.
 */
#include "desktop/navigation/desk_nav.h"

#include <QStringList>
#include <algorithm>

#include "core/utils/build_settings.h"
#include "features/auth/data/auth_user.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

using L = AppLocalizations;

// Glyphs of the Material Icons font.
namespace icon {
// Names for the glyphs used in the table below. Several are shared: speed, for one, stands for the
// workload page, for utilization and for some of the overviews, so changing a value here changes
// all the places that use it.
constexpr TlIcon home{0xe88a}, eventNote{0xe616}, folder{0xe2c7}, barChart{0xe26b}, payments{0xef63};
constexpr TlIcon people{0xe7fb}, starOutline{0xe83a}, settings{0xe8b8}, adminPanel{0xef3d};
constexpr TlIcon gridView{0xe9b0}, bulletedList{0xe241}, calendar{0xe935}, inbox{0xe156}, schedule{0xe8b5};
constexpr TlIcon checklist{0xe6b1}, groups{0xf233}, tableChart{0xe265}, timeline{0xe922}, speed{0xe9e4};
constexpr TlIcon timer{0xe425}, repeat{0xe040}, folderOpen{0xe2c8}, description{0xe873}, copyAll{0xe14d};
constexpr TlIcon apps{0xe5c3}, heartOutline{0xe87e}, checkBox{0xe834}, flag{0xe153}, money{0xe227};
constexpr TlIcon trendingUp{0xe8e5}, stackedLine{0xf22b}, timeLapse{0xe422}, pieChart{0xe6c4};
constexpr TlIcon receipt{0xe8b0}, explore{0xe87a}, workspaces{0xe1a0}, factCheck{0xf0c5}, swap{0xe8d4};
constexpr TlIcon forum{0xe0bf}, requestQuote{0xf1b6}, history{0xe889}, visibility{0xe8f4}, download{0xf090};
constexpr TlIcon personOutline{0xe7ff}, bell{0xe7f4}, palette{0xe40a}, lock{0xe897}, language{0xe894};
constexpr TlIcon smartphone{0xe32c}, apartment{0xea40}, hub{0xe9f4}, work{0xe8f9}, personAdd{0xe7fe};
constexpr TlIcon badge{0xea67}, accountTree{0xe97a}, sell{0xf05b}, category{0xe574}, libraryCheck{0xe9b7};
constexpr TlIcon priceChange{0xf04a}, currencyExchange{0xeb70}, extension{0xe87b}, tune{0xe429};
constexpr TlIcon helpOutline{0xe8fd}, deleteOutline{0xe92e}, shield{0xe9e0};
}  // namespace icon

// The id becomes part of the location and of the web address as it stands, and is compared
// exactly, so it is written in the form the URL has.
DeskPage page(const char* id, TlIcon glyph, DeskLabel label, DeskPhase phase, DeskAccess access) {
    return DeskPage{QString::fromLatin1(id), glyph, label, phase, access};
}

// A group whose pages share phase and access.
DeskGroup group(DeskLabel heading, DeskPhase phase, DeskAccess access,
                std::initializer_list<std::tuple<const char*, TlIcon, DeskLabel>> pages) {
    // The heading may be null, which gives a group without one; the pages are added in the order
    // written, which is the order shown and the order in which a first page is chosen.
    DeskGroup g{heading, {}};
    for (const auto& [id, glyph, label] : pages) g.pages.push_back(page(id, glyph, label, phase, access));
    return g;
}

// The order of the areas is a contract: deskHome() to deskAdmin() pick them by position, and the
// first area a user may see becomes the landing place. An area put in or moved here needs the same
// change in those functions.
std::vector<DeskArea> buildAreas() {
    using P = DeskPhase;
    using A = DeskAccess;
    std::vector<DeskArea> areas;
    areas.reserve(9);

    // The values after the groups are, in field order, access, pinnedBottom, teamSwitcher and
    // dense. The pages are open to everyone because the area itself already keeps guests out; a
    // page's access needs to say only what it asks beyond its area.
    areas.push_back({"home", icon::home, &L::deskHome,
                     {group(nullptr, P::dailyWork, A::everyone,
                            {{"overview", icon::gridView, &L::deskOverview},
                             {"my-tasks", icon::bulletedList, &L::deskMyTasks},
                             {"calendar", icon::calendar, &L::deskCalendar},
                             {"inbox", icon::inbox, &L::deskInbox},
                             {"log-time", icon::schedule, &L::deskLogTime},
                             {"todo", icon::checklist, &L::deskTodoList},
                             {"my-team", icon::groups, &L::deskMyTeam}})},
                     A::notGuests, false, true, false});

    // As in the home area, the pages add no limit of their own: the owner-or-administrator rule
    // stands on the area alone.
    areas.push_back({"planner", icon::eventNote, &L::deskPlanner,
                     {group(nullptr, P::planning, A::everyone,
                            {{"schedule", icon::tableChart, &L::deskSchedule},
                             {"timeline", icon::timeline, &L::deskTimeline},
                             {"workload", icon::speed, &L::deskWorkload}})},
                     A::ownerOrAdmin, false, true, false});

    // Built page by page, since phase and access differ within the one group. The area is open to
    // everyone and so is its first page: a guest who is neither owner nor administrator sees
    // all-projects and nothing else here. That page must stay open, because such a guest has no
    // earlier area to land on.
    areas.push_back({"projects", icon::folder, &L::deskProjects,
                     {DeskGroup{nullptr,
                                {page("all-projects", icon::gridView, &L::deskOverview, P::dailyWork, A::everyone),
                                 page("time-entries", icon::timer, &L::deskTimeEntries, P::timeReports, A::notGuests),
                                 page("recurring-tasks", icon::repeat, &L::deskRecurringTasks, P::planning,
                                      A::notGuests),
                                 page("files", icon::folderOpen, &L::deskTabFiles, P::dailyWork, A::notGuests),
                                 page("docs", icon::description, &L::deskTabDocs, P::dailyWork, A::notGuests),
                                 page("templates", icon::copyAll, &L::deskTemplates, P::dailyWork,
                                      A::ownerOrAdmin)}}},
                     A::everyone, false, true, false});

    const P reports = P::timeReports;
    // An id may hold a slash: "analytics/velocity" has the location
    // "/reporting/analytics/velocity", and "analytics" is a page of its own beside it. Ids must be
    // unique across all the groups of an area, as the look-up stops at the first match; hence
    // "projects" in one group and "time-sheet-projects" in another.
    areas.push_back({"reporting", icon::barChart, &L::deskReports,
                     {group(nullptr, reports, A::everyone, {{"analytics", icon::apps, &L::anAllReports}}),
                      group(&L::deskProjects, reports, A::everyone,
                            {{"analytics/project-health", icon::heartOutline, &L::anProjectHealth},
                             {"analytics/planned-vs-actual-tasks", icon::checkBox, &L::anPlannedVsActualTasks},
                             {"analytics/planned-vs-actual-milestones", icon::flag,
                              &L::anPlannedVsActualMilestones}}),
                      group(&L::anNavGroupTeam, reports, A::everyone,
                            {{"analytics/utilization", icon::speed, &L::anUtilization}}),
                      group(&L::anNavGroupTimeBilling, reports, A::everyone,
                            {{"analytics/time-report", icon::schedule, &L::anTimeReport},
                             {"analytics/budget-tracking", icon::money, &L::anBudgetTracking}}),
                      group(&L::anNavGroupFlowAnalytics, reports, A::everyone,
                            {{"analytics/velocity", icon::trendingUp, &L::anVelocity},
                             {"analytics/cumulative-flow", icon::stackedLine, &L::anCumulativeFlow},
                             {"analytics/time-in-status", icon::timeLapse, &L::anTimeInStatus}}),
                      group(&L::deskClassicReports, reports, A::everyone,
                            {{"overview", icon::speed, &L::deskOverview},
                             {"projects", icon::gridView, &L::deskProjects},
                             {"members", icon::groups, &L::deskTabMembers},
                             {"all-tasks", icon::bulletedList, &L::deskPwColTasks},
                             {"progress-tracking", icon::trendingUp, &L::deskProgressTracking}}),
                      group(&L::deskTimeReports, reports, A::everyone,
                            {{"time-sheet-overview", icon::calendar, &L::deskTimesheet},
                             {"time-sheet-projects", icon::folder, &L::deskProjects},
                             {"time-sheet-members", icon::groups, &L::deskTabMembers},
                             {"time-sheet-estimate-vs-actual", icon::barChart, &L::deskEstimateVsActual},
                             {"time-sheet-logs", icon::description, &L::deskTimeLogs}})},
                     A::ownerOrAdmin, false, false, false});

    // Ids need to be unique within their area only: "overview" here and "overview" in the home
    // area are told apart by the first segment of the location.
    areas.push_back({"finance", icon::payments, &L::deskPfFinance,
                     {group(nullptr, P::finance, A::everyone,
                            {{"overview", icon::gridView, &L::deskOverview},
                             {"profitability", icon::trendingUp, &L::deskProfitability},
                             {"budgets", icon::pieChart, &L::deskBudgets},
                             {"invoices", icon::receipt, &L::deskInvoices},
                             {"expenses", icon::description, &L::deskExpenses},
                             {"billable-time", icon::schedule, &L::deskBillableTime},
                             {"utilization", icon::speed, &L::deskFinUtilization},
                             {"forecasts", icon::explore, &L::deskForecasts}})},
                     A::ownerOrAdmin, false, false, false});

    // The page "settings" lives at "/client-portal/settings" and does not clash with the settings
    // area, because just the first segment is compared with area ids.
    areas.push_back({"client-portal", icon::people, &L::deskClients,
                     {group(nullptr, P::clientPortal, A::everyone,
                            {{"overview", icon::speed, &L::deskOverview},
                             {"clients", icon::workspaces, &L::deskClients},
                             {"projects", icon::folder, &L::deskProjects},
                             {"approvals", icon::factCheck, &L::deskCplTypeApprovals},
                             {"change-requests", icon::swap, &L::deskChangeRequests},
                             {"discussions", icon::forum, &L::deskDiscussions},
                             {"quotes", icon::requestQuote, &L::deskQuotes},
                             {"invoices", icon::receipt, &L::deskInvoices},
                             {"audit-log", icon::history, &L::deskAuditLog},
                             {"settings", icon::settings, &L::deskPortalSettings},
                             {"preview", icon::visibility, &L::deskClientPortal}})},
                     A::ownerOrAdmin, false, false, false});

    // The one area tied to a role name: an owner or administrator without that role does not see
    // it, while a team lead sees it without being either.
    areas.push_back({"team-lead-reports", icon::starOutline, &L::deskTeamReports,
                     {group(nullptr, P::timeReports, A::everyone,
                            {{"overview", icon::speed, &L::deskOverview},
                             {"export", icon::download, &L::deskExport}})},
                     A::teamLead, false, false, false});

    // A delivery phase, not an access rule; the settings area and the admin centre share it.
    const P admin = P::settingsAdmin;
    // Open to everyone, so here the groups carry the restriction. A user who is neither owner nor
    // administrator keeps three of the seven groups (personal account, help, danger zone), eight
    // pages in all; groupsFor() drops the other four together with their headings.
    areas.push_back({"settings", icon::settings, &L::deskSettings,
                     {group(&L::deskAccountPersonal, admin, A::everyone,
                            {{"profile", icon::personOutline, &L::profile},
                             {"notifications", icon::bell, &L::deskNotifications},
                             {"appearance", icon::palette, &L::deskAppearance},
                             {"password", icon::lock, &L::deskChangePassword},
                             {"language-and-region", icon::language, &L::deskLanguageRegion},
                             {"mobile-app", icon::smartphone, &L::deskMobileApp}}),
                      group(&L::deskWorkspaceSetup, admin, A::ownerOrAdmin,
                            {{"clients", icon::workspaces, &L::deskClients},
                             {"departments", icon::apartment, &L::deskScDepartmentsTitle},
                             {"practices", icon::hub, &L::deskPractices},
                             {"job-titles", icon::work, &L::deskJobTitles},
                             {"team-members", icon::personAdd, &L::deskTeamMembers},
                             {"guest-members", icon::badge, &L::deskGuestMembers},
                             {"team-hierarchy", icon::accountTree, &L::deskTeamHierarchy},
                             {"teams", icon::groups, &L::deskTeams}}),
                      group(&L::deskProjectWorkflow, admin, A::ownerOrAdmin,
                            {{"labels", icon::sell, &L::deskLabels},
                             {"categories", icon::category, &L::deskCategories},
                             {"project-templates", icon::copyAll, &L::deskProjectTemplates},
                             {"task-templates", icon::libraryCheck, &L::deskTaskTemplates}}),
                      group(&L::deskFinancialBilling, admin, A::ownerOrAdmin,
                            {{"ratecard", icon::priceChange, &L::deskRateCard},
                             {"organization-currency", icon::currencyExchange, &L::lptCurrency}}),
                      group(&L::deskSystemIntegrations, admin, A::ownerOrAdmin,
                            {{"integrations", icon::extension, &L::deskIntegrations},
                             {"configuration", icon::tune, &L::deskConfiguration}}),
                      group(&L::deskHelpSupport, admin, A::everyone, {{"help", icon::helpOutline, &L::deskMenuHelp}}),
                      group(&L::deskDangerZone, admin, A::everyone,
                            {{"account-deletion", icon::deleteOutline, &L::deskDeleteAccount}})},
                     A::everyone, true, false, true});

    // Restricted as a whole by the area's access, so its pages are marked open to everyone. Being
    // last in the table, it is reached by index 8.
    areas.push_back({"admin-center", icon::adminPanel, &L::deskAdminCenter,
                     {group(nullptr, admin, A::everyone,
                            {{"overview", icon::gridView, &L::deskOverview},
                             {"users", icon::personOutline, &L::deskUsers},
                             {"teams", icon::groups, &L::deskTeams},
                             {"projects", icon::folder, &L::deskProjects},
                             {"settings", icon::settings, &L::deskUtilizationSettings},
                             {"security", icon::shield, &L::deskSecurity}})},
                     A::ownerOrAdmin, true, false, false});
    return areas;
}

// The path segments of a location, percent-decoded: none for "" and "/"; the query is not part of them.
QStringList pathSegments(const QString& location) {
    // The path is split while still encoded and decoded segment by segment, so that an encoded
    // slash does not split a segment: "/projects/a%2Fb" gives "projects" and "a/b", where decoding
    // first would give three segments.
    const QString path = QUrl(location).path(QUrl::FullyEncoded);
    if (path.isEmpty() || path == u"/") return {};
    QStringList segments = path.split(QLatin1Char('/'));
    // The leading slash yields an empty first piece: "/home/inbox" splits into "", "home",
    // "inbox". An empty piece at the end is kept, so "/home/" gives "home" and "", and the empty
    // id then matches no page.
    if (!segments.isEmpty() && segments.first().isEmpty()) segments.removeFirst();
    for (QString& segment : segments) segment = QUrl::fromPercentEncoding(segment.toUtf8());
    return segments;
}

}  // namespace

QString deskLabel(const AppLocalizations& l10n, DeskLabel label) {
    // A null label, as in a group without heading, gives an empty text instead of a call through a
    // null pointer.
    return label ? (l10n.*label)() : QString();
}

// The switch has no default, so a compiler can warn when a new access value is not handled; a
// value outside the list falls through to the refusal at the end.
bool deskAccessAllows(DeskAccess access, const AuthUser& user) {
    switch (access) {
        case DeskAccess::everyone:
            return true;
        case DeskAccess::notGuests:
            return !user->isGuest;
        case DeskAccess::ownerOrAdmin:
            return user->owner || user->isAdmin;
        case DeskAccess::teamLead:
            // The role name may be absent, so it is tested before it is read. The comparison is
            // exact, case included: "team lead" does not pass.
            return user->roleName && *user->roleName == u"Team Lead";
    }
    return false;
}

int deskPhaseNumber(DeskPhase phase) {
    // Counts from the enum's order: dailyWork is 0 and gives 1, settingsAdmin is 5 and gives 6.
    // Reordering the enum renumbers the phases.
    return int(phase) + 1;
}

// Finance and the client portal have no phase text of their own; they borrow the texts that the
// finance area and the portal's preview page use as labels.
QString deskPhaseLabel(DeskPhase phase, const AppLocalizations& l10n) {
    switch (phase) {
        case DeskPhase::dailyWork:
            return l10n.deskPhaseDailyWork();
        case DeskPhase::planning:
            return l10n.deskPhasePlanning();
        case DeskPhase::timeReports:
            return l10n.deskPhaseTimeReports();
        case DeskPhase::finance:
            return l10n.deskPfFinance();
        case DeskPhase::clientPortal:
            return l10n.deskClientPortal();
        case DeskPhase::settingsAdmin:
            return l10n.deskPhaseSettingsAdmin();
    }
    return {};
}

// The result is a new list, so a pointer to one of its pages lasts only as long as that list. Use
// page() or deskPlaces() where a lasting pointer is needed.
QList<DeskPage> DeskArea::pages() const {
    QList<DeskPage> all;
    for (const DeskGroup& g : groups) all += g.pages;
    return all;
}

// The counterpart of deskPlaceOf(): for a page of this area, the location built here leads back to
// the same area and page.
QString DeskArea::location(const DeskPage& p) const {
    return QLatin1Char('/') + id + QLatin1Char('/') + p.id;
}

// Works on copies and leaves the table untouched; the order of groups and pages is kept, which
// firstLocationFor() relies on.
QList<DeskGroup> DeskArea::groupsFor(const AuthUser& user) const {
    QList<DeskGroup> visible;
    for (const DeskGroup& g : groups) {
        DeskGroup kept{g.label, {}};
        for (const DeskPage& p : g.pages) {
            if (deskAccessAllows(p.access, user)) kept.pages.push_back(p);
        }
        // A group is added only once its pages are known, so that no heading is shown above an
        // empty list.
        if (!kept.pages.isEmpty()) visible.push_back(std::move(kept));
    }
    return visible;
}

bool DeskArea::isVisibleTo(const AuthUser& user) const {
    return deskAccessAllows(access, user);
}

// In the settings area this is "/settings/profile" for any user, because the first group is open
// to everyone. It does not ask whether the area itself is visible.
QString DeskArea::firstLocationFor(const AuthUser& user) const {
    const QList<DeskGroup> visible = groupsFor(user);
    // Every area has a page open to everyone, so there is always a first page.
    return visible.isEmpty() ? location(groups.first().pages.first()) : location(visible.first().pages.first());
}

QUrl DeskArea::webUrl(const DeskPage& p) const {
    // All slashes at the end of the base are cut, since the path added next starts with one; the
    // address then has a single slash at the joint however the setting is written.
    QString base = build_settings::webAppUrl();
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    return QUrl(base + QStringLiteral("/tallowen/") + id + QLatin1Char('/') + p.id);
}

// Searches by exact id and ignores access; callers decide whether the user may see the page. The
// pointer goes into this area's own groups and is valid as long as they are.
const DeskPage* DeskArea::page(const QString& pageId) const {
    for (const DeskGroup& g : groups) {
        for (const DeskPage& p : g.pages) {
            if (p.id == pageId) return &p;
        }
    }
    return nullptr;
}

const std::vector<DeskArea>& deskAreas() {
    // A static local is built by the first caller, and the language makes others wait until it is
    // complete, so no one sees half a table.
    static const std::vector<DeskArea> areas = buildAreas();
    return areas;
}

// These positions repeat the order in buildAreas(); operator[] checks no bounds, so the table must
// hold all nine.
const DeskArea& deskHome() { return deskAreas()[0]; }
const DeskArea& deskPlanner() { return deskAreas()[1]; }
const DeskArea& deskProjects() { return deskAreas()[2]; }
const DeskArea& deskReporting() { return deskAreas()[3]; }
const DeskArea& deskFinance() { return deskAreas()[4]; }
const DeskArea& deskClientPortal() { return deskAreas()[5]; }
const DeskArea& deskTeamLead() { return deskAreas()[6]; }
const DeskArea& deskSettings() { return deskAreas()[7]; }
const DeskArea& deskAdmin() { return deskAreas()[8]; }

const std::vector<DeskPlace>& deskPlaces() {
    static const std::vector<DeskPlace> places = [] {
        std::vector<DeskPlace> all;
        // The loops go by reference on purpose: the addresses stored must be those of the table's
        // own elements. A loop over copies would leave pointers to objects that are gone after
        // each step.
        for (const DeskArea& area : deskAreas()) {
            for (const DeskGroup& g : area.groups) {
                for (const DeskPage& p : g.pages) all.push_back({&area, &p});
            }
        }
        return all;
    }();
    return places;
}

// For example, "/reporting/analytics/velocity" gives the reporting area and its velocity page, and
// "/settings" gives the settings area with a null page. An empty location has an empty key, which
// matches no area id, and ends at home with a null page.
DeskPlace deskPlaceOf(const QString& location) {
    const QStringList segments = pathSegments(location);
    QString key = segments.isEmpty() ? QString() : segments.first();
    bool aliased = true;
    if (key == u"inbox" || key == u"timers") {
        key = QStringLiteral("home");
    } else if (key == u"account") {
        key = QStringLiteral("settings");
    } else {
        aliased = false;
    }
    const auto& areas = deskAreas();
    const auto it = std::find_if(areas.begin(), areas.end(), [&](const DeskArea& a) { return a.id == key; });
    const DeskArea& area = it == areas.end() ? deskHome() : *it;
    // After an alias the rest is not looked up: "/account/password" gives the settings area with a
    // null page, although that area has a page "password". deskRedirect() is what turns such a
    // path into the page's real location.
    if (segments.size() < 2 || aliased) return {&area, nullptr};
    // Joining the remaining segments again is what lets ids of two segments match.
    return {&area, area.page(segments.mid(1).join(QLatin1Char('/')))};
}

}  // namespace tallowen
