#pragma once
// The bar above a project's task list and board: search, the status, priority, assignee and label filters,
// "Clear all", the group and sort menus, the columns menu (in the list), the archived switch and "Add task"
// (shown for the host's add action while the user may create tasks in the project).
// It keeps no state: every build shows the project's current query and every change replaces it.
#include <QList>
#include <QWidget>
#include <functional>

#include "features/tasks/data/task_query.h"

namespace tallowen {

class AppLocalizations;
class Container;
class DeskMenuChip;
class DeskMultiFilter;
class DeskSearchField;
class StateWatcher;
class TlButton;
class TlSwitch;
struct DeskChoice;

// The name of a sort, and of its direction.
QString taskSortLabel(const AppLocalizations& l10n, TaskSort sort);
QString taskSortDirectionLabel(const AppLocalizations& l10n, TaskSort sort, bool descending);

// The entries of the sort menu: the nine sorts, then (unless manual) the two directions. `set` receives
// the query edit each entry makes.
QList<DeskChoice> taskSortChoices(const AppLocalizations& l10n, const TaskQuery& query,
                                  const std::function<void(std::function<TaskQuery(const TaskQuery&)>)>& set);
// "Clear all" shows when an id filter is on (the archived switch alone does not count).
bool taskShowsClearAll(const TaskQuery& query);

class TaskListFilters : public QWidget {
    Q_OBJECT
public:
    TaskListFilters(Container& container, QString projectId, bool showColumns, std::function<void()> add,
                    QWidget* parent = nullptr);

    DeskSearchField* searchField() const { return m_search; }
    DeskMultiFilter* statusFilter() const { return m_status; }
    DeskMultiFilter* priorityFilter() const { return m_priority; }
    DeskMultiFilter* assigneeFilter() const { return m_members; }
    DeskMultiFilter* labelFilter() const { return m_labels; }
    TlButton* clearAllButton() const { return m_clear; }
    DeskMenuChip* groupMenu() const { return m_group; }
    DeskMenuChip* sortMenu() const { return m_sort; }
    DeskMenuChip* columnsMenu() const { return m_columns; }
    TlSwitch* archivedSwitch() const { return m_archived; }
    TlButton* addButton() const { return m_add; }

private:
    void rebuild();
    void update(const std::function<TaskQuery(const TaskQuery&)>& transform);

    Container& m_container;
    QString m_projectId;
    bool m_showColumns;
    std::function<void()> m_addAction;
    StateWatcher* m_watcher;
    DeskSearchField* m_search;
    DeskMultiFilter* m_status;
    DeskMultiFilter* m_priority;
    DeskMultiFilter* m_members;
    DeskMultiFilter* m_labels;
    TlButton* m_clear;
    DeskMenuChip* m_group;
    DeskMenuChip* m_sort;
    DeskMenuChip* m_columns;
    QWidget* m_archivedRow;
    TlSwitch* m_archived;
    TlButton* m_add = nullptr;
};

}  // namespace tallowen
