#pragma once
// The projects of the active team at "/projects/all-projects": a header with the count and Create project,
// the filter bar (tabs, search, four id filters, columns, grouping, view), one server-paged table (list view)
// or a server-paged list of collapsible groups (group view), and the pager. A click opens a project, a
// right-click opens its row menu at the pointer; the star and the archive button act on the row.
//
// The page keeps only what it shows: the query, the shown columns, the favourite marks and the data are the
// values of features/projects/application/project_list_state.h; the page changes the query only through
// ProjectListQueryController.
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <optional>

#include "features/projects/data/project.h"
#include "features/projects/data/project_list_query.h"


namespace tallowen {

class AppLocalizations;
class Container;
class DeskMenuChip;
class DeskMultiFilter;
class DeskPager;
class DeskSearchField;
class DeskSegmented;
class DeskTableFrame;
class StateWatcher;
class TlButton;
class TlLabel;
class TlMenu;
template <class Row>
class TlDataTable;
template <class Row>
struct TlColumn;

// The key a group expands under: its group_key, or "" for every group without one.
QString projectGroupKey(const ProjectGroup& group);
// The expanded groups: the stored set once the user has toggled a group, else the first group of the page.
QSet<QString> projectExpandedGroups(const std::optional<QSet<QString>>& stored, const QList<ProjectGroup>& groups);
// The share of done tasks, 0 without tasks.
double projectProgress(const Project& project);
// "No tasks yet", "3/8 tasks completed" or "All tasks completed".
QString projectProgressTooltip(const AppLocalizations& l10n, const Project& project);
// The section title of a group: its name, or "No priority", "No category", "No client" by the grouping.
QString projectGroupName(const AppLocalizations& l10n, const ProjectGroup& group, ProjectGroupBy groupBy);

class DeskProjectsPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskProjectsPage(Container& container, QWidget* parent = nullptr);
    ~DeskProjectsPage() override;

    TlDataTable<Project>* table() const { return m_table; }
    DeskPager* pager() const { return m_pager; }
    TlButton* createButton() const;
    TlLabel* countLabel() const;
    // The open row menu, or null.
    TlMenu* rowMenu() const;
    // The project whose row menu was opened last.
    const std::optional<Project>& menuTarget() const { return m_menuTarget; }
    // The state view in place of the table (skeleton, error or empty groups), or null.
    QWidget* stateView() const;
    DeskMenuChip* columnsChip() const { return m_columns; }
    DeskMultiFilter* priorityFilter() const { return m_priorities; }

    void openMenu(const Project& project, const QPoint& globalPos);
    void toggleGroup(const QString& key);

private:
    void rebuild();
    void rebuildFilters(const ProjectListQuery& query);
    // The shown columns of the table.
    QList<TlColumn<Project>> columns(bool manager);
    QWidget* favoriteCell(const Project& project, const QHash<QString, bool>& overrides);
    QWidget* actionsCell(const Project& project, bool manager);
    // The list view's page, or the group view's page of groups.
    void showList(const ProjectListQuery& query);
    void showGroups(const ProjectListQuery& query);
    void makeSegments();
    QWidget* emptyView(const ProjectListQuery& query) const;
    void open(const Project& project);
    void openSettings(const Project& project);
    void toggleArchive(const Project& project);
    void toggleFavorite(const Project& project);
    void update(const std::function<ProjectListQuery(const ProjectListQuery&)>& change);
    bool isManager() const;

    Container& m_container;
    StateWatcher* m_watcher = nullptr;
    DeskTableFrame* m_frame = nullptr;
    DeskSegmented* m_filter = nullptr;
    DeskSearchField* m_search = nullptr;
    DeskMultiFilter* m_statuses = nullptr;
    DeskMultiFilter* m_categories = nullptr;
    DeskMultiFilter* m_priorities = nullptr;
    DeskMultiFilter* m_clients = nullptr;
    TlButton* m_clear = nullptr;
    DeskMenuChip* m_columns = nullptr;
    DeskMenuChip* m_groupBy = nullptr;
    DeskSegmented* m_view = nullptr;
    TlDataTable<Project>* m_table = nullptr;
    DeskPager* m_pager = nullptr;
    QPointer<TlMenu> m_menu;
    QWidget* m_menuAnchor = nullptr;
    std::optional<Project> m_menuTarget;
    std::optional<QSet<QString>> m_expanded;
};

}  // namespace tallowen
