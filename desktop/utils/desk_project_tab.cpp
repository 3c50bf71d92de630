/*
 * Turns a project page's tab, document and task into its location, and the "tab" text of a
 * location back into a tab. deskProjectTabWire is the one table of wire names: reading compares
 * against the same names that writing puts out, so a tab written by deskProjectLocation reads back
 * as itself. DeskProjectNav changes nothing: its methods build a new location from the current
 * inputs, and the caller has to go there.
 */
#include "desktop/utils/desk_project_tab.h"

#include <QUrlQuery>

#include "core/utils/routes.h"
#include "l10n/gen/app_localizations.h"

namespace tallowen {

namespace {

using T = DeskProjectTab;

// deskProjectTabFromWire searches only this array. A tab added to the enum and not here could
// still be written to a location, but would read back as the task list.
constexpr T kAllTabs[] = {T::backlog, T::taskList, T::board,   T::roadmap,  T::workload, T::insights, T::files,
                          T::members, T::updates,  T::docs,    T::releases, T::reports,  T::finance};

}  // namespace

QString deskProjectTabWire(DeskProjectTab tab) {
    switch (tab) {
        case T::backlog: return QStringLiteral("backlog");
        case T::taskList: return QStringLiteral("tasks-list");
        case T::board: return QStringLiteral("board");
        case T::roadmap: return QStringLiteral("roadmap");
        case T::workload: return QStringLiteral("workload");
        case T::insights: return QStringLiteral("project-insights-member-overview");
        case T::files: return QStringLiteral("all-attachments");
        case T::members: return QStringLiteral("members");
        case T::updates: return QStringLiteral("updates");
        case T::docs: return QStringLiteral("docs");
        case T::releases: return QStringLiteral("releases");
        case T::reports: return QStringLiteral("reports");
        case T::finance: return QStringLiteral("finance");
    }
    // Reached only by a value that is none of the enumerators. The switch has no default, so a
    // compiler can warn when a new tab gets no name.
    return QStringLiteral("tasks-list");
}

// The comparison is exact and case-sensitive: "board" gives the board, "Board" falls through to
// the task list.
DeskProjectTab deskProjectTabFromWire(const std::optional<QString>& text) {
    if (!text) return T::taskList;
    for (const T tab : kAllTabs)
        if (deskProjectTabWire(tab) == *text) return tab;
    return T::taskList;
}

// Decides only what the bar offers. Reading a location does not consult these lists.
QList<DeskProjectTab> deskProjectTabsFor(bool isSoftware) {
    if (isSoftware)
        return {T::backlog, T::board,    T::releases, T::reports, T::taskList, T::roadmap,
                T::insights, T::files, T::members,  T::updates, T::docs};
    return {T::taskList, T::board, T::roadmap, T::workload, T::insights,
            T::files,    T::members, T::updates, T::docs,   T::finance};
}

QString deskProjectTabLabel(const AppLocalizations& l10n, DeskProjectTab tab, bool isSoftware) {
    switch (tab) {
        case T::backlog: return l10n.deskTabBacklog();
        case T::taskList: return isSoftware ? l10n.deskTabList() : l10n.deskTabTaskList();
        case T::board: return l10n.deskTabBoard();
        case T::roadmap: return l10n.deskTabRoadmap();
        case T::workload: return l10n.deskWorkload();
        case T::insights: return l10n.deskTabInsights();
        case T::files: return l10n.deskTabFiles();
        case T::members: return l10n.deskTabMembers();
        case T::updates: return l10n.deskTabUpdates();
        case T::docs: return l10n.deskTabDocs();
        case T::releases: return l10n.deskRlTitle();
        case T::reports: return l10n.deskTabReports();
        case T::finance: return l10n.deskPfFinance();
    }
    return {};
}

DeskProjectTab deskResolveProjectTab(const std::optional<QString>& tabInput, bool isSoftware) {
    // Only an absent tab opens the backlog. An unknown text such as "xyz" goes on to
    // deskProjectTabFromWire and gives the task list in software projects too.
    if (!tabInput && isSoftware) return T::backlog;
    return deskProjectTabFromWire(tabInput);
}

QString deskProjectLocation(const QString& projectId, DeskProjectTab tab, const std::optional<QString>& docId,
                            const std::optional<QString>& taskId) {
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("tab"), deskProjectTabWire(tab));
    // With the board tab, document "d1" and task "t1" the query is "tab=board&task=t1".
    if (tab == T::docs && docId) query.addQueryItem(QStringLiteral("doc"), *docId);
    if (taskId) query.addQueryItem(QStringLiteral("task"), *taskId);
    // Ids from outside are encoded: a "&" or "#" in one never adds a parameter or ends the query.
    return Routes::project(projectId) + u'?' + query.toString(QUrl::FullyEncoded);
}

QString DeskProjectNav::selectTab(DeskProjectTab next) const {
    return deskProjectLocation(inputs.projectId, next, std::nullopt, inputs.taskId);
}

QString DeskProjectNav::openTask(const QString& taskId) const {
    // tab() is the resolved tab, so a software page opened without "tab" gets "tab=backlog"
    // written out here.
    return deskProjectLocation(inputs.projectId, tab(), inputs.docId, taskId);
}

QString DeskProjectNav::closeTask() const {
    return deskProjectLocation(inputs.projectId, tab(), inputs.docId, std::nullopt);
}

QString DeskProjectNav::openDocument(const QString& docId) const {
    // The id reaches the location only while the current tab is docs, since deskProjectLocation
    // leaves it out for the others.
    return deskProjectLocation(inputs.projectId, tab(), docId, inputs.taskId);
}

}  // namespace tallowen
