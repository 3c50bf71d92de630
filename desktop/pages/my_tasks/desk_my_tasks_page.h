#pragma once
// The member's tasks at "/home/my-tasks": a header with the summary and Add task, the filter bar (view,
// search, status, priority, project and assignee menus, Clear all), one server-paged table grouped by due
// date while unsorted, the pager, and the task side panel. The route's "filter" parameter opens a view once
// per new value.
//
// The page keeps only the open task and the last applied "filter"; the query and the data are the values of
// features/home/application/my_tasks_state.h, changed only through MyTasksQueryController and MyTasksEdits.
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "core/widgets/tl_sheet.h"
#include "features/home/data/home_task.h"


namespace tallowen {

class Container;
class DeskMultiFilter;
class DeskPager;
class DeskSearchField;
class DeskSegmented;
class DeskTableFrame;
class DeskTaskPanel;
class StateWatcher;
class TlButton;
class TlLabel;
template <class Row>
class TlDataTable;

class DeskMyTasksPage : public QWidget {
    Q_OBJECT
public:
    explicit DeskMyTasksPage(Container& container, QWidget* parent = nullptr);
    ~DeskMyTasksPage() override;

    TlDataTable<HomeTask>* table() const { return m_table; }
    DeskPager* pager() const { return m_pager; }
    TlLabel* summary() const;
    DeskSegmented* viewSelector() const { return m_views; }
    DeskSearchField* searchField() const { return m_search; }
    DeskMultiFilter* statusFilter() const { return m_statuses; }
    DeskMultiFilter* priorityFilter() const { return m_priorities; }
    DeskMultiFilter* projectFilter() const { return m_projects; }
    DeskMultiFilter* assigneeFilter() const { return m_assignees; }
    TlButton* clearButton() const { return m_clear; }
    TlButton* addButton() const;
    // The state view in place of the table (skeleton or error), or null.
    QWidget* stateView() const;
    const std::optional<HomeTask>& selectedTask() const { return m_selected; }
    DeskSidePanel* sidePanel() const { return m_panel; }

    void openTask(const HomeTask& task);
    void closeTask();
    // Runs the due-date picker of a row, as a tap on its due cell does.
    void pickDueDate(const HomeTask& task);

private:
    void rebuild();
    void rebuildFilters();
    void applyRouteFilter();
    void showPanel();
    QList<HomeTask> shownRows() const;

    Container& m_container;
    StateWatcher* m_watcher = nullptr;
    DeskTableFrame* m_frame = nullptr;
    DeskSegmented* m_views = nullptr;
    DeskSearchField* m_search = nullptr;
    DeskMultiFilter* m_statuses = nullptr;
    DeskMultiFilter* m_priorities = nullptr;
    DeskMultiFilter* m_projects = nullptr;
    DeskMultiFilter* m_assignees = nullptr;
    TlButton* m_clear = nullptr;
    TlDataTable<HomeTask>* m_table = nullptr;
    DeskPager* m_pager = nullptr;
    std::optional<HomeTask> m_selected;
    std::optional<QString> m_appliedFilter;
    QPointer<DeskSidePanel> m_panel;
    QPointer<QWidget> m_taskPanel;  // the DeskTaskPanel inside the side panel
    QDateTime m_now;                // the clock when the page was last built, for the due cells
    QStringList m_columnNames;      // the keys and labels of the columns set
    QString m_emptyLanguage;        // the language of the empty view set
    // What the rows shown were placed from.
    struct ShownRows {
        QList<HomeTask> tasks;
        bool sorted = false;
        QDate today;
        QString language;
        bool operator==(const ShownRows& other) const;
    };
    std::optional<ShownRows> m_shownRows;
};

}  // namespace tallowen
