#pragma once
// The navigation model: the nine areas of the signed-in window, each made of groups of pages, and the rule
// that decides who may see an area or a page. Fixed data, built once on first use, and a few look-ups; no
// state, no input or output. A place's location is "/" + area id + "/" + page id.
//
//   const DeskPlace place = deskPlaceOf(path);          // area always set, page may be null
//   for (const DeskGroup& group : place.area->groupsFor(user)) ...
//   deskLabel(l10n, place.page->label);                  // labels resolve when shown
#include <QList>
#include <QString>
#include <QUrl>
#include <vector>

#include "core/theme/tl_icon.h"

namespace tallowen {

class AppLocalizations;
class AuthUser;

// A text of the catalogue, resolved at the moment of display so that it follows the current language.
using DeskLabel = QString (AppLocalizations::*)() const;
QString deskLabel(const AppLocalizations& l10n, DeskLabel label);

// Who may see an area or a page, in this order.
enum class DeskAccess { everyone, notGuests, ownerOrAdmin, teamLead };
// everyone: always; notGuests: not a guest; ownerOrAdmin: the owner or an administrator; teamLead: the role
// name is exactly "Team Lead" (owners and administrators pass only with that role name).
bool deskAccessAllows(DeskAccess access, const AuthUser& user);

// The delivery phases of the desktop application.
enum class DeskPhase { dailyWork, planning, timeReports, finance, clientPortal, settingsAdmin };
// 1 to 6, in the order above.
int deskPhaseNumber(DeskPhase phase);
QString deskPhaseLabel(DeskPhase phase, const AppLocalizations& l10n);

struct DeskPage {
    QString id;  // one segment ("overview"), or two for the analytics pages ("analytics/velocity")
    TlIcon icon;
    DeskLabel label = nullptr;
    DeskPhase phase = DeskPhase::dailyWork;
    DeskAccess access = DeskAccess::everyone;
};

struct DeskGroup {
    DeskLabel label = nullptr;  // null for a group without heading
    QList<DeskPage> pages;
};

struct DeskArea {
    QString id;  // the first segment of the area's locations
    TlIcon icon;
    DeskLabel label = nullptr;
    QList<DeskGroup> groups;
    DeskAccess access = DeskAccess::everyone;
    bool pinnedBottom = false;  // the rail shows it in its bottom block
    bool teamSwitcher = false;  // the sidebar shows its team-switch button
    bool dense = false;         // the sidebar uses its compact spacing

    // Every page of every group, in order.
    QList<DeskPage> pages() const;
    // "/" + id + "/" + page id; the page need not belong to the area.
    QString location(const DeskPage& page) const;
    // The groups with only the pages the user may see; groups left empty are dropped. The area's own access
    // is not applied (callers check isVisibleTo first).
    QList<DeskGroup> groupsFor(const AuthUser& user) const;
    bool isVisibleTo(const AuthUser& user) const;
    // The location of the first page of the first group that groupsFor gives.
    QString firstLocationFor(const AuthUser& user) const;
    // The same page in the web application: its base address + "/tallowen/" + id + "/" + page id.
    QUrl webUrl(const DeskPage& page) const;
    // The page of that id (pointing into the constant tables), or null.
    const DeskPage* page(const QString& pageId) const;
};

// An area and one of its pages. Pointers into the constant tables: they stay valid for the run.
struct DeskPlace {
    const DeskArea* area = nullptr;
    const DeskPage* page = nullptr;
};

// The nine areas in rail order: home, planner, projects, reporting, finance, client portal, team-lead
// reports, settings, admin centre.
const std::vector<DeskArea>& deskAreas();
const DeskArea& deskHome();
const DeskArea& deskPlanner();
const DeskArea& deskProjects();
const DeskArea& deskReporting();
const DeskArea& deskFinance();
const DeskArea& deskClientPortal();
const DeskArea& deskTeamLead();
const DeskArea& deskSettings();
const DeskArea& deskAdmin();

// Every place: each area in order, each of its pages in order (87 in all).
const std::vector<DeskPlace>& deskPlaces();

// The area and page of a location path. The first segment picks the area ("inbox" and "timers" stand for
// home, "account" for settings; anything else unknown is home); the rest names the page, unless the first
// segment was one of those aliases. The page is null when nothing matches.
DeskPlace deskPlaceOf(const QString& location);

}  // namespace tallowen
