// The navigation model: who sees which area and page, where a location belongs, and the first location.
#include <gtest/gtest.h>

#include <QSet>

#include "desktop/navigation/desk_nav.h"
#include "desktop/navigation/desk_screen_map.h"
#include "l10n/gen/app_localizations.h"
#include "tests/desktop/navigation/desk_users.h"

namespace tallowen {
namespace {

using namespace test;

// Keeps the order of deskAreas(), so comparing the result with a list checks the rail order as
// well as the access.
QStringList visibleAreas(const AuthUser& user) {
    QStringList ids;
    for (const DeskArea& area : deskAreas()) {
        if (area.isVisibleTo(user)) ids.push_back(area.id);
    }
    return ids;
}

// Flattens the groups into one list in display order. Group borders are lost, so tests that care
// about them look at the groups themselves.
QStringList pageIds(const QList<DeskGroup>& groups) {
    QStringList ids;
    for (const DeskGroup& g : groups) {
        for (const DeskPage& p : g.pages) ids.push_back(p.id);
    }
    return ids;
}

TEST(DeskNavModel, AreasInRailOrderWithEightySevenPlaces) {
    QStringList ids;
    for (const DeskArea& area : deskAreas()) ids.push_back(area.id);
    // The order matters beyond the rail: the places below start with the first area's first page
    // and end with the last area's last page.
    EXPECT_EQ(ids, QStringList({"home", "planner", "projects", "reporting", "finance", "client-portal",
                                "team-lead-reports", "settings", "admin-center"}));
    EXPECT_EQ(deskPlaces().size(), 87u);
    EXPECT_EQ(deskPlaces().front().area->location(*deskPlaces().front().page), "/home/overview");
    EXPECT_EQ(deskPlaces().back().area->location(*deskPlaces().back().page), "/admin-center/security");
    // Locations are unique even where page ids repeat across areas.
    QSet<QString> locations;
    // The set drops duplicates, so two places sharing a location would leave 86 entries instead of
    // 87. Page ids such as "overview" do repeat, and the area's part of the location keeps them
    // apart.
    for (const DeskPlace& place : deskPlaces()) locations.insert(place.area->location(*place.page));
    EXPECT_EQ(locations.size(), 87);
    EXPECT_TRUE(deskSettings().pinnedBottom && deskAdmin().pinnedBottom && deskSettings().dense);
    EXPECT_TRUE(deskHome().teamSwitcher && deskPlanner().teamSwitcher && deskProjects().teamSwitcher);
    EXPECT_FALSE(deskReporting().teamSwitcher);
}

// Each row gives the full list of areas for one user, so an area too many fails just like one
// missing. The rows show that rights do not simply stack: an owner or admin lacks
// team-lead-reports unless the role is "Team Lead", and that name is matched with its exact case,
// so "team lead" sees what a plain member sees.
TEST(DeskNavModel, AccessTable) {
    struct Case {
        const char* who;
        AuthUser user;
        QStringList areas;
    };
    const Case cases[] = {
        {"guest", guestUser(), {"projects", "settings"}},
        {"member", memberUser(), {"home", "projects", "settings"}},
        {"team lead", leadUser(), {"home", "projects", "team-lead-reports", "settings"}},
        {"owner", ownerUser(),
         {"home", "planner", "projects", "reporting", "finance", "client-portal", "settings", "admin-center"}},
        {"admin", adminUser(),
         {"home", "planner", "projects", "reporting", "finance", "client-portal", "settings", "admin-center"}},
        {"owner who leads", deskUser(true, false, false, "Team Lead"),
         {"home", "planner", "projects", "reporting", "finance", "client-portal", "team-lead-reports", "settings",
          "admin-center"}},
        {"role in other case", deskUser(false, false, false, "team lead"), {"home", "projects", "settings"}},
        {"no role", deskUser(false, false, false, nullptr), {"home", "projects", "settings"}},
    };
    // The name of the user is added to the message, since the lists alone would not tell which row
    // failed.
    for (const Case& c : cases) EXPECT_EQ(visibleAreas(c.user), c.areas) << c.who;
}

TEST(DeskNavModel, GroupsFor) {
    // A guest: only the overview of projects; the account pages, help and deletion in settings.
    EXPECT_EQ(pageIds(deskProjects().groupsFor(guestUser())), QStringList{"all-projects"});
    EXPECT_EQ(pageIds(deskSettings().groupsFor(guestUser())),
              QStringList({"profile", "notifications", "appearance", "password", "language-and-region",
                           "mobile-app", "help", "account-deletion"}));

    // A member: three groups with their headings, in order; the constants keep every page.
    const QList<DeskGroup> member = deskSettings().groupsFor(memberUser());
    // Asserted because the lines below index into the list. Four of the seven settings groups are
    // gone for a member, so a group's index here is not its index in the area.
    ASSERT_EQ(member.size(), 3);
    // Labels are pointers to members of AppLocalizations, so headings are compared by identity and
    // no language has to be loaded.
    EXPECT_EQ(member[0].label, &AppLocalizations::deskAccountPersonal);
    EXPECT_EQ(member[1].label, &AppLocalizations::deskHelpSupport);
    EXPECT_EQ(member[2].label, &AppLocalizations::deskDangerZone);
    // Read from the area after the filtering above: the full seven groups and 24 pages must still
    // be there, as later calls for other users start from them.
    EXPECT_EQ(deskSettings().groups.size(), 7);
    EXPECT_EQ(deskSettings().pages().size(), 24);
    EXPECT_EQ(pageIds(deskProjects().groupsFor(memberUser())),
              QStringList({"all-projects", "time-entries", "recurring-tasks", "files", "docs"}));

    // An owner sees everything of reports, with the group without heading first.
    const QList<DeskGroup> reports = deskReporting().groupsFor(ownerUser());
    ASSERT_EQ(reports.size(), 7);
    // A null label marks a group without a heading. Code that shows headings has to test for it
    // before resolving the label.
    EXPECT_EQ(reports[0].label, nullptr);
    EXPECT_EQ(pageIds(reports).size(), 20);
}

// The first location depends on the user as well as the area. It is not tied to a page called
// "overview": projects starts at all-projects, settings at profile and reporting at analytics.
TEST(DeskNavModel, FirstLocationFor) {
    EXPECT_EQ(deskProjects().firstLocationFor(guestUser()), "/projects/all-projects");
    EXPECT_EQ(deskSettings().firstLocationFor(memberUser()), "/settings/profile");
    EXPECT_EQ(deskFinance().firstLocationFor(ownerUser()), "/finance/overview");
    EXPECT_EQ(deskReporting().firstLocationFor(ownerUser()), "/reporting/analytics");
    EXPECT_EQ(deskTeamLead().firstLocationFor(leadUser()), "/team-lead-reports/overview");
}

// An area is found for each location here, even an empty one, while the page may be null. A page
// id can itself hold a slash, so "/reporting/analytics/velocity" splits into the area "reporting"
// and the page "analytics/velocity", and a query is cut off first. "/projects/3f2a/tasks/7"
// belongs to projects but names none of its pages.
TEST(DeskNavModel, PlaceOf) {
    struct Case {
        const char* location;
        const char* area;
        const char* page;  // null: no page
    };
    const Case cases[] = {
        {"/reporting/analytics/velocity", "reporting", "analytics/velocity"},
        {"/reporting/analytics/time-in-status?from=1", "reporting", "analytics/time-in-status"},
        {"/projects/3f2a/tasks/7", "projects", nullptr},
        {"/projects/files", "projects", "files"},
        {"/timers", "home", nullptr},
        {"/inbox", "home", nullptr},
        {"/inbox/overview", "home", nullptr},
        {"/account/password", "settings", nullptr},
        {"/unauthorized", "home", nullptr},
        {"/", "home", nullptr},
        {"", "home", nullptr},
        {"/nowhere/overview", "home", "overview"},  // an unknown area is home, whose page it may name
        {"/home/nowhere", "home", nullptr},
        {"/finance/overview", "finance", "overview"},
        {"/admin-center/overview", "admin-center", "overview"},
        {"/client-portal/invoices", "client-portal", "invoices"},
    };
    for (const Case& c : cases) {
        const DeskPlace place = deskPlaceOf(QString::fromLatin1(c.location));
        // The pointer is used on the next line, so a null area ends the whole test here, while the
        // plain expectations let the remaining rows run.
        ASSERT_NE(place.area, nullptr) << c.location;
        EXPECT_EQ(place.area->id, QString::fromLatin1(c.area)) << c.location;
        if (c.page) {
            ASSERT_NE(place.page, nullptr) << c.location;
            EXPECT_EQ(place.page->id, QString::fromLatin1(c.page)) << c.location;
        } else {
            EXPECT_EQ(place.page, nullptr) << c.location;
        }
    }
    // Lookups go through the area: the same page id gives distinct places.
    EXPECT_NE(deskPlaceOf("/finance/overview").page, deskPlaceOf("/home/overview").page);
}

TEST(DeskNavModel, LocationsAndWebAddress) {
    const DeskPage* status = deskReporting().page(QStringLiteral("analytics/time-in-status"));
    ASSERT_NE(status, nullptr);
    // The slash inside the page id is kept as a path separator and not encoded, in the location
    // and in the web address alike.
    EXPECT_EQ(deskReporting().location(*status), "/reporting/analytics/time-in-status");
    const QUrl web = deskReporting().webUrl(*status);
    EXPECT_TRUE(web.isValid());
    // The web address has the same path as the location with "/tallowen" in front, so a renamed
    // page id changes both.
    EXPECT_EQ(web.path(), "/tallowen/reporting/analytics/time-in-status");
}

TEST(DeskNavModel, PhasesAndLabels) {
    const auto l10n = lookupAppLocalizations(QLocale(QLocale::English));
    const DeskPage* exportPage = deskTeamLead().page(QStringLiteral("export"));
    ASSERT_NE(exportPage, nullptr);
    // The text is put together from two parts, the phase number and the phase's own label, and
    // both come from the page's phase.
    EXPECT_EQ(l10n->deskPhase(deskPhaseNumber(exportPage->phase), deskPhaseLabel(exportPage->phase, *l10n)),
              QStringLiteral("Phase 3 · Time & reports"));
    // The finance phase and the finance area must read the same, so a changed translation of one
    // has to be made in the other too.
    EXPECT_EQ(deskPhaseLabel(DeskPhase::finance, *l10n), deskLabel(*l10n, deskFinance().label));
    // Every label resolves to a text in every language, the "Team" heading too.
    for (const char* code : {"de", "en", "es", "pt", "sq"}) {
        const auto catalogue = lookupAppLocalizations(QLocale(QString::fromLatin1(code)));
        EXPECT_FALSE(catalogue->anNavGroupTeam().isEmpty());
        for (const DeskArea& area : deskAreas()) {
            EXPECT_FALSE(deskLabel(*catalogue, area.label).isEmpty());
            for (const DeskGroup& g : area.groups) {
                // Groups without a heading have no label to resolve, and calling through a null
                // member pointer would be undefined.
                if (g.label) {
                    EXPECT_FALSE(deskLabel(*catalogue, g.label).isEmpty());
                }
                for (const DeskPage& p : g.pages) EXPECT_FALSE(deskLabel(*catalogue, p.label).isEmpty()) << code;
            }
        }
    }
}

// The check runs one way only. Each key of the built screens must be the location of a place, so a
// mistyped key fails here, but a place may lack an entry, as the two at the end do.
TEST(DeskScreenMap, PlacesWithoutScreenShowComingSoon) {
    // No entry names a location outside the model.
    QSet<QString> locations;
    for (const DeskPlace& place : deskPlaces()) locations.insert(place.area->location(*place.page));
    for (auto it = deskBuiltScreens().cbegin(); it != deskBuiltScreens().cend(); ++it) {
        EXPECT_TRUE(locations.contains(it.key())) << it.key().toStdString();
    }
    EXPECT_FALSE(deskBuiltScreens().contains(QStringLiteral("/team-lead-reports/export")));
    EXPECT_FALSE(deskBuiltScreens().contains(QStringLiteral("/client-portal/preview")));
}

}  // namespace
}  // namespace tallowen
