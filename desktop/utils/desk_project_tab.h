#pragma once
// The tabs of a project page and the page's locations. The page keeps nothing of its own: the tab, the
// task in the side panel, the comment and the document it shows all live in its location
// ("/projects/<id>?tab=...&doc=...&task=...").
#include <QList>
#include <QString>
#include <optional>

namespace tallowen {

class AppLocalizations;

// In declaration order; the order decides which value a wire name maps to.
enum class DeskProjectTab {
    backlog,
    taskList,
    board,
    roadmap,
    workload,
    insights,
    files,
    members,
    updates,
    docs,
    releases,
    reports,
    finance,
};

// The value of the "tab" query parameter ("tasks-list", "project-insights-member-overview", ...).
QString deskProjectTabWire(DeskProjectTab tab);
// The first tab whose wire name is exactly the text; anything else (absent, empty, a value name) is the
// task list.
DeskProjectTab deskProjectTabFromWire(const std::optional<QString>& text);
// The tab bar's entries for the project kind, in bar order.
QList<DeskProjectTab> deskProjectTabsFor(bool isSoftware);
// The tab's label; the task list is "List" in software projects.
QString deskProjectTabLabel(const AppLocalizations& l10n, DeskProjectTab tab, bool isSoftware);

// The tab a page shows: a software project without a "tab" opens on its backlog.
DeskProjectTab deskResolveProjectTab(const std::optional<QString>& tabInput, bool isSoftware);

// The page's location: "tab" always, "doc" only on the docs tab, then "task". The comment is never carried.
QString deskProjectLocation(const QString& projectId, DeskProjectTab tab,
                            const std::optional<QString>& docId = std::nullopt,
                            const std::optional<QString>& taskId = std::nullopt);

// What a project page shows, read from its location.
struct DeskProjectInputs {
    QString projectId;
    std::optional<QString> tab;
    std::optional<QString> taskId;
    std::optional<QString> commentId;
    std::optional<QString> docId;
    bool operator==(const DeskProjectInputs&) const = default;
};

// The page's navigation: each gives the new location from the current inputs.
struct DeskProjectNav {
    DeskProjectInputs inputs;
    bool isSoftware = false;

    DeskProjectTab tab() const { return deskResolveProjectTab(inputs.tab, isSoftware); }
    // The tab, keeping the open task; the document is dropped.
    QString selectTab(DeskProjectTab tab) const;
    // The task opened beside the current tab and document.
    QString openTask(const QString& taskId) const;
    // The panel closed; tab and document stay.
    QString closeTask() const;
    // The document opened; tab and task stay.
    QString openDocument(const QString& docId) const;
};

}  // namespace tallowen
