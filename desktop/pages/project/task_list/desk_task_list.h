#pragma once
// The grouped task table of one project: the filter bar, one section per group with its header and add
// row, selection with the floating bulk bar, the context menu, inline editing, and moving rows by drag and
// by Alt+Up/Down. The list holds what ties them together (selection, folded groups, expanded rows, the cell
// being edited, the open add row); every write goes through the task domain's row controllers.
#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/widgets/tl_keyed.h"
#include "core/widgets/tl_menu_chip.h"
#include "desktop/pages/project/task_list/task_actions.h"
#include "desktop/pages/project/task_list/task_group_header.h"
#include "desktop/pages/project/task_list/task_table_columns.h"
#include "features/tasks/data/project_permissions.h"
#include "features/tasks/data/task_item.h"
#include "features/tasks/data/task_query.h"

class QLineEdit;
class QShortcut;
class QStackedLayout;

namespace tallowen {

class Container;
class StateWatcher;
class TaskListFilters;
class TlButton;
class TlLabel;

// The add row under a section: "Add task" until clicked, then a field that creates a task on Return and
// stays open for the next one (the text stays when the creation failed).
class TaskAddRow : public QWidget {
    Q_OBJECT
public:
    explicit TaskAddRow(QWidget* parent = nullptr);
    void setOpen(bool open);
    bool isOpen() const { return m_open; }
    bool isBusy() const { return m_busy; }
    QLineEdit* field() const { return m_field; }
    TlButton* opener() const { return m_opener; }
    // Creates a task of the trimmed name; a failure keeps the text and is shown as an error notice.
    std::function<QCoro::Task<>(QString)> submit;
    std::function<void()> openAction;
    std::function<void()> closeAction;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void send();
    TlButton* m_opener;
    QLineEdit* m_field;
    bool m_open = false;
    bool m_busy = false;
};

// The floating bar while tasks are selected.
class TaskBulkBar : public QWidget {
    Q_OBJECT
public:
    explicit TaskBulkBar(QWidget* parent = nullptr);
    TlLabel* countLabel() const { return m_count; }
    QList<TlButton*> actions() const { return m_actions; }
    // A button with menu entries opens them under itself, or closes them when they are open.
    void setActions(const QList<TaskBarEntry>& actions);
    QWidget* clearButton() const { return m_clear; }
    // Puts the bar's buttons right after `before` (and what it holds) in the Tab order.
    void followInTabOrder(QWidget* before);

signals:
    void clearRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void run(TlButton* button);

    TlLabel* m_count;
    QList<TaskBarEntry> m_entries;
    TlKeyedList<TaskBarEntry, TlButton>* m_actionList;
    QList<TlButton*> m_actions;
    QWidget* m_actionBox;
    QWidget* m_clear;
};

class DeskTaskList : public QWidget {
    Q_OBJECT
public:
    DeskTaskList(Container& container, QString projectId, std::function<void(const TaskItem&)> openTask,
                 bool backlog = false, QWidget* parent = nullptr);
    ~DeskTaskList() override;

    const QString& projectId() const { return m_projectId; }
    TlDataTable<TaskItem>* table() const { return m_table; }
    TaskListFilters* filters() const { return m_filters; }
    TaskBulkBar* bulkBar() const { return m_bulk; }
    QWidget* stateView() const { return m_stateView; }
    TaskAddRow* addRow(const QString& groupId) const;
    TaskGroupHeader* groupHeader(const QString& groupId) const { return m_headers.child(groupId); }

    const QSet<QString>& selection() const { return m_selection; }
    void setSelection(const QSet<QString>& selection);
    const QSet<QString>& expandedRows() const { return m_expanded; }
    const std::optional<TaskEditingCell>& editingCell() const { return m_editing; }
    bool mayReorder() const;
    // The ids shown, in table order.
    // The ids of the shown rows in their order (written out once a rebuild's rows are asked about).
    const QStringList& shownIds() const;

    // What the menu, the keys and the bar run.
    QStringList targets(const std::optional<TaskItem>& row) const;
    // What the list's menus and bar offer, from the lists and flags of the last build.
    TaskActions taskActions();
    QList<TaskMenuEntry> menuEntries(const TaskItem& row);
    void openMenu(const TaskItem& row, const QPoint& globalPos);
    void startEditing(const TaskItem& row, const QString& key);
    void toggleSubtasks(const TaskItem& row);
    void copyLink(const TaskItem& row);
    void addSubtask(const TaskItem& row);
    void nudge(const TaskItem& row, int step);
    void moveBefore(const TaskItem& dragged, int section, const TaskItem* before);
    bool canDrop(const TaskItem& dragged, int section, const TaskItem* before) const;
    // Asks, then deletes the tasks the question names; the question says how many of them are hidden.
    void deleteTasks(const QStringList& ids);
    // Archives (or brings back) the tasks; when some of them are hidden, asks first and says how many.
    void archiveTasks(const QStringList& ids);
    // The one selected row, when exactly one is selected and shown.
    std::optional<TaskItem> selectedTask() const;

    // The date sheet over a row's start or due date, or a date custom column; its result is written to
    // the row, a dismissal writes nothing.
    void pickDate(const TaskItem& row, bool due);
    void pickCustomDate(const TaskItem& row, const CustomColumn& column);
    // The date sheet for the start or due date of several tasks (opened without a date); when some of
    // them are hidden, the picked date is written only after a question that says how many.
    void bulkDate(const QStringList& ids, bool due);

private:
    // Runs `go` at once when every id is shown; otherwise first asks, naming how many are hidden.
    void confirmHidden(const QStringList& ids, const QString& confirmLabel, std::function<void()> go);
    void rebuild();
    void rebuildSoon();
    // The sprint actions of a backlog's sprint group.
    void wireSprintActions(TaskGroupHeaderInputs& inputs);
    void buildTable(const QList<TaskGroup>& groups);
    // The steps of building the table.
    TaskTableScope loadedScope(const std::optional<QString>& phaseLabel);
    void groupRows(const QList<TaskGroup>& all);
    void setTableColumns(const TaskTableScope& scope, const OrderedSet<TaskColumn>& chosen);
    QList<TlTableSection<TaskItem>> groupSections(bool mayAdd);
    void showNoGroups(bool mayAdd);
    void showBulkBar();
    TaskTableScope scope();
    // The assignees and labels cells open their pickers for the row's task.
    void wirePickers(TaskTableScope& scope);
    void keepFocusInTable();
    // Files dropped on a row are attached to its task, where the user may edit it.
    void attachFileDrop(const TaskItem& row, QWidget* rowWidget);
    QList<TaskItem> shownRows(const QList<TaskItem>& rows, bool watch);
    // Runs a write; a failure is shown as an error notice while the list is shown.
    void run(QCoro::Task<> write, std::function<void()> done = {});
    void placeBulkBar();
    // The date cells open the date sheet for their row.
    void wireDatePickers(TaskTableScope& scope);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

    Container& m_container;
    QString m_projectId;
    std::function<void(const TaskItem&)> m_openTask;
    bool m_backlog;
    StateWatcher* m_watcher;
    TaskListFilters* m_filters;
    QWidget* m_area;
    QStackedLayout* m_stack;
    TlDataTable<TaskItem>* m_table;
    QPointer<QWidget> m_stateView;
    TaskBulkBar* m_bulk;
    QShortcut* m_up;
    QShortcut* m_down;
    // The sections' header and add rows, kept by the group's id (the table places them).
    TlKeyedSet<TaskGroupHeader> m_headers;
    TlKeyedSet<TaskAddRow> m_addRows;
    QPointer<TaskAddRow> m_noGroupsRow;  // the empty view's, in a project without groups
    QPointer<QWidget> m_noTasks;  // the table's empty view while the project has no group at all

    QSet<QString> m_selection;
    QSet<QString> m_collapsed;
    QSet<QString> m_expanded;
    std::optional<TaskEditingCell> m_editing;
    std::optional<QString> m_addGroup;
    std::optional<TaskItem> m_menuTarget;

    // What the last build showed.
    QList<TaskGroup> m_groups;
    QList<QList<TaskItem>> m_sectionRows;
    mutable std::optional<QStringList> m_shownIds;
    QList<Sprint> m_sprints;  // the backlog's
    QList<StatusOption> m_statuses;
    QList<PriorityOption> m_priorities;
    QList<PhaseOption> m_phases;
    QList<TaskMember> m_members;
    QList<TaskLabel> m_labels;
    TaskQuery m_query;
    ProjectPermissions m_permissions;
    // The grouping the backlog found: its phase grouping is its own, so it puts this one back when it goes.
    std::optional<TaskGrouping> m_groupingBefore;
    bool m_rebuildQueued = false;
    bool m_panelHostWatched = false;  // the ancestors, where side panels come and go, are watched
};

}  // namespace tallowen
